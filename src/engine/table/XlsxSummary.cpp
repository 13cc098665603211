#include "engine/table/XlsxSummary.h"

#include "engine/core/ModuleError.h"
#include "engine/report/DisplayFormat.h"
#include "engine/report/ReportDefinition.h"
#include "engine/table/CellValue.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace desossa::table {
namespace {

// The library's chart size at scale 1 and the sheet's default row and column, in pixels.
constexpr double kChartWidth = 480.0;
constexpr double kChartHeight = 288.0;
constexpr double kRowPixels = 20.0;
constexpr double kColumnPixels = 64.0;
constexpr lxw_color_t kHeadingFill = 0xEFEFEF;  // the report's column-heading band
// The body of an A4 landscape page inside the spreadsheet's default margins (0.7" at the sides,
// 0.75" at top and bottom), in pixels at 100 %, less a tenth of its height for the programs' own
// rounding of margins and headers.
constexpr double kBodyWidth = (297.0 / 25.4 - 1.4) * 96.0;
constexpr double kBodyHeight = (210.0 / 25.4 - 1.5) * 96.0 * 0.9;
constexpr int kChartRows = int(kChartHeight / kRowPixels) + 1;

// A column `characters` wide, in pixels, as the widest of the programs draws it: 7 px a
// character where the sheet's font is installed, up to 10 where another one stands in (the
// charts are anchored to columns and widen with them).
double columnPixels(double characters) {
    return characters * 10.0 + 5.0;
}

void check(lxw_error error) {
    if (error != LXW_NO_ERROR)
        throw ModuleError(QStringLiteral("Erro ao gravar a planilha: %1")
                              .arg(QString::fromUtf8(lxw_strerror(error))));
}

enum class Role : unsigned char { Cell, Heading, NumberHeading, Total };

// One format per role and number format; a plain cell's is the workbook's own for its pattern.
class Formats {
public:
    Formats(lxw_workbook* book, const NumberFormats& numberFormat)
        : book_(book), numberFormat_(numberFormat) {}

    lxw_format* get(Role role, const QString& pattern) {
        if (role == Role::Cell) return numberFormat_(pattern);
        lxw_format*& format = formats_[QString::number(int(role)) + u'|' + pattern];
        if (format) return format;
        format = workbook_add_format(book_);
        if (!pattern.isEmpty()) format_set_num_format(format, pattern.toUtf8().constData());
        format_set_bold(format);
        if (role == Role::Heading || role == Role::NumberHeading) {
            format_set_bg_color(format, kHeadingFill);
            format_set_bottom(format, LXW_BORDER_THIN);
        }
        if (role == Role::NumberHeading) format_set_align(format, LXW_ALIGN_RIGHT);
        if (role == Role::Total) format_set_top(format, LXW_BORDER_THIN);
        return format;
    }
    lxw_format* title(double size) {
        lxw_format*& format = formats_[QStringLiteral("title|%1").arg(size)];
        if (!format) {
            format = workbook_add_format(book_);
            format_set_bold(format);
            format_set_font_size(format, size);
        }
        return format;
    }

private:
    lxw_workbook* book_;
    const NumberFormats& numberFormat_;
    QHash<QString, lxw_format*> formats_;
};

QString cellPattern(const SummaryColumn& column) {
    if (column.kind == ColumnKind::Date && column.format.isEmpty())
        return QStringLiteral("dd/mm/yyyy");
    return column.kind == ColumnKind::Text ? QString() : spreadsheetFormat(column.format);
}

void writeValue(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const SummaryColumn& column,
                const QVariant& value, lxw_format* format) {
    std::optional<double> number;
    if (column.kind == ColumnKind::Number) number = numberOf(value);
    if (column.kind == ColumnKind::Date) number = serialDateOf(value);
    if (number) {
        check(worksheet_write_number(sheet, row, col, *number, format));
        return;
    }
    const QString text = value.isNull() ? QString() : value.toString();
    if (text.isEmpty())
        check(worksheet_write_blank(sheet, row, col, format));
    else
        check(worksheet_write_string(sheet, row, col, text.toUtf8().constData(), format));
}

// Column widths in characters: the longest caption or shown value of the tables' columns.
std::vector<double> columnWidths(const SummarySheet& summary) {
    const QLocale locale = report::Report::defaultLocale();
    std::vector<double> widths;
    for (const SummaryTable& table : summary.tables) {
        if (widths.size() < table.columns.size()) widths.resize(table.columns.size(), 0.0);
        for (size_t c = 0; c < table.columns.size(); ++c) {
            const SummaryColumn& column = table.columns[c];
            const report::DisplayFormat shown(
                column.kind == ColumnKind::Text ? QString() : column.format, locale);
            qsizetype longest = column.caption.size();
            const auto measure = [&](const QVariantList& values) {
                if (c < size_t(values.size()))
                    longest = std::max(longest, shown.format(values[qsizetype(c)]).size());
            };
            for (const QVariantList& values : table.rows) measure(values);
            measure(table.total);
            widths[c] = std::max(widths[c], std::clamp(double(longest) + 2.0, 8.0, 60.0));
        }
    }
    return widths;
}

// Where a table's cells went, for the charts that read them.
struct Placed {
    lxw_row_t top = 0;  // the title's row
    lxw_row_t heading = 0;
    lxw_row_t firstRow = 0;
    lxw_row_t lastRow = 0;  // of the rows, without the total
};

void checkChart(const SummarySheet& summary, const SummaryChart& chart) {
    const auto bad = [&] {
        throw ModuleError(QStringLiteral("Gráfico \"%1\" sem dados válidos.").arg(chart.title));
    };
    if (chart.table < 0 || size_t(chart.table) >= summary.tables.size() || chart.values.empty())
        bad();
    const qsizetype columns = qsizetype(summary.tables[size_t(chart.table)].columns.size());
    for (const int column : chart.values) {
        if (column < 0 || column >= columns) bad();
    }
    if (chart.categories < 0 || chart.categories >= columns) bad();
}

double chartPixels(const SummaryTable& table, const SummaryChart& chart) {
    // Room for the categories' labels: a month of dates needs a wider chart.
    if (chart.kind == ChartKind::Pie) return kChartWidth;
    return std::clamp(160.0 + 28.0 * double(table.rows.size()), kChartWidth, 1200.0);
}

// The charts of table `t` side by side, `column` on: the columns they take, gaps included.
int chartColumns(const SummarySheet& summary, size_t t) {
    int columns = 0;
    const SummaryTable& table = summary.tables[t];
    for (const SummaryChart& chart : summary.charts) {
        if (chart.table != int(t) || table.rows.empty()) continue;
        columns += int(std::ceil(chartPixels(table, chart) / kColumnPixels)) + 1;
    }
    return columns;
}

// The print scale that fits the widest table with its charts on the page's width, in %.
int printScale(const SummarySheet& summary, const std::vector<double>& widths) {
    double tables = 0.0;
    for (const double characters : widths) tables += columnPixels(characters);
    double widest = tables;
    for (size_t t = 0; t < summary.tables.size(); ++t) {
        // The blank column, the hidden one of the labels, then the charts.
        widest = std::max(
            widest, tables + columnPixels(LXW_DEF_COL_WIDTH) * (1 + chartColumns(summary, t)));
    }
    return std::clamp(int(std::floor(100.0 * kBodyWidth / widest)), 10, 100);
}

// Dates label a chart as the table shows them: as text, since a date axis of one day would
// label its point with the first of January.
bool labelsAsText(const SummaryTable& table, const SummaryChart& chart) {
    return chart.kind != ChartKind::Pie &&
           table.columns[size_t(chart.categories)].kind == ColumnKind::Date;
}

// Inserts `chart` at the table's title, `column` columns in; returns its size in cells. The
// labels of dates are read from `labels`, a hidden column.
std::pair<int, int> insertChart(lxw_workbook* book, lxw_worksheet* sheet, const QString& sheetName,
                                const SummarySheet& summary, const SummaryChart& chart,
                                const Placed& at, lxw_col_t column, lxw_col_t labels) {
    const SummaryTable& table = summary.tables[size_t(chart.table)];
    const bool pie = chart.kind == ChartKind::Pie;
    lxw_chart* drawn = workbook_add_chart(book, pie ? LXW_CHART_PIE : LXW_CHART_COLUMN);
    if (!drawn) check(LXW_ERROR_MEMORY_MALLOC_FAILED);
    const QByteArray name = sheetName.toUtf8();
    const bool texto = labelsAsText(table, chart);
    const auto categories = texto ? labels : lxw_col_t(chart.categories);
    if (texto) chart_show_hidden_data(drawn);
    for (const int value : chart.values) {
        lxw_chart_series* series = chart_add_series(drawn, nullptr, nullptr);
        if (!series) check(LXW_ERROR_MEMORY_MALLOC_FAILED);
        chart_series_set_categories(series, name.constData(), at.firstRow, categories, at.lastRow,
                                    categories);
        chart_series_set_values(series, name.constData(), at.firstRow, lxw_col_t(value), at.lastRow,
                                lxw_col_t(value));
        chart_series_set_name_range(series, name.constData(), at.heading, lxw_col_t(value));
        if (pie) {
            chart_series_set_labels(series);
            chart_series_set_labels_options(series, LXW_FALSE, LXW_FALSE, LXW_FALSE);
            chart_series_set_labels_percentage(series);
        }
    }
    chart_title_set_name(drawn, chart.title.toUtf8().constData());
    lxw_chart_font titleFont{};
    titleFont.size = 12;
    titleFont.bold = LXW_TRUE;
    chart_title_set_name_font(drawn, &titleFont);
    const double width = chartPixels(table, chart);
    if (pie) {
        chart_legend_set_position(drawn, LXW_CHART_LEGEND_RIGHT);
    } else {
        const SummaryColumn& rotulos = table.columns[size_t(chart.categories)];
        chart_axis_set_name(drawn->x_axis, rotulos.caption.toUtf8().constData());
        chart_axis_set_num_format(drawn->y_axis, "#,##0");
        // From zero: programs otherwise start near the smallest value, and small differences
        // between columns look large.
        chart_axis_set_min(drawn->y_axis, 0);
        if (chart.values.size() == 1) {
            chart_axis_set_name(
                drawn->y_axis,
                table.columns[size_t(chart.values.front())].caption.toUtf8().constData());
            chart_legend_set_position(drawn, LXW_CHART_LEGEND_NONE);
        } else {
            chart_legend_set_position(drawn, LXW_CHART_LEGEND_BOTTOM);
        }
    }
    lxw_chart_options options{};
    options.x_scale = width / kChartWidth;
    options.y_scale = 1.0;
    check(worksheet_insert_chart_opt(sheet, at.top, column, drawn, &options));
    return {int(std::ceil(width / kColumnPixels)), kChartRows};
}

}  // namespace

void writeSummarySheet(lxw_workbook* book, lxw_worksheet* sheet, const QString& sheetName,
                       const SummarySheet& summary, const NumberFormats& numberFormat) {
    for (const SummaryChart& chart : summary.charts) checkChart(summary, chart);
    Formats formats(book, numberFormat);
    worksheet_gridlines(sheet, LXW_HIDE_ALL_GRIDLINES);
    worksheet_set_paper(sheet, 9);  // A4, the report's paper
    worksheet_set_landscape(sheet);
    const std::vector<double> widths = columnWidths(summary);
    // A scale of its own, not "fit to the page's width": the programs keep the page breaks
    // below, which keep every chart on one page, only at a fixed scale.
    const int scale = printScale(summary, widths);
    worksheet_set_print_scale(sheet, uint16_t(scale));
    const auto rowsPerPage = lxw_row_t(kBodyHeight / (kRowPixels * scale / 100.0));
    std::vector<lxw_row_t> breaks;
    lxw_row_t pageTop = 0;
    for (size_t c = 0; c < widths.size(); ++c)
        check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr));

    lxw_row_t row = 0;
    if (!summary.title.isEmpty()) {
        check(worksheet_write_string(sheet, row, 0, summary.title.toUtf8().constData(),
                                     formats.title(14)));
        ++row;
    }
    for (const QString& line : summary.lines) {
        if (!line.isEmpty())
            check(worksheet_write_string(sheet, row, 0, line.toUtf8().constData(), nullptr));
        ++row;
    }
    ++row;
    // Charts go right of the widest table, after a blank column and the hidden one that holds
    // the labels of dates.
    const auto labels = lxw_col_t(widths.size() + 1);
    const auto chartColumn = lxw_col_t(widths.size() + 2);
    lxw_row_col_options hidden{};
    hidden.hidden = LXW_TRUE;
    check(worksheet_set_column_opt(sheet, labels, labels, LXW_DEF_COL_WIDTH, nullptr, &hidden));
    // The charts' columns as wide as written, not as each program's own default: the charts
    // are anchored to them, and a wider default would widen them past the page.
    int widestCharts = 0;
    for (size_t t = 0; t < summary.tables.size(); ++t)
        widestCharts = std::max(widestCharts, chartColumns(summary, t));
    if (widestCharts > 0) {
        check(worksheet_set_column(sheet, chartColumn, lxw_col_t(chartColumn + widestCharts),
                                   LXW_DEF_COL_WIDTH, nullptr));
    }
    for (size_t t = 0; t < summary.tables.size(); ++t) {
        const SummaryTable& table = summary.tables[t];
        // A table whose charts would run over the page's end starts the next page.
        while (row >= pageTop + rowsPerPage) pageTop += rowsPerPage;
        if (chartColumns(summary, t) > 0 && row > pageTop &&
            row + kChartRows > pageTop + rowsPerPage) {
            breaks.push_back(row);
            pageTop = row;
        }
        Placed at;
        at.top = row;
        check(worksheet_write_string(sheet, row++, 0, table.title.toUtf8().constData(),
                                     formats.title(11)));
        at.heading = row;
        for (size_t c = 0; c < table.columns.size(); ++c) {
            const SummaryColumn& column = table.columns[c];
            const Role role = column.kind == ColumnKind::Text ? Role::Heading : Role::NumberHeading;
            check(worksheet_write_string(sheet, row, lxw_col_t(c),
                                         column.caption.toUtf8().constData(),
                                         formats.get(role, QString())));
        }
        ++row;
        at.firstRow = row;
        const auto rotulado = std::find_if(
            summary.charts.begin(), summary.charts.end(),
            [&](const SummaryChart& c) { return c.table == int(t) && labelsAsText(table, c); });
        const report::DisplayFormat shown(QStringLiteral("dd/mm/yyyy"),
                                          report::Report::defaultLocale());
        for (const QVariantList& values : table.rows) {
            if (rotulado != summary.charts.end()) {
                const QString rotulo = shown.format(values.value(rotulado->categories));
                check(worksheet_write_string(sheet, row, labels, rotulo.toUtf8().constData(),
                                             nullptr));
            }
            for (size_t c = 0; c < table.columns.size() && c < size_t(values.size()); ++c) {
                const SummaryColumn& column = table.columns[c];
                writeValue(sheet, row, lxw_col_t(c), column, values[qsizetype(c)],
                           formats.get(Role::Cell, cellPattern(column)));
            }
            ++row;
        }
        at.lastRow = row - 1;
        if (!table.total.isEmpty()) {
            for (size_t c = 0; c < table.columns.size(); ++c) {
                const SummaryColumn& column = table.columns[c];
                writeValue(sheet, row, lxw_col_t(c), column,
                           c < size_t(table.total.size()) ? table.total[qsizetype(c)] : QVariant(),
                           formats.get(Role::Total, cellPattern(column)));
            }
            ++row;
        }
        // The table's charts side by side; the next table starts below both.
        lxw_row_t end = row;
        lxw_col_t column = chartColumn;
        for (const SummaryChart& chart : summary.charts) {
            if (chart.table != int(t) || table.rows.empty()) continue;
            const auto [columns, rows] =
                insertChart(book, sheet, sheetName, summary, chart, at, column, labels);
            column += lxw_col_t(columns + 1);
            end = std::max(end, lxw_row_t(at.top + lxw_row_t(rows)));
        }
        row = end + 1;
    }
    if (!breaks.empty()) {
        breaks.push_back(0);  // the list's end
        check(worksheet_set_h_pagebreaks(sheet, breaks.data()));
    }
}

}  // namespace desossa::table
