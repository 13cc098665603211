/*
 * Lays out the progress strip and fills it from an AndamentoRelatorio. It holds no progress of its
 * own: the owner calls mostra whenever the display should be renewed, and has to connect
 * cancelaPedido to whatever stops the work, since the button itself stops nothing.
 */
#include "reports/form/PainelAndamento.h"

#include "engine/report/ReportDefinition.h"
#include "reports/AndamentoRelatorio.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace desossa {

PainelAndamento::PainelAndamento(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("pnlAndamento"));
    setFrameShape(QFrame::StyledPanel);
    // Paints its own background, so what lies behind does not show through when the strip is
    // placed over a window.
    setAutoFillBackground(true);
    // The window shows the wait cursor; what can still be pressed keeps the arrow.
    setCursor(Qt::ArrowCursor);

    fase_ = new QLabel(this);
    fase_->setObjectName(QStringLiteral("lblFase"));
    QFont negrito = fase_->font();
    negrito.setBold(true);
    fase_->setFont(negrito);
    linhas_ = new QLabel(this);
    linhas_->setObjectName(QStringLiteral("lblLinhas"));
    cancelar_ = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar_->setObjectName(QStringLiteral("btnCancelar"));
    cancelar_->setToolTip(QStringLiteral("Interromper a pesquisa (Esc)"));
    // A click does not move the keyboard focus away from the control that has it.
    cancelar_->setFocusPolicy(Qt::NoFocus);
    connect(cancelar_, &QPushButton::clicked, this, &PainelAndamento::cancelaPedido);

    auto* textos = new QVBoxLayout;
    textos->setSpacing(1);
    textos->addWidget(fase_);
    textos->addWidget(linhas_);
    auto* linha = new QHBoxLayout(this);
    linha->setContentsMargins(8, 3, 8, 3);
    // The texts take the spare width, which keeps the button at the right edge.
    linha->addLayout(textos, 1);
    linha->addWidget(cancelar_);
}

void PainelAndamento::mostra(const AndamentoRelatorio& andamento) {
    // The host program keeps its own default locale; the module writes Brazilian numbers.
    const QLocale local = report::Report::defaultLocale();
    fase_->setText(andamento.textoDaFase());
    const QString tempo = local.toString(double(andamento.decorridoMs()) / 1000.0, 'f', 1);
    // The row count is left out in this phase and only the time is shown. Otherwise 12345 rows
    // after 2500 ms read "12.345 linhas lidas — 2,5 s".
    if (andamento.fase() == AndamentoRelatorio::Fase::Filtros)
        linhas_->setText(QStringLiteral("%1 s").arg(tempo));
    else
        linhas_->setText(QStringLiteral("%1 linhas lidas — %2 s")
                             .arg(local.toString(andamento.linhas()), tempo));
    // Once the cancel is asked for, the button stays disabled while the step winds down; a new run
    // enables it again on its first call.
    cancelar_->setEnabled(!andamento.cancelado());
}

}  // namespace desossa
