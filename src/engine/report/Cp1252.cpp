/*
 * Converts UTF-16 text to Windows-1252 bytes; both public functions go through encode(), so they
 * agree on what becomes '?'.
 */
#include "engine/report/Cp1252.h"

namespace desossa::report {
namespace {

// Unicode of the bytes 0x80..0x9F; 0 where Windows-1252 has no character.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Below 0x80 and from 0xA0 to 0xFF the byte equals the Unicode value. The rest is searched in
// kHigh: the euro sign, 0x20AC, is entry 0 and gives 0x80.
unsigned char encode(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == c && c != 0) return static_cast<unsigned char>(0x80 + i);
    }
    return '?';
}

}  // namespace

void toCp1252(QStringView text, std::string& out) {
    out.clear();
    out.reserve(size_t(text.size()));
    for (QChar c : text) {
        const unsigned char b = encode(c.unicode());
        // Null characters are dropped, so `out` can be shorter than the text.
        if (b != 0) out.push_back(static_cast<char>(b));
    }
}

char16_t cp1252Char(char16_t c) {
    const unsigned char b = encode(c);
    if (b == '?') return u'?';
    return c;
}

}  // namespace desossa::report
