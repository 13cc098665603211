#pragma once

#include <QDateTime>
#include <QPointer>
#include <QWidget>

namespace desossa {

// The newest report window opened by Ex_F_RRastreabilidadeSinteseDesossa (null after a modal
// opening has returned).
extern QPointer<QWidget> F_RRastreabilidadeSinteseDesossa;

// Creates a report window owned by the module's application window and shows it.
void moduleOpenReport(bool modal);

// Shows a freshly created report window: non-modal at once; modal only when the server's and
// the workstation's clocks differ by no more than 3 hours, releasing the window before
// returning in both cases.
void ExibeRelatorio(QWidget* window, bool modal);

// Whether the clocks are close enough for a modal opening (a difference of exactly 3 hours
// passes).
bool relogiosCompativeis(const QDateTime& servidor, const QDateTime& local);

}  // namespace desossa
