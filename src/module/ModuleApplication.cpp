#include "module/ModuleApplication.h"

#include "engine/core/ModuleError.h"
#include "module/QtTranslations.h"

#include <QApplication>
#include <QPointer>

namespace desossa {

namespace {

QApplication* ownApplication = nullptr;
QPointer<QWidget> applicationWindow;
// The host's application object was seen; its destruction must take the module's windows.
bool windowsFollowHostApplication = false;

bool displayAvailable() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Runs while the host's QApplication is being destroyed (Qt's post routines): the windows go
// while Qt can still destroy them.
void releaseWindowsWithHostApplication() {
    windowsFollowHostApplication = false;
    delete applicationWindow.data();
}

void ensureApplication() {
    if (QCoreApplication::instance()) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw ModuleError(
                QStringLiteral("O aplicativo hospedeiro não oferece janelas (QApplication)"));
        if (!ownApplication && !windowsFollowHostApplication) {
            qAddPostRoutine(releaseWindowsWithHostApplication);
            windowsFollowHostApplication = true;
        }
        return;
    }
    // QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "desossa";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !displayAvailable())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ownApplication = new QApplication(argc, argv);
}

}  // namespace

QWidget* moduleApplicationWindow() {
    ensureApplication();
    // Before any window of the module exists, so that every dialog is built in Portuguese.
    installQtTranslations();
    if (!applicationWindow) {
        applicationWindow = new QWidget;
        applicationWindow->setObjectName(QStringLiteral("ModuleApplicationWindow"));
    }
    return applicationWindow;
}

bool moduleOwnsApplication() {
    return ownApplication != nullptr;
}

void releaseModuleApplication() {
    removeQtTranslations();
    if (windowsFollowHostApplication) {
        // dlclose: Qt must not call into the unloaded library later.
        qRemovePostRoutine(releaseWindowsWithHostApplication);
        windowsFollowHostApplication = false;
    }
    delete applicationWindow.data();
    delete ownApplication;
    ownApplication = nullptr;
}

}  // namespace desossa
