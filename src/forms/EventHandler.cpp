#include "forms/EventHandler.h"

#include "controls/CaixaMensagem.h"

namespace desossa {

void showHandlerError(QWidget* parent, const QString& message) {
    // The module's title, not the host program's name: the box belongs to the module's window.
    mostraMensagem(parent, QMessageBox::Critical, tituloDoModulo(), message);
}

}  // namespace desossa
