#include "module/ModuleLifecycle.h"

#include "data/ModuleFormat.h"
#include "data/U_Global_Library.h"
#include "engine/core/ModuleError.h"
#include "lookup/DialogosPesquisa.h"
#include "module/ConnectionText.h"
#include "module/ModuleApplication.h"
#include "module/TraducoesQt.h"

#include <QApplication>

namespace desossa {

TGlobal_Library& requireDataModule() {
    if (!Global_Library)
        throw ModuleError(QStringLiteral("Módulo não carregado ou já liberado (LibExit)"));
    return *Global_Library;
}

void moduleLoad() {
    // Step 1 (the grid suite's library mode) has no counterpart with Qt's widgets.
    if (!Global_Library) Global_Library = new TGlobal_Library;
    // Step 3: the module-wide lookup dialogs, hidden. Widgets need the application object:
    // when the library loads before the host has one, DBSyncXE creates them instead.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        criaDialogosPesquisa(moduleApplicationWindow());
    setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
}

void moduleExit() {
    // The lookup dialogs go first, before the data module.
    liberaDialogosPesquisa();
    TGlobal_Library* library = Global_Library;
    Global_Library = nullptr;
    delete library;
    removeTraducoesQt();
}

void moduleUnload() {
    moduleExit();
    releaseModuleApplication();
}

void moduleDBSyncXE(const char* text) {
    criaDialogosPesquisa(moduleApplicationWindow());
    DbConnection& connection = requireDataModule().DBXConnection;
    applyConnectionText(connection, connectionTextFromAnsi(text));
    connection.open();
}

void moduleSetEmpresa(double codigo_empresa) {
    requireDataModule().SetEmpresa(codigo_empresa);
}

}  // namespace desossa
