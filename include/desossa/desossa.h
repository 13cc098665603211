/* desossa.h: the interface of libdesossa, the deboning traceability summary report
 * ("Rastreabilidade Sintese da Desossa"). The four functions below are all the library exports.
 *
 * Loading. Hosts load the library at run time, as the enterprise system does:
 *
 *     void* lib = dlopen(DESOSSA_SONAME, RTLD_NOW | RTLD_LOCAL);
 *
 * and look each export up by name with dlsym(), through the pointer types at the end. Linking
 * with -ldesossa works too.
 *
 * Calling order. DBSyncXE once after loading and before anything else (again to reconnect with
 * new parameters); SetEmpresa whenever the current company changes;
 * Ex_F_RRastreabilidadeSinteseDesossa any number of times; LibExit once, before dlclose().
 * After LibExit the module stays released until the library is unloaded: DBSyncXE, SetEmpresa
 * and the report fail with "Módulo não carregado ou já liberado (LibExit)", and LibExit again
 * does nothing. A dlclose() then dlopen() loads the module afresh.
 *
 * Threads. Every export is called on the host's user-interface thread: the thread that runs
 * the host's QApplication when it has one (the module then uses it: Qt 6 Widgets; a
 * QCoreApplication alone is refused), or always the same thread when it has none (the module
 * creates its own application object, on Qt's "offscreen" platform when there is no display).
 *
 * Failures. No export catches: a failure leaves it as a C++ exception derived from
 * std::runtime_error whose what() is the message in UTF-8; for a database failure it is the
 * database server's own message, unchanged. Hosts catch `const std::runtime_error&` (or
 * std::exception). The exception's own class is internal to the module and not part of this
 * interface.
 *
 * Hosts in C. C cannot catch an exception, and one that is not caught ends the process. A host
 * written in C calls the exports through the small C++ shim of <desossa/desossa_c.h>, compiled
 * into the host: it catches std::exception (and anything else) and returns a code and the
 * message. The types and names below are C; calling an export directly from C is safe only for
 * a call that cannot fail.
 *
 * This header is C and C++. */
#ifndef DESOSSA_DESOSSA_H
#define DESOSSA_DESOSSA_H

#include <stdint.h>

/* The library's run-time name; it changes only when this interface changes. */
#define DESOSSA_SONAME "libdesossa.so.1"

/* The enterprise system's 32-bit hosts pass DBSyncXE's and the report's arguments in
 * registers and SetEmpresa's on the stack, removed by the callee. x86-64 has one calling
 * convention, so the marks matter on i386 only. */
#if defined(__i386__)
#define DESOSSA_REGCALL __attribute__((regparm(3)))
#define DESOSSA_STDCALL __attribute__((stdcall))
#else
#define DESOSSA_REGCALL
#define DESOSSA_STDCALL
#endif

#ifdef __cplusplus
#define DESOSSA_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define DESOSSA_EXPORT extern __attribute__((visibility("default")))
#endif

/* Connects to the database. `text` is the connection parameter text: zero-terminated 8-bit
 * text in the workstation's ANSI code page (read as Windows-1252; a null pointer is an empty
 * text), lines NAME=VALUE ending in CR LF (a lone CR or LF also ends a line), split at the
 * first "=", nothing trimmed, names compared without regard to case, the first line of a name
 * winning:
 *
 *     SERVER NAME=postgresql:///zenta?host=/run/desossa&port=5432    (or an Oracle identifier)
 *     USER NAME=zenta_app
 *     PASSWORD=...
 *     DEFAULT COMPANY=1
 *
 * Returns when the session is ready (role, language settings, the company of DEFAULT
 * COMPANY). Called again, it closes the connection and opens a new one. The text is copied
 * during the call: the host may change or free it as soon as DBSyncXE returns, also when it
 * failed. The two 32-bit values are ignored. */
DESOSSA_EXPORT DESOSSA_REGCALL void DBSyncXE(int32_t ignored1, int32_t ignored2, const char* text);

/* Makes `codigo_empresa` the session's current company; DEFAULT COMPANY stays as it was, so
 * the next DBSyncXE goes back to it. */
DESOSSA_EXPORT DESOSSA_STDCALL void SetEmpresa(double codigo_empresa);

/* Releases the module's objects (lookup dialogs, data module, connection). Report windows
 * opened non-modally go when the library is unloaded. A second call does nothing. */
DESOSSA_EXPORT void LibExit(void);

/* Opens a new report window: `modal` not 0 runs it modally and returns when it is closed
 * (after checking that the server's clock and the workstation's agree); 0 shows it and
 * returns at once, the host's event loop then runs it. The 32-bit value is ignored. */
DESOSSA_EXPORT DESOSSA_REGCALL void Ex_F_RRastreabilidadeSinteseDesossa(int32_t ignored,
                                                                        uint8_t modal);

/* Pointer types for dlsym(). */
typedef void(DESOSSA_REGCALL* DBSyncXEProc)(int32_t, int32_t, const char*);
typedef void(DESOSSA_STDCALL* SetEmpresaProc)(double);
typedef void (*LibExitProc)(void);
typedef void(DESOSSA_REGCALL* ExRelatorioProc)(int32_t, uint8_t);

#endif /* DESOSSA_DESOSSA_H */
