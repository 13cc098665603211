// A regular file written through OutputFile: unnamed until it is complete, so nothing shows
// beside the target while it is written or after a killed run; a new file gets the mode the
// umask leaves, a file replaced keeps its own.
#include "engine/io/OutputFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <optional>

namespace desossa {
namespace {

QStringList nomesEm(const QString& pasta) {
    QStringList nomes = QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                              QDir::NoDotAndDotDot);
    nomes.sort();
    return nomes;
}

mode_t modoDe(const QString& caminho) {
    struct stat info {};
    return ::stat(QFile::encodeName(caminho).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Whether the folder's file system has unnamed files; the way without them names a hidden
// file beside the target, which these tests would see.
bool semArquivosSemNome(const QString& pasta) {
    const int fd = ::open(QFile::encodeName(pasta).constData(), O_TMPFILE | O_WRONLY, 0600);
    if (fd < 0) return true;
    ::close(fd);
    return false;
}

class Umask {
public:
    explicit Umask(mode_t mascara) : anterior_(::umask(mascara)) {}
    ~Umask() { ::umask(anterior_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t anterior_;
};

TEST(OutputFile, NewFilesFollowTheUmaskAndReplacedOnesKeepTheirMode) {
    struct Caso {
        const char* nome;
        mode_t umask;
        std::optional<mode_t> anterior;  // the mode of the file replaced; none: a new file
        mode_t esperado;
    };
    const Caso casos[] = {
        {"new, umask 077", 077, {}, 0600},
        {"new, umask 022", 022, {}, 0644},
        {"new, umask 027", 027, {}, 0640},
        {"new, umask 002", 002, {}, 0664},
        {"replaced 0640, umask 077", 077, 0640, 0640},
        {"replaced 0600, umask 022", 022, 0600, 0600},
        {"replaced 0664, umask 077", 077, 0664, 0664},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir pasta;
        const QString alvo = pasta.filePath(QStringLiteral("r.csv"));
        if (c.anterior) {
            QFile f(alvo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("antigo");
            f.close();
            ASSERT_EQ(::chmod(QFile::encodeName(alvo).constData(), *c.anterior), 0);
        }
        const Umask mascara(c.umask);
        OutputFile arquivo(alvo);
        arquivo.write(QByteArrayLiteral("novo"));
        // Nothing new is seen before the file is complete.
        EXPECT_EQ(nomesEm(pasta.path()),
                  c.anterior ? QStringList{QStringLiteral("r.csv")} : QStringList{})
            << (semArquivosSemNome(pasta.path()) ? "no O_TMPFILE here" : "");
        arquivo.commit();
        EXPECT_EQ(modoDe(alvo), c.esperado);
        EXPECT_EQ(nomesEm(pasta.path()), QStringList{QStringLiteral("r.csv")});
        QFile lido(alvo);
        ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
        EXPECT_EQ(lido.readAll(), QByteArray("novo"));
    }
}

// A run killed half-way, or one that fails, leaves no file and no temporary one; an older file
// stays as it was.
TEST(OutputFile, AKilledOrFailedWriteLeavesNothingBehind) {
    QTemporaryDir pasta;
    if (semArquivosSemNome(pasta.path())) GTEST_SKIP() << "no O_TMPFILE on this file system";
    for (const bool havia : {false, true}) {
        SCOPED_TRACE(havia ? "an older file" : "a new file");
        const QString alvo = pasta.filePath(QStringLiteral("mes.pdf"));
        QFile::remove(alvo);
        if (havia) {
            QFile f(alvo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("antigo");
        }
        const pid_t filho = ::fork();
        ASSERT_GE(filho, 0);
        if (filho == 0) {
            OutputFile arquivo(alvo);
            arquivo.write(QByteArray(1 << 20, 'x'));
            ::raise(SIGKILL);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(filho, &status, 0), filho);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(nomesEm(pasta.path()),
                  havia ? QStringList{QStringLiteral("mes.pdf")} : QStringList{});
        {
            OutputFile abandonado(alvo);
            abandonado.write(QByteArrayLiteral("metade"));
        }
        EXPECT_EQ(nomesEm(pasta.path()),
                  havia ? QStringList{QStringLiteral("mes.pdf")} : QStringList{});
        if (havia) {
            QFile f(alvo);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("antigo"));
        }
    }
}

}  // namespace
}  // namespace desossa
