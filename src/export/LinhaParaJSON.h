#pragma once

#include "engine/core/DataSource.h"
#include "export/ListaMapeamento.h"
#include "export/UDeDadosParaJSON.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>

namespace desossa {

// Writes row `linha` of `dados` as one record of the traceability service: one key per entry of
// `lista`, in the entry's kind. An entry whose column is blank, or whose column the row does not
// have, gives null under its key (the service takes an absent value as null). When two entries
// share a key, the first one's value stays. Throws ModuleError for a row outside the data or a
// value that cannot be written in its kind.
QJsonObject linhaParaJSON(const DataSource& dados, int linha, const TListaMapeamento& lista);

// One value in its kind; null values give JSON null. `coluna` only names the value in errors.
//   tpString   text
//   tpNumeric  number (tpMoney alike): integers stay exact, decimals as double
//   tpInteger  integer; a decimal with a fraction is refused, not rounded
//   tpBoolean  true/false from a boolean, a number (non-zero) or S/N, T/F, true/false, 1/0
//   tpDate     "yyyy-MM-dd"
//   tpDateTime "yyyy-MM-ddTHH:mm:ss" (ISO 8601)
// Texts are read as numbers with '.' as decimal separator, as the database delivers them.
QJsonValue valorParaJSON(const QVariant& valor, TJSONTipoCampo tipo, const QString& coluna);

}  // namespace desossa
