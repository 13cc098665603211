#pragma once

#include "engine/core/Progress.h"

#include <QList>

namespace desossa::test {

// Stops the work once `stopAt` units are done; records what it was told.
struct StoppingProgress : Progress {
    qint64 stopAt = -1;
    QList<qint64> done;
    qint64 lastTotal = 0;
    bool advance(qint64 d, qint64 total) override {
        done << d;
        lastTotal = total;
        return stopAt < 0 || d < stopAt;
    }
};

}  // namespace desossa::test
