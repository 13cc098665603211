#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace desossa::test {

// A connection as the module's login user, made from a connection parameter text
// ("SERVER NAME=postgresql:///db?host=...&port=...", "USER NAME=", "PASSWORD=").
class AppSession {
public:
    explicit AppSession(const QString& connectionText);
    ~AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    bool isOpen() const;
    QSqlDatabase db() const;
    // Runs one statement; the query holds the result or the error.
    QSqlQuery run(const QString& sql) const;
    // Runs one statement that must succeed and returns the first column of its first row.
    QVariant value(const QString& sql) const;
    // The session set-up of the module: role, language settings.
    void enableRole() const;

private:
    QString name_;
};

}  // namespace desossa::test
