#pragma once

#include <QString>
#include <memory>

class QTemporaryFile;

namespace desossa {

// A file written under a temporary name in its target's folder and put in the target's place
// only by commit, in one rename: an export that fails or is cancelled leaves no half file, and
// an older file at the path stays as it was. A problem with the path is a ModuleError with a
// Portuguese message saying what is wrong.
class OutputFile {
public:
    explicit OutputFile(const QString& path);
    // Removes the temporary file unless committed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const QString& path() const { return path_; }
    // Where the writer writes (it may reopen and truncate it by name).
    QString temporaryPath() const;
    // Replaces the target with the written file.
    void commit();

    // Why `path` cannot take a new file, as a message for the user; empty when nothing is seen
    // wrong beforehand.
    static QString pathProblem(const QString& path);
    // "Não foi possível gravar o arquivo ...", with the path problem when there is one.
    [[noreturn]] static void throwWriteError(const QString& path, const QString& reason);

private:
    QString path_;
    std::unique_ptr<QTemporaryFile> temporary_;
};

}  // namespace desossa
