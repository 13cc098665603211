#include "reports/form/U_RRastreabilidadeSinteseDesossa.h"

#include "controls/CaixaMensagem.h"
#include "controls/EditorData.h"
#include "data/U_Routines.h"
#include "engine/core/ModuleError.h"
#include "engine/report/ReportDefinition.h"
#include "forms/Ancoras.h"
#include "forms/EventHandler.h"
#include "forms/U_Preview7.h"
#include "lookup/C_PesquisaGlobal7Report.h"
#include "reports/RelatorioBeforePrint.h"
#include "reports/RelatorioPlanilhas.h"
#include "reports/TextoMemo.h"
#include "reports/form/AcoesDeRastreio.h"
#include "reports/form/PainelAndamento.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>

namespace desossa {

namespace {

// Positions below are those of the window's client area; the tool-bar strip takes its top 37
// pixels and the controls live in the area under it.
constexpr int kToolBar = 37;
// The window as designed, in pixels; it may grow from there.
constexpr int kLargura = 507;
constexpr int kAltura = 329;

const QString kTodos = QStringLiteral("< Todos >");

void posiciona(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(left, top - kToolBar, width, height);
}

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto, int left, int top, int width,
               Qt::Alignment alinhamento = Qt::AlignLeft) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    l->setAlignment(alinhamento | Qt::AlignVCenter);
    // Sized to the text, as the original labels were; one that outgrows its box keeps its right
    // edge, the side facing the control it names.
    const int precisa = l->sizeHint().width();
    if (precisa > width)
        posiciona(l, left + width - precisa, top, precisa, 13);
    else
        posiciona(l, left, top, width, 13);
    return l;
}

EditorData* editorData(QWidget* pai, const char* nome, int left, int top, int width) {
    auto* d = new EditorData(pai);
    d->setObjectName(QLatin1String(nome));
    posiciona(d, left, top, width, 21);
    // White while enabled, button face while disabled, whatever disables it: its switch, or
    // the run disabling the whole window. A colour set for every state would stay white.
    QPalette p = d->palette();
    for (const QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive})
        p.setColor(grupo, QPalette::Base, Qt::white);
    p.setColor(QPalette::Disabled, QPalette::Base, p.color(QPalette::Disabled, QPalette::Button));
    d->setPalette(p);
    return d;
}

QCheckBox* caixa(QWidget* pai, const char* nome, const QString& texto, int left, int top,
                 int width) {
    auto* c = new QCheckBox(texto, pai);
    c->setObjectName(QLatin1String(nome));
    c->setChecked(true);
    posiciona(c, left, top, width, 17);
    return c;
}

QPlainTextEdit* memo(QWidget* pai, const char* nome, int left, int top) {
    auto* m = new QPlainTextEdit(pai);
    m->setObjectName(QLatin1String(nome));
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab and Shift+Tab leave the memo as they leave every other control: a tab typed into a
    // value would make it match nothing.
    m->setTabChangesFocus(true);
    // A memo shows the focus as the line edits do: its frame in the highlight colour.
    m->setStyleSheet(
        QStringLiteral("QPlainTextEdit { border: 1px solid palette(mid); }"
                       "QPlainTextEdit:focus { border: 2px solid palette(highlight); }"));
    posiciona(m, left, top, 81, 55);
    return m;
}

QToolButton* botaoPesquisa(QWidget* pai, const char* nome, int left, int top, int width,
                           int height) {
    auto* b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);  // a speed button never takes the focus
    b->setIcon(QIcon::fromTheme(QStringLiteral("edit-find"),
                                pai->style()->standardIcon(QStyle::SP_FileDialogContentsView)));
    posiciona(b, left, top, width, height);
    return b;
}

QLabel* rotuloDestaque(QWidget* pai, const char* nome, const QString& texto, int left, int top) {
    QLabel* l = rotulo(pai, nome, texto, left, top, 200);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 128));
    l->setPalette(p);
    return l;
}

// Hands one object's events to a function.
class FiltroDeEventos : public QObject {
public:
    FiltroDeEventos(QObject* parent, std::function<bool(QObject*, QEvent*)> filtro)
        : QObject(parent), filtro_(std::move(filtro)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return filtro_(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> filtro_;
};

// The multi-selection lookup the module created at start-up.
TF_PesquisaGlobal7Report& dialogoPesquisa() {
    if (!F_PesquisaGlobal7Report)
        throw ModuleError(QStringLiteral("O diálogo de pesquisa não foi criado"));
    return *F_PesquisaGlobal7Report;
}

void habilitaDatas(EditorData* inicio, EditorData* fim, bool habilita) {
    // The colours follow the state (editorData).
    for (EditorData* d : {inicio, fim}) d->setEnabled(habilita);
}

}  // namespace

TF_RRastreabilidadeSinteseDesossa::TF_RRastreabilidadeSinteseDesossa(QWidget* parent)
    : TCF_Print_Form7(parent) {
    setObjectName(QStringLiteral("F_RRastreabilidadeSinteseDesossa"));
    setWindowTitle(tituloDoModulo());
    // Resizable, and maximizable: the memos take the room.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(kLargura, kAltura);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(kLargura, kAltura);
    criaControles();
    ancoraControles();

    // The header is written from the filter the run started with, not from the controls.
    ppRelatorio = criaRelatorio(dados_, [] { return LogotipoEmpresa(); });
    FormCreate(this);
}

TF_RRastreabilidadeSinteseDesossa::~TF_RRastreabilidadeSinteseDesossa() {
    // The memos still get events (focus out) while the base classes tear the window down, when
    // this part of it is gone already.
    qDeleteAll(filtrosDosMemos_);
}

void TF_RRastreabilidadeSinteseDesossa::criaControles() {
    QWidget* area = clientArea();
    const Qt::Alignment direita = Qt::AlignRight;

    Label1 = rotulo(area, "Label1", QStringLiteral("Linha Produção"), 49, 73, 75, direita);
    dblLinhaProducao = new QComboBox(area);
    dblLinhaProducao->setObjectName(QStringLiteral("dblLinhaProducao"));
    posiciona(dblLinhaProducao, 128, 70, 353, 21);

    Label2 = rotulo(area, "Label2", QStringLiteral("Data Produção"), 52, 99, 72, direita);
    dtDataInicio = editorData(area, "dtDataInicio", 128, 95, 109);
    dtDataFim = editorData(area, "dtDataFim", 247, 95, 112);
    cbFiltrarDataProducao = caixa(area, "cbFiltrarDataProducao", {}, 361, 98, 15);

    lblDataAbate = rotulo(area, "lblDataAbate", QStringLiteral("Data Abate"), 70, 123, 54, direita);
    dtDataAbateInicio = editorData(area, "dtDataAbateInicio", 128, 119, 109);
    dtDataAbateFim = editorData(area, "dtDataAbateFim", 247, 119, 112);
    cbFiltrarDataAbate = caixa(area, "cbFiltrarDataAbate", {}, 361, 121, 15);
    cbFiltrarDataAbate->setChecked(false);

    Label4 = rotulo(area, "Label4", QStringLiteral("Tipo Peça"), 74, 147, 49, direita);
    cbTraseiro = caixa(area, "cbTraseiro", QStringLiteral("Traseiro"), 128, 147, 80);
    cbPontaAgulha = caixa(area, "cbPontaAgulha", QStringLiteral("Ponta de Agulha"), 200, 147, 112);
    cbDianteiro = caixa(area, "cbDianteiro", QStringLiteral("Dianteiro"), 308, 148, 112);
    // With this platform's fonts "Ponta de Agulha" needs more than the 108 pixels before
    // "Dianteiro": each box is as wide as its caption at least, and the next one keeps clear.
    int livre = 0;
    for (QCheckBox* c : {cbTraseiro, cbPontaAgulha, cbDianteiro}) {
        QRect g = c->geometry();
        const int precisa = c->sizeHint().width();
        g.setWidth(std::max(g.width(), precisa));
        if (g.left() < livre) g.moveLeft(livre);
        c->setGeometry(g);
        livre = g.left() + precisa + 6;
    }

    Label3 = rotulo(area, "Label3", QStringLiteral("Ordem de Produção"), 29, 177, 95);
    edtOrdemProducao = memo(area, "edtOrdemProducao", 128, 173);
    btnOrdemProducao = botaoPesquisa(area, "btnOrdemProducao", 212, 173, 21, 21);
    lblOrdemProducao =
        rotuloDestaque(area, "lblOrdemProducao", QStringLiteral("<Todas>"), 235, 177);

    lblDestino = rotulo(area, "lblDestino", QStringLiteral("Destino"), 87, 232, 36);
    edtDestinos = memo(area, "edtDestinos", 128, 231);
    b_pesquisaDestino = botaoPesquisa(area, "b_pesquisaDestino", 212, 231, 23, 22);
    lblDestinos = rotuloDestaque(area, "lblDestinos", QStringLiteral("<Todos>"), 235, 235);

    // Tab order follows the screen: top to bottom, left to right in each row.
    QWidget* ordem[] = {dblLinhaProducao,      dtDataInicio,      dtDataFim,
                        cbFiltrarDataProducao, dtDataAbateInicio, dtDataAbateFim,
                        cbFiltrarDataAbate,    cbTraseiro,        cbPontaAgulha,
                        cbDianteiro,           edtOrdemProducao,  edtDestinos};
    for (size_t i = 0; i + 1 < std::size(ordem); ++i) setTabOrder(ordem[i], ordem[i + 1]);

    for (QPlainTextEdit* m : {edtOrdemProducao, edtDestinos}) {
        auto* filtro = new FiltroDeEventos(
            m, [this, m](QObject*, QEvent* event) { return eventoDoMemo(m, event); });
        m->installEventFilter(filtro);
        filtrosDosMemos_ << filtro;
    }

    // Over the strip under the destination memo, where no control lives.
    pnlAndamento_ = new PainelAndamento(this);
    pnlAndamento_->setGeometry(8, height() - 40, width() - 16, 38);
    pnlAndamento_->hide();
    connect(pnlAndamento_, &PainelAndamento::cancelaPedido, this, [this] { cancelaExecucao(); });
    escCancela_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escCancela_->setEnabled(false);
    connect(escCancela_, &QShortcut::activated, this, [this] { cancelaExecucao(); });
    relogio_ = new QTimer(this);
    relogio_->setInterval(100);
    connect(relogio_, &QTimer::timeout, this, [this] {
        if (andamento_) pnlAndamento_->mostra(*andamento_);
    });

    // The ranges follow their switches from the start; showing the window sets them again.
    cbFiltrarDataAbateClick();
    cbFiltrarDataProducaoClick();

    connect(cbFiltrarDataProducao, &QCheckBox::clicked, this,
            [this] { runHandler(this, [this] { cbFiltrarDataProducaoClick(); }); });
    connect(cbFiltrarDataAbate, &QCheckBox::clicked, this,
            [this] { runHandler(this, [this] { cbFiltrarDataAbateClick(); }); });
    connect(btnOrdemProducao, &QToolButton::clicked, this,
            [this] { runHandler(this, [this] { btnOrdemProducaoClick(); }); });
    connect(b_pesquisaDestino, &QToolButton::clicked, this,
            [this] { runHandler(this, [this] { b_pesquisaDestinoClick(); }); });
}

void TF_RRastreabilidadeSinteseDesossa::ancoraControles() {
    // The line list and the memos take the extra width; the memos share the extra height, the
    // orders above the destinations. Their search buttons and captions keep to their right.
    using Regra = Ancoras::Regra;
    auto* ancoras = new Ancoras(this, {kLargura, kAltura});
    ancoras->ancora(dblLinhaProducao, Regra{0, 1, 0, 0});
    ancoras->ancora(edtOrdemProducao, Regra{0, 1, 0, 0.5});
    ancoras->ancora(btnOrdemProducao, Regra{1, 0, 0, 0});
    ancoras->ancora(lblOrdemProducao, Regra{1, 0, 0, 0});
    ancoras->ancora(lblDestino, Regra{0, 0, 0.5, 0});
    ancoras->ancora(edtDestinos, Regra{0, 1, 0.5, 0.5});
    ancoras->ancora(b_pesquisaDestino, Regra{1, 0, 0.5, 0});
    ancoras->ancora(lblDestinos, Regra{1, 0, 0.5, 0});
    ancoras->ancora(pnlAndamento_, Regra{0, 1, 1, 0});
}

FiltroRastreabilidade TF_RRastreabilidadeSinteseDesossa::filtro() const {
    for (const EditorData* d : {dtDataInicio, dtDataFim, dtDataAbateInicio, dtDataAbateFim})
        if (!d->confere()) throw SilentAbort();
    confereOrdem(dtDataInicio, dtDataFim, QStringLiteral("produção"));
    confereOrdem(dtDataAbateInicio, dtDataAbateFim, QStringLiteral("abate"));
    FiltroRastreabilidade f;
    if (dblLinhaProducao->currentIndex() >= 0) {
        f.idLinhaProducao = dblLinhaProducao->currentData().toInt();
        f.linhaProducaoTexto = dblLinhaProducao->currentText();
    }
    f.dataInicio = dtDataInicio->date();
    f.dataFim = dtDataFim->date();
    f.dataAbateInicio = dtDataAbateInicio->date();
    f.dataAbateFim = dtDataAbateFim->date();
    f.filtrarDataProducao = periodoLigado(dtDataInicio);
    f.filtrarDataAbate = periodoLigado(dtDataAbateInicio);
    f.traseiro = cbTraseiro->isChecked();
    f.pontaAgulha = cbPontaAgulha->isChecked();
    f.dianteiro = cbDianteiro->isChecked();
    f.ordensProducao = leOrdensProducao(edtOrdemProducao->toPlainText());
    f.destinos = leDestinos(edtDestinos->toPlainText());
    f.lblOrdemProducao = lblOrdemProducao->text();
    f.lblDestinos = lblDestinos->text();
    return f;
}

bool TF_RRastreabilidadeSinteseDesossa::periodoLigado(const EditorData* inicio) const {
    return inicio->isEnabledTo(clientArea());
}

void TF_RRastreabilidadeSinteseDesossa::confereOrdem(EditorData* inicio, EditorData* fim,
                                                     const QString& periodo) const {
    // A range switched off is not part of the filter.
    if (!periodoLigado(inicio)) return;
    const std::optional<QString> invertido = periodoInvertido(periodo, inicio->date(), fim->date());
    if (!invertido) return;
    QString texto = *invertido;
    texto[0] = texto.at(0).toUpper();
    mostraMensagem(const_cast<TF_RRastreabilidadeSinteseDesossa*>(this), QMessageBox::Warning,
                   QStringLiteral("Período inválido"), texto + u'.');
    fim->voltaParaCorrigir();
    throw SilentAbort();
}

void TF_RRastreabilidadeSinteseDesossa::showEvent(QShowEvent* event) {
    TCF_Print_Form7::showEvent(event);
    if (!event->spontaneous()) runHandler(this, [this] { FormShow(); });
}

void TF_RRastreabilidadeSinteseDesossa::FormShow() {
    dados_.abreLinhaProducao();
    const MemDataSet& linhas = dados_.cds_LinhaProducao;
    const int id = linhas.fieldIndex(QStringLiteral("ID_LINHA_PRODUCAO"));
    const int descricao = linhas.fieldIndex(QStringLiteral("DESCRICAO"));
    dblLinhaProducao->clear();
    for (int r = 0; r < linhas.rowCount(); ++r)
        dblLinhaProducao->addItem(linhas.value(r, descricao).toString(),
                                  linhas.value(r, id).toInt());

    dados_.limpaOrdemProducao();
    dblLinhaProducao->setCurrentIndex(dblLinhaProducao->findData(0));

    const QDate hoje = DataHoraServidor().date();
    dtDataInicio->setDate(hoje);
    dtDataFim->setDate(hoje);
    dtDataAbateInicio->setDate(hoje.addDays(-1));
    dtDataAbateFim->setDate(hoje.addDays(-1));

    cbFiltrarDataAbateClick();
    cbFiltrarDataProducaoClick();
}

void TF_RRastreabilidadeSinteseDesossa::HabilitaDataProducao(bool habilita) {
    habilitaDatas(dtDataInicio, dtDataFim, habilita);
}

void TF_RRastreabilidadeSinteseDesossa::HabilitaDataAbate(bool habilita) {
    habilitaDatas(dtDataAbateInicio, dtDataAbateFim, habilita);
}

void TF_RRastreabilidadeSinteseDesossa::cbFiltrarDataProducaoClick() {
    HabilitaDataProducao(cbFiltrarDataProducao->isChecked());
}

void TF_RRastreabilidadeSinteseDesossa::cbFiltrarDataAbateClick() {
    HabilitaDataAbate(cbFiltrarDataAbate->isChecked());
}

void TF_RRastreabilidadeSinteseDesossa::edtOrdemProducaoExit() {
    const bool vazio = apara(edtOrdemProducao->toPlainText()).isEmpty();
    lblOrdemProducao->setText(vazio ? kTodos : QString());
}

void TF_RRastreabilidadeSinteseDesossa::edtDestinosExit() {
    const bool vazio = apara(edtDestinos->toPlainText()).isEmpty();
    lblDestinos->setText(vazio ? kTodos : QString());
}

bool TF_RRastreabilidadeSinteseDesossa::eventoDoMemo(QPlainTextEdit* memo, QEvent* event) {
    const bool ordens = memo == edtOrdemProducao;
    if (event->type() == QEvent::FocusOut) {
        ordens ? edtOrdemProducaoExit() : edtDestinosExit();
    } else if (event->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(event);
        if (tecla->key() == Qt::Key_F3) {
            (ordens ? btnOrdemProducao : b_pesquisaDestino)->click();
        } else if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
                   tecla->modifiers() & Qt::ControlModifier) {
            // Enter moves on (the window's rule); Ctrl+Enter starts the next value's line.
            memo->textCursor().insertBlock();
            memo->ensureCursorVisible();
            return true;
        }
    }
    return false;  // the memo still gets the event
}

void TF_RRastreabilidadeSinteseDesossa::btnOrdemProducaoClick() {
    const QString sql = dados_.pesquisaOrdemProducao(filtro());
    edtOrdemProducao->setFocus();
    TF_PesquisaGlobal7Report& pesquisa = dialogoPesquisa();
    pesquisa.parametrosPesquisa.Sql = sql;
    pesquisa.parametrosPesquisa.utilizaMultiplasSelecao = true;
    const std::optional<QStringList> ordens = pesquisa.Open();
    if (!ordens) return;
    for (const QString& ordem : *ordens) edtOrdemProducao->appendPlainText(ordem);
    edtOrdemProducao->setFocus();
    edtOrdemProducaoExit();
}

void TF_RRastreabilidadeSinteseDesossa::b_pesquisaDestinoClick() {
    TF_PesquisaGlobal7Report& pesquisa = dialogoPesquisa();
    pesquisa.parametrosPesquisa.Sql = RelatorioDados::pesquisaDestino();
    pesquisa.parametrosPesquisa.utilizaMultiplasSelecao = true;
    const std::optional<QStringList> destinos = pesquisa.Open();
    if (!destinos) return;
    for (const QString& destino : *destinos) {
        edtDestinos->appendPlainText(destino);
        dados_.insereDestinoEscolhido(destino);
    }
    edtDestinos->setFocus();
    edtDestinosExit();
}

void TF_RRastreabilidadeSinteseDesossa::B_VisualizaClick(QObject* Sender) {
    try {
        executaDados();
    } catch (const RelatorioCancelado& cancelado) {
        mostraMensagem(this, QMessageBox::Information, windowTitle(), cancelado.message());
        return;
    }
    if (Sender == B_Imprime)
        imprime();
    else
        visualiza();
}

void TF_RRastreabilidadeSinteseDesossa::B_ImprimeClick(QObject* Sender) {
    B_VisualizaClick(Sender);
}

void TF_RRastreabilidadeSinteseDesossa::executaDados() {
    AndamentoRelatorio andamento;
    andamento_ = &andamento;
    const auto fim = qScopeGuard([this] { andamento_ = nullptr; });
    // The filter is read while its fields are still enabled: a disabled date field is not
    // checked, and the run disables them all.
    const FiltroRastreabilidade f = filtro();
    if (RelatorioDados::dialeto() != SqlDialect::PostgreSql) {
        // No way to read Oracle without blocking here: the wait cursor at least.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restaura = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        dados_.executa(f, &andamento);
        return;
    }
    andamento.espera = PgResultStream::Wait::EventLoop;
    connect(&andamento, &AndamentoRelatorio::mudou, pnlAndamento_,
            [this, &andamento] { pnlAndamento_->mostra(andamento); });
    // The filters stay as the run read them until it ends; the tool bar's guard refuses a
    // second run meanwhile.
    clientArea()->setEnabled(false);
    setCursor(Qt::WaitCursor);
    pnlAndamento_->mostra(andamento);
    pnlAndamento_->show();
    pnlAndamento_->raise();
    escCancela_->setEnabled(true);
    relogio_->start();
    const auto restaura = qScopeGuard([this] {
        relogio_->stop();
        escCancela_->setEnabled(false);
        pnlAndamento_->hide();
        unsetCursor();
        clientArea()->setEnabled(true);
    });
    dados_.executa(f, &andamento);
}

void TF_RRastreabilidadeSinteseDesossa::cancelaExecucao() {
    if (andamento_) andamento_->cancela();
}

void TF_RRastreabilidadeSinteseDesossa::closeEvent(QCloseEvent* event) {
    if (andamento_) {
        cancelaExecucao();
        event->ignore();
        return;
    }
    TCF_Print_Form7::closeEvent(event);
}

void TF_RRastreabilidadeSinteseDesossa::visualiza() {
    Preview(this, *ppRelatorio,
            planilhasDoRelatorio(&dados_.cds_Relatorio, &dados_.cds_RelEntradas,
                                 dados_.filtroDaExecucao()),
            acoesDeRastreio(dados_, dados_.filtroDaExecucao().idLinhaProducao));
}

void TF_RRastreabilidadeSinteseDesossa::imprime() {
    imprimeRelatorio(*ppRelatorio);
}

}  // namespace desossa
