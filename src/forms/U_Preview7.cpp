/*
 * Shows a report in a modal, maximised window with a tool bar, a context menu and a page viewer.
 * mostraPreview builds the window, hands it the export tables and row actions, then calls Execute,
 * which blocks until the window closes. Showing the window moves the focus to the page box, and
 * entering that box generates the pages. Buttons, menu items and keys act on the viewer, whose
 * page and status signals then update the page box and the status line. Their handlers run through
 * runHandler, so a module or standard exception ends in an error box.
 */
#include "forms/U_Preview7.h"

#include "controls/NumEdit.h"
#include "engine/ui/ExportDialog.h"
#include "engine/ui/FindBar.h"
#include "engine/ui/ReportViewer.h"
#include "engine/ui/ViewerIcons.h"
#include "forms/EventHandler.h"
#include "forms/ExportChoice.h"
#include "forms/PageBox.h"
#include "forms/ZoomChoices.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace desossa {

// The preview opened last and still open, or null. mostraPreview sets it and puts the previous one
// back; the destructor clears it so that it never names a destroyed window.
TCF_Preview7* CF_Preview7 = nullptr;

namespace {

const QColor kNavy(0, 0, 128);

QToolButton* speedButton(QWidget* parent, const QString& name, QStyle::StandardPixmap pixmap,
                         const QString& hint, const QSize& size) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(pixmap));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedSize(size);
    // Speed buttons never take the focus: the page box keeps it while the user browses.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QFrame* groupPanel(QWidget* parent, const QString& name, const QSize& size) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setFixedSize(size);
    return panel;
}

QLabel* navyLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kNavy);
    label->setPalette(palette);
    // The tool bar's style sheet takes over its children's palettes: say it there as well.
    label->setStyleSheet(QStringLiteral("color: %1;").arg(kNavy.name()));
    return label;
}

}  // namespace

// Builds the children from top to bottom, then the menu, and connects the handlers last. Nothing
// is generated here: the viewer has no report until Execute.
TCF_Preview7::TCF_Preview7(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CF_Preview7"));
    setWindowTitle(QStringLiteral("Visualização"));
    setBackgroundRole(QPalette::Button);
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPixelSize(11);
    setFont(windowFont);
    resize(941, 658);
    setWindowState(windowState() | Qt::WindowMaximized);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    buildToolBar();
    layout->addWidget(ToolBar1);

    ppViewer1 = new ui::ReportViewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->setPageSpace(30);
    ppViewer1->setPageColor(palette().color(QPalette::Base));
    ppViewer1->setZoomPercentage(100);
    ppViewer1->setZoomSetting(ui::ReportViewer::ZoomSetting::PageWidth);
    layout->addWidget(buildReadingArea(), 1);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    auto* statusLayout = new QHBoxLayout(Panel1);
    statusLayout->setContentsMargins(11, 0, 0, 0);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    QFont statusFont = windowFont;
    statusFont.setBold(true);
    L_Status->setFont(statusFont);
    QPalette statusPalette = L_Status->palette();
    statusPalette.setColor(QPalette::WindowText, Qt::black);
    L_Status->setPalette(statusPalette);
    statusLayout->addWidget(L_Status, 1, Qt::AlignVCenter);
    layout->addWidget(Panel1);

    // Needs ppViewer1 to exist already, because the menu code connects to its double-click signal.
    buildPopupMenu();

    // Connected only after the children have their first values, so filling the zoom list in
    // buildToolBar cannot run AdrockComboBox1Change on a half-built window.
    connect(NumEdit1, &TNumEdit::OnEnter, this,
            [this](QObject* sender) { runHandler(this, [&] { NumEdit1Enter(sender); }); });
    connect(NumEdit1, &TNumEdit::OnExit, this,
            [this](QObject* sender) { runHandler(this, [&] { NumEdit1Exit(sender); }); });
    // The filter on both boxes lets the menu's shortcuts win over their own keys; on the page box
    // it also turns key presses into page moves.
    NumEdit1->installEventFilter(this);
    AdrockComboBox1->installEventFilter(this);
    connect(ppViewer1, &ui::ReportViewer::pageChanged, this,
            [this] { runHandler(this, [&] { ppViewer1PageChange(ppViewer1); }); });
    connect(ppViewer1, &ui::ReportViewer::statusChanged, this,
            [this] { runHandler(this, [&] { ppViewer1StatusChange(ppViewer1); }); });
    // Ties a button to a member handler, passing the button as Sender and running it guarded.
    const auto click = [this](QToolButton* button, void (TCF_Preview7::*handler)(QObject*)) {
        connect(button, &QToolButton::clicked, this,
                [this, button, handler] { runHandler(this, [&] { (this->*handler)(button); }); });
    };
    click(SpeedButton3, &TCF_Preview7::SpeedButton3Click);
    click(SpeedButton4, &TCF_Preview7::SpeedButton4Click);
    click(SpeedButton5, &TCF_Preview7::SpeedButton5Click);
    click(SpeedButton6, &TCF_Preview7::SpeedButton6Click);
    click(B_Imprime, &TCF_Preview7::B_ImprimeClick);
    click(B_Exporta, &TCF_Preview7::B_ExportaClick);
    click(B_Sair, &TCF_Preview7::B_SairClick);
    // currentIndexChanged also fires when code sets the index, not only when the user picks an
    // item; FormShow blocks it for that reason.
    connect(AdrockComboBox1, &QComboBox::currentIndexChanged, this,
            [this] { runHandler(this, [&] { AdrockComboBox1Change(AdrockComboBox1); }); });
}

TCF_Preview7::~TCF_Preview7() {
    if (CF_Preview7 == this) CF_Preview7 = nullptr;
}

// Returns once the user has closed the window. Previews can nest: when a row action opens a second
// one, CF_Preview7 names the second until it closes, then the first again.
void mostraPreview(report::Report& Report, table::TableSheets planilhas, RowActions acoes) {
    // No parent: the module's windows are never owned by other widgets.
    QPointer<TCF_Preview7> window = new TCF_Preview7(nullptr);
    // A QPointer, because the opener may be destroyed while this window is open; CF_Preview7 then
    // goes back to null and not to a dead window.
    const QPointer<TCF_Preview7> opener = CF_Preview7;
    CF_Preview7 = window;
    // Released once the current event is over, also when Execute fails, so no hidden window is
    // left behind; CF_Preview7 names only an open window: the one this was opened from, if any.
    const auto release = qScopeGuard([&window, &opener] {
        // Leaves CF_Preview7 alone if it names some other window by now. If this window is already
        // destroyed, its destructor has cleared CF_Preview7 and the QPointer is null as well, so
        // the two still match and the opener is restored.
        if (CF_Preview7 == window) CF_Preview7 = opener;
        if (window) window->deleteLater();
    });
    // Tables and row actions must be in place before Execute, which does not return while the user
    // can still export or click a row.
    window->setPlanilhas(std::move(planilhas));
    window->setRowActions(std::move(acoes));
    window->Execute(Report);
}

void TCF_Preview7::buildToolBar() {
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(55);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar { border-bottom: 1px solid palette(mid); }"));

    const QSize commandSize(65, 50);
    // Makes a captioned button and appends it to the bar at once, so the order of the calls is the
    // order on screen. The & in a caption gives the button its Alt accelerator.
    const auto command = [&](const QString& name, QStyle::StandardPixmap pixmap,
                             const QString& caption, const QString& hint) {
        QToolButton* button = speedButton(ToolBar1, name, pixmap, hint, commandSize);
        button->setText(caption);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, kNavy);
        button->setPalette(palette);
        ToolBar1->addWidget(button);
        return button;
    };
    B_Sair = command(QStringLiteral("B_Sair"), QStyle::SP_DialogCloseButton,
                     QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"));
    B_Imprime = command(QStringLiteral("B_Imprime"), QStyle::SP_FileDialogDetailedView,
                        QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"));
    B_Exporta = command(QStringLiteral("B_Exporta"), QStyle::SP_DialogSaveButton,
                        QStringLiteral("&Exportar…"),
                        QStringLiteral("Exportar o relatório (PDF, XLSX, CSV)"));
    // Not of the original tool bar: as wide as its caption needs.
    B_Exporta->setFixedWidth(
        std::max(commandSize.width(),
                 B_Exporta->fontMetrics().horizontalAdvance(QStringLiteral("Exportar…")) + 16));
    ToolButton7 = ToolBar1->addSeparator();
    ToolButton7->setObjectName(QStringLiteral("ToolButton7"));

    Panel4 = new QFrame(ToolBar1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedSize(543, 50);
    auto* groups = new QHBoxLayout(Panel4);
    groups->setContentsMargins(0, 0, 0, 0);
    groups->setSpacing(4);

    Panel2 = groupPanel(Panel4, QStringLiteral("Panel2"), QSize(155, 49));
    auto* pageLayout = new QVBoxLayout(Panel2);
    pageLayout->setContentsMargins(3, 1, 3, 2);
    pageLayout->setSpacing(0);
    Label2 = navyLabel(Panel2, QStringLiteral("Label2"), QStringLiteral("Paginação"));
    pageLayout->addWidget(Label2, 0, Qt::AlignHCenter);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    const QSize navigationSize(25, 25);
    SpeedButton3 = speedButton(Panel2, QStringLiteral("SpeedButton3"), QStyle::SP_MediaSkipBackward,
                               QStringLiteral("Primeira página"), navigationSize);
    SpeedButton4 = speedButton(Panel2, QStringLiteral("SpeedButton4"), QStyle::SP_MediaSeekBackward,
                               QStringLiteral("Página anterior"), navigationSize);
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    // The same 34 as PageBox::kDesignedWidth, the least that PageBox::width() returns; change the
    // two together.
    NumEdit1->setFixedSize(34, 24);
    NumEdit1->SetAlignment(TNumEdit::taCenter);
    NumEdit1->SetDecimals(0);
    NumEdit1->SetShowSeparator(true);
    NumEdit1->SetValue(1);
    QFont pageFont = NumEdit1->font();
    pageFont.setPixelSize(13);
    pageFont.setBold(true);
    NumEdit1->setFont(pageFont);
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    SpeedButton5 = speedButton(Panel2, QStringLiteral("SpeedButton5"), QStyle::SP_MediaSeekForward,
                               QStringLiteral("Próxima página"), navigationSize);
    SpeedButton6 = speedButton(Panel2, QStringLiteral("SpeedButton6"), QStyle::SP_MediaSkipForward,
                               QStringLiteral("Última página"), navigationSize);
    // Four buttons of 25 pixels and the box of 34 take 134 pixels; the panel's 155, less 6 of
    // margins and its frame, leaves only a little room for a wider box.
    row->addWidget(SpeedButton3);
    row->addWidget(SpeedButton4);
    row->addWidget(NumEdit1);
    row->addWidget(SpeedButton5);
    row->addWidget(SpeedButton6);
    pageLayout->addLayout(row);
    groups->addWidget(Panel2);

    Panel3 = groupPanel(Panel4, QStringLiteral("Panel3"), QSize(138, 49));
    auto* zoomLayout = new QVBoxLayout(Panel3);
    zoomLayout->setContentsMargins(6, 1, 6, 2);
    zoomLayout->setSpacing(0);
    Label3 = navyLabel(Panel3, QStringLiteral("Label3"), QStringLiteral("Zoom"));
    zoomLayout->addWidget(Label3);
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setEditable(false);
    AdrockComboBox1->setFixedWidth(124);
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    // The order of the items matters: AdrockComboBox1Change passes the selected index to
    // ZoomChoices::zoomOf to learn which zoom was picked.
    AdrockComboBox1->addItems(ZoomChoices::items());
    zoomLayout->addWidget(AdrockComboBox1);
    groups->addWidget(Panel3);
    // The two group panels and the gap take 155 + 4 + 138 = 297 of Panel4's 543 pixels; the
    // stretch takes the rest and keeps them at the left.
    groups->addStretch(1);
    ToolBar1->addWidget(Panel4);
    fitZoomList();

    ToolButton8 = ToolBar1->addSeparator();
    ToolButton8->setObjectName(QStringLiteral("ToolButton8"));
    B_Localiza = command(QStringLiteral("B_Localiza"), QStyle::SP_FileDialogContentsView,
                         QStringLiteral("&Localizar"),
                         QStringLiteral("Localizar um texto nas páginas (Ctrl+F)"));
    // Replaces the standard icon that command() had to be given.
    B_Localiza->setIcon(ui::viewerIcon(ui::ViewerIcon::Find));
    B_Miniaturas = command(QStringLiteral("B_Miniaturas"), QStyle::SP_FileDialogListView,
                           QStringLiteral("&Miniaturas"),
                           QStringLiteral("Mostrar ou esconder as miniaturas das páginas"));
    B_Miniaturas->setIcon(ui::viewerIcon(ui::ViewerIcon::Thumbnails));
    B_Miniaturas->setCheckable(true);
    // As wide as the caption plus 10 pixels, but not narrower than the 65 pixels command() gave
    // it.
    B_Miniaturas->setFixedWidth(
        std::max(B_Miniaturas->width(),
                 B_Miniaturas->fontMetrics().horizontalAdvance(QStringLiteral("Miniaturas")) + 10));
}

// Creates the fixed menu items, each with its shortcut. Items for the clicked row are not made
// here: showPopupMenu puts them in front of Imprime1 at each opening.
void TCF_Preview7::buildPopupMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Each item passes its own action as Sender, and its handler runs guarded like the buttons'
    // handlers.
    const auto item = [this](const QString& name, const QString& caption,
                             const QKeySequence& shortcut,
                             void (TCF_Preview7::*handler)(QObject*)) {
        QAction* action = PopupMenu1->addAction(caption);
        action->setObjectName(name);
        action->setShortcut(shortcut);
        // Also on the window, so the shortcut works wherever the focus is inside it.
        addAction(action);
        connect(action, &QAction::triggered, this,
                [this, action, handler] { runHandler(this, [&] { (this->*handler)(action); }); });
        return action;
    };
    Imprime1 = item(QStringLiteral("Imprime1"), QStringLiteral("Imprime"),
                    QKeySequence(Qt::CTRL | Qt::Key_P), &TCF_Preview7::Imprime1Click);
    Exporta1 = item(QStringLiteral("Exporta1"), QStringLiteral("Exportar…"),
                    QKeySequence(Qt::CTRL | Qt::Key_E), &TCF_Preview7::Exporta1Click);
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Irparapgina1 = item(QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."),
                        QKeySequence(Qt::CTRL | Qt::Key_G), &TCF_Preview7::Irparapgina1Click);
    Zoom1 = item(QStringLiteral("Zoom1"), QStringLiteral("Zoom"),
                 QKeySequence(Qt::CTRL | Qt::Key_Z), &TCF_Preview7::Zoom1Click);
    N2 = PopupMenu1->addSeparator();
    N2->setObjectName(QStringLiteral("N2"));
    Localizar1 = item(QStringLiteral("Localizar1"), QStringLiteral("Localizar..."),
                      QKeySequence(Qt::CTRL | Qt::Key_F), &TCF_Preview7::B_LocalizaClick);
    LocalizarProxima1 =
        item(QStringLiteral("LocalizarProxima1"), QStringLiteral("Localizar a próxima"),
             QKeySequence(Qt::Key_F3), &TCF_Preview7::LocalizarProxima1Click);
    LocalizarAnterior1 =
        item(QStringLiteral("LocalizarAnterior1"), QStringLiteral("Localizar a anterior"),
             QKeySequence(Qt::SHIFT | Qt::Key_F3), &TCF_Preview7::LocalizarAnterior1Click);
    Miniaturas1 = item(QStringLiteral("Miniaturas1"), QStringLiteral("Miniaturas"),
                       QKeySequence(Qt::CTRL | Qt::Key_M), &TCF_Preview7::B_MiniaturasClick);
    Miniaturas1->setCheckable(true);
    N3 = PopupMenu1->addSeparator();
    N3->setObjectName(QStringLiteral("N3"));
    // As a shortcut of the window, Esc reaches Sair1Click before QDialog would close on it, which
    // lets the find bar close first.
    Sair1 = item(QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape),
                 &TCF_Preview7::Sair1Click);

    // Context menu requests arrive as a signal with the point in this window's coordinates;
    // showPopupMenu maps it to the viewer.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showPopupMenu(pos); });
    // Runs the row's first action. A row without a data source, or one that offers no actions,
    // ignores the double click.
    connect(ppViewer1, &ui::ReportViewer::rowDoubleClicked, this, [this](const auto& spot) {
        if (!rowActions_ || !spot.source) return;
        const std::vector<RowAction> actions = rowActions_(*spot.source, spot.row);
        if (!actions.empty()) runRowAction(actions.front());
    });
}

void TCF_Preview7::setRowActions(RowActions actions) {
    rowActions_ = std::move(actions);
}

void TCF_Preview7::setPlanilhas(table::TableSheets planilhas) {
    planilhas_ = std::move(planilhas);
}

// Gives an empty list when the point is on no row or the row has no data source, so the caller
// needs no checks of its own.
std::vector<RowAction> TCF_Preview7::rowActionsAt(const QPoint& viewportPos) const {
    // Calling an empty std::function would throw, so a report without row actions stops here.
    if (!rowActions_) return {};
    const auto spot = ppViewer1->rowAt(viewportPos);
    if (!spot || !spot->source) return {};
    return rowActions_(*spot->source, spot->row);
}

// Rebuilds the row items for the point clicked, then opens the menu there.
void TCF_Preview7::showPopupMenu(const QPoint& pos) {
    // Deleting a QAction also takes it out of the menu. The list is cleared right after, so no
    // pointer to a deleted item remains.
    for (QAction* item : rowMenuItems_) delete item;
    rowMenuItems_.clear();
    const QPoint inViewer = ppViewer1->viewport()->mapFrom(this, pos);
    // A click outside the pages, on the tool bar for instance, gets the fixed items only.
    if (ppViewer1->viewport()->rect().contains(inViewer)) {
        for (const RowAction& action : rowActionsAt(inViewer)) {
            auto* item = new QAction(action.caption, PopupMenu1);
            // Captures the action by value: the vector it comes from is gone by the time the user
            // picks an item.
            connect(item, &QAction::triggered, this, [this, action] { runRowAction(action); });
            rowMenuItems_.push_back(item);
        }
    }
    if (!rowMenuItems_.empty()) {
        QAction* separator = new QAction(PopupMenu1);
        separator->setSeparator(true);
        rowMenuItems_.push_back(separator);
        // With two row actions the menu starts with those two, then a separator, then Imprime1.
        PopupMenu1->insertActions(Imprime1, {rowMenuItems_.begin(), rowMenuItems_.end()});
        // The active item is the same one a double click on the row runs.
        PopupMenu1->setActiveAction(rowMenuItems_.front());
    }
    // popup() returns at once, unlike exec(), so the row items must outlive this call;
    // rowMenuItems_ holds them until the next opening.
    PopupMenu1->popup(mapToGlobal(pos));
}

// The zero timer runs the action after control returns to the event loop, so the menu or
// double-click event is finished before the action starts, which may open another window. With
// this window as the timer's context, the call is dropped if the window is destroyed first. The
// function is copied, because the RowAction passed in may not live that long.
void TCF_Preview7::runRowAction(const RowAction& action) {
    QTimer::singleShot(0, this, [this, run = action.run] { runHandler(this, run); });
}

// Only hands over the report's address; the pages are made later, inside exec(), so Report must
// stay alive until this returns.
void TCF_Preview7::Execute(report::Report& Report) {
    ppViewer1->setReport(&Report);
    exec();
}

void TCF_Preview7::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Coming back from minimised is not a new showing.
    if (!event->spontaneous()) runHandler(this, [&] { FormShow(this); });
}

void TCF_Preview7::FormShow(QObject*) {
    // Cleared before the focus moves below, since NumEdit1Enter reads it to decide whether to
    // generate. A new showing therefore makes the pages again.
    Executed = false;
    {
        // Without the blocker, the reset to the first item would run AdrockComboBox1Change, which
        // sets the zoom and moves the focus.
        const QSignalBlocker blocker(AdrockComboBox1);
        AdrockComboBox1->setCurrentIndex(0);
    }
    // The first control in tab order takes the focus when the window activates; entering it
    // generates the pages, so the window is up before they are made.
    NumEdit1->setFocus(Qt::ActiveWindowFocusReason);
}

// Generates on the first entry after a showing; later entries do nothing. Executed is set only
// once generate() has returned, so if it throws, the next entry tries again.
void TCF_Preview7::NumEdit1Enter(QObject*) {
    if (!Executed) ppViewer1->generate();
    Executed = true;
}

// Goes to the page in the box, both on leaving it and on Enter. A value that is no integer throws
// in pageOf before the viewer is touched, so the page shown stays and runHandler reports the
// error. Whether the page exists is left to gotoPage.
void TCF_Preview7::NumEdit1Exit(QObject*) {
    ppViewer1->gotoPage(PageBox::pageOf(NumEdit1->Value()));
}

// Turns a key pressed in the page box into a move of the viewer. Key is a reference because
// eventFilter keeps a key from the box when it comes back as 0; nothing here changes it, so the
// box receives the key as well.
void TCF_Preview7::NumEdit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) {
    // The vertical position is the one inside the current page: the keys page through the
    // report as they always did, while the wheel and the scroll bar read on continuously.
    QScrollBar* horizontal = ppViewer1->horizontalScrollBar();
    const int position = ppViewer1->pagePosition();
    // The scroll bar's single step serves as the height of one line.
    const int step = ppViewer1->verticalScrollBar()->singleStep();
    // PgUp and PgDn move a screen, less a line that stays in sight.
    const int screen = std::max(step, ppViewer1->verticalScrollBar()->pageStep() - step);
    const int bottom = ppViewer1->pageBottom();
    using Move = PageBox::Move;
    switch (PageBox::moveFor(Key, Shift)) {
        case Move::GoToTyped:
            NumEdit1Exit(Sender);
            break;
        case Move::ScreenUp:
            // Only a position of exactly 0 turns the page. Elsewhere the target may be negative,
            // such as 300 - 580 = -280; no limit is applied here.
            if (position != 0) {
                ppViewer1->setPagePosition(position - screen);
            } else {
                ppViewer1->priorPage();
                // Asks for the bottom again, because the value read above belongs to the page just
                // left and the new page may differ in height.
                ppViewer1->setPagePosition(ppViewer1->pageBottom());
            }
            break;
        case Move::ScreenDown:
            // The mirror of ScreenUp: only the exact bottom moves on to the top of the next page.
            if (position != bottom) {
                ppViewer1->setPagePosition(position + screen);
            } else {
                ppViewer1->nextPage();
                ppViewer1->setPagePosition(0);
            }
            break;
        case Move::LastPage:
            ppViewer1->lastPage();
            break;
        case Move::PageBottom:
            ppViewer1->setPagePosition(bottom);
            break;
        case Move::FirstPage:
            ppViewer1->firstPage();
            break;
        case Move::PageTop:
            ppViewer1->setPagePosition(0);
            break;
        case Move::Left:
            // QScrollBar keeps its value within its range, so neither horizontal move needs a
            // check at the edges.
            horizontal->setValue(horizontal->value() - horizontal->singleStep());
            break;
        case Move::LineUp:
            ppViewer1->setPagePosition(position - step);
            break;
        case Move::Right:
            horizontal->setValue(horizontal->value() + horizontal->singleStep());
            break;
        case Move::LineDown:
            ppViewer1->setPagePosition(position + step);
            break;
        case Move::None:
            break;
    }
}

// The navigation handlers only move the viewer; the box follows through this signal, which
// replaces whatever was typed in it.
void TCF_Preview7::ppViewer1PageChange(QObject*) {
    NumEdit1->SetValue(ppViewer1->currentPage());
    // Room made for a page typed while the pages were being made goes with it.
    fitPageBox();
}

// Shares the label with exporta, whose message stays until the viewer's next status change.
void TCF_Preview7::ppViewer1StatusChange(QObject*) {
    L_Status->setText(ppViewer1->statusText());
}

void TCF_Preview7::SpeedButton3Click(QObject*) {
    ppViewer1->firstPage();
}
void TCF_Preview7::SpeedButton4Click(QObject*) {
    ppViewer1->priorPage();
}
void TCF_Preview7::SpeedButton5Click(QObject*) {
    ppViewer1->nextPage();
}
void TCF_Preview7::SpeedButton6Click(QObject*) {
    ppViewer1->lastPage();
}

// Applies the zoom picked. An index that names no zoom leaves the viewer as it is, but the focus
// still moves.
void TCF_Preview7::AdrockComboBox1Change(QObject*) {
    if (const auto zoom = ZoomChoices::zoomOf(AdrockComboBox1->currentIndex())) {
        // Only a percentage carries a number; the other choices are settings the viewer takes as
        // they are.
        if (zoom->fit == ZoomChoices::Fit::Percentage)
            ppViewer1->setZoomPercentage(zoom->percent);
        else
            ppViewer1->setZoomSetting(zoom->fit);
    }
    // Back to the page box, since eventFilter turns keys into page moves only there.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TCF_Preview7::B_ImprimeClick(QObject*) {
    ppViewer1->print();
}
void TCF_Preview7::B_ExportaClick(QObject*) {
    // The pages are made before the user is asked for a target, so a report that fails to generate
    // shows its error without the file dialog.
    if (!ppViewer1->isGenerated()) ppViewer1->generate();
    const ExportChoice choice(planilhas_);
    // Without a target nothing is written and the status line stays as it was.
    if (const auto target = ui::askExportTarget(this, choice.offersTables(),
                                                ExportChoice::suggestedName(QDate::currentDate())))
        exporta(*target);
}
// Makes sure the pages exist for itself as well, because the generator dereferenced below is
// needed whichever way this is called.
void TCF_Preview7::exporta(const ui::ExportTarget& target) {
    if (!ppViewer1->isGenerated()) ppViewer1->generate();
    ui::exportWithProgress(this, target, *ppViewer1->generator(), planilhas_);
    // Reached only when the export returns without throwing; otherwise the error box appears and
    // the old status text remains.
    L_Status->setText(ExportChoice::doneMessage(target.path));
}
// Clicks the button instead of calling its handler, so menu and button share one path, and a
// disabled button makes the menu item do nothing too. Imprime1Click and Sair1Click work the same
// way.
void TCF_Preview7::Exporta1Click(QObject*) {
    B_Exporta->click();
}
void TCF_Preview7::B_SairClick(QObject*) {
    // Closing the dialog ends exec() in Execute, after which mostraPreview releases the window.
    close();
}
void TCF_Preview7::Imprime1Click(QObject*) {
    B_Imprime->click();
}
void TCF_Preview7::Irparapgina1Click(QObject*) {
    NumEdit1->setFocus(Qt::ShortcutFocusReason);
}
void TCF_Preview7::Zoom1Click(QObject*) {
    AdrockComboBox1->setFocus(Qt::ShortcutFocusReason);
}
void TCF_Preview7::Sair1Click(QObject*) {
    // An open find bar closes first; the next Esc closes the window.
    if (!BarraLocalizar->isHidden()) {
        BarraLocalizar->close();
        return;
    }
    B_Sair->click();
}

// Compares the key with the first key of each of these five items; eventFilter leaves other keys
// to the focused box.
bool TCF_Preview7::isMenuShortcut(const QKeyCombination& key) const {
    for (const QAction* action : {Imprime1, Exporta1, Irparapgina1, Zoom1, Sair1}) {
        // An item without a shortcut is passed over before its first key is read.
        if (!action->shortcut().isEmpty() && action->shortcut()[0] == key) return true;
    }
    return false;
}

// Sees the events of the page box and the zoom list before they do.
bool TCF_Preview7::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // The menu's shortcuts come before the edit's own (Ctrl+Z is Zoom here, not undo).
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        // The keypad flag is dropped so that a key from the numeric keypad still equals the menu's
        // shortcut.
        const QKeyCombination key(keyEvent->modifiers() & ~Qt::KeypadModifier,
                                  Qt::Key(keyEvent->key()));
        if (isMenuShortcut(key)) {
            // Qt asks the focused widget first whether it wants a key for itself. Leaving the
            // event ignored and returning true keeps the box from claiming it, so the key goes on
            // to the menu item.
            event->ignore();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress && watched == NumEdit1) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        // A local copy for the handler to change. If the handler fails, the key keeps its value
        // and the box still gets it.
        int key = keyEvent->key();
        runHandler(this, [&] { NumEdit1KeyDown(watched, key, keyEvent->modifiers()); });
        // The box still handles the key itself (the arrows move its caret, too).
        if (key == 0) return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace desossa
