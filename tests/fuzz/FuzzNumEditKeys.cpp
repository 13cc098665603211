// Key sequences typed into the numeric edit control: each byte is one key (digits, signs,
// separators, editing keys, letters) with or without a selection first.
#include "FuzzCheck.h"
#include "controls/NumEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <cstddef>
#include <cstdint>

namespace {

struct Tecla {
    int key;
    const char* text;
};
const Tecla kTeclas[] = {
    {Qt::Key_0, "0"},        {Qt::Key_1, "1"},       {Qt::Key_5, "5"},     {Qt::Key_9, "9"},
    {Qt::Key_Minus, "-"},    {Qt::Key_Plus, "+"},    {Qt::Key_Comma, ","}, {Qt::Key_Period, "."},
    {Qt::Key_Backspace, ""}, {Qt::Key_Delete, ""},   {Qt::Key_Left, ""},   {Qt::Key_Right, ""},
    {Qt::Key_Home, ""},      {Qt::Key_End, ""},      {Qt::Key_A, "a"},     {Qt::Key_E, "e"},
    {Qt::Key_Space, " "},    {Qt::Key_Return, "\r"}, {Qt::Key_Escape, ""}, {Qt::Key_Tab, "\t"},
};

// Made once and never destroyed: at exit Qt's own globals go first.
QApplication* aplicacao() {
    static int argc = 1;
    static char nome[] = "fuzz";
    static char* argv[] = {nome, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return app;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    aplicacao();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    aplicacao();
    if (size < 2) return 0;
    desossa::TNumEdit edit;
    edit.SetDecimals(data[0] % 5);
    edit.SetShowSeparator(data[0] & 0x80);
    edit.setLocale(data[1] & 1 ? QLocale(QLocale::Portuguese, QLocale::Brazil) : QLocale::c());
    for (std::size_t i = 2; i < size; ++i) {
        const Tecla& t = kTeclas[data[i] % std::size(kTeclas)];
        if (data[i] >= 0xF0) edit.selectAll();
        const Qt::KeyboardModifiers mods = data[i] & 0x40 ? Qt::ShiftModifier : Qt::NoModifier;
        QKeyEvent press(QEvent::KeyPress, t.key, mods, QString::fromLatin1(t.text));
        QCoreApplication::sendEvent(&edit, &press);
        // Only a number can be in the box: digits, one separator, a leading sign.
        for (const QChar c : edit.text())
            FUZZ_CHECK(c.isDigit() || c == u'-' || c == edit.locale().decimalPoint().front() ||
                       c == edit.locale().groupSeparator().front());
    }
    (void)edit.Value();
    (void)edit.displayText();
    return 0;
}
