/* A host in C that calls every export through the shim of desossa_c.h, with the calls that
 * fail: texts that cannot connect, a report without a connection, a company that is no
 * number, and every export after LibExit. Each must come back as DESOSSA_CALL_FAILED with a
 * message that names no class of the module, and the process must reach its normal end.
 *   c_shim_host LIBRARY CONNECTION_FILE
 * Prints one line per call; exit status 0 only when every call gave the code expected. */
#include <desossa/desossa_c.h>
#include <dlfcn.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum Export { CallDBSyncXE, CallSetEmpresa, CallRelatorio, CallLibExit };

struct Call {
    const char* name;
    enum Export which;
    const char* text; /* DBSyncXE's */
    double company;   /* SetEmpresa's */
    int expected;
};

static DBSyncXEProc dbSync;
static SetEmpresaProc setEmpresa;
static ExRelatorioProc openReport;
static LibExitProc libExit;

static char* readFile(const char* path) {
    FILE* f = fopen(path, "rb");
    if (!f) return NULL;
    char* text = calloc(1, 65536);
    if (text && fread(text, 1, 65535, f) == 0 && ferror(f)) {
        free(text);
        text = NULL;
    }
    fclose(f);
    return text;
}

/* Returns 1 when the call came back as expected. */
static int run(const struct Call* call) {
    char message[4096];
    int code = DESOSSA_CALL_FAILED;
    switch (call->which) {
        case CallDBSyncXE:
            code = desossaCallDBSyncXE(dbSync, call->text, message, sizeof message);
            break;
        case CallSetEmpresa:
            code = desossaCallSetEmpresa(setEmpresa, call->company, message, sizeof message);
            break;
        case CallRelatorio:
            code = desossaCallRelatorio(openReport, 0, message, sizeof message);
            break;
        case CallLibExit:
            code = desossaCallLibExit(libExit, message, sizeof message);
            break;
    }
    printf("c_shim_host: %s: código %d%s%s\n", call->name, code, message[0] ? ", " : "", message);
    if (code != call->expected) return 0;
    if (code == DESOSSA_CALL_FAILED && (message[0] == '\0' || strstr(message, "desossa::")))
        return 0;
    return 1;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: c_shim_host LIBRARY CONNECTION_FILE\n");
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "c_shim_host: %s\n", dlerror());
        return 1;
    }
    *(void**)&dbSync = dlsym(library, "DBSyncXE");
    *(void**)&setEmpresa = dlsym(library, "SetEmpresa");
    *(void**)&openReport = dlsym(library, "Ex_F_RRastreabilidadeSinteseDesossa");
    *(void**)&libExit = dlsym(library, "LibExit");
    char* good = readFile(argv[2]);
    /* 4 KB of bytes that are no text: every value but 0, in a fixed pseudo-random order. */
    static char garbage[4097];
    unsigned state = 12345;
    for (size_t i = 0; i + 1 < sizeof garbage; ++i) {
        state = state * 1103515245u + 12345u;
        garbage[i] = (char)(1 + (state >> 16) % 255);
    }
    if (!good) {
        fprintf(stderr, "c_shim_host: connection file missing\n");
        return 1;
    }

    const int failed = DESOSSA_CALL_FAILED, ok = DESOSSA_CALL_OK;
    const struct Call calls[] = {
        {"DBSyncXE, texto nulo", CallDBSyncXE, NULL, 0, failed},
        {"DBSyncXE, texto vazio", CallDBSyncXE, "", 0, failed},
        {"DBSyncXE, bytes ao acaso", CallDBSyncXE, garbage, 0, failed},
        {"DBSyncXE, servidor postgres://", CallDBSyncXE, "SERVER NAME=postgres://x/y\r\n", 0,
         failed},
        {"relatório sem conexão", CallRelatorio, NULL, 0, failed},
        {"DBSyncXE, texto bom", CallDBSyncXE, good, 0, ok},
        {"SetEmpresa, NaN", CallSetEmpresa, NULL, NAN, failed},
        {"SetEmpresa, 1", CallSetEmpresa, NULL, 1, ok},
        {"LibExit", CallLibExit, NULL, 0, ok},
        {"LibExit de novo", CallLibExit, NULL, 0, ok},
        {"DBSyncXE depois de LibExit", CallDBSyncXE, good, 0, failed},
        {"SetEmpresa depois de LibExit", CallSetEmpresa, NULL, 1, failed},
        {"relatório depois de LibExit", CallRelatorio, NULL, 0, failed},
    };
    int all = 1;
    for (size_t i = 0; i < sizeof calls / sizeof calls[0]; ++i) all &= run(&calls[i]);
    free(good);
    if (dlclose(library) != 0) {
        fprintf(stderr, "c_shim_host: %s\n", dlerror());
        return 1;
    }
    printf(all ? "c_shim_host: released\n" : "c_shim_host: a call gave another code\n");
    return all ? 0 : 1;
}
