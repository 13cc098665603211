/*
 * Converts one data row into a JSON object, driven by a list of mapping entries. For each entry
 * the row function finds the source column and hands its value to the dispatcher, which settles
 * nulls first and then picks the converter for the entry's kind. Converters decide by the type the
 * variant actually holds, not by what QVariant could convert, and refuse what does not fit by
 * throwing. One refused value therefore abandons the whole row, and no partial record is returned.
 */
#include "export/LinhaParaJSON.h"

#include "engine/core/ModuleError.h"

#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <cmath>
#include <limits>
#include <optional>

namespace desossa {

namespace {

// What a message shows of the refused value.
QString mostra(const QVariant& valor) {
    // Without a text form the type's name is shown, so the message still says something about the
    // value.
    if (valor.canConvert<QString>()) return valor.toString();
    return QString::fromLatin1(valor.metaType().name());
}

// Since this cannot return, converters may end on it without a return statement. The single arg
// call fills the three markers in one pass, so a "%3" inside the value is left as it is.
[[noreturn]] void recusa(const QString& coluna, const QVariant& valor, const QString& oQueNaoE) {
    throw ModuleError(
        QStringLiteral("Coluna %1: o valor \"%2\" não é %3.").arg(coluna, mostra(valor), oQueNaoE));
}

// Byte arrays count as text because toString reads them as UTF-8.
bool ehTexto(const QVariant& valor) {
    const int id = valor.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QByteArray;
}

bool ehInteiroComSinal(const QVariant& valor) {
    switch (valor.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::Char:
        case QMetaType::SChar:
            return true;
        default:
            return false;
    }
}

bool ehInteiroSemSinal(const QVariant& valor) {
    switch (valor.metaType().id()) {
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::UShort:
        case QMetaType::UChar:
            return true;
        default:
            return false;
    }
}

bool ehDecimal(const QVariant& valor) {
    const int id = valor.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float;
}

// A double that is a whole number inside the range of qint64.
std::optional<qint64> inteiroExato(double numero) {
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double kLimite = 9223372036854775808.0;
    // Infinity and NaN are excluded before the truncation test, which infinity would pass.
    if (!std::isfinite(numero) || std::trunc(numero) != numero) return std::nullopt;
    // The bounds are uneven because -2^63 is a valid qint64 while 2^63 is one too many. Checking
    // first matters: casting a double outside the range is undefined behaviour.
    if (numero < -kLimite || numero >= kLimite) return std::nullopt;
    return static_cast<qint64>(numero);
}

QJsonValue numero(const QVariant& valor, const QString& coluna) {
    const QString naoEh = QStringLiteral("um número");
    if (valor.metaType().id() == QMetaType::Bool) return valor.toBool() ? 1 : 0;
    if (ehInteiroComSinal(valor)) return valor.toLongLong();
    if (ehInteiroSemSinal(valor)) {
        // Up to 2^63 - 1 the value stays an exact integer. Above that it becomes a double, which
        // may round: 18446744073709551615 turns into 18446744073709551616.
        const qulonglong sem = valor.toULongLong();
        if (sem <= static_cast<qulonglong>(std::numeric_limits<qint64>::max())) {
            return static_cast<qint64>(sem);
        }
        return static_cast<double>(sem);
    }
    if (ehDecimal(valor)) {
        const double d = valor.toDouble();
        // JSON has no number for infinity or NaN.
        if (!std::isfinite(d)) recusa(coluna, valor, naoEh);
        return d;
    }
    if (ehTexto(valor)) {
        const QString texto = valor.toString().trimmed();
        bool ok = false;
        const qint64 inteiro = texto.toLongLong(&ok);
        if (ok) return inteiro;
        const double d = texto.toDouble(&ok);
        if (!ok || !std::isfinite(d)) recusa(coluna, valor, naoEh);
        return d;
    }
    recusa(coluna, valor, naoEh);
}

QJsonValue inteiro(const QVariant& valor, const QString& coluna) {
    const QString naoEh = QStringLiteral("um número inteiro");
    if (valor.metaType().id() == QMetaType::Bool) return valor.toBool() ? 1 : 0;
    if (ehInteiroComSinal(valor)) return valor.toLongLong();
    if (ehInteiroSemSinal(valor)) {
        const qulonglong sem = valor.toULongLong();
        // Unlike in numero, there is no fallback to double here: a value beyond qint64 is refused
        // rather than rounded.
        if (sem > static_cast<qulonglong>(std::numeric_limits<qint64>::max())) {
            recusa(coluna, valor, naoEh);
        }
        return static_cast<qint64>(sem);
    }
    if (ehDecimal(valor)) {
        // 12.0 gives 12, while 12.5 has no exact integer and is refused.
        if (const auto exato = inteiroExato(valor.toDouble())) return *exato;
        recusa(coluna, valor, naoEh);
    }
    if (ehTexto(valor)) {
        // Numeric columns come as text such as "12.000".
        const QString texto = valor.toString().trimmed();
        bool ok = false;
        // Reading directly as an integer avoids rounding in a double, where "9007199254740993"
        // would become 9007199254740992. Only text such as "12.000" needs the second attempt,
        // which yields 12; "12.5" is refused.
        const qint64 direto = texto.toLongLong(&ok);
        if (ok) return direto;
        const double d = texto.toDouble(&ok);
        if (ok) {
            if (const auto exato = inteiroExato(d)) return *exato;
        }
    }
    recusa(coluna, valor, naoEh);
}

QJsonValue logico(const QVariant& valor, const QString& coluna) {
    const QString naoEh = QStringLiteral("um valor lógico");
    if (valor.metaType().id() == QMetaType::Bool) return valor.toBool();
    if (ehInteiroComSinal(valor) || ehInteiroSemSinal(valor) || ehDecimal(valor)) {
        // Any non-zero number is true, so the number 2 passes, whereas the text "2" is in neither
        // list below and is refused.
        return valor.toDouble() != 0.0;
    }
    if (ehTexto(valor)) {
        // Trimming and upper-casing let " sim " match "SIM".
        const QString texto = valor.toString().trimmed().toUpper();
        static const QStringList verdadeiros{QStringLiteral("S"), QStringLiteral("SIM"),
                                             QStringLiteral("T"), QStringLiteral("TRUE"),
                                             QStringLiteral("1")};
        static const QStringList falsos{QStringLiteral("N"),     QStringLiteral("NAO"),
                                        QStringLiteral("NÃO"),   QStringLiteral("F"),
                                        QStringLiteral("FALSE"), QStringLiteral("0")};
        if (verdadeiros.contains(texto)) return true;
        if (falsos.contains(texto)) return false;
    }
    recusa(coluna, valor, naoEh);
}

std::optional<QDateTime> dataHora(const QVariant& valor) {
    switch (valor.metaType().id()) {
        case QMetaType::QDateTime:
            return valor.toDateTime();
        case QMetaType::QDate:
            // A bare date becomes the first moment of that day in local time, normally midnight.
            return valor.toDate().startOfDay();
        case QMetaType::QString:
        case QMetaType::QByteArray: {
            const QString texto = valor.toString().trimmed();
            const QDate data = QDate::fromString(texto, Qt::ISODate);
            if (data.isValid()) return data.startOfDay();
            QDateTime momento = QDateTime::fromString(texto, Qt::ISODate);
            if (momento.isValid()) return momento;
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

QJsonValue data(const QVariant& valor, const QString& coluna) {
    // A date column keeps its calendar day: no time-zone shift.
    QDate dia;
    // A plain date is taken as it is, without a detour through a time of day.
    if (valor.metaType().id() == QMetaType::QDate) {
        dia = valor.toDate();
    } else if (const auto momento = dataHora(valor)) {
        dia = momento->date();
    }
    // Catches both a value that could not be read and a date that was read but is invalid.
    if (!dia.isValid()) recusa(coluna, valor, QStringLiteral("uma data"));
    return dia.toString(QStringLiteral("yyyy-MM-dd"));
}

QJsonValue momento(const QVariant& valor, const QString& coluna) {
    const auto lido = dataHora(valor);
    // A QDateTime variant is passed on by dataHora unchecked, so validity is tested here as well.
    if (!lido || !lido->isValid()) recusa(coluna, valor, QStringLiteral("uma data e hora"));
    // The clock time is written as held, with no conversion and no zone offset.
    return lido->toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QJsonValue texto(const QVariant& valor, const QString& coluna) {
    // Dates are formatted explicitly so that a text column shows them in the same form as the date
    // kinds.
    switch (valor.metaType().id()) {
        case QMetaType::QDate:
            return valor.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case QMetaType::QDateTime:
            return valor.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        default:
            break;
    }
    if (!valor.canConvert<QString>()) {
        throw ModuleError(QStringLiteral("Coluna %1: um valor do tipo %2 não pode ser escrito "
                                         "como texto.")
                              .arg(coluna, QString::fromLatin1(valor.metaType().name())));
    }
    return valor.toString();
}

// Null in any of its shapes: an empty variant, SQL NULL of a typed column, a null date or text.
bool ehNulo(const QVariant& valor) {
    // QVariant does not look inside the value it holds: a variant with a null QString or QDate is
    // not null itself, hence the checks by type below.
    if (!valor.isValid() || valor.isNull()) return true;
    switch (valor.metaType().id()) {
        case QMetaType::QString:
            return valor.toString().isNull();
        case QMetaType::QDate:
            return valor.toDate().isNull();
        case QMetaType::QDateTime:
            return valor.toDateTime().isNull();
        default:
            return false;
    }
}

}  // namespace

QJsonValue valorParaJSON(const QVariant& valor, TJSONTipoCampo tipo, const QString& coluna) {
    // Nulls must be settled before the dispatch, since the converters would refuse most of them.
    if (ehNulo(valor)) return QJsonValue::Null;
    switch (tipo) {
        case tpString:
            return texto(valor, coluna);
        case tpNumeric:
        case tpMoney:
            return numero(valor, coluna);
        case tpInteger:
            return inteiro(valor, coluna);
        case tpBoolean:
            return logico(valor, coluna);
        case tpDate:
            return data(valor, coluna);
        case tpDateTime:
            return momento(valor, coluna);
    }
    // Reached only when `tipo` holds a number outside the cases above, for example after a cast.
    throw ModuleError(QStringLiteral("Coluna %1: tipo de campo JSON desconhecido (%2).")
                          .arg(coluna)
                          .arg(static_cast<int>(tipo)));
}

// Entries in `lista` must not be null; they are dereferenced without a check.
QJsonObject linhaParaJSON(const DataSource& dados, int linha, const TListaMapeamento& lista) {
    if (linha < 0 || linha >= dados.rowCount()) {
        throw ModuleError(QStringLiteral("Linha %1 fora dos dados (%2 linhas).")
                              .arg(linha)
                              .arg(dados.rowCount()));
    }
    QJsonObject registro;
    for (int i = 0; i < lista.count(); ++i) {
        const TDeDadosParaJSON* entrada = lista.entrada(i);
        const QString& chave = entrada->NomeColunaAPI();
        // Testing before converting means a repeated key is never evaluated and cannot throw. A
        // null from the first entry also counts as present, so a later entry does not replace it.
        if (registro.contains(chave)) continue;
        const QString& coluna = entrada->NomeColunaDataSet();
        // Both a blank column name and an unknown column end up negative, and the key is then
        // written with null instead of being left out.
        const int campo = coluna.trimmed().isEmpty() ? -1 : dados.fieldIndex(coluna);
        registro.insert(chave, campo < 0 ? QJsonValue(QJsonValue::Null)
                                         : valorParaJSON(dados.value(linha, campo),
                                                         entrada->TipoDoCampoJSON(), coluna));
    }
    return registro;
}

}  // namespace desossa
