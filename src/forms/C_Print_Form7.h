#pragma once

#include "engine/table/TableSheet.h"
#include "forms/C_Global_Form7.h"
#include "forms/RowActions.h"

class QPrintDialog;
class QToolButton;

namespace desossa {

namespace report {
class Report;
}

// The template of report filter windows: preview, print and close on the tool bar. The derived
// window's preview and print handlers run guarded: the focused control finishes its exit
// processing first, and a second request while one runs is refused without a message.
//
// A derived window supplies its handlers by overriding B_VisualizaClick / B_ImprimeClick; one
// handler may serve both buttons and tell them apart by Sender. The buttons' clicked signals
// reach the guarded handlers, so a click on a button or its Alt accelerator runs the same
// guard. FormCreate takes the handlers once the whole window is built: on the
// first showing, or on the first click of a tool-bar button if that comes earlier.
class TCF_Print_Form7 : public TCF_Global_Form7 {
    Q_OBJECT

public:
    explicit TCF_Print_Form7(QWidget* parent = nullptr);
    ~TCF_Print_Form7() override;

    // True exactly while a guarded preview or print handler runs.
    bool botaoClicado() const { return BotaoClicado; }

protected:
    // A derived window's handler tells the buttons apart by them.
    QToolButton* B_Visualiza;
    QToolButton* B_Imprime;

    // Takes the derived window's preview and print handlers; later calls do nothing.
    void FormCreate(QObject* Sender);
    virtual void B_VisualizaClick(QObject* Sender);
    virtual void B_ImprimeClick(QObject* Sender);

    // Shows `Report` in a new preview window (kept in CF_Preview7) until the user closes it;
    // `planilhas` are offered for export.
    void Preview(QObject* Sender, report::Report& Report, table::TableSheets planilhas = {},
                 RowActions acoes = {});
    // Asks PrintDialog1 for the printer and the pages, then prints `Report` without a preview.
    // Returns the sheets printed; 0 when the user cancels.
    int imprimeRelatorio(report::Report& Report);
    // The print dialog on the module's printer, built when first needed. What the user sets
    // there (the printer, copies, paper) serves the next print.
    QPrintDialog* printDialog();

    void showEvent(QShowEvent* event) override;

private:
    // A handler of this window, run on the derived window's override.
    using TNotifyEvent = void (TCF_Print_Form7::*)(QObject* Sender);

    QToolButton* addSpeedButton(const QString& name, const QString& caption, const QString& hint,
                                int pixmap);
    void B_SairClick(QObject* Sender);
    // Throw SilentAbort when a request is already running.
    void ExecutaVisualiza(QObject* Sender);
    void ExecutaImprime(QObject* Sender);
    void executa(TNotifyEvent handler, QObject* Sender);

    QFrame* Template_Separator2;
    QToolButton* B_Sair;
    // Null until printDialog() first needs it.
    QPrintDialog* PrintDialog1 = nullptr;

    bool BotaoClicado = false;
    // The preview and print handlers taken when the window was created.
    TNotifyEvent EventoVisualizaFilho = nullptr;
    TNotifyEvent EventoImprimeFilho = nullptr;
    bool formCreated_ = false;
};

}  // namespace desossa
