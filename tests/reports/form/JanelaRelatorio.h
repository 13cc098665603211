/*
 * Gives the form tests typed access to the filter window's controls and to the report behind the
 * open preview. ControlesRelatorio looks its controls up once, when built, and keeps plain
 * pointers it does not own, so it is built after the form and must not be used once the form is
 * destroyed. The preview functions start from the global CF_Preview7 at each call, so they work
 * only while a preview is open, which in the tests means inside the modal loop started by
 * B_Visualiza.
 */
#pragma once

#include "controls/EditorData.h"
#include "engine/report/ReportDefinition.h"
#include "engine/report/ReportObjects.h"
#include "engine/ui/ReportViewer.h"
#include "forms/U_Preview7.h"
#include "reports/form/PainelAndamento.h"
#include "support/Named.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

namespace desossa::test {

// The filter window's controls, found by their names.
struct ControlesRelatorio {
    explicit ControlesRelatorio(const QObject* form)
        : dblLinhaProducao(named<QComboBox>(form, "dblLinhaProducao")),
          dtDataInicio(named<EditorData>(form, "dtDataInicio")),
          dtDataFim(named<EditorData>(form, "dtDataFim")),
          cbFiltrarDataProducao(named<QCheckBox>(form, "cbFiltrarDataProducao")),
          dtDataAbateInicio(named<EditorData>(form, "dtDataAbateInicio")),
          dtDataAbateFim(named<EditorData>(form, "dtDataAbateFim")),
          cbFiltrarDataAbate(named<QCheckBox>(form, "cbFiltrarDataAbate")),
          cbTraseiro(named<QCheckBox>(form, "cbTraseiro")),
          cbPontaAgulha(named<QCheckBox>(form, "cbPontaAgulha")),
          cbDianteiro(named<QCheckBox>(form, "cbDianteiro")),
          edtOrdemProducao(named<QPlainTextEdit>(form, "edtOrdemProducao")),
          btnOrdemProducao(named<QToolButton>(form, "btnOrdemProducao")),
          lblOrdemProducao(named<QLabel>(form, "lblOrdemProducao")),
          lblDestino(named<QLabel>(form, "lblDestino")),
          edtDestinos(named<QPlainTextEdit>(form, "edtDestinos")),
          b_pesquisaDestino(named<QToolButton>(form, "b_pesquisaDestino")),
          lblDestinos(named<QLabel>(form, "lblDestinos")),
          pnlAndamento(named<PainelAndamento>(form, "pnlAndamento")),
          B_Visualiza(named<QToolButton>(form, "B_Visualiza")),
          B_Imprime(named<QToolButton>(form, "B_Imprime")),
          B_Sair(named<QToolButton>(form, "B_Sair")) {}

    QComboBox* dblLinhaProducao;
    EditorData* dtDataInicio;
    EditorData* dtDataFim;
    QCheckBox* cbFiltrarDataProducao;
    EditorData* dtDataAbateInicio;
    EditorData* dtDataAbateFim;
    QCheckBox* cbFiltrarDataAbate;
    QCheckBox* cbTraseiro;
    QCheckBox* cbPontaAgulha;
    QCheckBox* cbDianteiro;
    QPlainTextEdit* edtOrdemProducao;
    QToolButton* btnOrdemProducao;
    QLabel* lblOrdemProducao;
    QLabel* lblDestino;
    QPlainTextEdit* edtDestinos;
    QToolButton* b_pesquisaDestino;
    QLabel* lblDestinos;
    // The strip's own children, such as lblFase and btnCancelar, are not held here; tests look
    // them up under this panel.
    PainelAndamento* pnlAndamento;
    QToolButton* B_Visualiza;
    QToolButton* B_Imprime;
    QToolButton* B_Sair;
};

// The report the open preview (CF_Preview7) shows, as its viewer holds it.
inline report::Report& relatorioDoPreview() {
    // The viewer and its report are dereferenced unchecked. CF_Preview7 is null again after the
    // preview closes, so copy out what a test needs, such as rowCount(), before closing it.
    return *named<ui::ReportViewer>(CF_Preview7, "ppViewer1")->report();
}
// The rows the open preview's report prints: the production, and the entries of its child.
inline const DataSource& producaoDoPreview() {
    return *relatorioDoPreview().dataSource;
}
inline const DataSource& entradasDoPreview() {
    // The child is an object inside the main report, found by name, and has a data source separate
    // from the production rows.
    return *relatorioDoPreview().object<report::SubReport>(u"ppSubReport1").report().dataSource;
}

}  // namespace desossa::test
