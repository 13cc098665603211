#include "controls/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace desossa {

namespace {

// Integer digits the fixed form holds before it turns to exponent form.
constexpr int kFixedIntegerDigits = 20;
// Digits an extended value carries reliably; rounding beyond them would round noise.
constexpr int kSignificantDigits = 18;

QString groupThousands(const QString& digits, QChar separator) {
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

// "d.ddd...", exponent: the decimal digits of the value rounded to 20 significant digits.
struct DecimalDigits {
    std::string digits;  // without the point, no sign
    int pointAt = 0;     // digits before the decimal point (may be <= 0 or > size)
    bool negative = false;
};

DecimalDigits decompose(long double value) {
    std::array<char, 64> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                   std::chars_format::scientific, kSignificantDigits - 1);
    const std::string text(buf.data(), res.ptr);
    DecimalDigits d;
    std::size_t i = 0;
    if (text[i] == '-') {
        d.negative = true;
        ++i;
    }
    const std::size_t e = text.find('e');
    for (; i < e; ++i)
        if (text[i] != '.') d.digits += text[i];
    d.pointAt = std::stoi(text.substr(e + 1)) + 1;
    return d;
}

// Rounds half away from zero so that `decimals` digits remain after the point.
void roundDigits(DecimalDigits& d, int decimals) {
    const long keep = static_cast<long>(d.pointAt) + decimals;
    if (keep >= static_cast<long>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.assign(1, '0');
        d.pointAt = 1;
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (!up) return;
    std::size_t i = d.digits.size();
    while (i > 0) {
        --i;
        if (d.digits[i] != '9') {
            ++d.digits[i];
            return;
        }
        d.digits[i] = '0';
    }
    d.digits.insert(d.digits.begin(), '1');
    ++d.pointAt;
}

QString exponentForm(const DecimalDigits& d, QChar decimalSeparator) {
    std::string mantissa = d.digits;
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
    QString out = d.negative ? QStringLiteral("-") : QString();
    out += QLatin1Char(mantissa[0]);
    if (mantissa.size() > 1) {
        out += decimalSeparator;
        out +=
            QString::fromLatin1(mantissa.data() + 1, static_cast<qsizetype>(mantissa.size() - 1));
    }
    out += QStringLiteral("E+") + QString::number(d.pointAt - 1);
    return out;
}

}  // namespace

QString formatFixed(long double value, int decimals, const NumberSeparators& separators,
                    bool grouped) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    DecimalDigits d = decompose(value);
    if (d.pointAt > kFixedIntegerDigits) return exponentForm(d, separators.decimal);
    roundDigits(d, decimals);

    QString integerPart;
    QString fraction;
    for (int i = 0; i < d.pointAt; ++i) {
        const auto index = static_cast<std::size_t>(i);
        integerPart += QLatin1Char(index < d.digits.size() ? d.digits[index] : '0');
    }
    if (integerPart.isEmpty()) integerPart = QStringLiteral("0");
    for (int i = 0; i < decimals; ++i) {
        const long index = static_cast<long>(d.pointAt) + i;
        const bool inside = index >= 0 && index < static_cast<long>(d.digits.size());
        fraction += QLatin1Char(inside ? d.digits[static_cast<std::size_t>(index)] : '0');
    }

    // A value that rounds to zero is written without a sign.
    const bool allZero = d.digits.find_first_not_of('0') == std::string::npos;
    QString out = d.negative && !allZero ? QStringLiteral("-") : QString();
    out += grouped ? groupThousands(integerPart, separators.thousands) : integerPart;
    if (decimals > 0) out += separators.decimal + fraction;
    return out;
}

long double parseNumberText(const QString& text, QChar decimalSeparator) {
    std::string built = "0";
    bool hasSeparator = false;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            built += static_cast<char>(c.unicode());
        } else if (c == decimalSeparator && !hasSeparator) {
            built += '.';
            hasSeparator = true;
        }
    }
    long double value = 0;
    const auto res = std::from_chars(built.data(), built.data() + built.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Only a pasted text can get here: too many integer digits, or a fraction too small.
        const auto point = built.find('.');
        const auto integerDigits = built.substr(0, point);
        value = integerDigits.find_first_not_of('0') == std::string::npos ? 0.0L : HUGE_VALL;
    }
    if (built != "0" && text.startsWith(QLatin1Char('-'))) value = -value;
    // -0 reads as 0, so sign tests on the value behave.
    return value + 0.0L;
}

}  // namespace desossa
