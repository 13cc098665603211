/*
 * Runs the IN-list, server clock and company logo routines against a scratch database. The base
 * fixture creates the database and then connects a module to it; the routines take no connection
 * argument and depend on the published Global_Library. IN-list results are read back through the
 * module's own connection, because another session does not see those rows. The logo tests store
 * their bytes through the admin connection and let the routine read them through the module.
 */
#include "ConnectedModule.h"
#include "data/U_Routines.h"
#include "engine/core/Currency.h"
#include "engine/core/ModuleError.h"
#include "engine/sql/DbQuery.h"
#include "support/TestCluster.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QSqlQuery>
#include <QtEndian>

namespace desossa {
namespace {

using test::ConnectedModule;
using test::ScratchDatabase;

// One IN-list row as the module's session sees it.
struct LinhaClausula {
    QVariant numero, data, caracter;
};

class RoutinesTest : public ::testing::Test {
protected:
    RoutinesTest() : banco("routines"), modulo(banco.connectionText()) {}

    // Reads a key's rows through the module's session. Sorting by all three value columns gives
    // two keys with equal contents the same row order, whatever the order of insertion, which
    // mesmasLinhas relies on.
    QList<LinhaClausula> linhas(int chave) {
        DbQuery q(modulo.connection());
        q.setSql(
            QStringLiteral("select numero, data, caracter from zenta.clausula_in "
                           "where chave = :chave order by numero, data, caracter"));
        q.bind(QStringLiteral("chave"), chave);
        q.exec();
        QList<LinhaClausula> out;
        while (q.next()) out.append({q.value(0), q.value(1), q.value(2)});
        return out;
    }

    // The declaration order matters: the database must exist before the module connects, and since
    // members are destroyed in reverse, the module is gone before the database is.
    ScratchDatabase banco;
    ConnectedModule modulo;
};

enum class Coluna { Numero, Data, Caracter };

// One value, the column it must land in and what is read back. The last may differ in type from
// the input: the int 1234 is expected as the double 1234.0, and a date as midnight of that day.
struct KindCase {
    const char* nome;
    QVariant valor;
    Coluna coluna;
    QVariant esperado;
};

TEST_F(RoutinesTest, InsereClausulaInChoosesTheColumnByTheValuesKind) {
    const QDateTime quando(QDate(2024, 2, 1), QTime(13, 45, 10));
    // Currency counts ten-thousandths, so the raw 123456 is expected as 12.3456.
    const KindCase casos[] = {
        {"int32", 1234, Coluna::Numero, 1234.0},
        {"int16", QVariant::fromValue<short>(-7), Coluna::Numero, -7.0},
        {"uint8", QVariant::fromValue<uchar>(200), Coluna::Numero, 200.0},
        {"float", QVariant::fromValue<float>(2.5f), Coluna::Numero, 2.5},
        {"double", 1234567.125, Coluna::Numero, 1234567.125},
        {"currency", QVariant::fromValue(Currency{123456}), Coluna::Numero, 12.3456},
        {"datetime", quando, Coluna::Data, quando},
        {"date", QDate(2024, 2, 29), Coluna::Data, QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {"string", QStringLiteral("MI"), Coluna::Caracter, QStringLiteral("MI")},
        {"unicode string", QStringLiteral("Açougue"), Coluna::Caracter, QStringLiteral("Açougue")},
        {"8-bit string", QByteArray("EXP"), Coluna::Caracter, QStringLiteral("EXP")},
    };
    // Each case takes the next key from 10 up, so exactly one row can be demanded without clearing
    // in between.
    int chave = 10;
    for (const KindCase& c : casos) {
        SCOPED_TRACE(c.nome);
        InsereClausulaIn(chave, c.valor);
        const auto rows = linhas(chave);
        ASSERT_EQ(rows.size(), 1);
        const LinhaClausula& r = rows.first();
        // The three checks together demand that the expected column is filled and the other two
        // are null. For a date, numero and caracter must be null and data must not.
        EXPECT_EQ(r.numero.isNull(), c.coluna != Coluna::Numero);
        EXPECT_EQ(r.data.isNull(), c.coluna != Coluna::Data);
        EXPECT_EQ(r.caracter.isNull(), c.coluna != Coluna::Caracter);
        switch (c.coluna) {
            case Coluna::Numero:
                EXPECT_DOUBLE_EQ(r.numero.toDouble(), c.esperado.toDouble());
                break;
            case Coluna::Data:
                EXPECT_EQ(r.data.toDateTime(), c.esperado.toDateTime());
                break;
            case Coluna::Caracter:
                EXPECT_EQ(r.caracter.toString(), c.esperado.toString());
                break;
        }
        ++chave;
    }
}

TEST_F(RoutinesTest, CurrencyIsStoredExactlyAndEightBitTextsAreWindows1252) {
    // Raw ten-thousandths with their text: 12345 is 1.2345, and -5000 is -0.5000, where the sign
    // must survive a whole part of zero. 922337203685477 splits into 92233720368 and 5477.
    const std::pair<qint64, const char*> moedas[] = {{12345, "1.2345"},
                                                     {-5000, "-0.5000"},
                                                     {1, "0.0001"},
                                                     {922337203685477, "92233720368.5477"}};
    for (const auto& [valor, texto] : moedas) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(Currency{valor}.toDecimalText(), QString::fromLatin1(texto));
        // Key 30 is reused by every case, and the query below takes the first row it gets, so the
        // previous amount must go first.
        LimpaClausulaIn(30);
        InsereClausulaIn(30, QVariant::fromValue(Currency{valor}));
        DbQuery q(modulo.connection());
        // The server turns the stored number into text, so the digits are compared without passing
        // through a floating-point value in the client.
        q.setSql(QStringLiteral(
            "select cast(numero as varchar) from zenta.clausula_in where chave = 30"));
        q.exec();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QString::fromLatin1(texto));
    }
    // In Windows-1252 the bytes 80, 96 and E7 are the euro sign, the en dash and ç. Read as
    // Latin-1, the first two would become control characters.
    InsereClausulaIn(31, QByteArray("A\x80\x96\xe7"));
    ASSERT_EQ(linhas(31).size(), 1);
    EXPECT_EQ(linhas(31).first().caracter.toString(), QStringLiteral("A€–ç"));
}

TEST_F(RoutinesTest, InsereClausulaInRefusesEveryOtherKindBeforeRunning) {
    // Neither a similar type nor a usual one is enough: short and uchar are accepted in the test
    // above while ushort and signed char are refused here, and an int or string that is null is
    // refused as well.
    const std::pair<const char*, QVariant> casos[] = {
        {"empty", QVariant()},
        {"null int", QVariant(QMetaType::fromType<int>())},
        {"null string", QVariant(QMetaType::fromType<QString>())},
        {"bool", true},
        {"int8", QVariant::fromValue<signed char>(5)},
        {"char", QVariant::fromValue<char>('a')},
        {"uint16", QVariant::fromValue<ushort>(5)},
        {"uint32", QVariant::fromValue<uint>(5)},
        {"int64", QVariant::fromValue<qint64>(5)},
        {"uint64", QVariant::fromValue<quint64>(5)},
        {"list", QVariantList{1, 2}},
        {"string list", QStringList{QStringLiteral("MI")}},
        {"char16", QVariant::fromValue(QChar(u'M'))},
        {"time", QTime(10, 0)},
    };
    for (const auto& [nome, valor] : casos) {
        SCOPED_TRACE(nome);
        try {
            InsereClausulaIn(1, valor);
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the remaining kinds are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const ModuleError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Tipo de dado inválido!"));
        }
    }
    // All cases used key 1, so one empty read covers them all.
    EXPECT_TRUE(linhas(1).isEmpty());
}

TEST_F(RoutinesTest, LimpaClausulaInRemovesOneKeyOnly) {
    LimpaClausulaIn(5);  // no rows: no error
    InsereClausulaIn(5, 1);
    InsereClausulaIn(5, 2);
    InsereClausulaIn(6, QStringLiteral("MI"));
    LimpaClausulaIn(5);
    EXPECT_TRUE(linhas(5).isEmpty());
    // Key 6 was filled before the second clearing of key 5, so its surviving row shows that the
    // delete is limited to the key given.
    EXPECT_EQ(linhas(6).size(), 1);
}

TEST_F(RoutinesTest, InListRowsStayWithTheirSession) {
    // This has to come before outro is built, because the routine writes through the library
    // published at the time of the call.
    InsereClausulaIn(1, 42);
    ConnectedModule outro(banco.connectionText());  // now the module's Global_Library
    DbQuery q(outro.connection());
    q.setSql(QStringLiteral("select count(*) from zenta.clausula_in where chave = 1"));
    q.exec();
    ASSERT_TRUE(q.next());
    // Both modules are connected to the same database, so a count of 0 comes from the separation
    // of sessions and not from a separate store.
    EXPECT_EQ(q.value(0).toInt(), 0);
}

TEST_F(RoutinesTest, DataHoraServidorIsTheServersClockInWholeSeconds) {
    // The stand-in's clock can be shifted per session: the routine must report the server's
    // time, not the workstation's.
    modulo.exec(
        QStringLiteral("SELECT set_config('zenta.deslocamento_relogio', '3 hours', false)"));
    const QDateTime servidor = DataHoraServidor();
    const QDateTime local = QDateTime::currentDateTime();
    ASSERT_TRUE(servidor.isValid());
    EXPECT_EQ(servidor.time().msec(), 0);
    // Positive when the server is ahead. The shift of 3 hours is 10800 seconds, and the accepted
    // range of 10681 to 10919 leaves just under two minutes either way for the time between the
    // two readings.
    const qint64 diferenca = local.secsTo(servidor);
    EXPECT_GT(diferenca, 3 * 3600 - 120);
    EXPECT_LT(diferenca, 3 * 3600 + 120);
}

TEST_F(RoutinesTest, DataHoraServidorWithoutGlobalLibraryIsAnError) {
    // Kept so that the fixture's module is published again afterwards. EXPECT_THROW does not leave
    // the test when nothing is thrown, so the restoring line is still reached.
    TGlobal_Library* salvo = Global_Library;
    Global_Library = nullptr;
    EXPECT_THROW(DataHoraServidor(), ModuleError);
    EXPECT_THROW(LimpaClausulaIn(1), ModuleError);
    Global_Library = salvo;
}

// Encodes a 3 by 2 image of one colour as BMP bytes in memory. The unequal sides let a size check
// tell width from height.
QByteArray bmp(const QColor& cor) {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(cor);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Puts an 8-byte little-endian header before the body: count at offset 0, type at 2 and length at
// 4. Count 1 with type 0x0100 starts with the bytes 01 00 00 01. The length is a parameter of its
// own so that a test can state a wrong one.
QByteArray comCabecalho(const QByteArray& corpo, quint16 count, quint16 tipo, qint64 tamanho) {
    QByteArray h(8, '\0');
    qToLittleEndian<quint16>(count, h.data());
    qToLittleEndian<quint16>(tipo, h.data() + 2);
    qToLittleEndian<quint32>(quint32(tamanho), h.data() + 4);
    return h + corpo;
}

// Adds company 1 to the scratch database. Its row must exist before gravaLogo runs, since that is
// an update and would otherwise change nothing.
class LogotipoTest : public RoutinesTest {
protected:
    void SetUp() override {
        banco.exec(QStringLiteral(
            "insert into zenta_fis.empresa (codigo_empresa, nome) values (1, 'Frigorífico')"));
    }
    void gravaLogo(const QByteArray& bytes) {
        QSqlQuery q(banco.admin());
        q.prepare(
            QStringLiteral("update zenta_fis.empresa set logotipo = ? where codigo_empresa = 1"));
        q.addBindValue(bytes);
        test::expectOk(q.exec(), q);
    }
};

TEST_F(LogotipoTest, NullLogoGivesNoImage) {
    // SetUp inserts the company without naming logotipo, and nothing is stored here.
    EXPECT_TRUE(LogotipoEmpresa().isNull());
}

TEST_F(LogotipoTest, MissingCompanyGivesNoImage) {
    // The image is stored for company 1 while the module is set to 99, so getting an image would
    // mean that the wrong company's row was read.
    Global_Library->SetEmpresa(99);
    gravaLogo(bmp(Qt::red));
    EXPECT_TRUE(LogotipoEmpresa().isNull());
}

TEST_F(LogotipoTest, BareBitmapLoads) {
    gravaLogo(bmp(Qt::red));
    const QImage logo = LogotipoEmpresa();
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(logo.size(), QSize(3, 2));
    EXPECT_EQ(QColor(logo.pixel(0, 0)), QColor(Qt::red));
}

TEST_F(LogotipoTest, LegacyHeaderIsSkippedOnlyWhenAllThreeFieldsMatch) {
    const QByteArray corpo = bmp(Qt::blue);
    // The matching header: count 1, type 0x0100 and the exact length of the body that follows.
    gravaLogo(comCabecalho(corpo, 1, 0x0100, corpo.size()));
    const QImage logo = LogotipoEmpresa();
    ASSERT_FALSE(logo.isNull());
    // Pixel (2, 1) is the corner opposite the origin in a 3 by 2 image.
    EXPECT_EQ(QColor(logo.pixel(2, 1)), QColor(Qt::blue));

    // A header that does not match in full is read as part of the file, which then is no bitmap.
    for (const QByteArray& quase : {comCabecalho(corpo, 2, 0x0100, corpo.size()),
                                    comCabecalho(corpo, 1, 0x0200, corpo.size()),
                                    comCabecalho(corpo, 1, 0x0100, corpo.size() + 1)}) {
        // Each variant spoils a single field: count 2, type 0x0200, or a length one byte too
        // large.
        gravaLogo(quase);
        EXPECT_TRUE(LogotipoEmpresa().isNull());
    }
}

TEST_F(LogotipoTest, BytesThatAreNoBitmapGiveNoImage) {
    gravaLogo(QByteArray("not a bitmap at all"));
    EXPECT_TRUE(LogotipoEmpresa().isNull());
    gravaLogo(QByteArray());
    EXPECT_TRUE(LogotipoEmpresa().isNull());
}

TEST_F(LogotipoTest, DatabaseErrorsAreSwallowed) {
    gravaLogo(bmp(Qt::red));
    // The stored logo is valid, so the missing image can only come from the closed connection.
    modulo.connection().close();
    EXPECT_NO_THROW({ EXPECT_TRUE(LogotipoEmpresa().isNull()); });
}

TEST(BitmapFromBlob, ShortBlobsAreReadFromTheStart) {
    EXPECT_TRUE(bitmapFromBlob(QByteArray()).isNull());
    // These four bytes are the count 1 and type 0x0100 of a matching header, but the length field
    // is absent. The size is passed explicitly because the literal contains zero bytes, and the
    // text constructor would stop after the first byte.
    EXPECT_TRUE(bitmapFromBlob(QByteArray("\x01\x00\x00\x01", 4)).isNull());
}

}  // namespace
}  // namespace desossa

namespace desossa {
namespace {

// Compares position by position, so both lists must be in the same order, as linhas returns them.
bool mesmasLinhas(const QList<LinhaClausula>& a, const QList<LinhaClausula>& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].numero != b[i].numero || a[i].data != b[i].data || a[i].caracter != b[i].caracter)
            return false;
    }
    return true;
}

// A key's values in one statement per kind store what one insert per value stores, the texts
// an array's text must escape included.
TEST_F(RoutinesTest, InsereClausulaInListaStoresWhatOneInsertPerValueStores) {
    const QDateTime quando(QDate(2024, 2, 1), QTime(13, 45, 10));
    // The last texts hold what has a meaning in a PostgreSQL array literal: quotes, backslashes,
    // braces, commas, the bare word NULL, and spaces at the ends, which are dropped unless quoted.
    const QVariantList valores{
        1234,
        QVariant::fromValue<short>(-7),
        QVariant::fromValue<uchar>(200),
        QVariant::fromValue<float>(2.5f),
        1234567.125,
        -0.5,
        QVariant::fromValue(Currency{123456}),
        quando,
        QDate(2024, 2, 29),
        QStringLiteral("MI"),
        QStringLiteral("Açougue"),
        QByteArray("A\x80\x96\xe7"),
        QStringLiteral("aspas \" e \\ barra"),
        QStringLiteral("{chaves},vírgula"),
        QStringLiteral("NULL"),
        QStringLiteral(" espaços "),
        QStringLiteral("'apóstrofo'"),
    };
    for (const QVariant& v : valores) InsereClausulaIn(40, v);
    insereClausulaInLista(41, valores);
    // Checked separately, because two lists that both lost the same row would still compare equal.
    EXPECT_EQ(linhas(41).size(), valores.size());
    EXPECT_TRUE(mesmasLinhas(linhas(41), linhas(40)));
    insereClausulaInLista(42, {});
    EXPECT_TRUE(linhas(42).isEmpty());
}

TEST_F(RoutinesTest, InsereClausulaInListaRefusesBeforeRunningAndStopsBetweenStatements) {
    try {
        // The refused value comes last, so checking values one by one while inserting would leave
        // rows for 1 and 2 behind.
        insereClausulaInLista(43, {1, 2, true});
        ADD_FAILURE() << "accepted";
    } catch (const ModuleError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Tipo de dado inválido!"));
    }
    EXPECT_TRUE(linhas(43).isEmpty());

    QVariantList muitos;
    // The <= makes one value more than fits in a statement, the smallest list that needs two.
    for (int i = 0; i <= kClausulaInPorComando; ++i) muitos << i;
    int comandos = 0;
    // The callback is what runs each statement, so it has to call exec itself; here it also counts
    // the statements.
    insereClausulaInLista(44, muitos, [&](DbQuery& q) {
        ++comandos;
        q.exec();
    });
    EXPECT_EQ(comandos, 2);
    EXPECT_EQ(linhas(44).size(), muitos.size());

    // A type of the test's own, so that only the callback's throw can satisfy the check.
    struct Parou {};
    comandos = 0;
    EXPECT_THROW(insereClausulaInLista(45, muitos,
                                       [&](DbQuery& q) {
                                           // Thrown before exec, so the second statement is never
                                           // run.
                                           if (++comandos == 2) throw Parou{};
                                           q.exec();
                                       }),
                 Parou);
    // The first statement's rows stay in place: stopping does not undo what has already run.
    EXPECT_EQ(linhas(45).size(), kClausulaInPorComando);
}

}  // namespace
}  // namespace desossa
