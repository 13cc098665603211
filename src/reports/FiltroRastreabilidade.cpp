/*
 * Turns typed filter text into values and derives from them what the statements need. Both memos
 * go through one splitter; orders are then converted to numbers, while destinations stay text.
 * Repeated lines are kept.
 */
#include "reports/FiltroRastreabilidade.h"

#include "reports/TextoMemo.h"

namespace desossa {

namespace {

// A memo's values: one a line, each trimmed, blank lines left out.
QStringList valoresDoMemo(const QString& memo) {
    QStringList valores;
    for (const QString& linha : linhasDoMemo(memo)) {
        QString valor = apara(linha);
        if (!valor.isEmpty()) valores << std::move(valor);
    }
    return valores;
}

}  // namespace

// Compares text, not the number: "0" alone gives false, but "00", or "0" followed by "15", gives
// true.
bool FiltroRastreabilidade::usaOrdensDigitadas() const {
    return !ordensProducao.isEmpty() &&
           !(ordensProducao.size() == 1 && ordensProducao.first().texto == u"0");
}

QList<qint16> FiltroRastreabilidade::tiposPeca() const {
    QList<qint16> tipos;
    if (traseiro) tipos << 1;
    if (pontaAgulha) tipos << 2;
    if (dianteiro) tipos << 3;
    return tipos;
}

// The piece-type flag is 1 even with all three ticked, when the list is 1, 2, 3; only no tick
// gives 0.
IndicadoresFiltro FiltroRastreabilidade::indicadores() const {
    return {.filtrarDestino = qint16(destinos.isEmpty() ? 0 : 1),
            .filtrarDataAbate = qint16(filtrarDataAbate ? 1 : 0),
            .filtrarDataProducao = qint16(filtrarDataProducao ? 1 : 0),
            .filtrarTipoPeca = qint16(tiposPeca().isEmpty() ? 0 : 1)};
}

OrdemDigitada leOrdemProducao(const QString& valor) {
    const QString texto = apara(valor);
    return {texto, paraInteiro(texto)};
}

QList<OrdemDigitada> leOrdensProducao(const QString& memo) {
    QList<OrdemDigitada> ordens;
    for (const QString& valor : valoresDoMemo(memo)) ordens << leOrdemProducao(valor);
    return ordens;
}

QStringList leDestinos(const QString& memo) {
    return valoresDoMemo(memo);
}

std::optional<QString> periodoInvertido(const QString& periodo, const QDate& inicio,
                                        const QDate& fim) {
    // Equal dates pass, as a range of one day. From 10/03 to 05/03 is refused, and the text names
    // the end, 05/03, first.
    if (!inicio.isValid() || !fim.isValid() || !(fim < inicio)) return std::nullopt;
    const QString formato = QStringLiteral("dd/MM/yyyy");
    return QStringLiteral("o período de %1 termina (%2) antes de começar (%3)")
        .arg(periodo, fim.toString(formato), inicio.toString(formato));
}

}  // namespace desossa
