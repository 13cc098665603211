#pragma once

#include "RowTable.h"
#include "engine/report/ReportDefinition.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <vector>

namespace desossa::test {

// A report of `pages` pages, each holding one word naming it: "Folha1", "Folha2", ...
struct NumberedPages {
    RowTable table{{"FOLHA"}, {}};
    report::Report report;

    explicit NumberedPages(int pages) {
        for (int i = 1; i <= pages; ++i) table.append({QStringLiteral("Folha%1").arg(i)});
        report.dataSource = &table;
        report::Group& group = report.addGroup(QStringLiteral("folha"), QStringLiteral("FOLHA"));
        group.newPage = true;
        group.header.height = 5;
        group.header.addDataText(QStringLiteral("folha"), {0, 0, 40, 5}, QStringLiteral("FOLHA"));
        report.detail.height = 1;
    }
};

// The words NumberedPages puts on the given pages, in that order.
inline QStringList folhas(const std::vector<int>& pages) {
    QStringList out;
    for (const int page : pages) out << QStringLiteral("Folha%1").arg(page);
    return out;
}

// The words of each page of a PDF file, as pdftotext reads them.
inline QStringList pdfPageTexts(const QString& path) {
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    text.waitForFinished(60000);
    QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    for (QString& page : pages) page = page.simplified();
    return pages;
}

inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace desossa::test
