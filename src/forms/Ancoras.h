#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace desossa {

// Controls placed in pixels that follow a window's size, as the platform's anchors did: each
// control takes a share of the room the window has beyond its designed size, to move by and to
// grow by. A window smaller than designed leaves every control where it was designed.
class Ancoras : public QObject {
public:
    // Shares of the extra width and height, 0 to 1.
    struct Regra {
        double moveX = 0.0;
        double cresceX = 0.0;
        double moveY = 0.0;
        double cresceY = 0.0;
    };

    // Watches `janela`, designed at `projetado` pixels.
    Ancoras(QWidget* janela, QSize projetado);

    // `controle`, inside the window, at its present geometry (the designed one).
    void ancora(QWidget* controle, Regra regra);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void aplica();

    struct Item {
        QPointer<QWidget> controle;
        QRect projetado;
        Regra regra;
    };
    QWidget* janela_;
    QSize projetado_;
    std::vector<Item> itens_;
};

}  // namespace desossa
