/*
 * Answers two questions with the report's own data: what went into one order, and which orders
 * used carcasses of a slaughter range. Both entry points run a small lookup, throw ModuleError
 * when it finds nothing, then give the order numbers to executa, which refills `dados` and ends in
 * soma. soma rebuilds the per-order and overall figures that the accessors return. pedido_ tells
 * the two traces apart: origem empties it, recolhimento sets it, and the row test, title and
 * description read it. The accessors therefore describe the last trace and need one to have run
 * first.
 */
#include "reports/Rastreio.h"

#include "data/SqlCatalogue.h"
#include "data/U_Global_Library.h"
#include "engine/core/ModuleError.h"
#include "engine/sql/DbQuery.h"

#include <QLocale>
#include <limits>
#include <map>

namespace desossa {

namespace {

DbConnection& conexao() {
    return requireDataModule().DBXConnection;
}

QString data(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// The value of `campo` in row `linha`, or null when the data set has no such field.
QVariant valor(const MemDataSet& cds, int linha, const char* campo) {
    const int i = cds.fieldIndex(QLatin1String(campo));
    return i < 0 ? QVariant() : cds.value(linha, i);
}

// Null and blank both come out as an empty string, which a PedidoRecolhimento reads as "any".
QString comoTexto(const QVariant& v) {
    return v.isNull() ? QString() : v.toString().trimmed();
}

// A lookup of the trace's own, before the report's statements: through the run's progress when
// there is one, so that a window keeps turning and Cancel works.
void consulta(MemDataSet& linhas, DbConnection& db, DbQuery& query, AndamentoRelatorio* andamento) {
    if (andamento) {
        andamento->entra(AndamentoRelatorio::Fase::Ordens);
        andamento->le(linhas, db, query);
    } else {
        linhas.open(query);
    }
}

}  // namespace

// Converts through 64 bits so that a number too large for int is refused instead of wrapped:
// 3000000000 converts, exceeds 2147483647 and gives none. Zero, negative and non-numeric values
// give none too.
std::optional<int> ordemDaProducao(const MemDataSet& producao, int linha) {
    const QVariant op = valor(producao, linha, "OP");
    bool ok = false;
    const qlonglong ordem = op.toLongLong(&ok);
    if (op.isNull() || !ok || ordem <= 0 || ordem > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(ordem);
}

// The row's single day becomes both ends of the range. Only the date is required: a row without
// SIF or origin still gives a request, which then does not narrow by them.
std::optional<PedidoRecolhimento> recolhimentoDaEntrada(const MemDataSet& entradas, int linha,
                                                        int idLinhaProducao) {
    const QDate abate = valor(entradas, linha, "DATA_ABATE").toDate();
    if (!abate.isValid()) return std::nullopt;
    return PedidoRecolhimento{abate, abate, comoTexto(valor(entradas, linha, "SIF")),
                              comoTexto(valor(entradas, linha, "PROCEDENCIA")), idLinhaProducao};
}

void Rastreio::origem(int ordem, int idLinhaProducao, AndamentoRelatorio* andamento) {
    // Must be empty before executa runs: soma then counts every entries row as matching, and
    // titulo and descricao speak of ordemOrigem_.
    pedido_.reset();
    ordemOrigem_ = ordem;
    if (ordem <= 0)
        throw ModuleError(QStringLiteral("A ordem de produção deve ser um número maior que zero."));
    DbConnection& db = conexao();
    DbQuery existe(db);
    existe.setSql(sqlText("Rastreio.OrdemExiste", db.dialect()));
    existe.bind(QStringLiteral("id_tabela_pcp"), double(ordem));
    existe.bind(QStringLiteral("id_linha_producao"), double(idLinhaProducao));
    MemDataSet achada;
    consulta(achada, db, existe, andamento);
    // Two answers mean "no such order": no row at all, or a first column that is zero or null, as
    // toInt gives 0 for both.
    if (achada.rowCount() == 0 || achada.value(0, 0).toInt() == 0) {
        throw ModuleError(
            idLinhaProducao == 0
                ? QStringLiteral("A ordem de produção %1 não existe.").arg(ordem)
                : QStringLiteral("A ordem de produção %1 não existe na linha de produção %2.")
                      .arg(ordem)
                      .arg(idLinhaProducao));
    }
    executa({ordem}, idLinhaProducao, andamento);
    // The order exists but neither statement returned a row. By now `dados` and the totals already
    // belong to this order, not to the trace before it.
    if (dados.cds_Relatorio.rowCount() == 0 && dados.cds_RelEntradas.rowCount() == 0) {
        throw ModuleError(
            QStringLiteral("A ordem de produção %1 não tem produção nem entradas.").arg(ordem));
    }
}

void Rastreio::recolhimento(const PedidoRecolhimento& pedido, AndamentoRelatorio* andamento) {
    if (!pedido.abateInicio.isValid() || !pedido.abateFim.isValid())
        throw ModuleError(QStringLiteral("Informe o período de abate do recolhimento."));
    if (const std::optional<QString> invertido =
            periodoInvertido(QStringLiteral("abate"), pedido.abateInicio, pedido.abateFim)) {
        // The returned text is a phrase, so it is made a sentence here: capital first letter, full
        // stop at the end. It must not be empty, since its first character is read.
        QString texto = *invertido;
        texto[0] = texto.at(0).toUpper();
        throw ModuleError(texto + u'.');
    }
    // Set only once the dates are accepted, so a refused range leaves the previous trace as it
    // was. It has to be set before executa, whose soma asks entradaDoPedido about each entries
    // row.
    pedido_ = pedido;
    DbConnection& db = conexao();
    DbQuery busca(db);
    busca.setSql(sqlText("Rastreio.OrdensDoAbate", db.dialect()));
    busca.bind(QStringLiteral("data_abate_inicial"), pedido.abateInicio);
    busca.bind(QStringLiteral("data_abate_final"), pedido.abateFim);
    busca.bind(QStringLiteral("id_linha_producao"), double(pedido.idLinhaProducao));
    MemDataSet achadas;
    consulta(achadas, db, busca, andamento);
    // A first, wider choice: the lookup knows the dates and the line only, so orders whose
    // carcasses have another SIF or origin are still among these.
    QList<int> candidatas;
    for (int i = 0; i < achadas.rowCount(); ++i)
        candidatas << int(achadas.value(i, 0).toLongLong());
    // Built before it is needed because two exits share it: no candidate orders, and candidates
    // without a matching entry. The three-argument arg replaces in one pass, so a "%1" typed in
    // the SIF or origin stays as typed.
    const QString nenhuma =
        QStringLiteral("Nenhuma desossa pesou carcaças abatidas de %1 a %2%3.")
            .arg(data(pedido.abateInicio), data(pedido.abateFim),
                 (pedido.sif.isEmpty() ? QString() : QStringLiteral(", SIF ") + pedido.sif) +
                     (pedido.procedencia.isEmpty()
                          ? QString()
                          : QStringLiteral(", procedência \"%1\"").arg(pedido.procedencia)));
    if (candidatas.isEmpty()) throw ModuleError(nenhuma);
    executa(candidatas, pedido.idLinhaProducao, andamento);
    // An order stays when one of its entries is of the recalled carcasses, as its entries read
    // them (the SIF and origin only the entries statement tells).
    QList<int> doAbate;
    for (const Ordem& o : ordens_)
        if (o.pecasDoAbate > 0) doAbate << o.ordem;
    if (doAbate.isEmpty()) throw ModuleError(nenhuma);
    // The first run loaded every candidate. If 5 were found and 3 match, a second run with those 3
    // takes the other two orders' rows out of `dados` and out of the totals. With equal sizes
    // nothing has to be dropped, so the loaded data stands.
    if (doAbate.size() != candidatas.size()) executa(doAbate, pedido.idLinhaProducao, andamento);
}

// Each call replaces the data sets and every sum, so nothing adds up across runs. soma comes last
// because it reads the rows that dados.executa has just loaded.
void Rastreio::executa(const QList<int>& ordens, int idLinhaProducao,
                       AndamentoRelatorio* andamento) {
    // The report's run for these orders alone: no date, piece-type or destination filter.
    FiltroRastreabilidade filtro;
    filtro.idLinhaProducao = idLinhaProducao;
    filtro.filtrarDataProducao = false;
    filtro.filtrarDataAbate = false;
    // Bound all the same, so they must be dates; the flags keep them out of the conditions.
    const QDate qualquer = pedido_ ? pedido_->abateInicio : QDate(2000, 1, 1);
    filtro.dataInicio = filtro.dataFim = filtro.dataAbateInicio = filtro.dataAbateFim = qualquer;
    filtro.traseiro = filtro.pontaAgulha = filtro.dianteiro = false;
    for (const int ordem : ordens) filtro.ordensProducao << OrdemDigitada::de(ordem);
    filtro.lblOrdemProducao.clear();
    dados.executa(filtro, andamento);
    soma();
}

// Both ends of the range count. SIF must match exactly and origin regardless of case, both after
// trimming. A row without a valid slaughter date is never part of a recall.
bool Rastreio::entradaDoPedido(int linha) const {
    if (!pedido_) return true;
    const MemDataSet& e = dados.cds_RelEntradas;
    const QDate abate = valor(e, linha, "DATA_ABATE").toDate();
    if (!abate.isValid() || abate < pedido_->abateInicio || abate > pedido_->abateFim) return false;
    if (!pedido_->sif.isEmpty() && comoTexto(valor(e, linha, "SIF")) != pedido_->sif.trimmed())
        return false;
    return pedido_->procedencia.isEmpty() ||
           comoTexto(valor(e, linha, "PROCEDENCIA"))
                   .compare(pedido_->procedencia.trimmed(), Qt::CaseInsensitive) == 0;
}

void Rastreio::soma() {
    // The whole trace's figures as the report adds them up; per order here.
    totais_ = totaisDoRelatorio(dados.cds_Relatorio, dados.cds_RelEntradas);
    // Keyed by order number, so ordens_ comes out in ascending order. Either loop may create the
    // entry: an order with entries but no production is still listed, with zero production.
    std::map<int, Ordem> porOrdem;
    const MemDataSet& p = dados.cds_Relatorio;
    // Column positions are looked up once, outside the loop. Unlike valor, the loops do not test
    // for a missing field, so both data sets must have these columns.
    const int opProducao = p.fieldIndex(QStringLiteral("OP"));
    const int quantidade = p.fieldIndex(QStringLiteral("QUANTIDADE"));
    const int volume = p.fieldIndex(QStringLiteral("VOLUME"));
    const int peso = p.fieldIndex(QStringLiteral("PESO"));
    for (int r = 0; r < p.rowCount(); ++r) {
        const int op = int(p.value(r, opProducao).toLongLong());
        Ordem& o = porOrdem[op];
        o.ordem = op;
        o.producao.pecas += p.value(r, quantidade).toDouble();
        o.producao.volume += p.value(r, volume).toDouble();
        o.producao.peso += p.value(r, peso).toDouble();
    }
    const MemDataSet& e = dados.cds_RelEntradas;
    const int opEntrada = e.fieldIndex(QStringLiteral("OP"));
    const int total = e.fieldIndex(QStringLiteral("TOTAL"));
    const int pesoEntrada = e.fieldIndex(QStringLiteral("PESO"));
    for (int r = 0; r < e.rowCount(); ++r) {
        const int op = int(e.value(r, opEntrada).toLongLong());
        Ordem& o = porOrdem[op];
        o.ordem = op;
        const double quilos = e.value(r, pesoEntrada).toDouble();
        // All entries count here, the matching ones again below. With entries of 600 kg and 400 kg
        // of which only the first matches, pesoEntradas is 1000 and pesoDoAbate 600; in a backward
        // trace the two are equal.
        o.pesoEntradas += quilos;
        if (entradaDoPedido(r)) {
            o.pecasDoAbate += e.value(r, total).toDouble();
            o.pesoDoAbate += quilos;
        }
    }
    ordens_.clear();
    for (auto& [op, o] : porOrdem) ordens_.push_back(o);
}

// A fraction, not a percentage: 800 kg produced from 1000 kg entered gives 0.8. The guard also
// keeps the division away from zero.
std::optional<double> Rastreio::rendimento() const {
    if (pesoEntradas() <= 0.0) return std::nullopt;
    return producao().peso / pesoEntradas();
}

QString Rastreio::titulo() const {
    return pedido_ ? QStringLiteral("Recolhimento")
                   : QStringLiteral("Origem da O.P. %1").arg(ordemOrigem_);
}

QStringList Rastreio::descricao() const {
    QStringList linhas;
    if (!pedido_) {
        linhas << QStringLiteral("Ordem de produção: %1").arg(ordemOrigem_);
        return linhas;
    }
    linhas << QStringLiteral("Abate: %1 a %2")
                  .arg(data(pedido_->abateInicio), data(pedido_->abateFim));
    if (!pedido_->sif.isEmpty()) linhas << QStringLiteral("SIF: ") + pedido_->sif;
    if (!pedido_->procedencia.isEmpty())
        linhas << QStringLiteral("Procedência: ") + pedido_->procedencia;
    if (pedido_->idLinhaProducao != 0)
        linhas << QStringLiteral("Linha de produção: %1").arg(pedido_->idLinhaProducao);
    // Counts the orders that remained after the entries were checked, not the candidates. %L1
    // writes the number with the default locale's digit grouping.
    linhas << QStringLiteral("Ordens de produção: %L1").arg(qsizetype(ordens_.size()));
    return linhas;
}

}  // namespace desossa
