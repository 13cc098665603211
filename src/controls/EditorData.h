#pragma once

#include <QDate>
#include <QLineEdit>
#include <optional>

class QCalendarWidget;

namespace desossa {

// A date typed as a masked field does: "__/__/____", digits fill day, month and year from left
// to right, the separators are skipped or typed (a separator after one digit of the day or
// month puts a 0 before it), and a selected part is overtyped. Digits typed past the end start
// the entry over from the day, so old digits never mix with new ones. A calendar opens from the
// button at its right. A text that is not a whole, real date is never replaced by another
// date: leaving the field with one shows a message and keeps the focus there.
class EditorData : public QLineEdit {
    Q_OBJECT

public:
    explicit EditorData(QWidget* parent = nullptr);
    ~EditorData() override;

    // The date of the text; invalid while the text is not a valid date.
    QDate date() const;
    void setDate(const QDate& date);

    // True when the text is a valid date. Otherwise shows the refusal (once for a given text,
    // whichever way it was asked), returns the focus to the field and gives false.
    bool confere() const;
    // Takes the focus back, its text selected, to be mended after a refusal.
    void voltaParaCorrigir();
    QString tituloRecusa() const;
    QString mensagemRecusa() const;
    // No digit typed: only the mask shows.
    bool vazio() const;

    // dd/mm/yyyy, or dd/mm/yy read as 20yy; anything else, or a date that does not exist
    // (31/02), gives nothing. Blanks of the mask ('_' or ' ') count as missing digits.
    static std::optional<QDate> leData(const QString& texto);

    QCalendarWidget* calendario() const { return calendario_; }
    void abreCalendario();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool separador(QKeyEvent* event);
    void recomeca(const QString& tecla);

    QCalendarWidget* calendario_ = nullptr;
    mutable QString recusado_;  // the text whose refusal was shown last
    bool selecionaNoClique_ = false;
    // The digits and separators typed since the caret was last placed (focus, click, a caret
    // key, a selection typed over).
    QString entrada_;
    bool repetindo_ = false;
};

}  // namespace desossa
