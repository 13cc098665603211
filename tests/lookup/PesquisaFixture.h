#pragma once

#include "ConnectedModule.h"
#include "support/TestCluster.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <ostream>

// Readable values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace desossa::test {

// Four destinations: a scratch database with exactly these rows, and the module connected to it.
//   1 BOV "Zebu bovino"    active
//   2 BUB "Bubalino"       active
//   3 SUI "Suíno"          inactive
//   4 OVI "D'Ávila ovino"  active
class PesquisaFixture {
public:
    PesquisaFixture() : banco(QStringLiteral("lookup")), modulo(criaLinhas(banco)) {}

    ScratchDatabase banco;
    ConnectedModule modulo;

private:
    static QString criaLinhas(ScratchDatabase& b) {
        b.exec(QStringLiteral(
            "insert into zenta_pec.destino_abate (id_destino_abate, sigla, descricao, "
            "tipo_destino, ativo) values (1, 'BOV', 'Zebu bovino', 'D', 1), "
            "(2, 'BUB', 'Bubalino', 'D', 1), (3, 'SUI', 'Suíno', 'D', 0), "
            "(4, 'OVI', 'D''Ávila ovino', 'D', 1)"));
        return b.connectionText();
    }
};

// Runs `acao` inside the modal loop that the dialog's Open starts, once the dialog is the active
// modal window (not while a message box of its opening is up). If the action leaves the dialog
// open, it is cancelled so that a failing test never hangs.
inline void duranteModal(QWidget* dialogo, std::function<void()> acao, int tentativas = 2000) {
    QTimer::singleShot(tentativas == 2000 ? 0 : 1, dialogo, [dialogo, acao, tentativas] {
        if (QApplication::activeModalWidget() != dialogo && tentativas > 0) {
            duranteModal(dialogo, acao, tentativas - 1);
            return;
        }
        acao();
        if (dialogo->isVisible()) QMetaObject::invokeMethod(dialogo, "reject");
    });
}

// Closes the next message box that appears (the test is inside a nested loop meanwhile) and
// keeps its text.
inline void fechaProximaMensagem(QString* texto, int tentativas = 500) {
    if (tentativas <= 0) return;
    QTimer::singleShot(1, [texto, tentativas] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                if (texto) *texto = box->text();
                box->done(QMessageBox::Ok);
                return;
            }
        }
        fechaProximaMensagem(texto, tentativas - 1);
    });
}

}  // namespace desossa::test
