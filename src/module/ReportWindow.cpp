/*
 * Builds the concrete report form for callers that know only QWidget.
 */
#include "module/ReportWindow.h"

#include "reports/form/U_RRastreabilidadeSinteseDesossa.h"

namespace desossa {

QWidget* createReportWindow(QWidget* owner) {
    return new TF_RRastreabilidadeSinteseDesossa(owner);
}

}  // namespace desossa
