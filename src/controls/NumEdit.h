#pragma once

#include <QLineEdit>

#include "controls/NumberText.h"

class QFocusEvent;
class QHideEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;

namespace desossa {

// A single-line edit box for one number. While focused it edits plain fixed-point text; without
// the focus it paints the value itself (grouped when ShowSeparator is set), aligned like the
// edit. Keystrokes are filtered to digits, one decimal separator and a sign toggle. Separators
// come from the widget's locale (QWidget::setLocale; by default QLocale()).
class TNumEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(quint8 Decimals READ Decimals WRITE SetDecimals)
    Q_PROPERTY(bool ShowSeparator READ ShowSeparator WRITE SetShowSeparator)

public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    Q_ENUM(TAlignment)

    explicit TNumEdit(QWidget* parent = nullptr);
    ~TNumEdit() override;

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    quint8 Decimals() const { return FDecimals; }
    void SetDecimals(quint8 value);
    bool ShowSeparator() const { return FShowSeparator; }
    void SetShowSeparator(bool value);

    // The text read as a number; writing rewrites the text in the fixed form.
    long double Value() const { return TextToValue(); }
    void SetValue(long double value);

    // Inclusive bounds, checked when the focus leaves; both 0 means no range.
    long double MinValue() const { return FMinValue; }
    void SetMinValue(long double value) { FMinValue = value; }
    long double MaxValue() const { return FMaxValue; }
    void SetMaxValue(long double value) { FMaxValue = value; }

    // The value as it is edited (fixed) and as it is shown unfocused.
    QString fixedText(long double value) const;
    QString displayText() const;

signals:
    // The focus left with the value out of range; without a receiver the box beeps instead.
    void OnOutOfRange(QObject* Sender);
    // The focus came in from another control (the text is already in the fixed form).
    void OnEnter(QObject* Sender);
    // The focus left to another control and the range check passed.
    void OnExit(QObject* Sender);
    // A typed character, before the box filters it; a receiver may change it or clear it
    // (QChar()) so that nothing is typed. Direct connections only.
    void OnKeyPress(QObject* Sender, QChar& Key);
    // Every refused keystroke and range beep, alongside the system beep.
    void beeped();
    // Typed text that does not fit the box; a receiver may widen the box (direct connections
    // only), and the text is taken if it fits then.
    void needRoom(QObject* Sender, const QString& text);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

    // Sounds the system beep; tests observe it through beeped().
    virtual void beep();

private:
    NumberSeparators separators() const;
    long double TextToValue() const;
    void KeyPress(QChar& key);
    void CheckKey(QChar& key);
    void ToggleSign(QChar& key);
    void InsertDecimalSeparator(QChar& key);
    void LimitDecimals(QChar& key);
    void typeKey(QChar key);
    bool CheckRange();
    QMargins TextMargins(const QRect& rect) const;

    void refuse(QChar& key);
    bool wholeTextSelected() const;
    int caretPosition() const;
    bool fitsVisibleWidth(const QString& candidate) const;
    // Fits, or fits once needRoom's receivers have made room.
    bool makeRoom(const QString& candidate);
    void replaceText(int start, int length, const QString& replacement);

    TAlignment FAlignment = taRightJustify;
    quint8 FDecimals = 2;
    bool FShowSeparator = true;
    long double FMaxValue = 0;
    long double FMinValue = 0;
    // Focus entered through the normal focus path (not only a window re-activation).
    bool entered_ = false;
    // The focus arrived with the mouse press that is about to be delivered.
    bool focusByClick_ = false;
    // The click made the selection; dragging must not change it before the release.
    bool clickSelected_ = false;
    // The range check is putting the focus back: not a new entry.
    bool refocusing_ = false;
};

}  // namespace desossa
