// Strings through the PostgreSQL literal writer: the literal read back (as the server reads an
// E'...' string) is the input, whatever it holds. The server-side check of the same property
// is PgLiteralReplayTest.
#include "FuzzCheck.h"
#include "PgLiteralReading.h"
#include "engine/core/ModuleError.h"
#include "engine/sql/PgLiteral.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QString literal;
    try {
        literal = desossa::pgLiteral(text);
    } catch (const desossa::ModuleError&) {
        FUZZ_CHECK(text.contains(QChar(0)));  // the one refusal: PostgreSQL holds no NUL
        return 0;
    }
    FUZZ_CHECK(!text.contains(QChar(0)));
    const std::optional<QString> read = desossa::fuzz::readEscapeLiteral(literal);
    FUZZ_CHECK(read.has_value());
    FUZZ_CHECK(*read == text);
    return 0;
}
