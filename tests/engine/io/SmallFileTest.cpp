// A short file read with a bound: what fits is read whole, from a file, a pipe or a FIFO;
// anything longer, /dev/zero included, is refused at the bound.
#include "engine/io/SmallFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <thread>

namespace desossa {
namespace {

void escreve(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(SmallFile, ReadsWhatFitsAndRefusesTheRest) {
    QTemporaryDir pasta;
    const QDir dir(pasta.path());
    const QByteArray justo(kSmallFileLimit, 'a');
    escreve(dir.filePath("vazio"), {});
    escreve(dir.filePath("texto"), "SERVER NAME=x\r\n");
    escreve(dir.filePath("justo"), justo);
    escreve(dir.filePath("longo"), justo + 'b');
    ASSERT_TRUE(dir.mkdir("pasta"));
    struct Caso {
        const char* nome;
        QString caminho;
        QByteArray bytes;
        QString problema;
    };
    const Caso casos[] = {
        {"empty", dir.filePath("vazio"), {}, {}},
        {"text", dir.filePath("texto"), "SERVER NAME=x\r\n", {}},
        {"exactly the limit", dir.filePath("justo"), justo, {}},
        {"one byte more", dir.filePath("longo"), {}, QStringLiteral("tem mais de 16 KB")},
        {"endless device", QStringLiteral("/dev/zero"), {}, QStringLiteral("tem mais de 16 KB")},
        {"missing", dir.filePath("nada"), {}, QStringLiteral("o arquivo não existe")},
        {"folder", dir.filePath("pasta"), {}, QStringLiteral("é uma pasta, não um arquivo")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const SmallFile lido = readSmallFile(c.caminho);
        EXPECT_EQ(lido.problem, c.problema);
        EXPECT_EQ(lido.bytes, c.bytes);
    }
}

// A pipe (a shell's <(...)) and a FIFO give their text in pieces, as the writer sends it.
TEST(SmallFile, ReadsAPipeToItsEnd) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::thread escritor([fd = fds[1]] {
        for (const char* parte : {"SERVER NAME=a\r\n", "USER NAME=b\r\n", "PASSWORD=c"}) {
            [[maybe_unused]] const ssize_t n = ::write(fd, parte, strlen(parte));
            std::this_thread::yield();
        }
        ::close(fd);
    });
    const SmallFile lido = readSmallFile(QStringLiteral("/dev/fd/%1").arg(fds[0]));
    escritor.join();
    ::close(fds[0]);
    EXPECT_EQ(lido.problem, QString());
    EXPECT_EQ(lido.bytes, QByteArray("SERVER NAME=a\r\nUSER NAME=b\r\nPASSWORD=c"));

    QTemporaryDir pasta;
    const QString fifo = pasta.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The writer meets a reader that has gone: EPIPE, not the end of the test program.
    const auto anterior = std::signal(SIGPIPE, SIG_IGN);
    std::thread longo([&] {
        QFile f(fifo);
        if (!f.open(QIODevice::WriteOnly)) return;
        const QByteArray bloco(4096, 'x');
        // Far more than the bound; the writer stops when the reader has gone.
        for (int i = 0; i < 64 && f.write(bloco) == bloco.size(); ++i) f.flush();
    });
    const SmallFile demais = readSmallFile(fifo);
    longo.join();
    std::signal(SIGPIPE, anterior);
    EXPECT_EQ(demais.problem, QStringLiteral("tem mais de 16 KB"));
    EXPECT_TRUE(demais.bytes.isEmpty());
}

}  // namespace
}  // namespace desossa
