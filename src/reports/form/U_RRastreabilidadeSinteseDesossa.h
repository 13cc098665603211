#pragma once

#include "forms/C_Print_Form7.h"
#include "reports/FiltroRastreabilidade.h"
#include "reports/RelatorioDados.h"

#include <QList>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QShortcut;
class QTimer;
class QToolButton;

namespace desossa {

class EditorData;

namespace report {
class Report;
}

class AndamentoRelatorio;
class PainelAndamento;

// The filter window of the deboning traceability summary: line, production and slaughter date
// ranges, piece types, production orders and destinations (typed, or picked in the
// multi-selection lookup), then the report to the preview window or to the printer.
class TF_RRastreabilidadeSinteseDesossa : public TCF_Print_Form7 {
    Q_OBJECT

public:
    explicit TF_RRastreabilidadeSinteseDesossa(QWidget* parent = nullptr);
    ~TF_RRastreabilidadeSinteseDesossa() override;

    // What the controls hold now, read and checked: a run takes it once, when it starts, and
    // hands it to the data layer; the lookups take it for their statements. A date field whose
    // text is not a date, or a range that ends before it starts, is refused here (message, focus
    // back) with a silent stop; an order line that is no integer throws its conversion error.
    // A range counts while its switch keeps its fields enabled.
    FiltroRastreabilidade filtro() const;

    // Cancels the data step of the run in progress; nothing when none runs.
    void cancelaExecucao();
    bool executando() const { return andamento_ != nullptr; }

protected:
    // Both tool-bar buttons run this; the sender tells preview from print.
    void B_VisualizaClick(QObject* Sender) override;
    void B_ImprimeClick(QObject* Sender) override;
    void showEvent(QShowEvent* event) override;
    // Closing while a run reads its data cancels the run and keeps the window.
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* Label1;
    QComboBox* dblLinhaProducao;  // items: DESCRICAO, item data: ID_LINHA_PRODUCAO
    QLabel* Label2;
    EditorData* dtDataInicio;
    EditorData* dtDataFim;
    QCheckBox* cbFiltrarDataProducao;
    QLabel* lblDataAbate;
    EditorData* dtDataAbateInicio;
    EditorData* dtDataAbateFim;
    QCheckBox* cbFiltrarDataAbate;
    QLabel* Label4;
    QCheckBox* cbTraseiro;
    QCheckBox* cbPontaAgulha;
    QCheckBox* cbDianteiro;
    QLabel* Label3;
    QPlainTextEdit* edtOrdemProducao;
    QToolButton* btnOrdemProducao;
    QLabel* lblOrdemProducao;
    QLabel* lblDestino;
    QPlainTextEdit* edtDestinos;
    QToolButton* b_pesquisaDestino;
    QLabel* lblDestinos;
    // Shown while a run reads its data, with its Cancel button (Esc does the same).
    PainelAndamento* pnlAndamento_;

    // The data chains (line list, the two report data sets) and the only writer of the IN-list
    // keys.
    RelatorioDados dados_;
    // Over dados_' data sets; its header is written from the filter of dados_' last run.
    std::unique_ptr<report::Report> ppRelatorio;

    void FormShow();
    void HabilitaDataProducao(bool habilita);
    void HabilitaDataAbate(bool habilita);
    void cbFiltrarDataProducaoClick();
    void cbFiltrarDataAbateClick();
    void edtOrdemProducaoExit();
    void edtDestinosExit();
    void btnOrdemProducaoClick();
    void b_pesquisaDestinoClick();

    void criaControles();
    void ancoraControles();
    // Whether the range starting at `inicio` is switched on (HabilitaDataProducao,
    // HabilitaDataAbate); a run disabling the whole window does not switch it off.
    bool periodoLigado(const EditorData* inicio) const;
    // Refuses a range that ends before it starts (message, focus on its end, silent stop).
    void confereOrdem(EditorData* inicio, EditorData* fim, const QString& periodo) const;
    // The memos' exit and F3 keys; a filter of their own, as the window itself already filters
    // every event of the application for its Enter key.
    bool eventoDoMemo(QPlainTextEdit* memo, QEvent* event);

    QList<QObject*> filtrosDosMemos_;
    // The data step of a run: without blocking on PostgreSQL (the window keeps painting and
    // shows pnlAndamento_), blocking under the wait cursor on Oracle.
    void executaDados();
    AndamentoRelatorio* andamento_ = nullptr;
    QShortcut* escCancela_ = nullptr;
    QTimer* relogio_ = nullptr;
    void imprime();
    void visualiza();
};

}  // namespace desossa
