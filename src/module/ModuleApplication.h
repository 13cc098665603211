#pragma once

#include <QWidget>

namespace desossa {

// The module's application object and its invisible application window, the owner of every
// window the module opens. The host's QApplication is used when there is one; otherwise the
// module creates its own, on the "offscreen" platform when no display is available.
// Throws ModuleError when the host runs a QCoreApplication without widgets.
QWidget* moduleApplicationWindow();
bool moduleOwnsApplication();
// Releases the application window (and the windows it owns), then the module's own
// application object, if any. Runs when the library is unloaded by dlclose. Windows made on
// the host's QApplication go, at the latest, while that object is destroyed.
void releaseModuleApplication();

}  // namespace desossa
