#include "forms/C_Print_Form7.h"

#include "engine/core/ModuleError.h"
#include "engine/report/ReportGenerator.h"
#include "engine/ui/PrintRequest.h"
#include "forms/EventHandler.h"
#include "forms/U_Preview7.h"

#include <QFontMetrics>
#include <QFrame>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace desossa {

namespace {

const QColor kNavy(0, 0, 128);

}  // namespace

TCF_Print_Form7::TCF_Print_Form7(QWidget* parent) : TCF_Global_Form7(parent) {
    setObjectName(QStringLiteral("CF_Print_Form7"));
    setWindowTitle(QStringLiteral("Relatorio"));
    // System menu only: no minimise, no maximise.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(481, 199);

    B_Visualiza = addSpeedButton(QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                                 QStringLiteral("Exibir o relatório em vídeo"),
                                 QStyle::SP_FileDialogContentsView);
    B_Imprime =
        addSpeedButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                       QStringLiteral("Imprimir o relatório"), QStyle::SP_FileDialogDetailedView);
    Template_Separator2 = insertToolBarDivider(QStringLiteral("Template_Separator2"), 8);
    B_Sair = addSpeedButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                            QStringLiteral("Fechar a janela"), QStyle::SP_DialogCloseButton);

    // A click before the first showing takes the handlers first, so it is guarded too.
    const auto onClick = [this](QToolButton* button, void (TCF_Print_Form7::*handler)(QObject*)) {
        connect(button, &QToolButton::clicked, this, [this, button, handler] {
            runHandler(this, [&] {
                if (!formCreated_) FormCreate(this);
                (this->*handler)(button);
            });
        });
    };
    onClick(B_Visualiza, &TCF_Print_Form7::ExecutaVisualiza);
    onClick(B_Imprime, &TCF_Print_Form7::ExecutaImprime);
    onClick(B_Sair, &TCF_Print_Form7::B_SairClick);
}

TCF_Print_Form7::~TCF_Print_Form7() = default;

QToolButton* TCF_Print_Form7::addSpeedButton(const QString& name, const QString& caption,
                                             const QString& hint, int pixmap) {
    auto* button = new QToolButton(ToolBar1);
    button->setObjectName(name);
    // The ampersand gives the Alt accelerator.
    button->setText(caption);
    button->setToolTip(hint);
    button->setIcon(style()->standardIcon(QStyle::StandardPixmap(pixmap)));
    button->setIconSize(QSize(12, 12));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    // No style padding: the image, the caption and its underline fill the button; a 1-pixel border.
    button->setStyleSheet(QStringLiteral(
        "QToolButton { padding: 0px; border: 1px solid transparent; border-radius: 2px; }"
        "QToolButton:hover { border-color: #a0a0a0; }"
        "QToolButton:pressed { background: #e0e0e0; }"));
    // Speed buttons never take the focus, so the control being edited keeps it until the
    // guarded handler takes it away.
    button->setFocusPolicy(Qt::NoFocus);
    QFont captionFont = font();
    captionFont.setBold(true);
    button->setFont(captionFont);
    // 65 x 26 in the original, sized for its bitmap font. The fonts this platform has are
    // taller: the button grows to its 12-pixel image, the caption with its accelerator
    // underline and the border, and the tool bar with it.
    const QFontMetrics metrics(captionFont);
    const QString shown = QString(caption).remove(u'&');
    const int width = std::max(65, metrics.horizontalAdvance(shown) + 8);
    // The style keeps 4 pixels under the image and the border takes 1 above and below.
    const int height = std::max(30, 12 + 4 + metrics.height() + 2 + 2);
    button->setFixedSize(width, height);
    fitToolBarHeight(height);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, kNavy);
    button->setPalette(palette);
    insertToolBarWidget(button);
    return button;
}

void TCF_Print_Form7::showEvent(QShowEvent* event) {
    if (!formCreated_) FormCreate(this);
    TCF_Global_Form7::showEvent(event);
}

void TCF_Print_Form7::FormCreate(QObject*) {
    if (formCreated_) return;
    formCreated_ = true;
    // Pending window messages are left to the event loop: handling them here could run a
    // click before the guard is in place. Virtual: the derived window's override runs.
    EventoVisualizaFilho = &TCF_Print_Form7::B_VisualizaClick;
    EventoImprimeFilho = &TCF_Print_Form7::B_ImprimeClick;
    BotaoClicado = false;
}

void TCF_Print_Form7::B_VisualizaClick(QObject*) {}
void TCF_Print_Form7::B_ImprimeClick(QObject*) {}

void TCF_Print_Form7::B_SairClick(QObject*) {
    close();
}
void TCF_Print_Form7::ExecutaVisualiza(QObject* Sender) {
    executa(EventoVisualizaFilho, Sender);
}
void TCF_Print_Form7::ExecutaImprime(QObject* Sender) {
    executa(EventoImprimeFilho, Sender);
}

void TCF_Print_Form7::executa(TNotifyEvent handler, QObject* Sender) {
    // The control losing the focus finishes its exit processing (a memo reading its typed
    // list, say) before the report handler reads it.
    if (QWidget* active = focusWidget()) active->clearFocus();
    // Only reachable through the message loop while the running handler waits.
    if (BotaoClicado) throw SilentAbort();
    BotaoClicado = true;
    const auto reset = qScopeGuard([this] { BotaoClicado = false; });
    if (handler) (this->*handler)(Sender);
}

void TCF_Print_Form7::Preview(QObject*, report::Report& Report, table::TableSheets planilhas,
                              RowActions acoes) {
    mostraPreview(Report, std::move(planilhas), std::move(acoes));
}

QPrintDialog* TCF_Print_Form7::printDialog() {
    // Built on first use: the dialog's file model watches the file system (an inotify instance,
    // an event descriptor and about 1 MB for every window that merely could print).
    if (!PrintDialog1) {
        PrintDialog1 = new QPrintDialog(&ui::modulePrinter(), this);
        PrintDialog1->setObjectName(QStringLiteral("PrintDialog1"));
        PrintDialog1->setOption(QAbstractPrintDialog::PrintPageRange, true);
    }
    return PrintDialog1;
}

int TCF_Print_Form7::imprimeRelatorio(report::Report& Report) {
    if (!ui::askPrinter(*printDialog())) return 0;
    report::ReportGenerator pages(Report);
    return ui::printPages(pages, *PrintDialog1->printer(), this);
}

}  // namespace desossa
