/*
 * Shows the progress of a long task and carries the user's cancel back to it. The worker calls
 * advance() between units; at a limited rate this refreshes the dialog and turns the event loop,
 * and its result says whether to go on. The pace is shared by the process and read when an object
 * is built, so changing it leaves running ones alone.
 */
#include "engine/ui/OutputProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>
#include <climits>

namespace desossa::ui {
namespace {
OutputProgress::Pace& currentPace() {
    static OutputProgress::Pace value;
    return value;
}
}  // namespace

OutputProgress::Pace OutputProgress::pace() {
    return currentPace();
}

void OutputProgress::setPace(const Pace& value) {
    // Negative times are raised to 0.
    currentPace() = {std::max(0, value.showAfterMs), std::max(0, value.updateEveryMs)};
}

OutputProgress::OutputProgress(QWidget* parent, const QString& pattern, const QString& waiting)
    : dialog_(std::make_unique<QProgressDialog>(waiting, QStringLiteral("Cancelar"), 0, 0, parent)),
      pattern_(pattern),
      waiting_(waiting),
      updateEveryMs_(currentPace().updateEveryMs) {
    dialog_->setObjectName(QStringLiteral("OutputProgress"));
    dialog_->setWindowTitle(QStringLiteral("Aguarde"));
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(currentPace().showAfterMs);
    // Otherwise reaching the maximum would reset and hide the dialog while the caller may still be
    // working.
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumWidth(320);
    dialog_->setValue(0);
    sinceUpdate_.start();
}

OutputProgress::~OutputProgress() = default;

std::unique_ptr<OutputProgress> OutputProgress::forPrinting(QWidget* parent) {
    return std::make_unique<OutputProgress>(parent, QStringLiteral("Imprimindo página %1 de %2"),
                                            QStringLiteral("Preparando as páginas…"));
}

bool OutputProgress::advance(qint64 done, qint64 total) {
    // The first unit is shown at once; later ones wait for the interval.
    if (sinceUpdate_.elapsed() >= updateEveryMs_ || done == 0) {
        sinceUpdate_.restart();
        if (total > 0) {
            dialog_->setMaximum(int(std::min<qint64>(total, INT_MAX)));
            // `done` counts finished units and the label names the one in hand: 2 of 41 done reads
            // "3 de 41", and 41 of 41 stays at 41.
            dialog_->setLabelText(pattern_.arg(std::min(done + 1, total)).arg(total));
            dialog_->setValue(int(std::min<qint64>(done, INT_MAX)));
        } else {
            // A range of 0 to 0 gives a busy bar without a percentage.
            dialog_->setMaximum(0);
            dialog_->setLabelText(waiting_);
            dialog_->setValue(0);
        }
        QCoreApplication::processEvents();
    }
    return !dialog_->wasCanceled();
}

}  // namespace desossa::ui
