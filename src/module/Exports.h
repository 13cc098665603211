#pragma once

#include <cstdint>

// The four functions libdesossa.so exports. Errors leave them as desossa::ModuleError
// (engine/core/ModuleError.h), a std::runtime_error carrying the database's message.
// On i386 the register-based two would carry __attribute__((regparm(3))); x86-64 has one
// calling convention, so nothing is needed here.
#define DESOSSA_EXPORT extern "C" __attribute__((visibility("default")))

// Connects: `text` is the connection parameter text (ANSI, zero-terminated; null = empty).
DESOSSA_EXPORT void DBSyncXE(std::int32_t ignored1, std::int32_t ignored2, const char* text);
// Makes `codigo_empresa` the session's current company.
DESOSSA_EXPORT void SetEmpresa(double codigo_empresa);
// Releases the module's objects before the host unloads the library.
DESOSSA_EXPORT void LibExit();
// Opens the report window: modal when `modal` is not 0.
DESOSSA_EXPORT void Ex_F_RRastreabilidadeSinteseDesossa(std::int32_t ignored, std::uint8_t modal);

// Pointer types for hosts that resolve the exports with dlsym.
using DBSyncXEProc = void (*)(std::int32_t, std::int32_t, const char*);
using SetEmpresaProc = void (*)(double);
using LibExitProc = void (*)();
using ExRelatorioProc = void (*)(std::int32_t, std::uint8_t);
