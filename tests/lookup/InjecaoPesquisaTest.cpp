// The lookups' search line on a real server: hostile texts and column names stay data with
// standard_conforming_strings on and off, and number and date columns take the text operators
// as on Oracle.
#include "PesquisaFixture.h"
#include "engine/core/ModuleError.h"
#include "engine/data/MemDataSet.h"
#include "engine/sql/DbQuery.h"
#include "lookup/PesquisaConsulta.h"

#include <gtest/gtest.h>

namespace desossa {
namespace {

// The four destinations of the fixture, one with a backslash, with a number and a date column.
//   1 BOV 10.5  11/12/2026     2 BUB 21  12/12/2026
//   3 SUI 31.5  13/12/2026     4 OVI 42  14/12/2026     5 BAR 52.5  15/12/2026 ("Barra \ x")
const QString kDestinos = QStringLiteral(
    "select d.sigla, d.descricao, d.id_destino_abate, "
    "CAST(d.id_destino_abate * 10.5 AS numeric(15,3)) AS peso, "
    "CAST(DATE '2026-12-10' + CAST(d.id_destino_abate AS integer) AS timestamp(0)) AS dia "
    "from zenta_pec.destino_abate d");

class InjecaoPesquisa : public ::testing::Test, public test::PesquisaFixture {
protected:
    InjecaoPesquisa() {
        banco.exec(QStringLiteral(
            "insert into zenta_pec.destino_abate (id_destino_abate, sigla, descricao, "
            "tipo_destino, ativo) values (5, 'BAR', E'Barra \\\\ x', 'D', 1)"));
    }

    QString ask(const QString& sql) {
        DbQuery q(modulo.connection());
        q.setSql(sql);
        q.exec();
        EXPECT_TRUE(q.next());
        return q.value(0).toString();
    }

    // The siglas a search finds, through the lookups' own statement layout and search line.
    QStringList procura(const QString& sql, const QString& coluna, OpcaoCaixa caixa,
                        const QString& operador, const QString& texto) {
        QStringList linhas = {QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(") T"),
                              kMarcaWhere, kMarcaOrderBy};
        trocaLinhaOrdem(linhas, QStringLiteral("sigla"));
        MemDataSet cds;
        abreConsulta(cds, linhas);
        const TipoColuna tipo = tipoColuna(cds, coluna);
        trocaLinhaPesquisa(
            linhas, linhaPesquisa(coluna, caixa, operador, texto, SqlDialect::PostgreSql, tipo));
        abreConsulta(cds, linhas);
        QStringList siglas;
        for (int i = 0; i < cds.rowCount(); ++i) siglas << cds.value(i, 0).toString();
        return siglas;
    }
};

TEST_F(InjecaoPesquisa, SessionSetUpTurnsStandardConformingStringsOn) {
    banco.exec(QStringLiteral("ALTER DATABASE %1 SET standard_conforming_strings = off")
                   .arg(banco.name()));
    modulo.connection().close();
    modulo.connection().open();
    EXPECT_EQ(ask(QStringLiteral("SHOW standard_conforming_strings")), QStringLiteral("on"));
}

TEST_F(InjecaoPesquisa, HostileSearchTextsStayData) {
    struct Caso {
        const char* texto;
        QStringList siglas;
    };
    const Caso casos[] = {
        {"\\' OR 1=1 --", {}},
        {"' OR '1'='1", {}},
        {"\\' UNION SELECT version(), current_user, 1, 1, now() --", {}},
        {"\\'; CREATE TEMP TABLE invadida (x int); --", {}},
        {"'; CREATE TEMP TABLE invadida (x int); --", {}},
        {"\\", {"BAR"}},
        {"\\\\", {}},
        {"D'Ávila", {"OVI"}},
        {"%", {"BAR", "BOV", "BUB", "OVI", "SUI"}},
        {"E'", {}},
        {"$$", {}},
        {"/* Clausula ORDER BY */", {}},
    };
    for (const char* scs : {"on", "off"}) {
        modulo.exec(QStringLiteral("SET standard_conforming_strings = %1").arg(QLatin1String(scs)));
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(scs) + " " + c.texto);
            for (const char* operador : {"Contendo", "Iniciado", "Finalizado", "="}) {
                const QStringList achadas =
                    procura(kDestinos, QStringLiteral("descricao"), OpcaoCaixa::Identico,
                            QLatin1String(operador), QString::fromUtf8(c.texto));
                if (QLatin1String(operador) == QLatin1String("Contendo")) {
                    EXPECT_EQ(achadas, c.siglas);
                } else {
                    // Never more than the rows that hold the text.
                    for (const QString& s : achadas)
                        EXPECT_TRUE(c.siglas.contains(s)) << s.toStdString();
                }
            }
        }
        EXPECT_EQ(ask(QStringLiteral("SELECT coalesce(to_regclass('pg_temp.invadida')::text, "
                                     "'nenhuma')")),
                  QStringLiteral("nenhuma"));
    }
}

TEST_F(InjecaoPesquisa, HostileColumnNamesStayIdentifiers) {
    const QString sql = QStringLiteral(
        "select d.sigla, d.descricao AS \"a\"\" OR 1=1 --\", d.descricao AS \"x\\\"\" \"\"; "
        "DROP TABLE zenta_pec.destino_abate; --\" from zenta_pec.destino_abate d");
    for (const char* scs : {"on", "off"}) {
        modulo.exec(QStringLiteral("SET standard_conforming_strings = %1").arg(QLatin1String(scs)));
        EXPECT_EQ(procura(sql, QStringLiteral("a\" OR 1=1 --"), OpcaoCaixa::Maiusculas,
                          QStringLiteral("Contendo"), QStringLiteral("bov")),
                  QStringList({"BOV"}));
        EXPECT_EQ(procura(sql, QStringLiteral("x\\\" \"; DROP TABLE zenta_pec.destino_abate; --"),
                          OpcaoCaixa::Identico, QStringLiteral("Iniciado"), QStringLiteral("Su")),
                  QStringList({"SUI"}));
    }
    EXPECT_EQ(ask(QStringLiteral("SELECT count(*) FROM zenta_pec.destino_abate")),
              QStringLiteral("5"));
}

TEST_F(InjecaoPesquisa, NumberAndDateColumnsTakeTheTextOperators) {
    struct Caso {
        const char* coluna;
        OpcaoCaixa caixa;
        const char* operador;
        const char* texto;
        QStringList siglas;
    };
    const Caso casos[] = {
        {"id_destino_abate", OpcaoCaixa::Identico, "Contendo", "3", {"SUI"}},
        {"id_destino_abate", OpcaoCaixa::Maiusculas, "Iniciado", "4", {"OVI"}},
        {"id_destino_abate", OpcaoCaixa::Minusculas, "Finalizado", "5", {"BAR"}},
        {"id_destino_abate", OpcaoCaixa::Identico, "=", "2", {"BUB"}},
        {"id_destino_abate", OpcaoCaixa::Identico, ">", "3", {"BAR", "OVI"}},
        // Printed as Oracle prints numbers: no trailing zeros of the column's scale.
        {"peso", OpcaoCaixa::Identico, "Finalizado", "21", {"BUB"}},
        {"peso", OpcaoCaixa::Identico, "Finalizado", ".5", {"BAR", "BOV", "SUI"}},
        {"peso", OpcaoCaixa::Maiusculas, "Contendo", "1.5", {"SUI"}},
        {"peso", OpcaoCaixa::Identico, "<", "21", {"BOV"}},
        // Dates as the session reads and prints them: dd/mm/yyyy.
        {"dia", OpcaoCaixa::Identico, "Iniciado", "13/12", {"SUI"}},
        {"dia", OpcaoCaixa::Identico, "Contendo", "/12/2026", {"BAR", "BOV", "BUB", "OVI", "SUI"}},
        {"dia", OpcaoCaixa::Maiusculas, "Finalizado", "15/12/2026", {"BAR"}},
        {"dia", OpcaoCaixa::Identico, "=", "12/12/2026", {"BUB"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.coluna) + " " + c.operador + " " + c.texto);
        EXPECT_EQ(procura(kDestinos, QLatin1String(c.coluna), c.caixa, QLatin1String(c.operador),
                          QString::fromUtf8(c.texto)),
                  c.siglas);
    }
}

// Idêntico with a comparison word keeps a column's kind: what the server could not read as a
// number or a date is refused with the module's message, never with the server's.
TEST_F(InjecaoPesquisa, TextThatIsNoNumberOrDateIsRefusedBeforeTheServerSeesIt) {
    struct Caso {
        const char* coluna;
        const char* operador;
        const char* texto;
        const char* recusa;  // start of the message, or null: these rows
        QStringList siglas;
    };
    const Caso casos[] = {
        {"id_destino_abate", "=", "abc", "\"abc\" não é um número", {}},
        {"id_destino_abate", ">", "3x", "\"3x\" não é um número", {}},
        {"id_destino_abate", "<>", "", "Informe um número", {}},
        {"peso", "<", "1.234,5", "\"1.234,5\" não é um número", {}},
        {"dia", "=", "31/02/2026", "\"31/02/2026\" não é uma data", {}},
        {"dia", ">", "ontem", "\"ontem\" não é uma data", {}},
        // Numbers with a decimal comma or point, on integer and decimal columns alike.
        {"id_destino_abate", ">", "3,5", nullptr, {"BAR", "OVI"}},
        {"peso", "=", "21,0", nullptr, {"BUB"}},
        {"peso", "<", " 21 ", nullptr, {"BOV"}},
        {"dia", "=", "12/12/2026 00:00", nullptr, {"BUB"}},
        {"dia", "<", "12/12/2026", nullptr, {"BOV"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.coluna) + " " + c.operador + " " + c.texto);
        try {
            const QStringList achadas =
                procura(kDestinos, QLatin1String(c.coluna), OpcaoCaixa::Identico,
                        QLatin1String(c.operador), QString::fromUtf8(c.texto));
            EXPECT_EQ(c.recusa, nullptr) << "not refused";
            EXPECT_EQ(achadas, c.siglas);
        } catch (const ModuleError& e) {
            ASSERT_NE(c.recusa, nullptr) << e.message().toStdString();
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.recusa)))
                << e.message().toStdString();
        }
    }
    // A list without rows: its columns' kinds are unknown, and they are compared as text.
    EXPECT_EQ(procura(kDestinos + QStringLiteral(" where false"), QStringLiteral("dia"),
                      OpcaoCaixa::Identico, QStringLiteral("="), QStringLiteral("abc")),
              QStringList());
}

}  // namespace
}  // namespace desossa
