#pragma once

#include <QString>
#include <QStringList>

namespace desossa {

// How the filter window's memos are read, one value a line. The filter's reading
// (leOrdensProducao, leDestinos) is their one user for values; the window captions a blank memo
// by apara.

// The lines of a memo text, as the memo holds them (a final line break adds no line).
QStringList linhasDoMemo(const QString& texto);

// Trims blanks and control characters at both ends.
QString apara(const QString& texto);

// The standard text-to-integer conversion: leading blanks, an optional sign, decimal digits,
// nothing after them, 32-bit range. Throws "'<texto>' is not a valid integer value" otherwise.
int paraInteiro(const QString& texto);

}  // namespace desossa
