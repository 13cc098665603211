#pragma once

#include "engine/data/MemDataSet.h"
#include "lookup/PesquisaConsulta.h"
#include "lookup/TelaPesquisa.h"

#include <QDialog>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QRadioButton;
class QSortFilterProxyModel;
class QTableView;
class QToolBar;
class QToolButton;
class QWidget;

namespace desossa {

class PesquisaModelo;

// What the caller sets before each call of TF_PesquisaGlobal7Report::Open; reset to these
// defaults after every call.
struct TParametrosPesquisa {
    QString Sql;
    QVariant ResultField = 1;      // carried only
    QVariant DefaultField = 2;     // 1-based among the search columns offered
    QVariant DefaultOperator = 3;  // 1-based comparison word ("Contendo")
    QString nomeCampoAtivo;        // active-flag column, upper case; empty: detected
    pgStyle Style = pgWordSearch;  // carried only
    bool utilizaMultiplasSelecao = false;
};

// The lookup through which the report picks production orders and destinations: the rows of a
// SELECT statement with the search bar of the single lookup, a tick column, an active/inactive
// filter with inactive rows in red, and a list of strings as the result.
class TF_PesquisaGlobal7Report : public TelaPesquisa {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal7Report(QWidget* owner = nullptr);
    ~TF_PesquisaGlobal7Report() override;

    // Multi selection: the result column (the one after SEL) of every ticked row, or of the only
    // row; single row: the first column of the current row. No list when cancelled. A failure
    // before the dialog shows (the statement cannot be listed) is thrown to the caller; one
    // while reading the ticks is shown, and the values read so far are the result.
    std::optional<QStringList> Open();

    static QString Predicado(const QString& operador, const QString& valor);

    TParametrosPesquisa parametrosPesquisa;
    bool vAtualizandoCheck = false;
    int Tag = 0;

    const QStringList& querySql() const { return querySql_; }
    const MemDataSet& dados() const { return cdsMain; }
    PesquisaModelo* modelo() const { return modelo_; }

    // Fixed view columns: the tick box, nine data columns, the hidden active flag.
    static constexpr int grdColunSelecionado = 0;
    static constexpr int grdAtivo = 10;
    static constexpr int kColunasVisao = 11;

    // Event handlers; those that touch the database show their errors in the standard box.
    void FormCreate();
    void FormShow();
    void chkAtivosClick();
    void chkInativosClick();
    void cxGrid1DBTableView1DblClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

    QFrame* Panel1;
    QFrame* Panel4;
    QFrame* Panel5;
    QFrame* Panel3;
    QFrame* pnlAtivo;
    QCheckBox* chkAtivos;
    QCheckBox* chkInativos;
    QTableView* cxGrid1;
    QFrame* pnlMultiplasSelecao;
    QToolButton* b_SelecionarTodos;
    QToolButton* b_DesmarcarTodos;
    QToolButton* b_InverterSelecao;

    // Whether the view's columns share the grid's width (false: each sized to its content).
    bool larguraAutomatica() const { return larguraAutomatica_; }

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void montaTela();
    void preparaTela();
    void retomaBusca();
    void leResultado(QStringList& resultado);
    void LimpaParametros();
    void MontaConsulta();
    void localiza() override;
    QWidget* grade() const override;
    void reabre();
    void ajustaLarguras();
    void marcaTodas(int modo);
    void buscaPorCaixa();
    int campoSel() const;

    MemDataSet cdsMain;
    PesquisaModelo* modelo_;
    QSortFilterProxyModel* ordenacao_ = nullptr;
    QStringList querySql_;
    bool larguraAutomatica_ = true;
    bool abrindo_ = false;
    // The last search that ran in each lookup, by chaveBusca().
    struct BuscaFeita {
        QString texto;
        QString coluna;
        QString comparacao;
        OpcaoCaixa caixa;
    };
    QString chaveBusca() const;
    QHash<QString, BuscaFeita> buscas_;
};

extern TF_PesquisaGlobal7Report* F_PesquisaGlobal7Report;

}  // namespace desossa
