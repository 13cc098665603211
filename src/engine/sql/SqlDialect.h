#pragma once

namespace desossa {

// Which text of a catalogue statement a connection speaks.
enum class SqlDialect { Oracle, PostgreSql };

}  // namespace desossa
