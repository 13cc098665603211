#pragma once

#include "lookup/PesquisaConsulta.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>

class QAction;
class QComboBox;
class QEvent;
class QFrame;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolBar;
class QToolButton;

namespace desossa {

// What both lookup dialogs share: the tool bar with OK, Cancela and Localizar, the two context
// menus with the form's keys, the search controls, and the handlers that only touch those.
// A dialog adds its search bar layout, its grid and the search itself.
class TelaPesquisa : public QDialog {
    Q_OBJECT

public:
    TelaPesquisa(QWidget* owner, const QString& nome, int largura, int altura);
    ~TelaPesquisa() override;

    QFrame* Panel_ToolBar;
    QWidget* Panel_TopToolBar;
    QToolBar* ToolBar2;
    QFrame* Bevel_Panel;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Localiza;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Word_Search;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    QMenu* PopupMenu1;
    QAction* Pesquisar1;
    QAction* N1;
    QAction* OK1;
    QAction* Cancela1;
    QMenu* PopupMenu2;
    QAction* Localizar1;

    // Event handlers. B_LocalizaClick shows a failed search in the standard error box.
    void B_OKClick();
    void B_CancelaClick();
    void OK1Click();
    void Cancela1Click();
    void Pesquisar1Click();
    void Localizar1Click();
    void Word_SearchKeyDown(int key);
    void Word_SearchChange();
    void B_LocalizaClick();

protected:
    // Enter in the search box searches; it never reaches the form's OK shortcut.
    bool eventFilter(QObject* watched, QEvent* event) override;
    OpcaoCaixa opcaoCaixa() const;
    // The search column box as wide as its longest column name; after filling it.
    void ajustaListaColunas();
    // The search bar's drop-down list that is open, if any.
    QComboBox* listaAberta() const;
    // Centres the dialog over the active window (the one opening it), or on the screen; before
    // each showing. abridor() is that window afterwards.
    void centraSobreQuemAbre();
    QWidget* abridor() const { return abridor_; }
    // The search itself, and the grid that Localizar1 hands the focus to.
    virtual void localiza() = 0;
    virtual QWidget* grade() const = 0;
    // The search line for the current controls. The kind of each column is remembered from the
    // results seen since the statement was set (esqueceTipos), so a search that found nothing
    // does not lose it.
    QString linhaPesquisaAtual(const MemDataSet& cds);
    void esqueceTipos();

    // B_Localiza's place in the tool bar: showing or hiding the button goes through it.
    QAction* itemLocaliza = nullptr;

private:
    QPointer<QWidget> abridor_;
    QHash<QString, TipoColuna> tipos_;
    bool teclaDaLista_ = false;  // the key being pressed belongs to an open drop-down list
};

// Enter or the keypad's Enter.
bool teclaEnter(int key);

}  // namespace desossa
