#pragma once

#include <QByteArray>
#include <QString>

namespace desossa {

// A short text file a user points at (a connection text, a settings file): read whole, but
// never more than `limit` bytes, so that a device that never ends (/dev/zero) or a file far
// larger than such a text is refused at once instead of filling the memory. A pipe or a FIFO
// is read to its end, as the program writing it sends it.
struct SmallFile {
    QByteArray bytes;
    // Why the file could not be taken, as a Portuguese phrase ("o arquivo não existe",
    // "tem mais de 16 KB"); empty when it was read.
    QString problem;
};

// Far above any connection text or settings file the module reads.
inline constexpr qint64 kSmallFileLimit = 16 * 1024;

SmallFile readSmallFile(const QString& path, qint64 limit = kSmallFileLimit);

}  // namespace desossa
