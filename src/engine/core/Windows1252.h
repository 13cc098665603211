#pragma once

#include <QByteArrayView>
#include <QString>

namespace desossa {

// Unicode of Windows-1252's bytes 0x80..0x9F; 0 where the code page defines no character.
inline constexpr char16_t kWindows1252Alto[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// 8-bit text from the host, in the workstation's ANSI code page of the enterprise system
// (Windows-1252), as Unicode. The five bytes the code page leaves undefined keep their own
// code point, as Windows converts them.
inline QString fromWindows1252(QByteArrayView bytes) {
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        const char16_t alto = u >= 0x80 && u < 0xA0 ? kWindows1252Alto[u - 0x80] : 0;
        out += QChar(alto ? alto : char16_t(u));
    }
    return out;
}

}  // namespace desossa
