/*
 * Converts cell values and display formats for table exports. Values become plain doubles, dates
 * as day counts, with an empty optional where there is nothing to convert. Both format functions
 * run their rewriting through one helper that splits the pattern at quoted literals, so literal
 * text inside a format comes out untouched.
 */
#include "engine/table/CellValue.h"

#include "engine/report/DisplayFormat.h"

#include <QDateTime>

namespace desossa::table {
namespace {

bool isDigitPlaceholder(QChar c) {
    return c == u'#' || c == u'0';
}

// Applies `rewrite` to every stretch of the pattern outside quoted literals.
template <class Rewrite>
QString rewriteUnquoted(const QString& pattern, Rewrite rewrite) {
    // `quote` is null outside a literal and otherwise holds the character that must close it, so
    // an apostrophe inside double quotes is plain content. Unquoted text collects in `plain` and
    // is rewritten when a literal opens or the pattern ends; `rewrite` must accept empty text.
    // After an unclosed quote the rest is copied as it is.
    QString out;
    QString plain;
    QChar quote;
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            out += c;
            if (c == quote) quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            out += rewrite(plain);
            plain.clear();
            out += c;
            quote = c;
        } else {
            plain += c;
        }
    }
    return out + rewrite(plain);
}

// "#,0" -> "#,##0" and "#,00" -> "#,##00": spreadsheets want the grouped placeholders written
// out; report formats only need the comma between two of them.
QString expandGrouping(const QString& text) {
    // Works on whole runs of placeholders and commas. In "#,0.000" the run "#,0" has a comma and
    // one zero and becomes "#,##0"; the point is copied, and "000" has no comma and stays, giving
    // "#,##0.000". A semicolon also ends a run, so each section of a format is expanded by itself.
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        if (!isDigitPlaceholder(text[i]) && text[i] != u',') {
            out += text[i++];
            continue;
        }
        qsizetype end = i;
        int zeros = 0;
        bool grouped = false;
        while (end < text.size() && (isDigitPlaceholder(text[end]) || text[end] == u',')) {
            if (text[end] == u'0') ++zeros;
            if (text[end] == u',') grouped = true;
            ++end;
        }
        // A grouped run without a zero still gets one: "#,#" becomes "#,##0".
        out += grouped ? QStringLiteral("#,##") + QString(std::max(zeros, 1), u'0')
                       : text.mid(i, end - i);
        i = end;
    }
    return out;
}

}  // namespace

std::optional<double> numberOf(const QVariant& value) {
    if (value.isNull()) return std::nullopt;
    // The types data sets hold, read in place: this runs for every cell of a large export.
    switch (value.typeId()) {
        case QMetaType::Double:
            return *static_cast<const double*>(value.constData());
        case QMetaType::Int:
            return *static_cast<const int*>(value.constData());
        case QMetaType::LongLong:
            // Whole numbers beyond 2^53 may be rounded here, as a double cannot hold them all.
            return double(*static_cast<const qlonglong*>(value.constData()));
        default:
            break;
    }
    double number = 0.0;
    if (!report::DisplayFormat::toNumber(value, &number)) return std::nullopt;
    return number;
}

std::optional<double> serialDateOf(const QVariant& value) {
    static const QDate epoch(1899, 12, 30);
    if (value.isNull() || !value.isValid()) return std::nullopt;
    switch (value.typeId()) {
        case QMetaType::QDate:
            return double(epoch.daysTo(value.toDate()));
        case QMetaType::QDateTime: {
            const QDateTime& at = *static_cast<const QDateTime*>(value.constData());
            if (!at.isValid()) return std::nullopt;
            // The fraction comes from the clock reading, not from elapsed time, so daylight-saving
            // changes do not shift it. 02/01/1900 18:00 is 3 days after the epoch plus 64800000 /
            // 86400000, which is 3.75.
            return double(epoch.daysTo(at.date())) + at.time().msecsSinceStartOfDay() / 86400000.0;
        }
        case QMetaType::QString:
            return std::nullopt;
        default: {
            // Day-based doubles, as the data sets of the original delivered dates.
            bool ok = false;
            const double days = value.toDouble(&ok);
            return ok ? std::optional<double>(days) : std::nullopt;
        }
    }
}

QString spreadsheetFormat(const QString& pattern) {
    return rewriteUnquoted(pattern, [](const QString& text) {
        QString out = expandGrouping(text);
        // Minutes are "n" in report formats and "mm" after hours in spreadsheets.
        out.replace(QStringLiteral("nn"), QStringLiteral("mm"));
        return out;
    });
}

QString ungroupedFormat(const QString& pattern) {
    return rewriteUnquoted(pattern, [](const QString& text) {
        QString out;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // Neighbours are read from the original text, not from `out`, and a comma at either
            // end of the stretch stays. "#,##0.00" becomes "###0.00".
            const bool between = i > 0 && i + 1 < text.size() && isDigitPlaceholder(text[i - 1]) &&
                                 isDigitPlaceholder(text[i + 1]);
            if (text[i] == u',' && between) continue;
            out += text[i];
        }
        return out;
    });
}

}  // namespace desossa::table
