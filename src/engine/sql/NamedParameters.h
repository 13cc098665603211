#pragma once

#include <QString>
#include <QStringList>

namespace desossa {

// A statement text split at its ":name" parameters. Text inside string literals, quoted
// identifiers, comments and dollar-quoted bodies is left alone, and "::" (a cast) is no
// parameter. pieces has one element more than occurrences; names are lower case.
struct NamedParameters {
    QStringList pieces;
    QStringList occurrences;  // parameter of each placeholder, in text order
    QStringList names;        // distinct parameters, in order of first use

    // The text with each placeholder replaced by the matching entry of `values`.
    QString join(const QStringList& values) const;
};

NamedParameters parseNamedParameters(const QString& sql);

}  // namespace desossa
