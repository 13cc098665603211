/*
 * Derives the varying cells of both data sets from the row number by remainders and divisions. A
 * filler gathers the rows column by column, then hands its columns to the data set and is spent.
 * Production rows come out grouped by process and, within it, by date; writeStraightPdf depends on
 * that order, as it finds its groups by comparing neighbouring rows.
 */
#include "BenchData.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>

namespace desossa::bench {

namespace {

// Rows go straight into columns, as the module reads a result from the server: no row list of
// a QVariant a cell is ever held, so the peak is the data set's own size.
struct ColumnFiller {
    // The columns are sized from `fields`, since `names` has been moved from by then.
    explicit ColumnFiller(QStringList names, int rows) : fields(std::move(names)) {
        columns.resize(fields.size());
        for (ValueColumn& c : columns) c.reserve(rows);
    }
    // A row must give its values in the order of `fields` and no more than there are fields: the
    // position alone picks the column.
    void append(std::initializer_list<QVariant> row) {
        qsizetype i = 0;
        for (const QVariant& v : row) columns[i++].append(v);
        ++count;
    }
    void into(MemDataSet& set) {
        for (ValueColumn& c : columns) c.squeeze();
        set.setColumns(fields, std::move(columns), count);
    }
    QStringList fields;
    QList<ValueColumn> columns;
    int count = 0;
};

}  // namespace

void fillBenchData(BenchData& data, int rows, int dates, int entries) {
    const QDate start(2024, 1, 1);
    const QString desossa = QStringLiteral("Rastreabilidade - Síntese de Desossa (Produção)");
    const QString miudo = QStringLiteral("Rastreabilidade - Síntese de Miúdo (Produção)");
    const QString sif = QStringLiteral("SIF 1234 - Estabelecimento sob inspeção federal");
    // `dates` must not be 0. With 10 rows over 4 dates each date gets 2 rows, and the `std::min`
    // below puts the 2 left over on the last date.
    const int perDate = std::max(1, rows / dates);
    ColumnFiller principal(
        {"SIF", "CODIGO_RASTREABILIDADE", "VOLUME", "PESO", "MEDIA_VOLUME", "MEDIA_PECAS",
         "DATA_PRODUCAO", "CODIGO_PRODUTO", "DESCRICAO_PRODUTO", "CONSERVACAO", "DESTINO",
         "TIPO_PROCESSO", "PROCESSO", "NOME_USUARIO", "QUANTIDADE", "OP"},
        rows);
    for (int i = 0; i < rows; ++i) {
        const int date = std::min(dates - 1, i / perDate);
        const bool deboning = date < dates / 2;
        const int product = 1000 + (i % 37) * 13;
        const int volume = 1 + i % 12;
        const double quantity = 1 + i % 40;
        const double weight = 12.345 * (1 + i % 50);
        // The offal dates start again at 1 January 2024, so both processes cover the same calendar
        // days: of 2500 dates, number 1250 is the first day again.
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
    principal.into(data.main);

    const QString kinds[] = {QStringLiteral("TRASEIRO"), QStringLiteral("PONTA DE AGULHA"),
                             QStringLiteral("DIANTEIRO")};
    ColumnFiller entradas(
        {"DESCRICAO", "ORDEM", "TIPO", "SIF", "DATA_ABATE", "PROCEDENCIA", "CLASSIFICADO_ABATE",
         "CLASSIFICACAO_RASTREABILIDADE", "OP", "TOTAL", "PESO"},
        entries);
    for (int i = 0; i < entries; ++i) {
        // Splits the entries into three runs of nearly equal length: of 40, rows 0-13 take the
        // first kind, 14-26 the second and 27-39 the third.
        entradas.append({kinds[i * 3 / entries], 1, QStringLiteral("Tipo %1").arg(i),
                         QStringLiteral("SIF 99"), QDateTime(start.addDays(-(i % 5)), QTime(0, 0)),
                         QStringLiteral("Fazenda %1").arg(i), QStringLiteral("S"),
                         QStringLiteral("A"), 400000 + i, 10 + i, 250.5 + i});
    }
    entradas.into(data.entries);
}

}  // namespace desossa::bench
