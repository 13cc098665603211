/*
 * Loads the library through test::Library and calls its exports as a host would, against a scratch
 * database. The usual order is dbSync with the connection text, then setEmpresa or openReport, and
 * libExit before the Library destructor unloads. Errors come back across the library boundary as
 * exceptions, which the tests catch directly or turn into text with messageOf. Besides the normal
 * round trip, the tests cover refused logins, calls after release and a text buffer that is gone
 * once the call returns.
 */
#include "LoadedLibrary.h"
#include "engine/core/ModuleError.h"
#include "support/TestCluster.h"
#include "support/Waits.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRegularExpression>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <vector>

using namespace desossa;

namespace {

QByteArray ansi(const QString& text) {
    return text.toLatin1();
}

// The message of what `call` threw, "" when it returned.
QString messageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        // what() is read as UTF-8 because the module's messages carry accented text, such as
        // "Módulo não carregado".
        return QString::fromUtf8(e.what());
    }
    return {};
}

}  // namespace

TEST(Exports, ConnectSetCompanyOpenAndReleaseThroughTheLibrary) {
    test::ScratchDatabase db(QStringLiteral("exports"));
    for (int round = 0; round < 2; ++round) {  // the library loads again after an unload
        SCOPED_TRACE(round);
        test::Library lib;
        ASSERT_TRUE(lib.complete());
        // Kept in a variable because constData() points into it and both dbSync calls of the round
        // use that pointer.
        const QByteArray text = ansi(db.connectionText());
        lib.dbSync(0, 0, text.constData());
        lib.setEmpresa(7);
        lib.dbSync(1, 2, text.constData());  // reconnect
        lib.openReport(0, 0);                // non-modal: returns at once
        // Modal flag 2 is modal: the window runs until closed.
        QString modalTitle;
        // Must be registered before openReport(0, 2), which does not return while the window is
        // open. The action runs inside that modal loop, and its close() is what lets the call
        // return.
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
    // The pattern stops before the line end, so only the password changes and the following lines
    // stay intact. The QString copy is there because replace() edits in place.
    const QByteArray wrong =
        ansi(QString(db.connectionText())
                 .replace(QRegularExpression(QStringLiteral("PASSWORD=[^\r\n]*")),
                          QStringLiteral("PASSWORD=wrong")));
    try {
        lib.dbSync(0, 0, wrong.constData());
        FAIL() << "connected";
    } catch (const ModuleError& e) {
        // Getting here also shows that a ModuleError thrown inside the library is matched by type
        // in the test program.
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

TEST(Exports, AfterLibExitEveryExportRefusesAndLibExitDoesNothing) {
    test::ScratchDatabase db(QStringLiteral("exports_after_exit"));
    test::Library lib;
    ASSERT_TRUE(lib.complete());
    const QByteArray text = ansi(db.connectionText());
    lib.dbSync(0, 0, text.constData());
    lib.libExit();
    // Counted after the release, so the loop can show that a refused call creates no widget.
    const qsizetype widgets = QApplication::allWidgets().size();
    const QString released = QStringLiteral("Módulo não carregado ou já liberado (LibExit)");
    // An empty message means the call returns without throwing. LibExit stands first and last, so
    // it is also repeated after the refused calls.
    const struct {
        const char* name;
        std::function<void()> call;
        QString message;
    } calls[] = {
        {"LibExit again", [&] { lib.libExit(); }, QString()},
        {"DBSyncXE", [&] { lib.dbSync(0, 0, text.constData()); }, released},
        {"SetEmpresa", [&] { lib.setEmpresa(7); }, released},
        {"report, non-modal", [&] { lib.openReport(0, 0); }, released},
        {"report, modal", [&] { lib.openReport(0, 1); }, released},
        {"LibExit once more", [&] { lib.libExit(); }, QString()},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(messageOf(c.call), c.message);
        EXPECT_EQ(QApplication::allWidgets().size(), widgets);
    }
}

TEST(Exports, TheConnectionTextIsCopiedDuringTheCall) {
    test::ScratchDatabase db(QStringLiteral("exports_text_copy"));
    test::Library lib;
    ASSERT_TRUE(lib.complete());
    const QByteArray good = ansi(db.connectionText());
    {
        // The host's buffer, overwritten and freed as soon as DBSyncXE has returned.
        std::vector<char> text(good.begin(), good.end());
        // The copied range leaves out QByteArray's terminating zero, and dbSync gets a pointer
        // without a length.
        text.push_back('\0');
        lib.dbSync(0, 0, text.data());
        std::fill(text.begin(), text.end(), 'x');
    }
    // Both calls use the session after the buffer is gone, so a pointer kept from dbSync would now
    // refer to freed memory.
    EXPECT_EQ(messageOf([&] { lib.setEmpresa(7); }), QString());
    EXPECT_EQ(messageOf([&] { lib.openReport(0, 0); }), QString());
    lib.libExit();
}
