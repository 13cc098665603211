#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace desossa::test {

// The private cluster that CTest starts (db/cluster.sh up). Its folder comes from
// DESOSSA_TEST_CLUSTER, else the build tree's default.
QString clusterDir();
// Points DESOSSA_CONFIG at the cluster's settings file (role password) unless already set.
void exportClusterSettings();
// The module's connection parameter text for the demo database.
QString connectionText();
// The same text with "SERVER NAME" pointing at another database of the cluster.
QString connectionTextFor(const QString& databaseName);
QString rolePassword();

// A fresh database made from the schema template (no demo rows), dropped again at the end, so a
// test creates exactly the rows it needs.
class ScratchDatabase {
public:
    explicit ScratchDatabase(const QString& hint);
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    QString name() const { return name_; }
    QString connectionText() const;
    // A superuser connection to this database for building fixtures.
    QSqlDatabase admin() const;
    // Runs SQL as superuser; a failure fails the test with the server's message.
    void exec(const QString& sql) const;

private:
    QString name_;
    QString adminConnection_;
};

// Fails the current test with lastError() when `ok` is false.
void expectOk(bool ok, const QSqlQuery& query);

}  // namespace desossa::test
