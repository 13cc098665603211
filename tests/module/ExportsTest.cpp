#include "LoadedLibrary.h"
#include "engine/core/ModuleError.h"
#include "support/TestCluster.h"
#include "support/Waits.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRegularExpression>
#include <QWidget>

using namespace desossa;

namespace {

QByteArray ansi(const QString& text) {
    return text.toLatin1();
}

}  // namespace

TEST(Exports, ConnectSetCompanyOpenAndReleaseThroughTheLibrary) {
    test::ScratchDatabase db(QStringLiteral("exports"));
    for (int round = 0; round < 2; ++round) {  // the library loads again after an unload
        SCOPED_TRACE(round);
        test::Library lib;
        ASSERT_TRUE(lib.complete());
        const QByteArray text = ansi(db.connectionText());
        lib.dbSync(0, 0, text.constData());
        lib.setEmpresa(7);
        lib.dbSync(1, 2, text.constData());  // reconnect
        lib.openReport(0, 0);                // non-modal: returns at once
        // Modal flag 2 is modal: the window runs until closed.
        QString modalTitle;
        test::whenReady([] { return QApplication::activeModalWidget() != nullptr; },
                        [&] {
                            QWidget* w = QApplication::activeModalWidget();
                            modalTitle = w->windowTitle();
                            w->close();
                        });
        lib.openReport(0, 2);
        EXPECT_EQ(modalTitle, QStringLiteral("Rastreabilidade Sintese da Desossa"));
        lib.libExit();
    }
}

TEST(Exports, ErrorsLeaveAsModuleErrorWithTheDatabasesMessage) {
    test::ScratchDatabase db(QStringLiteral("exports_err"));
    test::Library lib;
    ASSERT_TRUE(lib.complete());
    const QByteArray wrong =
        ansi(QString(db.connectionText())
                 .replace(QRegularExpression(QStringLiteral("PASSWORD=[^\r\n]*")),
                          QStringLiteral("PASSWORD=wrong")));
    try {
        lib.dbSync(0, 0, wrong.constData());
        FAIL() << "connected";
    } catch (const ModuleError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("password authentication failed")))
            << e.what();
    }
    try {
        lib.dbSync(0, 0, nullptr);
        FAIL() << "connected";
    } catch (const ModuleError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("O texto de conexão está vazio")))
            << e.what();
    }
    lib.libExit();
}
