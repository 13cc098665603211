#pragma once

#include <QString>

class QAction;
class QComboBox;
class QDialog;
class QFrame;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolBar;
class QToolButton;
class QWidget;

namespace desossa {

// The parts both lookup dialogs share: the tool bar with OK, Cancela and Localizar, the two
// context menus with the form's keys, and the search controls.
struct TelaPesquisa {
    QFrame* Panel_ToolBar = nullptr;
    QWidget* Panel_TopToolBar = nullptr;
    QToolBar* ToolBar2 = nullptr;
    QFrame* Bevel_Panel = nullptr;
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QToolButton* B_Localiza = nullptr;
    // B_Localiza's place in the tool bar: showing or hiding the button goes through it.
    QAction* itemLocaliza = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QLineEdit* Word_Search = nullptr;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* N1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Localizar1 = nullptr;

    // Builds every part with `form` as parent; the menu shortcuts (F3, Enter, Esc) become the
    // form's keys. Layout is left to the form.
    void monta(QDialog* form, const QString& titulo, int largura, int altura);
};

// Enter or the keypad's Enter.
bool teclaEnter(int key);

}  // namespace desossa
