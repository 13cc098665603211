#pragma once

#include "engine/core/ModuleError.h"

#include <QSqlError>

namespace desossa {

// The server's message of a Qt SQL error (without the SQLSTATE line Qt appends), falling back
// to the driver's text when the server said nothing.
QString serverMessage(const QSqlError& error);
ModuleError toModuleError(const QSqlError& error);

}  // namespace desossa
