#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace desossa {

// The module's title: its report window's, and the title of the boxes that show a failure.
QString tituloDoModulo();

// The module's message boxes. The window manager draws the title and elides it when the box is
// narrower than the title needs, which a box sized for a short text is ("Rastreabili… da
// Desossa"): each box is made at least as wide as its title asks.
int mostraMensagem(QWidget* pai, QMessageBox::Icon icone, const QString& titulo,
                   const QString& texto, QMessageBox::StandardButtons botoes = QMessageBox::Ok);

// The width a window needs for `titulo` in its title bar: the text in the title font and room
// for the window manager's icon and buttons.
int larguraDoTitulo(const QString& titulo);
// Makes `caixa` at least larguraDoTitulo() wide; before it is shown.
void ajustaLarguraAoTitulo(QMessageBox& caixa);

// `texto` (a short phrase such as "dd/mm/aaaa") kept on one line when the text around it wraps.
QString semQuebra(const QString& texto);

}  // namespace desossa
