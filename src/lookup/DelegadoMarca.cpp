/*
 * Draws the tick box of a grid cell and turns mouse clicks on it into changes of the model.
 * Painting and click testing both take the box from caixa, so the area that reacts is the area
 * drawn. The tick itself lives in the model under Qt::CheckStateRole. alternaMarca flips it there,
 * for the mouse here and for the Space key in the lookup window.
 */
#include "lookup/DelegadoMarca.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace desossa {

namespace {

// An option without a widget falls back to the application's style.
QStyle* estilo(const QStyleOptionViewItem& option) {
    return option.widget ? option.widget->style() : QApplication::style();
}

}  // namespace

QRect DelegadoMarca::caixa(const QStyleOptionViewItem& option) {
    QStyleOptionButton botao;
    botao.rect = option.rect;
    // The style decides the size of the box; only its position is set here, at the centre of the
    // cell.
    const QSize tamanho =
        estilo(option)->subElementRect(QStyle::SE_CheckBoxIndicator, &botao, option.widget).size();
    QRect r(QPoint(), tamanho);
    r.moveCenter(option.rect.center());
    return r;
}

void DelegadoMarca::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    QStyleOptionViewItem celula(option);
    initStyleOption(&celula, index);
    const bool marcado = celula.checkState == Qt::Checked;
    // The cell as any other (the row's background), without the style's own tick, whose
    // colours follow the row's text and vanish on the current row.
    celula.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    // Keeps the cell's value from being written next to the box.
    celula.text.clear();
    QStyle* s = estilo(option);
    s->drawControl(QStyle::CE_ItemViewItem, &celula, painter, option.widget);

    QStyleOptionButton botao;
    botao.rect = caixa(option);
    botao.state = QStyle::State_Enabled | (marcado ? QStyle::State_On : QStyle::State_Off);
    botao.palette = QApplication::palette();
    botao.palette.setColor(QPalette::Base, Qt::white);
    botao.palette.setColor(QPalette::Window, Qt::white);
    botao.palette.setColor(QPalette::Text, Qt::black);
    botao.palette.setColor(QPalette::WindowText, Qt::black);
    painter->save();
    painter->fillRect(botao.rect, Qt::white);
    s->drawPrimitive(QStyle::PE_IndicatorCheckBox, &botao, painter, option.widget);
    painter->restore();
}

bool DelegadoMarca::editorEvent(QEvent* event, QAbstractItemModel* model,
                                const QStyleOptionViewItem& option, const QModelIndex& index) {
    const QEvent::Type tipo = event->type();
    if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseButtonRelease &&
        tipo != QEvent::MouseButtonDblClick)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !caixa(option).contains(mouse->position().toPoint()))
        return false;  // the view handles it: a click elsewhere in the cell makes it current
    // The press only makes the row current; the tick changes on release, so one click toggles it
    // once.
    if (tipo == QEvent::MouseButtonPress) {
        if (auto* grade = qobject_cast<QAbstractItemView*>(const_cast<QWidget*>(option.widget)))
            grade->setCurrentIndex(index);
    } else if (tipo == QEvent::MouseButtonRelease) {
        alternaMarca(model, index, index.column());
    }
    return true;  // a double click on the box only ticks, it does not accept the dialog
}

bool alternaMarca(QAbstractItemModel* model, const QModelIndex& index, int coluna) {
    if (!model || !index.isValid()) return false;
    // The tick is looked up in the given column of the row, so the index may point at another cell
    // of it.
    const QModelIndex marca = model->index(index.row(), coluna);
    const QVariant estado = marca.data(Qt::CheckStateRole);
    if (!estado.isValid()) return false;
    // Only a full tick counts as ticked: a partly checked state becomes checked.
    const bool marcado = estado.toInt() == Qt::Checked;
    return model->setData(marca, marcado ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

}  // namespace desossa
