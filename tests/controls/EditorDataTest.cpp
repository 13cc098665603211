// The date field typed as a masked field: what a sequence of keys leaves, and the refusal of a
// text that is not a date.
#include "controls/EditorData.h"
#include "support/Waits.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QMessageBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

namespace desossa {
namespace {

// How the field is entered before typing.
enum class Entrada { Tab, Clique, Selecao };

struct Caso {
    const char* nome;
    Entrada entrada;
    int inicioSelecao;  // Selecao: the part selected (start, length)
    int tamanhoSelecao;
    const char* teclas;
    const char* texto;  // what the field shows afterwards
    QDate data;         // invalid: refused when leaving
};

class EditorDataTest : public ::testing::Test {
protected:
    EditorDataTest() {
        auto* layout = new QVBoxLayout(&janela);
        data = new EditorData(&janela);
        depois = new QLineEdit(&janela);
        layout->addWidget(data);
        layout->addWidget(depois);
        janela.show();
        janela.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&janela));
        data->setDate(QDate(2026, 11, 15));
    }

    // Closes the next message box and keeps its text.
    void fechaMensagem() {
        test::whenReady(
            [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
            [this] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                mensagem = box->text();
                box->accept();
            },
            {}, &janela);
    }

    // Leaves the field with Tab, as Enter does in the filter window.
    void sai() {
        mensagem.clear();
        fechaMensagem();
        QTest::keyClick(data, Qt::Key_Tab);
        // What the field queued on its way out (the focus back after a refusal) has run.
        test::turnEventLoop();
        // The window manager gives the window back its activation after a message box.
        janela.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&janela));
    }

    QWidget janela;
    EditorData* data;
    QLineEdit* depois;
    QString mensagem;
};

TEST_F(EditorDataTest, TypedKeysFillTheDateFromTheLeftOrAreRefused) {
    const Caso casos[] = {
        {"whole date over a selected field", Entrada::Tab, 0, 0, "01/11/2026", "01/11/2026",
         QDate(2026, 11, 1)},
        {"a click selects all, then the whole date", Entrada::Clique, 0, 0, "30/11/2026",
         "30/11/2026", QDate(2026, 11, 30)},
        {"digits only", Entrada::Tab, 0, 0, "01112026", "01/11/2026", QDate(2026, 11, 1)},
        {"one-digit day and month with separators", Entrada::Tab, 0, 0, "1/2/2026", "01/02/2026",
         QDate(2026, 2, 1)},
        {"other separators", Entrada::Tab, 0, 0, "05.03-2027", "05/03/2027", QDate(2027, 3, 5)},
        {"overtyping the selected month", Entrada::Selecao, 3, 2, "12", "15/12/2026",
         QDate(2026, 12, 15)},
        {"overtyping the selected year", Entrada::Selecao, 6, 4, "2025", "15/11/2025",
         QDate(2025, 11, 15)},
        {"two-digit year", Entrada::Tab, 0, 0, "011126", "01/11/26__", QDate(2026, 11, 1)},
        {"letters are not taken", Entrada::Tab, 0, 0, "0a1b1c12026", "01/11/2026",
         QDate(2026, 11, 1)},
        {"invalid day 31/02", Entrada::Tab, 0, 0, "31022026", "31/02/2026", QDate()},
        {"29/02 of a common year", Entrada::Tab, 0, 0, "29/02/2027", "29/02/2027", QDate()},
        {"29/02 of a leap year", Entrada::Tab, 0, 0, "29/02/2028", "29/02/2028",
         QDate(2028, 2, 29)},
        {"month 13", Entrada::Tab, 0, 0, "01132026", "01/13/2026", QDate()},
        {"day 00", Entrada::Tab, 0, 0, "00112026", "00/11/2026", QDate()},
        {"incomplete year", Entrada::Tab, 0, 0, "0111202", "01/11/202_", QDate()},
        {"day and month only", Entrada::Tab, 0, 0, "0111", "01/11/____", QDate()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        data->setDate(QDate(2026, 11, 15));
        depois->setFocus();
        if (c.entrada == Entrada::Clique) {
            QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(data->width() / 2, 5));
        } else {
            QTest::keyClick(depois, Qt::Key_Tab, Qt::ShiftModifier);
        }
        ASSERT_TRUE(data->hasFocus());
        if (c.entrada == Entrada::Selecao) data->setSelection(c.inicioSelecao, c.tamanhoSelecao);
        QTest::keyClicks(data, QString::fromUtf8(c.teclas));
        EXPECT_EQ(data->displayText(), QString::fromUtf8(c.texto));
        EXPECT_EQ(data->date(), c.data);
        sai();
        if (c.data.isValid()) {
            EXPECT_TRUE(mensagem.isEmpty()) << mensagem.toStdString();
            EXPECT_TRUE(depois->hasFocus());
        } else {
            // Refused: said so, the text kept as typed, the focus back in the field.
            EXPECT_TRUE(mensagem.contains(QString::fromUtf8(c.texto))) << mensagem.toStdString();
            EXPECT_TRUE(mensagem.contains(QStringLiteral("não é uma data válida")));
            EXPECT_EQ(data->displayText(), QString::fromUtf8(c.texto));
            EXPECT_TRUE(data->hasFocus());
            EXPECT_FALSE(data->date().isValid());
        }
    }
}

// Typing over a date the field already holds, from wherever the caret or the selection is.
struct CasoSobrescrita {
    const char* nome;
    const char* antes;
    int cursor;       // -1: the whole text selected
    bool calendario;  // opened with Alt+Down and closed with Esc before typing
    const char* teclas;
    const char* texto;  // what the field shows afterwards
    QDate data;         // invalid: refused when leaving
};

TEST_F(EditorDataTest, TypingOverADateGivesWhatWasTypedOrARefusal) {
    const CasoSobrescrita casos[] = {
        {"selected, a whole date", "16/11/2026", -1, false, "01122026", "01/12/2026",
         QDate(2026, 12, 1)},
        {"caret in the month, a whole date", "16/11/2026", 4, false, "01122026", "01/12/2026",
         QDate(2026, 12, 1)},
        {"caret after the day, a whole date", "16/11/2026", 2, false, "01122026", "01/12/2026",
         QDate(2026, 12, 1)},
        {"caret at the end, a whole date", "16/11/2026", 10, false, "01/12/2026", "01/12/2026",
         QDate(2026, 12, 1)},
        {"caret at the year, the year alone", "16/11/2026", 6, false, "2025", "16/11/2025",
         QDate(2025, 11, 16)},
        {"caret at the year, a whole date", "16/11/2026", 6, false, "1/2/2027", "01/02/2027",
         QDate(2027, 2, 1)},
        {"caret in the month, too few digits", "16/11/2026", 4, false, "0112202", "01/12/202_",
         QDate()},
        {"caret at the end, one digit", "16/11/2026", 10, false, "5", "5_/__/____", QDate()},
        {"calendar closed with Esc, a whole date", "09/11/2026", -1, true, "16112026", "16/11/2026",
         QDate(2026, 11, 16)},
        {"calendar closed with Esc, caret in the year", "09/11/2026", 7, true, "16112026",
         "16/11/2026", QDate(2026, 11, 16)},
    };
    for (const CasoSobrescrita& c : casos) {
        SCOPED_TRACE(c.nome);
        data->setText(QString::fromUtf8(c.antes));
        depois->setFocus();
        QTest::keyClick(depois, Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_TRUE(data->hasFocus());
        if (c.cursor >= 0) {
            // A second click places the caret, as the click into a focused field does.
            data->deselect();
            data->setCursorPosition(c.cursor);
            const int x = data->fontMetrics().horizontalAdvance(data->text().left(c.cursor));
            QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(x + 4, data->height() / 2));
            data->setCursorPosition(c.cursor);
        }
        if (c.calendario) {
            QTest::keyClick(data, Qt::Key_Down, Qt::AltModifier);
            ASSERT_TRUE(QTest::qWaitFor([&] { return data->calendario()->isVisible(); }));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !data->calendario()->isVisible(); }));
            janela.activateWindow();
            ASSERT_TRUE(QTest::qWaitFor([&] { return data->hasFocus(); }));
            if (c.cursor >= 0) data->setCursorPosition(c.cursor);
        }
        QTest::keyClicks(data, QString::fromUtf8(c.teclas));
        EXPECT_EQ(data->displayText(), QString::fromUtf8(c.texto));
        EXPECT_EQ(data->date(), c.data);
        sai();
        if (c.data.isValid()) {
            EXPECT_TRUE(mensagem.isEmpty()) << mensagem.toStdString();
        } else {
            EXPECT_TRUE(mensagem.contains(QStringLiteral("não é uma data válida")))
                << mensagem.toStdString();
            EXPECT_EQ(data->displayText(), QString::fromUtf8(c.texto));
        }
    }
}

TEST_F(EditorDataTest, AnEmptyFieldIsSaidToBeMissing) {
    data->setFocus();
    data->selectAll();
    QTest::keyClick(data, Qt::Key_Delete);
    ASSERT_EQ(data->displayText(), QStringLiteral("__/__/____"));
    sai();
    EXPECT_TRUE(mensagem.startsWith(QStringLiteral("A data não foi informada.")))
        << mensagem.toStdString();
    EXPECT_FALSE(mensagem.contains(QStringLiteral("__/__/____")));
    EXPECT_EQ(data->tituloRecusa(), QStringLiteral("Data não informada"));
    EXPECT_TRUE(data->hasFocus());
    // One digit typed is a date begun, not a missing one.
    QTest::keyClicks(data, QStringLiteral("1"));
    EXPECT_EQ(data->tituloRecusa(), QStringLiteral("Data inválida"));
    EXPECT_TRUE(data->mensagemRecusa().contains(QStringLiteral("não é uma data válida")));
}

TEST_F(EditorDataTest, ARefusalIsShownOnceForTheSameText) {
    data->setFocus();
    data->selectAll();
    QTest::keyClicks(data, QStringLiteral("31022026"));
    sai();
    EXPECT_FALSE(mensagem.isEmpty());
    // Asked again (a run starting) without a change: no second message, still refused.
    mensagem.clear();
    EXPECT_FALSE(data->confere());
    EXPECT_TRUE(mensagem.isEmpty());
    // Mended, it passes.
    data->selectAll();
    QTest::keyClicks(data, QStringLiteral("28022026"));
    EXPECT_TRUE(data->confere());
    EXPECT_EQ(data->date(), QDate(2026, 2, 28));
}

TEST_F(EditorDataTest, TheCalendarSetsTheDateAndOpeningItIsNoLeaving) {
    data->setFocus();
    data->selectAll();
    QTest::keyClicks(data, QStringLiteral("3102"));  // not a date yet
    mensagem.clear();
    fechaMensagem();
    data->abreCalendario();
    test::turnEventLoop();
    EXPECT_TRUE(mensagem.isEmpty());
    ASSERT_TRUE(data->calendario()->isVisible());
    emit data->calendario()->activated(QDate(2026, 12, 24));
    EXPECT_EQ(data->date(), QDate(2026, 12, 24));
    EXPECT_FALSE(data->calendario()->isVisible());
}

}  // namespace
}  // namespace desossa
