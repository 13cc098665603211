#pragma once

#include <QString>

namespace desossa {
class DbConnection;
}

namespace desossa {

// The connection parameter text the host hands to DBSyncXE: NAME=VALUE lines in the
// workstation's ANSI code page of the enterprise system, Windows-1252 (as every 8-bit text
// from the host). Lines end with CR LF, a lone CR or a lone LF;
// the name is everything before the first "=", the value everything after it; nothing is
// trimmed; names match without regard to case; the first line with a name wins; an absent
// name gives an empty value.
struct ConnectionParameters {
    QString serverName;      // "SERVER NAME"
    QString userName;        // "USER NAME"
    QString password;        // "PASSWORD"
    QString defaultCompany;  // "DEFAULT COMPANY", unchanged text
};

// A null pointer reads as an empty text.
QString connectionTextFromAnsi(const char* text);
QString connectionTextValue(const QString& text, const QString& name);
ConnectionParameters parseConnectionText(const QString& text);

// What makes `text` unusable, as a Portuguese sentence for the user; empty when nothing is seen
// wrong. A text is refused when it has no line of the four names at all (empty, or not a
// connection text), or when its "SERVER NAME" line is missing or empty: without it nothing
// says where to connect.
QString connectionTextProblem(const QString& text);

// Sets database, user, password and "DEFAULT COMPANY" on `connection`, in that order (an open
// connection closes at the first change); does not open it. Then throws ModuleError with
// connectionTextProblem's sentence for a text that cannot be right.
void applyConnectionText(DbConnection& connection, const QString& text);

}  // namespace desossa
