#pragma once

#include "engine/sql/DbConnection.h"

#include <QDateTime>
#include <QObject>
#include <QString>

namespace desossa {

// The module's shared data module: holds the one database connection every query uses,
// prepares the session each time it opens, changes the session's company and keeps a small
// daily text log. One instance, Global_Library, lives from load to LibExit.
class TGlobal_Library : public QObject {
    Q_OBJECT
public:
    explicit TGlobal_Library(QObject* parent = nullptr);
    ~TGlobal_Library() override;

    DbConnection DBXConnection{QStringLiteral("OracleConnection")};

    void SetEmpresa(double codigo_empresa);
    void SaveLog(const QString& msg, const QString& Nome);

    // Session set-up, run inside every opening of DBXConnection.
    void DBXConnectionAfterConnect(DbConnection& connection);

    // "DEFAULT COMPANY" as a number: the workstation's number format first, then the C
    // format (hosts also write "12.5"); empty or not a number gives 0.
    static double companyFromText(const QString& text);
    // SaveLog's work, in a given folder and at a given time.
    static void saveLogIn(const QString& folder, const QString& msg, const QString& Nome,
                          const QDateTime& now);
    // The folder of the process's executable with "LogPDV/" appended.
    static QString logFolder();
    // Oracle's SET ROLE text with the password appended; throws ModuleError unless the
    // password is upper-case letters and digits only (it cannot be bound there).
    static QString oracleSetRoleText(const QString& password);

private:
    void FormCreate();
    void runSetEmpresa(double codigo_empresa);
};

// The module-wide data module; created at load, released by LibExit (null outside that span).
extern TGlobal_Library* Global_Library;

// Global_Library, or a ModuleError when called before load or after LibExit: the one check
// every user of the connection goes through.
TGlobal_Library& requireDataModule();

}  // namespace desossa
