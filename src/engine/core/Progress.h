#pragma once

#include "engine/core/ModuleError.h"

#include <QtGlobal>

namespace desossa {

// Told of long output (printing, exporting) between its units of work (pages, rows), and the
// way the user stops it. The writer calls advance before each unit; `total` is 0 while the
// count is not known yet.
class Progress {
public:
    virtual ~Progress() = default;
    // False once the user asked to stop: the writer then throws Cancelled.
    virtual bool advance(qint64 done, qint64 total) = 0;
};

// Long output stopped by the user: nothing half-written is left behind, and no message is due.
class Cancelled : public SilentAbort {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

// The writers' one call: throws Cancelled when the user stopped.
inline void advanceOrStop(Progress* progress, qint64 done, qint64 total) {
    if (progress && !progress->advance(done, total)) throw Cancelled();
}

}  // namespace desossa
