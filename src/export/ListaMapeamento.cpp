/*
 * Keeps an ordered list of names paired with mapping entries, reached by checked position or by
 * name. Names may repeat; lookups ignore case and return the first match.
 */
#include "export/ListaMapeamento.h"

#include "engine/core/ModuleError.h"

namespace desossa {

// Stores the pointer itself, so the entry must outlive its use through this list.
void TListaMapeamento::append(const QString& nome, const TDeDadosParaJSON* entrada) {
    pares_.append({nome, entrada});
}

void TListaMapeamento::confereIndice(int indice) const {
    if (indice < 0 || indice >= count()) {
        throw ModuleError(QStringLiteral("Índice de lista fora dos limites (%1).").arg(indice));
    }
}

const QString& TListaMapeamento::nome(int indice) const {
    confereIndice(indice);
    return pares_[indice].first;
}

const TDeDadosParaJSON* TListaMapeamento::entrada(int indice) const {
    confereIndice(indice);
    return pares_[indice].second;
}

int TListaMapeamento::indexOf(const QString& nome) const {
    for (int i = 0; i < count(); ++i) {
        if (pares_[i].first.compare(nome, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

// An unknown name gives null, whereas a bad index throws.
const TDeDadosParaJSON* TListaMapeamento::procura(const QString& nome) const {
    const int indice = indexOf(nome);
    return indice < 0 ? nullptr : pares_[indice].second;
}

}  // namespace desossa
