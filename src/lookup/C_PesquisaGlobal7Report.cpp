/*
 * Shows the rows of a caller's SELECT in a modal window and returns the chosen ones as strings.
 * Open runs the statement, fills the search bar and the grid, waits for the user, then reads the
 * result out of cdsMain. The statement is kept in querySql_ as a list of lines with marker lines,
 * so localiza can put a search line between them before reabre runs it again. The grid shows
 * cdsMain through modelo_ and then the sorting proxy ordenacao_, so a view row has to be mapped
 * before it is used as a record number. The caller fills parametrosPesquisa before Open, and it is
 * back to its defaults afterwards.
 */
#include "lookup/C_PesquisaGlobal7Report.h"

#include "controls/CaixaMensagem.h"
#include "engine/core/ModuleError.h"
#include "forms/EventHandler.h"
#include "lookup/DelegadoMarca.h"
#include "lookup/PesquisaModelo.h"
#include "lookup/TelaPesquisa.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace desossa {

// Null until criaDialogosPesquisa creates the dialog, and null again once the dialog is destroyed.
TF_PesquisaGlobal7Report* F_PesquisaGlobal7Report = nullptr;

namespace {

// Returns the same pointer with its own type, so a widget can be created, named and assigned in
// one expression.
template <class W>
W* nomeado(W* widget, const char* nome) {
    widget->setObjectName(QLatin1String(nome));
    return widget;
}

QFrame* painel(QWidget* pai, const char* nome) {
    auto* p = nomeado(new QFrame(pai), nome);
    p->setFrameShape(QFrame::NoFrame);
    return p;
}

// The ticking buttons.
enum ModoMarca { MarcaTodas, DesmarcaTodas, InverteMarcas };

}  // namespace

// cdsMain is declared ahead of modelo_ in the class, so it is already built when the model
// receives it. montaTela places widgets it doesn't create, such as Word_Search and ComboBox1, and
// relies on the base constructor having made them.
TF_PesquisaGlobal7Report::TF_PesquisaGlobal7Report(QWidget* owner)
    : TelaPesquisa(owner, QStringLiteral("F_PesquisaGlobal7Report"), 526, 380),
      modelo_(new PesquisaModelo(cdsMain, this)) {
    montaTela();
    FormCreate();
}

TF_PesquisaGlobal7Report::~TF_PesquisaGlobal7Report() = default;

// Builds the fixed part of the window once. What depends on the lookup (shown columns, panels,
// widths) is set again by preparaTela on each call.
void TF_PesquisaGlobal7Report::montaTela() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);

    Panel1 = painel(this, "Panel1");
    Panel1->setFixedHeight(57);
    auto* barra = new QHBoxLayout(Panel1);
    barra->setContentsMargins(2, 2, 2, 2);
    Panel4 = painel(Panel1, "Panel4");
    auto* esquerda = new QVBoxLayout(Panel4);
    esquerda->setContentsMargins(0, 0, 0, 0);
    esquerda->setSpacing(1);
    Panel5 = painel(Panel4, "Panel5");
    auto* busca = new QHBoxLayout(Panel5);
    busca->setContentsMargins(0, 0, 0, 0);
    // The stretch factors 2, 1 and 3 share the free width: of 600 pixels the column list gets
    // about 200, the comparison 100 and the text 300.
    busca->addWidget(ComboBox1, 2);
    busca->addWidget(ComboBox2, 1);
    busca->addWidget(Word_Search, 3);
    pnlAtivo = painel(Panel4, "pnlAtivo");
    auto* situacao = new QHBoxLayout(pnlAtivo);
    situacao->setContentsMargins(0, 0, 0, 0);
    chkAtivos = nomeado(new QCheckBox(QStringLiteral("Ativos"), pnlAtivo), "chkAtivos");
    chkInativos = nomeado(new QCheckBox(QStringLiteral("Inativos"), pnlAtivo), "chkInativos");
    chkAtivos->setChecked(true);
    situacao->addWidget(chkAtivos);
    situacao->addWidget(chkInativos);
    situacao->addStretch();
    esquerda->addWidget(Panel5);
    esquerda->addWidget(pnlAtivo);
    Panel3 = painel(Panel1, "Panel3");
    Panel3->setFixedWidth(87);
    auto* caixa = new QVBoxLayout(Panel3);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(RadioMaiuscula);
    caixa->addWidget(RadioMinuscula);
    caixa->addWidget(RadioIdentico);
    barra->addWidget(Panel4, 1);
    barra->addWidget(Panel3);
    layout->addWidget(Panel1);

    cxGrid1 = nomeado(new QTableView(this), "cxGrid1");
    // A -1 stands for a view column without a field. Nothing is mapped until preparaTela knows the
    // fields of the statement.
    modelo_->setColunas(QList<int>(kColunasVisao, -1));
    modelo_->setColunaMarca(grdColunSelecionado);
    // The grid sorts by a title click in memory, as the grid suite's header did; the statement
    // and the order of the returned list stay as they are.
    ordenacao_ = new QSortFilterProxyModel(this);
    ordenacao_->setSourceModel(modelo_);
    // Rows are compared by what the model gives under kValorRole, not by the text shown in the
    // cells.
    ordenacao_->setSortRole(PesquisaModelo::kValorRole);
    cxGrid1->setModel(ordenacao_);
    cxGrid1->setSortingEnabled(true);
    // Enabling sorting sorts at once by the header's current section. Section -1 undoes that and
    // leaves the rows in source order, so this has to come after setSortingEnabled.
    cxGrid1->sortByColumn(-1, Qt::AscendingOrder);
    cxGrid1->horizontalHeader()->setSectionsMovable(true);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->verticalHeader()->hide();
    cxGrid1->verticalHeader()->setDefaultSectionSize(cxGrid1->fontMetrics().height() + 6);
    cxGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    cxGrid1->setColumnHidden(grdAtivo, true);
    QPalette grade = cxGrid1->palette();
    grade.setColor(QPalette::Highlight, PesquisaModelo::kFundoLinhaAtual);
    grade.setColor(QPalette::HighlightedText, Qt::white);
    cxGrid1->setPalette(grade);
    cxGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A view doesn't take ownership of its delegate, so the grid is also made its parent and
    // destroys it.
    cxGrid1->setItemDelegateForColumn(grdColunSelecionado, new DelegadoMarca(cxGrid1));
    // Space ticks the current row whatever its current cell.
    cxGrid1->installEventFilter(this);
    layout->addWidget(cxGrid1, 1);

    pnlMultiplasSelecao = painel(this, "pnlMultiplasSelecao");
    pnlMultiplasSelecao->setFixedHeight(25);
    auto* selecao = new QHBoxLayout(pnlMultiplasSelecao);
    selecao->setContentsMargins(2, 0, 2, 0);
    auto botao = [this, selecao](const char* nome, const QString& dica, QStyle::StandardPixmap i) {
        auto* b = nomeado(new QToolButton(pnlMultiplasSelecao), nome);
        b->setToolTip(dica);
        b->setIcon(style()->standardIcon(i));
        b->setAutoRaise(true);
        selecao->addWidget(b);
        return b;
    };
    b_SelecionarTodos =
        botao("b_SelecionarTodos", QStringLiteral("Selecionar Todos"), QStyle::SP_DialogYesButton);
    b_DesmarcarTodos =
        botao("b_DesmarcarTodos", QStringLiteral("Desmarcar Todos"), QStyle::SP_DialogNoButton);
    b_InverterSelecao =
        botao("b_InverterSelecao", QStringLiteral("Inverter Seleção"), QStyle::SP_BrowserReload);
    selecao->addStretch();
    layout->addWidget(pnlMultiplasSelecao);

    connect(cxGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->exec(cxGrid1->mapToGlobal(p)); });
    // Connected to clicked, which setChecked doesn't emit: FormShow can reset both boxes without
    // starting a search for each.
    connect(chkAtivos, &QCheckBox::clicked, this, &TF_PesquisaGlobal7Report::chkAtivosClick);
    connect(chkInativos, &QCheckBox::clicked, this, &TF_PesquisaGlobal7Report::chkInativosClick);
    connect(cxGrid1, &QTableView::doubleClicked, this,
            &TF_PesquisaGlobal7Report::cxGrid1DBTableView1DblClick);
    connect(b_SelecionarTodos, &QToolButton::clicked, this,
            &TF_PesquisaGlobal7Report::b_SelecionarTodosClick);
    connect(b_DesmarcarTodos, &QToolButton::clicked, this,
            &TF_PesquisaGlobal7Report::b_DesmarcarTodosClick);
    connect(b_InverterSelecao, &QToolButton::clicked, this,
            &TF_PesquisaGlobal7Report::b_InverterSelecaoClick);
    // Keeps the record of cdsMain on the grid's current row, which the double click and the
    // single-row result rely on. The index comes from the sorted view: if view row 0 shows source
    // row 7, the record becomes 7. With no current row the model gets -1 and the record stays
    // where it was. setModel gives the view a new selection model, so this connection must come
    // after it.
    connect(cxGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atualVisao) {
                const QModelIndex atual = ordenacao_->mapToSource(atualVisao);
                modelo_->setLinhaAtual(atual.isValid() ? atual.row() : -1);
                if (atual.isValid() && atual.row() < cdsMain.rowCount())
                    cdsMain.setRecNo(atual.row());
            });
}

void TF_PesquisaGlobal7Report::FormCreate() {
    LimpaParametros();
}

void TF_PesquisaGlobal7Report::LimpaParametros() {
    parametrosPesquisa = TParametrosPesquisa{};
}

// Lists the statement without a search line. The two markers close the list because
// trocaLinhaPesquisa looks for them from the end and puts the search line between them.
void TF_PesquisaGlobal7Report::MontaConsulta() {
    esqueceTipos();
    cdsMain.close();
    modelo_->recarrega();
    querySql_ = {QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql,
                 QStringLiteral(") T "), kMarcaWhere, kMarcaOrderBy};
    reabre();
}

std::optional<QStringList> TF_PesquisaGlobal7Report::Open() {
    // Not re-entrant: a second call while the dialog shows leaves the running one alone.
    if (isVisible()) return std::nullopt;
    // Empties the dataset and the grid on each way out from here: result, cancel or exception. The
    // result holds strings of its own, so closing cdsMain doesn't touch it.
    struct Fecha {
        TF_PesquisaGlobal7Report& f;
        ~Fecha() {
            f.cdsMain.close();
            f.modelo_->recarrega();
        }
    } fecha{*this};
    try {
        preparaTela();
    } catch (...) {
        // A failure while listing reaches the caller, whose handler shows it as every database
        // failure is shown; the next call starts from the defaults.
        LimpaParametros();
        throw;
    }
    // Showing the window triggers FormShow and its opening search, which reads the lists filled by
    // preparaTela, so the preparation has to be complete before exec.
    centraSobreQuemAbre();
    if (exec() != QDialog::Accepted) return std::nullopt;
    QStringList resultado;
    // The rows ticked so far are the result, also when reading the ticks stops on an error,
    // which is shown over the window that opened the dialog.
    runHandler(abridor(), [&] { leResultado(resultado); });
    // Only now can the parameters go, since leResultado reads the selection mode from them. On
    // cancel, done has already reset them.
    LimpaParametros();
    return resultado;
}

// Fits the window to the current parameters. The statement runs early because the column list, the
// field mapping and the remembered search are built from the fields it returns.
void TF_PesquisaGlobal7Report::preparaTela() {
    TParametrosPesquisa& p = parametrosPesquisa;
    const bool multi = p.utilizaMultiplasSelecao;
    pnlMultiplasSelecao->setVisible(multi);
    cxGrid1->setColumnHidden(grdColunSelecionado, !multi);
    // Without a given name, the text ATIVO anywhere in the statement, in upper or lower case,
    // turns the active filter on.
    if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
        p.nomeCampoAtivo = QStringLiteral("ATIVO");
    const bool ativo = !p.nomeCampoAtivo.isEmpty();
    pnlAtivo->setVisible(ativo);

    // Each call starts in the statement's order.
    cxGrid1->sortByColumn(-1, Qt::AscendingOrder);
    MontaConsulta();
    itemLocaliza->setVisible(true);
    Panel1->setVisible(true);
    Pesquisar1->setEnabled(true);

    ComboBox1->clear();
    QList<int> campos(kColunasVisao, -1);
    int posAtivo = -1;
    int posSel = -1;
    for (int i = 0; i < cdsMain.fieldCount(); ++i) {
        const QString nome = cdsMain.fieldName(i);
        ComboBox1->addItem(nome);
        // Only the field's name is put in upper case here, so nomeCampoAtivo must already be upper
        // case to match.
        if (ativo && nome.toUpper() == p.nomeCampoAtivo) posAtivo = i;
        if (multi && nome.toUpper() == QLatin1String("SEL")) posSel = i;
        // With multiple selection, field i goes to view column i, so SEL as the first field lands
        // in the tick column. Otherwise fields shift by one, past the hidden tick column: fields 0
        // and 1 show in columns 1 and 2. With 11 view columns this allows 11 fields in the first
        // case and 10 in the second; one more throws.
        const int coluna = multi ? i : i + 1;
        if (coluna >= kColunasVisao)
            throw ModuleError(
                QStringLiteral("A pesquisa tem mais colunas que a grade (%1)").arg(i + 1));
        campos[coluna] = i;
    }
    // The hidden flag column carries the active flag unless a data column took it.
    if (ativo && campos[grdAtivo] < 0) campos[grdAtivo] = cdsMain.fieldIndex(p.nomeCampoAtivo);
    modelo_->setColunas(campos);
    modelo_->setColunaMarca(multi ? grdColunSelecionado : -1);
    modelo_->setCampoAtivo(ativo ? campos[grdAtivo] : -1);

    if (posAtivo >= 0) {
        // The list has one entry per field up to here, so field positions serve as list positions.
        // Removing the flag moves later entries up: with ATIVO at 0 and SEL at 1, SEL is then at
        // 0.
        ComboBox1->removeItem(posAtivo);
        if (posSel > posAtivo) --posSel;
    }
    const int n = ComboBox1->count();
    // The count still includes SEL, which is not a data column. With the fields SEL, A, B and
    // ATIVO, n is 3 and the last data column is 2, so columns 3 to 9 are hidden.
    const int ultimaDados = multi ? n - 1 : n;
    for (int c = 1; c < grdAtivo; ++c) cxGrid1->setColumnHidden(c, c > ultimaDados);
    cxGrid1->setColumnHidden(grdAtivo, true);

    QHeaderView* titulos = cxGrid1->horizontalHeader();
    larguraAutomatica_ = n <= 3;
    if (larguraAutomatica_) {
        titulos->setSectionResizeMode(QHeaderView::Stretch);
    } else {
        titulos->setSectionResizeMode(QHeaderView::Interactive);
    }
    if (multi) {
        // The call without a section sets the mode of the whole header, so the tick column's own
        // mode has to follow it.
        titulos->setSectionResizeMode(grdColunSelecionado, larguraAutomatica_
                                                               ? QHeaderView::Fixed
                                                               : QHeaderView::Interactive);
    }
    // MontaConsulta already listed the rows, but with the width mode of the previous call, so the
    // widths are set again for the new one.
    ajustaLarguras();

    // SEL leaves the list only after the count above has used it. From here on, list positions no
    // longer match field numbers.
    if (posSel >= 0) ComboBox1->removeItem(posSel);
    ajustaListaColunas();
    // The parameter counts from 1: the default 2 selects index 1. A value that is not a number
    // reads as 0, gives -1 and, like one past the end, leaves no column selected.
    const int campoPadrao = p.DefaultField.toInt() - 1;
    ComboBox1->setCurrentIndex(campoPadrao >= 0 && campoPadrao < ComboBox1->count() ? campoPadrao
                                                                                    : -1);
    const int operador = p.DefaultOperator.toInt() - 1;
    ComboBox2->setCurrentIndex(operador >= 0 && operador < ComboBox2->count() ? operador : -1);
    // Comes after the defaults, so a remembered search overrides them.
    retomaBusca();
    Tag = 1;
}

void TF_PesquisaGlobal7Report::retomaBusca() {
    // The search text belongs to the lookup it was searched in: that lookup gets it back with
    // the column, comparison and case it was searched with, so the opening search finds what it
    // found, whatever other lookups were opened meanwhile; a lookup not searched yet opens on
    // its whole list.
    const auto feita = buscas_.constFind(chaveBusca());
    if (feita == buscas_.cend()) {
        Word_Search->clear();
        return;
    }
    const BuscaFeita& b = *feita;
    Word_Search->setText(b.texto);
    // A remembered column that is no longer offered leaves the default choice in place. The
    // comparison below follows the same rule.
    if (const int coluna = ComboBox1->findText(b.coluna, Qt::MatchExactly); coluna >= 0)
        ComboBox1->setCurrentIndex(coluna);
    if (const int palavra = ComboBox2->findText(b.comparacao, Qt::MatchExactly); palavra >= 0)
        ComboBox2->setCurrentIndex(palavra);
    switch (b.caixa) {
        case OpcaoCaixa::Maiusculas:
            RadioMaiuscula->setChecked(true);
            break;
        case OpcaoCaixa::Minusculas:
            RadioMinuscula->setChecked(true);
            break;
        case OpcaoCaixa::Identico:
            RadioIdentico->setChecked(true);
            break;
    }
}

QString TF_PesquisaGlobal7Report::chaveBusca() const {
    // A lookup is what it lists: its columns. Its statement's text changes with the filters
    // around it (the orders of the dates chosen), its columns do not.
    QStringList colunas;
    // Needs an open dataset, since the key is built from its fields. Lookups with the same column
    // names in the same order share one remembered search.
    for (int i = 0; i < cdsMain.fieldCount(); ++i) colunas << cdsMain.fieldName(i);
    return colunas.join(u'\n');
}

void TF_PesquisaGlobal7Report::leResultado(QStringList& resultado) {
    if (!parametrosPesquisa.utilizaMultiplasSelecao) {
        // The record follows the grid's current row. With no rows the list stays empty, which
        // differs from the missing list of a cancel.
        if (cdsMain.rowCount() > 0) resultado.append(textoValor(cdsMain.value(cdsMain.recNo(), 0)));
        return;
    }
    cdsMain.first();
    const int sel = campoSel();
    // The value returned is the field right after SEL: with SEL as field 0, it is field 1.
    const int coluna = sel + 1;
    // A sole row is the result even when it is not ticked.
    if (cdsMain.rowCount() == 1) {
        resultado.append(textoValor(cdsMain.value(0, coluna)));
        return;
    }
    // Ticked rows are returned in the order of the dataset, whatever order the grid is sorted in.
    // A null tick reads as 0 and is left out.
    for (int r = 0; r < cdsMain.rowCount(); ++r)
        if (cdsMain.value(r, sel).toInt() == 1)
            resultado.append(textoValor(cdsMain.value(r, coluna)));
}

QString TF_PesquisaGlobal7Report::Predicado(const QString& operador, const QString& valor) {
    // The qualified name is needed because this method hides the free function of the same name.
    return desossa::Predicado(operador, valor, dialetoConexao());
}

void TF_PesquisaGlobal7Report::done(int r) {
    QDialog::done(r);
    // Closing without OK resets the parameters.
    if (r != QDialog::Accepted) LimpaParametros();
}

// Runs when the window is shown. The two situation boxes start again at active rows only, while
// the search text set by retomaBusca is kept and selected, ready to be typed over.
void TF_PesquisaGlobal7Report::FormShow() {
    vAtualizandoCheck = false;
    chkAtivos->setChecked(true);
    chkInativos->setChecked(false);
    Word_Search->setFocus();
    Word_Search->selectAll();
    // The opening search filters by what the box holds, but never accepts the dialog.
    abrindo_ = true;
    B_LocalizaClick();
    abrindo_ = false;
}

void TF_PesquisaGlobal7Report::chkAtivosClick() {
    buscaPorCaixa();
}

void TF_PesquisaGlobal7Report::chkInativosClick() {
    buscaPorCaixa();
}

// The flag stops localiza from accepting the dialog: a situation click that leaves one row only
// refreshes the list.
void TF_PesquisaGlobal7Report::buscaPorCaixa() {
    vAtualizandoCheck = true;
    B_LocalizaClick();
    vAtualizandoCheck = false;
}

void TF_PesquisaGlobal7Report::cxGrid1DBTableView1DblClick() {
    runHandler(this, [this] {
        if (cdsMain.rowCount() == 0) return;
        if (parametrosPesquisa.utilizaMultiplasSelecao) {
            const int sel = campoSel();
            // Sets the tick rather than toggling it, so a row already ticked stays in the result.
            // Other ticked rows are returned with it.
            cdsMain.setValue(cdsMain.recNo(), sel, 1);
            // The value was written straight to the dataset, so the model has to be told to
            // refresh the row.
            modelo_->recarregaLinha(cdsMain.recNo());
        }
        B_OKClick();
    });
}

void TF_PesquisaGlobal7Report::b_SelecionarTodosClick() {
    runHandler(this, [this] { marcaTodas(MarcaTodas); });
}

void TF_PesquisaGlobal7Report::b_DesmarcarTodosClick() {
    runHandler(this, [this] { marcaTodas(DesmarcaTodas); });
}

void TF_PesquisaGlobal7Report::b_InverterSelecaoClick() {
    runHandler(this, [this] { marcaTodas(InverteMarcas); });
}

// Writes to the dataset records directly, so the grid's sorting plays no part.
void TF_PesquisaGlobal7Report::marcaTodas(int modo) {
    if (cdsMain.rowCount() == 0) return;
    const int sel = campoSel();
    const int atual = cdsMain.recNo();
    for (int r = 0; r < cdsMain.rowCount(); ++r) {
        int valor = 1;
        if (modo == DesmarcaTodas) {
            valor = 0;
        } else if (modo == InverteMarcas) {
            const QVariant v = cdsMain.value(r, sel);
            // Inverting turns 0 into 1, while 1 and null become 0.
            valor = !v.isNull() && v.toInt() == 0 ? 1 : 0;
        }
        cdsMain.setValue(r, sel, valor);
        modelo_->recarregaLinha(r);
    }
    // Puts back the record noted before the loop, so cdsMain still agrees with the grid's current
    // row.
    cdsMain.setRecNo(atual);
}

// Throws instead of returning -1, so no caller uses a negative field number. The callers run
// inside runHandler.
int TF_PesquisaGlobal7Report::campoSel() const {
    const int sel = cdsMain.fieldIndex(QStringLiteral("SEL"));
    if (sel < 0) throw ModuleError(QStringLiteral("A pesquisa não tem a coluna SEL"));
    return sel;
}

void TF_PesquisaGlobal7Report::localiza() {
    // isHidden tells only whether the panel itself was hidden. isVisible would also be false while
    // the dialog around it is not shown.
    const bool ativo = !pnlAtivo->isHidden();
    if (ativo && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        mostraMensagem(this, QMessageBox::Information, QStringLiteral("Informação"),
                       QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        return;
    }
    // The statement starts again from its base form; it runs once, with the search line.
    querySql_ = {QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql,
                 QStringLiteral(") T "), kMarcaWhere, kMarcaOrderBy};
    CursorEspera espera;
    // The search line is built while cdsMain still holds the previous result; reabre closes it
    // further down.
    trocaLinhaPesquisa(querySql_, linhaPesquisaAtual(cdsMain));
    if (ativo) {
        // Quoted: the name is upper case, which is what Oracle makes of an unquoted one, and
        // PostgreSQL would fold it to lower case and miss an upper-case alias.
        const QString coluna = identificadorEntreAspas(parametrosPesquisa.nomeCampoAtivo);
        QString linha;
        if (chkAtivos->isChecked() && !chkInativos->isChecked())
            linha = QStringLiteral(" AND ") + coluna + QStringLiteral(" = 1 ");
        else if (chkInativos->isChecked() && !chkAtivos->isChecked())
            linha = QStringLiteral(" AND ") + coluna + QStringLiteral(" = 0 ");
        // Goes after the order marker and continues the condition of the search line, hence the
        // AND. With both boxes ticked it is empty, and only then can a row with a null flag be
        // listed.
        querySql_ << linha;
    }
    reabre();
    // Stored only after the statement has run, so a search that fails is not remembered. The key
    // comes from the fields just opened, and a newer search replaces the older one.
    buscas_.insert(chaveBusca(), BuscaFeita{Word_Search->text(), ComboBox1->currentText(),
                                            ComboBox2->currentText(), opcaoCaixa()});
    // A search that finds exactly one row picks it and accepts the dialog, except in the opening
    // search and after a situation click.
    if (cdsMain.rowCount() == 1 && !vAtualizandoCheck && !abrindo_) B_OKClick();
}

// The model is refreshed twice: after closing, so that a failing statement leaves an empty grid
// instead of rows that are gone, and again once the new rows are there.
void TF_PesquisaGlobal7Report::reabre() {
    cdsMain.close();
    modelo_->recarrega();
    abreConsulta(cdsMain, querySql_);
    modelo_->recarrega();
    // Widths fitted to the content follow each new result.
    if (!larguraAutomatica_) ajustaLarguras();
    if (cdsMain.rowCount() > 0) {
        // The current cell must be in a visible column, so column 1 is used when the tick column
        // is hidden. Row 0 is the first in the sorted view, and making it current also moves the
        // record of cdsMain.
        const int coluna = cxGrid1->isColumnHidden(grdColunSelecionado) ? 1 : 0;
        cxGrid1->setCurrentIndex(ordenacao_->index(0, coluna));
    }
}

void TF_PesquisaGlobal7Report::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// The tick column gets its width after the fit to contents, which would otherwise overwrite it.
// Column 1 is never left narrower than 50 pixels by the last step when its width can be set.
void TF_PesquisaGlobal7Report::ajustaLarguras() {
    if (!larguraAutomatica_) cxGrid1->resizeColumnsToContents();
    if (!cxGrid1->isColumnHidden(grdColunSelecionado))
        cxGrid1->setColumnWidth(grdColunSelecionado, 41);
    if (cxGrid1->columnWidth(1) < 50) cxGrid1->setColumnWidth(1, 50);
}

bool TF_PesquisaGlobal7Report::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cxGrid1 && event->type() == QEvent::KeyPress &&
        parametrosPesquisa.utilizaMultiplasSelecao) {
        const auto* tecla = static_cast<QKeyEvent*>(event);
        // Space from the numeric keypad counts too; with Ctrl, Shift or Alt the key goes on to the
        // base class.
        if (tecla->key() == Qt::Key_Space && !(tecla->modifiers() & ~Qt::KeypadModifier)) {
            // Model and index both belong to the sorting proxy, so they match. On an empty grid
            // the index is invalid and nothing is ticked, but the key is still consumed.
            alternaMarca(cxGrid1->model(), cxGrid1->currentIndex(), grdColunSelecionado);
            return true;
        }
    }
    return TelaPesquisa::eventFilter(watched, event);
}

QWidget* TF_PesquisaGlobal7Report::grade() const {
    return cxGrid1;
}

}  // namespace desossa
