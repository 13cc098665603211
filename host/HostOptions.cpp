/*
 * Turns the host's arguments into a HostOptions, and a HostOptions into the NAME=VALUE text for
 * DBSyncXE. Parsing walks the list once by index and touches no file; files are read later, when
 * the connection text is built. That second step merges options, environment and the cluster's
 * file, in an order that decides which value counts. Every failure detected here goes through one
 * helper that throws std::invalid_argument with a Portuguese message.
 */
#include "HostOptions.h"

#include <QFile>
#include <stdexcept>

namespace desossa::host {

namespace {

// Being [[noreturn]], it lets callers go on after a failed check without a dummy return. The
// message text is UTF-8.
[[noreturn]] void bad(const QString& message) {
    throw std::invalid_argument(message.toStdString());
}

// Latin-1 turns each byte into the character of the same value, so decoding cannot fail and
// toLatin1() gives back the same bytes. what is a UTF-8 phrase with its article, placed in the
// middle of the error sentence.
QString readFile(const QString& path, const char* what) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        bad(QStringLiteral("não foi possível ler %1 %2: %3")
                .arg(QString::fromUtf8(what), path, file.errorString()));
    return QString::fromLatin1(file.readAll());
}

}  // namespace

QString hostUsage() {
    return QStringLiteral(
        "uso: desossa-host [opções]\n"
        "Carrega libdesossa.so.1 como o sistema de gestão: conecta, define a empresa, abre a "
        "janela do relatório e libera o módulo.\n"
        "  --cluster DIR        cluster de demonstração: DIR/connection.txt, DIR/desossa.conf "
        "(padrão: $DESOSSA_CLUSTER)\n"
        "  --server TEXTO       SERVER NAME (postgresql://... ou um identificador de conexão "
        "Oracle)\n"
        "  --user NOME          USER NAME\n"
        "  --password-file ARQ  PASSWORD da primeira linha do arquivo (senão "
        "$DESOSSA_DB_PASSWORD)\n"
        "  --company N          DEFAULT COMPANY\n"
        "  --set-company N      chama SetEmpresa(N) depois de conectar\n"
        "  --modal | --non-modal | --no-report   como abrir a janela do relatório (padrão: "
        "--no-report)\n"
        "  --close-after MS     fecha a(s) janela(s) do relatório depois de MS milissegundos\n"
        "  --library CAMINHO    a libdesossa.so.1 a carregar\n"
        "  --version            mostra a versão e a revisão do código-fonte\n"
        "  -h, --help           mostra esta ajuda\n");
}

// The list must not hold the program name: parsing starts at index 0 and would reject it as an
// unknown option.
HostOptions parseHostOptions(const QStringList& arguments) {
    HostOptions o;
    // The environment gives the default, which a later --cluster replaces.
    o.cluster = qEnvironmentVariable("DESOSSA_CLUSTER");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        // Moves i onto the value, so the loop's own ++i then steps past it. The next argument is
        // taken whatever it looks like: "--server --user" sets the server to "--user".
        auto value = [&]() -> QString {
            if (i + 1 >= arguments.size()) bad(QStringLiteral("%1 precisa de um valor").arg(arg));
            return arguments.at(++i);
        };
        auto number = [&]() {
            const QString text = value();
            bool ok = false;
            const double v = text.toDouble(&ok);
            if (!ok) bad(QStringLiteral("%1 precisa de um número, recebeu '%2'").arg(arg, text));
            return v;
        };
        // A repeated option keeps its last value, and the three report modes share one field, so
        // "--modal --no-report" ends as None. Help and version just set flags; a bad option after
        // them still throws.
        if (arg == u"--cluster")
            o.cluster = value();
        else if (arg == u"--server")
            o.server = value();
        else if (arg == u"--user")
            o.user = value();
        else if (arg == u"--password-file")
            o.passwordFile = value();
        else if (arg == u"--company")
            o.company = value();
        else if (arg == u"--set-company")
            o.setCompany = number();
        else if (arg == u"--modal")
            o.report = ReportMode::Modal;
        else if (arg == u"--non-modal")
            o.report = ReportMode::NonModal;
        else if (arg == u"--no-report")
            o.report = ReportMode::None;
        else if (arg == u"--close-after")
            o.closeAfterMs = int(number());
        else if (arg == u"--library")
            o.library = value();
        else if (arg == u"--help" || arg == u"-h")
            o.help = true;
        else if (arg == u"--version")
            o.version = true;
        else
            bad(QStringLiteral("opção desconhecida '%1'").arg(arg));
    }
    return o;
}

QString buildConnectionText(const HostOptions& o) {
    QString text;
    auto line = [&](const char* name, const QString& value) {
        // A line break inside a value would start another parameter line, so it is refused before
        // anything is appended.
        if (value.contains(u'\r') || value.contains(u'\n'))
            bad(QStringLiteral("%1 deve ter uma linha só").arg(QLatin1String(name)));
        text += QLatin1String(name) + u'=' + value + QStringLiteral("\r\n");
    };
    if (!o.server.isEmpty()) line("SERVER NAME", o.server);
    if (!o.user.isEmpty()) line("USER NAME", o.user);
    // A password file replaces the environment's value even when its first line is empty. An empty
    // result writes no PASSWORD line, which leaves the name to connection.txt.
    QString password = qEnvironmentVariable("DESOSSA_DB_PASSWORD");
    if (!o.passwordFile.isEmpty())
        password =
            readFile(o.passwordFile, "o arquivo de senha").section(u'\n', 0, 0).remove(u'\r');
    if (!password.isEmpty()) line("PASSWORD", password);
    if (!o.company.isEmpty()) line("DEFAULT COMPANY", o.company);
    // Appended last, so that the lines above come first for names present in both. With a cluster
    // the server option may be empty; without one it is required.
    if (!o.cluster.isEmpty())
        text += readFile(o.cluster + QStringLiteral("/connection.txt"), "o texto de conexão");
    else if (o.server.isEmpty())
        bad(QStringLiteral("nenhum banco de dados: informe --cluster DIR ou --server TEXTO"));
    return text;
}

}  // namespace desossa::host
