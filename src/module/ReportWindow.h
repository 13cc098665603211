#pragma once

#include <QWidget>

namespace desossa {

// A new report window owned by `owner`, shown as a window of its own.
QWidget* createReportWindow(QWidget* owner);

}  // namespace desossa
