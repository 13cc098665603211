/*
 * Fills a scratch database with linked rows for report tests, one call per kind of row. The calls
 * funnel into one insert helper that takes missing ids from a shared counter and hands the id
 * back, so the caller can pass it to the next call. Order matters: a line comes before its order,
 * an order before its items, and an item before its lots. Orders and items are also remembered in
 * memory, which lets a lot find its order, line and product from the item id alone.
 */
#include "ReportScenario.h"

#include <gtest/gtest.h>
#include <QSqlQuery>
#include <QStringList>

namespace desossa::test {

namespace {
// An empty optional becomes a null that still carries the int type, so it is bound as SQL NULL and
// not as 0.
QVariant opcional(std::optional<int> v) {
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<int>());
}
}  // namespace

// Seeds the fixed rows that later inserts refer to by number, such as company 1 and material 1.
// These ids are written by hand and do not advance the counter. Family 4 has null in its last
// column, unlike the other three.
ReportScenario::ReportScenario(const ScratchDatabase& b) : banco(b) {
    banco.exec(QStringLiteral(
        "insert into zenta_fis.empresa (codigo_empresa, nome, sif, cidade, uf) "
        "values (1, 'Frigorifico', '1111', 'Pelotas', 'RS');"
        "insert into zenta.usuario_empresa (usuario, codigo_empresa) values ('ZENTA_APP', 1);"
        "insert into zenta_mat.material (codigo_material, descricao) values (1, 'Carne');"
        "insert into zenta_ven.tipo_conservacao values (1, 'Resfriado');"
        "insert into zenta_pcp.familia values (1, 'Traseiro', 1), (2, 'Ponta', 2), "
        "(3, 'Dianteiro', 3), (4, 'Miudos', null);"
        "insert into zenta_pcp.grupo values (1, 'G1', 1), (2, 'G2', 2), (3, 'G3', 3), "
        "(4, 'G4', 4);"
        "insert into zenta_pcp.procedencia values (1, 'Propria');"));
}

// One counter serves all tables, so two generated ids never match, even across tables. A query
// that joins on the wrong id column therefore does not find a row by chance.
int ReportScenario::proximo() {
    return ++sequencia_;
}

// Builds and runs one parameterised insert. Values are bound, but the table and column names go
// straight into the SQL text, so they must be literals from code. With columns a and b the text
// ends in "(a,b) values (?,?)". The returned id is read from the map, not from the database.
int ReportScenario::insere(const QString& tabela, const QString& colunaId, QVariantMap valores) {
    // An id supplied by the caller is kept and the counter stays where it was.
    if (!valores.contains(colunaId)) valores.insert(colunaId, proximo());
    const QStringList colunas = valores.keys();
    QStringList marcas;
    for (qsizetype i = 0; i < colunas.size(); ++i) marcas << QStringLiteral("?");
    QSqlQuery q(banco.admin());
    q.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(tabela, colunas.join(u','), marcas.join(u',')));
    // Binding is by position, so this must walk the same key list that produced the column names.
    for (const QString& c : colunas) q.addBindValue(valores.value(c));
    expectOk(q.exec(), q);
    return valores.value(colunaId).toInt();
}

int ReportScenario::linha(const Linha& l) {
    return insere(QStringLiteral("zenta_pcp.linha_producao"), QStringLiteral("id_linha_producao"),
                  {{QStringLiteral("descricao"), l.descricao},
                   {QStringLiteral("codigo_empresa"), 1},
                   {QStringLiteral("tipo_processo"), l.tipoProcesso},
                   {QStringLiteral("ativa"), l.ativa},
                   {QStringLiteral("sif"), l.sif},
                   {QStringLiteral("local_producao"), l.localProducao}});
}

int ReportScenario::produto(const Produto& p) {
    // The id is drawn before the insert because an empty code falls back to it: id 12 gives code
    // "12". As the map already holds the id column, insere does not draw a second one.
    const int id = proximo();
    return insere(
        QStringLiteral("zenta_ven.produto"), QStringLiteral("sequencial_produto"),
        {{QStringLiteral("sequencial_produto"), id},
         {QStringLiteral("codigo_produto"), p.codigo.isEmpty() ? QString::number(id) : p.codigo},
         {QStringLiteral("descricao"), p.descricao},
         {QStringLiteral("id_tipo_conservacao"), opcional(p.conservacao)},
         {QStringLiteral("id_grupo"), p.grupo},
         {QStringLiteral("codigo_material"), 1}});
}

// Type and classified flag are fixed here; only the traceability class varies between
// destinations. itemRecebido writes its own flag and class on the tracked row, so a test can make
// the two disagree.
int ReportScenario::destino(const QString& sigla, const QString& descricao,
                            const QString& classificacao) {
    return insere(QStringLiteral("zenta_pec.destino_abate"), QStringLiteral("id_destino_abate"),
                  {{QStringLiteral("sigla"), sigla},
                   {QStringLiteral("descricao"), descricao},
                   {QStringLiteral("tipo_destino"), QStringLiteral("D")},
                   {QStringLiteral("classificado_abate"), QStringLiteral("S")},
                   {QStringLiteral("classificacao_rastreabilidade"), classificacao}});
}

int ReportScenario::ordemVenda(std::optional<int> destino) {
    return insere(QStringLiteral("zenta_ven.ordem_venda"), QStringLiteral("id_ordem_venda"),
                  {{QStringLiteral("codigo_empresa"), 1},
                   {QStringLiteral("id_destino_abate"), opcional(destino)},
                   {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                   {QStringLiteral("data_emissao"), kDia}});
}

// An explicit id bypasses the counter, so a caller that passes one must pick a number the counter
// will not also hand out for this table.
int ReportScenario::ordem(int linha, std::optional<int> familia, std::optional<int> id) {
    QVariantMap v{{QStringLiteral("descricao"), QStringLiteral("Ordem")},
                  {QStringLiteral("origem"), QStringLiteral("P")},
                  {QStringLiteral("data_programacao"), kDia},
                  {QStringLiteral("id_linha_producao"), linha},
                  {QStringLiteral("id_familia"), opcional(familia)},
                  {QStringLiteral("codigo_empresa"), 1}};
    if (id) v.insert(QStringLiteral("id_tabela_pcp"), *id);
    const int ordem =
        insere(QStringLiteral("zenta_pcp.tabela_pcp"), QStringLiteral("id_tabela_pcp"), v);
    // Kept so that lote can default to the line of the order.
    linhaDaOrdem_.insert(ordem, linha);
    return ordem;
}

int ReportScenario::item(const Item& i) {
    const int id =
        insere(QStringLiteral("zenta_pcp.item_tabela_pcp"), QStringLiteral("id_item_tabela_pcp"),
               {{QStringLiteral("id_tabela_pcp"), i.ordem},
                {QStringLiteral("sequencial_produto"), i.produto},
                {QStringLiteral("id_ordem_venda"), opcional(i.ordemVenda)},
                {QStringLiteral("codigo_empresa"), 1},
                {QStringLiteral("rastreabilidade"), i.rastreabilidade}});
    // Both maps feed lote, which receives only the item id.
    ordemDoItem_.insert(id, i.ordem);
    produtoDoItem_.insert(id, i.produto);
    return id;
}

// An item that was not created through item() yields 0, the default of the lookup.
int ReportScenario::ordemDoItem(int item) const {
    return ordemDoItem_.value(item);
}

int ReportScenario::lote(const Lote& l) {
    const int ordem = ordemDoItem_.value(l.item);
    const int id = insere(
        QStringLiteral("zenta_pcp.lote_entrada"), QStringLiteral("id_lote_entrada"),
        {{QStringLiteral("id_tabela_pcp"), ordem},
         {QStringLiteral("id_item_tabela_pcp"), l.item},
         {QStringLiteral("id_linha_producao"), l.linha ? l.linha : linhaDaOrdem_.value(ordem)},
         {QStringLiteral("sequencial_produto"), produtoDoItem_.value(l.item)},
         {QStringLiteral("especie_movimento"), l.especie},
         {QStringLiteral("data_producao"), l.producao},
         {QStringLiteral("data_abate"), l.abate},
         {QStringLiteral("data_impressa"), l.impressa},
         {QStringLiteral("codigo_sif"), l.codigoSif},
         {QStringLiteral("quantidade"), l.quantidade},
         {QStringLiteral("peso"), l.peso},
         {QStringLiteral("id_item_recepcao_produto"), opcional(l.itemRecepcao)}});
    // The lot and its return row point at each other, so neither can be complete on first insert.
    // The lot goes in first, the return row then refers to it, and the update closes the loop.
    if (l.devolucao) {
        const int devolucao = insere(
            QStringLiteral("zenta_pcp.item_lote_devolucao"),
            QStringLiteral("id_item_lote_devolucao"),
            {{QStringLiteral("id_lote_origem"), id}, {QStringLiteral("data_devolucao"), kDia}});
        banco.exec(QStringLiteral("update zenta_pcp.lote_entrada set id_item_lote_devolucao = %1 "
                                  "where id_lote_entrada = %2")
                       .arg(devolucao)
                       .arg(id));
    }
    return id;
}

// Each call adds its own origin row, even for a repeated description, and does not reuse the
// seeded one. The id returned is that of the production order.
int ReportScenario::ordemProducao(int ordem, const QString& procedencia) {
    const int p = insere(QStringLiteral("zenta_pcp.procedencia"), QStringLiteral("id_procedencia"),
                         {{QStringLiteral("descricao"), procedencia}});
    return insere(QStringLiteral("zenta_pcp.ordem_producao"), QStringLiteral("id_ordem_producao"),
                  {{QStringLiteral("id_tabela_pcp"), ordem},
                   {QStringLiteral("id_procedencia"), p},
                   {QStringLiteral("data_ordem"), kDia}});
}

// Creates a fresh slaughter lot for each record and stores the same date on both rows. The
// sequence number is drawn while the map is built, before insere draws the record id: with the lot
// at 19, the sequence is 20 and the id 21. The lot number is always L1, so it does not tell lots
// apart.
int ReportScenario::registroAbate(QDate abate, std::optional<int> procedenciaFinal) {
    const int lote = insere(QStringLiteral("zenta_pec.lote_abate"), QStringLiteral("id_lote_abate"),
                            {{QStringLiteral("codigo_empresa"), 1},
                             {QStringLiteral("numero_lote"), QStringLiteral("L1")},
                             {QStringLiteral("data_abate"), abate}});
    return insere(QStringLiteral("zenta_pec.registro_abate"), QStringLiteral("id_registro_abate"),
                  {{QStringLiteral("id_lote_abate"), lote},
                   {QStringLiteral("sequencia_abate"), proximo()},
                   {QStringLiteral("data_abate"), abate},
                   {QStringLiteral("procedencia_final"), opcional(procedenciaFinal)}});
}

// Without a record the row still belongs to the lot, but its slaughter record column is null.
int ReportScenario::quarteio(int lote, std::optional<int> registro) {
    return insere(QStringLiteral("zenta_pcp.quarteio"), QStringLiteral("id_quarteio"),
                  {{QStringLiteral("id_lote_entrada"), lote},
                   {QStringLiteral("id_registro_abate"), opcional(registro)},
                   {QStringLiteral("data_quarteio"), kDia}});
}

// Lot and production order are both given by the caller, and nothing here checks that they belong
// to the same order.
int ReportScenario::pesagem(const Pesagem& p) {
    return insere(QStringLiteral("zenta_pec.pesagem_desossa"), QStringLiteral("id_pesagem_desossa"),
                  {{QStringLiteral("id_lote_entrada"), p.lote},
                   {QStringLiteral("id_ordem_producao"), p.ordemProducao},
                   {QStringLiteral("id_registro_abate"), opcional(p.registro)},
                   {QStringLiteral("sequencial_produto"), p.produto},
                   {QStringLiteral("peso"), p.peso},
                   {QStringLiteral("data_pesagem"), kDia}});
}

// Builds the chain from reception to tracked row to received item and returns the item id, which
// is what a lot takes as itemRecepcao. The sif is a QVariant, so a null can be passed through.
int ReportScenario::itemRecebido(int destino, const QVariant& sif, const QString& classificado,
                                 const QString& classificacao) {
    const int recepcao =
        insere(QStringLiteral("zenta_ven.recepcao_produto"), QStringLiteral("id_recepcao_produto"),
               {{QStringLiteral("codigo_empresa"), 1},
                {QStringLiteral("id_destino_abate"), destino},
                {QStringLiteral("data_recepcao"), kDia}});
    const int rastreado =
        insere(QStringLiteral("zenta_pcp.recepcao_item_rastreado"),
               QStringLiteral("id_recepcao_item_rastreado"),
               {{QStringLiteral("id_recepcao_produto"), recepcao},
                {QStringLiteral("sif"), sif},
                {QStringLiteral("classificado_abate"), classificado},
                {QStringLiteral("classificacao_rastreabilidade"), classificacao}});
    // The this-> is required: the local variable of the same name is already in scope in its own
    // initialiser and hides the method.
    const int produto = this->produto({});
    return insere(QStringLiteral("zenta_ven.item_recepcao_produto"),
                  QStringLiteral("id_item_recepcao_produto"),
                  {{QStringLiteral("id_recepcao_produto"), recepcao},
                   {QStringLiteral("id_recepcao_item_rastreado"), rastreado},
                   {QStringLiteral("sequencial_produto"), produto}});
}

}  // namespace desossa::test
