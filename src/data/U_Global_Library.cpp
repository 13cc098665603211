#include "data/U_Global_Library.h"

#include "data/ModuleSettings.h"
#include "data/SqlCatalogue.h"
#include "engine/core/ModuleError.h"
#include "engine/sql/DbQuery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace desossa {

TGlobal_Library* Global_Library = nullptr;

TGlobal_Library& requireDataModule() {
    if (!Global_Library)
        throw ModuleError(QStringLiteral("Módulo não carregado ou já liberado (LibExit)"));
    return *Global_Library;
}

TGlobal_Library::TGlobal_Library(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("Global_Library"));
    DBXConnection.setAfterConnect([this](DbConnection& c) { DBXConnectionAfterConnect(c); });
    FormCreate();
}

TGlobal_Library::~TGlobal_Library() = default;

void TGlobal_Library::FormCreate() {
    // The connection is created closed; it opens only through DBSyncXE.
    DBXConnection.close();
}

double TGlobal_Library::companyFromText(const QString& text) {
    bool ok = false;
    double value = QLocale::system().toDouble(text, &ok);
    if (!ok) value = QLocale::c().toDouble(text, &ok);
    // "nan", "inf" and overflowing texts are not company numbers either.
    return ok && std::isfinite(value) ? value : 0.0;
}

void TGlobal_Library::DBXConnectionAfterConnect(DbConnection& connection) {
    DbQuery query(connection);
    const SqlDialect dialect = connection.dialect();

    if (dialect == SqlDialect::PostgreSql) {
        // Backslashes in plain '...' literals stay characters whatever the server's default.
        // The module writes E'...' literals anyway; this guards any literal written otherwise.
        query.setSql(QStringLiteral("SET standard_conforming_strings = on"));
        query.exec();
    }

    const QString password = module_settings::rolePassword();
    if (dialect == SqlDialect::Oracle) {
        query.setSql(oracleSetRoleText(password));
        query.exec();
    } else {
        query.setSql(sqlText("SetRoleZentaUser", dialect));
        query.bind(QStringLiteral("senha"), password);
        query.execSensitive();  // the password stays out of the server's log
    }

    query.setSql(sqlText("SetNlsParameters", dialect));
    query.exec();

    query.setSql(sqlText("SetEmpresa", dialect));
    query.bind(QStringLiteral("empresa"),
               companyFromText(connection.param(QStringLiteral("DEFAULT COMPANY"))));
    query.exec();
}

QString TGlobal_Library::oracleSetRoleText(const QString& password) {
    // Oracle takes the role password only as part of the text: allow nothing that could
    // change the statement.
    static const QRegularExpression deployedForm(QStringLiteral("^[A-Z0-9]+$"));
    if (!deployedForm.match(password).hasMatch())
        throw ModuleError(
            QStringLiteral("Senha do papel ZENTA_USER inválida na configuração: use apenas letras "
                           "maiúsculas e dígitos"));
    return sqlText("SetRoleZentaUser", SqlDialect::Oracle) + password;
}

void TGlobal_Library::SetEmpresa(double codigo_empresa) {
    runSetEmpresa(codigo_empresa);
}

void TGlobal_Library::runSetEmpresa(double codigo_empresa) {
    DbQuery query(DBXConnection);
    query.setSql(sqlText("SetEmpresa", DBXConnection.dialect()));
    query.bind(QStringLiteral("empresa"), codigo_empresa);
    query.exec();
}

QString TGlobal_Library::logFolder() {
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    QString folder = QFileInfo(exe).absolutePath();
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder + QStringLiteral("LogPDV/");
}

void TGlobal_Library::SaveLog(const QString& msg, const QString& Nome) {
    saveLogIn(logFolder(), msg, Nome, QDateTime::currentDateTime());
}

void TGlobal_Library::saveLogIn(const QString& folder, const QString& msg, const QString& Nome,
                                const QDateTime& now) {
    if (!QDir().mkpath(folder)) return;  // no folder, no log: the caller is not bothered
    const QString fileName = (Nome.isEmpty() ? QStringLiteral("Notificacoes_") : Nome) +
                             now.date().toString(QStringLiteral("yyMMdd")) + QStringLiteral(".txt");
    const QString path = QDir(folder).filePath(fileName);

    QString text;
    if (msg.contains(QStringLiteral("INICIO"))) {
        text = msg + QStringLiteral("\r\n");
    } else if (msg.contains(QStringLiteral("FIM"))) {
        text = msg + QStringLiteral("\r\n\r\n");
    } else {
        text = now.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(" - ") + msg +
               QStringLiteral("\r\n");
    }

    QFile file(path);
    // Latin-1 stands for the workstation's ANSI code page; other characters become '?'.
    const QByteArray bytes = text.toLatin1();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) != bytes.size() ||
        !file.flush())
        throw ModuleError(
            QStringLiteral("Erro de E/S ao gravar o log %1: %2").arg(path, file.errorString()));
    file.close();
}

}  // namespace desossa
