/*
 * Keeps one date pattern for the whole module and turns dates into text with it, so a change made
 * through setShortDateFormat applies to every later conversion.
 */
#include "data/ModuleFormat.h"

namespace desossa {

namespace {
// Hands out a reference to the one stored pattern, which the setter writes through. Being a local
// static, it is built on the first call and so is ready even for code that runs during static
// initialisation.
QString& pattern() {
    static QString p = QStringLiteral("dd/MM/yyyy");
    return p;
}
}  // namespace

QString shortDateFormat() {
    return pattern();
}
void setShortDateFormat(const QString& p) {
    pattern() = p;
}
// An invalid or null date gives an empty string, as QDate::toString does.
QString formatShortDate(const QDate& date) {
    return date.toString(pattern());
}
// Takes the date in the value's own time zone, without converting it, and drops the time of day.
QString formatShortDate(const QDateTime& dateTime) {
    return dateTime.date().toString(pattern());
}

}  // namespace desossa
