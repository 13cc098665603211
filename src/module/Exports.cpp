#include <desossa/desossa.h>

#include <cstdint>

#include "module/ModuleLifecycle.h"
#include "module/ReportOpening.h"

// No export catches: errors reach the host as desossa::ModuleError.

void DBSyncXE(std::int32_t, std::int32_t, const char* text) {
    desossa::ensureModuleLoaded();
    desossa::moduleDBSyncXE(text);
}

void SetEmpresa(double codigo_empresa) {
    desossa::ensureModuleLoaded();
    desossa::moduleSetEmpresa(codigo_empresa);
}

void LibExit() {
    desossa::moduleExit();
}

void Ex_F_RRastreabilidadeSinteseDesossa(std::int32_t, std::uint8_t modal) {
    desossa::ensureModuleLoaded();
    desossa::moduleOpenReport(modal != 0);
}

namespace {

// The load steps run at the first export (ensureModuleLoaded), after every static initialiser
// of the library; unloading releases what LibExit left.
__attribute__((destructor)) void libraryUnloaded() {
    desossa::moduleUnload();
}

}  // namespace
