// A host program that drives libdesossa.so.1 the way the enterprise system does: dlopen, the
// four exports by name, LibExit, dlclose. Errors leaving an export are printed; the password
// never is.
#include "DesossaVersion.h"
#include "HostOptions.h"

#include <desossa/desossa.h>

#include <dlfcn.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

using namespace desossa::host;

namespace {

// The library in this program's own search path (its run path first, then the loader's
// folders). dlopen by name searches the run path of the object that calls it, and under
// AddressSanitizer that object is the sanitizer's runtime, not this program.
QString inOwnSearchPath() {
    void* self = dlopen(nullptr, RTLD_NOW);
    if (!self) return {};
    const auto close = qScopeGuard([self] { dlclose(self); });
    Dl_serinfo size;
    if (dlinfo(self, RTLD_DI_SERINFOSIZE, &size) != 0) return {};
    std::vector<std::byte> buffer(size.dls_size);
    auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
    if (dlinfo(self, RTLD_DI_SERINFOSIZE, info) != 0 || dlinfo(self, RTLD_DI_SERINFO, info) != 0)
        return {};
    for (unsigned i = 0; i < info->dls_cnt; ++i) {
        const QString candidate =
            QFile::decodeName(info->dls_serpath[i].dls_name) + QStringLiteral("/" DESOSSA_SONAME);
        if (QFileInfo::exists(candidate)) return candidate;
    }
    return {};
}

// An installed host finds the library in the library folder beside its own binary folder
// (also in a tree unpacked elsewhere), else where the loader would: the system's folders, or in
// the build tree the library's folder, which is this binary's run path there.
QString findLibrary(const HostOptions& options) {
    if (!options.library.isEmpty()) return options.library;
    const QString fromEnv = qEnvironmentVariable("DESOSSA_LIBRARY");
    if (!fromEnv.isEmpty()) return fromEnv;
    const QString exeDir =
        QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(u'/', 0, -2);
    const QString beside =
        QDir::cleanPath(exeDir + QStringLiteral("/" DESOSSA_BIN_TO_LIB "/" DESOSSA_SONAME));
    if (QFileInfo::exists(beside)) return beside;
    const QString found = inOwnSearchPath();
    return found.isEmpty() ? QStringLiteral(DESOSSA_SONAME) : found;
}

void printError(const QString& message) {
    std::fprintf(stderr, "desossa-host: %s\n", qPrintable(message));
}

template <typename Proc>
Proc resolve(void* library, const char* name) {
    void* symbol = dlsym(library, name);
    if (!symbol) throw std::runtime_error(std::string("função exportada não encontrada: ") + name);
    return reinterpret_cast<Proc>(symbol);
}

// Closes every visible top-level window after `ms` (the report, a clock warning box).
void scheduleClose(int ms) {
    if (ms < 0 || !QCoreApplication::instance()) return;
    QTimer::singleShot(ms, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
    });
}

int run(const HostOptions& options) {
    const QString text = buildConnectionText(options);
    const QString libraryPath = findLibrary(options);
    void* library = dlopen(QFile::encodeName(libraryPath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        printError(QStringLiteral("não foi possível carregar %1: %2")
                       .arg(libraryPath, QString::fromLocal8Bit(dlerror())));
        return 1;
    }
    int status = 0;
    try {
        const auto dbSync = resolve<DBSyncXEProc>(library, "DBSyncXE");
        const auto setEmpresa = resolve<SetEmpresaProc>(library, "SetEmpresa");
        const auto libExit = resolve<LibExitProc>(library, "LibExit");
        const auto openReport =
            resolve<ExRelatorioProc>(library, "Ex_F_RRastreabilidadeSinteseDesossa");

        const QByteArray ansi = text.toLatin1();
        dbSync(0, 0, ansi.constData());
        if (options.setCompany) setEmpresa(*options.setCompany);
        if (options.report == ReportMode::Modal) {
            scheduleClose(options.closeAfterMs);
            openReport(0, 1);
        } else if (options.report == ReportMode::NonModal) {
            openReport(0, 0);
            // The host's own message loop runs while a module window is open. The module's
            // windows have an owner, so Qt's last-window-closed rule does not apply to them.
            scheduleClose(options.closeAfterMs);
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [] {
                const auto windows = QApplication::topLevelWidgets();
                if (std::none_of(windows.begin(), windows.end(),
                                 [](QWidget* w) { return w->isVisible(); }))
                    QCoreApplication::quit();
            });
            watch.start(100);
            QApplication::exec();
        }
        libExit();
    } catch (const std::exception& e) {
        printError(QString::fromUtf8(e.what()));
        status = 1;
    }
    dlclose(library);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    try {
        const HostOptions options = parseHostOptions(arguments);
        if (options.help) {
            std::fputs(qPrintable(hostUsage()), stdout);
            return 0;
        }
        if (options.version) {
            std::fputs("desossa-host " DESOSSA_VERSION " (revisão " DESOSSA_REVISION ")\n", stdout);
            return 0;
        }
        // The demo cluster's settings file holds the role password.
        if (!options.cluster.isEmpty() && qEnvironmentVariableIsEmpty("DESOSSA_CONFIG"))
            qputenv("DESOSSA_CONFIG",
                    QFile::encodeName(options.cluster + QStringLiteral("/desossa.conf")));
        return run(options);
    } catch (const std::invalid_argument& e) {
        printError(QString::fromUtf8(e.what()));
        std::fputs(qPrintable(hostUsage()), stderr);
        return 2;
    }
}
