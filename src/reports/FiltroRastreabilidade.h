#pragma once

#include <QDate>
#include <QString>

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

}  // namespace desossa
