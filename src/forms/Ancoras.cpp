/*
 * Recomputes the registered controls' geometry from their designed rectangles on each window
 * resize and each registration.
 */
#include "forms/Ancoras.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace desossa {

Ancoras::Ancoras(QWidget* janela, QSize projetado)
    : QObject(janela), janela_(janela), projetado_(projetado) {
    janela->installEventFilter(this);
}

void Ancoras::ancora(QWidget* controle, Regra regra) {
    itens_.push_back(Item{controle, controle->geometry(), regra});
    aplica();
}

bool Ancoras::eventFilter(QObject* watched, QEvent* event) {
    if (watched == janela_ && event->type() == QEvent::Resize) aplica();
    // False lets the window process its own resize as usual.
    return false;
}

void Ancoras::aplica() {
    const int largura = std::max(0, janela_->width() - projetado_.width());
    const int altura = std::max(0, janela_->height() - projetado_.height());
    const auto parte = [](double fracao, int extra) { return int(std::lround(fracao * extra)); };
    for (const Item& item : itens_) {
        // The QPointer turns null once its control is destroyed.
        if (!item.controle) continue;
        const Regra& r = item.regra;
        // Starting from the designed rectangle keeps repeated resizes from adding up: 101 extra
        // pixels at a share of 0.5 give 51 each time.
        QRect g = item.projetado;
        g.translate(parte(r.moveX, largura), parte(r.moveY, altura));
        g.setWidth(g.width() + parte(r.cresceX, largura));
        g.setHeight(g.height() + parte(r.cresceY, altura));
        item.controle->setGeometry(g);
    }
}

}  // namespace desossa
