#include "forms/EventHandler.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace desossa {

void showHandlerError(QWidget* parent, const QString& message) {
    QString title = QGuiApplication::applicationDisplayName();
    if (title.isEmpty()) title = QStringLiteral("Erro");
    QMessageBox::critical(parent, title, message);
}

}  // namespace desossa
