// A minimal host: loads libdesossa.so.1, connects, sets the company, releases and unloads.
//   c++ -std=c++17 $(pkg-config --cflags desossa) minimal_host.cpp -o minimal_host
//   ./minimal_host CONNECTION_FILE COMPANY
#include <desossa/desossa.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "uso: minimal_host ARQUIVO_DE_CONEXAO EMPRESA\n");
        return 2;
    }
    // The connection parameter text, as the enterprise system hands it over: NAME=VALUE lines
    // in the workstation's ANSI code page.
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "minimal_host: não foi possível ler %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << file.rdbuf();
    // Read before the module's Qt application sets the workstation's locale.
    const double empresa = std::strtod(argv[2], nullptr);

    void* library = dlopen(DESOSSA_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "minimal_host: %s\n", dlerror());
        return 1;
    }
    auto dbSync = reinterpret_cast<DBSyncXEProc>(dlsym(library, "DBSyncXE"));
    auto setEmpresa = reinterpret_cast<SetEmpresaProc>(dlsym(library, "SetEmpresa"));
    auto libExit = reinterpret_cast<LibExitProc>(dlsym(library, "LibExit"));
    if (!dbSync || !setEmpresa || !libExit) {
        std::fprintf(stderr, "minimal_host: %s sem as funções exportadas\n", DESOSSA_SONAME);
        dlclose(library);
        return 1;
    }

    int status = 0;
    try {
        dbSync(0, 0, text.str().c_str());  // first, and on the thread of the host's windows
        setEmpresa(empresa);
        std::printf("minimal_host: conectado, empresa %s\n", argv[2]);
    } catch (const std::runtime_error& e) {
        // The database server's message, unchanged.
        std::fprintf(stderr, "minimal_host: %s\n", e.what());
        status = 1;
    }
    libExit();  // always before unloading, also after a failed connection
    dlclose(library);
    if (status == 0) std::printf("minimal_host: módulo liberado\n");
    return status;
}
