#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <thread>

namespace desossa::test {

// Reads a FIFO to its end on a thread of its own, as another program would. It is opened at
// once (without waiting for a writer), so a writer that never comes, or that put a file in the
// FIFO's place, leaves nobody blocked.
class FifoReader {
public:
    explicit FifoReader(const QString& path);
    ~FifoReader();
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    // What was read, once the writer is done (its process ended, or the call that wrote
    // returned).
    QByteArray finish();

private:
    bool drain();

    int fifo_;
    int wake_[2] = {-1, -1};
    QByteArray read_;
    std::thread thread_;
};

// A character device node of the test's own in `folder` (as root), so that a fault could only
// replace that node; otherwise the system's /dev/<name>, which nobody else can replace.
QString ownCharDevice(const QDir& folder, const char* name, unsigned major, unsigned minor);
// Whether `path` is still that character device (not followed if a link).
bool isCharDevice(const QString& path, unsigned major, unsigned minor);

}  // namespace desossa::test
