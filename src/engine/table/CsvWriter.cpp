/*
 * Writes a table as semicolon-separated UTF-8 text with a header line and CRLF line ends. The
 * columns are resolved first, each to a field index and a ready display format, so that the row
 * loop only fetches, formats and escapes. Lines gather in a memory buffer that is written out in
 * large pieces, and the file is committed after the last piece.
 */
#include "engine/table/CsvWriter.h"

#include "engine/core/DataSource.h"
#include "engine/core/ModuleError.h"
#include "engine/io/OutputFile.h"
#include "engine/report/DisplayFormat.h"
#include "engine/report/ReportDefinition.h"
#include "engine/table/CellValue.h"

#include <vector>

namespace desossa::table {
namespace {

constexpr int kRowsPerTick = 2048;
constexpr qsizetype kFlushBytes = 1 << 20;

// Spreadsheets may evaluate a cell that begins with one of these characters. A lone "-" is left
// alone, as it is often just a dash for "no value".
bool startsLikeFormula(const QString& text) {
    if (text.isEmpty()) return false;
    const QChar first = text.front();
    return first == u'=' || first == u'+' || first == u'@' || (first == u'-' && text.size() > 1);
}

}  // namespace

// The apostrophe goes in before the quoting, so it ends up inside the quotes: the text =A1;B
// becomes "'=A1;B". Number and date columns pass isText false, which keeps -5 a number.
QString csvField(const QString& text, bool isText) {
    QString field = isText && startsLikeFormula(text) ? u'\'' + text : text;
    // Besides the separator, quotes and line breaks, outer spaces force quoting, since some
    // readers trim them from bare fields.
    const bool quote = field.contains(u';') || field.contains(u'"') || field.contains(u'\n') ||
                       field.contains(u'\r') ||
                       (!field.isEmpty() && (field.front().isSpace() || field.back().isSpace()));
    if (!quote) return field;
    field.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + field + u'"';
}

void exportCsv(const TableSheet& table, const QString& path, Progress* progress) {
    if (!table.source) throw ModuleError(QStringLiteral("Não há linhas para exportar."));
    OutputFile file(path);

    const QLocale locale = report::Report::defaultLocale();
    struct Column {
        int field;
        bool isText;
        report::DisplayFormat format;
    };
    std::vector<Column> columns;
    QString line;
    for (const TableColumn& column : table.columns) {
        // An unknown field stops the export here, before anything is written to the file.
        const int field = table.source->fieldIndex(column.field);
        if (field < 0) {
            throw ModuleError(QStringLiteral("Campo \"%1\" inexistente na tabela \"%2\".")
                                  .arg(column.field, table.name));
        }
        QString pattern =
            column.kind == ColumnKind::Number ? ungroupedFormat(column.format) : column.format;
        if (column.kind == ColumnKind::Date && pattern.isEmpty())
            pattern = QStringLiteral("dd/mm/yyyy");
        columns.push_back(
            {field, column.kind == ColumnKind::Text, report::DisplayFormat(pattern, locale)});
        if (!line.isEmpty()) line += u';';
        line += csvField(column.caption, true);
    }
    // The UTF-8 byte order mark lets spreadsheets recognise the encoding; without it accented
    // letters may be misread.
    QByteArray buffer("\xEF\xBB\xBF");
    buffer += line.toUtf8();
    buffer += "\r\n";
    const auto flush = [&] {
        file.write(buffer);
        buffer.clear();
    };
    const int rows = table.source->rowCount();
    for (int row = 0; row < rows; ++row) {
        // Reports at rows 0, 2048, 4096 and so on, before the row is written.
        if (row % kRowsPerTick == 0) advanceOrStop(progress, row, rows);
        line.clear();
        for (size_t c = 0; c < columns.size(); ++c) {
            if (c > 0) line += u';';
            const QVariant value = table.source->value(row, columns[c].field);
            line += csvField(columns[c].format.format(value), columns[c].isText);
        }
        buffer += line.toUtf8();
        buffer += "\r\n";
        // Tested after a complete row, so the buffer can pass 1 MiB by up to one line.
        if (buffer.size() >= kFlushBytes) flush();
    }
    // Reports the full count, which the loop never reaches; for an empty table this is the only
    // call.
    advanceOrStop(progress, rows, rows);
    // Writes the remainder below the threshold, or just the header of an empty table; it must come
    // before the commit.
    flush();
    file.commit();
}

}  // namespace desossa::table
