/*
 * Maps UTF-16 units to Windows-1252 bytes and back; both ways share one 32-entry table for 0x80 to
 * 0x9F, since the other codes equal their Unicode values.
 */
#include "engine/pdf/Cp1252.h"

#include "engine/core/Windows1252.h"

namespace desossa::report {
namespace {

unsigned char encode(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
    for (int i = 0; i < 32; ++i) {
        if (kWindows1252Alto[i] == c && c != 0) return static_cast<unsigned char>(0x80 + i);
    }
    return '?';
}

}  // namespace

void toCp1252(QStringView text, std::string& out) {
    out.clear();
    out.reserve(size_t(text.size()));
    // A character outside the BMP arrives as two surrogates and becomes two question marks; U+0000
    // is dropped.
    for (QChar c : text) {
        const unsigned char b = encode(c.unicode());
        if (b != 0) out.push_back(static_cast<char>(b));
    }
}

char16_t cp1252Char(char16_t c) {
    const unsigned char b = encode(c);
    if (b == '?') return u'?';
    return c;
}

char16_t cp1252Unicode(unsigned char code) {
    if (code >= 0x80 && code < 0xA0) return kWindows1252Alto[code - 0x80];
    return code;
}

}  // namespace desossa::report
