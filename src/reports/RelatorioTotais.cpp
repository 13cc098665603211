/*
 * Adds up the report's figures in one pass over the production rows and one over the entries rows,
 * then reads both again for the yield per date. Processes, dates and piece types break where a
 * value differs from the row before, so they depend on the row order, while destinations and
 * products are gathered by key wherever their rows stand. Columns are looked up by name before the
 * loops, and a missing one ends the work with a ModuleError, except OP, whose absence just leaves
 * the yield empty. Nothing is kept between calls.
 */
#include "reports/RelatorioTotais.h"

#include "engine/core/DataSource.h"
#include "engine/core/ModuleError.h"
#include "engine/report/DisplayFormat.h"

#include <QDate>
#include <QHash>
#include <algorithm>
#include <limits>
#include <map>
#include <utility>

namespace desossa {
namespace {

// Turns a negative index into an error that names the field, so the loops can use the result as a
// column without checking it.
int campo(const DataSource& fonte, const char* nome) {
    const int indice = fonte.fieldIndex(QString::fromLatin1(nome));
    if (indice < 0)
        throw ModuleError(QStringLiteral("Campo \"%1\" inexistente nos dados do relatório.")
                              .arg(QString::fromLatin1(nome)));
    return indice;
}

// A value as the report's sums read it: what is no number adds nothing.
double numero(const DataSource& fonte, int linha, int coluna) {
    double valor = 0.0;
    return report::DisplayFormat::toNumber(fonte.value(linha, coluna), &valor) ? valor : 0.0;
}

void soma(SomaProducao& a, const SomaProducao& linha) {
    a.pecas += linha.pecas;
    a.volume += linha.volume;
    a.peso += linha.peso;
}

// Sums per key, kept in the order the keys first came.
template <class Chave>
class Agrupamento {
public:
    // The map holds positions, not pointers, because grupos_ may move its elements as it grows.
    // For the same reason the returned reference holds only until the next new key is added.
    // `nome` is called just for a new key, which spares building the text on every row.
    TotaisRelatorio::Grupo& grupo(const Chave& chave, const auto& nome) {
        auto at = indices_.constFind(chave);
        if (at == indices_.constEnd()) {
            at = indices_.insert(chave, int(grupos_.size()));
            grupos_.push_back({nome(), {}});
        }
        return grupos_[size_t(*at)];
    }
    // Largest weight first; equal weights by name.
    std::vector<TotaisRelatorio::Grupo> maioresPrimeiro() && {
        // Stable, so groups equal in both weight and name stay in the order they first came.
        std::stable_sort(grupos_.begin(), grupos_.end(), [](const auto& a, const auto& b) {
            if (a.soma.peso != b.soma.peso) return a.soma.peso > b.soma.peso;
            return a.nome < b.nome;
        });
        // Moves the groups out and leaves indices_ pointing at positions that are gone, hence the
        // && on the method: the caller has to give the object up with std::move.
        return std::move(grupos_);
    }

private:
    QHash<Chave, int> indices_;
    std::vector<TotaisRelatorio::Grupo> grupos_;
};

// A numeric code is written without decimals or separators, so code 12 with description "X" gives
// "12 - X". If either part is empty the other stands alone, with no dash.
QString nomeDoProduto(const QVariant& codigo, const QString& descricao) {
    double numeroCodigo = 0.0;
    const QString texto =
        report::DisplayFormat::toNumber(codigo, &numeroCodigo)
            ? report::DisplayFormat(QStringLiteral("0"), QLocale::c()).format(numeroCodigo)
            : codigo.toString();
    if (texto.isEmpty()) return descricao;
    return descricao.isEmpty() ? texto : texto + QStringLiteral(" - ") + descricao;
}

// Shares each order's entered weight among its dates by the part it produced on each. An order
// that entered 500 and produced 300 on one date and 100 on the next gives them 500 * 300 / 400 =
// 375 and 125. Dates that several orders produced on add up their shares.
std::vector<TotaisRelatorio::Rendimento> rendimentoPorData(const DataSource& producao,
                                                           const DataSource& entradas) {
    const int opProducao = producao.fieldIndex(QStringLiteral("OP"));
    const int opEntrada = entradas.fieldIndex(QStringLiteral("OP"));
    // Looked up with fieldIndex and not campo, because a source without orders is a normal case
    // here and must not throw.
    if (opProducao < 0 || opEntrada < 0) return {};
    const int data = campo(producao, "DATA_PRODUCAO");
    const int peso = campo(producao, "PESO");
    const int pesoEntrada = campo(entradas, "PESO");
    // Per order: its weight produced per date, in all, and its weight entered.
    std::map<double, std::map<QDate, double>> porOrdemEData;
    std::map<double, double> produzidoPorOrdem;
    std::map<double, double> entradoPorOrdem;
    std::map<QDate, TotaisRelatorio::Rendimento> porData;
    for (int linha = 0; linha < producao.rowCount(); ++linha) {
        const double ordem = numero(producao, linha, opProducao);
        const QVariant quando = producao.value(linha, data);
        const double quilos = numero(producao, linha, peso);
        porOrdemEData[ordem][quando.toDate()] += quilos;
        produzidoPorOrdem[ordem] += quilos;
        // The date is the key, but the row's own value is kept too, for the result to carry it as
        // the source gave it.
        TotaisRelatorio::Rendimento& dia = porData[quando.toDate()];
        dia.data = quando;
        dia.produzido += quilos;
    }
    for (int linha = 0; linha < entradas.rowCount(); ++linha)
        entradoPorOrdem[numero(entradas, linha, opEntrada)] += numero(entradas, linha, pesoEntrada);
    for (const auto& [ordem, datas] : porOrdemEData) {
        const double produzido = produzidoPorOrdem[ordem];
        const auto entrado = entradoPorOrdem.find(ordem);
        // Without entries there is nothing to share, and a produced sum of zero would be a
        // division by zero. The order's produced weight still counts in its dates.
        if (entrado == entradoPorOrdem.end() || produzido == 0.0) continue;
        for (const auto& [quando, quilos] : datas)
            porData[quando].entradas += entrado->second * quilos / produzido;
    }
    std::vector<TotaisRelatorio::Rendimento> resultado;
    // The map is ordered by QDate, which is what puts the result in date order whatever the order
    // of the rows.
    for (auto& [quando, dia] : porData) resultado.push_back(dia);
    return resultado;
}

}  // namespace

TotaisRelatorio totaisDoRelatorio(const DataSource& producao, const DataSource& entradas) {
    TotaisRelatorio totais;
    const int processo = campo(producao, "PROCESSO");
    const int tipoProcesso = campo(producao, "TIPO_PROCESSO");
    const int data = campo(producao, "DATA_PRODUCAO");
    const int destino = campo(producao, "DESTINO");
    const int codigo = campo(producao, "CODIGO_PRODUTO");
    const int descricao = campo(producao, "DESCRICAO_PRODUTO");
    const int quantidade = campo(producao, "QUANTIDADE");
    const int volume = campo(producao, "VOLUME");
    const int peso = campo(producao, "PESO");

    Agrupamento<QString> destinos;
    Agrupamento<std::pair<double, QString>> produtos;
    totais.linhas = producao.rowCount();
    QVariant processoAnterior;
    QVariant dataAnterior;
    for (int linha = 0; linha < totais.linhas; ++linha) {
        const SomaProducao valores{numero(producao, linha, quantidade),
                                   numero(producao, linha, volume), numero(producao, linha, peso)};
        soma(totais.geral, valores);
        // The report's groups break where the process or the date differs from the row before.
        const QVariant processoAtual = producao.value(linha, processo);
        const QVariant dataAtual = producao.value(linha, data);
        // The test for the first row is needed: a null process would equal the still empty
        // processoAnterior, no group would be opened and back() would be called on an empty
        // vector.
        const bool novoProcesso = linha == 0 || processoAtual != processoAnterior;
        if (novoProcesso) {
            totais.porProcesso.push_back(
                {processoAtual.toString(), producao.value(linha, tipoProcesso).toString(), {}});
        }
        // A new process opens a new date group even when the date stays the same. Rows A/1, A/1,
        // A/2, B/2 give two processes and three date groups, whose process indexes are 0, 0 and 1.
        // The process must be pushed first, since the index is taken from the size of porProcesso.
        if (novoProcesso || dataAtual != dataAnterior)
            totais.porData.push_back({totais.porProcesso.size() - 1, dataAtual, {}});
        soma(totais.porProcesso.back().soma, valores);
        soma(totais.porData.back().soma, valores);
        processoAnterior = processoAtual;
        dataAnterior = dataAtual;

        const QString nomeDestino = producao.value(linha, destino).toString();
        soma(destinos.grupo(nomeDestino, [&] { return nomeDestino; }).soma, valores);
        const QVariant codigoProduto = producao.value(linha, codigo);
        const QString descricaoProduto = producao.value(linha, descricao).toString();
        // Starts at the lowest double and not at 0, which could be a real code. The description is
        // part of the key as well, so one code with two descriptions makes two groups.
        double chave = std::numeric_limits<double>::lowest();
        report::DisplayFormat::toNumber(codigoProduto, &chave);
        soma(produtos
                 .grupo({chave, descricaoProduto},
                        [&] { return nomeDoProduto(codigoProduto, descricaoProduto); })
                 .soma,
             valores);
    }
    totais.porDestino = std::move(destinos).maioresPrimeiro();
    totais.porProduto = std::move(produtos).maioresPrimeiro();

    // The sub-report's groups break where the piece type differs from the row before.
    const int tipoPeca = campo(entradas, "DESCRICAO");
    const int total = campo(entradas, "TOTAL");
    const int pesoEntrada = campo(entradas, "PESO");
    totais.entradas = entradas.rowCount();
    QVariant tipoAnterior;
    for (int linha = 0; linha < totais.entradas; ++linha) {
        const QVariant tipo = entradas.value(linha, tipoPeca);
        // A type that comes back after another one opens a second group of the same name. The
        // first row always opens one, so back() below has an element.
        if (linha == 0 || tipo != tipoAnterior) totais.porTipoPeca.push_back({tipo.toString()});
        tipoAnterior = tipo;
        const double pecas = numero(entradas, linha, total);
        const double quilos = numero(entradas, linha, pesoEntrada);
        totais.porTipoPeca.back().pecas += pecas;
        totais.porTipoPeca.back().peso += quilos;
        totais.entradasGeral.pecas += pecas;
        totais.entradasGeral.peso += quilos;
    }
    totais.rendimentoPorData = rendimentoPorData(producao, entradas);
    return totais;
}

}  // namespace desossa
