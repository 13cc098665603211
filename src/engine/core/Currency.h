#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

namespace desossa {

// The enterprise system's currency kind: a 64-bit fixed-point amount with four decimals
// (value 12345 is 1.2345). Carried in a QVariant where the original passed a currency variant.
struct Currency {
    qint64 value = 0;  // in 1/10000 units

    static Currency fromDouble(double amount) { return {qRound64(amount * 10000.0)}; }
    double toDouble() const { return double(value) / 10000.0; }
    // The exact amount in plain decimal form with its four decimals: "1.2345", "-0.5000".
    QString toDecimalText() const {
        const bool negative = value < 0;
        const quint64 units = negative ? 0 - quint64(value) : quint64(value);
        return (negative ? QStringLiteral("-") : QString()) + QString::number(units / 10000) +
               u'.' + QString::number(units % 10000).rightJustified(4, u'0');
    }
    friend bool operator==(Currency a, Currency b) { return a.value == b.value; }
};

}  // namespace desossa

Q_DECLARE_METATYPE(desossa::Currency)
