#pragma once

#include <QDateTime>
#include <QImage>
#include <QVariant>
#include <functional>

namespace desossa {

class DbQuery;

// The small database routines every window uses. Each runs one statement on a temporary query
// of Global_Library->DBXConnection and releases it on every path.

// The database server's clock: its local date and time, whole seconds.
QDateTime DataHoraServidor();

// The current company's logo, or a null image when there is none or it cannot be read. Never
// throws.
QImage LogotipoEmpresa();

// Removes every row of the IN-list `Chave`.
void LimpaClausulaIn(int Chave);

// Adds `valor` to the IN-list `Chave`; the value's kind chooses the column: 16/32-bit signed
// integers, 8-bit unsigned, float, double and Currency go to NUMERO; QDateTime and QDate to
// DATA; QString and QByteArray (8-bit text) to CARACTER. Any other kind (invalid, null, bool,
// 8-bit signed, unsigned 16/32-bit, 64-bit integers, lists, ...) throws "Tipo de dado
// inválido!" before anything runs.
void InsereClausulaIn(int Chave, const QVariant& valor);

// How one statement of insereClausulaInLista runs; empty: DbQuery::exec.
using ExecutaClausulaIn = std::function<void(DbQuery&)>;
// Values written per statement by insereClausulaInLista.
inline constexpr qsizetype kClausulaInPorComando = 50000;

// Adds every value of `valores` to the IN-list `Chave`, each in the column InsereClausulaIn
// would choose, in one statement per kind and per kClausulaInPorComando values instead of one
// per value. All kinds are checked before anything runs ("Tipo de dado inválido!"). A runner
// that throws stops the writing between two statements, with the earlier ones written.
void insereClausulaInLista(int Chave, const QVariantList& valores,
                           const ExecutaClausulaIn& executa = {});

// Bytes of a logo blob as a bitmap: skips the legacy 8-byte graphic-field header when all three
// of its fields match, then reads a BMP. Null image when the bytes are no bitmap.
QImage bitmapFromBlob(const QByteArray& blob);

}  // namespace desossa
