#include "controls/EditorData.h"

#include "controls/CaixaMensagem.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScopeGuard>
#include <QStyle>
#include <QTimer>

namespace desossa {

namespace {

const QString kFormato = QStringLiteral("dd/MM/yyyy");
// Day, month and year: where each starts in "dd/mm/yyyy" and how many digits it has.
constexpr int kInicio[] = {0, 3, 6};
constexpr int kTamanho[] = {2, 2, 4};

bool eModificador(int tecla) {
    return tecla == Qt::Key_Shift || tecla == Qt::Key_Control || tecla == Qt::Key_Alt ||
           tecla == Qt::Key_Meta || tecla == Qt::Key_AltGr;
}

bool teclaSeparadora(const QString& texto) {
    return texto.size() == 1 && QStringLiteral("/.-,").contains(texto.at(0));
}

// The digits of one part, or -1 when a digit is missing or a blank sits between digits.
int parte(const QString& texto, int inicio, int tamanho, int* digitos) {
    int valor = 0;
    *digitos = 0;
    bool fim = false;
    for (int i = inicio; i < inicio + tamanho; ++i) {
        const QChar c = i < texto.size() ? texto.at(i) : QChar(u' ');
        if (c.isDigit()) {
            if (fim) return -1;
            valor = valor * 10 + c.digitValue();
            ++*digitos;
        } else {
            fim = true;
        }
    }
    return valor;
}

}  // namespace

EditorData::EditorData(QWidget* parent) : QLineEdit(parent) {
    setInputMask(QStringLiteral("99/99/9999;_"));
    QAction* botao =
        addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    botao->setObjectName(QStringLiteral("abreCalendario"));
    botao->setToolTip(QStringLiteral("Calendário"));
    connect(botao, &QAction::triggered, this, &EditorData::abreCalendario);
    connect(this, &QLineEdit::textEdited, this, [this] { recusado_.clear(); });
}

EditorData::~EditorData() = default;

std::optional<QDate> EditorData::leData(const QString& texto) {
    if (texto.size() != 10 || texto.at(2) != u'/' || texto.at(5) != u'/') return std::nullopt;
    int digitos[3];
    int valores[3];
    for (int p = 0; p < 3; ++p) {
        valores[p] = parte(texto, kInicio[p], kTamanho[p], &digitos[p]);
        if (valores[p] < 0) return std::nullopt;
    }
    if (digitos[0] != 2 || digitos[1] != 2) return std::nullopt;
    int ano = valores[2];
    if (digitos[2] == 2)
        ano += 2000;
    else if (digitos[2] != 4)
        return std::nullopt;
    const QDate data(ano, valores[1], valores[0]);
    if (!data.isValid()) return std::nullopt;
    return data;
}

QDate EditorData::date() const {
    return leData(displayText()).value_or(QDate());
}

void EditorData::setDate(const QDate& date) {
    setText(date.isValid() ? date.toString(kFormato) : QString());
    recusado_.clear();
    entrada_.clear();
}

bool EditorData::vazio() const {
    for (const QChar c : displayText())
        if (c.isDigit()) return false;
    return true;
}

QString EditorData::tituloRecusa() const {
    return vazio() ? QStringLiteral("Data não informada") : QStringLiteral("Data inválida");
}

QString EditorData::mensagemRecusa() const {
    const QString formato = semQuebra(QStringLiteral("dd/mm/aaaa."));
    // An empty field shows only its mask, which is no text to quote.
    if (vazio())
        return QStringLiteral("A data não foi informada.\nInforme dia, mês e ano, no formato ") +
               formato;
    return QStringLiteral(
               "\"%1\" não é uma data válida.\nInforme dia, mês e ano de uma data existente, "
               "no formato ")
               .arg(displayText()) +
           formato;
}

bool EditorData::confere() const {
    if (!isEnabled() || date().isValid()) return true;
    if (recusado_ != displayText()) {
        recusado_ = displayText();
        mostraMensagem(window(), QMessageBox::Warning, tituloRecusa(), mensagemRecusa());
    }
    const_cast<EditorData*>(this)->voltaParaCorrigir();
    return false;
}

void EditorData::voltaParaCorrigir() {
    // Now, so the window keeps the field as its focus when it is active again after a message,
    // and once more after the focus change that brought us here is over.
    const auto volta = [this] {
        if (!isVisible() || !isEnabled()) return;
        setFocus(Qt::OtherFocusReason);
        selectAll();
    };
    volta();
    QTimer::singleShot(0, this, volta);
}

void EditorData::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    entrada_.clear();
    // Entering the field selects it all, so typed digits fill it from the day on (a masked
    // line edit would only put the cursor on the first digit and keep the old ones after
    // it). With the mouse it happens once the click has placed the cursor; a second click
    // places it.
    const Qt::FocusReason motivo = event->reason();
    selecionaNoClique_ = motivo == Qt::MouseFocusReason;
    if (motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason ||
        motivo == Qt::ShortcutFocusReason || motivo == Qt::OtherFocusReason)
        selectAll();
}

void EditorData::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    entrada_.clear();
    if (selecionaNoClique_) {
        selecionaNoClique_ = false;
        selectAll();
    }
}

void EditorData::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason motivo = event->reason();
    // The calendar, a menu or another window taking the focus is no leaving of the field.
    if (motivo == Qt::PopupFocusReason || motivo == Qt::ActiveWindowFocusReason) return;
    if (!window()->isVisible()) return;
    // A two-digit year is shown whole once read.
    const QDate lida = date();
    if (lida.isValid() && displayText() != lida.toString(kFormato)) setDate(lida);
    confere();
}

void EditorData::keyPressEvent(QKeyEvent* event) {
    const QString texto = event->text();
    const bool comando = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    const bool digito = !comando && texto.size() == 1 && texto.at(0).isDigit();
    const bool barra = !comando && teclaSeparadora(texto);
    if (digito || barra) {
        // Typing over a selection starts an entry where the selection starts.
        if (hasSelectedText()) entrada_.clear();
        if (digito && !repetindo_ && !hasSelectedText() &&
            cursorPosition() >= displayText().size()) {
            recomeca(texto);
            event->accept();
            return;
        }
        entrada_ += texto;
    } else if ((texto.isEmpty() || !texto.at(0).isPrint()) && !eModificador(event->key())) {
        // The caret moved, or a digit went: what follows is a new entry. A letter, which the
        // mask refuses, changes nothing.
        entrada_.clear();
    }
    if (barra && separador(event)) return;
    if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
        abreCalendario();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EditorData::recomeca(const QString& tecla) {
    // Digits typed past the end would leave the old digits before them and drop the new ones:
    // a date nobody typed. The keys of this entry start over from the day instead, so the field
    // holds what was typed, or too little, which leaving the field refuses.
    const QString teclas = entrada_ + tecla;
    repetindo_ = true;
    const auto fim = qScopeGuard([this] { repetindo_ = false; });
    setText(QString());
    setCursorPosition(0);
    entrada_.clear();
    for (const QChar c : teclas) {
        // More digits than a date has: the rest is refused as a full field refuses it.
        if (c.isDigit() && cursorPosition() >= displayText().size()) {
            QApplication::beep();
            break;
        }
        QKeyEvent k(QEvent::KeyPress, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_Slash,
                    Qt::NoModifier, QString(c));
        keyPressEvent(&k);
    }
}

bool EditorData::separador(QKeyEvent* event) {
    event->accept();
    if (hasSelectedText()) return true;
    const int cursor = cursorPosition();
    QString texto = displayText();
    for (int p = 0; p < 2; ++p) {
        const int inicio = kInicio[p];
        if (cursor < inicio || cursor > inicio + kTamanho[p]) continue;
        // One digit typed: it is the units, as "1/" means the 1st.
        if (cursor == inicio + 1 && texto.at(inicio).isDigit() && !texto.at(inicio + 1).isDigit()) {
            texto[inicio + 1] = texto.at(inicio);
            texto[inicio] = u'0';
            setText(texto);
            emit textEdited(text());
        }
        if (cursor > inicio) setCursorPosition(kInicio[p + 1]);
        return true;
    }
    return true;  // in the year, or before any digit of a part: nothing to skip
}

void EditorData::abreCalendario() {
    if (!calendario_) {
        calendario_ = new QCalendarWidget(this);
        calendario_->setObjectName(QStringLiteral("calendario"));
        calendario_->setWindowFlags(Qt::Popup);
        calendario_->setGridVisible(true);
        // Month and day names in Portuguese; the field's own format does not depend on it.
        calendario_->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        connect(calendario_, &QCalendarWidget::clicked, this, [this](const QDate& d) {
            setDate(d);
            emit textEdited(text());
            calendario_->hide();
            setFocus(Qt::PopupFocusReason);
        });
        connect(calendario_, &QCalendarWidget::activated, calendario_, &QWidget::hide);
        connect(calendario_, &QCalendarWidget::activated, this, [this](const QDate& d) {
            setDate(d);
            emit textEdited(text());
            setFocus(Qt::PopupFocusReason);
        });
    }
    const QDate atual = date();
    calendario_->setSelectedDate(atual.isValid() ? atual : QDate::currentDate());
    calendario_->adjustSize();
    calendario_->move(mapToGlobal(QPoint(0, height())));
    calendario_->show();
    calendario_->setFocus(Qt::PopupFocusReason);
}

}  // namespace desossa
