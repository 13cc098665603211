/*
 * Reads exported files back by means other than the exporter, so that tests compare against what
 * another program would see. The workbook readers are Python scripts held as text: runReader()
 * hands one to python3 together with the file's path and turns the JSON it prints into an array.
 * CSV is split here in C++ from text that is already decoded, so the caller removes the byte order
 * mark first. One script needs openpyxl; the chart script gets by with Python's standard library.
 */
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

// The workbook's charts, read from its XML in file order: per chart its kind ("col" for
// columns, "pie"), title, series (name, categories and values as range formulas) and the cells
// its drawing anchor spans ([from column, from row, to column, to row], 0-based).
inline const char* const kReadCharts = R"py(
import json, re, sys, zipfile
import xml.etree.ElementTree as ET
C = '{http://schemas.openxmlformats.org/drawingml/2006/chart}'
A = '{http://schemas.openxmlformats.org/drawingml/2006/main}'
X = '{http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing}'
R = '{http://schemas.openxmlformats.org/officeDocument/2006/relationships}'
P = '{http://schemas.openxmlformats.org/package/2006/relationships}'
book = zipfile.ZipFile(sys.argv[1])
names = book.namelist()
def numbered(pattern):
    found = [n for n in names if re.match(pattern, n)]
    return sorted(found, key=lambda n: int(re.search(r'(\d+)\.xml$', n).group(1)))
anchors = {}
for drawing in numbered(r'xl/drawings/drawing\d+\.xml$'):
    rels = ET.fromstring(book.read(drawing.replace('drawings/', 'drawings/_rels/') + '.rels'))
    targets = {r.get('Id'): 'xl/' + r.get('Target').replace('../', '') for r in rels.iter(P + 'Relationship')}
    for anchor in ET.fromstring(book.read(drawing)):
        chart = anchor.find('.//' + C + 'chart')
        if chart is None:
            continue
        cell = lambda e: [int(e.find(X + 'col').text), int(e.find(X + 'row').text)]
        anchors[targets[chart.get(R + 'id')]] = cell(anchor.find(X + 'from')) + cell(anchor.find(X + 'to'))
out = []
for name in numbered(r'xl/charts/chart\d+\.xml$'):
    root = ET.fromstring(book.read(name))
    plot = root.find(C + 'chart/' + C + 'plotArea')
    bar = plot.find(C + 'barChart')
    kind = 'pie' if plot.find(C + 'pieChart') is not None else (
        bar.find(C + 'barDir').get('val') if bar is not None else 'other')
    title = root.find(C + 'chart/' + C + 'title')
    def ref(series, path):
        found = series.find(path)
        return found.text if found is not None else None
    out.append({'file': name, 'kind': kind,
                'title': ''.join(t.text or '' for t in title.iter(A + 't')) if title is not None else '',
                'series': [{'name': ref(s, C + 'tx/' + C + 'strRef/' + C + 'f'),
                            'categories': ref(s, C + 'cat/' + C + 'numRef/' + C + 'f') or
                                          ref(s, C + 'cat/' + C + 'strRef/' + C + 'f'),
                            'values': ref(s, C + 'val/' + C + 'numRef/' + C + 'f')}
                           for s in plot.iter(C + 'ser')],
                'anchor': anchors.get(name)})
print(json.dumps(out))
)py";

// With -c the path arrives in the script as sys.argv[1]. A script that exits with an error fails
// the test but does not stop it, so callers check the size of the array before they index into it.
inline QJsonArray runReader(const char* script, const QString& path) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(script), path});
    // Waits up to 60 seconds; the exit code and the complete output are there only once the
    // process has finished.
    python.waitForFinished(60000);
    const QByteArray out = python.readAllStandardOutput();
    // The script's traceback goes into the failure, as the empty array returned would not tell
    // what went wrong.
    if (python.exitCode() != 0) ADD_FAILURE() << python.readAllStandardError().toStdString();
    // Output that is not valid JSON gives a null document, whose array() is empty.
    return QJsonDocument::fromJson(out).array();
}

inline QJsonArray readWorkbook(const QString& path) {
    return runReader(kReadWorkbook, path);
}

// Charts are ordered by the number in their file name, not by its text, so chart2 comes before
// chart10.
inline QJsonArray readCharts(const QString& path) {
    return runReader(kReadCharts, path);
}

inline QByteArray exportedBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives the same empty result as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fields of one CSV text, as a spreadsheet splits them: ';' between fields, "..." quoting.
inline QList<QStringList> parseCsv(const QString& text) {
    // Starts with one empty row and gains another at each line end, so rows.last() is valid
    // throughout the loop.
    QList<QStringList> rows{{}};
    QString field;
    // While this is set, semicolons and line breaks belong to the field instead of ending it.
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Has to be tested before the closing quote: in "a""b" the pair stands for one quote
            // inside the field, and the extra step skips its second half.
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
            // Only CR LF outside quotes ends a row; a lone LF there would become part of the
            // field.
            rows.last() << field;
            field.clear();
            rows.append(QStringList());
            ++i;
        } else {
            field += c;
        }
    }
    // The last field has no separator after it. For "a;b" the row holds a and the pending field is
    // b; for "a;" the field is empty, but the row is not, so the empty last field still counts.
    if (!field.isEmpty() || !rows.last().isEmpty()) rows.last() << field;
    // After a final CR LF the row just opened holds nothing and is dropped; an empty text
    // therefore gives no rows at all.
    if (rows.last().isEmpty()) rows.removeLast();
    return rows;
}

}  // namespace desossa::test
