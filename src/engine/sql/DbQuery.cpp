/*
 * Runs a statement with named parameters on a DbConnection and hands out its rows as converted
 * values. setSql() splits the text, bind() stores values under lower-case names, and exec() has
 * Impl::run() either write them into the text (PostgreSQL) or bind them by position. After a
 * successful run the field rules and the column index are built from the result's record, and both
 * value() overloads read through them. close() drops the result but keeps text and values, so a
 * statement can run again after rebinding only what changed.
 */
#include "engine/sql/DbQuery.h"

#include "engine/core/ModuleError.h"
#include "engine/sql/DbConnection.h"
#include "engine/sql/FieldTypeRules.h"
#include "engine/sql/NamedParameters.h"
#include "engine/sql/PgLiteral.h"
#include "engine/sql/PgServerBinds.h"
#include "engine/sql/SqlErrors.h"

#include <QHash>
#include <QSqlQuery>
#include <optional>

namespace desossa {

struct DbQuery::Impl {
    DbConnection& connection;
    NamedParameters parsed;
    QHash<QString, QVariant> values;  // by lower-case name
    // Emplaced by run(), reset by close() and by a failed statement. While it is empty, active()
    // throws, and so do the calls that read through it.
    std::optional<QSqlQuery> query;
    FieldTypeRules rules;
    QHash<QString, int> columnIndex;  // by upper-case name

    explicit Impl(DbConnection& c) : connection(c) {}

    QSqlQuery& active() {
        if (!query) throw ModuleError(QStringLiteral("Consulta não executada"));
        return *query;
    }

    // Only a parameter that was never bound throws; one bound to a null QVariant counts as having
    // a value.
    QVariant boundValue(const QString& name) const {
        const auto it = values.constFind(name);
        if (it == values.cend())
            throw ModuleError(QStringLiteral("Parâmetro '%1' sem valor").arg(name));
        return *it;
    }

    // Writes one literal per occurrence, not per name, because join() pairs its list with the
    // placeholders in text order.
    QString literalText() const {
        QStringList literals;
        literals.reserve(parsed.occurrences.size());
        for (const QString& name : parsed.occurrences) literals << pgLiteral(boundValue(name));
        return parsed.join(literals);
    }

    void run() {
        if (!connection.isOpen())
            throw ModuleError(QStringLiteral("A conexão com o banco de dados não está aberta"));
        query.emplace(connection.database());
        // QPSQL streams forward-only results row by row and silently drops the rest when
        // another statement runs on the connection meanwhile; a whole result keeps every
        // open query intact. Oracle cursors are independent, so they may stream.
        query->setForwardOnly(connection.dialect() == SqlDialect::Oracle);
        bool ok = false;
        if (connection.dialect() == SqlDialect::PostgreSql) {
            // Values travel as literals (see PgLiteral.h); the text is not parsed again.
            ok = query->exec(literalText());
        } else {
            // Each occurrence gets its own mark: "a = :x or b = :x" is prepared as "a = ? or b =
            // ?", and x is then bound at positions 0 and 1.
            QStringList marks;
            for (qsizetype k = 0; k < parsed.occurrences.size(); ++k) marks << QStringLiteral("?");
            ok = query->prepare(parsed.join(marks));
            // A list bound makes an array execution: one round trip for all its rows.
            qsizetype rows = -1;
            // rows stays -1 when no list is bound, and that later selects exec() over execBatch().
            // An empty list gives 0 and still counts as a batch.
            for (const QVariant& v : values)
                if (v.typeId() == QMetaType::QVariantList) rows = v.toList().size();
            if (ok) {
                for (qsizetype k = 0; k < parsed.occurrences.size(); ++k) {
                    QVariant v = boundValue(parsed.occurrences.at(k));
                    // execBatch() expects a list at every position, so a single value is repeated:
                    // beside a list of 3 entries, 7 is bound as [7, 7, 7].
                    if (rows >= 0 && v.typeId() != QMetaType::QVariantList)
                        v = QVariantList(rows, v);
                    query->bindValue(int(k), v);
                }
                ok = rows >= 0 ? query->execBatch() : query->exec();
            }
        }
        if (!ok) {
            // The error is read before the reset, since lastError() belongs to the query being
            // destroyed.
            const ModuleError error = connection.failure(toModuleError(query->lastError()));
            query.reset();
            throw error;
        }
        rules = FieldTypeRules::forRecord(query->record());
        columnIndex.clear();
        // Names equal apart from case share one key and the later column takes it; the earlier one
        // is still reachable by its number.
        for (int i = 0; i < rules.record.count(); ++i)
            columnIndex.insert(rules.record.fieldName(i).toUpper(), i);
    }
};

DbQuery::DbQuery(DbConnection& connection) : d_(std::make_unique<Impl>(connection)) {}

DbQuery::~DbQuery() = default;

// Values of the previous statement are dropped too, so a name that both texts use has to be bound
// again.
void DbQuery::setSql(const QString& sql) {
    close();
    d_->parsed = parseNamedParameters(sql);
    d_->values.clear();
}

void DbQuery::bind(const QString& name, const QVariant& value) {
    const QString key = (name.startsWith(u':') ? name.mid(1) : name).toLower();
    // Names are checked against the parsed text, so setSql() has to come before bind(). Binding
    // the same name again replaces its value.
    if (!d_->parsed.names.contains(key))
        throw ModuleError(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
    d_->values.insert(key, value);
}

QString DbQuery::boundText() const {
    return d_->literalText();
}

void DbQuery::exec() {
    close();
    d_->run();
}

void DbQuery::execSensitive() {
    close();
    if (d_->connection.dialect() != SqlDialect::PostgreSql) {
        d_->run();
        return;
    }
    // The server-side path takes one value per distinct name, in the order of parsed.names, unlike
    // the per-occurrence list in literalText(). It leaves query empty, so isActive() is false
    // afterwards.
    QVariantList values;
    for (const QString& name : d_->parsed.names) values << d_->boundValue(name);
    execWithServerBinds(d_->connection, d_->parsed, values);
}

bool DbQuery::next() {
    return d_->active().next();
}

QSqlRecord DbQuery::record() const {
    return d_->rules.record;
}

QVariant DbQuery::value(int column) const {
    // The bound comes from the rules, which are empty before a run and after close(), so every
    // column number is rejected then.
    if (column < 0 || column >= d_->rules.columns.size())
        throw ModuleError(QStringLiteral("Coluna %1 inexistente").arg(column));
    return d_->rules.apply(column, d_->active().value(column));
}

QVariant DbQuery::value(const QString& column) const {
    const auto it = d_->columnIndex.constFind(column.toUpper());
    if (it == d_->columnIndex.cend())
        throw ModuleError(QStringLiteral("Campo '%1' não encontrado").arg(column));
    return value(*it);
}

int DbQuery::numRowsAffected() const {
    return d_->active().numRowsAffected();
}

int DbQuery::size() const {
    return d_->active().size();
}

bool DbQuery::isActive() const {
    return d_->query.has_value();
}

void DbQuery::close() {
    d_->query.reset();
    d_->rules = {};
    d_->columnIndex.clear();
}

}  // namespace desossa
