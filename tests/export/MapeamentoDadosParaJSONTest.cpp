/*
 * Checks the tables that tie data set columns to JSON keys, and the list type that holds them. The
 * lists are reached through global pointers that are set when the library loads, cleared by
 * liberaMapeamentos and filled again by criaMapeamentos. Most tests walk a table of expected
 * lists, entries or lookups and compare it with those globals. The release test changes this
 * shared state, so it has to rebuild the lists before it ends or the others would meet null
 * pointers.
 */
#include "engine/core/ModuleError.h"
#include "export/UMapeamentoDadosParaJSON.h"

#include <gtest/gtest.h>
#include <array>
#include <type_traits>

namespace desossa {
namespace {

// Holds the address of the global pointer, not the pointer's value, because release and rebuild
// change it. Reading through lista gives the current list, or null after a release.
struct ListaNomeada {
    const char* nome;
    const TListaMapeamento* const* lista;
    int tamanho;
};

// Every list with the number of entries it must hold.
const std::array<ListaNomeada, 8> kListas{{
    {"MapeamentoLoteAbate", &MapeamentoLoteAbate, 36},
    {"MapeamentoNotaFiscalProdutor", &MapeamentoNotaFiscalProdutor, 3},
    {"MapeamentoAnimalAbate", &MapeamentoAnimalAbate, 23},
    {"MapeamentoPesagemCarcacaLote", &MapeamentoPesagemCarcacaLote, 5},
    {"MapeamentoPesagemCarcaca", &MapeamentoPesagemCarcaca, 4},
    {"MapeamentoCarcacaLote", &MapeamentoCarcacaLote, 4},
    {"MapeamentoFaixaLote", &MapeamentoFaixaLote, 8},
    {"MapeamentoLadoCarcaca", &MapeamentoLadoCarcaca, 4},
}};

TEST(ExportTipoCampo, IsOneByteWithFixedOrdinals) {
    // Size and underlying type are checked when compiling, so a change of either stops the build
    // before any test runs.
    static_assert(sizeof(TJSONTipoCampo) == 1);
    static_assert(std::is_same_v<std::underlying_type_t<TJSONTipoCampo>, std::uint8_t>);
    // The numbers are part of the contract: inserting a kind in the middle would shift the ones
    // after it and fail here.
    EXPECT_EQ(tpString, 0);
    EXPECT_EQ(tpNumeric, 1);
    EXPECT_EQ(tpInteger, 2);
    EXPECT_EQ(tpBoolean, 3);
    EXPECT_EQ(tpDate, 4);
    EXPECT_EQ(tpDateTime, 5);
    EXPECT_EQ(tpMoney, 6);
}

TEST(ExportMapeamentos, AreBuiltWhenTheLibraryLoadsWithTheirCounts) {
    int total = 0;
    for (const ListaNomeada& l : kListas) {
        SCOPED_TRACE(l.nome);
        // Ends the test on a missing list, since the next line would dereference null.
        ASSERT_NE(*l.lista, nullptr);
        EXPECT_EQ((*l.lista)->count(), l.tamanho);
        total += (*l.lista)->count();
    }
    // 36 + 3 + 23 + 5 + 4 + 4 + 8 + 4 = 87; the release test below relies on the same total.
    EXPECT_EQ(total, 87);
}

// append takes the name and the entry separately, so the two could disagree; lookups by name would
// then lead to an entry for another column.
TEST(ExportMapeamentos, EachPairIsNamedAfterItsEntrysColumn) {
    for (const ListaNomeada& l : kListas) {
        SCOPED_TRACE(l.nome);
        const TListaMapeamento& lista = **l.lista;
        for (int i = 0; i < lista.count(); ++i) {
            ASSERT_NE(lista.entrada(i), nullptr);
            EXPECT_EQ(lista.nome(i), lista.entrada(i)->NomeColunaDataSet());
        }
    }
}

// One expected entry: where it stands, the column it reads, the key it writes and its kind. The
// list is again held through the address of its global pointer.
struct EntradaEsperada {
    const TListaMapeamento* const* lista;
    int posicao;  // 1-based, as the tables number them
    const char* coluna;
    const char* chave;
    TJSONTipoCampo tipo;
};

// First, last and every kind of each list, plus the blank columns of list 1.
const EntradaEsperada kAmostra[] = {
    {&MapeamentoLoteAbate, 1, "NUMERO_ORDEM_PRODUCAO", "nr_op", tpString},
    {&MapeamentoLoteAbate, 2, "DATA_ABATE", "dt_abate", tpDate},
    {&MapeamentoLoteAbate, 7, " ", "faz_num_lar_lau", tpString},
    {&MapeamentoLoteAbate, 8, " ", "faz_num_licenca_ambiental", tpString},
    {&MapeamentoLoteAbate, 9, " ", "faz_num_licenca_operacao", tpString},
    {&MapeamentoLoteAbate, 11, " ", "faz_num_sisbov", tpString},
    {&MapeamentoLoteAbate, 16, "ID_LOTE_ECOTRACE", "nr_lote_abate", tpString},
    {&MapeamentoLoteAbate, 21, "QUANTIDADE", "qtde", tpInteger},
    {&MapeamentoLoteAbate, 29, "DATA_NASCIMENTO_FORNECEDOR", "prod_dt_nascimento", tpDate},
    {&MapeamentoLoteAbate, 34, "E_MAIL", "prod_email", tpString},
    {&MapeamentoLoteAbate, 35, " ", "dt_alteracao_escala", tpDate},
    {&MapeamentoLoteAbate, 36, "NUMERO_MONITORAMENTO_TAC", "id_monitoramento", tpString},
    {&MapeamentoNotaFiscalProdutor, 1, "CHAVE_ACESSO", "chave", tpString},
    {&MapeamentoNotaFiscalProdutor, 2, "NUMERO_NOTA_FISCAL_PRODUTOR", "numero", tpString},
    {&MapeamentoNotaFiscalProdutor, 3, "SERIE", "serie", tpString},
    {&MapeamentoAnimalAbate, 1, "id_acabamento", "in_id_acabamento", tpInteger},
    {&MapeamentoAnimalAbate, 3, "id_contusao", "in_flag_contusao", tpInteger},
    {&MapeamentoAnimalAbate, 4, "data_abate", "in_dt_abate", tpDate},
    {&MapeamentoAnimalAbate, 6, "id_destino_mercado", "in_id_destino_mercado", tpNumeric},
    {&MapeamentoAnimalAbate, 10, "id_empresa_abate", "in_id_empresa_abate", tpString},
    {&MapeamentoAnimalAbate, 21, "peso", "in_peso", tpNumeric},
    {&MapeamentoAnimalAbate, 22, "in_dif", "in_dif", tpString},
    {&MapeamentoAnimalAbate, 23, "cod_barra_ind", "in_cod_barra_ind", tpString},
    {&MapeamentoPesagemCarcacaLote, 1, "DATA_ABATE", "in_dt_abate", tpDate},
    {&MapeamentoPesagemCarcacaLote, 2, "SEQUENCIA", "in_nr_sequencial", tpInteger},
    {&MapeamentoPesagemCarcacaLote, 3, "CARCACA", "in_nr_banda", tpInteger},
    {&MapeamentoPesagemCarcacaLote, 4, "PESO", "in_peso", tpNumeric},
    {&MapeamentoPesagemCarcacaLote, 5, "ID_LOTE_ECOTRACE", "in_nr_lote_abate", tpString},
    {&MapeamentoPesagemCarcaca, 1, "DATA_ABATE", "in_dt_abate", tpDate},
    {&MapeamentoPesagemCarcaca, 4, "PESO", "in_peso", tpNumeric},
    {&MapeamentoCarcacaLote, 3, "CARCACA", "in_nr_banda", tpInteger},
    {&MapeamentoCarcacaLote, 4, "ID_LOTE_ECOTRACE", "in_nr_lote_abate", tpString},
    {&MapeamentoFaixaLote, 1, "data_abate", "v_dt_abate", tpDate},
    {&MapeamentoFaixaLote, 4, "forn_nfs", "v_forn_nfes", tpString},
    {&MapeamentoFaixaLote, 6, "nr_sequencial", "v_nr_sequencial", tpInteger},
    {&MapeamentoFaixaLote, 8, "id_escala_abate", "v_nr_escala_abate", tpInteger},
    {&MapeamentoLadoCarcaca, 1, "dt_abate", "in_dt_abate", tpDate},
    {&MapeamentoLadoCarcaca, 3, "nr_lote_abate", "in_nr_lote_abate", tpString},
    {&MapeamentoLadoCarcaca, 4, "nr_lado", "in_nr_lado", tpInteger},
};

TEST(ExportMapeamentos, HoldTheirEntriesInTableOrderWithTheirKinds) {
    for (const EntradaEsperada& e : kAmostra) {
        SCOPED_TRACE(testing::Message() << e.chave << " at " << e.posicao);
        // Positions in the table count from 1 and the list from 0: position 4 of
        // MapeamentoLadoCarcaca is entrada(3), the column nr_lado.
        const TDeDadosParaJSON* entrada = (*e.lista)->entrada(e.posicao - 1);
        EXPECT_EQ((*e.lista)->nome(e.posicao - 1), QString::fromLatin1(e.coluna));
        EXPECT_EQ(entrada->NomeColunaDataSet(), QString::fromLatin1(e.coluna));
        EXPECT_EQ(entrada->NomeColunaAPI(), QString::fromLatin1(e.chave));
        EXPECT_EQ(entrada->TipoDoCampoJSON(), e.tipo);
    }
}

TEST(ExportMapeamentos, KeyPrefixesAndColumnCaseFollowEachRecord) {
    // Stops at the first key without the prefix. An empty list would give true, so the entry
    // counts have to be checked elsewhere, as the load test does.
    const auto todasAsChaves = [](const TListaMapeamento& lista, const QString& prefixo) {
        for (int i = 0; i < lista.count(); ++i) {
            if (!lista.entrada(i)->NomeColunaAPI().startsWith(prefixo)) return false;
        }
        return true;
    };
    EXPECT_TRUE(todasAsChaves(*MapeamentoAnimalAbate, QStringLiteral("in_")));
    EXPECT_TRUE(todasAsChaves(*MapeamentoFaixaLote, QStringLiteral("v_")));

    for (const ListaNomeada& l : kListas) {
        SCOPED_TRACE(l.nome);
        const TListaMapeamento& lista = **l.lista;
        // Compares addresses, not contents: these three lists keep their column names in lower
        // case and the others in upper case.
        const bool minusculas = &lista == MapeamentoAnimalAbate || &lista == MapeamentoFaixaLote ||
                                &lista == MapeamentoLadoCarcaca;
        for (int i = 0; i < lista.count(); ++i) {
            const QString& nome = lista.nome(i);
            // A name is compared with itself converted to the expected case. The blank names in
            // MapeamentoLoteAbate pass too, since a space has no case.
            EXPECT_EQ(nome, minusculas ? nome.toLower() : nome.toUpper());
        }
    }
}

// The five stand at positions 7, 8, 9, 11 and 35. They have no source column but keep their place,
// so their keys still appear in the record.
TEST(ExportMapeamentos, ListOneKeepsItsFiveBlankColumns) {
    int brancos = 0;
    for (int i = 0; i < MapeamentoLoteAbate->count(); ++i) {
        if (MapeamentoLoteAbate->nome(i) == QStringLiteral(" ")) ++brancos;
    }
    EXPECT_EQ(brancos, 5);
}

TEST(ExportMapeamentos, LookupOfTheBlankNameFindsTheFirstBlankEntry) {
    // Position 7 counted from 1 is index 6. The other blank entries share the name and cannot be
    // reached by lookup, only by index.
    EXPECT_EQ(MapeamentoLoteAbate->indexOf(QStringLiteral(" ")), 6);
    const TDeDadosParaJSON* entrada = MapeamentoLoteAbate->procura(QStringLiteral(" "));
    ASSERT_NE(entrada, nullptr);
    EXPECT_EQ(entrada->NomeColunaAPI(), QStringLiteral("faz_num_lar_lau"));
    // The empty name is not the blank one.
    EXPECT_EQ(MapeamentoLoteAbate->indexOf(QString()), -1);
}

// A name to look up and the index it must give, counted from 0 unlike the positions above.
struct Procura {
    const TListaMapeamento* const* lista;
    const char* nome;
    int indice;  // -1: absent
};

// Besides mixed case, the cases cover near misses: "PES" is only the start of PESO and "PESO " has
// a trailing blank, so neither a prefix match nor trimming may take place.
const Procura kProcuras[] = {
    {&MapeamentoPesagemCarcacaLote, "peso", 3},
    {&MapeamentoPesagemCarcacaLote, "Id_Lote_Ecotrace", 4},
    {&MapeamentoLadoCarcaca, "NR_LADO", 3},
    {&MapeamentoAnimalAbate, "DATA_ABATE", 3},
    {&MapeamentoLoteAbate, "data_abate", 1},
    {&MapeamentoLoteAbate, "e_mail", 33},
    {&MapeamentoLoteAbate, "faz_num_lar_lau", -1},  // an API key is not a column name
    {&MapeamentoPesagemCarcaca, "ID_LOTE_ECOTRACE", -1},
    {&MapeamentoPesagemCarcaca, "PES", -1},
    {&MapeamentoPesagemCarcaca, "PESO ", -1},
};

TEST(ExportMapeamentos, LookupIgnoresCaseAndNothingElse) {
    for (const Procura& p : kProcuras) {
        SCOPED_TRACE(p.nome);
        const QString nome = QString::fromLatin1(p.nome);
        EXPECT_EQ((*p.lista)->indexOf(nome), p.indice);
        const TDeDadosParaJSON* entrada = (*p.lista)->procura(nome);
        // The two lookups must agree: procura answers an absent name with null, while entrada(-1)
        // would throw, so the cases are checked apart.
        if (p.indice < 0) {
            EXPECT_EQ(entrada, nullptr);
        } else {
            EXPECT_EQ(entrada, (*p.lista)->entrada(p.indice));
        }
    }
}

// "col" and "COL" are the same name to a lookup, yet both stay in the list, so count is 3. Index
// access returns the very objects that were appended, shown by comparing addresses.
TEST(ExportLista, KeepsOrderAndDuplicatesAndFindsTheFirst) {
    TDeDadosParaJSON a(QStringLiteral("col"), QStringLiteral("a"), tpString);
    TDeDadosParaJSON b(QStringLiteral("outra"), QStringLiteral("b"), tpInteger);
    TDeDadosParaJSON c(QStringLiteral("COL"), QStringLiteral("c"), tpDate);
    TListaMapeamento lista;
    lista.append(a.NomeColunaDataSet(), &a);
    lista.append(b.NomeColunaDataSet(), &b);
    lista.append(c.NomeColunaDataSet(), &c);
    ASSERT_EQ(lista.count(), 3);
    EXPECT_EQ(lista.entrada(0), &a);
    EXPECT_EQ(lista.entrada(1), &b);
    EXPECT_EQ(lista.entrada(2), &c);
    // "Col" matches the first and the third entry, and the lower index wins.
    EXPECT_EQ(lista.procura(QStringLiteral("Col")), &a);
    EXPECT_EQ(lista.indexOf(QStringLiteral("COL")), 0);
}

TEST(ExportLista, RefusesAnIndexOutsideTheList) {
    // The list has 4 entries, so 0 to 3 are valid and 4 is the first index past the end. Both
    // accessors must check the range themselves.
    for (int indice : {-1, 4, 5, 1000}) {
        EXPECT_THROW((void)MapeamentoLadoCarcaca->entrada(indice), ModuleError) << indice;
        EXPECT_THROW((void)MapeamentoLadoCarcaca->nome(indice), ModuleError) << indice;
    }
}

TEST(ExportMapeamentos, ReleaseLeavesNothingAllocatedAndRebuildRestoresThem) {
    // Taken as a baseline because other entries may be alive besides those of the lists; the
    // checks below look at the difference.
    const int antes = TDeDadosParaJSON::instanciasVivas();
    // Fails before anything is released, so the shared lists stay intact for the other tests.
    ASSERT_GE(antes, 87);

    liberaMapeamentos();
    for (const ListaNomeada& l : kListas) EXPECT_EQ(*l.lista, nullptr) << l.nome;
    // Exactly the 87 entries of the lists are destroyed, so none leaks and no other entry is
    // touched.
    EXPECT_EQ(TDeDadosParaJSON::instanciasVivas(), antes - 87);
    liberaMapeamentos();  // a second release is harmless
    EXPECT_EQ(TDeDadosParaJSON::instanciasVivas(), antes - 87);

    // From here the globals point to new lists; a pointer to a list or entry kept from before the
    // release would dangle.
    criaMapeamentos();
    criaMapeamentos();  // a second build does not duplicate
    // Two builds give back the 87 entries once; a second set would make the count antes + 87.
    EXPECT_EQ(TDeDadosParaJSON::instanciasVivas(), antes);
    int total = 0;
    for (const ListaNomeada& l : kListas) {
        ASSERT_NE(*l.lista, nullptr) << l.nome;
        EXPECT_EQ((*l.lista)->count(), l.tamanho) << l.nome;
        total += (*l.lista)->count();
    }
    EXPECT_EQ(total, 87);
    // Counts alone would not show a wrong order: the first blank entry must again be the one at
    // position 7.
    EXPECT_EQ(MapeamentoLoteAbate->procura(QStringLiteral(" "))->NomeColunaAPI(),
              QStringLiteral("faz_num_lar_lau"));
}

}  // namespace
}  // namespace desossa
