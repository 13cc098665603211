#include "engine/io/OutputFile.h"

#include "engine/core/ModuleError.h"

#include <sys/stat.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace desossa {

QString OutputFile::pathProblem(const QString& path) {
    if (path.trimmed().isEmpty()) return QStringLiteral("Informe o nome do arquivo.");
    const QFileInfo target(path);
    if (target.isDir()) return QStringLiteral("\"%1\" é uma pasta, não um arquivo.").arg(path);
    const QFileInfo folder(target.absolutePath());
    if (!folder.exists())
        return QStringLiteral("A pasta \"%1\" não existe.").arg(folder.filePath());
    if (!folder.isDir()) return QStringLiteral("\"%1\" não é uma pasta.").arg(folder.filePath());
    if (!folder.isWritable())
        return QStringLiteral("Sem permissão para gravar na pasta \"%1\".").arg(folder.filePath());
    if (target.exists() && !target.isWritable())
        return QStringLiteral("O arquivo \"%1\" está protegido contra gravação.").arg(path);
    return {};
}

void OutputFile::throwWriteError(const QString& path, const QString& reason) {
    const QString problem = pathProblem(path);
    throw ModuleError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                          .arg(path, problem.isEmpty() ? reason : problem));
}

OutputFile::OutputFile(const QString& path) : path_(path) {
    if (path.trimmed().isEmpty()) throw ModuleError(QStringLiteral("Informe o nome do arquivo."));
    const QString problem = pathProblem(path);
    if (!problem.isEmpty()) throwWriteError(path, problem);
    const QFileInfo target(path);
    // In the target's folder, so the final rename never crosses file systems.
    temporary_ = std::make_unique<QTemporaryFile>(
        target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!temporary_->open()) throwWriteError(path, temporary_->errorString());
    temporary_->close();
}

OutputFile::~OutputFile() = default;

QString OutputFile::temporaryPath() const {
    return temporary_->fileName();
}

void OutputFile::commit() {
    const QByteArray from = QFile::encodeName(temporary_->fileName());
    const QByteArray to = QFile::encodeName(QFileInfo(path_).absoluteFilePath());
    // The temporary file is private (0600); the export keeps the permissions of the file it
    // replaces, or is readable by all (reading the umask would change it for every thread).
    struct stat old {};
    const mode_t mode = ::stat(to.constData(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    ::chmod(from.constData(), mode);
    if (std::rename(from.constData(), to.constData()) != 0)
        throwWriteError(path_, QString::fromLocal8Bit(std::strerror(errno)));
    temporary_->setAutoRemove(false);
}

}  // namespace desossa
