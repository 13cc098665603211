#include "controls/CaixaMensagem.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QSpacerItem>

namespace desossa {

QString tituloDoModulo() {
    return QStringLiteral("Rastreabilidade Sintese da Desossa");
}

int larguraDoTitulo(const QString& titulo) {
    // Window managers draw titles in their own font, mostly a bold one of the system's title
    // size; the icon and the close, maximise and minimise buttons take about a line height each.
    QFont fonte = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    fonte.setBold(true);
    const QFontMetrics metrica(fonte);
    return metrica.horizontalAdvance(titulo) + 6 * metrica.height();
}

void ajustaLarguraAoTitulo(QMessageBox& caixa) {
    auto* grade = qobject_cast<QGridLayout*>(caixa.layout());
    if (!grade) return;
    int largura = larguraDoTitulo(caixa.windowTitle());
    if (const QScreen* tela = caixa.screen() ? caixa.screen() : QGuiApplication::primaryScreen())
        largura = std::min(largura, tela->availableGeometry().width() * 9 / 10);
    // The box fixes its own size from its layout when it is shown: an empty row as wide as
    // the title asks makes that size wide enough.
    const QMargins margens = grade->contentsMargins();
    largura -= margens.left() + margens.right();
    if (largura <= 0) return;
    grade->addItem(new QSpacerItem(largura, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                   grade->rowCount(), 0, 1, grade->columnCount());
}

int mostraMensagem(QWidget* pai, QMessageBox::Icon icone, const QString& titulo,
                   const QString& texto, QMessageBox::StandardButtons botoes) {
    QMessageBox caixa(icone, titulo, texto, botoes, pai);
    ajustaLarguraAoTitulo(caixa);
    return caixa.exec();
}

QString semQuebra(const QString& texto) {
    // A word joiner between every two characters: no line break may fall there.
    QString r;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (i > 0) r += QChar(0x2060);
        r += texto.at(i);
    }
    return r;
}

}  // namespace desossa
