// What a host may hand DBSyncXE, through the real library: each bad text is a clear error (no
// crash, no hang beyond the connect timeout) and a good text connects right afterwards.
#include "LoadedLibrary.h"
#include "support/TestCluster.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QApplication>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cmath>
#include <functional>
#include <limits>

namespace desossa {
namespace {

// A TCP port that completes connections (the kernel's backlog) but never says a word.
class ServidorMudo {
public:
    ServidorMudo() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), n) != 0 ||
            ::listen(fd_, 8) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            ADD_FAILURE() << "no listening socket";
        port_ = ntohs(a.sin_port);
    }
    ~ServidorMudo() { ::close(fd_); }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

QString comLinha(QString texto, const char* nome, const QString& valor) {
    return texto.replace(QRegularExpression(QStringLiteral("%1=[^\r\n]*").arg(QLatin1String(nome))),
                         QLatin1String(nome) + u'=' + valor);
}

// The message of what `f` threw, "" when it returned.
QString erroDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

TEST(BadInput, EachBadTextIsAClearErrorAndAGoodTextConnectsAfterwards) {
    test::ScratchDatabase banco(QStringLiteral("bad_input"));
    const QString bom = banco.connectionText();
    ServidorMudo mudo;

    QByteArray lixo(1 << 20, Qt::Uninitialized);
    QRandomGenerator gerador(42);
    for (char& c : lixo) c = char(gerador.bounded(1, 256));  // no zero byte: the whole MB
    const QByteArray lixoUri = "SERVER NAME=postgresql://" + lixo.left(512 * 1024) +
                               "\r\nUSER NAME=" + lixo.mid(512 * 1024);

    struct Caso {
        const char* nome;
        QByteArray texto;      // null: a null pointer
        const char* mensagem;  // a part of the error's text
        const char* senhaPapel = nullptr;
    };
    const Caso casos[] = {
        {"null", QByteArray(), "O texto de conexão está vazio"},
        {"empty", QByteArray(""), "O texto de conexão está vazio"},
        {"4 KB of garbage", lixo.left(4096), "não é um texto de conexão"},
        {"1 MB of garbage", lixo, "não é um texto de conexão"},
        {"1 MB of garbage in the URI", lixoUri, "SERVER NAME"},
        {"lone CR", QByteArray("\r"), "O texto de conexão está vazio"},
        {"lone LF", QByteArray("\n\n\n"), "O texto de conexão está vazio"},
        {"postgres:// server name",
         comLinha(bom, "SERVER NAME", QStringLiteral("postgres:///zenta")).toLatin1(),
         "começa com \"postgresql://\""},
        {"invalid UTF-8 user",
         comLinha(bom, "USER NAME", QString())
             .toLatin1()
             .replace("USER NAME=", "USER NAME=\xc3\x28\xff\xfe"),
         "password authentication failed"},
        {"unreachable port",
         comLinha(
             bom, "SERVER NAME",
             QStringLiteral("postgresql:///zenta?host=%1/socket&port=1").arg(test::clusterDir()))
             .toLatin1(),
         "socket"},
        // libpq's "timeout expired": the connect timeout ended the wait, not a hang.
        {"server that never answers",
         comLinha(
             bom, "SERVER NAME",
             QStringLiteral("postgresql://127.0.0.1:%1/zenta?connect_timeout=2").arg(mudo.port()))
             .toLatin1(),
         "timeout expired"},
        {"wrong user password", comLinha(bom, "PASSWORD", QStringLiteral("errada")).toLatin1(),
         "password authentication failed"},
        {"wrong role password", bom.toLatin1(), "senha do papel ZENTA_USER inválida", "ERRADA1"},
    };

    test::Library lib;
    ASSERT_TRUE(lib.complete());
    const QByteArray textoBom = bom.toLatin1();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.senhaPapel) qputenv("DESOSSA_ROLE_PASSWORD", c.senhaPapel);
        const QString erro =
            erroDe([&] { lib.dbSync(0, 0, c.texto.isNull() ? nullptr : c.texto.constData()); });
        qunsetenv("DESOSSA_ROLE_PASSWORD");
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.mensagem))) << erro.left(300).toStdString();
        // Nothing of the secrets in the message.
        EXPECT_FALSE(erro.contains(test::rolePassword()));
        EXPECT_EQ(erroDe([&] {
                      lib.dbSync(0, 0, textoBom.constData());
                      lib.setEmpresa(2);
                  }),
                  QString());
    }
    lib.libExit();
}

TEST(BadInput, NonFiniteCompaniesAreCompanyZeroOrARefusal) {
    test::ScratchDatabase banco(QStringLiteral("bad_company"));
    test::Library lib;
    ASSERT_TRUE(lib.complete());
    // A "DEFAULT COMPANY" that is no finite number is company 0, as any text that is no number.
    for (const char* valor : {"nan", "inf", "-inf", "1e999", "NaN"}) {
        SCOPED_TRACE(valor);
        const QByteArray texto =
            comLinha(banco.connectionText(), "DEFAULT COMPANY", QLatin1String(valor)).toLatin1();
        EXPECT_EQ(erroDe([&] { lib.dbSync(0, 0, texto.constData()); }), QString());
    }
    // SetEmpresa with one is refused with a message; the session goes on.
    for (double valor : {std::nan(""), std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity()}) {
        EXPECT_TRUE(erroDe([&] {
                        lib.setEmpresa(valor);
                    }).startsWith(QStringLiteral("Valor numérico inválido")));
        EXPECT_EQ(erroDe([&] { lib.setEmpresa(3); }), QString());
    }
    lib.libExit();
}

TEST(BadInput, LoadingCreatesNothingBeforeTheFirstExport) {
    // The load steps wait for the first export, after every static initialiser of the library.
    const qsizetype antes = QApplication::allWidgets().size();
    test::Library lib;
    ASSERT_TRUE(lib.complete());
    EXPECT_EQ(QApplication::allWidgets().size(), antes);
    // After LibExit, DBSyncXE refuses before it creates anything.
    lib.libExit();
    EXPECT_EQ(erroDe([&] { lib.dbSync(0, 0, nullptr); }),
              QStringLiteral("Módulo não carregado ou já liberado (LibExit)"));
    EXPECT_EQ(QApplication::allWidgets().size(), antes);
}

}  // namespace
}  // namespace desossa
