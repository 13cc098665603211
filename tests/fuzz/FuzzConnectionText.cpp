// The connection parameter text as a host may hand it over: any bytes.
#include "FuzzCheck.h"
#include "engine/sql/ConnectionText.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The host's text ends at its first zero byte.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = desossa::connectionTextFromAnsi(bytes.constData());
    const desossa::ConnectionParameters p = desossa::parseConnectionText(text);
    for (const QString* value : {&p.serverName, &p.userName, &p.password, &p.defaultCompany}) {
        // A value ends at its line end and is part of the text.
        FUZZ_CHECK(!value->contains(u'\r') && !value->contains(u'\n'));
        FUZZ_CHECK(value->isEmpty() || text.contains(*value));
    }
    return 0;
}
