#pragma once

#include "support/TestCluster.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace desossa::test {

// Builds exactly the rows a report test needs in a scratch database. The constructor writes
// the common base: company 1 (SIF 1111, Pelotas-RS) visible to the module's user, material 1,
// conservation type 1 "Resfriado", families 1-3 with traceability reference 1-3 and family 4
// without, group n of family n, provenance 1 "Propria".
class ReportScenario {
public:
    static inline const QDate kDia{2024, 2, 1};

    explicit ReportScenario(const ScratchDatabase& banco);

    struct Linha {
        QString tipoProcesso = QStringLiteral("D");
        QVariant sif{};            // null by default
        QVariant localProducao{};  // null by default
        int ativa = 1;
        QString descricao = QStringLiteral("Desossa");
    };
    int linha(const Linha& l);
    int linha() { return linha(Linha{}); }

    struct Produto {
        QString codigo{};
        QString descricao = QStringLiteral("Picanha");
        std::optional<int> conservacao = 1;
        int grupo = 1;
    };
    int produto(const Produto& p);

    int destino(const QString& sigla, const QString& descricao,
                const QString& classificacaoRastreabilidade = QStringLiteral("Nacional"));
    int ordemVenda(std::optional<int> destino);

    // A production order (tabela_pcp); `id` lets a test use order number 0.
    int ordem(int linha, std::optional<int> familia = 1, std::optional<int> id = {});

    struct Item {
        int ordem = 0;
        int produto = 0;
        std::optional<int> ordemVenda{};
        QVariant rastreabilidade{};
    };
    int item(const Item& i);

    struct Lote {
        int item = 0;
        QDate producao = kDia;
        QVariant abate{};  // slaughter date
        QVariant impressa = QDate(2024, 2, 1);
        QVariant codigoSif{};
        double quantidade = 10;
        double peso = 125;
        QString especie = QStringLiteral("PRD");
        bool devolucao = false;
        std::optional<int> itemRecepcao{};
        int linha = 0;  // 0: the order's line
    };
    int lote(const Lote& l);

    // Entries side.
    int ordemProducao(int ordem, const QString& procedencia = QStringLiteral("Propria"));
    int registroAbate(QDate abate, std::optional<int> procedenciaFinal);
    int quarteio(int lote, std::optional<int> registro = {});
    struct Pesagem {
        int lote = 0;
        int ordemProducao = 0;
        int produto = 0;
        std::optional<int> registro{};
        QVariant peso = 20.5;
    };
    int pesagem(const Pesagem& p);
    // A traced item received from another plant (SIF `sif`), of destination `destino`; returns
    // the reception item a lot points at.
    int itemRecebido(int destino, const QVariant& sif, const QString& classificado,
                     const QString& classificacao);

    int ordemDoItem(int item) const;

    const ScratchDatabase& banco;

private:
    int insere(const QString& tabela, const QString& colunaId, QVariantMap valores);
    int proximo();

    int sequencia_ = 100;
    QMap<int, int> ordemDoItem_;
    QMap<int, int> produtoDoItem_;
    QMap<int, int> linhaDaOrdem_;
};

}  // namespace desossa::test
