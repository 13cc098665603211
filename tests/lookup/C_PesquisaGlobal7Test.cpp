/*
 * Drives the lookup dialog against a database and checks the value it returns, the SQL it builds
 * and what it does on errors. Open blocks until the dialog closes, so a test first hands
 * duranteModal an action to run while the dialog shows; that action searches, sorts or picks a
 * row, then accepts or cancels. After the statement, Open takes the column to return and the
 * default search column, both counted from 1, then the default comparison, the style and an
 * opening sort column. One dialog object serves all the calls of a test, so its search text and
 * case option carry over between them.
 */
#include "lookup/C_PesquisaGlobal7.h"

#include "PesquisaFixture.h"
#include "engine/core/ModuleError.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

namespace desossa {
namespace {

// Column positions matter to the calls below: 1 is sigla, 2 is descricao, 3 is the id. The base
// order is BOV, BUB, OVI, SUI, so a different order in the grid shows that a sort was applied.
const QString kDestinos = QStringLiteral(
    "select d.sigla, d.descricao, d.id_destino_abate from zenta_pec.destino_abate d "
    "order by d.sigla");

// The dialog is a member and the fixture a base class, so the fixture is built before the dialog
// and destroyed after it.
class PesquisaGlobal7Test : public ::testing::Test, public test::PesquisaFixture {
protected:
    // The grid's rows, column `coluna`, as shown.
    QStringList coluna(int c) const {
        // The index is the model's, counted from 0, so a hidden column still takes a position.
        QStringList r;
        auto* m = dlg.DBGrid1->model();
        for (int i = 0; i < m->rowCount(); ++i) r << m->index(i, c).data().toString();
        return r;
    }
    // Runs a search as a user would: column, comparison, text, then Localizar. The choices are
    // made by caption, so they must match the combo entries exactly. When exactly one row is found
    // the dialog accepts it and closes, so such a search has to be the last step of an action.
    void busca(const QString& coluna, const QString& operador, const QString& texto) {
        dlg.ComboBox1->setCurrentText(coluna);
        dlg.ComboBox2->setCurrentText(operador);
        dlg.Word_Search->setText(texto);
        dlg.B_LocalizaClick();
    }

    TF_PesquisaGlobal7 dlg;
};

TEST_F(PesquisaGlobal7Test, SingleStyleHidesTheSearchBarAndFocusesTheGrid) {
    // Text left in the search box must not narrow the list in the single style: all four rows are
    // expected below, not just BUB.
    dlg.Word_Search->setText(QStringLiteral("BUB"));
    QVariant r;
    test::duranteModal(&dlg, [&] {
        EXPECT_TRUE(dlg.Panel1->isHidden());
        EXPECT_TRUE(dlg.B_Localiza->isHidden());
        EXPECT_FALSE(dlg.Pesquisar1->isEnabled());
        EXPECT_EQ(dlg.Tag, 0);
        EXPECT_EQ(dlg.focusWidget(), dlg.DBGrid1);
        // F3 does nothing: the statement keeps its base form.
        const QStringList antes = dlg.querySql();
        // Both routes are tried, the disabled action and a direct call of its handler, because the
        // handler has to ignore the request by itself.
        dlg.Pesquisar1->trigger();
        dlg.Pesquisar1Click();
        EXPECT_EQ(dlg.querySql(), antes);
        EXPECT_EQ(coluna(0), QStringList({"BOV", "BUB", "OVI", "SUI"}));
        // Row 2, counted from 0, is OVI, and return column 1 is its sigla.
        dlg.DBGrid1->setCurrentIndex(dlg.DBGrid1->model()->index(2, 0));
        dlg.B_OKClick();
    });
    r = dlg.Open(kDestinos, 1, 1, 1, pgSingle, QString());
    EXPECT_EQ(r.toString(), QStringLiteral("OVI"));
    EXPECT_FALSE(dlg.dados().isActive());
}

TEST_F(PesquisaGlobal7Test, StatementLayoutWithMarkersAndOpeningSort) {
    test::duranteModal(&dlg, [&] {
        // With no search, index 3 holds the WHERE marker and index 4 the ORDER BY marker. A search
        // puts its condition at index 4, between the two, which is why later tests look there.
        const QStringList l = dlg.querySql();
        ASSERT_EQ(l.size(), 6);
        EXPECT_EQ(l[0], QStringLiteral("SELECT * FROM ("));
        EXPECT_EQ(l[1], kDestinos);
        EXPECT_TRUE(l[2].startsWith(u')'));
        EXPECT_EQ(l[3], QStringLiteral("/* Clausula WHERE */"));
        EXPECT_EQ(l[4], QStringLiteral("/* Clausula ORDER BY */"));
        EXPECT_EQ(l[5], QStringLiteral("ORDER BY \"descricao\""));
        EXPECT_EQ(coluna(0), QStringList({"BUB", "OVI", "SUI", "BOV"}));
        EXPECT_TRUE(dlg.Panel1->isVisible());
        EXPECT_EQ(dlg.Tag, 1);
        EXPECT_EQ(dlg.ComboBox1->count(), 3);
        EXPECT_EQ(dlg.ComboBox1->currentText(), QStringLiteral("descricao"));
        EXPECT_EQ(dlg.ComboBox2->currentText(), QStringLiteral("Contendo"));
        dlg.B_CancelaClick();
    });
    EXPECT_TRUE(
        dlg.Open(kDestinos, 1, 2, 3, pgWordSearch, QStringLiteral("  descricao ")).isNull());
}

TEST_F(PesquisaGlobal7Test, RowidColumnIsHiddenButCounts) {
    const QString sql = QStringLiteral(
        "select cast(d.ctid as varchar) rowid, d.sigla, d.descricao "
        "from zenta_pec.destino_abate d order by d.sigla");
    // The hidden column still counts in Open's column numbers but has no entry in the search
    // combo. Default column 2 is therefore sigla, at combo index 0, and return column 1 is the
    // hidden value itself, whose text form starts with a parenthesis.
    test::duranteModal(&dlg, [&] {
        EXPECT_EQ(dlg.ComboBox1->count(), 2);
        EXPECT_EQ(dlg.ComboBox1->itemText(0), QStringLiteral("sigla"));
        EXPECT_EQ(dlg.ComboBox1->currentIndex(), 0);
        EXPECT_TRUE(dlg.DBGrid1->isColumnHidden(0));
        EXPECT_FALSE(dlg.DBGrid1->isColumnHidden(1));
        dlg.B_OKClick();
    });
    const QVariant r = dlg.Open(sql, 1, 2, 1, pgWordSearch, QString());
    EXPECT_TRUE(r.toString().startsWith(u'(')) << r.toString().toStdString();

    // DefaultField on the ROWID entry itself: no search column is selected.
    test::duranteModal(&dlg, [&] {
        EXPECT_EQ(dlg.ComboBox1->currentIndex(), -1);
        dlg.B_CancelaClick();
    });
    dlg.Open(sql, 1, 1, 1, pgWordSearch, QString());
}

TEST_F(PesquisaGlobal7Test, SearchOutcomesByNumberOfRows) {
    // Exactly one row: accepted at once.
    test::duranteModal(&dlg, [&] { busca(QStringLiteral("sigla"), QStringLiteral("="), "bub"); });
    // No button is pressed in the action, so Open returns only because the search accepted the
    // row. Lower-case bub finds BUB, and return column 3 gives its id, 2.
    EXPECT_EQ(dlg.Open(kDestinos, 3, 1, 1, pgWordSearch, QString()).toInt(), 2);

    // Several rows: the dialog stays open on the first one.
    test::duranteModal(&dlg, [&] {
        busca(QStringLiteral("sigla"), QStringLiteral("Iniciado"), "b");
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(coluna(0), QStringList({"BOV", "BUB"}));
        EXPECT_EQ(dlg.DBGrid1->currentIndex().row(), 0);
        dlg.OK1Click();
    });
    EXPECT_EQ(dlg.Open(kDestinos, 1, 1, 1, pgWordSearch, QString()).toString(), "BOV");

    // No rows: an empty grid, and OK gives null.
    test::duranteModal(&dlg, [&] {
        busca(QStringLiteral("sigla"), QStringLiteral("="), "XYZ");
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.DBGrid1->model()->rowCount(), 0);
        dlg.B_OKClick();
    });
    EXPECT_TRUE(dlg.Open(kDestinos, 1, 1, 1, pgWordSearch, QString()).isNull());
}

TEST_F(PesquisaGlobal7Test, SearchAndSortKeepEachOther) {
    test::duranteModal(&dlg, [&] {
        // Title clicks take the grid column counted from 0, unlike Open's column numbers, so 1 is
        // descricao here.
        dlg.DBGrid1TitleClick(1);  // descricao
        EXPECT_EQ(coluna(0), QStringList({"BUB", "OVI", "SUI", "BOV"}));
        busca(QStringLiteral("sigla"), QStringLiteral("Iniciado"), "B");
        // The search keeps the sort chosen before it: BUB comes before BOV by descricao, though
        // sigla would give the reverse.
        EXPECT_EQ(coluna(0), QStringList({"BUB", "BOV"}));
        EXPECT_EQ(dlg.querySql().last(), QStringLiteral("ORDER BY \"descricao\""));
        dlg.DBGrid1TitleClick(0);  // sigla
        EXPECT_EQ(coluna(0), QStringList({"BOV", "BUB"}));
        EXPECT_TRUE(dlg.querySql().contains(
            QStringLiteral("WHERE Upper(\"sigla\") LIKE Upper(E'B%') ESCAPE E'' ")));
        // The same title again sorts the same way.
        dlg.DBGrid1TitleClick(0);
        EXPECT_EQ(coluna(0), QStringList({"BOV", "BUB"}));
        // A new sort replaces the old line instead of adding a second one. The quote in the filter
        // text keeps the ORDER BY marker, which has none, out of the count.
        EXPECT_EQ(dlg.querySql().filter(QStringLiteral("ORDER BY \"")).size(), 1);
        dlg.B_CancelaClick();
    });
    dlg.Open(kDestinos, 1, 1, 1, pgWordSearch, QString());
}

TEST_F(PesquisaGlobal7Test, CaseOptionsAndApostrophes) {
    test::duranteModal(&dlg, [&] {
        dlg.RadioMaiuscula->setChecked(true);
        busca(QStringLiteral("descricao"), QStringLiteral("Contendo"), QStringLiteral("ação"));
        // The case option wraps both the column and the text in the same SQL function, and the
        // text itself goes out as typed; the server does the folding.
        EXPECT_EQ(dlg.querySql()[4],
                  QStringLiteral("WHERE Upper(\"descricao\") LIKE Upper(E'%ação%') ESCAPE E'' "));
        dlg.RadioMinuscula->setChecked(true);
        busca(QStringLiteral("descricao"), QStringLiteral("Contendo"), QStringLiteral("VINO"));
        EXPECT_EQ(dlg.querySql()[4],
                  QStringLiteral("WHERE Lower(\"descricao\") LIKE Lower(E'%VINO%') ESCAPE E'' "));
        // Lower turns VINO into vino, which two descriptions contain, so the dialog stays open for
        // the next search.
        EXPECT_EQ(coluna(0), QStringList({"BOV", "OVI"}));
        // An apostrophe is searched as data: exactly one row, accepted at once.
        dlg.RadioIdentico->setChecked(true);
        busca(QStringLiteral("descricao"), QStringLiteral("Iniciado"), QStringLiteral("D'Á"));
    });
    EXPECT_EQ(dlg.Open(kDestinos, 1, 1, 1, pgWordSearch, QString()).toString(), "OVI");
}

TEST_F(PesquisaGlobal7Test, CaseOptionsFoldAccentedLettersAsTheServerDoes) {
    // Each search finds one row, which the dialog takes at once.
    struct Caso {
        // True picks the Upper option, false the Lower one. Each case sets it anew, because the
        // dialog keeps the option of the case before.
        bool maiusculas;
        const char* texto;
        const char* sigla;
    };
    const Caso casos[] = {
        {true, "suíno", "SUI"},  {true, "SUÍNO", "SUI"},    {true, "íno", "SUI"},
        {false, "SUÍNO", "SUI"}, {false, "d'ávila", "OVI"}, {false, "D'ÁVILA", "OVI"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        test::duranteModal(&dlg, [&] {
            (c.maiusculas ? dlg.RadioMaiuscula : dlg.RadioMinuscula)->setChecked(true);
            busca(QStringLiteral("descricao"), QStringLiteral("Contendo"),
                  QString::fromUtf8(c.texto));
        });
        EXPECT_EQ(dlg.Open(kDestinos, 1, 1, 1, pgWordSearch, QString()).toString(),
                  QString::fromUtf8(c.sigla));
    }
}

TEST_F(PesquisaGlobal7Test, SearchTextAndCaseOptionCarryOverBetweenCalls) {
    test::duranteModal(&dlg, [&] {
        // The text is typed but not searched, and the call is cancelled; even so the next opening
        // shows it, selected, above the full list of four rows.
        dlg.Word_Search->setText(QStringLiteral("zebu"));
        dlg.RadioIdentico->setChecked(true);
        EXPECT_TRUE(dlg.B_Localiza->isEnabled());
        dlg.Cancela1Click();
    });
    EXPECT_TRUE(dlg.Open(kDestinos, 1, 1, 1, pgWordSearch, QString()).isNull());
    test::duranteModal(&dlg, [&] {
        EXPECT_EQ(dlg.Word_Search->text(), QStringLiteral("zebu"));
        EXPECT_EQ(dlg.Word_Search->selectedText(), QStringLiteral("zebu"));
        EXPECT_EQ(dlg.focusWidget(), dlg.Word_Search);
        EXPECT_TRUE(dlg.RadioIdentico->isChecked());
        EXPECT_TRUE(dlg.B_Localiza->isEnabled());
        // Nothing is searched at opening.
        EXPECT_EQ(dlg.DBGrid1->model()->rowCount(), 4);
        // Localizar searches an empty box too, as Enter does.
        dlg.Word_Search->clear();
        EXPECT_TRUE(dlg.B_Localiza->isEnabled());
        dlg.B_CancelaClick();
    });
    dlg.Open(kDestinos, 1, 1, 1, pgWordSearch, QString());
}

TEST_F(PesquisaGlobal7Test, EnterInTheSearchBoxSearchesEvenWhenEmpty) {
    test::duranteModal(&dlg, [&] {
        dlg.Word_Search->clear();
        dlg.ComboBox1->setCurrentText(QStringLiteral("descricao"));
        dlg.ComboBox2->setCurrentText(QStringLiteral("Contendo"));
        dlg.Word_SearchKeyDown(Qt::Key_Return);
        EXPECT_TRUE(dlg.isVisible());
        // An empty text still produces a condition, with a pattern of two percent signs that
        // matches any description that is not null.
        EXPECT_EQ(dlg.querySql()[4],
                  QStringLiteral("WHERE Upper(\"descricao\") LIKE Upper(E'%%') ESCAPE E'' "));
        dlg.Word_SearchKeyDown(Qt::Key_A);  // other keys do nothing
        dlg.B_CancelaClick();
    });
    dlg.Open(kDestinos, 1, 1, 1, pgWordSearch, QString());
}

TEST_F(PesquisaGlobal7Test, SearchErrorIsShownAndTheDialogStaysOpen) {
    QString mensagem;
    QString titulo;
    test::duranteModal(&dlg, [&] {
        dlg.RadioIdentico->setChecked(true);
        // Must be armed before the failing search: the message is modal and would otherwise hold
        // up the test.
        test::fechaProximaMensagem(&mensagem, &titulo);
        // The table taken from the role meanwhile: the server refuses the search.
        banco.exec(QStringLiteral("REVOKE SELECT ON zenta_pec.destino_abate FROM zenta_user"));
        busca(QStringLiteral("id_destino_abate"), QStringLiteral("="), QStringLiteral("3"));
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.DBGrid1->model()->rowCount(), 0);
        // The override cursor has to be gone after a failure too, or the application would keep
        // showing it.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // The failed line stays, so a sort in between fails the same way.
        test::fechaProximaMensagem(nullptr);
        dlg.DBGrid1TitleClick(0);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        banco.exec(QStringLiteral("GRANT SELECT ON zenta_pec.destino_abate TO zenta_user"));
        // With the right granted again the same search works: id 3 is the single row SUI, which is
        // accepted and ends the action without a button.
        busca(QStringLiteral("id_destino_abate"), QStringLiteral("="), QStringLiteral("3"));
    });
    EXPECT_EQ(dlg.Open(kDestinos, 1, 1, 1, pgWordSearch, QString()).toString(), "SUI");
    EXPECT_TRUE(mensagem.contains(QStringLiteral("destino_abate"))) << mensagem.toStdString();
    // The module's title, whatever the host program is called.
    EXPECT_EQ(titulo, QStringLiteral("Rastreabilidade Sintese da Desossa"));
}

TEST_F(PesquisaGlobal7Test, LettersOnANumberColumnAreRefusedAndTheListStays) {
    QString mensagem;
    test::duranteModal(&dlg, [&] {
        dlg.RadioIdentico->setChecked(true);
        test::fechaProximaMensagem(&mensagem);
        // The text is checked against the column's type before a statement is built. That is why
        // the four rows stay, whereas a search refused by the server empties the grid.
        busca(QStringLiteral("id_destino_abate"), QStringLiteral(">"), QStringLiteral("abc"));
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(coluna(0), QStringList({"BOV", "BUB", "OVI", "SUI"}));
        EXPECT_EQ(dlg.querySql()[4], kMarcaOrderBy);  // no statement with the text ran
        dlg.B_CancelaClick();
    });
    dlg.Open(kDestinos, 1, 1, 1, pgWordSearch, QString());
    EXPECT_EQ(mensagem, QStringLiteral("\"abc\" não é um número: a coluna \"id_destino_abate\" só "
                                       "aceita números."));
}

TEST_F(PesquisaGlobal7Test, OkAfterAFailedSearchReturnsNull) {
    test::duranteModal(&dlg, [&] {
        test::fechaProximaMensagem(nullptr);
        banco.exec(QStringLiteral("REVOKE SELECT ON zenta_pec.destino_abate FROM zenta_user"));
        busca(QStringLiteral("descricao"), QStringLiteral("Contendo"), QStringLiteral("o"));
        // The failed search left no current row, so OK yields null rather than an error or a row
        // from the earlier list.
        dlg.B_OKClick();
    });
    EXPECT_TRUE(dlg.Open(kDestinos, 3, 1, 1, pgWordSearch, QString()).isNull());
}

TEST_F(PesquisaGlobal7Test, OpeningFailuresReachTheCaller) {
    // The statement fails while the dialog is opening, so the error goes to the caller as an
    // exception and not into a message; the dialog must not be left showing.
    EXPECT_THROW(dlg.Open(QStringLiteral("select * from tabela_que_nao_existe"), 1, 1, 1,
                          pgWordSearch, QString()),
                 ModuleError);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Not re-entrant: a second Open while showing fails and leaves the first call intact.
    test::duranteModal(&dlg, [&] {
        // The inner call must throw without touching the outer one's data: the four rows are still
        // listed, and OK still works.
        EXPECT_THROW(dlg.Open(kDestinos, 1, 1, 1, pgSingle, QString()), ModuleError);
        EXPECT_EQ(dlg.DBGrid1->model()->rowCount(), 4);
        dlg.B_OKClick();
    });
    // The statement has three columns, so return column 4 does not exist. The list opens normally
    // and the outer Open throws, yet the data must still be closed afterwards.
    EXPECT_THROW(dlg.Open(kDestinos, 4, 1, 1, pgWordSearch, QString()), ModuleError);
    EXPECT_FALSE(dlg.dados().isActive());
}

}  // namespace
}  // namespace desossa
