/* A host without Qt, written in C as the enterprise system's own loaders are: dlopen, the
 * exports by name, LibExit, then either dlclose or a plain exit that leaves the library to the
 * process's end. Exit status 0 only when everything came back.
 *   bare_host LIBRARY CONNECTION_FILE WINDOWS dlclose|exit
 * The connection text must be good: a C host cannot catch the module's errors. */
#include <desossa/desossa.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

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

int main(int argc, char** argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: bare_host LIBRARY CONNECTION_FILE WINDOWS dlclose|exit\n");
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "bare_host: %s\n", dlerror());
        return 1;
    }
    /* POSIX's way from dlsym's object pointer to a function pointer. */
    DBSyncXEProc dbSync;
    LibExitProc libExit;
    ExRelatorioProc openReport;
    *(void**)&dbSync = dlsym(library, "DBSyncXE");
    *(void**)&libExit = dlsym(library, "LibExit");
    *(void**)&openReport = dlsym(library, "Ex_F_RRastreabilidadeSinteseDesossa");
    char* text = readFile(argv[2]);
    if (!dbSync || !libExit || !openReport || !text) {
        fprintf(stderr, "bare_host: export or connection file missing\n");
        return 1;
    }
    dbSync(0, 0, text);
    free(text);
    for (int i = atoi(argv[3]); i > 0; --i) openReport(0, 0);
    libExit();
    if (strcmp(argv[4], "dlclose") == 0 && dlclose(library) != 0) {
        fprintf(stderr, "bare_host: %s\n", dlerror());
        return 1;
    }
    /* Buffered: lost if the process dies on its way out. */
    printf("bare_host: released\n");
    return 0;
}
