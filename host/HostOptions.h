#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace desossa::host {

enum class ReportMode { None, Modal, NonModal };

struct HostOptions {
    QString library;                   // path of libdesossa.so.1; empty: the default search
    QString cluster;                   // demo cluster folder: its connection.txt and desossa.conf
    QString server;                    // "SERVER NAME"
    QString user;                      // "USER NAME"
    QString passwordFile;              // file whose first line is "PASSWORD"
    QString company;                   // "DEFAULT COMPANY"
    std::optional<double> setCompany;  // SetEmpresa after connecting
    ReportMode report = ReportMode::None;
    int closeAfterMs = -1;  // closes the report window(s) after this time (automation)
    bool help = false;
    bool version = false;
};

// Throws std::invalid_argument with a message for bad options.
HostOptions parseHostOptions(const QStringList& arguments);
QString hostUsage();

// The connection parameter text for DBSyncXE: lines for the values the options give, followed
// by the cluster's connection.txt (the first line of a name wins, so options override it).
// The password comes from --password-file, else DESOSSA_DB_PASSWORD. Throws
// std::invalid_argument when a file cannot be read or nothing names a server.
QString buildConnectionText(const HostOptions& options);

}  // namespace desossa::host
