#pragma once

#include "engine/data/DataSource.h"

#include <QStringList>
#include <QVariant>
#include <vector>

namespace desossa::bench {

// Column-wise rows held as QVariants, like the in-memory data set keeps them.
class ColumnTable : public DataSource {
public:
    explicit ColumnTable(QStringList fields)
        : fields_(std::move(fields)), columns_(fields_.size()) {}

    void append(const QVariantList& row) {
        for (qsizetype i = 0; i < row.size(); ++i) columns_[size_t(i)].push_back(row[i]);
    }

    int rowCount() const override { return columns_.empty() ? 0 : int(columns_[0].size()); }
    int fieldCount() const override { return int(fields_.size()); }
    QString fieldName(int field) const override { return fields_.value(field); }
    int fieldIndex(const QString& name) const override {
        for (int i = 0; i < fields_.size(); ++i) {
            if (fields_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
        }
        return -1;
    }
    QVariant value(int row, int field) const override {
        return columns_[size_t(field)][size_t(row)];
    }

private:
    QStringList fields_;
    std::vector<std::vector<QVariant>> columns_;
};

// The two tables of the benchmark: production rows and the entries of the sub-report.
struct BenchData {
    ColumnTable main{{"PROCESSO", "SIF", "DATA_PRODUCAO", "CODIGO_PRODUTO", "DESCRICAO_PRODUTO",
                      "CODIGO_RASTREABILIDADE", "QUANTIDADE", "VOLUME", "PESO", "OP", "CONSERVACAO",
                      "DESTINO", "NOME_USUARIO"}};
    ColumnTable entries{
        {"DESCRICAO", "TIPO", "TOTAL", "PESO", "DATA_ABATE", "OP", "PROCEDENCIA", "SIF"}};
};

void fillBenchData(BenchData& data, int rows, int dates, int entries);

}  // namespace desossa::bench
