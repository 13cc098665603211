#include "forms/EventHandler.h"

#include "controls/CaixaMensagem.h"

#include <QGuiApplication>

namespace desossa {

void showHandlerError(QWidget* parent, const QString& message) {
    QString title = QGuiApplication::applicationDisplayName();
    if (title.isEmpty()) title = QStringLiteral("Erro");
    mostraMensagem(parent, QMessageBox::Critical, title, message);
}

}  // namespace desossa
