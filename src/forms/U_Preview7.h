#pragma once

#include "engine/table/TableSheet.h"
#include "forms/RowActions.h"

#include <QDialog>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;

namespace desossa {

class TNumEdit;

namespace report {
class Report;
}
namespace ui {
class FindBar;
class ReportViewer;
struct ExportTarget;
class ThumbnailPanel;
}  // namespace ui

// The preview window: shows a generated report page by page, with paging, a go-to-page box,
// zoom, printing and closing. Created for one report, run with Execute, then released.
class TCF_Preview7 : public QDialog {
    Q_OBJECT

public:
    explicit TCF_Preview7(QWidget* parent = nullptr);
    ~TCF_Preview7() override;

    // Attaches the report (not owned) and shows the window modally; returns when it closes.
    // The pages are generated once the window is up, when the page box takes the focus.
    void Execute(report::Report& Report);
    // What the shown report offers on its printed rows (context menu, double click).
    void setRowActions(RowActions actions);

    // The report's rows for "Exportar…" as XLSX and CSV; empty: only PDF is offered.
    void setPlanilhas(table::TableSheets planilhas);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The report has been generated into the viewer since the window was last shown.
    bool Executed = false;
    table::TableSheets planilhas_;

    QToolBar* ToolBar1;
    QToolButton* B_Sair;
    QToolButton* B_Imprime;
    QToolButton* B_Exporta;
    QAction* ToolButton7;
    QFrame* Panel4;
    QFrame* Panel2;
    QLabel* Label2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    TNumEdit* NumEdit1;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;
    QFrame* Panel3;
    QLabel* Label3;
    QComboBox* AdrockComboBox1;
    ui::ReportViewer* ppViewer1;
    QFrame* Panel1;
    QLabel* L_Status;
    QMenu* PopupMenu1;
    QAction* Imprime1;
    QAction* Exporta1;
    QAction* N1;
    QAction* Irparapgina1;
    QAction* Zoom1;
    QAction* N3;
    QAction* Sair1;

    // Reading aids: the find bar above the pages and the thumbnails beside them.
    QAction* ToolButton8;
    QToolButton* B_Localiza;
    QToolButton* B_Miniaturas;
    ui::FindBar* BarraLocalizar;
    ui::ThumbnailPanel* PainelMiniaturas;
    QAction* N2;
    QAction* Localizar1;
    QAction* LocalizarProxima1;
    QAction* LocalizarAnterior1;
    QAction* Miniaturas1;

    void FormShow(QObject* Sender);
    void NumEdit1Enter(QObject* Sender);
    void NumEdit1Exit(QObject* Sender);
    // Key: the Qt key code (in and out); Shift: the modifiers held.
    void NumEdit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void ppViewer1PageChange(QObject* Sender);
    void ppViewer1StatusChange(QObject* Sender);
    void SpeedButton3Click(QObject* Sender);
    void SpeedButton4Click(QObject* Sender);
    void SpeedButton5Click(QObject* Sender);
    void SpeedButton6Click(QObject* Sender);
    void AdrockComboBox1Change(QObject* Sender);
    void B_ImprimeClick(QObject* Sender);
    void B_ExportaClick(QObject* Sender);
    void Exporta1Click(QObject* Sender);
    // Writes the report to the target with progress and Cancel (the part of "Exportar…" after
    // the file dialog).
    void exporta(const ui::ExportTarget& target);
    void B_SairClick(QObject* Sender);
    void Imprime1Click(QObject* Sender);
    void Irparapgina1Click(QObject* Sender);
    void Zoom1Click(QObject* Sender);
    void Sair1Click(QObject* Sender);
    void B_LocalizaClick(QObject* Sender);
    void B_MiniaturasClick(QObject* Sender);
    void LocalizarProxima1Click(QObject* Sender);
    void LocalizarAnterior1Click(QObject* Sender);

    void buildToolBar();
    void buildPopupMenu();
    bool isMenuShortcut(const QKeyCombination& key) const;
    // The pages with the find bar above them and the thumbnails on their left.
    QWidget* buildReadingArea();
    // The page box as wide as the page count's digits (or those of `typed`, or of the number it
    // holds, when more), the zoom list as wide as its items.
    void fitPageBox(int typed = 0);
    void fitZoomList();
    // The zoom list shows the zoom the wheel chose.
    void showZoom();
    // The popup menu at `pos` (window coordinates), led by the actions of the row there.
    void showPopupMenu(const QPoint& pos);
    std::vector<RowAction> rowActionsAt(const QPoint& viewportPos) const;
    // After the event that chose it: an action may open windows of its own.
    void runRowAction(const RowAction& action);

    RowActions rowActions_;
    std::vector<QAction*> rowMenuItems_;  // the row's entries in the popup menu, while there
};

// The preview window of the report being shown, if any.
extern TCF_Preview7* CF_Preview7;

// The module's one way to show a report: a new preview window, without an owner, offering
// `planilhas` for export and `acoes` on its rows, kept in CF_Preview7 while it is open (a preview
// opened from it takes the name until it closes); returns when the user closes it. The window is
// released once the current event is over (at once where no event loop runs on).
void mostraPreview(report::Report& Report, table::TableSheets planilhas = {},
                   RowActions acoes = {});

}  // namespace desossa
