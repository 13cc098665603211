#include "forms/U_Preview7.h"

#include "controls/NumEdit.h"
#include "engine/ui/ReportViewer.h"
#include "engine/ui/ViewerReport.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace desossa;

namespace {

// The window shown (not modally) on a four-page report, as Execute would show it.
struct Preview : ::testing::Test {
    void SetUp() override {
        form.ppViewer1->setReport(&data.report);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !form.ppViewer1->isGenerating(); }));
    }
    // The keys work inside the current page.
    int position() const { return form.ppViewer1->pagePosition(); }
    int bottom() const { return form.ppViewer1->pageBottom(); }
    int step() const { return form.ppViewer1->verticalScrollBar()->singleStep(); }
    int page() const { return form.ppViewer1->currentPage(); }
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), m);
    }

    test::ViewerReport data{100};
    TCF_Preview7 form;
};

}  // namespace

TEST_F(Preview, OpensGeneratedWithThePageBoxFocused) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Visualização"));
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(form.Executed);
    EXPECT_EQ(QApplication::focusWidget(), form.NumEdit1);
    EXPECT_EQ(form.NumEdit1->selectedText(), QStringLiteral("1"));
    EXPECT_EQ(form.AdrockComboBox1->currentText(), QStringLiteral("Largura da Página"));
    EXPECT_EQ(form.ppViewer1->zoomSetting(), ui::ReportViewer::ZoomSetting::PageWidth);
    EXPECT_EQ(form.L_Status->text(), QStringLiteral("Página 1 de 4"));
    EXPECT_EQ(form.ppViewer1->pageCount(), 4);
    EXPECT_EQ(double(form.NumEdit1->Value()), 1.0);
}

TEST_F(Preview, ComponentsCarryTheirNames) {
    for (const char* name :
         {"ToolBar1", "B_Sair", "B_Imprime", "Panel4", "Panel2", "Label2", "SpeedButton3",
          "SpeedButton4", "NumEdit1", "SpeedButton5", "SpeedButton6", "Panel3", "Label3",
          "AdrockComboBox1", "ppViewer1", "Panel1", "L_Status", "PopupMenu1"}) {
        EXPECT_NE(form.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    }
    QStringList items;
    for (int i = 0; i < form.AdrockComboBox1->count(); ++i)
        items << form.AdrockComboBox1->itemText(i);
    EXPECT_EQ(items, QStringList({"Largura da Página", "Página Inteira", "Tamanho Normal", "10%",
                                  "25%", "50%", "75%", "100%", "150%"}));
    EXPECT_EQ(form.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(form.Zoom1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
}

TEST_F(Preview, TypedPageIsShownOnEnterAndOnTab) {
    struct Case {
        Qt::Key key;
        bool beeps;  // the box refuses the Enter character itself
    };
    for (const Case c : {Case{Qt::Key_Return, true}, Case{Qt::Key_Tab, false}}) {
        form.NumEdit1->setFocus();
        form.NumEdit1->selectAll();
        QSignalSpy beeps(form.NumEdit1, &TNumEdit::beeped);
        QTest::keyClicks(form.NumEdit1, QStringLiteral("3"));
        key(c.key);
        EXPECT_EQ(page(), 3) << c.key;
        EXPECT_EQ(beeps.count(), c.beeps ? 1 : 0) << c.key;
        EXPECT_EQ(form.L_Status->text(), QStringLiteral("Página 3 de 4"));
        form.ppViewer1->firstPage();
        EXPECT_EQ(form.NumEdit1->text(), QStringLiteral("1"));
    }
}

TEST_F(Preview, PageOutsideTheReportShowsTheRealPage) {
    form.NumEdit1->selectAll();
    QTest::keyClicks(form.NumEdit1, QStringLiteral("99"));
    key(Qt::Key_Return);
    EXPECT_EQ(page(), 4);
    EXPECT_EQ(form.NumEdit1->text(), QStringLiteral("4"));
}

TEST_F(Preview, NormalSizeAndHundredPercentAreTheSameZoom) {
    form.AdrockComboBox1->setCurrentText(QStringLiteral("Tamanho Normal"));
    const double normal = form.ppViewer1->pixelsPerMm();
    EXPECT_EQ(QApplication::focusWidget(), form.NumEdit1);
    form.AdrockComboBox1->setCurrentText(QStringLiteral("Página Inteira"));
    EXPECT_NE(form.ppViewer1->pixelsPerMm(), normal);
    form.AdrockComboBox1->setCurrentText(QStringLiteral("100%"));
    EXPECT_DOUBLE_EQ(form.ppViewer1->pixelsPerMm(), normal);
    form.AdrockComboBox1->setCurrentText(QStringLiteral("50%"));
    EXPECT_DOUBLE_EQ(form.ppViewer1->pixelsPerMm(), normal / 2);
    form.AdrockComboBox1->setCurrentText(QStringLiteral("Largura da Página"));
    EXPECT_EQ(form.ppViewer1->zoomSetting(), ui::ReportViewer::ZoomSetting::PageWidth);
}

TEST_F(Preview, HomeAndEndKeys) {
    ASSERT_GT(bottom(), 0);
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(page(), 4);
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(page(), 1);
    key(Qt::Key_End);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(position(), bottom());
    key(Qt::Key_Home);
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(form.ppViewer1->verticalScrollBar()->value(), 0);
    // Ctrl with Shift is not Ctrl alone: the bottom of the page, not the last page.
    key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(position(), bottom());
    // On a later page Home and End stay inside it.
    form.ppViewer1->gotoPage(3);
    key(Qt::Key_End);
    EXPECT_EQ(page(), 3);
    EXPECT_EQ(position(), bottom());
    key(Qt::Key_Home);
    EXPECT_EQ(page(), 3);
    EXPECT_EQ(form.ppViewer1->pageRect().top(), form.ppViewer1->pageSpace());
}

TEST_F(Preview, PageKeysCrossPageEdges) {
    key(Qt::Key_PageDown);
    EXPECT_EQ(position(), 10 * step());
    key(Qt::Key_Down);
    EXPECT_EQ(position(), 11 * step());
    key(Qt::Key_Up);
    key(Qt::Key_End);
    key(Qt::Key_PageDown);
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(form.ppViewer1->pageRect().top(), form.ppViewer1->pageSpace());
    key(Qt::Key_PageUp);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(position(), bottom());
    key(Qt::Key_PageUp);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(position(), bottom() - 10 * step());
    // Down at the bottom of a page stays there: the keys page, the wheel reads on.
    key(Qt::Key_End);
    key(Qt::Key_Down);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(position(), bottom());
}

TEST_F(Preview, SpeedButtonsPage) {
    form.SpeedButton6->click();
    EXPECT_EQ(page(), 4);
    form.SpeedButton4->click();
    EXPECT_EQ(page(), 3);
    form.SpeedButton3->click();
    EXPECT_EQ(page(), 1);
    form.SpeedButton5->click();
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(form.NumEdit1->text(), QStringLiteral("2"));
    EXPECT_EQ(QApplication::focusWidget(), form.NumEdit1);
}

TEST_F(Preview, MenuShortcutsWinOverTheBox) {
    key(Qt::Key_Z, Qt::ControlModifier);  // Zoom, not the edit's undo
    EXPECT_EQ(QApplication::focusWidget(), form.AdrockComboBox1);
    key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), form.NumEdit1);
    // Entering the box again does not generate again.
    form.ppViewer1->lastPage();
    EXPECT_EQ(page(), 4);
    key(Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(Preview, ShowingAgainGeneratesAgain) {
    int runs = 0;
    data.report.beforePrint = [&runs](report::Report&) { ++runs; };
    form.B_Sair->click();
    EXPECT_FALSE(form.isVisible());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(form.Executed);
    EXPECT_EQ(form.AdrockComboBox1->currentIndex(), 0);
}

TEST(PreviewExecute, RunsModallyUntilClosed) {
    test::ViewerReport data(30);
    TCF_Preview7 form;
    QString status;
    bool executed = false;
    QTimer::singleShot(0, &form, [&] {
        if (QTest::qWaitForWindowActive(&form)) executed = form.Executed;
        status = form.L_Status->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    form.Execute(data.report);
    EXPECT_TRUE(executed);
    EXPECT_EQ(status, QStringLiteral("Página 1 de 2"));
    EXPECT_FALSE(form.isVisible());
}

TEST(PreviewExecute, GenerationErrorIsShownOnceAndNotExecuted) {
    test::ViewerReport data(5, QStringLiteral("NO_SUCH_FIELD"));
    TCF_Preview7 form;
    QStringList messages;
    int quietTicks = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            messages << box->text();
            box->close();
            // Back in the window, the page box gets the focus again: no second generation.
            form.activateWindow();
        } else if (!messages.isEmpty() && ++quietTicks == 10) {
            form.close();
        }
    });
    closer.start(20);
    form.Execute(data.report);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains(QStringLiteral("NO_SUCH_FIELD")))
        << messages.front().toStdString();
    EXPECT_FALSE(form.Executed);
    EXPECT_EQ(form.ppViewer1->pageCount(), 0);
}
