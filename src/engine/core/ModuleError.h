#pragma once

#include <QString>
#include <stdexcept>

namespace desossa {

// The one error type that leaves the module. It carries the database's own message unchanged
// and, when the error came from the server, its SQLSTATE.
class ModuleError : public std::runtime_error {
public:
    explicit ModuleError(const QString& message, const QString& sqlState = {})
        : std::runtime_error(message.toStdString()), message_(message), sqlState_(sqlState) {}

    const QString& message() const noexcept { return message_; }
    const QString& sqlState() const noexcept { return sqlState_; }

private:
    QString message_;
    QString sqlState_;
};

// Stops an event handler without any message (the platform's silent abort).
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "silent abort"; }
};

}  // namespace desossa
