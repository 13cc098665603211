/*
 * Drives moduleOpenReport in its modal and non-modal modes, and relogiosCompativeis, which
 * compares the server's clock with the local one. The fixture loads the module, connects it to a
 * scratch database and can shift the server's clock through a session setting. A modal opening
 * holds the caller until its window closes, so a ModalCloser has to be running before the call.
 * Non-modal openings leave their windows behind, and TearDown deletes them before releasing the
 * module. The tests follow the latest report window through the global
 * F_RRastreabilidadeSinteseDesossa.
 */
#include "data/U_Global_Library.h"
#include "engine/core/ModuleError.h"
#include "engine/sql/DbQuery.h"
#include "module/ModuleApplication.h"
#include "module/ModuleLifecycle.h"
#include "module/ReportOpening.h"
#include "support/TestCluster.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTimer>

using namespace desossa;

namespace {

const QString kTitle = QStringLiteral("Rastreabilidade Sintese da Desossa");
const QString kWarning =
    QStringLiteral("Data/hora do servidor é muito diferente do computador local.");

// Closes the first modal window that appears and remembers what it showed.
struct ModalCloser {
    // Stays empty until a modal window is caught, so the tests read an empty title after the call
    // as no window at all.
    QString title;
    // Filled only for a message box; the report window leaves it empty.
    QString text;
    bool reportWindow = false;
    QTimer timer;

    ModalCloser() {
        // The timer fires inside the modal window's own event loop, the only code running while
        // moduleOpenReport(true) waits. Until a window is up, each tick returns and the next one
        // looks again.
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w) return;
            title = w->windowTitle();
            // Compared while the window is still open: the global pointer is null again once the
            // modal call has returned.
            reportWindow = w == F_RRastreabilidadeSinteseDesossa.data();
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                text = box->text();
                EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
            }
            // Closing the window lets the modal call return; stopping the timer keeps what was
            // read from being overwritten by a later window.
            w->close();
            timer.stop();
        });
        timer.start();
    }
};

class ReportOpeningTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The database is a member, so it is created before this runs and destroyed only after
        // TearDown has released the module.
        moduleLoad();
        moduleDBSyncXE(db.connectionText().toLatin1().constData());
    }
    void TearDown() override {
        // Direct children only: deleting a window deletes its own children too, and a recursive
        // list would go on to delete them a second time.
        for (QWidget* w : moduleApplicationWindow()->findChildren<QWidget*>(
                 QString(), Qt::FindDirectChildrenOnly))
            delete w;
        moduleExit();
    }
    void shiftServerClock(const QString& interval) {
        // A session setting is seen only by the connection that made it, so this uses the module's
        // own. The last argument, false, makes it last beyond the current transaction, up to the
        // calls that follow.
        DbQuery q(Global_Library->DBXConnection);
        q.setSql(QStringLiteral("SELECT set_config('zenta.deslocamento_relogio', :i, false)"));
        q.bind(QStringLiteral("i"), interval);
        q.exec();
    }

    test::ScratchDatabase db{QStringLiteral("report_opening")};
};

}  // namespace

TEST(ReportOpening, ClocksMayDifferByThreeHoursAtMost) {
    // The limit is included on both sides: against 12:00:00, a server at 15:00:00 or 09:00:00
    // passes, while 15:00:01 and 08:59:59 do not.
    const QDateTime local(QDate(2024, 12, 13), QTime(12, 0));
    const std::pair<qint64, bool> cases[] = {{0, true},
                                             {3 * 3600, true},
                                             {-3 * 3600, true},
                                             {3 * 3600 + 1, false},
                                             {-3 * 3600 - 1, false},
                                             {24 * 3600, false}};
    for (const auto& [seconds, ok] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(relogiosCompativeis(local.addSecs(seconds), local), ok);
    }
    // One millisecond past the limit is refused too. A comparison in whole seconds would cut
    // 10,800,001 ms to 10,800 s and accept it.
    EXPECT_FALSE(relogiosCompativeis(local.addMSecs(3 * 3600 * 1000 + 1), local));
}

TEST_F(ReportOpeningTest, NonModalOpensAtOnceWithoutClockCheckAndKeepsEveryWindow) {
    // A shift the modal mode would refuse, so the windows opening here shows that this mode does
    // not compare the clocks.
    shiftServerClock(QStringLiteral("10 hours"));
    moduleOpenReport(false);
    // The second call points the global at its own window. This QPointer keeps the first one and
    // turns null if that window is deleted, which the assertion below would catch.
    QPointer<QWidget> first = F_RRastreabilidadeSinteseDesossa;
    moduleOpenReport(false);
    ASSERT_TRUE(first);
    ASSERT_TRUE(F_RRastreabilidadeSinteseDesossa);
    EXPECT_NE(first.data(), F_RRastreabilidadeSinteseDesossa.data());
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(F_RRastreabilidadeSinteseDesossa->isVisible());
    EXPECT_EQ(F_RRastreabilidadeSinteseDesossa->windowTitle(), kTitle);
    EXPECT_TRUE(F_RRastreabilidadeSinteseDesossa->isWindow());
}

TEST_F(ReportOpeningTest, ModalOpensWhenTheServerClockIsWithinThreeHours) {
    shiftServerClock(QStringLiteral("3 hours"));
    ModalCloser closer;
    moduleOpenReport(true);
    EXPECT_TRUE(closer.reportWindow);
    EXPECT_EQ(closer.title, kTitle);
    EXPECT_TRUE(closer.text.isEmpty());
    EXPECT_FALSE(F_RRastreabilidadeSinteseDesossa);  // released before returning
}

TEST_F(ReportOpeningTest, ModalWarnsInsteadWhenTheClocksDifferMore) {
    // One second past the limit, with the server ahead and then behind: 10,801 s either way.
    for (const QString& shift :
         {QStringLiteral("3 hours 1 second"), QStringLiteral("-3 hours -1 second")}) {
        SCOPED_TRACE(shift.toStdString());
        shiftServerClock(shift);
        ModalCloser closer;
        moduleOpenReport(true);
        EXPECT_FALSE(closer.reportWindow);
        EXPECT_EQ(closer.text, kWarning);
        EXPECT_FALSE(F_RRastreabilidadeSinteseDesossa);
    }
}

// Uses no fixture: the module is loaded but moduleDBSyncXE is not called, so no connection is
// open.
TEST(ReportOpening, WithoutAConnectionBothModesRaiseToTheHost) {
    moduleLoad();
    const auto release = qScopeGuard([] { moduleExit(); });
    // The check below is against this value and not against null, so it holds whatever the pointer
    // had before: a failed opening must not change it.
    QPointer<QWidget> before = F_RRastreabilidadeSinteseDesossa;
    for (const bool modal : {false, true}) {
        SCOPED_TRACE(modal);
        ModalCloser closer;  // a box would be a failure: it would hang a host without a display
        try {
            moduleOpenReport(modal);
            ADD_FAILURE() << "no error";
        } catch (const ModuleError& e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("A conexão com o banco de dados não está aberta"));
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(closer.title.isEmpty()) << closer.title.toStdString();
        EXPECT_EQ(F_RRastreabilidadeSinteseDesossa.data(), before.data());
    }
}
