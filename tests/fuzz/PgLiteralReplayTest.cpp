// What the literal writer writes, executed by the server, reads back as the input: the
// committed fuzz corpus and a few thousand seeded random strings, with
// standard_conforming_strings on and off.
#include "engine/sql/PgLiteral.h"
#include "support/TestCluster.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace desossa {
namespace {

QStringList corpus() {
    QStringList texts;
    for (const QFileInfo& f :
         QDir(QStringLiteral(DESOSSA_FUZZ_CORPUS "/pg_literal")).entryInfoList(QDir::Files)) {
        QFile file(f.filePath());
        if (file.open(QIODevice::ReadOnly)) {
            const QString text = QString::fromUtf8(file.readAll());
            if (!text.contains(QChar(0))) texts << text;
        }
    }
    return texts;
}

// Strings heavy in what a literal must survive: quotes, backslashes, line ends, controls,
// accented letters, characters beyond the BMP.
QStringList aleatorias(int quantas) {
    static const char32_t kParticulares[] = {U'\'',   U'\\',   U'"', U'\n', U'\r', U'\t',
                                             U'%',    U'_',    U'$', U':',  U';',  U'-',
                                             U'\x01', U'\x7f', U'Á', U'ç',  U'€',  U'\U0001F402'};
    QRandomGenerator gerador(20261215);
    QStringList textos;
    for (int i = 0; i < quantas; ++i) {
        QString s;
        const int tamanho = gerador.bounded(24);
        for (int j = 0; j < tamanho; ++j) {
            const char32_t c = gerador.bounded(3) == 0
                                   ? kParticulares[gerador.bounded(int(std::size(kParticulares)))]
                                   : char32_t(gerador.bounded(0x20, 0x7f));
            s += QString::fromUcs4(&c, 1);
        }
        textos << s;
    }
    return textos;
}

TEST(PgLiteralReplay, TheServerReadsBackWhatWasWritten) {
    test::ScratchDatabase banco(QStringLiteral("literal"));
    QSqlDatabase db = banco.admin();
    QSqlQuery q(db);
    const QStringList textos = corpus() + aleatorias(3000);
    ASSERT_GT(textos.size(), 3000);
    for (const char* scs : {"on", "off"}) {
        ASSERT_TRUE(
            q.exec(QStringLiteral("SET standard_conforming_strings = %1").arg(QLatin1String(scs))));
        // Fifty literals per statement keep the round trips few.
        for (qsizetype inicio = 0; inicio < textos.size(); inicio += 50) {
            const QStringList lote = textos.mid(inicio, 50);
            QStringList colunas;
            for (const QString& t : lote) colunas << pgLiteral(t);
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT ") + colunas.join(u',')))
                << q.lastError().text().toStdString();
            ASSERT_TRUE(q.next());
            for (int i = 0; i < lote.size(); ++i)
                EXPECT_EQ(q.value(i).toString(), lote.at(i))
                    << "scs " << scs << ": " << colunas.at(i).toStdString();
        }
    }
}

}  // namespace
}  // namespace desossa
