#include "forms/C_Global_Form7.h"

#include "engine/core/DataSource.h"
#include "engine/core/ModuleError.h"
#include "forms/EventHandler.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace desossa {

namespace {

constexpr QChar kEnter(13);

QFrame* whitePanel(QWidget* parent, const QString& name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::NoFrame);
    panel->setAutoFillBackground(true);
    // Its own role: a widget without one takes its parent's, and the window paints with the
    // button face.
    panel->setBackgroundRole(QPalette::Window);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    return panel;
}

// The key code a widget expects beside a replaced character; text widgets read the text.
int keyForCharacter(QChar c) {
    if (c == kEnter) return Qt::Key_Return;
    const char16_t u = c.toUpper().unicode();
    return u < 0x80 ? int(u) : int(Qt::Key_unknown);
}

// The next visible column after `visual` in the grid's display order, wrapping to the first.
int nextVisibleColumn(const QHeaderView* header, int visual) {
    const int count = header->count();
    for (int step = 1; step <= count; ++step) {
        const int candidate = (visual + step) % count;
        if (!header->isSectionHidden(header->logicalIndex(candidate))) return candidate;
    }
    return visual;
}

}  // namespace

TDataSetFields::TDataSetFields(const DataSource& source, const QString& name) : Name(name) {
    for (int i = 0; i < source.fieldCount(); ++i) Add(source.fieldName(i));
}

void TDataSetFields::Add(const QString& fieldName, TProviderFlags flags, bool required) {
    if (FindField(fieldName)) {
        throw ModuleError(QStringLiteral("Nome de campo duplicado '%1'").arg(fieldName));
    }
    fields_.append(TField{fieldName, flags, required});
}

TField* TDataSetFields::FindField(const QString& fieldName) {
    for (TField& field : fields_) {
        if (field.FieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return &field;
    }
    return nullptr;
}

TField& TDataSetFields::FieldByName(const QString& fieldName) {
    if (TField* field = FindField(fieldName)) return *field;
    QString message = QStringLiteral("Campo '%1' não encontrado").arg(fieldName);
    if (!Name.isEmpty()) message = Name + QStringLiteral(": ") + message;
    throw ModuleError(message);
}

TCF_Global_Form7::TCF_Global_Form7(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CF_Global_Form7"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(615, 335);
    setBackgroundRole(QPalette::Button);
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPixelSize(11);
    setFont(windowFont);
    // Black text on the enabled controls only: disabled ones keep the style's grey, as every
    // disabled control of the platform shows.
    QPalette windowPalette = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        windowPalette.setColor(group, QPalette::WindowText, Qt::black);
        windowPalette.setColor(group, QPalette::Text, Qt::black);
    }
    setPalette(windowPalette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel_ToolBar = whitePanel(this, QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setFixedHeight(37);
    auto* strip = new QVBoxLayout(Panel_ToolBar);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);

    Panel_TopToolBar = whitePanel(Panel_ToolBar, QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setFixedHeight(5);
    strip->addWidget(Panel_TopToolBar);

    ToolBar1 = new QToolBar(Panel_ToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(30);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    // Buttons sit edge to edge from x = 1, so the first one after the 4-pixel separator is at 5.
    ToolBar1->setStyleSheet(QStringLiteral(
        "QToolBar { background: white; border: none; spacing: 0px; padding: 0px 0px 0px 1px; }"));
    strip->addWidget(ToolBar1);

    Template_Separator1 = new QWidget(ToolBar1);
    Template_Separator1->setObjectName(QStringLiteral("Template_Separator1"));
    Template_Separator1->setFixedSize(4, 26);
    ToolBar1->addWidget(Template_Separator1);
    Panel_Separator_1 = whitePanel(ToolBar1, QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedSize(1, 26);
    panelSeparatorAction_ = ToolBar1->addWidget(Panel_Separator_1);

    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setFixedHeight(3);
    strip->addStretch(1);
    strip->addWidget(Bevel_Panel);

    layout->addWidget(Panel_ToolBar);
    clientArea_ = new QWidget(this);
    clientArea_->setObjectName(QStringLiteral("clientArea"));
    layout->addWidget(clientArea_, 1);

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (popupMenu_) popupMenu_->popup(mapToGlobal(pos));
    });

    // Key preview: the window sees each key before the focused control. Key events go to the
    // focused widget first, so only an application-wide filter gets there earlier.
    qApp->installEventFilter(this);
}

TCF_Global_Form7::~TCF_Global_Form7() {
    qApp->removeEventFilter(this);
}

QAction* TCF_Global_Form7::insertToolBarWidget(QWidget* widget) {
    return ToolBar1->insertWidget(panelSeparatorAction_, widget);
}

QFrame* TCF_Global_Form7::insertToolBarDivider(const QString& name, int width) {
    auto* divider = new QFrame(ToolBar1);
    divider->setObjectName(name);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setFixedSize(width, 26);
    insertToolBarWidget(divider);
    return divider;
}

void TCF_Global_Form7::fitToolBarHeight(int height) {
    if (height <= toolBarHeight_) return;
    // The 5-pixel spacer, the tool bar and the 3-pixel rule below the buttons, clear of their
    // bottom line (the designed 37 pixels put the rule over it).
    Panel_ToolBar->setFixedHeight(5 + height + 3);
    ToolBar1->setFixedHeight(height);
    for (QWidget* item : {Template_Separator1, static_cast<QWidget*>(Panel_Separator_1)})
        item->setFixedHeight(height - 4);
    toolBarHeight_ = height;
}

void TCF_Global_Form7::setPopupMenu(QMenu* menu) {
    if (popupMenu_) {
        for (QAction* action : popupMenu_->actions()) removeAction(action);
    }
    popupMenu_ = menu;
    // On the window too, so the shortcuts work wherever the focus is inside it.
    if (popupMenu_) addActions(popupMenu_->actions());
}

void TCF_Global_Form7::showEvent(QShowEvent* event) {
    if (!centred_ && !testAttribute(Qt::WA_Moved)) {
        centred_ = true;
        if (const QScreen* display = screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(display->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QDialog::showEvent(event);
}

bool TCF_Global_Form7::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && !replacing_ && watched->isWidgetType()) {
        auto* receiver = static_cast<QWidget*>(watched);
        // Only the first delivery, to the focused control (or to the window when nothing has
        // the focus): a key the control ignores comes back through its parents.
        QWidget* first = focusWidget() ? focusWidget() : this;
        if (receiver == first && receiver->window() == this) {
            return handleKeyPress(receiver, static_cast<QKeyEvent*>(event));
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TCF_Global_Form7::handleKeyPress(QWidget* receiver, QKeyEvent* event) {
    QChar key;
    const bool enterKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enterKey) {
        // Ctrl+Enter types a line feed, not Enter.
        if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
            return false;
        }
        key = kEnter;
    } else if (!event->text().isEmpty()) {
        key = event->text().at(0);
    } else {
        return false;  // no character: arrows, function keys, ...
    }
    const QChar typed = key;
    // A failing handler keeps the character from the control.
    if (!runHandler(this, [&] { FormKeyPress(this, key); })) return true;
    if (key.isNull()) return true;
    if (key == typed) return false;

    QKeyEvent replaced(QEvent::KeyPress, keyForCharacter(key), event->modifiers(), QString(key),
                       event->isAutoRepeat());
    replacing_ = true;
    QCoreApplication::sendEvent(receiver, &replaced);
    replacing_ = false;
    return true;
}

void TCF_Global_Form7::keyPressEvent(QKeyEvent* event) {
    // Enter that a grid passed on must not press a default button, and Escape does not close
    // the window: both only reach here from a control that ignored them.
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

void TCF_Global_Form7::FormKeyPress(QObject*, QChar& Key) {
    if (Key != kEnter) return;
    auto* grid = qobject_cast<QTableView*>(focusWidget());
    if (!grid) {
        Key = QChar();
        focusNextChild();
        return;
    }
    // The grid still gets the Enter; its selected column moves right, from the last to the first.
    const QModelIndex current = grid->currentIndex();
    if (!current.isValid()) return;
    const QHeaderView* header = grid->horizontalHeader();
    const int next = nextVisibleColumn(header, header->visualIndex(current.column()));
    grid->setCurrentIndex(current.sibling(current.row(), header->logicalIndex(next)));
}

void TCF_Global_Form7::SetFlagField(TDataSetFields& DataSet, const QStringList& Field,
                                    TProviderFlags Flags) {
    for (const QString& name : Field) {
        TField& field = DataSet.FieldByName(name);
        field.ProviderFlags = Flags;
        field.Required = false;
    }
}

void TCF_Global_Form7::SetFlagKey(TDataSetFields& DataSet, const QStringList& Keys) {
    if (Keys.isEmpty()) return;
    for (int i = 0; i < DataSet.Count(); ++i) {
        TField& field = DataSet.Fields(i);
        if (Keys.contains(field.FieldName, Qt::CaseSensitive)) {
            field.ProviderFlags = {pfInUpdate, pfInWhere, pfInKey};
        } else {
            field.ProviderFlags &= ~TProviderFlags(pfInWhere);
        }
    }
}

}  // namespace desossa
