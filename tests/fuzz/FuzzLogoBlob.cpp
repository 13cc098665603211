// Company logo blobs as the database may hold them: any bytes, with or without the legacy
// 8-byte header.
#include "data/U_Routines.h"

#include <QByteArray>
#include <QImage>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray blob(reinterpret_cast<const char*>(data), qsizetype(size));
    const QImage image = desossa::bitmapFromBlob(blob);
    // Drawn into the report: a loaded image must be usable.
    if (!image.isNull()) (void)image.pixel(0, 0);
    return 0;
}
