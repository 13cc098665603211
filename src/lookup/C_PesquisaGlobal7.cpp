/*
 * Runs a caller's SELECT in a modal window and hands back one column of the row the user accepts.
 * Open keeps the statement as a list of lines; localiza and ordena each exchange one line of it,
 * and reabre runs the result again and refills the grid. The grid's current row is copied to the
 * record number of cdsMain, which is where Open reads the answer once the window closes. Data set,
 * statement and window are shared by successive calls, so Open resets them before showing
 * anything.
 */
#include "lookup/C_PesquisaGlobal7.h"

#include "engine/core/ModuleError.h"
#include "forms/EventHandler.h"
#include "lookup/PesquisaModelo.h"
#include "lookup/TelaPesquisa.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace desossa {

TF_PesquisaGlobal7* F_PesquisaGlobal7 = nullptr;

namespace {

// Returns the widget it was given, so one expression can create, name and store it.
template <class W>
W* nomeado(W* widget, const char* nome) {
    widget->setObjectName(QLatin1String(nome));
    return widget;
}

}  // namespace

// cdsMain is declared before modelo_ in the class, so it already exists when the model receives
// it.
TF_PesquisaGlobal7::TF_PesquisaGlobal7(QWidget* owner)
    : TelaPesquisa(owner, QStringLiteral("F_PesquisaGlobal7"), 506, 360),
      modelo_(new PesquisaModelo(cdsMain, this)) {
    montaTela();
}

TF_PesquisaGlobal7::~TF_PesquisaGlobal7() = default;

void TF_PesquisaGlobal7::montaTela() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);

    Panel1 = nomeado(new QFrame(this), "Panel1");
    Panel1->setFixedHeight(54);
    auto* busca = new QHBoxLayout(Panel1);
    busca->setContentsMargins(6, 2, 6, 2);
    auto* caixa = new QVBoxLayout;
    caixa->setSpacing(0);
    caixa->addWidget(RadioMaiuscula);
    caixa->addWidget(RadioMinuscula);
    caixa->addWidget(RadioIdentico);
    busca->addWidget(ComboBox1, 2);
    busca->addWidget(ComboBox2, 1);
    busca->addWidget(Word_Search, 3);
    busca->addLayout(caixa);
    layout->addWidget(Panel1);

    DBGrid1 = nomeado(new QTableView(this), "DBGrid1");
    DBGrid1->setModel(modelo_);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setTabKeyNavigation(true);
    DBGrid1->setShowGrid(true);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 4);
    QPalette grade = DBGrid1->palette();
    grade.setColor(QPalette::Highlight, PesquisaModelo::kFundoLinhaAtual);
    grade.setColor(QPalette::HighlightedText, Qt::white);
    DBGrid1->setPalette(grade);
    layout->addWidget(DBGrid1, 1);

    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->exec(DBGrid1->mapToGlobal(p)); });

    connect(DBGrid1, &QTableView::doubleClicked, this, &TF_PesquisaGlobal7::DBGrid1DblClick);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TF_PesquisaGlobal7::DBGrid1TitleClick);
    // setModel creates the selection model, so this connection has to come after it; setting
    // another model later would drop the link. The handler keeps cdsMain on the grid's current
    // row, and without it Open would return a value from the wrong record.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                modelo_->setLinhaAtual(atual.isValid() ? atual.row() : -1);
                if (atual.isValid() && atual.row() < cdsMain.rowCount())
                    cdsMain.setRecNo(atual.row());
            });
}

QVariant TF_PesquisaGlobal7::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString& OrderField) {
    // A nested call would replace the data set and the statement under the window that is still
    // open.
    if (isVisible()) throw ModuleError(QStringLiteral("A pesquisa já está aberta"));
    // The grid's data never outlives the call, also when it ends in an error.
    struct Fecha {
        TF_PesquisaGlobal7& f;
        ~Fecha() {
            f.cdsMain.close();
            f.modelo_->recarrega();
        }
    } fecha{*this};

    // The previous call's rows go first, so that the model is not left showing records of a closed
    // data set.
    cdsMain.close();
    modelo_->recarrega();
    esqueceTipos();
    // PostgreSQL before 16 wants an alias for a sub-select in FROM; Oracle gets the text as is.
    querySql_ = {QStringLiteral("SELECT * FROM ("), SQL,
                 conexaoPostgreSql() ? QStringLiteral(") T") : QStringLiteral(")"), kMarcaWhere,
                 kMarcaOrderBy};
    // The caller's SELECT sits in a sub-select, so a search or an order added outside it works on
    // its result columns even if it has its own WHERE. A blank OrderField adds no line.
    const QString ordem = OrderField.trimmed();
    if (!ordem.isEmpty()) querySql_ << QStringLiteral("ORDER BY ") + identificadorEntreAspas(ordem);
    {
        // The block ends the CursorEspera before exec() starts waiting for the user.
        CursorEspera espera;
        reabre();
    }

    if (Style == pgWordSearch) {
        itemLocaliza->setVisible(true);
        Panel1->setVisible(true);
        Pesquisar1->setEnabled(true);
        ComboBox1->clear();
        int posRowid = -1;
        for (int i = 0; i < cdsMain.fieldCount(); ++i) {
            ComboBox1->addItem(cdsMain.fieldName(i));
            if (cdsMain.fieldName(i).toUpper() == QLatin1String("ROWID")) posRowid = i;
        }
        // DefaultField counts the ROWID column, but the list leaves it out, so positions after it
        // move down by one. With ROWID first and DefaultField 3, selecionado goes from 2 to 1. A
        // default outside the columns, or on ROWID itself, selects nothing.
        int selecionado = DefaultField - 1;
        if (selecionado < 0 || selecionado >= ComboBox1->count()) selecionado = -1;
        if (posRowid >= 0) {
            ComboBox1->removeItem(posRowid);
            if (selecionado == posRowid)
                selecionado = -1;
            else if (selecionado > posRowid)
                --selecionado;
        }
        ComboBox1->setCurrentIndex(selecionado);
        ajustaListaColunas();
        const int operador = DefaultOperator - 1;
        ComboBox2->setCurrentIndex(operador >= 0 && operador < ComboBox2->count() ? operador : -1);
        // Must be set before exec(), because showing the window calls FormShow, which picks the
        // focus from it.
        Tag = 1;
    } else {
        itemLocaliza->setVisible(false);
        Panel1->setVisible(false);
        Pesquisar1->setEnabled(false);
        Tag = 0;
    }

    centraSobreQuemAbre();
    if (exec() != QDialog::Accepted) return {};
    // Accepted after a failed search: nothing was listed, so nothing is chosen.
    if (!cdsMain.isActive()) return {};
    // Checked before the row count, so a wrong ResultField raises the error even when the result
    // is empty.
    if (ResultField < 1 || ResultField > cdsMain.fieldCount())
        throw ModuleError(QStringLiteral("Índice de coluna fora do intervalo: %1 (%2 colunas)")
                              .arg(ResultField)
                              .arg(cdsMain.fieldCount()));
    if (cdsMain.rowCount() == 0) return {};
    // The return value is built before fecha closes the data set. ResultField 2 reads field 1.
    return cdsMain.value(cdsMain.recNo(), ResultField - 1);
}

QString TF_PesquisaGlobal7::Predicado(const QString& operador, const QString& valor) {
    // The qualifier is needed: inside the class the plain name finds this two-argument member and
    // hides the free function.
    return desossa::Predicado(operador, valor, dialetoConexao());
}

void TF_PesquisaGlobal7::DBGrid1DblClick() {
    B_OKClick();
}

void TF_PesquisaGlobal7::DBGrid1TitleClick(int column) {
    runHandler(this, [this, column] { ordena(column); });
}

void TF_PesquisaGlobal7::FormShow() {
    if (Tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

// Sets the flag on every column, not only on ROWID, because the grid is reused and a column hidden
// for an earlier statement must reappear. ROWID stays in the data set, so ResultField numbering is
// unaffected.
void TF_PesquisaGlobal7::cdsMainAfterOpen() {
    for (int i = 0; i < modelo_->columnCount(); ++i)
        DBGrid1->setColumnHidden(i, modelo_->nomeCampo(i).toUpper() == QLatin1String("ROWID"));
}

void TF_PesquisaGlobal7::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TF_PesquisaGlobal7::localiza() {
    CursorEspera espera;
    // The search line is worked out from cdsMain while it still holds the current result; reabre
    // closes it.
    trocaLinhaPesquisa(querySql_, linhaPesquisaAtual(cdsMain));
    reabre();
    // A search that finds a single row accepts it at once.
    if (cdsMain.rowCount() == 1) B_OKClick();
}

void TF_PesquisaGlobal7::ordena(int column) {
    const QString nome = modelo_->nomeCampo(column);
    if (nome.isEmpty()) return;
    CursorEspera espera;
    trocaLinhaOrdem(querySql_, nome);
    reabre();
}

// Closes and empties first, so if abreConsulta throws, the grid shows no rows from the former
// statement. The columns are set from the new fields before cdsMainAfterOpen, which looks their
// names up in the model.
void TF_PesquisaGlobal7::reabre() {
    cdsMain.close();
    modelo_->recarrega();
    abreConsulta(cdsMain, querySql_);
    QList<int> campos;
    for (int i = 0; i < cdsMain.fieldCount(); ++i) campos << i;
    modelo_->setColunas(campos);
    modelo_->recarrega();
    cdsMainAfterOpen();
    // Every title and value whole; the user may still narrow a column.
    DBGrid1->resizeColumnsToContents();
    if (cdsMain.rowCount() > 0) {
        // Starts on the first visible column: with ROWID at 0, coluna becomes 1. The bound stops
        // the loop at the last column even if all are hidden. Making row 0 current also gives Open
        // a chosen record when the user accepts without moving.
        int coluna = 0;
        while (coluna < modelo_->columnCount() - 1 && DBGrid1->isColumnHidden(coluna)) ++coluna;
        DBGrid1->setCurrentIndex(modelo_->index(0, coluna));
    }
}

QWidget* TF_PesquisaGlobal7::grade() const {
    return DBGrid1;
}

}  // namespace desossa
