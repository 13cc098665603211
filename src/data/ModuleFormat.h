#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace desossa {

// The module's default short date pattern (Qt notation), "dd/MM/yyyy" once the module has
// loaded. Every date-to-text conversion that uses the default pattern goes through here.
QString shortDateFormat();
void setShortDateFormat(const QString& pattern);
QString formatShortDate(const QDate& date);
QString formatShortDate(const QDateTime& dateTime);

}  // namespace desossa
