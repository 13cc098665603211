#include "lookup/TelaPesquisa.h"

#include "forms/EventHandler.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace desossa {

namespace {

template <class O>
O* nomeado(O* objeto, const char* nome) {
    objeto->setObjectName(QLatin1String(nome));
    return objeto;
}

}  // namespace

bool teclaEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

TelaPesquisa::TelaPesquisa(QWidget* owner, const QString& nomeForm, int largura, int altura)
    : QDialog(owner) {
    QDialog* form = this;
    setObjectName(nomeForm);
    form->setWindowTitle(QStringLiteral("Pesquisa"));
    form->resize(largura, altura);
    form->setSizeGripEnabled(true);
    QFont fonte(QStringLiteral("MS Sans Serif"));
    fonte.setPointSize(8);
    form->setFont(fonte);

    Panel_ToolBar = nomeado(new QFrame(form), "Panel_ToolBar");
    Panel_ToolBar->setFixedHeight(37);
    Panel_ToolBar->setAutoFillBackground(true);
    QPalette branco = Panel_ToolBar->palette();
    branco.setColor(QPalette::Window, Qt::white);
    Panel_ToolBar->setPalette(branco);
    auto* barra = new QVBoxLayout(Panel_ToolBar);
    barra->setContentsMargins(0, 0, 0, 0);
    barra->setSpacing(0);
    Panel_TopToolBar = nomeado(new QWidget(Panel_ToolBar), "Panel_TopToolBar");
    Panel_TopToolBar->setFixedHeight(5);
    ToolBar2 = nomeado(new QToolBar(Panel_ToolBar), "ToolBar2");
    ToolBar2->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Bevel_Panel = nomeado(new QFrame(Panel_ToolBar), "Bevel_Panel");
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    barra->addWidget(Panel_TopToolBar);
    barra->addWidget(ToolBar2);
    barra->addWidget(Bevel_Panel);

    QAction* itemBarra = nullptr;
    auto botao = [this, &itemBarra](const char* nome, const QString& texto) {
        auto* b = nomeado(new QToolButton(ToolBar2), nome);
        b->setText(texto);
        b->setAutoRaise(true);
        b->setFixedHeight(26);
        itemBarra = ToolBar2->addWidget(b);
        return b;
    };
    B_OK = botao("B_OK", QStringLiteral("&OK"));
    QFont negrito = B_OK->font();
    negrito.setBold(true);
    B_OK->setFont(negrito);
    QPalette marinho = B_OK->palette();
    marinho.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    B_OK->setPalette(marinho);
    B_Cancela = botao("B_Cancela", QStringLiteral("&Cancela"));
    B_Localiza = botao("B_Localiza", QStringLiteral("&Localizar"));
    B_Localiza->setToolTip(QStringLiteral("Localiza um registro"));
    itemLocaliza = itemBarra;

    ComboBox1 = nomeado(new QComboBox(form), "ComboBox1");
    ComboBox2 = nomeado(new QComboBox(form), "ComboBox2");
    ComboBox2->addItems(palavrasComparacao());
    Word_Search = nomeado(new QLineEdit(form), "Word_Search");
    // However small the dialog, the box keeps room for fourteen digits (an order number and
    // more), its frame and margins: the dialog stops shrinking before the box does.
    Word_Search->setMinimumWidth(
        Word_Search->fontMetrics().horizontalAdvance(QString(14, QLatin1Char('0'))) + 16);
    RadioMaiuscula =
        nomeado(new QRadioButton(QStringLiteral("&Maiúsculas"), form), "RadioMaiuscula");
    RadioMinuscula =
        nomeado(new QRadioButton(QStringLiteral("Mi&núsculas"), form), "RadioMinuscula");
    RadioIdentico = nomeado(new QRadioButton(QStringLiteral("&Idêntico"), form), "RadioIdentico");
    RadioMaiuscula->setChecked(true);

    PopupMenu1 = nomeado(new QMenu(form), "PopupMenu1");
    Pesquisar1 = nomeado(PopupMenu1->addAction(QStringLiteral("&Localizar")), "Pesquisar1");
    Pesquisar1->setShortcut(Qt::Key_F3);
    N1 = nomeado(PopupMenu1->addSeparator(), "N1");
    OK1 = nomeado(PopupMenu1->addAction(QStringLiteral("OK")), "OK1");
    OK1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Cancela1 = nomeado(PopupMenu1->addAction(QStringLiteral("Cancela")), "Cancela1");
    Cancela1->setShortcut(Qt::Key_Escape);
    // The form's keys: these shortcuts work wherever the focus is in the dialog.
    form->addActions({Pesquisar1, OK1, Cancela1});

    PopupMenu2 = nomeado(new QMenu(form), "PopupMenu2");
    Localizar1 = nomeado(PopupMenu2->addAction(QStringLiteral("Localizar")), "Localizar1");
    // Shown in the menu only; the search box's key handler does Enter itself.
    Localizar1->setShortcut(Qt::Key_Return);
    Localizar1->setShortcutContext(Qt::WidgetShortcut);

    form->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(form, &QWidget::customContextMenuRequested, form,
                     [form, m = PopupMenu1](const QPoint& p) { m->exec(form->mapToGlobal(p)); });
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        Word_Search, &QWidget::customContextMenuRequested, form,
        [w = Word_Search, m = PopupMenu2](const QPoint& p) { m->exec(w->mapToGlobal(p)); });

    connect(B_OK, &QToolButton::clicked, this, &TelaPesquisa::B_OKClick);
    connect(B_Cancela, &QToolButton::clicked, this, &TelaPesquisa::B_CancelaClick);
    connect(B_Localiza, &QToolButton::clicked, this, &TelaPesquisa::B_LocalizaClick);
    connect(Pesquisar1, &QAction::triggered, this, &TelaPesquisa::Pesquisar1Click);
    connect(OK1, &QAction::triggered, this, &TelaPesquisa::OK1Click);
    connect(Cancela1, &QAction::triggered, this, &TelaPesquisa::Cancela1Click);
    connect(Localizar1, &QAction::triggered, this, &TelaPesquisa::Localizar1Click);
    connect(Word_Search, &QLineEdit::textChanged, this, &TelaPesquisa::Word_SearchChange);
    Word_Search->installEventFilter(this);
    // view() builds the list's pop-up, whose own filter closes it on Enter or Esc already at
    // the shortcut stage; this filter, installed after it, sees the keys first.
    for (QComboBox* lista : {ComboBox1, ComboBox2}) lista->view()->installEventFilter(this);
    // The column names are whole in the box, however long.
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

void TelaPesquisa::ajustaListaColunas() {
    // The layout shares the search bar by proportions; the column box never gets less than
    // its longest name, its frame and its arrow.
    const QFontMetrics metrica(ComboBox1->font());
    int maior = 0;
    for (int i = 0; i < ComboBox1->count(); ++i)
        maior = std::max(maior, metrica.horizontalAdvance(ComboBox1->itemText(i)));
    QStyleOptionComboBox opcao;
    opcao.initFrom(ComboBox1);
    const QSize caixa = ComboBox1->style()->sizeFromContents(
        QStyle::CT_ComboBox, &opcao, QSize(maior, metrica.height()), ComboBox1);
    ComboBox1->setMinimumWidth(caixa.width() + 4);
}

QComboBox* TelaPesquisa::listaAberta() const {
    for (QComboBox* lista : {ComboBox1, ComboBox2})
        if (lista->view()->isVisible()) return lista;
    return nullptr;
}

TelaPesquisa::~TelaPesquisa() = default;

void TelaPesquisa::B_OKClick() {
    done(QDialog::Accepted);
}

void TelaPesquisa::B_CancelaClick() {
    done(2);
}

// Enter and Esc in an open drop-down list choose or close the list only: the dialog's keys
// would otherwise take them from the list and close the whole dialog.
void TelaPesquisa::OK1Click() {
    if (teclaDaLista_) return;
    if (QComboBox* lista = listaAberta()) {
        const QModelIndex escolhida = lista->view()->currentIndex();
        lista->hidePopup();
        if (escolhida.isValid()) lista->setCurrentIndex(escolhida.row());
        return;
    }
    B_OKClick();
}

void TelaPesquisa::Cancela1Click() {
    if (teclaDaLista_) return;
    if (QComboBox* lista = listaAberta()) {
        lista->hidePopup();
        return;
    }
    B_CancelaClick();
}

void TelaPesquisa::Pesquisar1Click() {
    // Searches even while the button is disabled (empty search text).
    if (Pesquisar1->isEnabled()) B_LocalizaClick();
}

void TelaPesquisa::Localizar1Click() {
    B_LocalizaClick();
    if (isVisible()) grade()->setFocus();
}

void TelaPesquisa::Word_SearchKeyDown(int key) {
    if (teclaEnter(key)) B_LocalizaClick();
}

void TelaPesquisa::Word_SearchChange() {
    // "Localizar" searches an empty box too, as Enter does: it brings the whole list back.
    B_Localiza->setEnabled(true);
}

void TelaPesquisa::B_LocalizaClick() {
    runHandler(this, [this] { localiza(); });
}

bool TelaPesquisa::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride &&
        (watched == ComboBox1->view() || watched == ComboBox2->view()) &&
        static_cast<QWidget*>(watched)->isVisible()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (teclaEnter(key) || key == Qt::Key_Escape) {
            // The list takes this key; the dialog's OK and Cancela keys that follow it in the
            // same key press must not act.
            teclaDaLista_ = true;
            QTimer::singleShot(0, this, [this] { teclaDaLista_ = false; });
        }
    }
    if (watched == Word_Search) {
        if (event->type() == QEvent::ShortcutOverride) {
            if (teclaEnter(static_cast<QKeyEvent*>(event)->key())) {
                event->accept();
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (teclaEnter(key)) {
                Word_SearchKeyDown(key);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TelaPesquisa::centraSobreQuemAbre() {
    // The dialogs belong to the module's hidden application window, so the platform would place
    // them over that window, at the screen's corner: over the window that opens them instead.
    QWidget* ativa = QApplication::activeWindow();
    abridor_ = ativa && ativa != this && ativa->isVisible() ? ativa : nullptr;
    const QScreen* tela = abridor_ ? abridor_->screen() : QGuiApplication::primaryScreen();
    if (!tela) return;
    const QRect area = tela->availableGeometry();
    const QRect sobre = abridor_ ? abridor_->frameGeometry() : area;
    QRect janela = frameGeometry();
    janela.moveCenter(sobre.center());
    janela.moveRight(std::min(janela.right(), area.right()));
    janela.moveBottom(std::min(janela.bottom(), area.bottom()));
    janela.moveLeft(std::max(janela.left(), area.left()));
    janela.moveTop(std::max(janela.top(), area.top()));
    move(janela.topLeft());
}

QString TelaPesquisa::linhaPesquisaAtual(const MemDataSet& cds) {
    const QString coluna = ComboBox1->currentText();
    const TipoColuna visto = tipoColuna(cds, coluna);
    if (visto != TipoColuna::Desconhecido) tipos_.insert(coluna, visto);
    return linhaPesquisa(coluna, opcaoCaixa(), ComboBox2->currentText(), Word_Search->text(),
                         dialetoConexao(), tipos_.value(coluna, TipoColuna::Desconhecido));
}

void TelaPesquisa::esqueceTipos() {
    tipos_.clear();
}

OpcaoCaixa TelaPesquisa::opcaoCaixa() const {
    if (RadioMinuscula->isChecked()) return OpcaoCaixa::Minusculas;
    if (RadioIdentico->isChecked()) return OpcaoCaixa::Identico;
    return OpcaoCaixa::Maiusculas;
}

}  // namespace desossa
