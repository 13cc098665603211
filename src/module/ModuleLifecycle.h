#pragma once

namespace desossa {

// Load steps: create Global_Library (connection closed), the lookup dialogs, and set the
// short date pattern.
void moduleLoad();
// The load steps, once, at the first export the host calls: by then every static initialiser
// of the library has run (a library constructor would run ahead of them). After LibExit the
// module stays released.
void ensureModuleLoaded();
// LibExit: releases the lookup dialogs, then Global_Library (closing the connection).
void moduleExit();
// Library unload: what LibExit left (non-modal report windows, the module's own application).
// Does nothing once the process-exit handler has released everything.
void moduleUnload();

// The work behind the exports.
void moduleDBSyncXE(const char* text);
void moduleSetEmpresa(double codigo_empresa);

}  // namespace desossa
