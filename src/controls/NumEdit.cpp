#include "controls/NumEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace desossa {

namespace {

// QLineEdit keeps this many pixels between the contents rectangle and its text.
constexpr int kHorizontalMargin = 2;
// Room the line edit keeps for its caret after right-aligned text.
constexpr int kCaretWidth = 1;

constexpr char16_t kCopy = 3;
constexpr char16_t kBackspace = 8;
constexpr char16_t kEnter = 13;
constexpr char16_t kPaste = 22;
constexpr char16_t kCut = 24;

Qt::Alignment toQtAlignment(TNumEdit::TAlignment alignment) {
    switch (alignment) {
        case TNumEdit::taLeftJustify:
            return Qt::AlignLeft | Qt::AlignVCenter;
        case TNumEdit::taCenter:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case TNumEdit::taRightJustify:
            break;
    }
    return Qt::AlignRight | Qt::AlignVCenter;
}

bool isEditingShortcut(QKeyEvent* event) {
    static constexpr QKeySequence::StandardKey kEditing[] = {
        QKeySequence::Copy,      QKeySequence::Cut,  QKeySequence::Paste,
        QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo};
    return std::any_of(std::begin(kEditing), std::end(kEditing),
                       [event](QKeySequence::StandardKey key) { return event->matches(key); });
}

// Backspace, Enter and printable keys are typed characters; arrows, Delete, Home, editing
// shortcuts and the like are commands that the line edit handles as they are.
bool typedCharacter(const QKeyEvent* event, QChar& key) {
    switch (event->key()) {
        case Qt::Key_Backspace:
            key = QChar(kBackspace);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            key = QChar(kEnter);
            return true;
        default:
            break;
    }
    const QString text = event->text();
    if (text.size() != 1 || !text[0].isPrint()) return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    key = text[0];
    return true;
}

bool isClipboardKey(QChar key) {
    return key == QChar(kCopy) || key == QChar(kPaste) || key == QChar(kCut);
}

}  // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
    QLineEdit::setAlignment(toQtAlignment(FAlignment));
}

TNumEdit::~TNumEdit() = default;

NumberSeparators TNumEdit::separators() const {
    const QLocale loc = locale();
    const QString decimal = loc.decimalPoint();
    const QString group = loc.groupSeparator();
    return {decimal.isEmpty() ? QLatin1Char('.') : decimal[0],
            group.isEmpty() ? QLatin1Char(',') : group[0]};
}

QString TNumEdit::fixedText(long double value) const {
    return formatFixed(value, FDecimals, separators(), false);
}

QString TNumEdit::displayText() const {
    return formatFixed(Value(), FDecimals, separators(), FShowSeparator);
}

long double TNumEdit::TextToValue() const {
    // A form designer shows an empty box by its name.
    if (text() == objectName()) return 0;
    return parseNumberText(text(), separators().decimal);
}

void TNumEdit::SetValue(long double value) {
    setText(fixedText(value));
    if (hasFocus()) selectAll();
    update();
}

void TNumEdit::SetDecimals(quint8 value) {
    const long double current = Value();
    FDecimals = value;
    setText(fixedText(current));
    if (hasFocus()) selectAll();
    update();
}

void TNumEdit::SetAlignment(TAlignment value) {
    if (value == FAlignment) return;
    FAlignment = value;
    QLineEdit::setAlignment(toQtAlignment(value));
    if (hasFocus()) selectAll();
}

void TNumEdit::SetShowSeparator(bool value) {
    if (value == FShowSeparator) return;
    FShowSeparator = value;
    update();
}

// ---- focus and mouse ----

void TNumEdit::focusInEvent(QFocusEvent* event) {
    // Coming back to the same box (window switch, closed pop-up, range refusal) is not a new
    // entry: the typed text stays as it is.
    const bool returning = entered_ && (event->reason() == Qt::ActiveWindowFocusReason ||
                                        event->reason() == Qt::PopupFocusReason);
    if (returning || refocusing_) {
        QLineEdit::focusInEvent(event);
        return;
    }
    entered_ = true;
    focusByClick_ = event->reason() == Qt::MouseFocusReason;
    setText(fixedText(Value()));
    QLineEdit::focusInEvent(event);
    emit OnEnter(this);
    selectAll();
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
    focusByClick_ = false;
    clickSelected_ = false;
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
        QLineEdit::focusOutEvent(event);
        update();
        return;
    }
    if (!CheckRange()) return;
    entered_ = false;
    update();
    QLineEdit::focusOutEvent(event);
    emit OnExit(this);
}

void TNumEdit::hideEvent(QHideEvent* event) {
    // A window shown again starts a new entry; a minimised one does not.
    if (!event->spontaneous()) entered_ = false;
    QLineEdit::hideEvent(event);
}

void TNumEdit::mousePressEvent(QMouseEvent* event) {
    // Qt gives the focus before it delivers the press, so "not focused before the click" is
    // the focus that this very click brought.
    const bool selectAfter = focusByClick_ || !hasFocus();
    focusByClick_ = false;
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && selectAfter && hasFocus()) {
        selectAll();
        clickSelected_ = true;
    }
}

void TNumEdit::mouseMoveEvent(QMouseEvent* event) {
    // A hand that shakes while clicking must not shrink the selection the click made.
    if (clickSelected_ && (event->buttons() & Qt::LeftButton)) return;
    QLineEdit::mouseMoveEvent(event);
}

void TNumEdit::mouseReleaseEvent(QMouseEvent* event) {
    clickSelected_ = false;
    QLineEdit::mouseReleaseEvent(event);
}

bool TNumEdit::CheckRange() {
    if (FMaxValue == 0 && FMinValue == 0) return true;
    const long double value = Value();
    if (FMinValue <= value && value <= FMaxValue) return true;
    if (isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::OnOutOfRange)))
        emit OnOutOfRange(this);
    else
        beep();
    selectAll();
    refocusing_ = true;
    setFocus(Qt::OtherFocusReason);
    refocusing_ = false;
    selectAll();
    return false;
}

// ---- painting ----

QMargins TNumEdit::TextMargins(const QRect& rect) const {
    // The edit's own margins (plus its caret on the right) and its vertical centring, so that
    // the text does not jump when the focus comes or goes.
    const int top = (rect.height() - fontMetrics().height() + 1) / 2;
    return {kHorizontalMargin, top, kHorizontalMargin + kCaretWidth, 0};
}

void TNumEdit::paintEvent(QPaintEvent* event) {
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QRect rect = style()
                           ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                           .marginsRemoved(textMargins());
    const QString shown = displayText();
    const QFontMetrics metrics = fontMetrics();
    const int textWidth = metrics.horizontalAdvance(shown);
    const QMargins margins = TextMargins(rect);
    const int rectRight = rect.left() + rect.width();  // exclusive, as the formulas expect
    int x = rect.left() + margins.left();
    if (FAlignment == taRightJustify)
        x = rectRight - textWidth - margins.right() - 1;
    else if (FAlignment == taCenter)
        x = (rect.left() + rectRight - textWidth) / 2;

    painter.setClipRect(rect);
    painter.fillRect(rect, panel.palette.brush(QPalette::Base));
    painter.setFont(font());
    painter.setPen(panel.palette.color(QPalette::Text));
    painter.drawText(x, rect.top() + margins.top() + metrics.ascent(), shown);
}

void TNumEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) update();
}

// ---- key press ----

void TNumEdit::keyPressEvent(QKeyEvent* event) {
    // The key steps rewrite the text themselves; a read-only box must stay as it is.
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar key;
    if (typedCharacter(event, key)) {
        event->accept();
        KeyPress(key);
        return;
    }
    const QString typed = event->text();
    const bool printable = typed.size() == 1 && typed[0].isPrint();
    if (printable && !isEditingShortcut(event)) {
        // Alt/Ctrl with a letter is an accelerator of the window, never text.
        event->ignore();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        event->accept();
        typeKey(QChar(kPaste));
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TNumEdit::KeyPress(QChar& key) {
    emit OnKeyPress(this, key);
    CheckKey(key);
    ToggleSign(key);
    InsertDecimalSeparator(key);
    LimitDecimals(key);
    if (!key.isNull()) typeKey(key);
}

void TNumEdit::CheckKey(QChar& key) {
    if (key.isNull()) return;
    const QChar separator = separators().decimal;
    if (key == QLatin1Char(',') || key == QLatin1Char('.')) key = separator;

    const bool accepted = key == QChar(kCopy) || key == QChar(kBackspace) || key == QChar(kPaste) ||
                          key == QChar(kCut) || key == separator || key == QLatin1Char(',') ||
                          key == QLatin1Char('-') || key == QLatin1Char('.') ||
                          (key >= QLatin1Char('0') && key <= QLatin1Char('9'));
    if (!accepted) {
        refuse(key);
        return;
    }
    // Nothing may be typed in front of the minus sign.
    if (Value() < 0 && cursorPosition() == 0 && !hasSelectedText() && key != QLatin1Char('-')) {
        refuse(key);
        return;
    }
    if (key == separator && FDecimals == 0) refuse(key);
}

void TNumEdit::ToggleSign(QChar& key) {
    if (key != QLatin1Char('-')) return;
    // With everything selected the '-' simply replaces the text.
    if (wholeTextSelected()) return;

    key = QChar();
    const int caret = caretPosition();
    const qsizetype oldLength = text().size();
    const long double value = Value();
    if (value > 0) {
        if (!makeRoom(QLatin1Char('-') + text())) {
            beep();
            return;
        }
        replaceText(0, 0, QStringLiteral("-"));
    } else if (value < 0) {
        replaceText(0, 1, QString());
    }
    const auto moved = caret + static_cast<int>(text().size() - oldLength);
    setCursorPosition(std::max(0, moved));
}

void TNumEdit::InsertDecimalSeparator(QChar& key) {
    const QChar separator = separators().decimal;
    if (key.isNull() || key != separator) return;
    if (wholeTextSelected()) return;

    const qsizetype existing = text().indexOf(separator);
    if (existing >= 0) {
        deselect();
        setCursorPosition(static_cast<int>(existing) + 1);
        key = QChar();
        return;
    }
    // At most Decimals digits may follow the new separator.
    const int caret = caretPosition();
    const int keep = caret + FDecimals;
    if (keep < text().size()) {
        replaceText(keep, static_cast<int>(text().size()) - keep, QString());
        setCursorPosition(caret);
    }
}

void TNumEdit::LimitDecimals(QChar& key) {
    if (key.isNull() || key == QChar(kBackspace) || isClipboardKey(key)) return;
    const qsizetype separatorAt = text().indexOf(separators().decimal);
    if (separatorAt < 0 || hasSelectedText()) return;

    const int caret = cursorPosition();
    const int length = static_cast<int>(text().size());
    const int position = static_cast<int>(separatorAt) + 1;  // 1-based
    if (caret < position || length - position < FDecimals) return;
    if (caret < length) {
        // A full decimal part: the new digit pushes the last one out.
        replaceText(length - 1, 1, QString());
        setCursorPosition(caret);
    } else {
        refuse(key);
    }
}

void TNumEdit::typeKey(QChar key) {
    switch (key.unicode()) {
        case kCopy:
            copy();
            return;
        case kCut:
            cut();
            return;
        case kBackspace:
            backspace();
            return;
        default:
            break;
    }
    const QString inserted =
        key == QChar(kPaste) ? QApplication::clipboard()->text() : QString(key);
    const int start = caretPosition();
    const int selected = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
    QString candidate = text();
    candidate.replace(start, selected, inserted);
    if (!makeRoom(candidate)) {
        beep();
        return;
    }
    if (key == QChar(kPaste))
        paste();
    else
        insert(inserted);
}

// ---- helpers ----

void TNumEdit::refuse(QChar& key) {
    beep();
    key = QChar();
}

void TNumEdit::beep() {
    emit beeped();
    QApplication::beep();
}

bool TNumEdit::wholeTextSelected() const {
    const qsizetype selected = hasSelectedText() ? selectedText().size() : 0;
    return selected == text().size();
}

int TNumEdit::caretPosition() const {
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

bool TNumEdit::fitsVisibleWidth(const QString& candidate) const {
    // The box does not scroll: what is typed must fit between the margins, caret included.
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect rect = style()
                           ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                           .marginsRemoved(textMargins());
    const int available = rect.width() - 2 * kHorizontalMargin - kCaretWidth;
    return fontMetrics().horizontalAdvance(candidate) <= available;
}

bool TNumEdit::makeRoom(const QString& candidate) {
    if (fitsVisibleWidth(candidate)) return true;
    emit needRoom(this, candidate);
    return fitsVisibleWidth(candidate);
}

void TNumEdit::replaceText(int start, int length, const QString& replacement) {
    // Through the selection, so that undo keeps working.
    if (length > 0) {
        setSelection(start, length);
    } else {
        deselect();
        setCursorPosition(start);
    }
    insert(replacement);
}

}  // namespace desossa
