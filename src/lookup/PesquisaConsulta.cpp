#include "lookup/PesquisaConsulta.h"

#include "data/ModuleFormat.h"
#include "data/U_Global_Library.h"
#include "engine/core/ModuleError.h"
#include "engine/data/MemDataSet.h"
#include "engine/sql/DbQuery.h"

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

QString literal(const QString& conteudo) {
    QString dobrado = conteudo;
    dobrado.replace(u'\'', QStringLiteral("''"));
    return u'\'' + dobrado + u'\'';
}

}  // namespace

QStringList palavrasComparacao() {
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
}

QString Predicado(const QString& operador, const QString& valor) {
    const QString v = aparaBrancos(valor);
    if (operador == QLatin1String("Contendo"))
        return QStringLiteral("LIKE ") + literal(u'%' + v + u'%') + u' ';
    if (operador == QLatin1String("Iniciado"))
        return QStringLiteral("LIKE ") + literal(v + u'%') + u' ';
    if (operador == QLatin1String("Finalizado"))
        return QStringLiteral("LIKE ") + literal(u'%' + v) + u' ';
    return operador + u' ' + literal(v) + u' ';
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
                      const QString& texto) {
    QString expressao;
    QString valor;
    switch (opcao) {
        case OpcaoCaixa::Maiusculas:
            expressao = QStringLiteral("Upper(") + identificadorEntreAspas(coluna) + u')';
            valor = maiusculasAZ(texto);
            break;
        case OpcaoCaixa::Minusculas:
            expressao = QStringLiteral("Lower(") + identificadorEntreAspas(coluna) + u')';
            valor = minusculasAZ(texto);
            break;
        case OpcaoCaixa::Identico:
            expressao = identificadorEntreAspas(coluna);
            valor = texto;
            break;
    }
    return QStringLiteral("WHERE ") + expressao + u' ' + Predicado(operador, valor);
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
    if (!Global_Library)
        throw ModuleError(QStringLiteral("Módulo não carregado ou já liberado (LibExit)"));
    cds.close();
    DbQuery query(Global_Library->DBXConnection);
    query.setSql(linhas.join(u'\n'));
    cds.open(query);
}

bool conexaoPostgreSql() {
    return Global_Library && Global_Library->DBXConnection.dialect() == SqlDialect::PostgreSql;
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
