#pragma once

#include "engine/data/MemDataSet.h"
#include "lookup/PesquisaConsulta.h"

#include <QDialog>
#include <QStringList>
#include <QVariant>

class QAction;
class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QToolBar;
class QToolButton;
class QWidget;

namespace desossa {

class PesquisaModelo;

// The module's general single-row lookup: lists the rows of any SELECT statement, lets the user
// narrow them with a one-column search and sort them by a column title, and returns one column
// of the accepted row. One hidden instance lives for the whole module, so the search text and
// the case option carry over from one call to the next.
class TF_PesquisaGlobal7 : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal7(QWidget* owner = nullptr);
    ~TF_PesquisaGlobal7() override;

    // ResultField and DefaultField are 1-based column numbers (a ROWID column counts);
    // DefaultOperator is 1-based in the comparison words. Returns the value of ResultField in
    // the accepted row, or a null QVariant when the user cancels or the result is empty.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString& OrderField);

    static QString Predicado(const QString& operador, const QString& valor);

    // The statement as it runs now, one list entry per line.
    const QStringList& querySQL() const { return querySQL_; }
    const MemDataSet& dados() const { return cdsMain; }

    // Event handlers. Those that touch the database show their errors in the standard box.
    void B_OKClick();
    void B_CancelaClick();
    void DBGrid1DblClick();
    void OK1Click();
    void Cancela1Click();
    void Pesquisar1Click();
    void Localizar1Click();
    void Word_SearchKeyDown(int key);
    void Word_SearchChange();
    void B_LocalizaClick();
    void DBGrid1TitleClick(int column);
    void FormShow();
    void cdsMainAfterOpen();

    QFrame* Panel_ToolBar;
    QWidget* Panel_TopToolBar;
    QToolBar* ToolBar2;
    QFrame* Bevel_Panel;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Localiza;
    QFrame* Panel1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Word_Search;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    QTableView* DBGrid1;
    QMenu* PopupMenu1;
    QAction* Pesquisar1;
    QAction* N1;
    QAction* OK1;
    QAction* Cancela1;
    QMenu* PopupMenu2;
    QAction* Localizar1;
    // 1 while the search bar is shown, 0 otherwise; FormShow reads it.
    int Tag = 0;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void montaTela();
    void localiza();
    void ordena(int column);
    void reabre();
    OpcaoCaixa opcaoCaixa() const;

    MemDataSet cdsMain;
    PesquisaModelo* modelo_;
    QStringList querySQL_;
    QAction* itemLocaliza_ = nullptr;
};

// The module-wide instance: created at load (or once the application object exists), released
// by LibExit.
extern TF_PesquisaGlobal7* F_PesquisaGlobal7;

}  // namespace desossa
