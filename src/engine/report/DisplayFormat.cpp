/*
 * Parses a display pattern once and then writes values as text with it. The constructor decides
 * whether the pattern is for dates or numbers and stores either a Qt date pattern or up to three
 * number sections. append() then routes each value by pattern kind and value type to
 * appendDateTime(), appendNumber() or appendNatural(), and appendNumber() picks the section whose
 * digits appendSection() writes. A value that doesn't fit the pattern falls back to its plain text
 * instead of failing. The append methods add to the end of `out` and don't clear it.
 */
#include "engine/report/DisplayFormat.h"

#include "engine/core/Currency.h"

#include <QDate>
#include <QTime>
#include <cmath>
#include <cstdint>

namespace desossa::report {
namespace {

// Decimals are at most 15; a table is much cheaper than std::pow on the hot path.
constexpr double kPow10[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                               1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The first telling character outside quotes decides: 0 or # for a number, one of the letters for
// a date. So "0 dias" is a number pattern, but "Dias 0" is a date pattern unless the word is
// quoted. With neither, the pattern counts as a number pattern.
bool isDatePattern(const QString& pattern) {
    // A number pattern holds digits placeholders; a date pattern holds d, m, y, h, n or s.
    bool quoted = false;
    QChar quote;
    for (QChar c : pattern) {
        if (quoted) {
            if (c == quote) quoted = false;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quoted = true;
            quote = c;
            continue;
        }
        const QChar l = c.toLower();
        if (l == u'0' || l == u'#') return false;
        if (l == u'd' || l == u'm' || l == u'y' || l == u'h' || l == u'n' || l == u's') return true;
    }
    return false;
}

// Delphi-style date pattern to Qt's: "m" after an hour means minutes, "n" is minutes.
QString toQtDateFormat(const QString& pattern) {
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = pattern.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the pattern as literal text. Apostrophes inside
            // are doubled because Qt reads a single one as the end of the literal.
            const QString literal = pattern.mid(i + 1, (end < 0 ? pattern.size() : end) - i - 1);
            out += u'\'' + QString(literal).replace(u'\'', QStringLiteral("''")) + u'\'';
            i = end < 0 ? pattern.size() : end + 1;
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == c.toLower()) ++run;
        const QChar l = c.toLower();
        if (l == u'd') {
            out += QString(qMin<qsizetype>(run, 4), u'd');
        } else if (l == u'm') {
            // "dd/mm/yyyy hh:mm" becomes "dd/MM/yyyy hh:mm": the first mm is the month, the second
            // follows an hour. The flag is then cleared, so a later m is a month again, and three
            // or more m are a month in either place.
            out +=
                afterHour && run <= 2 ? QString(run, u'm') : QString(qMin<qsizetype>(run, 4), u'M');
            afterHour = false;
        } else if (l == u'n') {
            out += QString(qMin<qsizetype>(run, 2), u'm');
            afterHour = false;
        } else if (l == u'y') {
            out += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        } else if (l == u'h') {
            out += QString(qMin<qsizetype>(run, 2), u'h');
            afterHour = true;
        } else if (l == u's') {
            out += QString(qMin<qsizetype>(run, 2), u's');
        } else if (c.isLetter()) {
            // Quoted so that Qt doesn't read other letters as its own format codes, such as t for
            // the time zone.
            out += u'\'' + QString(run, c) + u'\'';
        } else {
            out += QString(run, c);
        }
        i += run;
    }
    return out;
}

}  // namespace

DisplayFormat::DisplayFormat(const QString& pattern, const QLocale& locale)
    : pattern_(pattern), locale_(locale) {
    const QString dp = locale_.decimalPoint();
    const QString gs = locale_.groupSeparator();
    decimal_ = dp.isEmpty() ? QChar(u'.') : dp.front();
    group_ = gs.isEmpty() ? QChar(u',') : gs.front();
    if (pattern_.isEmpty()) return;
    isDate_ = isDatePattern(pattern_);
    if (isDate_)
        qtDateFormat_ = toQtDateFormat(pattern_);
    else
        parseNumber();
}

// Each section is read as prefix, digit part, suffix. "#,0.0#" gives grouping, one required
// integer digit, one required decimal and at most two. Once the digit part has ended, further 0,
// #, comma or point characters are plain suffix text, so the last point in "0 kg." is printed.
void DisplayFormat::parseNumber() {
    int index = 0;
    Section* section = &sections_[0];
    section->present = true;
    bool inDigits = false;
    bool afterPoint = false;
    bool digitsDone = false;
    for (qsizetype i = 0; i < pattern_.size(); ++i) {
        const QChar c = pattern_[i];
        if (c == u';') {
            if (++index > 2) break;
            section = &sections_[index];
            section->present = true;
            inDigits = afterPoint = digitsDone = false;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            const qsizetype end = pattern_.indexOf(c, i + 1);
            const QString literal = pattern_.mid(i + 1, (end < 0 ? pattern_.size() : end) - i - 1);
            (inDigits || digitsDone ? section->suffix : section->prefix) += literal;
            if (inDigits) {
                digitsDone = true;
                inDigits = false;
            }
            i = end < 0 ? pattern_.size() : end;
            continue;
        }
        const bool digitChar = c == u'0' || c == u'#' || c == u',' || c == u'.';
        if (digitChar && !digitsDone) {
            inDigits = true;
            section->hasDigits = true;
            if (c == u',') {
                section->grouping = true;
            } else if (c == u'.') {
                afterPoint = true;
            } else if (afterPoint) {
                ++section->maxDecimals;
                // A 0 makes every decimal up to it required, so "0.#0" needs two.
                if (c == u'0') section->minDecimals = section->maxDecimals;
            } else if (c == u'0') {
                ++section->minInteger;
            }
            continue;
        }
        if (inDigits) {
            digitsDone = true;
            inDigits = false;
        }
        (digitsDone ? section->suffix : section->prefix) += c;
    }
    // Keeps maxDecimals within the indexes of kPow10.
    for (Section& s : sections_) s.maxDecimals = qMin(s.maxDecimals, 15);
}

// Returns false for null, for dates and times, and for text that isn't a number. Text is read with
// a decimal point whatever the locale, so "12.5" is a number and "12,5" isn't.
bool DisplayFormat::toNumber(const QVariant& value, double* number) {
    if (value.isNull() || !value.isValid()) return false;
    if (value.metaType() == QMetaType::fromType<Currency>()) {
        *number = value.value<Currency>().toDouble();
        return true;
    }
    const int type = value.typeId();
    if (type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime)
        return false;
    bool ok = false;
    *number = value.toDouble(&ok);
    return ok;
}

QDateTime DisplayFormat::fromDayNumber(double days) {
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    // 2.25 is two days and six hours after the epoch: 01/01/1900 06:00. Rounding to whole
    // milliseconds keeps a fraction stored slightly low from showing as the second before.
    return epoch.addMSecs(std::llround(days * 86400000.0));
}

QString DisplayFormat::format(const QVariant& value) const {
    QString out;
    append(out, value);
    return out;
}

void DisplayFormat::append(QString& out, const QVariant& value) const {
    if (value.isNull() || !value.isValid()) return;
    const int type = value.typeId();
    const bool isDateValue =
        type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime;
    if (pattern_.isEmpty()) {
        appendNatural(out, value);
    } else if (isDate_) {
        if (type == QMetaType::QDate) {
            appendDateTime(out, QDateTime(value.toDate(), QTime(0, 0)));
        } else if (type == QMetaType::QDateTime) {
            appendDateTime(out, value.toDateTime());
        } else if (type == QMetaType::QTime) {
            appendDateTime(out, QDateTime(QDate(1899, 12, 30), value.toTime()));
        } else if (type == QMetaType::QString) {
            // Text is written as it is, even if it holds a number; the types handled below are
            // read as a day count.
            out += value.toString();
        } else {
            bool ok = false;
            const double days = value.toDouble(&ok);
            if (ok)
                appendDateTime(out, fromDayNumber(days));
            else
                out += value.toString();
        }
    } else if (isDateValue) {
        appendNatural(out, value);
    } else {
        double number = 0.0;
        if (toNumber(value, &number))
            appendNumber(out, number);
        else
            out += value.toString();
    }
}

void DisplayFormat::appendDateTime(QString& out, const QDateTime& value) const {
    if (!value.isValid()) return;
    // True when the object holds no date pattern, which happens only on a direct call, since
    // append() comes here only for date patterns. The time is left out at midnight.
    if (qtDateFormat_.isEmpty()) {
        out += value.date().toString(QStringLiteral("dd/MM/yyyy"));
        if (value.time() != QTime(0, 0)) out += value.time().toString(QStringLiteral(" hh:mm:ss"));
        return;
    }
    out += locale_.toString(value, qtDateFormat_);
}

void DisplayFormat::appendNumber(QString& out, double value) const {
    // With a date pattern the number is still written as a number here, whereas append() would
    // read it as a day count.
    if (pattern_.isEmpty() || isDate_) {
        appendNatural(out, value);
        return;
    }
    // Infinity and NaN have no digits for appendSection() to split, so their plain name is
    // printed.
    if (!std::isfinite(value)) {
        out += QString::number(value);
        return;
    }
    const Section& positive = sections_[0];
    const int decimals = positive.maxDecimals;
    // The sign is chosen on the rounded value, so -0.0004 at 3 decimals prints as zero.
    const double scale = kPow10[decimals];
    const double rounded = std::round(std::fabs(value) * scale) / scale;
    if (rounded == 0.0 && sections_[2].present) {
        appendSection(out, sections_[2], 0.0);
    } else if (value < 0 && rounded != 0.0) {
        // A negative section supplies its own sign, so it gets the magnitude: "0;(0)" prints -5 as
        // (5). Without one, the minus goes before the prefix, as in -R$ 5 for "R$ 0".
        if (sections_[1].present) {
            appendSection(out, sections_[1], std::fabs(value));
        } else {
            out += u'-';
            appendSection(out, positive, std::fabs(value));
        }
    } else {
        appendSection(out, positive, std::fabs(value));
    }
}

// Works on the decimal digits of the scaled number. 1234.5 with "#,0.00" scales to 123450; the
// last two digits are the fraction and the other four the integer part, which prints as 1.234,50
// with Brazilian separators.
void DisplayFormat::appendSection(QString& out, const Section& s, double magnitude) const {
    out += s.prefix;
    if (!s.hasDigits) {
        // A section of literal text only ("zero").
        out += s.suffix;
        return;
    }
    // The rounded value in units of the last decimal, as decimal digits, most significant first.
    const double scaled = std::round(magnitude * kPow10[s.maxDecimals]);
    // 20 digits hold any 64-bit value; the limit below stays under 2^64, about 1.845e19.
    char16_t small[20];
    QString big;
    const char16_t* units = small;
    int count = 0;
    if (scaled < 1.8e19) {
        uint64_t rest = uint64_t(scaled);
        char16_t reversed[20];
        do {
            reversed[count++] = char16_t(u'0' + rest % 10);
            rest /= 10;
        } while (rest > 0);
        for (int i = 0; i < count; ++i) small[i] = reversed[count - 1 - i];
    } else {
        // Beyond 64-bit digits: the double's own decimal expansion, without the point.
        big = QString::number(magnitude, 'f', s.maxDecimals);
        big.remove(u'.');
        // Points into `big`, which must not change from here on.
        units = reinterpret_cast<const char16_t*>(big.utf16());
        count = int(big.size());
    }
    // The last maxDecimals digits are the fraction (zeros where the number has fewer).
    const int integerDigits = qMax(0, count - s.maxDecimals);
    const auto fractionDigit = [&](int i) {
        // Negative where the number has fewer digits than decimals: 0.05 at two decimals is the
        // single digit 5, so the first place gives 0 and the second 5.
        const int at = count - s.maxDecimals + i;
        return at >= 0 ? units[at] : u'0';
    };
    // Optional trailing zeros are dropped.
    int fractionDigits = s.maxDecimals;
    while (fractionDigits > s.minDecimals && fractionDigit(fractionDigits - 1) == u'0')
        --fractionDigits;
    // A zero integer part shows as "0" unless "#" alone asks for nothing and a fraction
    // follows (".5"); required digits pad with zeros however many the pattern asks for.
    const bool zeroInteger = integerDigits == 0 || (integerDigits == 1 && units[0] == u'0');
    const int significant = zeroInteger ? 0 : integerDigits;
    // 7 with "000" has one significant digit but shows three: 007.
    int shown = qMax(significant, s.minInteger);
    // Without this, 0 with "#" would print nothing.
    if (shown == 0 && fractionDigits == 0) shown = 1;
    for (int k = shown - 1; k >= 0; --k) {
        out += QChar(k < significant ? units[integerDigits - 1 - k] : u'0');
        if (s.grouping && k > 0 && k % 3 == 0) out += group_;
    }
    if (fractionDigits > 0) {
        out += decimal_;
        for (int i = 0; i < fractionDigits; ++i) out += QChar(fractionDigit(i));
    }
    out += s.suffix;
}

void DisplayFormat::appendNatural(QString& out, const QVariant& value) const {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::Char:
        case QMetaType::SChar:
            out += QString::number(value.toLongLong());
            return;
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::UShort:
        case QMetaType::UChar:
            out += QString::number(value.toULongLong());
            return;
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = value.toDouble();
            // 15 significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0,3 with a
            // decimal comma. A result in exponent form keeps its point.
            QString text = QString::number(d, 'g', 15);
            if (!text.contains(u'e')) text.replace(u'.', decimal_);
            out += text;
            return;
        }
        case QMetaType::QDate:
            out += value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
            return;
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            out += dt.date().toString(QStringLiteral("dd/MM/yyyy"));
            if (dt.time() != QTime(0, 0)) out += dt.time().toString(QStringLiteral(" hh:mm:ss"));
            return;
        }
        case QMetaType::QTime:
            out += value.toTime().toString(QStringLiteral("hh:mm:ss"));
            return;
        default:
            // Currency's type id is known only at run time, so it can't be a case label; it goes
            // through the double case above.
            if (value.metaType() == QMetaType::fromType<Currency>()) {
                appendNatural(out, QVariant(value.value<Currency>().toDouble()));
                return;
            }
            out += value.toString();
    }
}

}  // namespace desossa::report
