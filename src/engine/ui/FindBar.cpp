/*
 * Links a text box, two arrows and a counter to a background text search over the viewer's pages.
 * Typing goes straight to the search, whose signals come back to showCount, so the counter and the
 * box's colour follow the search as it advances. Opening attaches the search to the viewer and
 * closing detaches it; whether the bar is hidden is the state both rely on. An event filter on the
 * text box settles which keys belong to the bar, the box or the window.
 */
#include "engine/ui/FindBar.h"

#include "engine/ui/PageTextSearch.h"
#include "engine/ui/ReportViewer.h"
#include "engine/ui/ViewerIcons.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

namespace desossa::ui {

namespace {

// Buttons take no focus, so a click on an arrow leaves the cursor in the text box and Enter and
// Esc keep working there.
QToolButton* barButton(QWidget* parent, const QString& name, const QIcon& icon,
                       const QString& hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

// The search is a child of the bar and is deleted with it; the viewer is only borrowed and is used
// whenever the bar opens or closes.
FindBar::FindBar(ReportViewer* viewer, QWidget* parent)
    : QFrame(parent), viewer_(viewer), search_(new PageTextSearch(viewer, this)) {
    setObjectName(QStringLiteral("FindBar"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 3, 8, 3);
    layout->setSpacing(4);

    auto* caption = new QLabel(QStringLiteral("Localizar:"), this);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("E_Localizar"));
    edit_->setClearButtonEnabled(true);
    edit_->setPlaceholderText(QStringLiteral("lote, ordem, produto..."));
    edit_->setMinimumWidth(edit_->fontMetrics().horizontalAdvance(QLatin1Char('m')) * 24);
    // Without the filter, Esc, Enter and the window's shortcuts would be handled by the line edit
    // itself.
    edit_->installEventFilter(this);
    caption->setBuddy(edit_);
    previous_ = barButton(this, QStringLiteral("B_Anterior"), viewerIcon(ViewerIcon::Up),
                          QStringLiteral("Ocorrência anterior (Shift+F3)"));
    next_ = barButton(this, QStringLiteral("B_Proxima"), viewerIcon(ViewerIcon::Down),
                      QStringLiteral("Próxima ocorrência (F3)"));
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("L_Ocorrencias"));
    // Room for the longest fixed text, so the label does not change width as the usual counts come
    // and go.
    count_->setMinimumWidth(
        count_->fontMetrics().horizontalAdvance(QStringLiteral("Nenhuma ocorrência  ")));
    close_ = barButton(this, QStringLiteral("B_FecharLocalizar"), viewerIcon(ViewerIcon::Close),
                       QStringLiteral("Fechar a busca (Esc)"));

    layout->addWidget(caption);
    layout->addWidget(edit_);
    layout->addWidget(previous_);
    layout->addWidget(next_);
    layout->addWidget(count_);
    layout->addStretch(1);
    layout->addWidget(close_);

    connect(edit_, &QLineEdit::textChanged, search_, &PageTextSearch::setQuery);
    connect(previous_, &QToolButton::clicked, this, &FindBar::findPrevious);
    connect(next_, &QToolButton::clicked, this, &FindBar::findNext);
    connect(close_, &QToolButton::clicked, this, &FindBar::close);
    // Both signals are needed: new matches change the total, while next and previous change only
    // the position.
    connect(search_, &PageTextSearch::matchesChanged, this, &FindBar::showCount);
    connect(search_, &PageTextSearch::currentChanged, this, &FindBar::showCount);
    hide();
}

FindBar::~FindBar() = default;

// The box keeps its text while the bar is closed, so that text is handed to the search again here.
// Calling this on an open bar just returns the focus to the box and selects its text.
void FindBar::open() {
    show();
    viewer_->setSearch(search_);
    search_->setQuery(edit_->text());
    edit_->setFocus(Qt::ShortcutFocusReason);
    edit_->selectAll();
}

void FindBar::close() {
    // isHidden() tells whether the bar itself was hidden, whereas isVisible() would also be false
    // under a hidden parent. The early return keeps `closed` from being emitted twice.
    if (isHidden()) return;
    // The viewer lets go of the search before it is emptied.
    viewer_->setSearch(nullptr);
    // Nothing to search while the bar is closed; reopening searches the same text again.
    search_->clear();
    hide();
    emit closed();
}

// F3 may come while the bar is closed. If opening starts a fresh search there are no matches yet,
// so next() does nothing and the search picks its own first match.
void FindBar::findNext() {
    if (isHidden()) open();
    search_->next();
}

void FindBar::findPrevious() {
    if (isHidden()) open();
    search_->previous();
}

QString FindBar::countText() const {
    return count_->text();
}

// Runs on each signal of the search, many times during a long one. The three cases are a blank
// query (no text), no match so far, and a position in the total.
void FindBar::showCount() {
    const bool done = search_->isComplete();
    QString text;
    if (search_->query().trimmed().isEmpty()) {
        text.clear();
    } else if (search_->count() == 0) {
        text = done ? QStringLiteral("Nenhuma ocorrência") : QStringLiteral("Procurando…");
    } else {
        // The position is zero-based in the search: current 2 with 41 found reads "3 de 41",
        // followed by an ellipsis while pages remain to be searched.
        text = QStringLiteral("%1 de %2").arg(search_->current() + 1).arg(search_->count());
        if (!done) text += QChar(0x2026);
    }
    count_->setText(text);
    // Red text box when nothing matches, as browsers do.
    QPalette palette = edit_->palette();
    // Waiting for `done` avoids a red flash while matches may still turn up. The test on `text`
    // leaves out the blank query, which also counts as complete with zero matches. Otherwise the
    // application's own base colour is put back.
    palette.setColor(QPalette::Base, done && search_->count() == 0 && !text.isEmpty()
                                         ? QColor(255, 220, 220)
                                         : QApplication::palette(edit_).color(QPalette::Base));
    edit_->setPalette(palette);
}

bool FindBar::isWindowShortcut(const QKeyEvent& key) const {
    static constexpr QKeySequence::StandardKey kEditing[] = {
        QKeySequence::Undo,
        QKeySequence::Redo,
        QKeySequence::Cut,
        QKeySequence::Copy,
        QKeySequence::Paste,
        QKeySequence::SelectAll,
        QKeySequence::Delete,
        QKeySequence::Backspace,
        QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfLine,
        QKeySequence::DeleteCompleteLine,
    };
    // Editing keys are ruled out first, so Ctrl+C copies from the box even if a window action has
    // the same shortcut.
    for (const QKeySequence::StandardKey editing : kEditing) {
        if (key.matches(editing)) return false;
    }
    // The key is compared as a whole one-step sequence, against enabled actions added to the
    // window itself. An action held only by a menu or a child widget is not looked at.
    const QKeySequence pressed(key.keyCombination());
    const QList<QAction*> actions = window()->actions();
    return std::any_of(actions.begin(), actions.end(), [&](const QAction* action) {
        return action->isEnabled() && action->shortcuts().contains(pressed);
    });
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_) {
        // Qt sends ShortcutOverride before it tries shortcuts. Accepting it makes the key arrive
        // as a normal KeyPress; leaving it ignored lets the shortcut fire.
        if (event->type() == QEvent::ShortcutOverride) {
            // Esc belongs to the bar while its box has the focus, before the window's own
            // Esc (which closes the window).
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                // Accepted here, Esc comes back as a KeyPress and closes the bar below.
                event->accept();
                return true;
            }
            // The window's shortcuts win over the box's cursor moves: Ctrl+E is "end of line"
            // on X11 and "Exportar…" in the preview. Its editing keys stay the box's.
            if (isWindowShortcut(*key)) {
                // Returning true keeps the event from the line edit, which could accept it and so
                // suppress the shortcut.
                event->ignore();
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            switch (key->key()) {
                case Qt::Key_Escape:
                    close();
                    return true;
                case Qt::Key_Return:
                case Qt::Key_Enter:
                    // A bit test, not equality: Enter on the keypad also carries the keypad
                    // modifier.
                    if (key->modifiers() & Qt::ShiftModifier) {
                        findPrevious();
                    } else {
                        findNext();
                    }
                    // Consumed, so Enter reaches neither the line edit nor a default button of the
                    // window.
                    return true;
                default:
                    break;
            }
        }
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace desossa::ui
