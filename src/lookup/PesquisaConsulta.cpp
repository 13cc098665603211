#include "lookup/PesquisaConsulta.h"

#include "data/ModuleFormat.h"
#include "data/U_Global_Library.h"
#include "engine/core/ModuleError.h"
#include "engine/data/MemDataSet.h"
#include "engine/sql/DbQuery.h"
#include "engine/sql/PgLiteral.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>

namespace desossa {

namespace {

// Blanks and control characters, as the search value is trimmed.
bool ehBrancoOuControle(QChar c) {
    return c.unicode() <= 0x20;
}

QString aparaBrancos(const QString& texto) {
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && ehBrancoOuControle(texto.at(inicio))) ++inicio;
    while (fim > inicio && ehBrancoOuControle(texto.at(fim - 1))) --fim;
    return texto.mid(inicio, fim - inicio);
}

bool comparaTexto(const QString& operador) {
    return operador == QLatin1String("Contendo") || operador == QLatin1String("Iniciado") ||
           operador == QLatin1String("Finalizado");
}

// The column as the text Oracle's implicit conversion would give. Text stays as it is; a
// column of a kind not seen yet is cast, so the text operators always apply.
QString colunaComoTexto(const QString& coluna, TipoColuna tipo) {
    switch (tipo) {
        case TipoColuna::Texto:
            return coluna;
        case TipoColuna::Numero:
            return QStringLiteral("CAST(trim_scale(CAST(%1 AS numeric)) AS text)").arg(coluna);
        case TipoColuna::Data:
            return QStringLiteral("to_char(%1, %2)")
                .arg(coluna, pgLiteral(QStringLiteral("DD/MM/YYYY")));
        case TipoColuna::Desconhecido:
            break;
    }
    return QStringLiteral("CAST(%1 AS text)").arg(coluna);
}

}  // namespace

QString literalPesquisa(const QString& texto, SqlDialect dialeto) {
    if (dialeto == SqlDialect::PostgreSql) return pgLiteral(texto);
    QString dobrado = texto;
    dobrado.replace(u'\'', QStringLiteral("''"));
    return u'\'' + dobrado + u'\'';
}

QStringList palavrasComparacao() {
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
}

QString Predicado(const QString& operador, const QString& valor, SqlDialect dialeto) {
    const QString v = aparaBrancos(valor);
    // PostgreSQL's LIKE takes a backslash as its escape character unless told otherwise;
    // Oracle's has none, so a typed backslash is searched as itself in both.
    const QString semEscape = dialeto == SqlDialect::PostgreSql
                                  ? QStringLiteral(" ESCAPE ") + literalPesquisa({}, dialeto)
                                  : QString();
    const auto like = [&](const QString& padrao) {
        return QStringLiteral("LIKE ") + literalPesquisa(padrao, dialeto) + semEscape + u' ';
    };
    if (operador == QLatin1String("Contendo")) return like(u'%' + v + u'%');
    if (operador == QLatin1String("Iniciado")) return like(v + u'%');
    if (operador == QLatin1String("Finalizado")) return like(u'%' + v);
    return operador + u' ' + literalPesquisa(v, dialeto) + u' ';
}

QString maiusculasAZ(const QString& texto) {
    QString r = texto;
    for (QChar& c : r)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - u'a' + u'A');
    return r;
}

QString minusculasAZ(const QString& texto) {
    QString r = texto;
    for (QChar& c : r)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() - u'A' + u'a');
    return r;
}

QString identificadorEntreAspas(const QString& nome) {
    QString dobrado = nome;
    dobrado.replace(u'"', QStringLiteral("\"\""));
    return u'"' + dobrado + u'"';
}

QString linhaPesquisa(const QString& coluna, OpcaoCaixa opcao, const QString& operador,
                      const QString& texto, SqlDialect dialeto, TipoColuna tipo) {
    QString expressao = identificadorEntreAspas(coluna);
    if (dialeto == SqlDialect::PostgreSql &&
        (opcao != OpcaoCaixa::Identico || comparaTexto(operador)))
        expressao = colunaComoTexto(expressao, tipo);
    QString valor = texto;
    switch (opcao) {
        case OpcaoCaixa::Maiusculas:
            expressao = QStringLiteral("Upper(") + expressao + u')';
            valor = maiusculasAZ(texto);
            break;
        case OpcaoCaixa::Minusculas:
            expressao = QStringLiteral("Lower(") + expressao + u')';
            valor = minusculasAZ(texto);
            break;
        case OpcaoCaixa::Identico:
            break;
    }
    return QStringLiteral("WHERE ") + expressao + u' ' + Predicado(operador, valor, dialeto);
}

TipoColuna tipoColuna(const MemDataSet& cds, const QString& nome) {
    const int campo = cds.fieldIndex(nome);
    if (campo < 0) return TipoColuna::Desconhecido;
    for (int linha = 0; linha < cds.rowCount(); ++linha) {
        const QVariant v = cds.value(linha, campo);
        if (v.isNull()) continue;
        switch (v.typeId()) {
            case QMetaType::QString:
                return TipoColuna::Texto;
            case QMetaType::QDate:
            case QMetaType::QDateTime:
                return TipoColuna::Data;
            case QMetaType::SChar:
            case QMetaType::Char:
            case QMetaType::UChar:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::ULong:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Float:
            case QMetaType::Double:
                return TipoColuna::Numero;
            default:
                return TipoColuna::Desconhecido;
        }
    }
    return TipoColuna::Desconhecido;
}

int ultimaLinhaMarca(const QStringList& linhas, const QString& marca) {
    // Whole-line match: a caller's statement or a typed value that merely mentions a marker
    // must not move the clauses.
    for (qsizetype i = linhas.size() - 1; i >= 0; --i)
        if (linhas.at(i).trimmed() == marca) return int(i);
    return -1;
}

void trocaLinhaPesquisa(QStringList& linhas, const QString& linha) {
    const int where = ultimaLinhaMarca(linhas, kMarcaWhere);
    const int orderBy = ultimaLinhaMarca(linhas, kMarcaOrderBy);
    if (where < 0 || orderBy < where)
        throw ModuleError(QStringLiteral("Texto da pesquisa sem as marcas das cláusulas"));
    linhas.remove(where, orderBy - where);
    linhas.insert(where, kMarcaWhere);
    linhas.insert(where + 1, linha);
}

void trocaLinhaOrdem(QStringList& linhas, const QString& coluna) {
    const int orderBy = ultimaLinhaMarca(linhas, kMarcaOrderBy);
    if (orderBy >= 0) linhas.resize(orderBy);
    linhas << kMarcaOrderBy << QStringLiteral("ORDER BY ") + identificadorEntreAspas(coluna);
}

void abreConsulta(MemDataSet& cds, const QStringList& linhas) {
    DbConnection& db = requireDataModule().DBXConnection;
    cds.close();
    DbQuery query(db);
    query.setSql(linhas.join(u'\n'));
    cds.open(query);
}

bool conexaoPostgreSql() {
    return dialetoConexao() == SqlDialect::PostgreSql;
}

SqlDialect dialetoConexao() {
    return Global_Library ? Global_Library->DBXConnection.dialect() : SqlDialect::Oracle;
}

QString textoValor(const QVariant& valor) {
    if (valor.isNull()) return {};
    switch (valor.typeId()) {
        // Small decimals arrive as 8-bit integers: a number, not a character.
        case QMetaType::SChar:
        case QMetaType::Char:
        case QMetaType::UChar:
            return QString::number(valor.toInt());
        case QMetaType::Double:
        case QMetaType::Float:
            return QString::number(valor.toDouble(), 'g', 15);
        case QMetaType::QDate:
            return formatShortDate(valor.toDate());
        case QMetaType::QDateTime: {
            const QDateTime dt = valor.toDateTime();
            if (dt.time() == QTime(0, 0)) return formatShortDate(dt.date());
            return formatShortDate(dt.date()) + u' ' +
                   dt.time().toString(QStringLiteral("HH:mm:ss"));
        }
        default:
            return valor.toString();
    }
}

CursorEspera::CursorEspera() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

CursorEspera::~CursorEspera() {
    QApplication::restoreOverrideCursor();
}

}  // namespace desossa
