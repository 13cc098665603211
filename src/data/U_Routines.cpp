/*
 * Runs small statements on the data module's connection: reading the server's clock, fetching the
 * company logo, and clearing or filling the rows of an IN-list. SQL text is looked up by statement
 * name and dialect, then executed on a local query. Both ways of filling a list pass their values
 * through destinoDe, so a single value and a batch pick the column alike and refuse the same kinds
 * before the connection is asked for. Clock and list errors reach the caller, while the logo turns
 * its errors into a null image.
 */
#include "data/U_Routines.h"

#include "data/SqlCatalogue.h"
#include "data/U_Global_Library.h"
#include "engine/core/Currency.h"
#include "engine/core/ModuleError.h"
#include "engine/core/Windows1252.h"
#include "engine/sql/DbQuery.h"

#include <QtEndian>
#include <algorithm>
#include <optional>

namespace desossa {

namespace {

struct Destino {
    const char* statement;
    QVariant valor;  // the value as bound
};

// Chooses the column for a value and the form it is bound in. Narrow kinds are widened to the
// binder's int/double: the value stays a number, as the original bound it.
std::optional<Destino> destinoDe(const QVariant& valor) {
    // In Qt 6 a QVariant holding a null QString is not itself null, so it passes this test and is
    // bound as text.
    if (!valor.isValid() || valor.isNull()) return std::nullopt;
    // Currency's type id is assigned at run time and cannot be a case label, so it is compared
    // before the switch.
    const int tipo = valor.typeId();
    // A currency amount travels as its exact decimal text: through a double 1.2345 would be
    // stored as 1.2344999999999999.
    if (tipo == qMetaTypeId<Currency>())
        return Destino{"InsereClausulaIn.Moeda", valor.value<Currency>().toDecimalText()};
    switch (tipo) {
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::UChar:
            return Destino{"InsereClausulaIn.Numero", valor.toInt()};
        case QMetaType::Float:
        case QMetaType::Double:
            return Destino{"InsereClausulaIn.Numero", valor.toDouble()};
        case QMetaType::QDateTime:
        case QMetaType::QDate:
            return Destino{"InsereClausulaIn.Data", valor};
        case QMetaType::QString:
            return Destino{"InsereClausulaIn.Caracter", valor};
        case QMetaType::QByteArray:
            // An 8-bit string from the host: Windows-1252, as the connection text.
            return Destino{"InsereClausulaIn.Caracter", fromWindows1252(valor.toByteArray())};
        default:
            return std::nullopt;
    }
}

}  // namespace

QDateTime DataHoraServidor() {
    DbConnection& db = requireDataModule().DBXConnection;
    DbQuery query(db);
    query.setSql(sqlText("DataHoraServidor", db.dialect()));
    query.exec();
    if (!query.next()) throw ModuleError(QStringLiteral("O servidor não informou a data e hora"));
    return query.value(QStringLiteral("Data")).toDateTime();
}

// A 1086-byte blob must hold count 1, type 0x0100 and size 1078 to be read from byte 8. A bare BMP
// begins with the letters BM, which read as 0x4D42 rather than 1, so it is decoded from byte 0.
// Blobs under 8 bytes go to the decoder whole.
QImage bitmapFromBlob(const QByteArray& blob) {
    qsizetype inicio = 0;
    if (blob.size() >= 8) {
        const auto* b = reinterpret_cast<const uchar*>(blob.constData());
        const quint16 count = qFromLittleEndian<quint16>(b);
        const quint16 type = qFromLittleEndian<quint16>(b + 2);
        const quint32 size = qFromLittleEndian<quint32>(b + 4);
        if (count == 1 && type == 0x0100 && qint64(size) == qint64(blob.size()) - 8) inicio = 8;
    }
    QImage image;
    if (!image.loadFromData(QByteArrayView(blob).sliced(inicio), "BMP")) return {};
    return image;
}

QImage LogotipoEmpresa() {
    // The try also covers requireDataModule, so a call before load or after LibExit gives a null
    // image too.
    try {
        DbConnection& db = requireDataModule().DBXConnection;
        DbQuery query(db);
        query.setSql(sqlText("LogotipoEmpresa", db.dialect()));
        query.exec();
        if (!query.next()) return {};
        const QVariant logotipo = query.value(0);
        if (logotipo.isNull()) return {};
        return bitmapFromBlob(logotipo.toByteArray());
    } catch (...) {
        // A missing logo never stops a report.
        return {};
    }
}

void LimpaClausulaIn(int Chave) {
    DbConnection& db = requireDataModule().DBXConnection;
    DbQuery query(db);
    query.setSql(sqlText("LimpaClausulaIn", db.dialect()));
    query.bind(QStringLiteral("Chave"), Chave);
    query.exec();
}

void InsereClausulaIn(int Chave, const QVariant& valor) {
    const std::optional<Destino> destino = destinoDe(valor);
    if (!destino) throw ModuleError(QStringLiteral("Tipo de dado inválido!"));
    DbConnection& db = requireDataModule().DBXConnection;
    DbQuery query(db);
    query.setSql(sqlText(destino->statement, db.dialect()));
    query.bind(QStringLiteral("CHAVE"), Chave);
    query.bind(QStringLiteral("DADOS"), destino->valor);
    query.exec();
}

// Works in two passes: values are first grouped by statement, then the groups are written in
// chunks. Integers and doubles share the Numero group, while currency amounts form their own
// because they are bound as text.
void insereClausulaInLista(int Chave, const QVariantList& valores,
                           const ExecutaClausulaIn& executa) {
    // By statement, in the order each kind first appears; the IN-list is a set.
    QList<std::pair<QByteArray, QVariantList>> porComando;
    for (const QVariant& valor : valores) {
        const std::optional<Destino> destino = destinoDe(valor);
        if (!destino) throw ModuleError(QStringLiteral("Tipo de dado inválido!"));
        const QByteArray nome =
            QByteArray(destino->statement).replace("InsereClausulaIn.", "insereClausulaInLista.");
        auto it = std::find_if(porComando.begin(), porComando.end(),
                               [&](const auto& grupo) { return grupo.first == nome; });
        if (it == porComando.end()) it = porComando.insert(porComando.end(), {nome, {}});
        it->second << destino->valor;
    }
    DbConnection& db = requireDataModule().DBXConnection;
    for (const auto& [nome, lista] : porComando) {
        // 120000 numbers give three statements of 50000, 50000 and 20000 values; mid stops at the
        // end of the list.
        for (qsizetype inicio = 0; inicio < lista.size(); inicio += kClausulaInPorComando) {
            DbQuery query(db);
            query.setSql(sqlText(nome.constData(), db.dialect()));
            query.bind(QStringLiteral("CHAVE"), Chave);
            query.bind(QStringLiteral("DADOS"), lista.mid(inicio, kClausulaInPorComando));
            // The runner gets the query with its text and values set and must execute it itself,
            // since exec is not called for it here.
            if (executa) {
                executa(query);
            } else {
                query.exec();
            }
        }
    }
}

}  // namespace desossa
