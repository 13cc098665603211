#include "BenchData.h"

#include <QDate>
#include <algorithm>

namespace desossa::bench {

void fillBenchData(BenchData& data, int rows, int dates, int entries) {
    const QDate start(2024, 1, 1);
    const int perDate = std::max(1, rows / dates);
    for (int i = 0; i < rows; ++i) {
        const int date = std::min(dates - 1, i / perDate);
        const bool offal = date < dates / 2;
        const int product = 1000 + (i % 37) * 13;
        data.main.append({offal ? "Rastreabilidade Miúdos" : "Rastreabilidade Desossa",
                          "SIF 1234 - Estabelecimento sob inspeção federal",
                          start.addDays(offal ? date : date - dates / 2), product,
                          QString("Produto %1 peça resfriada").arg(product),
                          QString("%1%2").arg(240101 + date % 300).arg(i % 1000, 4, 10, QChar('0')),
                          1 + i % 40, 1 + i % 12, 12.345 * (1 + i % 50), 500000 + i % 900,
                          i % 3 ? "Resfriado" : "Congelado", i % 2 ? "MI" : "EX", "operador"});
    }
    const char* kinds[] = {"Traseiro", "Ponta de Agulha", "Dianteiro"};
    for (int i = 0; i < entries; ++i) {
        data.entries.append({kinds[i * 3 / entries], QString("Tipo %1").arg(i), 10 + i, 250.5 + i,
                             start.addDays(-(i % 5)), 400000 + i, QString("Fazenda %1").arg(i),
                             "SIF 99"});
    }
}

}  // namespace desossa::bench
