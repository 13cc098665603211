// Statement texts through the ":name" parameter parser.
#include "FuzzCheck.h"
#include "engine/sql/NamedParameters.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const desossa::NamedParameters p = desossa::parseNamedParameters(sql);
    FUZZ_CHECK(p.pieces.size() == p.occurrences.size() + 1);
    for (const QString& name : p.occurrences) {
        FUZZ_CHECK(!name.isEmpty());
        FUZZ_CHECK(p.names.contains(name));
    }
    // Every placeholder found is ":" and its name in the text: put back, the text returns
    // (names are kept in lower case, by the full mapping: "İ" becomes two characters, which
    // a case-insensitive comparison, character by character, would not match).
    QStringList back;
    for (const QString& name : p.occurrences) back << u':' + name;
    FUZZ_CHECK(p.join(back).toLower() == sql.toLower());
    return 0;
}
