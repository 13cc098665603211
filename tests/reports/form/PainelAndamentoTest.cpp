// The progress strip writes Brazilian numbers whatever locale the host program runs under.
#include "reports/AndamentoRelatorio.h"
#include "reports/form/PainelAndamento.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>

namespace desossa::test {
namespace {

TEST(PainelAndamento, WritesBrazilianNumbersUnderTheHostsLocale) {
    const QLocale antes;
    // The C locale writes a decimal point, so a panel that followed the default locale would show
    // "0.0 s" and miss the pattern's comma.
    QLocale::setDefault(QLocale::c());
    AndamentoRelatorio andamento;
    andamento.entra(AndamentoRelatorio::Fase::Producao);
    PainelAndamento painel(nullptr);
    painel.mostra(andamento);
    QStringList textos;
    for (const QLabel* label : painel.findChildren<QLabel*>()) textos << label->text();
    // The default locale is process-wide: it is put back before the check so that later tests do
    // not inherit it.
    QLocale::setDefault(antes);
    const QRegularExpression tempo(QStringLiteral("^0 linhas lidas — \\d+,\\d s$"));
    EXPECT_EQ(textos.filter(tempo).size(), 1) << textos.join(QLatin1Char('|')).toStdString();
}

}  // namespace
}  // namespace desossa::test
