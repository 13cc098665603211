#include "module/ModuleLifecycle.h"

#include "data/ModuleFormat.h"
#include "data/U_Global_Library.h"
#include "engine/sql/ConnectionText.h"
#include "engine/ui/PrintRequest.h"
#include "lookup/DialogosPesquisa.h"
#include "module/ModuleApplication.h"
#include "module/QtTranslations.h"

#include <QApplication>
#include <cstdlib>

namespace desossa {

namespace {

enum class Estado { NaoCarregado, Carregado, Liberado };
Estado estado = Estado::NaoCarregado;
// Set by an exit handler when the process ends without dlclose. The library's destructor then
// runs from the loader's final clean-up, after the exit handlers have destroyed Qt's globals
// (and the host's application object): nothing of Qt may be touched any more, and the process
// is ending anyway.
bool processoEncerrando = false;

void marcaEncerramento() {
    processoEncerrando = true;
}

}  // namespace

void moduleLoad() {
    // The data module first: every query of the module binds to its connection.
    if (!Global_Library) Global_Library = new TGlobal_Library;
    // The module-wide lookup dialogs, hidden. Widgets need the application object:
    // when the library loads before the host has one, DBSyncXE creates them instead.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        criaDialogosPesquisa(moduleApplicationWindow());
    setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    // Registered from the library, the handler also runs (harmlessly) at dlclose, after the
    // destructor has released everything.
    static const bool registrado = std::atexit(marcaEncerramento) == 0;
    (void)registrado;
    estado = Estado::Carregado;
}

void ensureModuleLoaded() {
    if (estado == Estado::NaoCarregado) moduleLoad();
}

void moduleExit() {
    // The lookup dialogs go first, before the data module.
    liberaDialogosPesquisa();
    TGlobal_Library* library = Global_Library;
    Global_Library = nullptr;
    delete library;
    removeQtTranslations();
    estado = Estado::Liberado;
}

void moduleUnload() {
    if (processoEncerrando) return;
    moduleExit();
    releaseModuleApplication();
    // After the windows: a report window left open after LibExit keeps its print dialog on it.
    ui::releaseModulePrinter();
}

void moduleDBSyncXE(const char* text) {
    // After LibExit: refuse before anything is created.
    DbConnection& connection = requireDataModule().DBXConnection;
    criaDialogosPesquisa(moduleApplicationWindow());
    applyConnectionText(connection, connectionTextFromAnsi(text));
    connection.open();
}

void moduleSetEmpresa(double codigo_empresa) {
    requireDataModule().SetEmpresa(codigo_empresa);
}

}  // namespace desossa
