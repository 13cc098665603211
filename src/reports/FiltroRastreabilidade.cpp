#include "reports/FiltroRastreabilidade.h"

namespace desossa {

std::optional<QString> periodoInvertido(const QString& periodo, const QDate& inicio,
                                        const QDate& fim) {
    if (!inicio.isValid() || !fim.isValid() || !(fim < inicio)) return std::nullopt;
    const QString formato = QStringLiteral("dd/MM/yyyy");
    return QStringLiteral("o período de %1 termina (%2) antes de começar (%3)")
        .arg(periodo, fim.toString(formato), inicio.toString(formato));
}

}  // namespace desossa
