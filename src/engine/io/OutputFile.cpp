#include "engine/io/OutputFile.h"

#include "engine/core/ModuleError.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

namespace desossa {
namespace {

enum class Kind { Missing, Regular, Stream, Folder, Socket, BlockDevice, Unreadable };

struct Target {
    Kind kind = Kind::Missing;
    QByteArray path;  // the file to replace or create, or the stream to open
    int error = 0;    // with Unreadable
};

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// Where a path that names nothing yet leads: a dangling symbolic link is followed to the name
// it points at, which is then created, as a shell's redirection would.
QByteArray followDanglingLinks(QByteArray path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        QByteArray link(qsizetype(info.st_size > 0 ? info.st_size : PATH_MAX), '\0');
        const ssize_t length = ::readlink(path.constData(), link.data(), size_t(link.size()));
        if (length <= 0) return path;
        link.truncate(qsizetype(length));
        path = link.startsWith('/') ? link : folderOf(path) + '/' + link;
    }
    return path;
}

Target resolve(const QString& name) {
    Target target;
    const QByteArray path = QFile::encodeName(name);
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) {
        if (errno != ENOENT) return {Kind::Unreadable, path, errno};
        target.path = followDanglingLinks(path);
        return target;
    }
    target.path = path;
    if (S_ISREG(info.st_mode)) {
        target.kind = Kind::Regular;
        // The file a link names is replaced; the link itself stays.
        if (char* real = ::realpath(path.constData(), nullptr)) {
            target.path = QByteArray(real);
            std::free(real);
        }
    } else if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode)) {
        target.kind = Kind::Stream;
    } else if (S_ISDIR(info.st_mode)) {
        target.kind = Kind::Folder;
    } else if (S_ISSOCK(info.st_mode)) {
        target.kind = Kind::Socket;
    } else {
        target.kind = Kind::BlockDevice;
    }
    return target;
}

// Writing into a pipe whose reader has gone raises SIGPIPE, which would end the host; while
// the module writes, it is held back and the write fails with EPIPE instead.
class PipeSignalHeld {
public:
    explicit PipeSignalHeld(bool hold) : hold_(hold) {
        if (!hold_) return;
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        alreadyPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    }
    ~PipeSignalHeld() {
        if (!hold_) return;
        sigset_t pending;
        sigpending(&pending);
        if (!alreadyPending_ && sigismember(&pending, SIGPIPE) == 1) {
            const timespec now{};
            while (sigtimedwait(&pipe_, nullptr, &now) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

private:
    bool hold_;
    bool alreadyPending_ = false;
    sigset_t pipe_{};
    sigset_t previous_{};
};

// "dir/.name.XXXXXX" beside `target`.
QByteArray hiddenName(const QByteArray& target) {
    const qsizetype slash = target.lastIndexOf('/');
    return folderOf(target) + "/." + target.mid(slash + 1) + ".XXXXXX";
}

// Fills the trailing XXXXXX of `name`.
void randomSuffix(QByteArray& name) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (qsizetype i = name.size() - 6; i < name.size(); ++i)
        name[i] = kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
}

// The errors of an open with O_TMPFILE where the file system or the kernel lacks it.
bool tmpfileUnsupported(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS;
}

// The mode a new file gets, 0666 less the umask, for the way without unnamed files: read from
// the process's status, since setting the umask to learn it would change it for every thread.
mode_t umaskedMode() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:")) continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok) return 0666 & ~mode_t(mask);
        }
    }
    return 0644;
}

// Gives the unnamed file of `fd` the name `path`; false with errno set when it cannot.
bool linkUnnamed(int fd, const QByteArray& path) {
    // The /proc form needs no privilege; AT_EMPTY_PATH, for where /proc is missing, does.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != ENOENT || ::access("/proc/self/fd", F_OK) == 0) return false;
    return ::linkat(fd, "", AT_FDCWD, path.constData(), AT_EMPTY_PATH) == 0;
}

}  // namespace

QString OutputFile::systemReason(int error) {
    switch (error) {
        case ENOSPC:
            return QStringLiteral("não há espaço livre no disco");
        case EDQUOT:
            return QStringLiteral("a cota de disco do usuário se esgotou");
        case EFBIG:
            return QStringLiteral("o arquivo passou do tamanho máximo permitido");
        case EACCES:
        case EPERM:
            return QStringLiteral("sem permissão de acesso");
        case EROFS:
            return QStringLiteral("o disco só permite leitura");
        case ENOENT:
            return QStringLiteral("o caminho não existe");
        case ENOTDIR:
            return QStringLiteral("uma parte do caminho não é uma pasta");
        case EISDIR:
            return QStringLiteral("é uma pasta, não um arquivo");
        case ENAMETOOLONG:
            return QStringLiteral("o nome é longo demais");
        case ELOOP:
            return QStringLiteral("os links simbólicos do caminho formam um laço");
        case EIO:
            return QStringLiteral("erro de leitura ou gravação no dispositivo");
        case EPIPE:
            return QStringLiteral("o programa que lia a saída parou de ler");
        case ENXIO:
        case ENODEV:
            return QStringLiteral("o dispositivo não está disponível");
        case ENOMEM:
            return QStringLiteral("memória insuficiente");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("há arquivos abertos demais");
        case ETXTBSY:
            return QStringLiteral("o arquivo está em uso por um programa");
        default:
            return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString OutputFile::pathProblem(const QString& path) {
    if (path.trimmed().isEmpty()) return QStringLiteral("Informe o nome do arquivo.");
    const Target target = resolve(path);
    switch (target.kind) {
        case Kind::Folder:
            return QStringLiteral("\"%1\" é uma pasta, não um arquivo.").arg(path);
        case Kind::Socket:
            return QStringLiteral("\"%1\" é um socket, não um arquivo.").arg(path);
        case Kind::BlockDevice:
            return QStringLiteral("\"%1\" é um dispositivo de blocos (um disco), não um arquivo.")
                .arg(path);
        case Kind::Stream:
            return {};
        case Kind::Unreadable:
            if (target.error != ENOTDIR) return systemReason(target.error) + u'.';
            break;
        case Kind::Regular:
        case Kind::Missing:
            break;
    }
    // A new file is made in the folder: it must be there and take it.
    const QFileInfo folder(QFile::decodeName(folderOf(target.path)));
    if (!folder.exists())
        return QStringLiteral("A pasta \"%1\" não existe.").arg(folder.absoluteFilePath());
    if (!folder.isDir())
        return QStringLiteral("\"%1\" não é uma pasta.").arg(folder.absoluteFilePath());
    if (::access(QFile::encodeName(folder.absoluteFilePath()).constData(), W_OK) != 0)
        return QStringLiteral("Sem permissão para gravar na pasta \"%1\".")
            .arg(folder.absoluteFilePath());
    if (target.kind == Kind::Regular && ::access(target.path.constData(), W_OK) != 0)
        return QStringLiteral("O arquivo \"%1\" está protegido contra gravação.").arg(path);
    return {};
}

void OutputFile::throwWriteError(const QString& path, const QString& reason) {
    const QString problem = pathProblem(path);
    throw ModuleError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                          .arg(path, problem.isEmpty() ? reason : problem));
}

void OutputFile::throwSystemError(const QString& path, int error) {
    // Said as it happened: the path may look fine again by now (a full disk freed).
    throw ModuleError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.")
                          .arg(path, systemReason(error)));
}

OutputFile::OutputFile(const QString& path) : path_(path) {
    if (path.trimmed().isEmpty()) throw ModuleError(QStringLiteral("Informe o nome do arquivo."));
    const QString problem = pathProblem(path);
    if (!problem.isEmpty()) throwWriteError(path, problem);
    const Target target = resolve(path);
    target_ = target.path;
    if (target.kind == Kind::Stream) {
        stream_ = true;
        do {
            fd_ = ::open(target_.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        } while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0) throwSystemError(path, errno);
        // Still what was looked at: never write over the start of a file put there meanwhile.
        struct stat info {};
        if (::fstat(fd_, &info) != 0 || !(S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))) {
            ::close(std::exchange(fd_, -1));
            throwWriteError(path, QStringLiteral("o arquivo mudou enquanto era aberto."));
        }
        return;
    }
    // In the target's folder, so the file is named without crossing file systems. Unnamed
    // while it is written: a run killed meanwhile leaves nothing behind. Made with 0666, the
    // kernel applies the umask, which gives the mode of a new file.
    fd_ = ::open(folderOf(target_).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
        struct stat made {};
        newMode_ = ::fstat(fd_, &made) == 0 ? (made.st_mode & 0777) : umaskedMode();
        return;
    }
    // A file system without unnamed files (NFS, older kernels): a hidden name beside it.
    if (!tmpfileUnsupported(errno)) throwSystemError(path, errno);
    QByteArray name = hiddenName(target_);
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) throwSystemError(path, errno);
    temporary_ = name;
    newMode_ = umaskedMode();
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.isEmpty()) ::unlink(temporary_.constData());
}

void OutputFile::write(const char* data, qint64 size) {
    if (fd_ < 0) throwWriteError(path_, QStringLiteral("o arquivo já foi fechado."));
    const PipeSignalHeld held(stream_);
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, size_t(std::min<qint64>(size, 1 << 30)));
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) throwSystemError(path_, errno);
        if (written == 0) throwSystemError(path_, EIO);
        data += written;
        size -= written;
    }
}

void OutputFile::write(const MemoryFile& scratch) {
    std::vector<char> buffer(size_t(1) << 20);
    for (off_t offset = 0;;) {
        const ssize_t read = ::pread(scratch.descriptor(), buffer.data(), buffer.size(), offset);
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) throwSystemError(path_, errno);
        if (read == 0) return;
        write(buffer.data(), read);
        offset += read;
    }
}

void OutputFile::commit() {
    if (fd_ < 0) throwWriteError(path_, QStringLiteral("o arquivo já foi fechado."));
    if (stream_) {
        if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR) throwSystemError(path_, errno);
        return;
    }
    // A file replaced keeps its permissions and owner; a new one gets what the umask leaves.
    struct stat old {};
    const bool replacing = ::stat(target_.constData(), &old) == 0;
    ::fchmod(fd_, replacing ? (old.st_mode & 07777) : newMode_);
    if (replacing && ::geteuid() == 0) {
        [[maybe_unused]] const int kept = ::fchown(fd_, old.st_uid, old.st_gid);
    }
    if (temporary_.isEmpty()) {
        // A new file takes its name in one step; a file there already is replaced through a
        // hidden name, renamed over it at once.
        if (!replacing && linkUnnamed(fd_, target_)) return closeCommitted();
        if (!replacing && errno != EEXIST) throwSystemError(path_, errno);
        for (int attempt = 0; attempt < 100 && temporary_.isEmpty(); ++attempt) {
            QByteArray name = hiddenName(target_);
            randomSuffix(name);
            if (linkUnnamed(fd_, name)) {
                temporary_ = name;
            } else if (errno != EEXIST) {
                throwSystemError(path_, errno);
            }
        }
        if (temporary_.isEmpty()) throwSystemError(path_, EEXIST);
    } else if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR) {
        // Some file systems (NFS) tell of a full disk only here.
        throwSystemError(path_, errno);
    }
    if (::rename(temporary_.constData(), target_.constData()) != 0) throwSystemError(path_, errno);
    temporary_.clear();
    closeCommitted();
}

void OutputFile::closeCommitted() {
    if (fd_ >= 0 && ::close(std::exchange(fd_, -1)) != 0 && errno != EINTR)
        throwSystemError(path_, errno);
}

MemoryFile::MemoryFile() : fd_(::memfd_create("desossa-saida", MFD_CLOEXEC)) {
    if (fd_ < 0) {
        throw ModuleError(QStringLiteral("Não foi possível reservar memória para o arquivo: %1.")
                              .arg(OutputFile::systemReason(errno)));
    }
    path_ = QStringLiteral("/proc/self/fd/%1").arg(fd_);
}

MemoryFile::~MemoryFile() {
    ::close(fd_);
}

}  // namespace desossa
