#pragma once

#include <QString>
#include <QVariant>

namespace desossa {

// A bound value written as a PostgreSQL literal. QPSQL itself sends bound values as literal
// text (EXECUTE name(values)); doing it here saves the PREPARE round trip and keeps untyped
// strings flexible, as Oracle's binds are. Strings use the E'' form so that the escaping does
// not depend on standard_conforming_strings. Throws ModuleError for values PostgreSQL cannot
// hold (a NUL character, a non-finite double). A QVariantList is written as the text of an
// array, for the statement to cast (CAST(:valores AS NUMERIC[])).
QString pgLiteral(const QVariant& value);

}  // namespace desossa
