#pragma once

#include <QStringView>
#include <string>

namespace desossa::report {

// Windows-1252 bytes of a text (the PDF's WinAnsi encoding); what it cannot hold becomes '?'.
void toCp1252(QStringView text, std::string& out);
char16_t cp1252Char(char16_t c);  // the character actually printed for c

}  // namespace desossa::report
