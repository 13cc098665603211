#pragma once

#include <QByteArray>
#include <QString>

namespace desossa {

class MemoryFile;

// A file a user named, and the one way bytes get there. What the path holds decides how:
// - a regular file, or nothing yet: the bytes go to an unnamed file in its folder (O_TMPFILE),
//   named by commit only when complete, so an export that fails, is cancelled or is killed
//   leaves nothing, and an older file at the path stays as it was until it is replaced in one
//   rename. Where the file system has no unnamed files, a hidden temporary file beside it
//   takes their place. A new file gets the mode the umask leaves (0666 less the umask); a file
//   replaced keeps its mode (and, for root, its owner). A symbolic link is followed: the file
//   it names is replaced and the link stays a link.
// - a character device or a FIFO (/dev/null, a pipe another program reads): the bytes are
//   written straight into it; nothing is created or renamed. Opening a FIFO waits for its
//   reader, as any Unix tool does.
// - anything else (a folder, a socket, a block device) is refused.
// Every failure is a ModuleError with a Portuguese message naming the path asked for and the
// reason in the user's terms ("não há espaço livre no disco"), never a temporary name.
class OutputFile {
public:
    explicit OutputFile(const QString& path);
    // Removes the temporary file unless committed (an unnamed one goes with its descriptor).
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const QString& path() const { return path_; }
    // Written straight through (a device or a FIFO).
    bool isStream() const { return stream_; }

    void write(const char* data, qint64 size);
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    // Everything a library wrote into `scratch`.
    void write(const MemoryFile& scratch);
    // Puts the written file in the target's place (a stream: closes it).
    void commit();

    // Why `path` cannot take a new file, as a message for the user; empty when nothing is seen
    // wrong beforehand.
    static QString pathProblem(const QString& path);
    // "Não foi possível gravar o arquivo ...", with the path problem when there is one.
    [[noreturn]] static void throwWriteError(const QString& path, const QString& reason);
    // The same with the system's error number in the user's terms.
    [[noreturn]] static void throwSystemError(const QString& path, int error);
    // An errno value as a Portuguese phrase ("não há espaço livre no disco").
    static QString systemReason(int error);

private:
    // Closes the descriptor of a file already named; throws when closing fails.
    void closeCommitted();

    QString path_;
    QByteArray target_;     // the file replaced (symbolic links followed) or the stream's path
    QByteArray temporary_;  // the hidden name; empty for a stream or while the file is unnamed
    int fd_ = -1;
    bool stream_ = false;
    unsigned newMode_ = 0644;  // permissions of a new file
};

// A file in memory for libraries that write by name and seek back (a workbook's zip, Qt's PDF
// printer, libharu): nothing they write can fill a disk or meet a device, so their own error
// paths (messages on standard error, failures they ignore) are not taken; the bytes then reach
// the OutputFile, whose writes report what went wrong.
class MemoryFile {
public:
    MemoryFile();
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // A name any open() takes ("/proc/self/fd/N"), opened anew and truncated by the writer.
    const QString& path() const { return path_; }
    int descriptor() const { return fd_; }

private:
    int fd_ = -1;
    QString path_;
};

}  // namespace desossa
