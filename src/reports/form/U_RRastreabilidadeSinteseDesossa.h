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
class QToolButton;

namespace desossa {

class EditorData;

namespace report {
class Report;
}

// The filter window of the deboning traceability summary: line, production and slaughter date
// ranges, piece types, production orders and destinations (typed, or picked in the
// multi-selection lookup), then the report to the preview window or to the printer.
class TF_RRastreabilidadeSinteseDesossa : public TCF_Print_Form7 {
    Q_OBJECT

public:
    explicit TF_RRastreabilidadeSinteseDesossa(QWidget* parent = nullptr);
    ~TF_RRastreabilidadeSinteseDesossa() override;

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

    // The data chains (line list, the two report data sets) and the five filter flags.
    RelatorioDados dados;
    std::unique_ptr<report::Report> ppRelatorio;

    // What the controls hold now, as the data layer and the report header read it. A date
    // field whose text is not a date is refused there (message, focus back) with a silent stop.
    FiltroRastreabilidade filtro() const;

    void FormShow();
    void HabilitaDataProducao(bool habilita);
    void HabilitaDataAbate(bool habilita);
    void cbFiltrarDataProducaoClick();
    void cbFiltrarDataAbateClick();
    void edtOrdemProducaoExit();
    void edtDestinosExit();
    void btnOrdemProducaoClick();
    void b_pesquisaDestinoClick();
    // Both tool-bar buttons run this; the sender tells preview from print.
    void B_VisualizaClick(QObject* Sender) override;
    void B_ImprimeClick(QObject* Sender) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void criaControles();
    // The memos' exit and F3 keys; a filter of their own, as the window itself already filters
    // every event of the application for its Enter key.
    bool eventoDoMemo(QPlainTextEdit* memo, QEvent* event);

    QList<QObject*> filtrosDosMemos_;
    void imprime();
    void visualiza();
};

}  // namespace desossa
