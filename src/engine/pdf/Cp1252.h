#pragma once

#include <QStringView>
#include <string>

namespace desossa::report {

// Windows-1252 bytes of a text (the PDF's WinAnsi encoding); what it cannot hold becomes '?'.
void toCp1252(QStringView text, std::string& out);
char16_t cp1252Char(char16_t c);  // the character actually printed for c
// The character a Windows-1252 code stands for (0 for the five codes without one).
char16_t cp1252Unicode(unsigned char code);

}  // namespace desossa::report
