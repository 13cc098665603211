#pragma once

#include <QChar>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

namespace desossa::report {

// A display format as report designers write it, parsed once and applied many times:
// numbers "#,0;-#,0", "#,0.000;-#,0.000" (sections: positive;negative;zero; "," groups
// thousands, "0" a required digit, "#" an optional one, '...' or "..." literal text), dates
// "dd/mm/yyyy" (d, m, yy, h, n for minutes, s; "/" and ":" as written). An empty format
// prints the value's natural text: numbers without grouping, dates as dd/mm/yyyy.
class DisplayFormat {
public:
    DisplayFormat() : DisplayFormat(QString(), QLocale(QLocale::Portuguese, QLocale::Brazil)) {}
    DisplayFormat(const QString& pattern, const QLocale& locale);

    QString format(const QVariant& value) const;
    // Appends the text of `value` to `out` (the hot path of generation).
    void append(QString& out, const QVariant& value) const;
    void appendNumber(QString& out, double value) const;
    void appendDateTime(QString& out, const QDateTime& value) const;

    bool isEmpty() const { return pattern_.isEmpty(); }
    const QString& pattern() const { return pattern_; }

    // The number a value holds (ints, doubles, currency, numeric text); false when none.
    static bool toNumber(const QVariant& value, double* number);
    // Day-based double (days since 30/12/1899 plus the fraction of a day) to date-time.
    static QDateTime fromDayNumber(double days);

private:
    struct Section {
        bool present = false;
        bool hasDigits = false;
        bool grouping = false;
        int minInteger = 0;
        int minDecimals = 0;
        int maxDecimals = 0;
        QString prefix;
        QString suffix;
    };

    void parseNumber();
    void appendNatural(QString& out, const QVariant& value) const;
    void appendSection(QString& out, const Section& section, double magnitude) const;

    QString pattern_;
    QLocale locale_;
    QChar decimal_;
    QChar group_;
    bool isDate_ = false;
    QString qtDateFormat_;  // the date pattern in Qt's notation
    Section sections_[3];
};

}  // namespace desossa::report
