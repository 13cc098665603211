/*
 * Compares the Oracle and PostgreSQL texts of each catalogue statement: both must take the same
 * named parameters and give the declared columns. The Oracle side is only analysed as text: mask()
 * blanks out what could mislead a search, and oracleColumns() reads the names from the select
 * list. The PostgreSQL side is prepared on a scratch database by postgresColumns(), so the server
 * itself reports errors and names. A statement that declares columns is treated as a select.
 */
#include "data/SqlCatalogue.h"
#include "engine/core/ModuleError.h"
#include "engine/sql/NamedParameters.h"
#include "support/TestCluster.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace desossa;

namespace {

// Oracle statements whose text the caller completes by concatenation, with the parameter that
// the port binds in its place.
const QHash<QString, QString> kAppendedToOracleText = {
    {QStringLiteral("SetRoleZentaUser"), QStringLiteral("senha")},
};

// Order and repeats are dropped, since the two dialects may use a parameter in different places or
// more than once.
QSet<QString> parameterSet(const QString& sql) {
    const QStringList names = parseNamedParameters(sql).names;
    return QSet<QString>(names.begin(), names.end());
}

// The text with comments turned into blanks and, with `literals`, the contents of string
// literals and quoted identifiers turned into '_' (same length), so that keywords and
// punctuation can be searched safely.
QString mask(const QString& sql, bool literals) {
    // The length never changes, so a position found in the masked text is also valid in the
    // original.
    QString out = sql;
    const qsizetype n = out.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = out.at(i);
        qsizetype end = i + 1;  // one past the run
        QChar fill = u' ';
        if (c == u'\'' || c == u'"') {
            // A doubled quote is an escaped one and is stepped over as a pair, so 'it''s' is a
            // single run of seven characters. A literal that is never closed runs to the end of
            // the text.
            while (end < n && !(out.at(end) == c && (end + 1 >= n || out.at(end + 1) != c)))
                end += out.at(end) == c ? 2 : 1;
            end = qMin(end + 1, n);
            if (!literals) {
                i = end;
                continue;
            }
            fill = u'_';
        } else if (out.mid(i, 2) == u"--") {
            end = out.indexOf(u'\n', i);
            if (end < 0) end = n;
        } else if (out.mid(i, 2) == u"/*") {
            end = out.indexOf(QStringLiteral("*/"), i);
            end = end < 0 ? n : end + 2;
        } else {
            ++i;
            continue;
        }
        for (qsizetype k = i; k < end; ++k) out[k] = fill;
        i = end;
    }
    return out;
}

// Result column names of an Oracle select: the top-level select list of the first SELECT, each
// item's alias or, for a plain column, its last identifier; "SELECT * FROM (subquery)" takes
// the subquery's.
QStringList oracleColumns(const QString& sql) {
    // Both copies share their offsets: searches run on `masked`, and the items are cut from
    // `text`, where quoted aliases can still be read.
    const QString text = mask(sql, false);
    const QString masked = mask(sql, true);
    static const QRegularExpression word(QStringLiteral("\\b(SELECT|FROM)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    int depth = 0;
    qsizetype listStart = -1, listEnd = text.size();
    for (qsizetype i = 0; i < masked.size(); ++i) {
        const QChar c = masked.at(i);
        if (c == u'(') ++depth;
        if (c == u')') --depth;
        // Keywords inside parentheses belong to subqueries or to calls such as EXTRACT(YEAR FROM
        // d) and must not start or end the list.
        if (depth != 0) continue;
        // The match is tried only at i, but \b still sees the character before it, so the end of a
        // name such as VALID_FROM does not count as FROM.
        const auto m = word.match(masked, i, QRegularExpression::NormalMatch,
                                  QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch()) continue;
        if (m.captured(1).toUpper() == u"SELECT" && listStart < 0) {
            listStart = m.capturedEnd();
        } else if (m.captured(1).toUpper() == u"FROM" && listStart >= 0) {
            listEnd = i;
            break;
        }
    }
    if (listStart < 0) return {};
    QStringList items;
    depth = 0;
    qsizetype itemStart = listStart;
    for (qsizetype i = listStart; i <= listEnd; ++i) {
        // A comma is assumed at the end of the list, so the last item is stored by the same branch
        // as the others. Commas inside parentheses do not split: "NVL(a, 0) x, b" gives two items.
        const QChar c = i < listEnd ? masked.at(i) : QChar(u',');
        if (c == u'(') ++depth;
        if (c == u')') --depth;
        if (c == u',' && depth == 0) {
            items << text.mid(itemStart, i - itemStart).trimmed();
            itemStart = i + 1;
        }
    }
    if (items == QStringList{QStringLiteral("*")}) {
        const qsizetype open = masked.indexOf(u'(', listEnd);
        // listEnd + 4 steps over the word FROM. Only blanks may stand between it and the
        // parenthesis; otherwise the star belongs to something other than a subquery and is
        // returned as it is.
        if (open < 0 || !masked.mid(listEnd + 4, open - listEnd - 4).trimmed().isEmpty())
            return items;
        depth = 0;
        for (qsizetype i = open; i < masked.size(); ++i) {
            if (masked.at(i) == u'(') ++depth;
            // The parenthesis that closes the first one ends the subquery, whose own select list
            // then gives the names.
            if (masked.at(i) == u')' && --depth == 0)
                return oracleColumns(text.mid(open + 1, i - open - 1));
        }
        return items;
    }
    static const QRegularExpression leading(QStringLiteral("^(DISTINCT|UNIQUE|ALL)\\s+"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Takes the name at the very end of an item: "NVL(a, 0) TOTAL" gives TOTAL and "p.codigo"
    // gives CODIGO. An item that ends in no name is kept whole, so it shows up in the failed
    // comparison.
    static const QRegularExpression lastName(
        QStringLiteral("(\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_$#]*)$"));
    QStringList names;
    for (QString item : items) {
        item.remove(leading);
        const auto m = lastName.match(item);
        QString name = m.hasMatch() ? m.captured(1) : item;
        if (name.startsWith(u'"')) name = name.mid(1, name.size() - 2);
        names << name.toUpper();
    }
    return names;
}

// Names are put in upper case here as in the other two column lists, so that the comparison
// ignores case.
QStringList declaredColumns(const SqlStatement& s) {
    QStringList out;
    for (const QString& c : QString::fromUtf8(s.columns).split(u',', Qt::SkipEmptyParts))
        out << c.trimmed().toUpper();
    return out;
}

// Prepares the port on the scratch database and, for a select, reads its real column names.
QStringList postgresColumns(const test::ScratchDatabase& db, const SqlStatement& s, bool select,
                            QString* error, QString* sqlState) {
    const NamedParameters p = parseNamedParameters(QString::fromUtf8(s.postgres));
    QStringList placeholders;
    // The number is the name's position in `names`, so a repeated parameter keeps its number: with
    // names a, b and occurrences a, b, a the placeholders are $1, $2, $1.
    for (const QString& name : p.occurrences)
        placeholders << QStringLiteral("$%1").arg(p.names.indexOf(name) + 1);
    QString text = p.join(placeholders);
    // LIMIT 0 returns no rows, but the result still carries its column names.
    if (select) text = QStringLiteral("SELECT * FROM (%1) q LIMIT 0").arg(text);
    QSqlQuery q(db.admin());
    // A prepared statement keeps its name for the whole session, so the one from the previous call
    // has to go before the name can be used again.
    q.exec(QStringLiteral("DEALLOCATE ALL"));
    if (!q.exec(QStringLiteral("PREPARE catalogue_check AS ") + text)) {
        *error = q.lastError().text();
        *sqlState = q.lastError().nativeErrorCode();
        return {};
    }
    QStringList nulls;
    for (qsizetype i = 0; i < p.names.size(); ++i) nulls << QStringLiteral("NULL");
    // For other statements PREPARE is enough: the server has parsed them and resolved their
    // tables, and running them could change data.
    if (!select) return {};
    // NULL is accepted for a parameter of whatever type the server inferred, so no sample values
    // are needed.
    const QString execute =
        nulls.isEmpty() ? QStringLiteral("EXECUTE catalogue_check")
                        : QStringLiteral("EXECUTE catalogue_check(%1)").arg(nulls.join(u','));
    if (!q.exec(execute)) {
        *error = q.lastError().text();
        *sqlState = q.lastError().nativeErrorCode();
        return {};
    }
    QStringList names;
    for (int i = 0; i < q.record().count(); ++i) names << q.record().fieldName(i).toUpper();
    return names;
}

}  // namespace

TEST(SqlCatalogue, BothDialectsHaveTheSameParametersAndColumns) {
    test::ScratchDatabase db(QStringLiteral("catalogue"));
    QSet<QString> seen;
    // An empty catalogue would skip the loop and pass without checking anything.
    ASSERT_FALSE(allSqlStatements().empty());
    for (const SqlStatement& s : allSqlStatements()) {
        const QString name = QString::fromLatin1(s.name);
        SCOPED_TRACE(s.name);
        EXPECT_FALSE(seen.contains(name)) << "duplicate name";
        seen.insert(name);
        const QString oracle = QString::fromUtf8(s.oracle);
        const QString postgres = QString::fromUtf8(s.postgres);
        ASSERT_FALSE(oracle.trimmed().isEmpty());
        ASSERT_FALSE(postgres.trimmed().isEmpty());

        QSet<QString> oracleParams = parameterSet(oracle);
        if (kAppendedToOracleText.contains(name))
            oracleParams.insert(kAppendedToOracleText.value(name));
        EXPECT_EQ(oracleParams, parameterSet(postgres));

        const QStringList declared = declaredColumns(s);
        const bool select = !declared.isEmpty();
        if (select) {
            EXPECT_EQ(oracleColumns(oracle), declared) << "Oracle select list";
        } else {
            EXPECT_FALSE(oracle.trimmed().startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive))
                << "a select without declared columns";
        }
        QString error;
        QString sqlState;
        const QStringList real = postgresColumns(db, s, select, &error, &sqlState);
        // "Name.Part" statements may be pieces that the caller completes (a lookup's start, a
        // condition); only those are allowed to be incomplete on their own.
        const bool fragment = name.contains(u'.') && sqlState == u"42601";
        // 42601 is PostgreSQL's code for a syntax error. Other errors, such as an unknown table,
        // still fail the test even for a name with a dot.
        if (!fragment) {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            if (select) {
                EXPECT_EQ(real, declared) << "PostgreSQL result columns";
            }
        }

        // Looking a statement up by name has to give exactly the text stored for that dialect.
        EXPECT_EQ(sqlText(s.name, SqlDialect::Oracle), oracle);
        EXPECT_EQ(sqlText(s.name, SqlDialect::PostgreSql), postgres);
    }
    // An unknown name has to throw, so that a misspelt one cannot reach the database as an empty
    // statement.
    EXPECT_THROW(sqlText("NoSuchStatement", SqlDialect::Oracle), ModuleError);
}
