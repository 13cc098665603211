/*
 * Checks the daily log files written by saveLogIn, which takes the folder and the time as
 * arguments, so the tests can use a temporary folder and a fixed clock. Markers in the message
 * decide its form: with INICIO or FIM it is written bare, otherwise a date and time go in front.
 * The file is named after the given prefix, or Notificacoes_ when there is none, followed by the
 * date as yymmdd, so a new day starts a new file.
 */
#include "data/U_Global_Library.h"
#include "engine/core/ModuleError.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace desossa;

namespace {

// The one-digit hour and minute show the zero padding, and day 13 cannot be mistaken for a month.
const QDateTime kNow(QDate(2024, 12, 13), QTime(8, 9, 10));

// The marker text lets a failed comparison tell a missing file from an empty one.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

TEST(SaveLog, WritesByTheMessagesMarkers) {
    // INICIO wins over FIM: a message with both ends in one line break, while FIM alone adds a
    // blank line. Case matters, so "inicio e fim" gets a time stamp. The euro sign is not in
    // Latin-1 and becomes "?". The expected bytes are split after \xed because the hex escape
    // would otherwise swallow the "c".
    const std::pair<const char*, QByteArray> cases[] = {
        {"INICIO do turno", "INICIO do turno\r\n"},
        {"FIM do turno", "FIM do turno\r\n\r\n"},
        {"INICIO e FIM", "INICIO e FIM\r\n"},
        {"inicio e fim", "13/12/2024 08:09:10 - inicio e fim\r\n"},
        {"Início",
         "13/12/2024 08:09:10 - In\xed"
         "cio\r\n"},  // Latin-1
        {"pedido € 5", "13/12/2024 08:09:10 - pedido ? 5\r\n"},
    };
    for (const auto& [msg, expected] : cases) {
        SCOPED_TRACE(msg);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("LogPDV/"));
        TGlobal_Library::saveLogIn(folder, QString::fromUtf8(msg), QString(), kNow);
        EXPECT_EQ(readAll(folder + QStringLiteral("Notificacoes_241213.txt")), expected);
    }
}

TEST(SaveLog, AppendsWithinADayAndStartsANewFileTheNextDay) {
    QTemporaryDir dir;
    const QString folder =
        dir.filePath(QStringLiteral("a/b/LogPDV/"));  // missing parents are created
    TGlobal_Library::saveLogIn(folder, QStringLiteral("INICIO"), QStringLiteral("Caixa"), kNow);
    TGlobal_Library::saveLogIn(folder, QStringLiteral("venda"), QStringLiteral("Caixa"),
                               kNow.addSecs(60));
    TGlobal_Library::saveLogIn(folder, QStringLiteral("FIM"), QStringLiteral("Caixa"),
                               kNow.addDays(1));
    // The second entry is stamped 60 seconds after kNow; the first holds a marker and so has no
    // stamp.
    EXPECT_EQ(readAll(folder + QStringLiteral("Caixa241213.txt")),
              QByteArray("INICIO\r\n13/12/2024 08:10:10 - venda\r\n"));
    EXPECT_EQ(readAll(folder + QStringLiteral("Caixa241214.txt")), QByteArray("FIM\r\n\r\n"));
}

TEST(SaveLog, AnUncreatableFolderIsIgnoredButWriteErrorsAreNot) {
    QTemporaryDir dir;
    // A plain file where a folder is needed makes creation fail even for a user whom permissions
    // would not stop.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder below a plain file cannot be created.
    EXPECT_NO_THROW(TGlobal_Library::saveLogIn(dir.filePath(QStringLiteral("file/LogPDV/")),
                                               QStringLiteral("x"), QString(), kNow));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("file/LogPDV"))));

    // The log file's name taken by a folder: the file cannot be opened.
    const QString folder = dir.filePath(QStringLiteral("LogPDV/"));
    // Here the folder itself can be made, so the failure comes from opening the file and has to
    // reach the caller.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("Notificacoes_241213.txt")));
    EXPECT_THROW(TGlobal_Library::saveLogIn(folder, QStringLiteral("x"), QString(), kNow),
                 ModuleError);
}

TEST(SaveLog, LogFolderIsBesideTheExecutable) {
    EXPECT_EQ(TGlobal_Library::logFolder(),
              QCoreApplication::applicationDirPath() + QStringLiteral("/LogPDV/"));
}
