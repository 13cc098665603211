#pragma once

#include "engine/data/MemDataSet.h"
#include "lookup/PesquisaConsulta.h"
#include "lookup/TelaPesquisa.h"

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
class TF_PesquisaGlobal7 : public TelaPesquisa {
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
    const QStringList& querySql() const { return querySql_; }
    const MemDataSet& dados() const { return cdsMain; }

    // Event handlers. Those that touch the database show their errors in the standard box.
    void DBGrid1DblClick();
    void DBGrid1TitleClick(int column);
    void FormShow();
    void cdsMainAfterOpen();

    QFrame* Panel1;
    QTableView* DBGrid1;
    // 1 while the search bar is shown, 0 otherwise; FormShow reads it.
    int Tag = 0;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void montaTela();
    void localiza() override;
    QWidget* grade() const override;
    void ordena(int column);
    void reabre();

    MemDataSet cdsMain;
    PesquisaModelo* modelo_;
    QStringList querySql_;
};

// The module-wide instance: created at load (or once the application object exists), released
// by LibExit.
extern TF_PesquisaGlobal7* F_PesquisaGlobal7;

}  // namespace desossa
