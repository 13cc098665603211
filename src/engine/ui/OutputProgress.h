#pragma once

#include "engine/core/Progress.h"

#include <QElapsedTimer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace desossa::ui {

// The progress of long output in a small window-modal dialog with "Cancelar": "Imprimindo
// página 3 de 41". It appears only when the work lasts, and lets the event loop turn between
// units of work, so the windows keep painting; a click on "Cancelar" (or Esc) stops the work at
// the next unit.
class OutputProgress : public Progress {
public:
    // `pattern` takes the unit being worked on and the total ("Imprimindo página %1 de %2");
    // `waiting` is shown while the total is not known yet.
    OutputProgress(QWidget* parent, const QString& pattern, const QString& waiting);
    ~OutputProgress() override;

    bool advance(qint64 done, qint64 total) override;

    QProgressDialog& dialog() const { return *dialog_; }
    // The printing texts: "Imprimindo página k de N".
    static std::unique_ptr<OutputProgress> forPrinting(QWidget* parent);

private:
    std::unique_ptr<QProgressDialog> dialog_;
    QString pattern_;
    QString waiting_;
    QElapsedTimer sinceUpdate_;
};

}  // namespace desossa::ui
