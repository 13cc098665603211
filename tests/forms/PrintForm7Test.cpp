/*
 * Drives a print window through its tool bar and checks what the template gives a derived window:
 * one request at a time, exceptions shown in a message box, and the focused control left before
 * the handler runs. ReportForm records its handler calls, and a test puts code in `during` to act
 * while a handler is still running. MessageBoxes polls for modal boxes, so that none holds up a
 * click. The print dialog and the preview run modal loops inside click(), so the code that answers
 * them has to be registered before the click.
 */
#include "forms/C_Print_Form7.h"

#include "engine/core/ModuleError.h"
#include "engine/ui/ReportViewer.h"
#include "engine/ui/ViewerReport.h"
#include "forms/U_Preview7.h"
#include "support/Named.h"
#include "support/Waits.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>
#include <vector>

using namespace desossa;

namespace {

// Closes every message box that comes up and keeps its text, so a test never blocks on one.
struct MessageBoxes {
    MessageBoxes() {
        // The timer goes on firing in the event loop of a modal box, which is how a box opened by
        // a blocking call gets closed from here. The lambda may capture `this`, since the timer is
        // a member and its connection ends with the struct.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // Other modal windows, such as the print dialog or the preview, fail this cast and are
            // left to the test that opened them.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->close();
            }
        });
        // A box is closed at the tick that finds it, so its text is logged once.
        timer.start(10);
    }
    QTimer timer;
    QStringList texts;
};

// Logs when a control loses the focus, with the control's text at that moment.
class ExitWatcher : public QObject {
public:
    // Keeps a reference, so the list has to outlive the watcher.
    explicit ExitWatcher(QStringList& log) : log_(log) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            if (auto* memo = qobject_cast<QPlainTextEdit*>(watched))
                log_ << QStringLiteral("exit ") + memo->toPlainText();
        }
        // The event is only observed: returning false passes it on, and the control still handles
        // its loss of focus.
        return false;
    }

private:
    QStringList& log_;
};

// A report window on the template: a memo and an edit, a preview handler under the template's
// name, nothing for B_Imprime. It offers the template's preview and print to the tests, as a
// derived window's handlers use them.
class ReportForm : public TCF_Print_Form7 {
public:
    using TCF_Print_Form7::imprimeRelatorio;
    using TCF_Print_Form7::Preview;
    using TCF_Print_Form7::printDialog;

    // The filter goes on the memo alone, so leaving the edit adds nothing to the log.
    ReportForm() : watcher(log) {
        auto* layout = new QVBoxLayout(clientArea());
        memo = new QPlainTextEdit(clientArea());
        edit = new QLineEdit(clientArea());
        layout->addWidget(memo);
        layout->addWidget(edit);
        memo->installEventFilter(&watcher);
    }
    // The call is recorded before `during` runs, so code in `during` already finds the current
    // call in `senders`, and a call that throws is counted too.
    void B_VisualizaClick(QObject* Sender) override {
        senders << Sender;
        // Read inside the handler, because the flag is down again by the time click() returns.
        guardedDuringRun << botaoClicado();
        log << QStringLiteral("handler");
        if (during) during(Sender);
    }

    // Declared before `watcher`, whose constructor takes a reference to it.
    QStringList log;
    ExitWatcher watcher;
    QPlainTextEdit* memo;
    QLineEdit* edit;
    QList<QObject*> senders;
    QList<bool> guardedDuringRun;
    // May stay empty; the handler then only records.
    std::function<void(QObject*)> during;
    // The tool bar's commands, by their names.
    QToolButton* visualiza = test::named<QToolButton>(this, "B_Visualiza");
    // These lookups run after the base class constructor and before the body of this class's own,
    // so they depend on the template creating its buttons in its constructor.
    QToolButton* imprime = test::named<QToolButton>(this, "B_Imprime");
    QToolButton* sair = test::named<QToolButton>(this, "B_Sair");
};

// Like the report form of the module: one handler for both buttons.
class SharedHandlerForm : public ReportForm {
public:
    // Passes the sender on, so `senders` still tells which button was pressed.
    void B_ImprimeClick(QObject* Sender) override { B_VisualizaClick(Sender); }
};

// `boxes` comes before `form`, so it is built first and destroyed last, and boxes are caught for
// the whole life of the window.
struct PrintForm : ::testing::Test {
    void SetUp() override {
        form.show();
        // The focus tests need an active window. A fatal failure here makes GoogleTest skip the
        // test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    MessageBoxes boxes;
    ReportForm form;
};

}  // namespace

TEST(PrintFormWindow, CarriesTheToolBarCommands) {
    TCF_Print_Form7 form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Relatorio"));
    EXPECT_EQ(form.size(), QSize(481, 199));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);

    struct Button {
        const char* name;
        const char* caption;
        const char* hint;
        Qt::Key accelerator;
    };
    auto* toolBar = test::named<QToolBar>(&form, "ToolBar1");
    ASSERT_NE(toolBar, nullptr);
    for (const Button& b :
         {Button{"B_Visualiza", "&Visualiza", "Exibir o relatório em vídeo", Qt::Key_V},
          Button{"B_Imprime", "&Imprime", "Imprimir o relatório", Qt::Key_I},
          Button{"B_Sair", "&Sair", "Fechar a janela", Qt::Key_S}}) {
        auto* button = test::named<QToolButton>(&form, b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(b.hint));
        // 65 x 30 at least; taller where the platform's caption font needs it.
        EXPECT_GE(button->width(), 65);
        EXPECT_GE(button->height(), 30);
        EXPECT_EQ(button->height(), toolBar->height());
        // The mnemonic is taken from the ampersand in the caption: "&Visualiza" gives Alt+V.
        EXPECT_EQ(QKeySequence::mnemonic(button->text()), QKeySequence(Qt::ALT | b.accelerator));
    }
    // Left to right: preview, print, divider, close.
    form.show();
    // The layout places the children when the window is shown, so their x() is read only after
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* divider = test::named<QFrame>(&form, "Template_Separator2");
    ASSERT_NE(divider, nullptr);
    const QList<int> left = {test::named<QToolButton>(&form, "B_Visualiza")->x(),
                             test::named<QToolButton>(&form, "B_Imprime")->x(), divider->x(),
                             test::named<QToolButton>(&form, "B_Sair")->x()};
    // The buttons are 65 wide and start at 5: print at 5 + 65 = 70, the divider at 70 + 65 = 135,
    // and close at 135 + 8 = 143.
    EXPECT_EQ(left, QList<int>({5, 70, 135, 143}));
    EXPECT_EQ(divider->width(), 8);
    // No menu of its own: a derived window attaches one if it wants.
    EXPECT_EQ(form.popupMenu(), nullptr);
    EXPECT_EQ(form.findChild<QMenu*>(QStringLiteral("Print_PopupMenu")), nullptr);
    EXPECT_FALSE(form.botaoClicado());
}

// click() runs the handler before it returns, so the results can be checked at once without
// turning the event loop.
TEST_F(PrintForm, PreviewRunsTheDerivedHandlerGuarded) {
    form.visualiza->click();
    ASSERT_EQ(form.senders.size(), 1);
    EXPECT_EQ(form.senders[0], form.visualiza);
    EXPECT_TRUE(form.guardedDuringRun[0]);
    EXPECT_FALSE(form.botaoClicado());
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(PrintForm, ASecondRequestWhileOneRunsIsRefusedSilently) {
    // The running handler lets pending clicks through, as a modal loop would.
    form.during = [this](QObject*) {
        // If a second run were let in, it would stop here instead of queueing clicks of its own
        // and nesting further.
        if (form.senders.size() > 1) return;
        // Queued clicks are delivered by the processEvents() below, while the first handler is
        // still on the stack.
        for (QToolButton* button : {form.visualiza, form.imprime})
            QMetaObject::invokeMethod(button, &QToolButton::click, Qt::QueuedConnection);
        QCoreApplication::processEvents();
        EXPECT_TRUE(form.botaoClicado());
    };
    form.visualiza->click();
    EXPECT_EQ(form.senders.size(), 1);
    EXPECT_FALSE(form.botaoClicado());
    EXPECT_TRUE(boxes.texts.isEmpty());

    // The refused clicks were dropped, not kept for later: this one takes the count from 1 to 2.
    form.visualiza->click();
    EXPECT_EQ(form.senders.size(), 2);
}

TEST_F(PrintForm, AFailingHandlerIsShownAndTheNextClickRuns) {
    form.during = [this](QObject*) {
        // Only the first call throws, so the second click shows whether the guard was released
        // after the exception.
        if (form.senders.size() == 1) throw ModuleError(QStringLiteral("ORA-01403: sem dados"));
    };
    form.visualiza->click();
    // The box was opened and closed within click(), so its text is already in the list.
    EXPECT_EQ(boxes.texts, QStringList({"ORA-01403: sem dados"}));
    EXPECT_FALSE(form.botaoClicado());

    form.visualiza->click();
    EXPECT_EQ(form.senders.size(), 2);
    EXPECT_EQ(boxes.texts.size(), 1);
}

TEST_F(PrintForm, TheFocusedMemoExitsBeforeTheHandler) {
    form.memo->setFocus();
    QTest::keyClicks(form.memo, QStringLiteral("4711"));
    QTest::mouseClick(form.visualiza, Qt::LeftButton);
    // The order is the point: the memo is left, with its text complete, before the handler starts.
    EXPECT_EQ(form.log, QStringList({"exit 4711", "handler"}));
    EXPECT_EQ(form.focusWidget(), nullptr);
}

TEST_F(PrintForm, AnUnboundPrintButtonOnlyTakesTheFocusAway) {
    form.memo->setFocus();
    QTest::mouseClick(form.imprime, Qt::LeftButton);
    // The memo is empty, so nothing follows "exit ", and no "handler" entry appears because
    // ReportForm gives this button no handler.
    EXPECT_EQ(form.log, QStringList({"exit "}));
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    EXPECT_FALSE(form.botaoClicado());
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST(PrintFormBinding, OneHandlerServesBothButtons) {
    MessageBoxes boxes;
    SharedHandlerForm form;
    form.show();
    form.imprime->click();
    form.visualiza->click();
    EXPECT_EQ(form.senders, QList<QObject*>({form.imprime, form.visualiza}));
    EXPECT_EQ(form.guardedDuringRun, QList<bool>({true, true}));
}

TEST(PrintFormBinding, AClickBeforeTheFirstShowingIsAlreadyGuarded) {
    ReportForm form;
    form.visualiza->click();
    EXPECT_EQ(form.guardedDuringRun, QList<bool>({true}));
    // Creation happens once: showing later changes nothing.
    form.show();
    form.visualiza->click();
    // One entry more, not two: showing the window did not connect the button a second time.
    EXPECT_EQ(form.guardedDuringRun, QList<bool>({true, true}));
}

TEST_F(PrintForm, AltAcceleratorClicksTheButton) {
    form.edit->setFocus();
    QTest::keyClick(form.edit, Qt::Key_V, Qt::AltModifier);
    // Qt answers a button's mnemonic with an animated click, whose signal comes a moment later,
    // hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !form.senders.isEmpty(); }, test::kStateBoundMs));
    // value(0) yields null on an empty list, so a failed wait ends in a failed comparison, not in
    // an access out of range.
    EXPECT_EQ(form.senders.value(0), form.visualiza);
}

TEST_F(PrintForm, CloseCommandsCloseTheWindow) {
    // The unary plus turns each lambda into a plain function pointer. Two lambdas have different
    // types, and the list needs one common type.
    for (auto close :
         {+[](ReportForm& f) { f.sair->click(); },
          +[](ReportForm& f) { QTest::keyClick(f.edit, Qt::Key_S, Qt::AltModifier); }}) {
        // The second round needs the window back, as the first one closed it.
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.edit->setFocus();
        close(form);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !form.isVisible(); }, test::kStateBoundMs));
    }
}

TEST_F(PrintForm, PrintingAsksThePrinterAndThePagesFirst) {
    test::ViewerReport data(30);
    bool shown = false;
    bool pageRange = false;
    // Starts at -1 to tell a print that did not return from one that was cancelled, which gives 0.
    int printed = -1;
    // Registered before the click, because the dialog holds click() until somebody answers it.
    test::whenReady(
        [] { return qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()) != nullptr; },
        [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            shown = dialog->objectName() == QStringLiteral("PrintDialog1");
            pageRange = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
            dialog->reject();
        });
    form.during = [&](QObject*) { printed = form.imprimeRelatorio(data.report); };
    form.visualiza->click();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(pageRange);
    // Cancelled there: nothing printed.
    EXPECT_EQ(printed, 0);
    // The cancelled dialog is hidden, not deleted: it is still found as a child of the window.
    EXPECT_FALSE(form.findChild<QPrintDialog*>(QStringLiteral("PrintDialog1"))->isVisible());
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(PrintForm, PreviewShowsTheReportModallyAndReleasesTheWindow) {
    test::ViewerReport data(30);
    QPointer<TCF_Preview7> seen;
    int pages = 0;
    // Fires in the first event loop that runs, the preview's own, when CF_Preview7 is expected to
    // point to the open window.
    QTimer::singleShot(0, &form, [&] {
        seen = CF_Preview7;
        if (seen && QTest::qWaitForWindowActive(seen))
            pages = test::named<ui::ReportViewer>(seen, "ppViewer1")->pageCount();
        if (seen) seen->close();
    });
    form.during = [&](QObject* sender) { form.Preview(sender, data.report); };
    form.visualiza->click();
    ASSERT_FALSE(seen.isNull());
    EXPECT_EQ(pages, 2);
    EXPECT_FALSE(seen->isVisible());
    // After Preview() returns, the window is hidden but still exists, with its deletion deferred.
    // No event loop is running here to carry that out, so the pending deletions are delivered by
    // hand; `seen` then turns null by itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(seen.isNull());
    EXPECT_EQ(CF_Preview7, nullptr);
    EXPECT_FALSE(form.botaoClicado());
}

namespace {

// Counts the inotify descriptors this process holds, by the link targets in /proc/self/fd. This is
// a Linux path; where it does not exist the list is empty and the result is 0.
int inotifyInstances() {
    int n = 0;
    // These links point to no real file, and Qt lists such entries only with the System filter.
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System))
        if (fd.symLinkTarget().contains(QLatin1String("inotify"))) ++n;
    return n;
}

TEST(PrintFormCost, WindowsThatNeverPrintBuildNoPrintDialog) {
    // A baseline rather than zero, because the application may hold some descriptors already.
    const int before = inotifyInstances();
    {
        // All twenty windows stay alive together, so even one descriptor per window would show in
        // the count.
        std::vector<std::unique_ptr<ReportForm>> windows;
        for (int i = 0; i < 20; ++i) {
            windows.push_back(std::make_unique<ReportForm>());
            windows.back()->show();
        }
        QCoreApplication::processEvents();
        for (const auto& w : windows) EXPECT_EQ(w->findChild<QPrintDialog*>(), nullptr);
        EXPECT_EQ(inotifyInstances(), before);
    }
    // Built, once, when a window first needs it.
    ReportForm form;
    // The first call builds the dialog as a child of the window; the second returns the same one.
    QPrintDialog* dialog = form.printDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(form.printDialog(), dialog);
    EXPECT_EQ(form.findChild<QPrintDialog*>(QStringLiteral("PrintDialog1")), dialog);
}

}  // namespace
