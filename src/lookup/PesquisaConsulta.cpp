#include "lookup/PesquisaConsulta.h"

#include "controls/CaixaMensagem.h"
#include "data/ModuleFormat.h"
#include "data/U_Global_Library.h"
#include "engine/core/ModuleError.h"
#include "engine/data/MemDataSet.h"
#include "engine/sql/DbQuery.h"
#include "engine/sql/PgLiteral.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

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

// A number as the servers read one: digits with an optional sign and one decimal separator
// (a dot, or the comma Brazilian keyboards give).
bool ehNumero(const QString& texto) {
    static const QRegularExpression numero(
        QStringLiteral("^[+-]?(?:[0-9]+(?:[.,][0-9]*)?|[.,][0-9]+)$"));
    return numero.match(texto).hasMatch();
}

// dd/mm/yyyy (one-digit day and month too), optionally with a time of day, of a day that exists.
bool ehData(const QString& texto) {
    static const QRegularExpression data(QStringLiteral(
        "^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})(?: ([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?)?$"));
    const QRegularExpressionMatch m = data.match(texto);
    if (!m.hasMatch()) return false;
    if (!QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()).isValid())
        return false;
    return m.captured(4).isEmpty() ||
           QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt()).isValid();
}

// Where a column keeps its kind (Idêntico with a comparison that is not on text) the server
// reads the typed text as a number or a date: one it cannot read is refused here, in the user's
// words, before any statement runs. Returns the value as the dialect reads it.
QString valorDoTipo(const QString& coluna, const QString& texto, TipoColuna tipo,
                    SqlDialect dialeto) {
    const QString valor = aparaBrancos(texto);
    switch (tipo) {
        case TipoColuna::Numero:
            if (!ehNumero(valor)) {
                const QString nao = valor.isEmpty()
                                        ? QStringLiteral("Informe um número")
                                        : QStringLiteral("\"%1\" não é um número").arg(valor);
                throw ModuleError(
                    QStringLiteral("%1: a coluna \"%2\" só aceita números.").arg(nao, coluna));
            }
            // PostgreSQL reads a decimal point only; Oracle follows its session's settings.
            if (dialeto == SqlDialect::PostgreSql) return QString(valor).replace(u',', u'.');
            return valor;
        case TipoColuna::Data:
            if (!ehData(valor)) {
                const QString nao = valor.isEmpty()
                                        ? QStringLiteral("Informe uma data")
                                        : QStringLiteral("\"%1\" não é uma data").arg(valor);
                throw ModuleError(
                    QStringLiteral("%1: a coluna \"%2\" só aceita datas, no formato %3")
                        .arg(nao, coluna, semQuebra(QStringLiteral("dd/mm/aaaa."))));
            }
            return valor;
        case TipoColuna::Texto:
        case TipoColuna::Desconhecido:
            break;
    }
    return texto;
}

TipoColuna tipoDoValor(const QVariant& v) {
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

QString Predicado(const QString& operador, const QString& valor, SqlDialect dialeto,
                  const QString& dobra) {
    const QString v = aparaBrancos(valor);
    const auto literal = [&](const QString& texto) {
        const QString l = literalPesquisa(texto, dialeto);
        return dobra.isEmpty() ? l : dobra + u'(' + l + u')';
    };
    // PostgreSQL's LIKE takes a backslash as its escape character unless told otherwise;
    // Oracle's has none, so a typed backslash is searched as itself in both.
    const QString semEscape = dialeto == SqlDialect::PostgreSql
                                  ? QStringLiteral(" ESCAPE ") + literalPesquisa({}, dialeto)
                                  : QString();
    const auto like = [&](const QString& padrao) {
        return QStringLiteral("LIKE ") + literal(padrao) + semEscape + u' ';
    };
    if (operador == QLatin1String("Contendo")) return like(u'%' + v + u'%');
    if (operador == QLatin1String("Iniciado")) return like(v + u'%');
    if (operador == QLatin1String("Finalizado")) return like(u'%' + v);
    return operador + u' ' + literal(v) + u' ';
}

QString identificadorEntreAspas(const QString& nome) {
    QString dobrado = nome;
    dobrado.replace(u'"', QStringLiteral("\"\""));
    return u'"' + dobrado + u'"';
}

QString linhaPesquisa(const QString& coluna, OpcaoCaixa opcao, const QString& operador,
                      const QString& texto, SqlDialect dialeto, TipoColuna tipo) {
    QString expressao = identificadorEntreAspas(coluna);
    const bool mantemTipo = opcao == OpcaoCaixa::Identico && !comparaTexto(operador);
    if (dialeto == SqlDialect::PostgreSql) {
        // A column of a kind not seen (a list without rows) is compared as text as well: its
        // own kind might not read the typed text, and the server's refusal is no message for a
        // user. Numbers compare as numeric: an integer column would not read 12.5.
        if (!mantemTipo || tipo == TipoColuna::Desconhecido)
            expressao = colunaComoTexto(expressao, tipo);
        else if (tipo == TipoColuna::Numero)
            expressao = QStringLiteral("CAST(%1 AS numeric)").arg(expressao);
    }
    QString valor = texto;
    if (mantemTipo) valor = valorDoTipo(coluna, texto, tipo, dialeto);
    // The typed text goes through the same function as the column, on the server: the server
    // folds "miúdos" as it folds the column's "MIÚDOS", whatever letters either holds.
    QString dobra;
    switch (opcao) {
        case OpcaoCaixa::Maiusculas:
            dobra = QStringLiteral("Upper");
            break;
        case OpcaoCaixa::Minusculas:
            dobra = QStringLiteral("Lower");
            break;
        case OpcaoCaixa::Identico:
            break;
    }
    if (!dobra.isEmpty()) expressao = dobra + u'(' + expressao + u')';
    return QStringLiteral("WHERE ") + expressao + u' ' + Predicado(operador, valor, dialeto, dobra);
}

TipoColuna tipoColuna(const MemDataSet& cds, const QString& nome) {
    const int campo = cds.fieldIndex(nome);
    if (campo < 0) return TipoColuna::Desconhecido;
    for (int linha = 0; linha < cds.rowCount(); ++linha) {
        const QVariant v = cds.value(linha, campo);
        if (!v.isNull()) return tipoDoValor(v);
    }
    // Nulls keep their column's type.
    return cds.rowCount() > 0 ? tipoDoValor(cds.value(0, campo)) : TipoColuna::Desconhecido;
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
