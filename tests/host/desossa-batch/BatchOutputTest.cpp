// desossa-batch and what is at the output path: a file is replaced whole, a link is followed, a
// device or a FIFO gets the bytes straight, a folder or a socket is refused; a full disk is said
// so, naming the file asked for. Every text it prints is Portuguese.
#include "ReportScenario.h"
#include "support/SpecialFiles.h"
#include "support/TestCluster.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <optional>

namespace desossa::test {
namespace {

const QString kBatch = QStringLiteral(DESOSSA_BATCH_EXE);

// A finished run of a program. The status stays -1 when the program did not end normally, a value
// that no test expects, so a crash cannot pass for a refusal with status 1.
struct Execucao {
    int status = -1;
    QString saida;  // standard output and error together
};

// Runs a program to its end and returns its exit status and output. A run over two minutes, or a
// program that cannot be started, adds a test failure and returns the -1 status with empty output,
// so callers need no check of their own.
Execucao executa(const QString& programa, const QStringList& args,
                 const QProcessEnvironment& ambiente = QProcessEnvironment::systemEnvironment()) {
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    // Nothing of a run that should not write lands where the tests run.
    processo.setWorkingDirectory(QDir::tempPath());
    // With the two streams merged, a message is found wherever the program prints it, and the text
    // keeps the order of writing, which the full-disk test needs when it looks at the end of the
    // output.
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(programa, args);
    Execucao e;
    if (!processo.waitForFinished(120000)) {
        // The second wait lets the killed process be collected before its QProcess is destroyed,
        // which would otherwise happen while it still runs.
        processo.kill();
        processo.waitForFinished();
        ADD_FAILURE() << "desossa-batch did not finish";
        return e;
    }
    e.status = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
    e.saida = QString::fromUtf8(processo.readAll());
    return e;
}

// One small report: a line, an order, two lots.
class SaidaDoBatch : public ::testing::Test {
protected:
    // Runs once for the suite, because the scratch database and its scenario can serve all the
    // tests: they read the report's data and write their files to folders of their own. The folder
    // must exist before conexao() is called, which takes its path from pasta_. The connection file
    // is flushed and closed when arquivo goes out of scope.
    static void SetUpTestSuite() {
        exportClusterSettings();
        banco_ = new ScratchDatabase(QStringLiteral("batch_saida"));
        ReportScenario cenario(*banco_);
        const int produto = cenario.produto({});
        const int ordem = cenario.ordem(cenario.linha());
        for (int i = 0; i < 2; ++i)
            cenario.lote({.item = cenario.item({.ordem = ordem, .produto = produto})});
        pasta_ = new QTemporaryDir;
        QFile arquivo(conexao());
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(banco_->connectionText().toLatin1());
    }
    static void TearDownTestSuite() {
        delete pasta_;
        delete banco_;
    }
    static QString conexao() { return pasta_->filePath(QStringLiteral("conexao.txt")); }

    // The order of this list is relied on elsewhere: one test replaces the date at index 3, and
    // another removes the first two entries to hand over the connection file in its own way. A new
    // option belongs at the end.
    static QStringList args(const QString& saida, const QString& formato) {
        return {QStringLiteral("--connection"),
                conexao(),
                QStringLiteral("--from"),
                ReportScenario::kDia.toString(QStringLiteral("dd/MM/yyyy")),
                QStringLiteral("--format"),
                formato,
                QStringLiteral("-o"),
                saida};
    }

    // Static, because GoogleTest builds a new fixture object for each test and ordinary fields
    // would not outlast one. Both belong to the suite: made in SetUpTestSuite and deleted in
    // TearDownTestSuite.
    static inline ScratchDatabase* banco_ = nullptr;
    static inline QTemporaryDir* pasta_ = nullptr;
};

// What stands at the output path before the run. The test goes through these in two switches, one
// that prepares the target and one that checks what became of it, so a new value needs a case in
// both, in nomeDo() and in the list of targets.
enum class Alvo { Arquivo, Link, LinkSemDestino, DevNull, DevFull, Fifo, Pasta, Socket };

// There is no default case, so a compiler can warn when a new value is left out; the return after
// the switch serves a value outside the enum.
const char* nomeDo(Alvo alvo) {
    switch (alvo) {
        case Alvo::Arquivo:
            return "arquivo";
        case Alvo::Link:
            return "link";
        case Alvo::LinkSemDestino:
            return "link sem destino";
        case Alvo::DevNull:
            return "/dev/null";
        case Alvo::DevFull:
            return "/dev/full";
        case Alvo::Fifo:
            return "FIFO";
        case Alvo::Pasta:
            return "pasta";
        case Alvo::Socket:
            return "socket";
    }
    return "?";
}

// Uses lstat, so a link is reported as a link and not as what it points to. Returns 0 when nothing
// can be examined at the path, which equals none of the file types compared with it.
mode_t tipoEm(const QString& caminho) {
    struct stat info {};
    if (::lstat(QFile::encodeName(caminho).constData(), &info) != 0) return 0;
    return info.st_mode & S_IFMT;
}

// A file that cannot be opened gives an empty array, so a check for the first bytes fails on a
// missing file without a separate test for it.
QByteArray conteudo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hidden and System are needed to see all that a run may leave behind: temporary files whose names
// begin with a dot, and entries such as sockets, FIFOs, devices and broken links, which Qt leaves
// out without System. Sorting makes the list comparable with one written by hand.
QStringList nomesEm(const QDir& pasta) {
    QStringList nomes =
        pasta.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    nomes.sort();
    return nomes;
}

// Eight targets in three formats make 24 runs, each in a new folder. A round prepares the target,
// notes what the folder should hold, runs the command, then checks the status, the message, the
// folder and the target itself.
TEST_F(SaidaDoBatch, EachKindOfTargetInEachFormat) {
    struct Formato {
        QString nome;
        // The first bytes that tell the format: the PDF header, the ZIP signature an xlsx package
        // begins with, and the UTF-8 byte order mark that opens the csv.
        QByteArray comeco;
    };
    const Formato formatos[] = {{QStringLiteral("pdf"), QByteArray("%PDF-")},
                                {QStringLiteral("xlsx"), QByteArray("PK\x03\x04")},
                                {QStringLiteral("csv"), QByteArray("\xEF\xBB\xBF")}};
    const Alvo alvos[] = {Alvo::Arquivo, Alvo::Link, Alvo::LinkSemDestino, Alvo::DevNull,
                          Alvo::DevFull, Alvo::Fifo, Alvo::Pasta,          Alvo::Socket};
    const QByteArray antigo("versão anterior");
    for (const Alvo alvo : alvos) {
        for (const Formato& formato : formatos) {
            SCOPED_TRACE(std::string(nomeDo(alvo)) + " / " + formato.nome.toStdString());
            QTemporaryDir temporaria;
            const QDir pasta(temporaria.path());
            const QString nome = QStringLiteral("r.") + formato.nome;
            QString saida = pasta.filePath(nome);
            QStringList depois;  // what the folder holds afterwards
            // Filled for the FIFO target alone; for the others it stays empty and no reader is
            // started.
            std::optional<FifoReader> leitor;
            int socketFd = -1;
            switch (alvo) {
                case Alvo::Arquivo: {
                    QFile f(saida);
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                    f.write(antigo);
                    f.close();
                    // Mode 0640 differs from the 0644 that a new file gets under the common umask
                    // of 022, so a replacement that lost the old permissions would be noticed.
                    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
                    depois = {nome};
                    break;
                }
                case Alvo::Link:
                case Alvo::LinkSemDestino: {
                    // Both link cases share this code and end with the same two names in the
                    // folder. The one without a destination skips creating "real", so the command
                    // itself has to create it through the link.
                    if (alvo == Alvo::Link) {
                        QFile f(pasta.filePath(QStringLiteral("real")));
                        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                        f.write(antigo);
                    }
                    // The link holds the relative name "real", which is resolved from the folder
                    // of the link and not from the working directory of the command.
                    ASSERT_TRUE(QFile::link(QStringLiteral("real"), saida));
                    depois = {nome, QStringLiteral("real")};
                    break;
                }
                case Alvo::DevNull:
                    // 1 and 3 are the major and minor numbers of /dev/null on Linux, and 1 and 7
                    // below are those of /dev/full, where a write fails as on a full disk. A node
                    // in the test's folder keeps the system's own devices out of reach of a run
                    // that would replace its target.
                    saida = ownCharDevice(pasta, "null", 1, 3);
                    break;
                case Alvo::DevFull:
                    saida = ownCharDevice(pasta, "full", 1, 7);
                    break;
                case Alvo::Fifo:
                    ASSERT_EQ(::mkfifo(QFile::encodeName(saida).constData(), 0600), 0);
                    // The reader is set up before the command starts, because opening a FIFO for
                    // writing normally blocks until someone opens it for reading.
                    leitor.emplace(saida);
                    depois = {nome};
                    break;
                case Alvo::Pasta:
                    ASSERT_TRUE(pasta.mkdir(nome));
                    depois = {nome};
                    break;
                case Alvo::Socket: {
                    socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                    sockaddr_un endereco{};
                    endereco.sun_family = AF_UNIX;
                    const QByteArray c = QFile::encodeName(saida);
                    // The comparison is strict to leave room for the terminating zero, which the
                    // zeroed endereco already holds after the copied path.
                    ASSERT_LT(size_t(c.size()), sizeof endereco.sun_path);
                    std::memcpy(endereco.sun_path, c.constData(), size_t(c.size()));
                    // Binding is what creates the socket entry in the folder; nobody needs to
                    // listen on it. The entry remains after the descriptor is closed, so its type
                    // can still be checked after the run.
                    ASSERT_EQ(
                        ::bind(socketFd, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco),
                        0);
                    depois = {nome};
                    break;
                }
            }
            // The device cases leave the list empty, so the folder is read as it stands just
            // before the run.
            if (depois.isEmpty()) depois = nomesEm(pasta);

            const Execucao e = executa(kBatch, args(saida, formato.nome));
            const QByteArray lido = leitor ? leitor->finish() : QByteArray();
            if (socketFd >= 0) ::close(socketFd);
            // Adds the command's output to the failures of the checks that follow.
            SCOPED_TRACE(e.saida.toStdString());

            const bool recusa = alvo == Alvo::Pasta || alvo == Alvo::Socket;
            const bool semEspaco = alvo == Alvo::DevFull;
            // The condition covers both reasons for failing: a folder, a socket and the full
            // device expect 1, and the other five targets expect 0.
            EXPECT_EQ(e.status, recusa || semEspaco ? 1 : 0);
            // The last branch is also reached by targets that succeed, but the text is used just
            // for the three that fail, where it stands for the full device.
            const QString motivo = alvo == Alvo::Pasta    ? QStringLiteral("é uma pasta")
                                   : alvo == Alvo::Socket ? QStringLiteral("é um socket")
                                                          : QStringLiteral("não há espaço livre");
            if (recusa || semEspaco) {
                EXPECT_TRUE(e.saida.contains(
                    QStringLiteral("Não foi possível gravar o arquivo \"%1\": ").arg(saida)));
                EXPECT_TRUE(e.saida.contains(motivo));
            } else {
                EXPECT_TRUE(e.saida.contains(QStringLiteral("gravada")));
                // The message must name the path that was asked for: for a link this is the link's
                // own path, since absoluteFilePath() does not follow links.
                EXPECT_TRUE(e.saida.contains(QFileInfo(saida).absoluteFilePath()));
            }
            // Compares the whole list, so a temporary file left behind fails the check as much as
            // a missing target does, after refused and failed runs too.
            EXPECT_EQ(nomesEm(pasta), depois) << "nothing beside the target";

            switch (alvo) {
                case Alvo::Arquivo:
                    EXPECT_TRUE(conteudo(saida).startsWith(formato.comeco));
                    // Qt reports the rights of the current user as well as those of the owner. As
                    // the file belongs to the user running the test, mode 0640 shows as the Owner
                    // and User bits together plus ReadGroup.
                    EXPECT_EQ(QFile::permissions(saida), QFile::ReadOwner | QFile::WriteOwner |
                                                             QFile::ReadUser | QFile::WriteUser |
                                                             QFile::ReadGroup);
                    break;
                case Alvo::Link:
                case Alvo::LinkSemDestino:
                    // symLinkTarget() gives an absolute path although the link stores "real". The
                    // check shows that the link is still there and was written through, not
                    // replaced by a regular file.
                    EXPECT_EQ(QFileInfo(saida).symLinkTarget(), pasta.filePath("real"));
                    EXPECT_TRUE(conteudo(pasta.filePath("real")).startsWith(formato.comeco));
                    break;
                case Alvo::DevNull:
                    // The node must still be the same device: a command that renamed a finished
                    // file over its target would have left a regular file here.
                    EXPECT_TRUE(isCharDevice(saida, 1, 3));
                    break;
                case Alvo::DevFull:
                    EXPECT_TRUE(isCharDevice(saida, 1, 7));
                    break;
                case Alvo::Fifo:
                    EXPECT_EQ(tipoEm(saida), mode_t(S_IFIFO));
                    EXPECT_TRUE(lido.startsWith(formato.comeco)) << lido.left(16).toHex().data();
                    if (formato.nome == u"pdf") {
                        // The start alone would also match a stream cut short. The end-of-file
                        // mark, after trimming the final line break, shows that the PDF arrived up
                        // to its last line.
                        EXPECT_TRUE(lido.trimmed().endsWith("%%EOF"));
                    }
                    break;
                case Alvo::Pasta:
                    EXPECT_EQ(tipoEm(saida), mode_t(S_IFDIR));
                    // The report must not have been put inside the folder under some other name.
                    EXPECT_TRUE(QDir(saida).isEmpty());
                    break;
                case Alvo::Socket:
                    EXPECT_EQ(tipoEm(saida), mode_t(S_IFSOCK));
                    break;
            }
        }
    }
}

// A full file system, made for the test: a tmpfs of one page in a mount namespace of its own
// (root only; skipped where namespaces or mounts are not allowed).
TEST_F(SaidaDoBatch, AFullDiskIsSaidSoAndTheOldFileStays) {
    QTemporaryDir temporaria;
    const QString cheio = temporaria.filePath(QStringLiteral("cheio"));
    ASSERT_TRUE(QDir().mkpath(cheio));
    // In this script $0 is the mount point and $1 the format; after the shift, "$@" is the command
    // to run. The old text takes 16 bytes in UTF-8 and with them the single page of the file
    // system, so no room is left for new data. Status 97 marks a failed preparation, which keeps
    // it apart from the command's own 1. The listing and the old file are printed last, before the
    // command's status is passed on.
    const QString montaEExecuta = QStringLiteral(
        "mount -t tmpfs -o size=4k tmpfs \"$0\" || exit 97; printf 'versão anterior' > \"$0/r.$1\" "
        "|| exit 97; shift; \"$@\"; status=$?; ls -A \"$0\"; cat \"$0\"/r.*; exit $status");
    // Private propagation keeps the mount from showing outside the namespace. It goes away with
    // the last process in it, so each run starts from an empty tmpfs and must look at the files
    // within the script itself.
    const QStringList comum{QStringLiteral("--mount"),
                            QStringLiteral("--propagation"),
                            QStringLiteral("private"),
                            QStringLiteral("sh"),
                            QStringLiteral("-c"),
                            montaEExecuta,
                            cheio};
    // Tries the same namespace and mount with "true" as the command, so what fails here is the
    // set-up and not the report. Being root is tested first, and without it the trial is not run.
    if (::geteuid() != 0 ||
        executa(QStringLiteral("unshare"),
                comum + QStringList{QStringLiteral("pdf"), QStringLiteral("true")})
                .status != 0)
        GTEST_SKIP() << "no private mount namespace here";
    for (const QString& formato :
         {QStringLiteral("pdf"), QStringLiteral("xlsx"), QStringLiteral("csv")}) {
        SCOPED_TRACE(formato.toStdString());
        const QString saida = cheio + QStringLiteral("/r.") + formato;
        // After the script's own words come the format, which becomes $1, and then the batch with
        // its arguments, which become "$@" once the format is shifted away.
        const Execucao e = executa(QStringLiteral("unshare"),
                                   comum + QStringList{formato, kBatch} + args(saida, formato));
        EXPECT_EQ(e.status, 1) << e.saida.toStdString();
        EXPECT_TRUE(e.saida.contains(
            QStringLiteral(
                "Não foi possível gravar o arquivo \"%1\": não há espaço livre no disco.")
                .arg(saida)))
            << e.saida.toStdString();
        // Only the old file, whole; no temporary, no library's own lines.
        EXPECT_TRUE(e.saida.endsWith(QStringLiteral("r.%1\nversão anterior").arg(formato)))
            << e.saida.toStdString();
        EXPECT_FALSE(e.saida.contains(QStringLiteral("[ERROR]")));
        EXPECT_FALSE(e.saida.contains(QStringLiteral("libharu")));
        EXPECT_FALSE(e.saida.contains(QStringLiteral("Unknown error")));
    }
}

// A day without production still writes its one page, whose header says what was asked, and
// the command says that nothing matched.
TEST_F(SaidaDoBatch, ADayWithoutProductionSaysSoAndWritesItsHeader) {
    QTemporaryDir temporaria;
    const QString saida = QDir(temporaria.path()).filePath(QStringLiteral("vazio.pdf"));
    QStringList argumentos = args(saida, QStringLiteral("pdf"));
    // Index 3 is the value after --from. With no --to, the range is this single day, 40 days after
    // the one the scenario uses.
    argumentos[3] = ReportScenario::kDia.addDays(40).toString(QStringLiteral("dd/MM/yyyy"));
    const Execucao e = executa(kBatch, argumentos);
    EXPECT_EQ(e.status, 0) << e.saida.toStdString();
    EXPECT_TRUE(e.saida.contains(QStringLiteral("Nenhuma produção atende aos filtros informados.")))
        << e.saida.toStdString();
    QProcess texto;
    // The "-" sends the text to standard output. pdftotext ends each page with a form feed, so
    // counting them gives the number of pages.
    texto.start(QStringLiteral("pdftotext"), {saida, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(60000));
    const QString paginas = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_EQ(paginas.count(u'\f'), 1) << "one page";
    // The header must show the date as it was typed on the command line, and the notice has to be
    // on the page as well as in the command's output.
    for (const QString& parte :
         {QStringLiteral("Linha de Produção:"), QStringLiteral("Data Produção: ") + argumentos[3],
          QStringLiteral("Nenhuma produção atende aos filtros informados.")})
        EXPECT_TRUE(paginas.contains(parte)) << parte.toStdString() << "\n"
                                             << paginas.toStdString();
}

// The connection file as the module reads a host's text: Windows-1252, read with a bound, from
// a file or a pipe; a text that cannot be right says what is wrong with it. Under a C locale,
// which changes nothing of what the command writes.
TEST_F(SaidaDoBatch, TheConnectionFileIsReadAsTheModuleReadsItsText) {
    // Roles belong to the whole cluster and not to one database, so the process number keeps test
    // runs at the same time from sharing one.
    const QString papel = QStringLiteral("t_cp1252_%1").arg(QCoreApplication::applicationPid());
    // The three special characters of the password separate the encodings: ç has the same byte in
    // Latin-1 and Windows-1252, while the euro sign and the dash exist just in the latter, as 0x80
    // and 0x96.
    banco_->exec(QStringLiteral("DROP ROLE IF EXISTS %1; CREATE ROLE %1 LOGIN PASSWORD "
                                "'pre\u00e7o\u20ac\u2013'; GRANT zenta_user TO %1")
                     .arg(papel));
    QByteArray comPapel;
    // Rebuilds the connection text line by line and swaps the user and the password. The password
    // is written as raw bytes because toLatin1() cannot represent two of its characters. Skipping
    // empty lines drops the empty piece that split() yields after a final line break.
    for (const QString& linha : banco_->connectionText().split(QStringLiteral("\r\n"))) {
        if (linha.startsWith(QStringLiteral("USER NAME=")))
            comPapel += "USER NAME=" + papel.toLatin1() + "\r\n";
        else if (linha.startsWith(QStringLiteral("PASSWORD=")))
            comPapel += "PASSWORD=pre\xe7o\x80\x96\r\n";  // "preço€–" in Windows-1252
        else if (!linha.isEmpty())
            comPapel += linha.toLatin1() + "\r\n";
    }
    QTemporaryDir temporaria;
    const QDir pasta(temporaria.path());
    struct Caso {
        const char* nome;
        QByteArray texto;  // written to a file first; null: `arquivo` as it is
        QString arquivo;   // empty: the file written
        bool pipe;         // handed over as a shell's <(cat file)
        int status;
        QString mensagem;
    };
    const QString longo = pasta.filePath(QStringLiteral("longo.txt"));
    // The padding alone is 20 × 1024 = 20480 bytes, already above the limit of 16 KB, or 16384.
    // /dev/zero has no end, so a read without a bound would not return and the run would hit the
    // two-minute limit of executa(). Both kinds are tried through a path and a pipe has its own
    // row, since a pipe does not tell its size beforehand.
    const Caso casos[] = {
        {"pipe", banco_->connectionText().toLatin1(), {}, true, 0, QStringLiteral("gravada")},
        {"Windows-1252 password", comPapel, {}, false, 0, QStringLiteral("gravada")},
        {"endless device",
         {},
         QStringLiteral("/dev/zero"),
         false,
         1,
         QStringLiteral("não foi possível ler o arquivo de conexão \"/dev/zero\": tem mais de "
                        "16 KB.")},
        {"20 KB", banco_->connectionText().toLatin1() + QByteArray(20 * 1024, '#'), longo, false, 1,
         QStringLiteral("não foi possível ler o arquivo de conexão \"%1\": tem mais de 16 KB.")
             .arg(longo)},
        {"20 KB through a pipe",
         banco_->connectionText().toLatin1() + QByteArray(20 * 1024, '#'),
         {},
         true,
         1,
         QStringLiteral("tem mais de 16 KB.")},
        {"empty", QByteArray(""), {}, false, 1, QStringLiteral("O texto de conexão está vazio")},
        {"not a connection text",
         QByteArray("\x01\xfe=\x80qualquer coisa\n\xff"),
         {},
         false,
         1,
         QStringLiteral("O texto recebido não é um texto de conexão")},
        {"postgres://",
         QByteArray("SERVER NAME=postgres:///zenta\r\nUSER NAME=u\r\n"),
         {},
         false,
         1,
         QStringLiteral("começa com \"postgresql://\", não com \"postgres://\"")},
    };
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    ambiente.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString arquivo =
            c.arquivo.isEmpty() ? pasta.filePath(QStringLiteral("c.txt")) : c.arquivo;
        // Null and empty differ here: QByteArray("") is empty but not null, so the "empty" case
        // does write a file of zero bytes, while a default-made array leaves /dev/zero untouched.
        if (!c.texto.isNull()) {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.texto);
        }
        QStringList resto = args(pasta.filePath(QStringLiteral("r.csv")), QStringLiteral("csv"));
        // Removes --connection and its value from the front, because the two ways of running below
        // supply the file themselves.
        resto.removeAt(0);
        resto.removeAt(0);
        // It has to be bash, as sh need not know <( ) or "${@:2}". In the script $0 is the batch,
        // $1 the file and the rest starts at 2; exec replaces the shell, so the status is the
        // batch's own. Through the pipe the command sees a path made by the shell, which is why
        // the message expected for that row names no file.
        const Execucao e =
            c.pipe ? executa(QStringLiteral("bash"),
                             QStringList{QStringLiteral("-c"),
                                         QStringLiteral("exec \"$0\" --connection <(cat \"$1\") "
                                                        "\"${@:2}\""),
                                         kBatch, arquivo} +
                                 resto,
                             ambiente)
                   : executa(kBatch, QStringList{QStringLiteral("--connection"), arquivo} + resto,
                             ambiente);
        EXPECT_EQ(e.status, c.status) << e.saida.toStdString();
        EXPECT_TRUE(e.saida.contains(c.mensagem)) << e.saida.toStdString();
    }
    // The role would outlive the scratch database, so it is dropped here by name, after the last
    // run that logs in with it.
    banco_->exec(QStringLiteral("DROP ROLE %1").arg(papel));
}

// What the command says, with the cause in the user's terms; the option errors before any
// connection (the connection file named does not even exist).
TEST_F(SaidaDoBatch, MessagesAreThoseOfTheUser) {
    struct Caso {
        const char* nome;
        QStringList args;
        QString configuracao;  // DESOSSA_CONFIG; empty: the cluster's
        int status;
        QString mensagem;
    };
    const QString semArquivo = QStringLiteral("/nonexistent/conexao.txt");
    // Status 2 stands for a command line that is refused and 1 for a run that fails later. In
    // "ordersBeforeConnecting" both the file and the order are wrong, and getting 2 with the
    // order's message shows that the options are judged before the file is opened.
    const Caso casos[] = {
        {"unknownOption", {"--colour"}, {}, 2, "Opção desconhecida 'colour'."},
        {"missingValue", {"--from"}, {}, 2, "Faltando valor após '--from'."},
        {"ordersBeforeConnecting",
         {"--connection", semArquivo, "--orders", "1' OR '1'='1"},
         {},
         2,
         "--orders: a ordem de produção \"1'\" (em \"1' OR '1'='1\") não é um número"},
        {"connectionFileMissing",
         {"--connection", semArquivo},
         {},
         1,
         "não foi possível ler o arquivo de conexão \"/nonexistent/conexao.txt\": o arquivo "
         "não existe."},
        {"configMissing",
         {"--connection", conexao()},
         "/nonexistent/desossa.conf",
         1,
         "O arquivo de configuração /nonexistent/desossa.conf (DESOSSA_CONFIG) não existe"},
        {"unknownLine",
         {"--connection", conexao(), "--line", "999"},
         {},
         1,
         "a linha de produção 999 não é uma linha ativa das empresas permitidas"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        if (!caso.configuracao.isEmpty())
            ambiente.insert(QStringLiteral("DESOSSA_CONFIG"), caso.configuracao);
        // These argument lists are passed as they are, without args(), so a row contains
        // everything the command receives.
        const Execucao e = executa(kBatch, caso.args, ambiente);
        EXPECT_EQ(e.status, caso.status) << e.saida.toStdString();
        EXPECT_TRUE(e.saida.contains(caso.mensagem)) << e.saida.toStdString();
    }
    // Help needs no connection file and counts as success. The texts are looked for in pieces, so
    // the layout of the help may change as long as they remain.
    const Execucao ajuda = executa(kBatch, {QStringLiteral("--help")});
    EXPECT_EQ(ajuda.status, 0);
    for (const char* texto : {"Uso:", "Opções:", "--orders <lista>", "--output <arquivo>",
                              "--from <data>", "Gera a Rastreabilidade Sintese da Desossa"})
        EXPECT_TRUE(ajuda.saida.contains(QString::fromUtf8(texto))) << texto;
}

}  // namespace
}  // namespace desossa::test
