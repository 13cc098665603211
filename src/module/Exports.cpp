#include "module/Exports.h"

#include "module/ModuleLifecycle.h"
#include "module/ReportOpening.h"

// No export catches: errors reach the host as desossa::ModuleError.

void DBSyncXE(std::int32_t, std::int32_t, const char* text) {
    desossa::moduleDBSyncXE(text);
}

void SetEmpresa(double codigo_empresa) {
    desossa::moduleSetEmpresa(codigo_empresa);
}

void LibExit() {
    desossa::moduleExit();
}

void Ex_F_RRastreabilidadeSinteseDesossa(std::int32_t, std::uint8_t modal) {
    desossa::moduleOpenReport(modal != 0);
}

namespace {

// Load and unload of the library.
__attribute__((constructor)) void libraryLoaded() {
    desossa::moduleLoad();
}
__attribute__((destructor)) void libraryUnloaded() {
    desossa::moduleUnload();
}

}  // namespace
