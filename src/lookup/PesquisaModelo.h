#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QStringList>

namespace desossa {

class MemDataSet;

// The grid's view of a lookup result held in the in-memory data set. Each view column is bound
// to one result column (or to none). A tick column edits its result column in memory, as "1" or
// "0"; with an active-flag column, rows whose flag is not exactly "1" are drawn in red, and the
// focused row is always white on navy.
class PesquisaModelo : public QAbstractTableModel {
    Q_OBJECT
public:
    // The cell's value as the data set holds it (sorting in memory).
    static constexpr int kValorRole = Qt::UserRole + 1;

    PesquisaModelo(MemDataSet& dados, QObject* parent = nullptr);

    // View column i shows result column campos[i] (-1: nothing).
    void setColunas(const QList<int>& campos);
    // View column shown as a tick box (-1: none); its title stays empty.
    void setColunaMarca(int colunaVisao);
    // Result column of the active flag (-1: no red rows).
    void setCampoAtivo(int campo);
    // The focused row (-1 none), drawn white on navy.
    void setLinhaAtual(int linha);
    int linhaAtual() const { return linhaAtual_; }
    // A row's values changed in the data set.
    void recarregaLinha(int linha);
    // The data set was opened or closed.
    void recarrega();
    int campo(int colunaVisao) const;
    // Name of the result column bound to a view column, kept from the last opening so that
    // titles (and sorting by them) survive a failed reopening.
    QString nomeCampo(int colunaVisao) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    static const QColor kFundoLinhaAtual;  // RGB(10, 36, 106)

private:
    bool marcado(int linha) const;

    MemDataSet& dados_;
    QList<int> campos_;
    QStringList nomes_;
    int colunaMarca_ = -1;
    int campoAtivo_ = -1;
    int linhaAtual_ = -1;
};

}  // namespace desossa
