#include "reports/RelatorioPlanilhas.h"

namespace desossa {
namespace {

using table::ColumnKind;
using table::TableColumn;

// The report's own formats.
const QString kInteiro = QStringLiteral("#,0;-#,0");
const QString kPeso = QStringLiteral("#,0.000;-#,0.000");
const QString kData = QStringLiteral("dd/mm/yyyy");
const QString kCodigo = QStringLiteral("0");

TableColumn texto(const char16_t* campo, const char16_t* titulo) {
    return {QString::fromUtf16(campo), QString::fromUtf16(titulo), ColumnKind::Text, {}};
}
TableColumn numero(const char16_t* campo, const char16_t* titulo, const QString& formato) {
    return {QString::fromUtf16(campo), QString::fromUtf16(titulo), ColumnKind::Number, formato};
}
TableColumn data(const char16_t* campo, const char16_t* titulo) {
    return {QString::fromUtf16(campo), QString::fromUtf16(titulo), ColumnKind::Date, kData};
}

}  // namespace

table::TableSheets planilhasDoRelatorio(const DataSource* producao, const DataSource* entradas) {
    table::TableSheets planilhas;
    planilhas.push_back(
        {QStringLiteral("Produção"),
         producao,
         {texto(u"PROCESSO", u"Processo"), data(u"DATA_PRODUCAO", u"Data Produção"),
          numero(u"CODIGO_PRODUTO", u"Produto", kCodigo), texto(u"DESCRICAO_PRODUTO", u"Descrição"),
          texto(u"CODIGO_RASTREABILIDADE", u"Código de Rastreabilidade"),
          numero(u"QUANTIDADE", u"Peças", kInteiro), numero(u"VOLUME", u"Volume (cx)", kInteiro),
          numero(u"PESO", u"Peso", kPeso), numero(u"OP", u"O.P.", kCodigo),
          texto(u"CONSERVACAO", u"Conservação"), texto(u"DESTINO", u"Destino"),
          texto(u"SIF", u"SIF")}});
    planilhas.push_back({QStringLiteral("Entradas"),
                         entradas,
                         {texto(u"DESCRICAO", u"Tipo Peça"), texto(u"TIPO", u"Tipo"),
                          numero(u"TOTAL", u"Peças", kInteiro), numero(u"PESO", u"Peso", kPeso),
                          data(u"DATA_ABATE", u"Data Abate"), numero(u"OP", u"O.P.", kCodigo),
                          texto(u"PROCEDENCIA", u"Procedência"), texto(u"SIF", u"SIF")}});
    return planilhas;
}

}  // namespace desossa
