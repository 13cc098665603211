#include "lookup/DialogosPesquisa.h"

#include "lookup/C_PesquisaGlobal7.h"
#include "lookup/C_PesquisaGlobal7Report.h"

#include <QCoreApplication>

namespace desossa {

void criaDialogosPesquisa(QWidget* owner) {
    // The owner window may destroy the dialogs with itself: the globals never dangle.
    if (!F_PesquisaGlobal7) {
        F_PesquisaGlobal7 = new TF_PesquisaGlobal7(owner);
        QObject::connect(F_PesquisaGlobal7, &QObject::destroyed,
                         [] { F_PesquisaGlobal7 = nullptr; });
    }
    if (!F_PesquisaGlobal7Report) {
        F_PesquisaGlobal7Report = new TF_PesquisaGlobal7Report(owner);
        QObject::connect(F_PesquisaGlobal7Report, &QObject::destroyed,
                         [] { F_PesquisaGlobal7Report = nullptr; });
    }
}

void liberaDialogosPesquisa() {
    TF_PesquisaGlobal7* simples = F_PesquisaGlobal7;
    F_PesquisaGlobal7 = nullptr;
    TF_PesquisaGlobal7Report* multipla = F_PesquisaGlobal7Report;
    F_PesquisaGlobal7Report = nullptr;
    // Widgets can only be destroyed while the application object lives; at process exit
    // without LibExit they go with their owner window, if at all.
    if (!QCoreApplication::instance()) return;
    delete simples;
    delete multipla;
}

}  // namespace desossa
