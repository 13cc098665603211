#pragma once

#include "ConnectedModule.h"
#include "support/TestCluster.h"
#include "support/Waits.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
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
inline void duranteModal(QWidget* dialogo, std::function<void()> acao) {
    const QPointer<QWidget> alvo(dialogo);
    const auto encerra = [alvo] {
        if (alvo && alvo->isVisible()) QMetaObject::invokeMethod(alvo, "reject");
    };
    test::whenReady([alvo] { return alvo && QApplication::activeModalWidget() == alvo; },
                    [acao, encerra] {
                        acao();
                        encerra();
                    },
                    [encerra] {
                        ADD_FAILURE() << "the dialog never became the active modal window";
                        encerra();
                    },
                    dialogo);
}

// Closes the next message box that appears (the test is inside a nested loop meanwhile) and
// keeps its text and title.
inline void fechaProximaMensagem(QString* texto, QString* titulo = nullptr) {
    const auto caixa = []() -> QMessageBox* {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
        }
        return nullptr;
    };
    test::whenReady([caixa] { return caixa() != nullptr; },
                    [caixa, texto, titulo] {
                        QMessageBox* box = caixa();
                        if (texto) *texto = box->text();
                        if (titulo) *titulo = box->windowTitle();
                        box->done(QMessageBox::Ok);
                    });
}

}  // namespace desossa::test
