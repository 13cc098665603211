/*
 * Reads the text of the filter memos: splits it into lines, trims it and converts a value to an
 * integer. The functions are independent of each other and keep no state except the compiled
 * line-break pattern.
 */
#include "reports/TextoMemo.h"

#include "engine/core/ModuleError.h"

#include <QRegularExpression>
#include <limits>

namespace desossa {

QStringList linhasDoMemo(const QString& texto) {
    // "\r\n" comes first in the pattern, or a Windows line break would count as two and add an
    // empty line.
    static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
    QStringList linhas = texto.split(quebra);
    // One empty last part is dropped, so "a\n\nb\n" gives "a", "" and "b", and an empty text gives
    // no lines.
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    return linhas;
}

QString apara(const QString& t) {
    qsizetype inicio = 0;
    qsizetype fim = t.size();
    // Control characters and every kind of blank (tab, no-break space from a paste).
    const auto branco = [](QChar c) { return c.unicode() <= u' ' || c.isSpace(); };
    while (inicio < fim && branco(t[inicio])) ++inicio;
    while (fim > inicio && branco(t[fim - 1])) --fim;
    return t.mid(inicio, fim - inicio);
}

int paraInteiro(const QString& t) {
    const auto invalido = [&t] {
        return ModuleError(QStringLiteral("'%1' is not a valid integer value").arg(t));
    };
    qsizetype i = 0;
    while (i < t.size() && t[i] == u' ') ++i;
    bool negativo = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) negativo = t[i++] == u'-';
    if (i >= t.size()) throw invalido();
    qint64 valor = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9') throw invalido();
        valor = valor * 10 + (c - u'0');
        // Tested at each digit, so the 64-bit value cannot overflow however long the text is. One
        // above the maximum passes here because -2147483648 is valid; without the minus sign it is
        // refused below.
        if (valor > qint64(std::numeric_limits<int>::max()) + 1) throw invalido();
    }
    if (negativo) valor = -valor;
    if (valor > std::numeric_limits<int>::max()) throw invalido();
    return int(valor);
}

}  // namespace desossa
