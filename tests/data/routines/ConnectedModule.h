#pragma once

#include "data/U_Global_Library.h"

#include <QString>
#include <memory>

namespace desossa::test {

// Global_Library created and connected from a connection parameter text ("SERVER NAME=...",
// CR LF lines), as the host hands it over; released again at the end of the test.
class ConnectedModule {
public:
    explicit ConnectedModule(const QString& connectionText);
    ~ConnectedModule();
    ConnectedModule(const ConnectedModule&) = delete;
    ConnectedModule& operator=(const ConnectedModule&) = delete;

    DbConnection& connection() { return library_->DBXConnection; }
    // Runs one statement on the module's own session (its IN-list rows are visible only there).
    void exec(const QString& sql);

private:
    std::unique_ptr<TGlobal_Library> library_;
};

}  // namespace desossa::test
