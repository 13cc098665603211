/*
 * Operates a preview window with keys, mouse and wheel, and compares its page box, status text,
 * zoom list, find bar and thumbnails with the state of the viewer. Pages are made in slices while
 * the event loop runs, so a test either waits until isGenerating() is false or holds the work with
 * setSlicePages() to look at a half-made report. The report has to be attached before the window
 * is shown, since showing starts the generation. Where Execute() is tested, its modal loop blocks
 * the caller, so the checks and the closing come from timers set beforehand.
 */
#include "forms/U_Preview7.h"

#include "PreviewParts.h"
#include "controls/NumEdit.h"
#include "engine/ui/FindBar.h"
#include "engine/ui/PageTextSearch.h"
#include "engine/ui/ReportViewer.h"
#include "engine/ui/ThumbnailPanel.h"
#include "engine/ui/ViewerReport.h"
#include "support/Waits.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <climits>

using namespace desossa;

namespace {

// The window shown (not modally) on a four-page report, as Execute would show it.
struct Preview : ::testing::Test {
    // The viewer gets its report before show(), because showing the window is what generates the
    // pages.
    void SetUp() override {
        w.ppViewer1->setReport(&data.report);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // After this wait all four pages exist, so the tests can count on a fixed page count and a
        // settled status text.
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return !w.ppViewer1->isGenerating(); }, test::kStateBoundMs));
    }
    // The keys work inside the current page.
    int position() const { return w.ppViewer1->pagePosition(); }
    // The largest position inside the current page: position() runs from 0 at its top to this
    // value at its end.
    int bottom() const { return w.ppViewer1->pageBottom(); }
    int step() const { return w.ppViewer1->verticalScrollBar()->singleStep(); }
    int page() const { return w.ppViewer1->currentPage(); }
    // The key goes to the control that has the focus, as a real one would, so the tests also cover
    // how the window routes keys from the page box to the viewer. Some control must have the
    // focus, which is why SetUp waits for an active window.
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), m);
    }

    // The order of these three matters: the form's viewer is given a pointer to the report, so
    // `data` must outlive `form`, and `w` looks up controls that exist only once `form` is built.
    test::ViewerReport data{100};
    TCF_Preview7 form;
    test::PreviewParts w{&form};
};

}  // namespace

TEST_F(Preview, OpensGeneratedWithThePageBoxFocused) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Visualização"));
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(w.ppViewer1->isGenerated());
    EXPECT_EQ(QApplication::focusWidget(), w.NumEdit1);
    // The number is selected, so the first digit typed replaces it.
    EXPECT_EQ(w.NumEdit1->selectedText(), QStringLiteral("1"));
    EXPECT_EQ(w.AdrockComboBox1->currentText(), QStringLiteral("Largura da Página"));
    EXPECT_EQ(w.ppViewer1->zoomSetting(), ui::ReportViewer::ZoomSetting::PageWidth);
    EXPECT_EQ(w.L_Status->text(), QStringLiteral("Página 1 de 4"));
    EXPECT_EQ(w.ppViewer1->pageCount(), 4);
    EXPECT_EQ(double(w.NumEdit1->Value()), 1.0);
}

TEST_F(Preview, ComponentsCarryTheirNames) {
    // PopupMenu1 belongs in this list, as a QMenu is a widget; the entries of the menu are actions
    // and are looked up separately below.
    for (const char* name :
         {"ToolBar1",     "B_Sair",         "B_Imprime",       "Panel4",          "Panel2",
          "Label2",       "SpeedButton3",   "SpeedButton4",    "NumEdit1",        "SpeedButton5",
          "SpeedButton6", "Panel3",         "Label3",          "AdrockComboBox1", "ppViewer1",
          "Panel1",       "L_Status",       "PopupMenu1",      "B_Exporta",       "B_Localiza",
          "B_Miniaturas", "BarraLocalizar", "PainelMiniaturas"}) {
        EXPECT_NE(form.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    }
    for (const char* name :
         {"ToolButton7", "ToolButton8", "Imprime1", "Exporta1", "N1", "Irparapgina1", "Zoom1", "N2",
          "Localizar1", "LocalizarProxima1", "LocalizarAnterior1", "Miniaturas1", "N3", "Sair1"}) {
        EXPECT_NE(form.findChild<QAction*>(QString::fromLatin1(name)), nullptr) << name;
    }
    QStringList items;
    for (int i = 0; i < w.AdrockComboBox1->count(); ++i) items << w.AdrockComboBox1->itemText(i);
    // The order counts as well as the texts: index 0, the page width, is the item a newly shown
    // window starts with.
    EXPECT_EQ(items, QStringList({"Largura da Página", "Página Inteira", "Tamanho Normal", "10%",
                                  "25%", "50%", "75%", "100%", "150%"}));
    EXPECT_EQ(w.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(w.Zoom1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
}

TEST_F(Preview, TypedPageIsShownOnEnterAndOnTab) {
    struct Case {
        Qt::Key key;
        bool beeps;  // the box refuses the Enter character itself
    };
    // Both keys show the typed page. Enter also beeps, since the box takes no such character,
    // while Tab simply leaves the box.
    for (const Case c : {Case{Qt::Key_Return, true}, Case{Qt::Key_Tab, false}}) {
        w.NumEdit1->setFocus();
        w.NumEdit1->selectAll();
        // A new spy for each round, so that its count starts at zero.
        QSignalSpy beeps(w.NumEdit1, &TNumEdit::beeped);
        QTest::keyClicks(w.NumEdit1, QStringLiteral("3"));
        key(c.key);
        EXPECT_EQ(page(), 3) << c.key;
        EXPECT_EQ(beeps.count(), c.beeps ? 1 : 0) << c.key;
        EXPECT_EQ(w.L_Status->text(), QStringLiteral("Página 3 de 4"));
        // Going back to page 1 gives the next round a real change to make, and shows that the box
        // follows the viewer.
        w.ppViewer1->firstPage();
        EXPECT_EQ(w.NumEdit1->text(), QStringLiteral("1"));
    }
}

TEST_F(Preview, PageOutsideTheReportShowsTheRealPage) {
    w.NumEdit1->selectAll();
    QTest::keyClicks(w.NumEdit1, QStringLiteral("99"));
    key(Qt::Key_Return);
    // Page 99 of a report of 4 becomes page 4, and the box is rewritten from "99" to the page
    // really shown.
    EXPECT_EQ(page(), 4);
    EXPECT_EQ(w.NumEdit1->text(), QStringLiteral("4"));
}

TEST_F(Preview, NormalSizeAndHundredPercentAreTheSameZoom) {
    w.AdrockComboBox1->setCurrentText(QStringLiteral("Tamanho Normal"));
    const double normal = w.ppViewer1->pixelsPerMm();
    EXPECT_EQ(QApplication::focusWidget(), w.NumEdit1);
    w.AdrockComboBox1->setCurrentText(QStringLiteral("Página Inteira"));
    // A different scale in between, so that the check of 100% below cannot pass just because
    // nothing changed.
    EXPECT_NE(w.ppViewer1->pixelsPerMm(), normal);
    w.AdrockComboBox1->setCurrentText(QStringLiteral("100%"));
    EXPECT_DOUBLE_EQ(w.ppViewer1->pixelsPerMm(), normal);
    w.AdrockComboBox1->setCurrentText(QStringLiteral("50%"));
    EXPECT_DOUBLE_EQ(w.ppViewer1->pixelsPerMm(), normal / 2);
    w.AdrockComboBox1->setCurrentText(QStringLiteral("Largura da Página"));
    EXPECT_EQ(w.ppViewer1->zoomSetting(), ui::ReportViewer::ZoomSetting::PageWidth);
}

TEST_F(Preview, HomeAndEndKeys) {
    // On a page that fits the window both ends would be at position 0, and Home could not be told
    // from End.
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
    EXPECT_EQ(w.ppViewer1->verticalScrollBar()->value(), 0);
    // Ctrl with Shift is not Ctrl alone: the bottom of the page, not the last page.
    key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(position(), bottom());
    // On a later page Home and End stay inside it.
    w.ppViewer1->gotoPage(3);
    key(Qt::Key_End);
    EXPECT_EQ(page(), 3);
    EXPECT_EQ(position(), bottom());
    key(Qt::Key_Home);
    EXPECT_EQ(page(), 3);
    // On a later page the top is checked by geometry: the page starts pageSpace() pixels below the
    // top of the viewport.
    EXPECT_EQ(w.ppViewer1->pageRect().top(), w.ppViewer1->pageSpace());
}

TEST_F(Preview, PageKeysCrossPageEdges) {
    // A screen, less a line that stays in sight.
    const int tela = w.ppViewer1->viewport()->height() - step();
    ASSERT_GT(bottom(), 2 * step()) << "the page must be taller than the screen for this test";
    key(Qt::Key_PageDown);
    // A press moves one `tela`, or less when the bottom of the page is nearer than that.
    EXPECT_EQ(position(), std::min(bottom(), tela));
    key(Qt::Key_Up);
    EXPECT_EQ(position(), std::min(bottom(), tela) - step());
    key(Qt::Key_Up);
    key(Qt::Key_End);
    // From the bottom of a page, PgDn goes to the top of the next one.
    key(Qt::Key_PageDown);
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(w.ppViewer1->pageRect().top(), w.ppViewer1->pageSpace());
    // The way back mirrors it: from the top of page 2 to the bottom of page 1, not to its top.
    key(Qt::Key_PageUp);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(position(), bottom());
    key(Qt::Key_PageUp);
    EXPECT_EQ(page(), 1);
    // Now inside page 1, the key moves up by one `tela` and stops at 0.
    EXPECT_EQ(position(), std::max(0, bottom() - tela));
    // Down at the bottom of a page stays there: the keys page, the wheel reads on.
    key(Qt::Key_End);
    key(Qt::Key_Down);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(position(), bottom());
    // From the top, PgDn leaves the page after as many presses as it has screens.
    key(Qt::Key_Home);
    int teclas = 0;
    // The limit of 100 ends the loop if the page never turns; the count below then fails.
    while (page() == 1 && teclas < 100) {
        key(Qt::Key_PageDown);
        ++teclas;
    }
    // The division rounds up to the presses that reach the bottom, and one more turns the page.
    // With bottom() 500 and `tela` 200 the positions are 200, 400 and 500, so (500 + 199) / 200 =
    // 3, plus 1 makes 4.
    EXPECT_EQ(teclas, (bottom() + tela - 1) / tela + 1);
}

TEST_F(Preview, SpeedButtonsPage) {
    // Each click starts from the page the one before left: last goes from 1 to 4, previous to 3,
    // first to 1, next to 2.
    w.SpeedButton6->click();
    EXPECT_EQ(page(), 4);
    w.SpeedButton4->click();
    EXPECT_EQ(page(), 3);
    w.SpeedButton3->click();
    EXPECT_EQ(page(), 1);
    w.SpeedButton5->click();
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(w.NumEdit1->text(), QStringLiteral("2"));
    EXPECT_EQ(QApplication::focusWidget(), w.NumEdit1);
}

TEST_F(Preview, MenuShortcutsWinOverTheBox) {
    key(Qt::Key_Z, Qt::ControlModifier);  // Zoom, not the edit's undo
    EXPECT_EQ(QApplication::focusWidget(), w.AdrockComboBox1);
    // Pressed while the zoom list has the focus, so the shortcut has to work from there as well.
    key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.NumEdit1);
    // Entering the box again does not generate again.
    w.ppViewer1->lastPage();
    EXPECT_EQ(page(), 4);
    key(Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(Preview, ShowingAgainGeneratesAgain) {
    int runs = 0;
    // Set after SetUp has generated the report once, so only the second showing is counted.
    data.report.beforePrint = [&runs](report::Report&) { ++runs; };
    w.B_Sair->click();
    EXPECT_FALSE(form.isVisible());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(w.ppViewer1->isGenerated());
    EXPECT_EQ(w.AdrockComboBox1->currentIndex(), 0);
}

TEST(PreviewExecute, RunsModallyUntilClosed) {
    test::ViewerReport data(30);
    TCF_Preview7 form;
    const test::PreviewParts w(&form);
    QString status;
    bool executed = false;
    // Execute() returns only once the window is closed. This timer fires inside its loop, stores
    // what it sees in locals for the checks afterwards, and then closes the window.
    QTimer::singleShot(0, &form, [&] {
        if (QTest::qWaitForWindowActive(&form)) executed = w.ppViewer1->isGenerated();
        status = w.L_Status->text();
        // Without this key Execute() would not return and the test would hang.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    form.Execute(data.report);
    EXPECT_TRUE(executed);
    EXPECT_EQ(status, QStringLiteral("Página 1 de 2"));
    EXPECT_FALSE(form.isVisible());
}

TEST(PreviewExecute, GenerationErrorIsShownOnceAndNotExecuted) {
    // The report asks for a field its data does not have, which makes the generation fail.
    test::ViewerReport data(5, QStringLiteral("NO_SUCH_FIELD"));
    TCF_Preview7 form;
    const test::PreviewParts w(&form);
    QStringList messages;
    // A way out: if the error box never comes, the window is closed when this time is up, and the
    // message count fails instead of the test hanging.
    const QDeadlineTimer bound(test::kStateBoundMs);
    QTimer closer;
    // Each tick does one of two things. While an error box is up, it notes the text, closes the
    // box and activates the window. Once a message is noted and the page box has the focus again,
    // it closes the window, which ends Execute().
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            messages << box->text();
            box->close();
            // Back in the window, the page box gets the focus again: no second generation.
            form.activateWindow();
        } else if ((!messages.isEmpty() && form.isActiveWindow() &&
                    QApplication::focusWidget() == w.NumEdit1) ||
                   bound.hasExpired()) {
            // Entering the box would have generated again by now, and shown the error again.
            form.close();
        }
    });
    closer.start(20);
    form.Execute(data.report);
    // Fatal, because front() below needs an element; a count of 2 would mean that the error was
    // shown again.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains(QStringLiteral("NO_SUCH_FIELD")))
        << messages.front().toStdString();
    EXPECT_FALSE(w.ppViewer1->isGenerated());
    EXPECT_EQ(w.ppViewer1->pageCount(), 0);
}

namespace {

// The window shown on a report of `rows` text lines (27 a page), as Execute would show it;
// `slicePages` 0 holds the generation after page 1.
struct ShownPreview {
    // GoogleTest's fatal assertions cannot be used in a constructor, so the result of the wait is
    // kept in `shown` for the test to assert first. The slice size is set before show(), which
    // starts the generation; INT_MAX lets a single slice make all the pages.
    explicit ShownPreview(int rows, int slicePages = INT_MAX) : data(rows) {
        w.ppViewer1->setSlicePages(slicePages);
        w.ppViewer1->setReport(&data.report);
        form.show();
        shown = QTest::qWaitForWindowActive(&form);
    }
    // False if the time runs out. With a slice size of 0 it cannot become true, so a test that
    // holds the pages has to raise the size first.
    bool generated() {
        return QTest::qWaitFor([this] { return !w.ppViewer1->isGenerating(); },
                               test::kStateBoundMs);
    }
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), m);
    }
    // The find bar's counter, such as "2 de 4", or its text for no match.
    QString found() const {
        return w.BarraLocalizar->findChild<QLabel*>(QStringLiteral("L_Ocorrencias"))->text();
    }
    // Declared before the form for the same reason as in `Preview`: the viewer works on this
    // report.
    test::TextViewerReport data;
    TCF_Preview7 form;
    test::PreviewParts w{&form};
    bool shown = false;
};

}  // namespace

TEST(PreviewFind, KeysOfTheFindBar) {
    ShownPreview p(100);
    ASSERT_TRUE(p.shown);
    ASSERT_TRUE(p.generated());
    EXPECT_TRUE(p.w.BarraLocalizar->isHidden());
    p.key(Qt::Key_F, Qt::ControlModifier);
    QLineEdit* edit = p.w.BarraLocalizar->edit();
    ASSERT_TRUE(p.w.BarraLocalizar->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), edit);
    QTest::keyClicks(edit, QStringLiteral("uniao"));
    // The search goes on after the last key, and the total in the counter is final only once it is
    // complete.
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.w.BarraLocalizar->search()->isComplete(); },
                                test::kStateBoundMs));
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* found;
        int page;
    };
    EXPECT_EQ(p.found(), QStringLiteral("1 de 4"));
    // The steps build on each other, starting at match 1. With one match on each page, match and
    // page numbers agree. Going forward from 4 wraps to 1, and Shift goes back from 1 to 4.
    for (const Step s : {Step{Qt::Key_Return, {}, "2 de 4", 2}, Step{Qt::Key_F3, {}, "3 de 4", 3},
                         Step{Qt::Key_F3, {}, "4 de 4", 4}, Step{Qt::Key_Return, {}, "1 de 4", 1},
                         Step{Qt::Key_F3, Qt::ShiftModifier, "4 de 4", 4},
                         Step{Qt::Key_Return, Qt::ShiftModifier, "3 de 4", 3}}) {
        p.key(s.key, s.modifiers);
        EXPECT_EQ(p.found(), QString::fromLatin1(s.found)) << s.found;
        EXPECT_EQ(p.w.ppViewer1->currentPage(), s.page) << s.found;
        // The page box follows the match's page.
        EXPECT_EQ(p.w.NumEdit1->text(), QString::number(s.page));
    }
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("zzz"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.w.BarraLocalizar->search()->isComplete(); },
                                test::kStateBoundMs));
    EXPECT_EQ(p.found(), QStringLiteral("Nenhuma ocorrência"));
    p.key(Qt::Key_Return);
    // With nothing found, Enter moves nowhere: the viewer stays on page 3, where the last step
    // left it.
    EXPECT_EQ(p.w.ppViewer1->currentPage(), 3);

    // Esc closes the bar, back in the page box; the next Esc closes the window.
    p.key(Qt::Key_Escape);
    EXPECT_TRUE(p.w.BarraLocalizar->isHidden());
    EXPECT_TRUE(p.form.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), p.w.NumEdit1);
    // Reopened from the tool bar: the same text, selected.
    p.w.B_Localiza->click();
    EXPECT_EQ(edit->selectedText(), QStringLiteral("zzz"));
    EXPECT_EQ(QApplication::focusWidget(), edit);
    // Two presses, as the first is used up by closing the bar.
    p.key(Qt::Key_Escape);
    p.key(Qt::Key_Escape);
    EXPECT_FALSE(p.form.isVisible());
}

TEST(PreviewFind, MatchIsMarkedOnThePage) {
    ShownPreview p(100);
    ASSERT_TRUE(p.shown);
    ASSERT_TRUE(p.generated());
    p.w.B_Localiza->click();
    QTest::keyClicks(p.w.BarraLocalizar->edit(), QStringLiteral("europeia"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.w.BarraLocalizar->search()->isComplete(); },
                                test::kStateBoundMs));
    const auto* search = p.w.BarraLocalizar->search();
    ASSERT_NE(search->currentMatch(), nullptr);
    // In millimetres on the page. A pixel position is the page's corner plus millimetres times the
    // scale: with 4 pixels per mm and a left edge at 10 mm, x is (10 + 0.3) * 4, about 41 pixels
    // into the page. The small offsets move the point inside the marked area.
    const QRectF mm =
        ui::PageTextSearch::matchRect(*p.w.ppViewer1->page(), *search->currentMatch());
    const double scale = p.w.ppViewer1->pixelsPerMm();
    const QRect page = p.w.ppViewer1->pageRect();
    // Just above the text's baseline, at the match's left edge: the marker's colour.
    const QPoint inside(int(page.left() + (mm.left() + 0.3) * scale),
                        int(page.top() + (mm.top() + 0.4) * scale));
    const QImage shot = p.w.ppViewer1->viewport()->grab().toImage();
    const QColor colour = shot.pixelColor(inside);
    // Strong red with little blue tells the marker from white paper, which is high in both, and
    // from black text, which is low in both.
    EXPECT_GT(colour.red(), 200);
    EXPECT_LT(colour.blue(), 120) << colour.name().toStdString();
}

TEST(PreviewThumbnails, ToggledFromToolBarAndMenu) {
    // At 27 rows a page this makes 12 pages, enough for the fifth thumbnail used below.
    ShownPreview p(300);
    ASSERT_TRUE(p.shown);
    ASSERT_TRUE(p.generated());
    EXPECT_TRUE(p.w.PainelMiniaturas->isHidden());
    p.w.B_Miniaturas->click();
    EXPECT_TRUE(p.w.PainelMiniaturas->isVisible());
    EXPECT_TRUE(p.w.Miniaturas1->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), p.w.NumEdit1);
    // Rows of the model count from 0, so row 4 is page 5.
    const QRect fifth =
        p.w.PainelMiniaturas->visualRect(p.w.PainelMiniaturas->model()->index(4, 0));
    // An item view receives its mouse events on the viewport, not on the view itself.
    QTest::mouseClick(p.w.PainelMiniaturas->viewport(), Qt::LeftButton, {}, fifth.center());
    EXPECT_EQ(p.w.ppViewer1->currentPage(), 5);
    EXPECT_EQ(p.w.NumEdit1->text(), QStringLiteral("5"));
    // Hidden through the menu this time: the tool bar button has to lose its check mark too.
    p.w.Miniaturas1->trigger();
    EXPECT_TRUE(p.w.PainelMiniaturas->isHidden());
    EXPECT_FALSE(p.w.B_Miniaturas->isChecked());
    EXPECT_EQ(p.w.PopupMenu1->actions().indexOf(p.w.Miniaturas1) >= 0, true);
}

TEST(PreviewProgress, OpensOnPageOneAndCountsTheRest) {
    ShownPreview p(40000, 0);  // 1,482 pages, held after the first
    ASSERT_TRUE(p.shown);
    // Both hold at once: isGenerated() is true as soon as there is a page to show, while
    // isGenerating() says that more are to come.
    ASSERT_TRUE(p.w.ppViewer1->isGenerated());
    ASSERT_TRUE(p.w.ppViewer1->isGenerating());
    // The ellipsis after the count marks it as not final; it is gone once all the pages are made.
    EXPECT_EQ(p.w.L_Status->text(), QStringLiteral("Página 1 de 1") + QChar(0x2026));
    // The count follows the pages made.
    p.w.ppViewer1->setSlicePages(1);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return p.w.ppViewer1->pageCount() >= 3; }, test::kStateBoundMs));
    // Held again so that the count cannot change between reading it and comparing the status. The
    // wait asks for at least 3 pages, as more than one slice may run between two polls.
    p.w.ppViewer1->setSlicePages(0);
    const int made = p.w.ppViewer1->pageCount();
    EXPECT_EQ(p.w.L_Status->text(), QStringLiteral("Página 1 de %1").arg(made) + QChar(0x2026));
    // Ctrl+End before the last page exists: shown once it does.
    p.key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(p.w.ppViewer1->currentPage(), 1);
    // INT_MAX stands for the last page, whose number is not known yet; the viewer stays on page 1
    // until then.
    EXPECT_EQ(p.w.ppViewer1->awaitedPage(), INT_MAX);
    p.w.ppViewer1->setSlicePages(INT_MAX);
    ASSERT_TRUE(p.generated());
    EXPECT_EQ(p.w.ppViewer1->currentPage(), 1482);
    EXPECT_EQ(p.w.L_Status->text(), QStringLiteral("Página 1482 de 1482"));
    EXPECT_EQ(p.w.NumEdit1->text(), QStringLiteral("1482"));
}

TEST(PreviewProgress, ClosingStopsTheGeneration) {
    // Held by pointer so that the test can destroy the window before its own end. One page a slice
    // leaves plenty of work unfinished when the window closes.
    auto p = std::make_unique<ShownPreview>(60000, 1);  // 2,223 pages, one a slice
    ASSERT_TRUE(p->shown);
    ASSERT_TRUE(p->w.ppViewer1->isGenerating());
    // Starts a search as well, so that the window is closed with both the search and the
    // generation under way.
    p->w.B_Localiza->click();
    QTest::keyClicks(p->w.BarraLocalizar->edit(), QStringLiteral("lote"));
    p->key(Qt::Key_Escape);
    p->key(Qt::Key_Escape);
    EXPECT_FALSE(p->form.isVisible());
    EXPECT_FALSE(p->w.ppViewer1->isGenerating());
    const int made = p->w.ppViewer1->pageCount();
    // A slice still pending would run here and raise the page count.
    test::turnEventLoop();
    EXPECT_EQ(p->w.ppViewer1->pageCount(), made);
    p.reset();  // released mid-generation (the sanitizer build checks what is left)
    // Gives anything still queued for the destroyed window a chance to run, so that a late access
    // would show up here.
    test::turnEventLoop();
}

TEST(PreviewPageBox, ShowsAndTakesFourDigitPages) {
    ShownPreview p(30000);  // 1,112 pages
    ASSERT_TRUE(p.shown);
    ASSERT_TRUE(p.generated());
    TNumEdit* box = p.w.NumEdit1;
    QSignalSpy beeps(box, &TNumEdit::beeped);
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("1050"));
    p.key(Qt::Key_Return);
    EXPECT_EQ(p.w.ppViewer1->currentPage(), 1050);
    EXPECT_EQ(beeps.count(), 1);  // the Enter character only
    EXPECT_EQ(box->text(), QStringLiteral("1050"));
    // Unfocused, the grouped number is whole inside the box.
    p.key(Qt::Key_Z, Qt::ControlModifier);
    // The box shows the plain digits while it is being edited and the grouped number otherwise, so
    // it must have lost the focus first.
    ASSERT_NE(QApplication::focusWidget(), box);
    const QString shown = box->displayText();
    EXPECT_EQ(shown, box->locale().toString(1050));
    // The text has to fit the box with 6 pixels to spare, so that no digit is cut off.
    EXPECT_LE(box->fontMetrics().horizontalAdvance(shown) + 6, box->contentsRect().width());
    // The page group widened with it, and the zoom list shows its longest item whole.
    EXPECT_GE(p.w.Panel2->width() - box->width(), 155 - 34);
    EXPECT_GE(p.w.AdrockComboBox1->width(), p.w.AdrockComboBox1->sizeHint().width());
}

// While the pages are being made the box takes any page the report could reach, not only as
// many digits as the pages made so far have; the page is shown once it exists.
TEST(PreviewPageBox, TakesAnyPageWhileThePagesAreBeingMade) {
    test::ViewerReport data(40000);  // 1,482 pages
    TCF_Preview7 form;
    const test::PreviewParts w(&form);
    // Page 1 made on showing, the rest held until the end of the test.
    w.ppViewer1->setSlicePages(0);
    w.ppViewer1->setReport(&data.report);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(w.ppViewer1->isGenerating());
    // With fewer than ten pages made, a limit taken from the current count would allow one digit.
    // Typing four without a beep shows that the limit is not taken from there.
    ASSERT_LT(w.ppViewer1->pageCount(), 10);
    TNumEdit* box = w.NumEdit1;
    QSignalSpy beeps(box, &TNumEdit::beeped);
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("1400"));
    EXPECT_EQ(box->text(), QStringLiteral("1400"));
    EXPECT_EQ(beeps.count(), 0);
    QTest::keyClick(box, Qt::Key_Return);
    // The page does not exist yet, so the viewer remembers it, and the status text names it as the
    // one being waited for.
    EXPECT_EQ(w.ppViewer1->awaitedPage(), 1400);
    EXPECT_TRUE(w.L_Status->text().contains(QStringLiteral("indo para a página 1400")))
        << w.L_Status->text().toStdString();
    w.ppViewer1->setSlicePages(INT_MAX);
    // This wait has its own limit of a minute, as nearly all of the 1,482 pages are still to be
    // made.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.ppViewer1->isGenerating(); }, 60000));
    EXPECT_EQ(w.ppViewer1->currentPage(), 1400);
    EXPECT_EQ(box->text(), QStringLiteral("1400"));
    // Made, the report takes no page of more digits than its count has.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("14000"));
    // The final count has four digits, so the fifth digit typed is refused and "1400" remains.
    EXPECT_EQ(box->text(), QStringLiteral("1400"));
}

TEST(PreviewLook, GroupLabelsAreNavy) {
    ShownPreview p(10);
    ASSERT_TRUE(p.shown);
    for (QLabel* label : {p.w.Label2, p.w.Label3}) {
        const QImage shot = label->grab().toImage();
        bool navy = false;
        for (int y = 0; y < shot.height() && !navy; ++y) {
            for (int x = 0; x < shot.width() && !navy; ++x) {
                const QColor c = shot.pixelColor(x, y);
                // Mid blue with hardly any red or green: black text has too little blue, and a
                // light background too much red. One such pixel is enough, since smoothed edges of
                // the letters mix with the background.
                navy = c.blue() > 90 && c.red() < 40 && c.green() < 40;
            }
        }
        EXPECT_TRUE(navy) << label->text().toStdString();
    }
}

TEST(PreviewLook, ZoomListShowsTheWheelsZoom) {
    ShownPreview p(100);
    ASSERT_TRUE(p.shown);
    ASSERT_TRUE(p.generated());
    ui::ReportViewer* viewer = p.w.ppViewer1;
    viewer->setZoomPercentage(100);
    const QPointF at(200, 200);
    // An angle delta of 120 is one notch of a common mouse wheel, and Ctrl makes it zoom instead
    // of scroll.
    QWheelEvent up(at, viewer->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewer->viewport(), &up);
    EXPECT_EQ(viewer->zoomPercentage(), 125);
    // 125% is not among the items, so none is chosen and the value appears as the placeholder. The
    // next notch reaches 150%, which is an item and is chosen as usual.
    EXPECT_EQ(p.w.AdrockComboBox1->currentIndex(), -1);
    EXPECT_EQ(p.w.AdrockComboBox1->placeholderText(), QStringLiteral("125%"));
    QApplication::sendEvent(viewer->viewport(), &up);
    EXPECT_EQ(p.w.AdrockComboBox1->currentText(), QStringLiteral("150%"));
    EXPECT_EQ(QApplication::focusWidget(), p.w.NumEdit1);
}

// A zoom between the list's items shows in the list as any chosen item does, not greyed as a
// disabled list's text.
TEST(PreviewLook, ZoomBetweenTheItemsIsOrdinaryText) {
    ShownPreview p(100);
    ASSERT_TRUE(p.shown);
    ASSERT_TRUE(p.generated());
    p.w.ppViewer1->setZoomPercentage(125);
    QComboBox* list = p.w.AdrockComboBox1;
    ASSERT_EQ(list->currentIndex(), -1);
    ASSERT_EQ(list->placeholderText(), QStringLiteral("125%"));
    // The same list with 125% as its chosen item, beside it in the same group.
    QComboBox same(list->parentWidget());
    // Font, palette and size are copied, so the two pictures can differ only in how the text is
    // drawn.
    same.setFont(list->font());
    same.setPalette(list->palette());
    same.setFixedSize(list->size());
    same.addItem(QStringLiteral("125%"));
    same.setCurrentIndex(0);
    // A widget added to a parent that is already visible stays hidden until it is shown itself.
    same.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&same));
    // Compares the pictures pixel by pixel, so a greyed or shifted text would fail.
    EXPECT_EQ(list->grab().toImage(), same.grab().toImage());
}

namespace {

// The viewport point at the middle of the printed number `text` on the current page.
QPoint pointOf(const ui::ReportViewer& viewer, const QString& text) {
    // The result is dereferenced unchecked: the text has to be on the current page.
    const report::PageItem& item = *viewer.page()->findText(text);
    const double scale = viewer.pixelsPerMm();
    // Aims 1 mm in from the item's left edge and at half its height. With 4 pixels per mm, an item
    // at x 20, y 50 and 6 high gives 21 * 4 = 84 and 53 * 4 = 212 from the page's corner.
    return viewer.pageRect().topLeft() +
           QPointF((item.x + 1) * scale, (item.y + item.h / 2) * scale).toPoint();
}

}  // namespace

TEST_F(Preview, ARowsActionsLeadItsMenuAndTheFirstRunsOnADoubleClick) {
    // Rows of odd numbers (even indexes) offer two actions, the others none.
    QStringList ran;
    form.setRowActions([&](const DataSource& source, int row) {
        std::vector<RowAction> actions;
        // Row indexes start at 0 and the printed numbers at 1, so number 5 is row 4 and has
        // actions, while number 4 is row 3 and has none.
        if (&source != &data.table || row % 2 != 0) return actions;
        const QString n = QString::number(row + 1);
        // The number is copied into the action, since the action runs after this function has
        // returned; `ran` belongs to the test and can be held by reference.
        actions.push_back({QStringLiteral("Rastrear origem"), [&ran, n] { ran << "origem " + n; }});
        actions.push_back({QStringLiteral("Outra"), [&ran, n] { ran << "outra " + n; }});
        return actions;
    });
    QWidget* viewport = w.ppViewer1->viewport();
    // Opens the menu at a point and returns its captions without the separators. It hides the menu
    // again, so that the next call waits for a new opening.
    const auto menuAt = [&](const QPoint& at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return w.PopupMenu1->isVisible(); }, test::kStateBoundMs));
        QStringList captions;
        for (const QAction* action : w.PopupMenu1->actions())
            if (!action->isSeparator()) captions << action->text();
        w.PopupMenu1->hide();
        return captions;
    };

    // Far below the rows there is no row to ask about, so this is the menu without row actions
    // that the others are compared with.
    const QStringList plain = menuAt(pointOf(*w.ppViewer1, "2") + QPoint(0, 10000));
    EXPECT_EQ(plain.front(), QStringLiteral("Imprime"));
    EXPECT_EQ(menuAt(pointOf(*w.ppViewer1, "4")), plain);
    EXPECT_EQ(menuAt(pointOf(*w.ppViewer1, "5")).mid(0, 3),
              (QStringList{"Rastrear origem", "Outra", "Imprime"}));
    // Asked again over another row, the menu holds that row's actions only.
    EXPECT_EQ(menuAt(pointOf(*w.ppViewer1, "7")).size(), plain.size() + 2);

    // The menu's entry and the double click both run after the event that chose them.
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, pointOf(*w.ppViewer1, "9"));
    // Number 10 is row 9, which offers no action, so this double click must add nothing.
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, pointOf(*w.ppViewer1, "10"));
    // Still empty right after both double clicks: the action is queued, not run inside the mouse
    // event.
    EXPECT_TRUE(ran.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ran.isEmpty(); }, test::kStateBoundMs));
    // One more turn of the event loop, so that an unwanted second action would also be in the list
    // when it is compared.
    test::turnEventLoop();
    EXPECT_EQ(ran, QStringList{"origem 9"});
}
