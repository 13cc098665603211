#pragma once

class QWidget;

namespace desossa {

// Creates the module-wide lookup dialogs, hidden, owned by `owner` (the module's application
// window): first F_PesquisaGlobal7, then F_PesquisaGlobal7Report. Does nothing for a dialog that
// already exists.
void criaDialogosPesquisa(QWidget* owner);
// Releases them in the same order, each global set to null before its object goes.
void liberaDialogosPesquisa();

}  // namespace desossa
