#pragma once

#include <gtest/gtest.h>
#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStringList>

// Readers of exported files for the tests: the workbook through openpyxl, CSV as a spreadsheet
// splits it.
namespace desossa::test {

// Reads a workbook back with a real reader: per sheet its name, frozen cell, filter range and
// every cell as [value, type, number format, bold].
inline const char* const kReadWorkbook = R"py(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
out = []
for sheet in book.worksheets:
    rows = [[[c.value.isoformat() if c.is_date and c.value is not None else c.value,
              'd' if c.is_date else c.data_type, c.number_format, bool(c.font.b)]
             for c in row] for row in sheet.iter_rows()]
    out.append({'name': sheet.title, 'freeze': sheet.freeze_panes,
                'filter': sheet.auto_filter.ref, 'rows': rows})
print(json.dumps(out))
)py";

inline QJsonArray readWorkbook(const QString& path) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(kReadWorkbook), path});
    python.waitForFinished(60000);
    const QByteArray out = python.readAllStandardOutput();
    if (python.exitCode() != 0) ADD_FAILURE() << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(out).array();
}

inline QByteArray exportedBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fields of one CSV text, as a spreadsheet splits them: ';' between fields, "..." quoting.
inline QList<QStringList> parseCsv(const QString& text) {
    QList<QStringList> rows{{}};
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u';') {
            rows.last() << field;
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            rows.last() << field;
            field.clear();
            rows.append(QStringList());
            ++i;
        } else {
            field += c;
        }
    }
    if (!field.isEmpty() || !rows.last().isEmpty()) rows.last() << field;
    if (rows.last().isEmpty()) rows.removeLast();
    return rows;
}

}  // namespace desossa::test
