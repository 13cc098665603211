/*
 * Joins the statement lists of the separate areas into one table and finds a statement's text in
 * it by name and dialect. Both the table and its name index are built on first use and then kept
 * for the life of the program. The index holds pointers into the table, so the table must stay
 * unchanged once built.
 */
#include "data/SqlCatalogue.h"

#include "engine/core/ModuleError.h"

#include <QHash>
#include <vector>

namespace desossa {

std::span<const SqlStatement> allSqlStatements() {
    // Built once, on the first call, even when several threads arrive together. Being static and
    // const, its elements never move, so the returned span and the pointers sqlText keeps stay
    // valid.
    static const std::vector<SqlStatement> all = [] {
        std::vector<SqlStatement> v;
        for (const auto list :
             {sqlcatalogue::sessionStatements(), sqlcatalogue::routineStatements(),
              sqlcatalogue::reportStatements(), sqlcatalogue::rastreioStatements()})
            v.insert(v.end(), list.begin(), list.end());
        return v;
    }();
    return all;
}

QString sqlText(const char* name, SqlDialect dialect) {
    static const QHash<QString, const SqlStatement*> byName = [] {
        QHash<QString, const SqlStatement*> h;
        // Names must be unique across all areas: insert replaces the value under an equal key, so
        // of two statements with the same name the one from the later list would win.
        for (const SqlStatement& s : allSqlStatements()) h.insert(QString::fromLatin1(s.name), &s);
        return h;
    }();
    // For a name that is not in the index, value() returns a null pointer, which becomes the
    // ModuleError below.
    const SqlStatement* s = byName.value(QString::fromLatin1(name));
    if (!s)
        throw ModuleError(
            QStringLiteral("Comando SQL desconhecido: %1").arg(QString::fromLatin1(name)));
    // Decoded as UTF-8 because the texts hold accented letters, such as the "Descrição" column
    // alias; the names are plain ASCII, so Latin-1 is enough for them. Any dialect other than
    // Oracle gets the PostgreSQL text.
    return QString::fromUtf8(dialect == SqlDialect::Oracle ? s->oracle : s->postgres);
}

}  // namespace desossa
