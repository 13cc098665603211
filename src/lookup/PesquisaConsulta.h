#pragma once

#include "engine/sql/SqlDialect.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace desossa {

class MemDataSet;

// Style of the lookup dialogs: pgSingle only browses, sorts and picks; pgWordSearch adds the
// search bar.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

// How the typed text and the column are compared.
enum class OpcaoCaixa { Maiusculas, Minusculas, Identico };

// The marker comment lines of a lookup statement: they run with it and only mark where the
// search line and the sort line go.
inline const QString kMarcaWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString kMarcaOrderBy = QStringLiteral("/* Clausula ORDER BY */");

// The comparison words of the search bar, in the order of DefaultOperator (1-based).
QStringList palavrasComparacao();

// What a search column holds, as far as the lookup has seen its values.
enum class TipoColuna { Desconhecido, Texto, Numero, Data };

// A typed text as one string literal of the dialect: Oracle's '...' with apostrophes doubled;
// PostgreSQL's E'...' from the module's one literal writer, which reads the same whatever the
// server's standard_conforming_strings says. Typed text can only ever be compared as data.
QString literalPesquisa(const QString& texto, SqlDialect dialeto);

// The comparison part of a search line, the value written by literalPesquisa and, when `dobra`
// names a function (Upper, Lower), passed through it as the column is.
QString Predicado(const QString& operador, const QString& valor, SqlDialect dialeto,
                  const QString& dobra = {});

// A column name as a quoted identifier, embedded double quotes doubled.
QString identificadorEntreAspas(const QString& nome);

// "WHERE <column expression> <comparison>" for the case option. Where the comparison is on
// text (LIKE, Upper, Lower), Oracle turns numbers and dates into text by itself; for PostgreSQL
// the column is converted as Oracle would print it (numbers without trailing zeros, dates as
// dd/mm/yyyy), so both dialects find the same rows.
QString linhaPesquisa(const QString& coluna, OpcaoCaixa opcao, const QString& operador,
                      const QString& texto, SqlDialect dialeto,
                      TipoColuna tipo = TipoColuna::Desconhecido);

// The kind of column `nome` from its first value that is not null.
TipoColuna tipoColuna(const MemDataSet& cds, const QString& nome);

// Index of the last line that is the marker (surrounding blanks ignored), or -1.
int ultimaLinhaMarca(const QStringList& linhas, const QString& marca);

// Replaces whatever lies between the WHERE marker and the ORDER BY marker by `linha` (the sort
// line and anything after the ORDER BY marker stay).
void trocaLinhaPesquisa(QStringList& linhas, const QString& linha);

// Drops the ORDER BY marker and everything after it, then appends the marker and
// "ORDER BY <quoted column>".
void trocaLinhaOrdem(QStringList& linhas, const QString& coluna);

// Runs the lines, joined by line breaks, on Global_Library's connection and fills `cds` with
// the whole result. Throws ModuleError with the server's message.
void abreConsulta(MemDataSet& cds, const QStringList& linhas);

// Whether the shared connection speaks PostgreSQL (its inline views need an alias).
bool conexaoPostgreSql();
SqlDialect dialetoConexao();

// A value as the data layer turns it into text: numbers in plain decimal form, dates with the
// short date pattern, null as an empty string.
QString textoValor(const QVariant& valor);

// The SQL-wait cursor for as long as the object lives; the default cursor comes back on every
// path, also when an error leaves the scope.
class CursorEspera {
public:
    CursorEspera();
    ~CursorEspera();
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;
};

}  // namespace desossa
