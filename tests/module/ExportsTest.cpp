#include "engine/core/ModuleError.h"
#include "module/Exports.h"
#include "support/TestCluster.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <QApplication>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

using namespace desossa;

namespace {

// libdesossa.so opened with dlopen and its exports looked up by name, as the host does.
class Library {
public:
    Library() : handle_(dlopen(DESOSSA_LIBRARY, RTLD_NOW | RTLD_LOCAL)) {
        if (!handle_) {
            ADD_FAILURE() << dlerror();
            return;
        }
        dbSync = reinterpret_cast<DBSyncXEProc>(dlsym(handle_, "DBSyncXE"));
        setEmpresa = reinterpret_cast<SetEmpresaProc>(dlsym(handle_, "SetEmpresa"));
        libExit = reinterpret_cast<LibExitProc>(dlsym(handle_, "LibExit"));
        openReport = reinterpret_cast<ExRelatorioProc>(
            dlsym(handle_, "Ex_F_RRastreabilidadeSinteseDesossa"));
    }
    ~Library() {
        if (handle_) dlclose(handle_);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    bool complete() const { return dbSync && setEmpresa && libExit && openReport; }

    DBSyncXEProc dbSync = nullptr;
    SetEmpresaProc setEmpresa = nullptr;
    LibExitProc libExit = nullptr;
    ExRelatorioProc openReport = nullptr;

private:
    void* handle_;
};

QByteArray ansi(const QString& text) {
    return text.toLatin1();
}

}  // namespace

TEST(Exports, ConnectSetCompanyOpenAndReleaseThroughTheLibrary) {
    test::ScratchDatabase db(QStringLiteral("exports"));
    for (int round = 0; round < 2; ++round) {  // the library loads again after an unload
        SCOPED_TRACE(round);
        Library lib;
        ASSERT_TRUE(lib.complete());
        const QByteArray text = ansi(db.connectionText());
        lib.dbSync(0, 0, text.constData());
        lib.setEmpresa(7);
        lib.dbSync(1, 2, text.constData());  // reconnect
        lib.openReport(0, 0);                // non-modal: returns at once
        // Modal flag 2 is modal: the window runs until closed.
        QString modalTitle;
        QTimer::singleShot(50, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                modalTitle = w->windowTitle();
                w->close();
            }
        });
        lib.openReport(0, 2);
        EXPECT_EQ(modalTitle, QStringLiteral("Rastreabilidade Sintese da Desossa"));
        lib.libExit();
    }
}

TEST(Exports, ErrorsLeaveAsModuleErrorWithTheDatabasesMessage) {
    test::ScratchDatabase db(QStringLiteral("exports_err"));
    Library lib;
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
        EXPECT_EQ(e.message(),
                  QStringLiteral("Driver Oracle (QOCI) não disponível nesta instalação do Qt"));
    }
    lib.libExit();
}
