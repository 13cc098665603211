#include "data/SqlCatalogue.h"
#include "engine/core/ModuleError.h"
#include "lookup/C_PesquisaGlobal7Report.h"

#include "PesquisaFixture.h"
#include "lookup/PesquisaModelo.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace desossa {
namespace {

// The report's destination statement, as the module sends it to this database.
const QString kDestinos = sqlText("PesquisaDestino", SqlDialect::PostgreSql);

const QString kQuatroColunas = QStringLiteral(
    "select 0 sel, d.sigla, d.descricao, d.tipo_destino, d.id_destino_abate "
    "from zenta_pec.destino_abate d order by d.sigla");
const QString kDuasColunas = QStringLiteral(
    "select 0 sel, d.sigla, d.descricao from zenta_pec.destino_abate d order by d.sigla");

class PesquisaGlobal7ReportTest : public ::testing::Test, public test::PesquisaFixture {
protected:
    // The grid's rows, view column `c`, as shown.
    QStringList coluna(int c) const {
        QStringList r;
        auto* m = dlg.cxGrid1->model();
        for (int i = 0; i < m->rowCount(); ++i) r << m->index(i, c).data().toString();
        return r;
    }
    void marca(int linha) {
        dlg.cxGrid1->model()->setData(dlg.cxGrid1->model()->index(linha, 0), Qt::Checked,
                                      Qt::CheckStateRole);
    }
    std::optional<QStringList> abre(const QString& sql, bool multi, std::function<void()> acao) {
        dlg.parametrosPesquisa.Sql = sql;
        dlg.parametrosPesquisa.utilizaMultiplasSelecao = multi;
        test::duranteModal(&dlg, std::move(acao));
        return dlg.Open();
    }
    QList<bool> visiveis() const {
        QList<bool> r;
        for (int c = 0; c < TF_PesquisaGlobal7Report::kColunasVisao; ++c)
            r << !dlg.cxGrid1->isColumnHidden(c);
        return r;
    }

    TF_PesquisaGlobal7Report dlg;
};

TEST_F(PesquisaGlobal7ReportTest, OpeningDetectsTheActiveFlagAndFiltersByIt) {
    const auto r = abre(kDestinos, true, [&] {
        EXPECT_EQ(dlg.parametrosPesquisa.nomeCampoAtivo, QStringLiteral("ATIVO"));
        EXPECT_TRUE(dlg.pnlAtivo->isVisible());
        EXPECT_TRUE(dlg.pnlMultiplasSelecao->isVisible());
        EXPECT_EQ(dlg.ComboBox1->count(), 2);
        EXPECT_EQ(dlg.ComboBox1->currentText(), QStringLiteral("Descrição"));
        EXPECT_EQ(dlg.ComboBox2->currentText(), QStringLiteral("Contendo"));
        EXPECT_EQ(dlg.querySql().first(), QStringLiteral("SELECT T.*  FROM ("));
        EXPECT_EQ(dlg.querySql()[2], QStringLiteral(") T "));
        EXPECT_EQ(dlg.querySql().last(), QStringLiteral(" AND \"ATIVO\" = 1 "));
        EXPECT_EQ(coluna(1), QStringList({"BOV", "BUB", "OVI"}));
        EXPECT_EQ(visiveis(), QList<bool>({true, true, true, false, false, false, false, false,
                                           false, false, false}));
        EXPECT_EQ(dlg.cxGrid1->model()->headerData(0, Qt::Horizontal).toString(), QString());
        EXPECT_EQ(dlg.cxGrid1->model()->headerData(2, Qt::Horizontal).toString(),
                  QStringLiteral("Descrição"));
        EXPECT_TRUE(dlg.larguraAutomatica());
        marca(1);
        marca(2);
        dlg.B_OKClick();
    });
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, QStringList({"BUB", "OVI"}));
    // Accepted: the parameters are back to their defaults, the data is gone.
    EXPECT_TRUE(dlg.parametrosPesquisa.Sql.isEmpty());
    EXPECT_FALSE(dlg.parametrosPesquisa.utilizaMultiplasSelecao);
    EXPECT_TRUE(dlg.parametrosPesquisa.nomeCampoAtivo.isEmpty());
    EXPECT_FALSE(dlg.dados().isActive());
}

TEST_F(PesquisaGlobal7ReportTest, ActiveInactiveBoxesAndRowColours) {
    QString mensagem;
    const auto r = abre(kDestinos, true, [&] {
        // Both ticked: no filter, inactive rows in red, the focused row white on navy.
        dlg.chkInativos->setChecked(true);
        dlg.chkInativosClick();
        EXPECT_EQ(dlg.querySql().last(), QString());
        EXPECT_EQ(coluna(1), QStringList({"BOV", "BUB", "OVI", "SUI"}));
        auto* m = dlg.cxGrid1->model();
        EXPECT_EQ(m->index(3, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        EXPECT_EQ(m->index(1, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        EXPECT_EQ(m->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
        EXPECT_EQ(m->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(10, 36, 106));
        // Only inactive: one row, yet a box's search never accepts.
        dlg.chkAtivos->setChecked(false);
        dlg.chkAtivosClick();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.querySql().last(), QStringLiteral(" AND \"ATIVO\" = 0 "));
        EXPECT_EQ(coluna(1), QStringList({"SUI"}));
        // Neither: the message, and the rows stay as they were.
        dlg.chkInativos->setChecked(false);
        test::fechaProximaMensagem(&mensagem);
        dlg.chkInativosClick();
        EXPECT_EQ(coluna(1), QStringList({"SUI"}));
        EXPECT_FALSE(dlg.chkAtivos->isChecked());
        dlg.Cancela1Click();
    });
    EXPECT_FALSE(r.has_value());
    EXPECT_EQ(mensagem, QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
    // Cancelled: the next call starts from the defaults.
    EXPECT_TRUE(dlg.parametrosPesquisa.Sql.isEmpty());
    EXPECT_EQ(dlg.parametrosPesquisa.DefaultField.toInt(), 2);
    EXPECT_EQ(dlg.parametrosPesquisa.DefaultOperator.toInt(), 3);
}

TEST_F(PesquisaGlobal7ReportTest, WhatOkReturns) {
    // A search that finds one row accepts it, unticked.
    auto r = abre(kDestinos, true, [&] {
        dlg.ComboBox1->setCurrentText(QStringLiteral("Destino"));
        dlg.ComboBox2->setCurrentText(QStringLiteral("Iniciado"));
        dlg.Word_Search->setText(QStringLiteral("bu"));
        dlg.Word_SearchKeyDown(Qt::Key_Enter);
    });
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, QStringList({"BUB"}));

    // Several rows, none ticked: an empty list, not none. (The call opens on the last search;
    // an empty one lists every row again.)
    r = abre(kDestinos, true, [&] {
        EXPECT_EQ(coluna(1), QStringList({"BUB"}));
        dlg.Word_Search->clear();
        dlg.B_LocalizaClick();
        dlg.OK1Click();
    });
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->isEmpty());

    // Double click ticks the current row and accepts.
    r = abre(kDestinos, true, [&] {
        marca(0);
        dlg.cxGrid1->setCurrentIndex(dlg.cxGrid1->model()->index(2, 1));
        dlg.cxGrid1DBTableView1DblClick();
    });
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, QStringList({"BOV", "OVI"}));

    // The ticking buttons.
    r = abre(kDestinos, true, [&] {
        dlg.b_SelecionarTodosClick();
        dlg.b_DesmarcarTodosClick();
        marca(1);
        dlg.b_InverterSelecaoClick();
        EXPECT_EQ(dlg.cxGrid1->currentIndex().row(), 0);
        dlg.B_OKClick();
    });
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, QStringList({"BOV", "OVI"}));
    r = abre(kDestinos, true, [&] {
        dlg.b_SelecionarTodosClick();
        dlg.B_OKClick();
    });
    EXPECT_EQ(r.value_or(QStringList()), QStringList({"BOV", "BUB", "OVI"}));
}

TEST_F(PesquisaGlobal7ReportTest, TitleClickSortsInMemoryOnly) {
    const auto r = abre(kDestinos, true, [&] {
        const QStringList antes = dlg.querySql();
        QHeaderView* titulos = dlg.cxGrid1->horizontalHeader();
        const QPoint meio(titulos->sectionViewportPosition(2) + titulos->sectionSize(2) / 2,
                          titulos->height() / 2);
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {}, meio);  // Descrição
        dlg.chkInativos->setChecked(true);
        dlg.chkInativosClick();
        EXPECT_EQ(coluna(1), QStringList({"BUB", "OVI", "SUI", "BOV"}));
        EXPECT_EQ(dlg.querySql().mid(0, 5), antes.mid(0, 5));
        EXPECT_FALSE(dlg.querySql().join(u' ').contains(QStringLiteral("ORDER BY \"")));
        // Double click on the shown second row (OVI), with BOV ticked already.
        marca(3);
        dlg.cxGrid1->setCurrentIndex(dlg.cxGrid1->model()->index(1, 1));
        dlg.cxGrid1DBTableView1DblClick();
    });
    // The list keeps the statement's order.
    EXPECT_EQ(r.value_or(QStringList()), QStringList({"BOV", "OVI"}));
    // The next call shows the statement's order again.
    abre(kDestinos, true, [&] {
        EXPECT_EQ(coluna(1), QStringList({"BOV", "BUB", "OVI"}));
        dlg.B_CancelaClick();
    });
}

TEST_F(PesquisaGlobal7ReportTest, SingleRowModeReturnsTheFirstColumnOfTheCurrentRow) {
    const auto r =
        abre(QStringLiteral("select d.sigla, d.descricao from zenta_pec.destino_abate "
                            "d where d.sigla <> 'SUI' order by d.sigla"),
             false, [&] {
                 EXPECT_FALSE(dlg.pnlMultiplasSelecao->isVisible());
                 EXPECT_FALSE(dlg.pnlAtivo->isVisible());
                 EXPECT_EQ(visiveis(), QList<bool>({false, true, true, false, false, false, false,
                                                    false, false, false, false}));
                 EXPECT_EQ(dlg.ComboBox1->currentText(), QStringLiteral("descricao"));
                 dlg.cxGrid1->setCurrentIndex(dlg.cxGrid1->model()->index(1, 1));
                 dlg.B_OKClick();
             });
    EXPECT_EQ(r.value_or(QStringList()), QStringList({"BUB"}));
}

TEST_F(PesquisaGlobal7ReportTest, ColumnsFollowEachCallsStatement) {
    const QList<bool> quatro = {true,  true,  true,  true,  true, false,
                                false, false, false, false, false};
    const QList<bool> duas = {true,  true,  true,  false, false, false,
                              false, false, false, false, false};
    abre(kQuatroColunas, true, [&] {
        EXPECT_EQ(visiveis(), quatro);
        EXPECT_FALSE(dlg.larguraAutomatica());
        EXPECT_EQ(dlg.ComboBox1->count(), 4);
        EXPECT_FALSE(dlg.pnlAtivo->isVisible());
        dlg.B_CancelaClick();
    });
    abre(kDuasColunas, true, [&] {
        EXPECT_EQ(visiveis(), duas);
        EXPECT_TRUE(dlg.larguraAutomatica());
        dlg.B_CancelaClick();
    });
    abre(kQuatroColunas, true, [&] {
        EXPECT_EQ(visiveis(), quatro);
        EXPECT_EQ(coluna(4), QStringList({"1", "2", "4", "3"}));
        dlg.B_CancelaClick();
    });
}

// The search belongs to the lookup it ran in: the lookup opens on the last search that ran in
// it, with its column, comparison and case, whatever other lookups ran meanwhile; a lookup not
// searched yet opens on its whole list. A lookup is what it lists: the orders' statement, whose
// text follows the dates, keeps its search when the dates change.
TEST_F(PesquisaGlobal7ReportTest, EachLookupKeepsItsOwnLastSearch) {
    abre(kDestinos, true, [&] {
        dlg.ComboBox1->setCurrentText(QStringLiteral("Destino"));
        dlg.ComboBox2->setCurrentText(QStringLiteral("Iniciado"));
        dlg.RadioIdentico->setChecked(true);
        dlg.Word_Search->setText(QStringLiteral("B"));
        dlg.B_LocalizaClick();
        EXPECT_EQ(coluna(1), QStringList({"BOV", "BUB"}));
        // Typed and chosen but not searched: not what the next opening shows.
        dlg.Word_Search->setText(QStringLiteral("ovi"));
        dlg.ComboBox1->setCurrentText(QStringLiteral("Descrição"));
        dlg.RadioMaiuscula->setChecked(true);
        dlg.B_CancelaClick();
    });
    const auto voltaBusca = [&] {
        EXPECT_EQ(dlg.Word_Search->selectedText(), QStringLiteral("B"));
        EXPECT_EQ(dlg.ComboBox1->currentText(), QStringLiteral("Destino"));
        EXPECT_EQ(dlg.ComboBox2->currentText(), QStringLiteral("Iniciado"));
        EXPECT_TRUE(dlg.RadioIdentico->isChecked());
        EXPECT_EQ(coluna(1), QStringList({"BOV", "BUB"}));
        dlg.B_CancelaClick();
    };
    abre(kDestinos, true, voltaBusca);
    // Another lookup, opened and cancelled, then searched: it opens on its own list, and its
    // search stays its own.
    abre(kDuasColunas, true, [&] {
        EXPECT_EQ(dlg.Word_Search->text(), QString());
        EXPECT_EQ(dlg.ComboBox1->currentText(), QStringLiteral("descricao"));
        EXPECT_EQ(dlg.ComboBox2->currentText(), QStringLiteral("Contendo"));
        EXPECT_EQ(coluna(1), QStringList({"BOV", "BUB", "OVI", "SUI"}));
        dlg.B_CancelaClick();
    });
    abre(kDestinos, true, voltaBusca);
    abre(kDuasColunas, true, [&] {
        dlg.RadioMaiuscula->setChecked(true);
        dlg.Word_Search->setText(QStringLiteral("ino"));
        dlg.B_LocalizaClick();
        EXPECT_EQ(coluna(1), QStringList({"BOV", "BUB", "OVI"}));
        dlg.B_CancelaClick();
    });
    abre(kDestinos, true, voltaBusca);
    abre(kDuasColunas, true, [&] {
        EXPECT_EQ(dlg.Word_Search->text(), QStringLiteral("ino"));
        dlg.B_CancelaClick();
    });
    // The same lookup written another way (as the orders' statement is for other dates).
    abre(kDestinos + QStringLiteral(" "), true, voltaBusca);
}

TEST_F(PesquisaGlobal7ReportTest, AtItsSmallestTheSearchBoxStillTakesAnOrderNumber) {
    abre(kDestinos, true, [&] {
        dlg.resize(1, 1);
        dlg.layout()->activate();
        const int digitos =
            dlg.Word_Search->fontMetrics().horizontalAdvance(QStringLiteral("00000000000000"));
        EXPECT_GE(dlg.Word_Search->width(), digitos) << dlg.Word_Search->width();
        dlg.B_CancelaClick();
    });
}

TEST_F(PesquisaGlobal7ReportTest, LocalizarOnAnEmptyBoxBringsTheListBack) {
    abre(kDestinos, true, [&] {
        dlg.Word_Search->setText(QStringLiteral("100031"));
        dlg.B_LocalizaClick();
        EXPECT_EQ(coluna(1), QStringList());
        dlg.Word_Search->clear();
        ASSERT_TRUE(dlg.B_Localiza->isEnabled());
        dlg.B_Localiza->click();
        EXPECT_EQ(coluna(1), QStringList({"BOV", "BUB", "OVI"}));
        dlg.B_CancelaClick();
    });
}

TEST_F(PesquisaGlobal7ReportTest, OpeningSearchThatFindsOneRowDoesNotAccept) {
    // Searched in the dialog, one row accepts at once; the opening search of the next call
    // finds it again and waits.
    auto r = abre(kDestinos, true, [&] {
        dlg.Word_Search->setText(QStringLiteral("zebu"));
        dlg.B_LocalizaClick();
    });
    EXPECT_EQ(r.value_or(QStringList()), QStringList({"BOV"}));
    r = abre(kDestinos, true, [&] {
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(coluna(1), QStringList({"BOV"}));
        dlg.B_CancelaClick();
    });
    EXPECT_FALSE(r.has_value());
}

TEST_F(PesquisaGlobal7ReportTest, FlagNamedInsideAnotherWordStillTurnsTheFilterOn) {
    QString mensagem;
    test::fechaProximaMensagem(&mensagem);
    abre(QStringLiteral("select 0 sel, sigla, descricao, inativo from (select d.sigla, "
                        "d.descricao, 0 as inativo from zenta_pec.destino_abate d) x"),
         true, [&] {
             EXPECT_EQ(dlg.parametrosPesquisa.nomeCampoAtivo, QStringLiteral("ATIVO"));
             EXPECT_TRUE(dlg.pnlAtivo->isVisible());
             dlg.B_CancelaClick();
         });
    // The opening search names a column the statement lacks: the server's error is shown.
    EXPECT_TRUE(mensagem.contains(QStringLiteral("ativo"), Qt::CaseInsensitive))
        << mensagem.toStdString();
}

// A failure while listing reaches the caller (whose handler shows it); one while reading the
// ticks is shown, and the values read so far are the result.
TEST_F(PesquisaGlobal7ReportTest, FailuresInsideOpenReachTheUser) {
    QString onze = QStringLiteral("select 0 sel");
    for (int i = 1; i <= 11; ++i) onze += QStringLiteral(", %1 c%1").arg(i);
    struct Caso {
        QString sql;
        const char* mensagem;
    };
    const Caso casos[] = {
        {QStringLiteral("select * from tabela_que_nao_existe"), "tabela_que_nao_existe"},
        // Eleven data columns do not fit the view.
        {onze, "A pesquisa tem mais colunas que a grade"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        dlg.parametrosPesquisa.Sql = c.sql;
        dlg.parametrosPesquisa.utilizaMultiplasSelecao = true;
        try {
            dlg.Open();
            ADD_FAILURE() << "no error";
        } catch (const ModuleError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.mensagem)))
                << e.message().toStdString();
        }
        EXPECT_TRUE(dlg.parametrosPesquisa.Sql.isEmpty());
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_FALSE(dlg.dados().isActive());
    }

    // Multi selection without SEL: accepted, the ticks cannot be read; said so.
    QString mensagem;
    const auto r = abre(
        QStringLiteral("select d.sigla, d.descricao from zenta_pec.destino_abate d"), true, [&] {
            test::fechaProximaMensagem(&mensagem);
            dlg.B_OKClick();
        });
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->isEmpty());
    EXPECT_EQ(mensagem, QStringLiteral("A pesquisa não tem a coluna SEL"));
    EXPECT_TRUE(dlg.parametrosPesquisa.Sql.isEmpty());
}

// The report's production-order statement, on rows of its own.
class PesquisaOrdemProducaoTest : public ::testing::Test {
protected:
    PesquisaOrdemProducaoTest() : banco(QStringLiteral("lookup_op")), modulo(criaLinhas(banco)) {}

    static QString criaLinhas(test::ScratchDatabase& b) {
        b.exec(QStringLiteral(
            "insert into zenta_fis.empresa (codigo_empresa, nome) values (1, 'Empresa');"
            "insert into zenta_pcp.familia (id_familia, descricao) values (1, 'Familia');"
            "insert into zenta_pcp.linha_producao (id_linha_producao, descricao, "
            "codigo_empresa, tipo_processo) values (1, 'Linha', 1, 'D');"
            // Orders without a description exist in the field; the schema here requires one.
            "alter table zenta_pcp.tabela_pcp alter column descricao drop not null;"
            "insert into zenta_pcp.tabela_pcp (id_tabela_pcp, descricao, origem, "
            "data_programacao, id_linha_producao, id_familia, codigo_empresa) values "
            "(101, 'Corte A', 'P', '2024-02-10', 1, 1, 1), "
            "(102, null, 'P', '2024-02-11', 1, 1, 1), "
            "(103, 'Corte B', 'P', '2024-02-12', 1, 1, 1), "
            "(104, 'Corte C', 'P', '2024-03-12', 1, 1, 1)"));
        return b.connectionText();
    }

    test::ScratchDatabase banco;
    test::ConnectedModule modulo;
    TF_PesquisaGlobal7Report dlg;
};

TEST_F(PesquisaOrdemProducaoTest, DescriptionColumnAndContendoPreselected) {
    dlg.Word_Search->clear();
    dlg.parametrosPesquisa.Sql = QStringLiteral(
        "select /*PRG #7867*/ 0 SEL , t.Id_Tabela_Pcp \"Ordem de Produção\", t.descricao "
        "\"Descrição\" FROM zenta_pcp.tabela_pcp t, zenta_pcp.familia f  WHERE t.id_familia = "
        "f.id_familia and t.origem = 'P' and t.Data_Programacao between '01/02/2024' and "
        "'29/02/2024'   and t.Id_Tabela_Pcp not in (select numero from zenta.clausula_in where "
        "chave = 1)");
    dlg.parametrosPesquisa.utilizaMultiplasSelecao = true;
    dlg.parametrosPesquisa.DefaultField = 2;
    test::duranteModal(&dlg, [&] {
        EXPECT_EQ(dlg.ComboBox1->currentText(), QStringLiteral("Descrição"));
        EXPECT_EQ(dlg.ComboBox2->currentText(), QStringLiteral("Contendo"));
        EXPECT_FALSE(dlg.pnlAtivo->isVisible());
        QStringList ordens;
        for (int i = 0; i < dlg.cxGrid1->model()->rowCount(); ++i)
            ordens << dlg.cxGrid1->model()->index(i, 1).data().toString();
        EXPECT_EQ(ordens, QStringList({"101", "103"}));
        dlg.b_SelecionarTodosClick();
        dlg.B_OKClick();
    });
    const auto r = dlg.Open();
    EXPECT_EQ(r.value_or(QStringList()), QStringList({"101", "103"}));
}

}  // namespace
}  // namespace desossa
