#pragma once

#include <QChar>
#include <QString>

namespace desossa {

// Separators a number is written and read with; both come from the user's locale.
struct NumberSeparators {
    QChar decimal;
    QChar thousands;
};

// The number with exactly `decimals` digits after the decimal separator, rounded half away from
// zero on the decimal digits (18 significant digits, what an extended value holds). `grouped` adds
// thousands separators. A number with more than 20 integer digits is written in exponent form.
QString formatFixed(long double value, int decimals, const NumberSeparators& separators,
                    bool grouped);

// Keeps the digits and the first decimal separator, ignores everything else; a leading '-'
// makes the result negative. Never fails: the worst case is 0.
long double parseNumberText(const QString& text, QChar decimalSeparator);

}  // namespace desossa
