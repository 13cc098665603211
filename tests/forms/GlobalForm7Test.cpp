/*
 * Drives the base form with simulated keys and checks where the focus, the text and the grid's
 * current column end up. Small derived forms supply the controls: one has edits around a memo,
 * another a grid, and a third changes typed characters before passing them to the base handler.
 * The key tests need an active window and a focused control before a key is sent, since the helper
 * sends it to whatever holds the focus. The remaining tests show no window: they check the form's
 * fixed frame and how its flag methods edit a field list in place.
 */
#include "forms/C_Global_Form7.h"

#include "engine/core/ModuleError.h"
#include "engine/data/MemDataSet.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDateEdit>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

using namespace desossa;

namespace {

// A window built on the base form: two edits around a memo, and a push button that a dialog
// would press on Enter.
class EditsForm : public TCF_Global_Form7 {
public:
    // Qt's default tab order is the order of creation, so creating edit1, memo, date and edit2 in
    // this sequence is what the Enter tests rely on. Reordering these lines changes the expected
    // moves.
    EditsForm() {
        auto* layout = new QVBoxLayout(clientArea());
        edit1 = new QLineEdit(clientArea());
        memo = new QPlainTextEdit(clientArea());
        date = new QDateEdit(clientArea());
        date->setCalendarPopup(true);
        edit2 = new QLineEdit(clientArea());
        button = new QPushButton(QStringLiteral("OK"), clientArea());
        // Without a focus policy the button stays out of the tab chain, which leaves edit2 as the
        // last stop before the wrap to edit1.
        button->setFocusPolicy(Qt::NoFocus);
        button->setDefault(true);
        for (QWidget* w : {static_cast<QWidget*>(edit1), static_cast<QWidget*>(memo),
                           static_cast<QWidget*>(date), static_cast<QWidget*>(edit2),
                           static_cast<QWidget*>(button)})
            layout->addWidget(w);
    }
    QLineEdit* edit1;
    QPlainTextEdit* memo;
    QDateEdit* date;
    QLineEdit* edit2;
    QPushButton* button;
};

// A window with an edit before a data grid of `columns` columns and two rows.
class GridForm : public TCF_Global_Form7 {
public:
    explicit GridForm(int columns) : model(2, columns) {
        auto* layout = new QVBoxLayout(clientArea());
        edit = new QLineEdit(clientArea());
        grid = new QTableView(clientArea());
        grid->setModel(&model);
        layout->addWidget(edit);
        layout->addWidget(grid);
    }
    // The view does not own its model, so the form holds it. It is destroyed before the child
    // grid, which Qt allows: a view lets go of a model that is destroyed.
    QStandardItemModel model;
    QLineEdit* edit;
    QTableView* grid;
};

// Focus is only given in an active window, so the tests wait here before sending keys. The
// function returns void because ASSERT_TRUE requires it.
void showActive(QWidget& w) {
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// The focus is on `w` or on a part of it (a date edit's text box).
bool focusIn(const QWidget* w) {
    // Null when no widget of the application has the focus, which counts as not being in `w`.
    const QWidget* f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

// Set the focus before calling this: the key goes to the widget focused at that moment, not to a
// fixed control.
void enter(Qt::Key key = Qt::Key_Return) {
    QTest::keyClick(QApplication::focusWidget(), key);
}

// Each test gets a newly built form, so text and focus never carry over from one test to the next.
struct BaseForm : ::testing::Test {
    void SetUp() override { showActive(form); }
    EditsForm form;
};

}  // namespace

TEST(BaseFormWindow, HasTheTemplateFrameAndToolBarStrip) {
    TCF_Global_Form7 form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("<Inserir um Título>"));
    EXPECT_EQ(form.size(), QSize(615, 335));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    // The lookup goes by object name, so the form must set these names on its widgets and not just
    // have members called so.
    for (const char* name : {"Panel_ToolBar", "Panel_TopToolBar", "ToolBar1", "Template_Separator1",
                             "Panel_Separator_1", "Bevel_Panel"}) {
        EXPECT_NE(form.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    }
    EXPECT_EQ(form.Panel_ToolBar->height(), 37);
    EXPECT_EQ(form.Panel_TopToolBar->height(), 5);
    EXPECT_EQ(form.ToolBar1->height(), 30);
    EXPECT_EQ(form.Panel_ToolBar->palette().color(QPalette::Window), QColor(Qt::white));
}

TEST_F(BaseForm, EnterMovesToTheNextControlAndWraps) {
    struct Case {
        QWidget* from;
        QWidget* to;
    };
    // Return and the keypad's Enter both count; edit2 is last in tab order.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        for (const Case c : {Case{form.edit1, form.memo}, Case{form.memo, form.date},
                             Case{form.date, form.edit2}, Case{form.edit2, form.edit1}}) {
            // Each case sets its own starting point, so one failed move does not spoil the cases
            // after it.
            c.from->setFocus();
            enter(key);
            EXPECT_TRUE(focusIn(c.to)) << c.from->metaObject()->className() << " key " << key;
        }
    }
}

TEST_F(BaseForm, EnterInAMemoInsertsNoLineBreak) {
    form.memo->setPlainText(QStringLiteral("101\n102"));
    form.memo->setFocus();
    // With the cursor at the end, an Enter that got through to the memo would leave "101\n102\n".
    form.memo->moveCursor(QTextCursor::End);
    enter();
    EXPECT_EQ(form.memo->toPlainText(), QStringLiteral("101\n102"));
    EXPECT_TRUE(focusIn(form.date));
}

TEST_F(BaseForm, EnterNeverPressesTheDefaultButton) {
    QSignalSpy clicks(form.button, &QPushButton::clicked);
    // Tried from the first and the last edit, since the wrap at the end is also a place where
    // Enter could fall through to the default button.
    form.edit1->setFocus();
    enter();
    form.edit2->setFocus();
    enter();
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(BaseForm, OtherKeysReachTheControl) {
    form.edit1->setFocus();
    QTest::keyClicks(form.edit1, QStringLiteral("a1"));
    QTest::keyClick(form.edit1, Qt::Key_Backspace);
    EXPECT_EQ(form.edit1->text(), QStringLiteral("a"));
    // Ctrl+Enter is a line feed, not Enter: the memo takes it.
    form.memo->setFocus();
    QTest::keyClick(form.memo, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), form.memo);
}

TEST_F(BaseForm, EscapeDoesNotCloseTheWindow) {
    form.edit1->setFocus();
    // A QDialog closes on Escape by default; this form must stay open.
    QTest::keyClick(form.edit1, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
}

namespace {

// Changes typed characters before the controls see them: digits go, 'a' becomes 'b'.
class FilteringForm : public EditsForm {
public:
    void FormKeyPress(QObject* Sender, QChar& Key) override {
        // Key is a reference, so writing to it changes what the control receives; a null character
        // means nothing is typed.
        if (Key.isDigit()) Key = QChar();
        if (Key == u'a') Key = u'b';
        // The base handler runs last and so sees the changed character.
        EditsForm::FormKeyPress(Sender, Key);
    }
};

}  // namespace

TEST(BaseFormKeyPress, ADerivedHandlerCanClearOrReplaceACharacter) {
    FilteringForm form;
    showActive(form);
    form.edit1->setFocus();
    // Traced: x stays, 1 is dropped, a becomes b and 2 is dropped, which leaves "xb". Enter must
    // still move the focus afterwards.
    QTest::keyClicks(form.edit1, QStringLiteral("x1a2"));
    EXPECT_EQ(form.edit1->text(), QStringLiteral("xb"));
    enter();
    EXPECT_EQ(QApplication::focusWidget(), form.memo);
}

TEST(BaseFormGrid, EnterMovesTheSelectedColumnAndWraps) {
    struct Case {
        int columns;
        int from;
        int to;
    };
    // With three columns, column 2 wraps to 0; with a single column the selection stays where it
    // is. In neither case does the focus leave the grid or the row change.
    for (const Case c : {Case{3, 0, 1}, Case{3, 1, 2}, Case{3, 2, 0}, Case{1, 0, 0}}) {
        GridForm form(c.columns);
        showActive(form);
        form.grid->setFocus();
        form.grid->setCurrentIndex(form.model.index(1, c.from));
        // Created after the current index is set, so it counts only what the Enter causes.
        QSignalSpy activated(form.grid, &QTableView::activated);
        enter();
        EXPECT_EQ(QApplication::focusWidget(), form.grid) << c.columns << " " << c.from;
        EXPECT_EQ(form.grid->currentIndex().column(), c.to) << c.columns << " " << c.from;
        EXPECT_EQ(form.grid->currentIndex().row(), 1);
        // The grid still receives the Enter.
        EXPECT_EQ(activated.count(), 1);
    }
}

TEST(BaseFormGrid, FollowsTheDisplayedOrderAndSkipsHiddenColumns) {
    GridForm form(4);
    showActive(form);
    // Displayed: 0, 2, 1, 3 with 3 hidden.
    form.grid->horizontalHeader()->moveSection(2, 1);
    form.grid->setColumnHidden(3, true);
    form.grid->setFocus();
    form.grid->setCurrentIndex(form.model.index(0, 0));
    // Holds the model's column numbers, not the positions on screen. From column 0 the first Enter
    // reaches 2, the second 1, and the third skips hidden 3 and wraps to 0.
    QList<int> visited;
    for (int i = 0; i < 3; ++i) {
        enter();
        visited << form.grid->currentIndex().column();
    }
    EXPECT_EQ(visited, QList<int>({2, 1, 0}));
}

TEST(BaseFormGrid, AnEmptyGridKeepsTheFocusWithoutAColumn) {
    GridForm form(2);
    // Removes the rows but keeps both columns, so there are columns to move along but no cell to
    // select.
    form.model.setRowCount(0);
    showActive(form);
    form.grid->setFocus();
    enter();
    EXPECT_EQ(QApplication::focusWidget(), form.grid);
    EXPECT_FALSE(form.grid->currentIndex().isValid());
}

namespace {

constexpr TProviderFlags kDefault{pfInUpdate, pfInWhere};
constexpr TProviderFlags kKey{pfInUpdate, pfInWhere, pfInKey};

// The three fields start with different flags, so a method that adds, removes or replaces flags
// gives a different result on each. All start as required, to show which method clears that.
TDataSetFields threeFields() {
    TDataSetFields fields;
    fields.Name = QStringLiteral("cdsLotes");
    fields.Add(QStringLiteral("EMPRESA"), kDefault, true);
    fields.Add(QStringLiteral("LOTE"), {pfInUpdate, pfInWhere, pfHidden}, true);
    fields.Add(QStringLiteral("Descricao"), {pfInUpdate}, true);
    return fields;
}

QList<TProviderFlags> flagsOf(const TDataSetFields& fields) {
    QList<TProviderFlags> flags;
    for (int i = 0; i < fields.Count(); ++i) flags << fields.Fields(i).ProviderFlags;
    return flags;
}

}  // namespace

TEST(BaseFormFlags, SetFlagKeyMarksKeysAndTakesOthersOutOfTheWhereClause) {
    struct Case {
        QStringList keys;
        QList<TProviderFlags> expected;
    };
    // In the third case "empresa" does not match EMPRESA, which loses pfInWhere like any other
    // field that is not a key. LOTE loses it too but keeps pfHidden, while Descricao gains both
    // pfInWhere and pfInKey.
    const Case cases[] = {
        // Two keys, in either order.
        {{"EMPRESA", "LOTE"}, {kKey, kKey, {pfInUpdate}}},
        {{"LOTE", "EMPRESA"}, {kKey, kKey, {pfInUpdate}}},
        // Only the exact spelling is a key; other fields keep their other flags.
        {{"empresa", "Descricao"}, {{pfInUpdate}, {pfInUpdate, pfHidden}, kKey}},
        // Nothing changes without keys.
        {{}, {kDefault, {pfInUpdate, pfInWhere, pfHidden}, {pfInUpdate}}},
    };
    TCF_Global_Form7 form;
    for (const Case& c : cases) {
        // SetFlagKey edits the list it is given, so each case needs a new one.
        TDataSetFields fields = threeFields();
        form.SetFlagKey(fields, c.keys);
        EXPECT_EQ(flagsOf(fields), c.expected) << c.keys.join(u',').toStdString();
        EXPECT_TRUE(fields.Fields(0).Required);
    }
}

TEST(BaseFormFlags, SetFlagFieldSetsNamedFieldsExactlyAndClearsRequired) {
    struct Case {
        QStringList names;
        TProviderFlags flags;
    };
    // The flags replace the old set: LOTE with {pfHidden} loses pfInUpdate and pfInWhere, and an
    // empty set clears them all. Unlike SetFlagKey, the name is found whatever its case, so "lote"
    // matches.
    const Case cases[] = {{{"LOTE"}, {}}, {{"LOTE"}, {pfHidden}}, {{"lote"}, kKey}};
    TCF_Global_Form7 form;
    for (const Case& c : cases) {
        TDataSetFields fields = threeFields();
        form.SetFlagField(fields, c.names, c.flags);
        EXPECT_EQ(fields.Fields(1).ProviderFlags, c.flags);
        EXPECT_FALSE(fields.Fields(1).Required);
        // The fields not named stay as they were.
        EXPECT_EQ(fields.Fields(0).ProviderFlags, kDefault);
        EXPECT_TRUE(fields.Fields(0).Required);
        EXPECT_EQ(fields.Fields(2).ProviderFlags, TProviderFlags(pfInUpdate));
        EXPECT_TRUE(fields.Fields(2).Required);
    }
}

TEST(BaseFormFlags, SetFlagFieldStopsAtAnUnknownNameKeepingEarlierChanges) {
    TCF_Global_Form7 form;
    TDataSetFields fields = threeFields();
    try {
        // Names are handled in order with no rollback: EMPRESA is already changed when the second
        // name throws, and Descricao is never reached.
        form.SetFlagField(fields, {"EMPRESA", "NAO_EXISTE", "Descricao"}, {pfHidden});
        FAIL() << "no error for an unknown field";
    } catch (const ModuleError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("cdsLotes: Campo 'NAO_EXISTE' não encontrado"));
    }
    EXPECT_EQ(fields.Fields(0).ProviderFlags, TProviderFlags(pfHidden));
    EXPECT_FALSE(fields.Fields(0).Required);
    EXPECT_EQ(fields.Fields(2).ProviderFlags, TProviderFlags(pfInUpdate));
    EXPECT_TRUE(fields.Fields(2).Required);
}

TEST(BaseFormFlags, FieldsComeFromTheDataSetColumns) {
    MemDataSet data;
    data.setRows({QStringLiteral("ORDEM"), QStringLiteral("PRODUTO")}, {{1, 2}});
    TDataSetFields fields(data, QStringLiteral("cdsOrdens"));
    ASSERT_EQ(fields.Count(), 2);
    EXPECT_EQ(fields.Fields(1).FieldName, QStringLiteral("PRODUTO"));
    EXPECT_EQ(fields.Fields(1).ProviderFlags, kDefault);
    EXPECT_FALSE(fields.Fields(1).Required);
    // Comparing addresses proves that the lookup ignores case and returns the stored field itself,
    // so changes made through it reach the list.
    EXPECT_EQ(&fields.FieldByName(QStringLiteral("produto")), &fields.Fields(1));
    // Duplicates are also judged without regard to case: "Ordem" collides with the column ORDEM.
    EXPECT_THROW(fields.Add(QStringLiteral("Ordem")), ModuleError);
}
