#pragma once

#include <QStyledItemDelegate>

namespace desossa {

// The tick column of the multi-selection lookup: a black tick in a white box on every row,
// the current one (white on navy) included; a click on the box makes its row current and
// ticks or unticks it.
class DelegadoMarca : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // Where the box is drawn in a cell.
    static QRect caixa(const QStyleOptionViewItem& option);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

// Ticks the row of `index` if it is not ticked, unticks it otherwise (column `coluna` holds the
// tick). Returns false when the model has no tick there.
bool alternaMarca(QAbstractItemModel* model, const QModelIndex& index, int coluna);

}  // namespace desossa
