#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace desossa {

class DataSource;

// Pieces, boxes and weight of some main rows: the sums of QUANTIDADE, VOLUME and PESO.
struct SomaProducao {
    double pecas = 0.0;
    double volume = 0.0;
    double peso = 0.0;
};

// The report's figures, read once from its two data sets and added up as the report adds them:
// each total is a plain sum of the field over the rows of its scope, in row order, so every
// figure equals the one printed.
struct TotaisRelatorio {
    struct PorData {
        size_t processo = 0;  // its process in porProcesso
        QVariant data;        // DATA_PRODUCAO
        SomaProducao soma;
    };
    struct Grupo {
        QString nome;
        SomaProducao soma;
    };
    struct Processo {
        QString nome;  // PROCESSO
        QString tipo;  // TIPO_PROCESSO: "D" deboning, "M" offal
        SomaProducao soma;
    };
    struct Entrada {
        QString tipoPeca;    // DESCRICAO
        double pecas = 0.0;  // sum of TOTAL
        double peso = 0.0;
    };

    int linhas = 0;      // main rows
    SomaProducao geral;  // the summary band
    // One per process, in the report's order (its pages begin with each).
    std::vector<Processo> porProcesso;
    // A production date's footer: one per run of rows of the same process and date.
    std::vector<PorData> porData;
    std::vector<Grupo> porDestino;  // DESTINO; largest weight first
    std::vector<Grupo> porProduto;  // CODIGO_PRODUTO " - " DESCRICAO_PRODUTO; largest first
    // The yield, produced weight over weight entered, per production date: each order's entries
    // are shared among its production dates in proportion to the weight it produced on each.
    // Empty when the rows carry no order (OP).
    struct Rendimento {
        QVariant data;  // DATA_PRODUCAO
        double produzido = 0.0;
        double entradas = 0.0;
    };
    std::vector<Rendimento> rendimentoPorData;  // by date
    int entradas = 0;                           // entries rows
    std::vector<Entrada> porTipoPeca;           // the "Entradas" groups, in their order
    Entrada entradasGeral;                      // the "Entradas" summary
};

TotaisRelatorio totaisDoRelatorio(const DataSource& producao, const DataSource& entradas);

}  // namespace desossa
