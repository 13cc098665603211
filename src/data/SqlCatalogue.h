#pragma once

#include "engine/sql/SqlDialect.h"

#include <QString>
#include <span>

namespace desossa {

// One statement of the module in both dialects: the Oracle text exactly as the enterprise
// system writes it, and its PostgreSQL port with the same parameters and result columns.
struct SqlStatement {
    const char* name;
    const char* oracle;
    const char* postgres;
    // Result columns in order, upper case, comma-separated; "" for statements without rows.
    const char* columns;
};

namespace sqlcatalogue {
// Each area keeps its statements in its own file.
std::span<const SqlStatement> sessionStatements();   // SqlCatalogue_Session.cpp
std::span<const SqlStatement> routineStatements();   // SqlCatalogue_Routines.cpp
std::span<const SqlStatement> reportStatements();    // SqlCatalogue_Report.cpp
std::span<const SqlStatement> rastreioStatements();  // SqlCatalogue_Rastreio.cpp
}  // namespace sqlcatalogue

// Every statement of the module.
std::span<const SqlStatement> allSqlStatements();
// The text of the named statement in the dialect; throws ModuleError for an unknown name.
QString sqlText(const char* name, SqlDialect dialect);

}  // namespace desossa
