#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace desossa {

// What the report's filter window supplies to a run: the data layer writes the IN-lists and binds
// the query parameters from it, and the report header is written from it.
struct FiltroRastreabilidade {
    int idLinhaProducao = 0;                 // 0 = all lines
    QString linhaProducaoTexto = "<Todas>";  // the text shown by the line selector

    QDate dataInicio;  // production range, both ends included
    QDate dataFim;
    QDate dataAbateInicio;  // slaughter range, both ends included
    QDate dataAbateFim;
    bool filtrarDataProducao = true;  // the production-date box is ticked
    bool filtrarDataAbate = false;    // the slaughter-date box is ticked

    bool traseiro = true;     // piece type 1
    bool pontaAgulha = true;  // piece type 2
    bool dianteiro = true;    // piece type 3

    QString ordensProducao;                // production-order memo, one order per line
    QString destinos;                      // destination memo, one code per line
    QString lblOrdemProducao = "<Todas>";  // caption beside the order memo
    QString lblDestinos = "<Todos>";       // caption beside the destination memo
};

// "o período de <periodo> termina (<fim>) antes de começar (<inicio>)" when the range ends
// before it starts; nothing for a range in order or a date missing. Every front end refuses such
// a range with this text before any statement runs: it could only find nothing.
std::optional<QString> periodoInvertido(const QString& periodo, const QDate& inicio,
                                        const QDate& fim);

}  // namespace desossa
