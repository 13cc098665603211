// desossa-host's command line: what each argument list gives, which ones are refused, and the
// connection text the options build over a cluster's own.
#include "HostOptions.h"
#include "data/EnvOverride.h"
#include "engine/sql/ConnectionText.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>

namespace desossa::host {
namespace {

QStringList args(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* a : list) out << QString::fromUtf8(a);
    return out;
}

TEST(HostOptions, ArgumentListsGiveTheirOptions) {
    // The first case passes no arguments and expects this value, so the parser itself falls back
    // to the environment. The second shows that --cluster wins over it.
    const test::EnvOverride cluster("DESOSSA_CLUSTER", QByteArray("/from/env"));
    struct Case {
        const char* what;
        QStringList arguments;
        // Looks only at the fields its arguments bear on, so a failure tells the case through the
        // trace but not which field was wrong.
        std::function<bool(const HostOptions&)> holds;
    };
    const Case cases[] = {
        {"nothing: the cluster from the environment, no report",
         {},
         [](const HostOptions& o) {
             // -1 means that no closing time was given, which keeps it apart from a real number of
             // milliseconds.
             return o.cluster == u"/from/env" && o.report == ReportMode::None && !o.setCompany &&
                    o.closeAfterMs == -1 && !o.help;
         }},
        {"connection values",
         args({"--cluster", "/c", "--server", "postgresql:///z", "--user", "u", "--password-file",
               "/p", "--company", "7", "--library", "/l.so"}),
         [](const HostOptions& o) {
             return o.cluster == u"/c" && o.server == u"postgresql:///z" && o.user == u"u" &&
                    o.passwordFile == u"/p" && o.company == u"7" && o.library == u"/l.so";
         }},
        {"the last report mode wins", args({"--modal", "--non-modal"}),
         [](const HostOptions& o) { return o.report == ReportMode::NonModal; }},
        {"numbers", args({"--set-company", "12.5", "--close-after", "300"}),
         [](const HostOptions& o) { return o.setCompany == 12.5 && o.closeAfterMs == 300; }},
        {"help, short form", args({"-h"}), [](const HostOptions& o) { return o.help; }},
        {"version", args({"--version"}), [](const HostOptions& o) { return o.version; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.holds(parseHostOptions(c.arguments)));
    }
}

TEST(HostOptions, BadArgumentListsAreRefusedWithTheirReason) {
    struct Case {
        QStringList arguments;
        const char* message;
    };
    const Case cases[] = {
        {args({"--bogus"}), "opção desconhecida '--bogus'"},
        {args({"--server"}), "--server precisa de um valor"},
        {args({"--set-company", "sete"}), "--set-company precisa de um número, recebeu 'sete'"},
        {args({"--close-after"}), "--close-after precisa de um valor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            parseHostOptions(c.arguments);
            // Does not end the test, so the remaining lists are still tried. An exception of
            // another type is not caught here and fails the test.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(HostOptions, ConnectionTextPutsTheOptionsBeforeTheClustersText) {
    // Stays set to the end of the test, so the password file below has to win against it, and it
    // in turn against the PASSWORD line of the cluster's text.
    const test::EnvOverride password("DESOSSA_DB_PASSWORD", QByteArray("from-env"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile cluster(dir.filePath(QStringLiteral("connection.txt")));
    ASSERT_TRUE(cluster.open(QIODevice::WriteOnly));
    cluster.write(
        "SERVER NAME=postgresql:///zenta\r\nUSER NAME=zenta_app\r\nPASSWORD=cluster\r\n"
        "DEFAULT COMPANY=1\r\n");
    // Closing flushes the buffered text; buildConnectionText opens the file by its path and could
    // otherwise find it empty.
    cluster.close();
    QFile secret(dir.filePath(QStringLiteral("password.txt")));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    // The value expected below is "from-file": the first line alone, without its carriage return.
    secret.write("from-file\r\nsecond line\n");
    secret.close();

    HostOptions o;
    o.cluster = dir.path();
    o.user = QStringLiteral("outro");
    // The built text is judged by what the parser reads from it. USER NAME is in the cluster's
    // file too, yet "outro" must come out, while the server and company not set here come from the
    // file.
    ConnectionParameters p = parseConnectionText(buildConnectionText(o));
    EXPECT_EQ(p.serverName, QStringLiteral("postgresql:///zenta"));
    EXPECT_EQ(p.userName, QStringLiteral("outro"));
    EXPECT_EQ(p.password, QStringLiteral("from-env"));
    EXPECT_EQ(p.defaultCompany, QStringLiteral("1"));

    // The same options go on, with cluster and user still set, so these two fields alone account
    // for the new password and company.
    o.passwordFile = secret.fileName();
    o.company = QStringLiteral("7");
    p = parseConnectionText(buildConnectionText(o));
    EXPECT_EQ(p.password, QStringLiteral("from-file"));
    EXPECT_EQ(p.defaultCompany, QStringLiteral("7"));

    // The text holds one value per line, so a line break inside a value would cut it short and
    // start another line. It is refused instead.
    o.user = QStringLiteral("two\nlines");
    EXPECT_THROW(buildConnectionText(o), std::invalid_argument);
    EXPECT_THROW(buildConnectionText(HostOptions{}), std::invalid_argument);
}

}  // namespace
}  // namespace desossa::host
