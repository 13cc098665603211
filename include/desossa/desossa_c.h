/* desossa_c.h: how a host written in C calls libdesossa. The exports report a failure as a
 * C++ exception (desossa.h), which C cannot catch: an uncaught one ends the process. A C host
 * therefore calls each export through the functions below, a small C++ shim (desossa_c.cpp,
 * installed beside this header's package as /usr/share/desossa/c/desossa_c.cpp;
 * `pkg-config --variable=c_shim desossa` names it) compiled with a C++ compiler into the host:
 *
 *     c++ -c $(pkg-config --cflags desossa) $(pkg-config --variable=c_shim desossa) -o desossa_c.o
 *     cc -c $(pkg-config --cflags desossa) host.c -o host.o
 *     c++ host.o desossa_c.o -ldl -o host         (the C++ driver links libstdc++)
 *
 * Each function takes the export's pointer (from dlsym, or the export itself when linked with
 * -ldesossa), calls it with 0 for the ignored 32-bit values and catches every exception. It
 * returns DESOSSA_CALL_OK when the export returned and DESOSSA_CALL_FAILED when it failed (or
 * the pointer is null); on failure `message` receives the module's message, UTF-8 and
 * zero-terminated, cut at a character boundary to fit `size` bytes; on success an empty text.
 * `message` may be NULL when `size` is 0. The calling order and the threads are desossa.h's.
 *
 * This header is C and C++. */
#ifndef DESOSSA_DESOSSA_C_H
#define DESOSSA_DESOSSA_C_H

#include <desossa/desossa.h>
#include <stddef.h>

#define DESOSSA_CALL_OK 0
#define DESOSSA_CALL_FAILED 1

#ifdef __cplusplus
extern "C" {
#endif

int desossaCallDBSyncXE(DBSyncXEProc proc, const char* text, char* message, size_t size);
int desossaCallSetEmpresa(SetEmpresaProc proc, double codigo_empresa, char* message, size_t size);
int desossaCallRelatorio(ExRelatorioProc proc, uint8_t modal, char* message, size_t size);
int desossaCallLibExit(LibExitProc proc, char* message, size_t size);

#ifdef __cplusplus
}
#endif

#endif /* DESOSSA_DESOSSA_C_H */
