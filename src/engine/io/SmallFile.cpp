/*
 * Reads a small file whole and hands back either its bytes or the reason it was refused. A failed
 * open or read is not thrown: the caller must look at `problem` before using `bytes`, which stays
 * empty on failure.
 */
#include "engine/io/SmallFile.h"

#include "engine/io/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>
#include <utility>

namespace desossa {

SmallFile readSmallFile(const QString& path, qint64 limit) {
    SmallFile file;
    const QByteArray name = QFile::encodeName(path);
    int fd = -1;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        file.problem = errno == ENOENT ? QStringLiteral("o arquivo não existe")
                                       : OutputFile::systemReason(errno);
        return file;
    }
    struct stat info {};
    // Opening a folder read-only succeeds, so it is told apart here.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        file.problem = QStringLiteral("é uma pasta, não um arquivo");
        return file;
    }
    // One byte past the limit tells a text that is too long from one that just fits.
    QByteArray bytes(limit + 1, Qt::Uninitialized);
    qint64 filled = 0;
    // A pipe may hand over fewer bytes than asked, so one short read does not mean the end.
    while (filled < bytes.size()) {
        const ssize_t read = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) {
            file.problem = OutputFile::systemReason(errno);
            break;
        }
        if (read == 0) break;
        filled += read;
    }
    ::close(fd);
    if (!file.problem.isEmpty()) return file;
    // With a limit of 16384 the buffer holds 16385 bytes; only a longer file fills it.
    if (filled > limit) {
        file.problem = QStringLiteral("tem mais de %1 KB").arg(limit / 1024);
        return file;
    }
    bytes.truncate(filled);
    file.bytes = std::move(bytes);
    return file;
}

}  // namespace desossa
