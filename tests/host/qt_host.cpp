// A host with its own QApplication on main's stack: connects (a null text first, which must
// fail), opens non-modal report windows, runs its loop a moment, calls LibExit and then either
// dlcloses the library or just returns, leaving the library to the process's end after the
// application object is gone. Exit status 0 only when everything came back.
//   qt_host LIBRARY CONNECTION_FILE WINDOWS dlclose|exit
#include <desossa/desossa.h>
#include <dlfcn.h>
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <stdexcept>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: qt_host LIBRARY CONNECTION_FILE WINDOWS dlclose|exit\n");
        return 2;
    }
    QApplication app(argc, argv);
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "qt_host: %s\n", dlerror());
        return 1;
    }
    auto dbSync = reinterpret_cast<DBSyncXEProc>(dlsym(library, "DBSyncXE"));
    auto libExit = reinterpret_cast<LibExitProc>(dlsym(library, "LibExit"));
    auto openReport =
        reinterpret_cast<ExRelatorioProc>(dlsym(library, "Ex_F_RRastreabilidadeSinteseDesossa"));
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!dbSync || !libExit || !openReport || !file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "qt_host: export or connection file missing\n");
        return 1;
    }
    try {
        dbSync(0, 0, nullptr);
        std::fprintf(stderr, "qt_host: a null connection text connected\n");
        return 1;
    } catch (const std::runtime_error& e) {
        std::printf("qt_host: null text refused: %s\n", e.what());
    }
    try {
        dbSync(0, 0, file.readAll().constData());
        for (int i = std::atoi(argv[3]); i > 0; --i) openReport(0, 0);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "qt_host: %s\n", e.what());
        return 1;
    }
    QTimer::singleShot(200, &app, &QCoreApplication::quit);
    app.exec();
    libExit();
    if (std::strcmp(argv[4], "dlclose") == 0 && dlclose(library) != 0) {
        std::fprintf(stderr, "qt_host: %s\n", dlerror());
        return 1;
    }
    std::printf("qt_host: released\n");
    return 0;
}
