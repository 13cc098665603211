#include "module/ModuleLifecycle.h"

#include "data/ModuleFormat.h"
#include "data/U_Global_Library.h"
#include "engine/core/ModuleError.h"
#include "module/ConnectionText.h"
#include "module/ModuleApplication.h"

namespace desossa {

TGlobal_Library& requireDataModule() {
    if (!Global_Library)
        throw ModuleError(QStringLiteral("Módulo não carregado ou já liberado (LibExit)"));
    return *Global_Library;
}

void moduleLoad() {
    // Step 1 (the grid suite's library mode) has no counterpart with Qt's widgets.
    if (!Global_Library) Global_Library = new TGlobal_Library;
    // Step 3: the module-wide lookup dialogs are created here, hidden, once they exist.
    setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
}

void moduleExit() {
    // The lookup dialogs are released here, before the data module, once they exist.
    TGlobal_Library* library = Global_Library;
    Global_Library = nullptr;
    delete library;
}

void moduleUnload() {
    moduleExit();
    releaseModuleApplication();
}

void moduleDBSyncXE(const char* text) {
    moduleApplicationWindow();
    DbConnection& connection = requireDataModule().DBXConnection;
    applyConnectionText(connection, connectionTextFromAnsi(text));
    connection.open();
}

void moduleSetEmpresa(double codigo_empresa) {
    requireDataModule().SetEmpresa(codigo_empresa);
}

}  // namespace desossa
