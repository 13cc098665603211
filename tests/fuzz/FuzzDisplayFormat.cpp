// Display formats as a report designer may write them, applied to numbers and date-times.
// Input: the pattern up to the first zero byte, then 8 bytes of a double.
#include "engine/report/DisplayFormat.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto* bytes = reinterpret_cast<const char*>(data);
    const std::size_t cut = std::find(bytes, bytes + size, '\0') - bytes;
    const QString pattern = QString::fromUtf8(bytes, qsizetype(cut));
    double number = 0;
    if (size > cut + 1)
        std::memcpy(&number, bytes + cut + 1, std::min<std::size_t>(8, size - cut - 1));
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    const desossa::report::DisplayFormat format(pattern, locale);
    (void)format.format(number);
    (void)format.format(qint64(number > -9e18 && number < 9e18 ? number : 0));
    (void)format.format(
        desossa::report::DisplayFormat::fromDayNumber(number > -1e6 && number < 3e6 ? number : 0));
    (void)format.format(pattern);
    return 0;
}
