#include "engine/table/XlsxWriter.h"

#include "engine/core/DataSource.h"
#include "engine/core/ModuleError.h"
#include "engine/io/OutputFile.h"
#include "engine/report/DisplayFormat.h"
#include "engine/report/ReportDefinition.h"
#include "engine/table/CellValue.h"
#include "engine/table/XlsxSummary.h"

#include <locale.h>
#include <xlsxwriter.h>
#include <QDir>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>

namespace desossa::table {
namespace {

// Data rows per sheet: the format's 1,048,576 rows less the header.
constexpr int kRowsPerSheet = 1048575;
constexpr int kRowsPerTick = 2048;
constexpr int kSheetNameLength = 31;

// Characters a sheet name cannot hold.
QString sheetName(QString name, int part) {
    for (const QChar bad : {u'[', u']', u':', u'*', u'?', u'/', u'\\'}) name.replace(bad, u'_');
    if (name.trimmed().isEmpty()) name = QStringLiteral("Planilha");
    const QString suffix = part > 1 ? QStringLiteral(" (%1)").arg(part) : QString();
    return name.left(kSheetNameLength - suffix.size()) + suffix;
}

// The library writes numbers (values, column widths) with printf, which follows the thread's
// numeric locale: under the users' own ("10,013") the workbook would not open. The writing
// thread uses the C notation while it writes; other threads are not touched.
class CNumericLocale {
public:
    CNumericLocale() {
        const locale_t base = duplocale(uselocale(locale_t(nullptr)));
        if (!base) return;
        locale_ = newlocale(LC_NUMERIC_MASK, "C", base);
        if (!locale_) {
            freelocale(base);
            return;
        }
        previous_ = uselocale(locale_);
    }
    ~CNumericLocale() {
        if (!locale_) return;
        uselocale(previous_);
        freelocale(locale_);
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t locale_ = locale_t(nullptr);
    locale_t previous_ = locale_t(nullptr);
};

// What went wrong inside the library, in the user's terms.
QString reasonOf(lxw_error error) {
    switch (error) {
        case LXW_ERROR_MEMORY_MALLOC_FAILED:
            return QStringLiteral("memória insuficiente");
        case LXW_ERROR_CREATING_TMPFILE:
        case LXW_ERROR_READING_TMPFILE:
            return QStringLiteral(
                       "falha num arquivo temporário na pasta temporária do sistema "
                       "(%1)")
                .arg(QDir::tempPath());
        case LXW_ERROR_CREATING_XLSX_FILE:
        case LXW_ERROR_ZIP_FILE_OPERATION:
        case LXW_ERROR_ZIP_PARAMETER_ERROR:
        case LXW_ERROR_ZIP_BAD_ZIP_FILE:
        case LXW_ERROR_ZIP_INTERNAL_ERROR:
        case LXW_ERROR_ZIP_FILE_ADD:
        case LXW_ERROR_ZIP_CLOSE:
            return QStringLiteral("a planilha não pôde ser compactada");
        case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
            return QStringLiteral("um texto passa dos 32.767 caracteres que uma célula guarda");
        default:
            return QStringLiteral("erro %1 da biblioteca de planilhas").arg(int(error));
    }
}

class Workbook {
public:
    // The workbook's zip is made in memory: the library seeks back in it, which a pipe or a
    // device would not take, and it reports its own write failures only on standard error.
    explicit Workbook(const OutputFile& file) : path_(file.path()) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.use_zip64 = LXW_TRUE;
        book_ = workbook_new_opt(QFile::encodeName(zip_.path()).constData(), &options);
        if (!book_)
            OutputFile::throwWriteError(path_, QStringLiteral("a planilha não pôde ser criada."));
        bold_ = workbook_add_format(book_);
        format_set_bold(bold_);
    }
    ~Workbook() {
        if (!book_) return;
#if LXW_VERSION_ID <= 114
        // Abandoned (a failure or a stop): this version frees the workbook without closing the
        // sheets' row files, deleted but open, which would keep their disk space.
        for (lxw_worksheet* sheet : sheets_) {
            if (sheet->optimize_tmpfile) std::fclose(sheet->optimize_tmpfile);
        }
#endif
        lxw_workbook_free(book_);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    lxw_workbook* handle() const {
        return book_;
    }
    lxw_format* bold() const {
        return bold_;
    }
    // One format per pattern: the library hashes a duplicate format again at every cell.
    lxw_format* numberFormat(const QString& pattern) {
        if (pattern.isEmpty()) return nullptr;
        lxw_format*& format = formats_[pattern];
        if (!format) {
            format = workbook_add_format(book_);
            format_set_num_format(format, pattern.toUtf8().constData());
        }
        return format;
    }
    lxw_worksheet* addSheet(const QString& name) {
        lxw_worksheet* sheet = workbook_add_worksheet(book_, name.toUtf8().constData());
        if (!sheet)
            throw ModuleError(QStringLiteral("Nome de planilha inválido: \"%1\".").arg(name));
        sheets_.push_back(sheet);
        return sheet;
    }
    // Closes the workbook into `file`.
    void close(OutputFile& file) {
        // The sheets' rows wait in temporary files whose write errors the library never
        // looks at: a full temporary folder would give truncated sheets.
        for (lxw_worksheet* sheet : sheets_) {
            FILE* rows = sheet->optimize_tmpfile;
            if (!rows) continue;
            const int error = std::fflush(rows) != 0 ? errno : std::ferror(rows) ? EIO : 0;
            if (error != 0) {
                OutputFile::throwWriteError(
                    path_, QStringLiteral("%1 (na pasta temporária %2).")
                               .arg(OutputFile::systemReason(error), QDir::tempPath()));
            }
        }
        const lxw_error error = workbook_close(book_);
        book_ = nullptr;  // closing frees it, even on failure
        if (error != LXW_NO_ERROR) OutputFile::throwWriteError(path_, reasonOf(error) + u'.');
        file.write(zip_);
    }

private:
    MemoryFile zip_;
    QString path_;
    lxw_workbook* book_ = nullptr;
    lxw_format* bold_ = nullptr;
    QHash<QString, lxw_format*> formats_;
    std::vector<lxw_worksheet*> sheets_;
};

void check(lxw_error error) {
    if (error != LXW_NO_ERROR)
        throw ModuleError(QStringLiteral("Erro ao gravar a planilha: %1.").arg(reasonOf(error)));
}

// Column widths in characters: the caption or the longest text among the first rows.
double columnWidth(const TableSheet& table, const TableColumn& column, int field,
                   const report::DisplayFormat& shown) {
    constexpr int kSampledRows = 200;
    qsizetype longest = column.caption.size();
    const int rows = std::min(table.source->rowCount(), kSampledRows);
    for (int row = 0; row < rows; ++row)
        longest = std::max(longest, shown.format(table.source->value(row, field)).size());
    // Room for the filter button beside the caption.
    return std::clamp(double(longest) + 3.0, 8.0, 60.0);
}

// The UTF-8 bytes of a column's recent texts. Data sets keep one buffer for equal strings of a
// column, so most texts were met a few rows before; a slot is found by the buffer's address and
// taken only when its text is equal. Few slots, fixed: memory does not grow with the rows.
class Utf8Cache {
public:
    const char* bytes(const QString& text) {
        const auto address = quint64(quintptr(text.constData()));
        Slot& slot = slots_[(address * 0x9E3779B97F4A7C15ULL) >> (64 - kSlotBits)];
        if (slot.text != text) {
            slot.text = text;
            slot.utf8 = text.toUtf8();
        }
        return slot.utf8.constData();
    }

private:
    static constexpr int kSlotBits = 6;
    struct Slot {
        QString text;  // held, so its buffer stays the same text while cached
        QByteArray utf8;
    };
    std::array<Slot, 1 << kSlotBits> slots_;
};

struct PreparedColumn {
    int field = -1;
    ColumnKind kind = ColumnKind::Text;
    lxw_format* format = nullptr;
    report::DisplayFormat text;  // for values that are not what the column's kind expects
    double width = 10.0;
    Utf8Cache texts;
};

std::vector<PreparedColumn> prepare(Workbook& book, const TableSheet& table) {
    std::vector<PreparedColumn> columns;
    const QLocale locale = report::Report::defaultLocale();
    for (const TableColumn& column : table.columns) {
        PreparedColumn prepared;
        prepared.field = table.source->fieldIndex(column.field);
        if (prepared.field < 0) {
            throw ModuleError(QStringLiteral("Campo \"%1\" inexistente na tabela \"%2\".")
                                  .arg(column.field, table.name));
        }
        prepared.kind = column.kind;
        QString pattern = spreadsheetFormat(column.format);
        if (column.kind == ColumnKind::Date && pattern.isEmpty())
            pattern = QStringLiteral("dd/mm/yyyy");
        prepared.format = column.kind == ColumnKind::Text ? nullptr : book.numberFormat(pattern);
        prepared.text = report::DisplayFormat(
            column.kind == ColumnKind::Text ? column.format : QString(), locale);
        prepared.width = columnWidth(table, column, prepared.field,
                                     report::DisplayFormat(column.format, locale));
        columns.push_back(std::move(prepared));
    }
    return columns;
}

void writeCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, PreparedColumn& column,
               const QVariant& value) {
    if (value.isNull() || !value.isValid()) return;
    std::optional<double> number;
    if (column.kind == ColumnKind::Number) number = numberOf(value);
    if (column.kind == ColumnKind::Date) number = serialDateOf(value);
    if (number) {
        check(worksheet_write_number(sheet, row, col, *number, column.format));
        return;
    }
    // Texts shown as they are: their bytes from the column's cache, without a copy.
    if (column.text.isEmpty() && value.typeId() == QMetaType::QString) {
        const QString& text = *static_cast<const QString*>(value.constData());
        if (!text.isEmpty())
            check(worksheet_write_string(sheet, row, col, column.texts.bytes(text), nullptr));
        return;
    }
    const QString text = column.text.format(value);
    if (!text.isEmpty())
        check(worksheet_write_string(sheet, row, col, text.toUtf8().constData(), nullptr));
}

}  // namespace

void exportXlsx(const TableSheets& sheets, const QString& path, Progress* progress) {
    const CNumericLocale numbers;
    OutputFile file(path);
    Workbook book(file);
    qint64 total = 0;
    for (const TableSheet& table : sheets) total += table.source ? table.source->rowCount() : 0;
    qint64 done = 0;
    for (const TableSheet& table : sheets) {
        if (table.summary) {
            const QString name = sheetName(table.name, 1);
            writeSummarySheet(
                book.handle(), book.addSheet(name), name, table.summary(),
                [&book](const QString& pattern) { return book.numberFormat(pattern); });
            continue;
        }
        if (!table.source) continue;
        std::vector<PreparedColumn> columns = prepare(book, table);
        const int rows = table.source->rowCount();
        const lxw_col_t lastColumn = lxw_col_t(std::max<size_t>(columns.size(), 1) - 1);
        // An empty table still gets its sheet with the header.
        for (int part = 1, first = 0; part == 1 || first < rows; ++part, first += kRowsPerSheet) {
            const int count = std::min(kRowsPerSheet, rows - first);
            lxw_worksheet* sheet = book.addSheet(sheetName(table.name, part));
            // Filters, frozen header and widths go in before the rows: constant-memory mode
            // writes each row out as soon as the next one begins.
            check(worksheet_autofilter(sheet, 0, 0, lxw_row_t(count), lastColumn));
            worksheet_freeze_panes(sheet, 1, 0);
            for (size_t c = 0; c < columns.size(); ++c) {
                check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), columns[c].width,
                                           nullptr));
                check(worksheet_write_string(sheet, 0, lxw_col_t(c),
                                             table.columns[c].caption.toUtf8().constData(),
                                             book.bold()));
            }
            for (int r = 0; r < count; ++r, ++done) {
                if (done % kRowsPerTick == 0) advanceOrStop(progress, done, total);
                for (size_t c = 0; c < columns.size(); ++c) {
                    writeCell(sheet, lxw_row_t(r + 1), lxw_col_t(c), columns[c],
                              table.source->value(first + r, columns[c].field));
                }
            }
        }
    }
    advanceOrStop(progress, done, total);
    book.close(file);
    file.commit();
}

}  // namespace desossa::table
