#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace desossa {

// One line of the production-order memo, read: the text the report's header prints and the
// number key 1 receives.
struct OrdemDigitada {
    QString texto;  // the line trimmed of blanks, "007" stays "007"
    int numero = 0;

    // An order that comes as a number (a trace's orders): its text is the number's.
    static OrdemDigitada de(int numero) { return {QString::number(numero), numero}; }
    bool operator==(const OrdemDigitada&) const = default;
};

// The flags of a run, 0 or 1, as the report statements receive them; a view of the filter.
struct IndicadoresFiltro {
    qint16 filtrarDestino = 0;
    qint16 filtrarDataAbate = 0;
    qint16 filtrarDataProducao = 0;
    qint16 filtrarTipoPeca = 0;
};

// What one run is asked for, read and checked once from the filter window's controls (or the
// batch command's options) and passed down whole: the data layer writes the IN-lists and binds
// the query parameters from it, the report's header and the workbook's summary sheet print it.
// The memos are kept as their read lines, never as text to read again.
struct FiltroRastreabilidade {
    int idLinhaProducao = 0;                 // 0 = all lines
    QString linhaProducaoTexto = "<Todas>";  // the text shown by the line selector

    QDate dataInicio;  // production range, both ends included
    QDate dataFim;
    QDate dataAbateInicio;  // slaughter range, both ends included
    QDate dataAbateFim;
    bool filtrarDataProducao = true;  // the production range applies
    bool filtrarDataAbate = false;    // the slaughter range applies

    bool traseiro = true;     // piece type 1
    bool pontaAgulha = true;  // piece type 2
    bool dianteiro = true;    // piece type 3

    QList<OrdemDigitada> ordensProducao;   // the order memo's non-blank lines, in memo order
    QStringList destinos;                  // the destination memo's non-blank lines, trimmed
    QString lblOrdemProducao = "<Todas>";  // caption beside the order memo
    QString lblDestinos = "<Todos>";       // caption beside the destination memo

    // Whether key 1 holds the typed orders. Not for a blank memo nor for "0" alone: the run
    // then takes the orders of the lots matching the line and the ranges.
    bool usaOrdensDigitadas() const;
    // The piece-type references ticked, 1 to 3 in that order; none ticked restricts nothing.
    QList<qint16> tiposPeca() const;
    IndicadoresFiltro indicadores() const;
};

// The production-order memo read: its non-blank lines, each trimmed and converted by the
// standard text-to-integer rules. Throws "'<line>' is not a valid integer value" for the first
// line that is no 32-bit integer, before anything runs.
QList<OrdemDigitada> leOrdensProducao(const QString& memo);
// One order value alone (the batch's list), by the same rules; throws the same error.
OrdemDigitada leOrdemProducao(const QString& valor);
// The destination memo read: its non-blank lines, each trimmed. Codes are not checked: one that
// matches no destination selects nothing.
QStringList leDestinos(const QString& memo);

// "o período de <periodo> termina (<fim>) antes de começar (<inicio>)" when the range ends
// before it starts; nothing for a range in order or a date missing. Every front end refuses such
// a range with this text before any statement runs: it could only find nothing.
std::optional<QString> periodoInvertido(const QString& periodo, const QDate& inicio,
                                        const QDate& fim);

}  // namespace desossa
