/*
 * Runs pdftotext on a PDF and turns its bounding-box output into one list of words per page, with
 * positions in points. The tool has to be on the PATH: if it can't run, the output is empty and so
 * is the returned list.
 */
#pragma once

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace desossa::test {

struct Word {
    QString text;
    double xMin, yMin, xMax, yMax;  // in pt
};

// Words per page as pdftotext -bbox finds them.
inline QList<QList<Word>> pdfWords(const QString& pdf) {
    QProcess process;
    process.start("pdftotext", {"-bbox", pdf, "-"});
    process.waitForFinished(60000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    QList<QList<Word>> pages;
    static const QRegularExpression pageStart("<page ");
    static const QRegularExpression wordRe(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">"
        "([^<]*)</word>");
    const QStringList parts = html.split(pageStart);
    // The part before the first page tag is the document head, so a PDF of 4 pages gives 5 parts
    // and the loop starts at 1.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        QList<Word> words;
        auto it = wordRe.globalMatch(parts[i]);
        while (it.hasNext()) {
            const auto m = it.next();
            QString text = m.captured(5);
            text.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">");
            words.append({text, m.captured(1).toDouble(), m.captured(2).toDouble(),
                          m.captured(3).toDouble(), m.captured(4).toDouble()});
        }
        pages.append(words);
    }
    return pages;
}

}  // namespace desossa::test
