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
    setAutoFillBackground(true);
    // The window shows the wait cursor; what can still be pressed keeps the arrow.
    setCursor(Qt::ArrowCursor);

    lblFase = new QLabel(this);
    lblFase->setObjectName(QStringLiteral("lblFase"));
    QFont negrito = lblFase->font();
    negrito.setBold(true);
    lblFase->setFont(negrito);
    lblLinhas = new QLabel(this);
    lblLinhas->setObjectName(QStringLiteral("lblLinhas"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setToolTip(QStringLiteral("Interromper a pesquisa (Esc)"));
    btnCancelar->setFocusPolicy(Qt::NoFocus);

    auto* textos = new QVBoxLayout;
    textos->setSpacing(1);
    textos->addWidget(lblFase);
    textos->addWidget(lblLinhas);
    auto* linha = new QHBoxLayout(this);
    linha->setContentsMargins(8, 3, 8, 3);
    linha->addLayout(textos, 1);
    linha->addWidget(btnCancelar);
}

void PainelAndamento::mostra(const AndamentoRelatorio& andamento) {
    // The host program keeps its own default locale; the module writes Brazilian numbers.
    const QLocale local = report::Report::defaultLocale();
    lblFase->setText(andamento.textoDaFase());
    const QString tempo = local.toString(double(andamento.decorridoMs()) / 1000.0, 'f', 1);
    if (andamento.fase() == AndamentoRelatorio::Fase::Filtros)
        lblLinhas->setText(QStringLiteral("%1 s").arg(tempo));
    else
        lblLinhas->setText(QStringLiteral("%1 linhas lidas — %2 s")
                               .arg(local.toString(andamento.linhas()), tempo));
    btnCancelar->setEnabled(!andamento.cancelado());
}

}  // namespace desossa
