#pragma once

#include <QMetaType>
#include <QtGlobal>

namespace desossa {

// The enterprise system's currency kind: a 64-bit fixed-point amount with four decimals
// (value 12345 is 1.2345). Carried in a QVariant where the original passed a currency variant.
struct Currency {
    qint64 value = 0;  // in 1/10000 units

    static Currency fromDouble(double amount) { return {qRound64(amount * 10000.0)}; }
    double toDouble() const { return double(value) / 10000.0; }
    friend bool operator==(Currency a, Currency b) { return a.value == b.value; }
};

}  // namespace desossa

Q_DECLARE_METATYPE(desossa::Currency)
