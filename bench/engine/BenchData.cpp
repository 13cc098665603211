#include "BenchData.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>

namespace desossa::bench {

void fillBenchData(BenchData& data, int rows, int dates, int entries) {
    const QDate start(2024, 1, 1);
    const QString desossa = QStringLiteral("Rastreabilidade - Síntese de Desossa (Produção)");
    const QString miudo = QStringLiteral("Rastreabilidade - Síntese de Miúdo (Produção)");
    const QString sif = QStringLiteral("SIF 1234 - Estabelecimento sob inspeção federal");
    const int perDate = std::max(1, rows / dates);
    QList<QVariantList> principal;
    principal.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        const int date = std::min(dates - 1, i / perDate);
        const bool deboning = date < dates / 2;
        const int product = 1000 + (i % 37) * 13;
        const int volume = 1 + i % 12;
        const double quantity = 1 + i % 40;
        const double weight = 12.345 * (1 + i % 50);
        const QDateTime produced(start.addDays(deboning ? date : date - dates / 2), QTime(0, 0));
        principal.append(
            {sif, QStringLiteral("%1%2").arg(240101 + date % 300).arg(i % 1000, 4, 10, QChar(u'0')),
             volume, weight, weight / volume,
             QString::number(weight / quantity, 'f', 2).replace(u'.', u','), produced, product,
             QStringLiteral("Produto %1 peça resfriada").arg(product),
             i % 3 ? QStringLiteral("Resfriado") : QStringLiteral("Congelado"),
             i % 2 ? QStringLiteral("MI") : QStringLiteral("EX"),
             deboning ? QStringLiteral("D") : QStringLiteral("M"), deboning ? desossa : miudo,
             QStringLiteral("ZENTA_APP"), quantity, 500000 + i % 900});
    }
    data.main.setRows(
        {"SIF", "CODIGO_RASTREABILIDADE", "VOLUME", "PESO", "MEDIA_VOLUME", "MEDIA_PECAS",
         "DATA_PRODUCAO", "CODIGO_PRODUTO", "DESCRICAO_PRODUTO", "CONSERVACAO", "DESTINO",
         "TIPO_PROCESSO", "PROCESSO", "NOME_USUARIO", "QUANTIDADE", "OP"},
        std::move(principal));

    const QString kinds[] = {QStringLiteral("TRASEIRO"), QStringLiteral("PONTA DE AGULHA"),
                             QStringLiteral("DIANTEIRO")};
    QList<QVariantList> entradas;
    for (int i = 0; i < entries; ++i) {
        entradas.append({kinds[i * 3 / entries], 1, QStringLiteral("Tipo %1").arg(i),
                         QStringLiteral("SIF 99"), QDateTime(start.addDays(-(i % 5)), QTime(0, 0)),
                         QStringLiteral("Fazenda %1").arg(i), QStringLiteral("S"),
                         QStringLiteral("A"), 400000 + i, 10 + i, 250.5 + i});
    }
    data.entries.setRows(
        {"DESCRICAO", "ORDEM", "TIPO", "SIF", "DATA_ABATE", "PROCEDENCIA", "CLASSIFICADO_ABATE",
         "CLASSIFICACAO_RASTREABILIDADE", "OP", "TOTAL", "PESO"},
        std::move(entradas));
}

}  // namespace desossa::bench
