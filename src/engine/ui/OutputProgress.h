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

    // How long the work runs before the dialog appears, and how often the dialog is updated
    // and the event loop turned, in ms, for the progress made from now on. Tests set 0 and 0,
    // so that every unit of work shows and turns the loop whatever the machine's speed.
    struct Pace {
        // Shorter work shows no dialog at all.
        int showAfterMs = 400;
        // Often enough for a live window, rarely enough to cost nothing against the work.
        int updateEveryMs = 40;
    };
    static Pace pace();
    static void setPace(const Pace& value);

private:
    std::unique_ptr<QProgressDialog> dialog_;
    QString pattern_;
    QString waiting_;
    QElapsedTimer sinceUpdate_;
    int updateEveryMs_;
};

}  // namespace desossa::ui
