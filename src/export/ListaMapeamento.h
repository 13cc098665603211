#pragma once

#include "export/UDeDadosParaJSON.h"

#include <QList>
#include <QString>
#include <utility>

namespace desossa {

// An ordered list of (column name, entry) pairs. Not sorted, duplicates kept. The entries belong
// to whoever filled the list (the mapping unit), so destroying the list leaves them alone.
class TListaMapeamento {
public:
    TListaMapeamento() = default;
    TListaMapeamento(const TListaMapeamento&) = delete;
    TListaMapeamento& operator=(const TListaMapeamento&) = delete;

    void append(const QString& nome, const TDeDadosParaJSON* entrada);

    int count() const { return static_cast<int>(pares_.size()); }
    // Both throw ModuleError for an index outside 0..count()-1.
    const QString& nome(int indice) const;
    const TDeDadosParaJSON* entrada(int indice) const;

    // First pair whose name equals `nome` ignoring letter case; -1 / nullptr when there is none.
    int indexOf(const QString& nome) const;
    const TDeDadosParaJSON* procura(const QString& nome) const;

private:
    void confereIndice(int indice) const;

    QList<std::pair<QString, const TDeDadosParaJSON*>> pares_;
};

}  // namespace desossa
