/*
 * Collects the rows that the report tests print and hands them to two in-memory data sets. A row
 * starts as a struct with defaults, is turned into a list of values by produto() or entrada(), and
 * waits in a member list until carrega() sets it together with the column names. The numbered
 * series go through the same two methods. Values are matched to columns by position, so the lists
 * and the names in carrega() have to change together. Loading leaves the collected rows in place,
 * so it can be repeated and more rows added in between.
 */
#pragma once

#include "engine/data/MemDataSet.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace desossa::test {

// The same constant fills the PROCESSO column and is searched for on the pages, so row and
// expectation cannot drift apart.
inline constexpr char16_t kDesossa[] = u"Rastreabilidade - Síntese de Desossa (Produção)";
inline constexpr char16_t kMiudo[] = u"Rastreabilidade - Síntese de Miúdo (Produção)";

// Rows of the two report pipelines, with the columns of the data layer's queries, in order.
class ReportRows {
public:
    struct Produto {
        char tipoProcesso = 'D';
        // The one field without a default: left alone it is a null date.
        QDate dataProducao;
        int codigo = 1001;
        QString descricao = QStringLiteral("PICANHA");
        double quantidade = 1;
        int volume = 1;
        double peso = 1.0;
        int op = 500;
        QString destino = QStringLiteral("MI");
    };
    struct Entrada {
        QString descricao = QStringLiteral("TRASEIRO");
        QString tipo = QStringLiteral("ABATE NORMAL");
        int total = 1;
        double peso = 100.0;
        QDate dataAbate{2024, 2, 1};
        int op = 500;
    };

    void produto(const Produto& p) {
        // A process type other than D or M gets a null title.
        const QString processo = p.tipoProcesso == 'D'   ? QString::fromUtf16(kDesossa)
                                 : p.tipoProcesso == 'M' ? QString::fromUtf16(kMiudo)
                                                         : QString();
        // The order is that of the first column list in carrega(). The mean per box is weight over
        // volume, 1234.5 / 3 = 411.5, and 0 when the volume is 0, which avoids the division.
        principal_.append(QVariantList{
            QStringLiteral("Serviço de Inspeção Federal - SIF 1234 - Frigorífico Central"),
            QStringLiteral("1234-%1").arg(p.codigo), p.volume, p.peso,
            p.volume ? p.peso / p.volume : 0.0, QStringLiteral("1,00"),
            QDateTime(p.dataProducao, QTime(0, 0)), p.codigo, p.descricao,
            QStringLiteral("RESFRIADO"), p.destino, QString(QChar(QLatin1Char(p.tipoProcesso))),
            processo, QStringLiteral("ZENTA_APP"), p.quantidade, p.op});
    }
    // `n` rows of one product per production date.
    void produtos(char tipoProcesso, const QDate& data, int n, double peso = 10.0) {
        for (int i = 0; i < n; ++i) {
            Produto p;
            p.tipoProcesso = tipoProcesso;
            p.dataProducao = data;
            // Codes run from 1000 and names from "PRODUTO 0", so each row of a series is a product
            // of its own and can be counted on the pages.
            p.codigo = 1000 + i;
            p.descricao = QStringLiteral("PRODUTO %1").arg(i);
            p.peso = peso;
            produto(p);
        }
    }
    void entrada(const Entrada& e) {
        entradas_.append(QVariantList{e.descricao, 1, e.tipo, QStringLiteral("1234"),
                                      QDateTime(e.dataAbate, QTime(0, 0)),
                                      QStringLiteral("PROPRIA"), QStringLiteral("S"),
                                      QStringLiteral("A"), e.op, e.total, e.peso});
    }
    void entradas(const QString& descricao, int n) {
        for (int i = 0; i < n; ++i) {
            Entrada e;
            e.descricao = descricao;
            // The description stays the same to keep the rows in one group, while the type is
            // numbered, "TRASEIRO 0", "TRASEIRO 1", to tell them apart.
            e.tipo = QStringLiteral("%1 %2").arg(descricao).arg(i);
            entrada(e);
        }
    }

    void carrega(MemDataSet& relatorio, MemDataSet& relEntradas) const {
        relatorio.setRows(
            {"SIF", "CODIGO_RASTREABILIDADE", "VOLUME", "PESO", "MEDIA_VOLUME", "MEDIA_PECAS",
             "DATA_PRODUCAO", "CODIGO_PRODUTO", "DESCRICAO_PRODUTO", "CONSERVACAO", "DESTINO",
             "TIPO_PROCESSO", "PROCESSO", "NOME_USUARIO", "QUANTIDADE", "OP"},
            principal_);
        relEntradas.setRows(
            {"DESCRICAO", "ORDEM", "TIPO", "SIF", "DATA_ABATE", "PROCEDENCIA", "CLASSIFICADO_ABATE",
             "CLASSIFICACAO_RASTREABILIDADE", "OP", "TOTAL", "PESO"},
            entradas_);
    }

private:
    QList<QVariantList> principal_;
    QList<QVariantList> entradas_;
};

}  // namespace desossa::test
