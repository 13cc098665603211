#include "module/ReportWindow.h"

#include <QDialog>

namespace desossa {

// TODO(report form): create TF_RRastreabilidadeSinteseDesossa here once the report's filter
// window exists; until then the window is an empty one with the report's caption.
QWidget* createReportWindow(QWidget* owner) {
    auto* window = new QDialog(owner, Qt::Window);
    window->setObjectName(QStringLiteral("F_RRastreabilidadeSinteseDesossa"));
    window->setWindowTitle(QStringLiteral("Rastreabilidade Sintese da Desossa"));
    return window;
}

}  // namespace desossa
