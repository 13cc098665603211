// Qt's own texts in Portuguese once the module is loaded in a host that has its application
// object, whatever the workstation's language; back to the host's at release.
#include "module/ModuleLifecycle.h"
#include "module/QtTranslations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>

namespace desossa {
namespace {

QString traduz(const char* contexto, const char* texto) {
    return QCoreApplication::translate(contexto, texto);
}

TEST(QtTranslations, StandardDialogsSpeakPortugueseWhileTheModuleIsLoaded) {
    const QLocale antes;
    EXPECT_EQ(traduz("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    moduleLoad();
    ASSERT_TRUE(qtTranslationsInstalled()) << "qtbase_pt_BR.qm (qt6-translations-l10n) not found";
    EXPECT_EQ(traduz("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    {
        QPrinter impressora;
        QPrintDialog dialogo(&impressora);
        EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Imprimir"));
    }
    // Texts only: the workstation's number and date formats stay as they were.
    EXPECT_EQ(QLocale(), antes);
    // Loading again installs nothing twice; the release takes it away.
    moduleLoad();
    moduleExit();
    EXPECT_FALSE(qtTranslationsInstalled());
    EXPECT_EQ(traduz("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

}  // namespace
}  // namespace desossa
