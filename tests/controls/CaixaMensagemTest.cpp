// Message boxes as wide as their titles, and phrases that never break across lines.
#include "controls/CaixaMensagem.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTextLayout>

namespace desossa {
namespace {

// Shows the box without exec(), so the test goes on with no one to answer it. The width is read
// only once the window is exposed, as showing it is what settles its size.
int larguraMostrada(QMessageBox& caixa) {
    caixa.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&caixa));
    const int largura = caixa.width();
    caixa.hide();
    return largura;
}

TEST(CaixaMensagem, BoxesAreAtLeastAsWideAsTheirTitleNeeds) {
    struct Caso {
        const char* titulo;
        const char* texto;
        bool estreita;  // sized for its text alone, the box would cut its title
    };
    const Caso casos[] = {
        {"Rastreabilidade Sintese da Desossa", "Relatório cancelado.", true},
        {"Informação", "Informe uma das situações, \"Ativo\" ou \"Inativo\" !", false},
        {"Aviso", "Data/hora do servidor é muito diferente do computador local.", false},
    };
    const int tela = QGuiApplication::primaryScreen()->availableGeometry().width();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        const QString titulo = QString::fromUtf8(c.titulo);
        // Same title and text in both boxes, so a difference in width can come only from
        // ajustaLarguraAoTitulo.
        QMessageBox comum(QMessageBox::Information, titulo, QString::fromUtf8(c.texto));
        QMessageBox ajustada(QMessageBox::Information, titulo, QString::fromUtf8(c.texto));
        ajustaLarguraAoTitulo(ajustada);
        const int semAjuste = larguraMostrada(comum);
        const int comAjuste = larguraMostrada(ajustada);
        // The title's need counts up to nine tenths of the available screen width: on 1000 pixels,
        // a title needing 1200 asks only for 900.
        EXPECT_GE(comAjuste, std::min(larguraDoTitulo(titulo), tela * 9 / 10));
        // Never narrower than the box would be anyway.
        EXPECT_GE(comAjuste, semAjuste);
        // Proves that this case needs the adjustment; otherwise the first check could pass without
        // it.
        if (c.estreita) {
            EXPECT_LT(semAjuste, larguraDoTitulo(titulo));
        }
    }
}

TEST(CaixaMensagem, APhraseKeptWholeNeverBreaksAcrossLines) {
    const QString frase = semQuebra(QStringLiteral("dd/mm/aaaa."));
    const QString texto =
        QStringLiteral("Informe dia, mês e ano de uma data existente, no formato ") + frase;
    // Searched as semQuebra returned it, so that the start and frase.size() count the same
    // characters.
    const qsizetype inicio = texto.indexOf(frase);
    const QFont fonte = QApplication::font();
    const QFontMetrics metrica(fonte);
    // What the phrase shows is the phrase itself.
    EXPECT_EQ(metrica.horizontalAdvance(frase),
              metrica.horizontalAdvance(QStringLiteral("dd/mm/aaaa.")));
    // Starts one pixel above the phrase's own width, so it fits on a line at every width tried;
    // steps of 7 shift where the text wraps.
    for (int largura = metrica.horizontalAdvance(frase) + 1; largura <= 600; largura += 7) {
        QTextLayout layout(texto, fonte);
        QTextOption opcao;
        opcao.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(opcao);
        layout.beginLayout();
        QList<QTextLine> linhas;
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            // The width decides how much text this line takes, so it must be set before the next
            // createLine().
            l.setLineWidth(largura);
            linhas << l;
        }
        layout.endLayout();
        for (const QTextLine& l : linhas) {
            // Position just past the line's last character. With the phrase starting at 57, a line
            // ending at 57 leaves it whole for the next one, while 58 would split it.
            const qsizetype fim = l.textStart() + l.textLength();
            // No line ends inside the phrase.
            EXPECT_FALSE(fim > inicio && fim < inicio + frase.size())
                << "broken at width " << largura;
        }
    }
}

}  // namespace
}  // namespace desossa
