#pragma once

#include <QString>
#include <exception>
#include <utility>

class QWidget;

namespace desossa {

// Shows what an event handler failed with, as the platform's standard error box did.
void showHandlerError(QWidget* parent, const QString& message);

// Runs one event handler: a module error (or any other exception) is shown in an error box, a
// silent abort ends the handler without a message. Returns whether the handler finished.
template <class Handler>
bool runHandler(QWidget* parent, Handler&& handler);

}  // namespace desossa

#include "engine/core/ModuleError.h"

namespace desossa {

template <class Handler>
bool runHandler(QWidget* parent, Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const SilentAbort&) {
    } catch (const ModuleError& e) {
        showHandlerError(parent, e.message());
    } catch (const std::exception& e) {
        showHandlerError(parent, QString::fromUtf8(e.what()));
    }
    return false;
}

}  // namespace desossa
