/*
 * Drains a FIFO on a background thread, and makes and checks character device nodes. The thread
 * sleeps in poll() on both the FIFO and a wake pipe. finish() writes to that pipe and joins the
 * thread before it returns read_, so the buffer needs no lock.
 */
#include "support/SpecialFiles.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>

namespace desossa::test {

FifoReader::FifoReader(const QString& path)
    : fifo_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    if (::pipe2(wake_, O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
    thread_ = std::thread([this] {
        pollfd fds[2] = {{fifo_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        while (fifo_ >= 0) {
            if (::poll(fds, 2, -1) < 0 && errno != EINTR) break;
            // A writer came and went (end of file), or the writer is done and all it wrote
            // waits in the pipe.
            if (drain() || fds[1].revents != 0) break;
        }
    });
}

FifoReader::~FifoReader() {
    // Destroying a joinable thread would terminate the program. After an earlier finish() there is
    // nothing left to join, and the descriptors are closed only once the thread has ended.
    if (thread_.joinable()) finish();
    for (const int fd : {fifo_, wake_[0], wake_[1]}) {
        if (fd >= 0) ::close(fd);
    }
}

QByteArray FifoReader::finish() {
    // The thread drains the FIFO once more after this wake-up, before it leaves its loop. Call
    // finish() once: a second join() would throw.
    [[maybe_unused]] const ssize_t woken = ::write(wake_[1], "x", 1);
    thread_.join();
    return read_;
}

bool FifoReader::drain() {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fifo_, buffer, sizeof buffer);
        if (n > 0) {
            read_.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Zero means that no writer holds the FIFO open. A negative result, normally EAGAIN, means
        // it is empty for now, and the thread goes back to poll().
        return n == 0;
    }
}

QString ownCharDevice(const QDir& folder, const char* name, unsigned major, unsigned minor) {
    const QString path = folder.filePath(QString::fromLatin1(name));
    const QByteArray p = QFile::encodeName(path);
    if (::mknod(p.constData(), S_IFCHR | 0666, makedev(major, minor)) == 0) {
        // A file system mounted nodev takes the node but not its opening.
        const int fd = ::open(p.constData(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        ::unlink(p.constData());
    }
    return QStringLiteral("/dev/") + QString::fromLatin1(name);
}

bool isCharDevice(const QString& path, unsigned major, unsigned minor) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISCHR(info.st_mode) &&
           info.st_rdev == makedev(major, minor);
}

}  // namespace desossa::test
