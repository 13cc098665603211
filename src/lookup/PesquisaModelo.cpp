/*
 * Presents the rows of an in-memory data set to a Qt grid, reading values on demand and copying
 * only the column names. View columns go through a binding list to result columns, and painting,
 * ticking and titles all rely on that translation. The data set is held by reference, so it must
 * outlive the model, and the model learns of a reopening or an outside edit only when recarrega or
 * recarregaLinha is called. Changes to the column layout reset the model, while changes of colour
 * or focus only announce the affected cells.
 */
#include "lookup/PesquisaModelo.h"

#include "engine/data/MemDataSet.h"
#include "lookup/PesquisaConsulta.h"

#include <QFont>

namespace desossa {

const QColor PesquisaModelo::kFundoLinhaAtual = QColor(10, 36, 106);

PesquisaModelo::PesquisaModelo(MemDataSet& dados, QObject* parent)
    : QAbstractTableModel(parent), dados_(dados) {}

void PesquisaModelo::setColunas(const QList<int>& campos) {
    beginResetModel();
    campos_ = campos;
    endResetModel();
}

void PesquisaModelo::setColunaMarca(int colunaVisao) {
    beginResetModel();
    colunaMarca_ = colunaVisao;
    endResetModel();
}

void PesquisaModelo::setCampoAtivo(int campo) {
    campoAtivo_ = campo;
    // The flag colours whole rows, so each cell is announced, not just one column.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void PesquisaModelo::setLinhaAtual(int linha) {
    const int anterior = linhaAtual_;
    linhaAtual_ = linha;
    const int ultima = columnCount() - 1;
    if (ultima < 0) return;
    // Moving from row 3 to row 5 repaints both, the first to lose the highlight and the second to
    // gain it; a previous row of -1 is skipped.
    for (int r : {anterior, linha})
        if (r >= 0 && r < rowCount()) emit dataChanged(index(r, 0), index(r, ultima));
}

void PesquisaModelo::recarregaLinha(int linha) {
    if (linha >= 0 && linha < rowCount() && columnCount() > 0)
        emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
}

void PesquisaModelo::recarrega() {
    beginResetModel();
    linhaAtual_ = -1;
    // With a closed data set the old names stay, and headerData can still show titles.
    if (dados_.isActive()) {
        nomes_.clear();
        for (int i = 0; i < dados_.fieldCount(); ++i) nomes_ << dados_.fieldName(i);
    }
    endResetModel();
}

int PesquisaModelo::campo(int colunaVisao) const {
    if (colunaVisao < 0 || colunaVisao >= campos_.size()) return -1;
    const int c = campos_.at(colunaVisao);
    // With bindings {2, 0, -1}, view column 0 reads result column 2 and view column 2 gives -1. A
    // binding beyond the current result also becomes -1, so callers need only test for a negative.
    return c < dados_.fieldCount() ? c : -1;
}

QString PesquisaModelo::nomeCampo(int colunaVisao) const {
    if (colunaVisao < 0 || colunaVisao >= campos_.size()) return {};
    const int c = campos_.at(colunaVisao);
    return c >= 0 && c < nomes_.size() ? nomes_.at(c) : QString();
}

int PesquisaModelo::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, hence 0 under a valid parent. A closed data set has no rows
    // either, though its columns remain.
    return parent.isValid() || !dados_.isActive() ? 0 : dados_.rowCount();
}

int PesquisaModelo::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(campos_.size());
}

bool PesquisaModelo::marcado(int linha) const {
    const int c = campo(colunaMarca_);
    return c >= 0 && dados_.value(linha, c).toInt() == 1;
}

QVariant PesquisaModelo::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const int c = campo(index.column());
    const int linha = index.row();
    switch (role) {
        case Qt::DisplayRole:
            if (c < 0) return {};
            // The tick column shows its box only.
            if (index.column() == colunaMarca_) return {};
            return textoValor(dados_.value(linha, c));
        case kValorRole:
            return c < 0 ? QVariant() : dados_.value(linha, c);
        case Qt::CheckStateRole:
            if (index.column() != colunaMarca_ || c < 0) return {};
            return marcado(linha) ? Qt::Checked : Qt::Unchecked;
        case Qt::TextAlignmentRole:
            if (index.column() == colunaMarca_) return int(Qt::AlignCenter);
            return {};
        case Qt::ForegroundRole:
            // Tested before the flag, so a focused inactive row is white, not red.
            if (linha == linhaAtual_) return QColor(Qt::white);
            // campoAtivo_ is a result column, not a view column, so the flag works without being
            // shown. A null flag reads as empty text and turns the row red.
            if (campoAtivo_ >= 0 && campoAtivo_ < dados_.fieldCount() &&
                textoValor(dados_.value(linha, campoAtivo_)) != QLatin1String("1"))
                return QColor(Qt::red);
            return QColor(Qt::black);
        case Qt::BackgroundRole:
            if (linha == linhaAtual_) return kFundoLinhaAtual;
            return {};
        default:
            return {};
    }
}

bool PesquisaModelo::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != colunaMarca_ || role != Qt::CheckStateRole)
        return false;
    const int c = campo(colunaMarca_);
    if (c < 0) return false;
    // Qt::Checked is 2, while the data set stores 1 for a tick, the value marcado looks for.
    const bool marca = value.toInt() == Qt::Checked;
    // The tick lives only in memory; nothing goes back to the database.
    dados_.setValue(index.row(), c, marca ? 1 : 0);
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags PesquisaModelo::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == colunaMarca_) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant PesquisaModelo::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    if (role == Qt::FontRole) {
        QFont negrito;
        negrito.setBold(true);
        return negrito;
    }
    if (role != Qt::DisplayRole) return {};
    if (section == colunaMarca_) return QString();
    return nomeCampo(section);
}

}  // namespace desossa
