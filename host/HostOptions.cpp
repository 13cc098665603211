#include "HostOptions.h"

#include <QFile>
#include <stdexcept>

namespace desossa::host {

namespace {

[[noreturn]] void bad(const QString& message) {
    throw std::invalid_argument(message.toStdString());
}

QString readFile(const QString& path, const char* what) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        bad(QStringLiteral("cannot read %1 %2: %3")
                .arg(QLatin1String(what), path, file.errorString()));
    return QString::fromLatin1(file.readAll());
}

}  // namespace

QString hostUsage() {
    return QStringLiteral(
        "usage: desossa-host [options]\n"
        "  --cluster DIR        demo cluster: DIR/connection.txt, DIR/desossa.conf (default: "
        "$DESOSSA_CLUSTER)\n"
        "  --server TEXT        SERVER NAME (postgresql://... or an Oracle connect identifier)\n"
        "  --user NAME          USER NAME\n"
        "  --password-file FILE PASSWORD from the file's first line (else $DESOSSA_DB_PASSWORD)\n"
        "  --company N          DEFAULT COMPANY\n"
        "  --set-company N      call SetEmpresa(N) after connecting\n"
        "  --modal | --non-modal | --no-report   how to open the report window (default: "
        "--no-report)\n"
        "  --close-after MS     close the report window(s) after MS milliseconds\n"
        "  --library PATH       libdesossa.so to load\n");
}

HostOptions parseHostOptions(const QStringList& arguments) {
    HostOptions o;
    o.cluster = qEnvironmentVariable("DESOSSA_CLUSTER");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        auto value = [&]() -> QString {
            if (i + 1 >= arguments.size()) bad(QStringLiteral("%1 needs a value").arg(arg));
            return arguments.at(++i);
        };
        auto number = [&]() {
            const QString text = value();
            bool ok = false;
            const double v = text.toDouble(&ok);
            if (!ok) bad(QStringLiteral("%1 needs a number, got '%2'").arg(arg, text));
            return v;
        };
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
        else
            bad(QStringLiteral("unknown option '%1'").arg(arg));
    }
    return o;
}

QString buildConnectionText(const HostOptions& o) {
    QString text;
    auto line = [&](const char* name, const QString& value) {
        if (value.contains(u'\r') || value.contains(u'\n'))
            bad(QStringLiteral("%1 must be one line").arg(QLatin1String(name)));
        text += QLatin1String(name) + u'=' + value + QStringLiteral("\r\n");
    };
    if (!o.server.isEmpty()) line("SERVER NAME", o.server);
    if (!o.user.isEmpty()) line("USER NAME", o.user);
    QString password = qEnvironmentVariable("DESOSSA_DB_PASSWORD");
    if (!o.passwordFile.isEmpty())
        password = readFile(o.passwordFile, "password file").section(u'\n', 0, 0).remove(u'\r');
    if (!password.isEmpty()) line("PASSWORD", password);
    if (!o.company.isEmpty()) line("DEFAULT COMPANY", o.company);
    if (!o.cluster.isEmpty())
        text += readFile(o.cluster + QStringLiteral("/connection.txt"), "connection text");
    else if (o.server.isEmpty())
        bad(QStringLiteral("no database: give --cluster DIR or --server TEXT"));
    return text;
}

}  // namespace desossa::host
