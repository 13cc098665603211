/*
 * Turns constant tables of column name, service key and JSON kind into eight lists that other code
 * reads through global pointers. kListas pairs each pointer with its table; criaMapeamentos walks
 * it, has criaLista build the entries and the list over them, keeps the result in listasCriadas
 * and then publishes its address. liberaMapeamentos walks the same order, clearing each pointer
 * and then destroying what it pointed at. The static object kCicloDeVida runs the first step when
 * it is constructed and the second when it is destroyed.
 */
#include "export/UMapeamentoDadosParaJSON.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

namespace desossa {

// These pointers are constant-initialised, so the nulls are in place before kCicloDeVida's
// constructor runs and cannot overwrite what it publishes. Static initialisers in other units may
// still see nullptr, because the order between units is unspecified.
const TListaMapeamento* MapeamentoLoteAbate = nullptr;
const TListaMapeamento* MapeamentoNotaFiscalProdutor = nullptr;
const TListaMapeamento* MapeamentoAnimalAbate = nullptr;
const TListaMapeamento* MapeamentoPesagemCarcacaLote = nullptr;
const TListaMapeamento* MapeamentoPesagemCarcaca = nullptr;
const TListaMapeamento* MapeamentoCarcacaLote = nullptr;
const TListaMapeamento* MapeamentoFaixaLote = nullptr;
const TListaMapeamento* MapeamentoLadoCarcaca = nullptr;

namespace {

// Plain literals rather than QString, so that the tables can be constexpr and need no
// initialisation of their own before criaLista reads them.
struct LinhaMapeamento {
    const char* coluna;
    const char* chaveApi;
    TJSONTipoCampo tipo;
};

// A column of one blank has no source column; the key still belongs to the record.
constexpr LinhaMapeamento kLoteAbate[] = {
    {"NUMERO_ORDEM_PRODUCAO", "nr_op", tpString},
    {"DATA_ABATE", "dt_abate", tpDate},
    {"CNPJ_FRIGORIFICO", "cnpj_emp_destino", tpString},
    {"PROPRIEDADE_RURAL", "faz_nome", tpString},
    {"NUMERO_CAR", "faz_num_car", tpString},
    {"INCRA", "faz_num_incra", tpString},
    {" ", "faz_num_lar_lau", tpString},
    {" ", "faz_num_licenca_ambiental", tpString},
    {" ", "faz_num_licenca_operacao", tpString},
    {"NIRF", "faz_num_nirf", tpString},
    {" ", "faz_num_sisbov", tpString},
    {"PROPRIEDADE_ENDERECO", "faz_endereco", tpString},
    {"PROPRIEDADE_CIDADE", "faz_cidade", tpString},
    {"PROPRIEDADE_ESTADO", "faz_estado", tpString},
    {"PROPRIEDADE_CEP", "faz_cep", tpString},
    {"ID_LOTE_ECOTRACE", "nr_lote_abate", tpString},
    {"SEQUENCIA", "nr_escala_abate", tpString},
    {"SEQUENCIA_INICIAL_LOTE", "nr_seq_abate", tpString},
    {"CURRAIS", "nr_currais", tpString},
    {"SIGLA", "mercado", tpString},
    {"QUANTIDADE", "qtde", tpInteger},
    {"ESPECIE", "tipo_animal", tpString},
    {"GTAS", "gtas", tpString},
    {"NOME_PRODUTOR", "prod_nome_razaosocial", tpString},
    {"CNPJ_PROPRIEDADE", "prod_cpf_cnpj", tpString},
    {"INSCRICAO_PRODUTOR", "prod_num_ie", tpString},
    {"NUMERO_RG", "prod_rg", tpString},
    {"RG_ORGAO_EMISSOR", "prod_rg_orgaoemissor", tpString},
    {"DATA_NASCIMENTO_FORNECEDOR", "prod_dt_nascimento", tpDate},
    {"ENDERECO", "prod_endereco", tpString},
    {"CIDADE", "prod_cidade", tpString},
    {"UF", "prod_estado", tpString},
    {"CEP", "prod_cep", tpString},
    {"E_MAIL", "prod_email", tpString},
    {" ", "dt_alteracao_escala", tpDate},
    {"NUMERO_MONITORAMENTO_TAC", "id_monitoramento", tpString},
};

constexpr LinhaMapeamento kNotaFiscalProdutor[] = {
    {"CHAVE_ACESSO", "chave", tpString},
    {"NUMERO_NOTA_FISCAL_PRODUTOR", "numero", tpString},
    {"SERIE", "serie", tpString},
};

// The key is not always the column with a prefix: id_contusao goes to in_flag_contusao and
// id_escala_abate to in_nr_escala_abate, so neither name can be derived from the other.
constexpr LinhaMapeamento kAnimalAbate[] = {
    {"id_acabamento", "in_id_acabamento", tpInteger},
    {"id_conformacao", "in_id_conformacao", tpInteger},
    {"id_contusao", "in_flag_contusao", tpInteger},
    {"data_abate", "in_dt_abate", tpDate},
    {"id_destino_abate", "in_id_destino_abate", tpInteger},
    {"id_destino_mercado", "in_id_destino_mercado", tpNumeric},
    {"st_genero_animal", "in_st_genero_animal", tpString},
    {"st_forn_cpf_cnpj", "in_st_forn_cpf_cnpj", tpString},
    {"id_escala_abate", "in_nr_escala_abate", tpInteger},
    {"id_empresa_abate", "in_id_empresa_abate", tpString},
    {"st_forn_ie", "in_st_forn_ie", tpString},
    {"id_status_integracao", "in_id_status_integracao", tpInteger},
    {"nr_banda", "in_nr_banda", tpInteger},
    {"id_maturidade", "in_id_maturidade", tpInteger},
    {"nr_lote_abate", "in_nr_lote_abate", tpString},
    {"id_raca", "in_id_raca", tpInteger},
    {"nr_sequencial", "in_nr_sequencial", tpInteger},
    {"nr_sequencial_final", "in_nr_sequencial_final", tpInteger},
    {"st_sisbov", "in_st_sisbov", tpString},
    {"st_chip", "in_st_chip", tpString},
    {"peso", "in_peso", tpNumeric},
    {"in_dif", "in_dif", tpString},
    {"cod_barra_ind", "in_cod_barra_ind", tpString},
};

constexpr LinhaMapeamento kPesagemCarcacaLote[] = {
    {"DATA_ABATE", "in_dt_abate", tpDate},
    {"SEQUENCIA", "in_nr_sequencial", tpInteger},
    {"CARCACA", "in_nr_banda", tpInteger},
    {"PESO", "in_peso", tpNumeric},
    {"ID_LOTE_ECOTRACE", "in_nr_lote_abate", tpString},
};

// The same rows as kPesagemCarcacaLote without the lot; a change to a shared row has to be made in
// both tables.
constexpr LinhaMapeamento kPesagemCarcaca[] = {
    {"DATA_ABATE", "in_dt_abate", tpDate},
    {"SEQUENCIA", "in_nr_sequencial", tpInteger},
    {"CARCACA", "in_nr_banda", tpInteger},
    {"PESO", "in_peso", tpNumeric},
};

constexpr LinhaMapeamento kCarcacaLote[] = {
    {"DATA_ABATE", "in_dt_abate", tpDate},
    {"SEQUENCIA", "in_nr_sequencial", tpInteger},
    {"CARCACA", "in_nr_banda", tpInteger},
    {"ID_LOTE_ECOTRACE", "in_nr_lote_abate", tpString},
};

// Keys here start with v_ instead of in_, and forn_nfs becomes v_forn_nfes.
constexpr LinhaMapeamento kFaixaLote[] = {
    {"data_abate", "v_dt_abate", tpDate},
    {"st_forn_cpf_cnpj", "v_forn_cpf_cnpj", tpString},
    {"st_forn_ie", "v_forn_ie", tpString},
    {"forn_nfs", "v_forn_nfes", tpString},
    {"nr_lote_abate", "v_nr_lote_abate", tpString},
    {"nr_sequencial", "v_nr_sequencial", tpInteger},
    {"nr_sequencial_final", "v_nr_sequencial_final", tpInteger},
    {"id_escala_abate", "v_nr_escala_abate", tpInteger},
};

constexpr LinhaMapeamento kLadoCarcaca[] = {
    {"dt_abate", "in_dt_abate", tpDate},
    {"nr_sequencial", "in_nr_sequencial", tpInteger},
    {"nr_lote_abate", "in_nr_lote_abate", tpString},
    {"nr_lado", "in_nr_lado", tpInteger},
};

// Holds the address of the global pointer, so the loops below can set and clear it; the span only
// views a static table.
struct DefinicaoLista {
    const TListaMapeamento** destino;
    std::span<const LinhaMapeamento> linhas;
};

// Built in this order, released in this order.
constexpr DefinicaoLista kListas[] = {
    {&MapeamentoLoteAbate, kLoteAbate},
    {&MapeamentoNotaFiscalProdutor, kNotaFiscalProdutor},
    {&MapeamentoAnimalAbate, kAnimalAbate},
    {&MapeamentoPesagemCarcacaLote, kPesagemCarcacaLote},
    {&MapeamentoPesagemCarcaca, kPesagemCarcaca},
    {&MapeamentoCarcacaLote, kCarcacaLote},
    {&MapeamentoFaixaLote, kFaixaLote},
    {&MapeamentoLadoCarcaca, kLadoCarcaca},
};

// One built list with its entries: the entries belong to this unit, the list only points at them.
struct ListaCriada {
    // Held through unique_ptr so that an entry keeps its address when the vector grows, since the
    // list stores raw pointers. Declared before the list, the entries are destroyed after it.
    std::vector<std::unique_ptr<TDeDadosParaJSON>> entradas;
    TListaMapeamento lista;
};

// Makes one entry and one pair per row, in table order. Blank columns are kept, so the kLoteAbate
// list holds five pairs named " "; a search for that name finds only the first, faz_num_lar_lau at
// index 6, and the others are reached by index.
std::unique_ptr<ListaCriada> criaLista(std::span<const LinhaMapeamento> linhas) {
    auto criada = std::make_unique<ListaCriada>();
    for (const LinhaMapeamento& linha : linhas) {
        const auto coluna = QString::fromLatin1(linha.coluna);
        // The entry gets its owner before the list points at it, so an exception in a later step
        // frees everything built so far.
        criada->entradas.push_back(std::make_unique<TDeDadosParaJSON>(
            coluna, QString::fromLatin1(linha.chaveApi), linha.tipo));
        criada->lista.append(coluna, criada->entradas.back().get());
    }
    return criada;
}

// The owners of the lists, in the order of kListas; constant-initialised, so they outlive
// kCicloDeVida below.
std::unique_ptr<ListaCriada> listasCriadas[std::size(kListas)];

// Ties the lists' lifetime to the library's: built when it is loaded, released when unloaded.
struct CicloDeVida {
    CicloDeVida() { criaMapeamentos(); }
    ~CicloDeVida() { liberaMapeamentos(); }
    CicloDeVida(const CicloDeVida&) = delete;
    CicloDeVida& operator=(const CicloDeVida&) = delete;
};

// Its destructor is harmless after an earlier explicit release, since liberaMapeamentos then finds
// only empty slots.
const CicloDeVida kCicloDeVida;

}  // namespace

void criaMapeamentos() {
    for (std::size_t i = 0; i < std::size(kListas); ++i) {
        // Tested slot by slot: if building one list throws, the earlier ones stay published and
        // the next call resumes at the first empty slot. After a release every slot is empty, so
        // all are built again.
        if (listasCriadas[i]) continue;
        // The pointer is set only once the list is complete, so it goes from nullptr straight to a
        // filled list.
        listasCriadas[i] = criaLista(kListas[i].linhas);
        *kListas[i].destino = &listasCriadas[i]->lista;
    }
}

// Clears each pointer before destroying its list, so the global does not refer to a destroyed
// object. A copy of the pointer, or of an entry's address, taken earlier is not cleared and must
// not be used after this call.
void liberaMapeamentos() {
    for (std::size_t i = 0; i < std::size(kListas); ++i) {
        *kListas[i].destino = nullptr;
        listasCriadas[i].reset();
    }
}

}  // namespace desossa
