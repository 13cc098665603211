/*
 * Pulls pages from the generator by rising index until it returns none, hands each to a
 * PdfStreamWriter and then calls finish, with the bytes going either to an array in memory or to
 * an output file.
 */
#include "engine/pdf/PdfWriter.h"

#include "engine/io/OutputFile.h"
#include "engine/pdf/PdfStreamWriter.h"
#include "engine/report/ReportGenerator.h"

#include <QByteArray>

namespace desossa::report {

QByteArray pdfBytes(ReportGenerator& generator) {
    QByteArray out;
    PdfStreamWriter writer([&out](const char* data, qint64 size) { out.append(data, size); });
    for (int index = 0;; ++index) {
        const auto page = generator.page(index);
        if (!page) break;
        writer.addPage(*page);
    }
    writer.finish();
    return out;
}

void exportPdf(ReportGenerator& generator, const QString& path, Progress* progress) {
    OutputFile file(path);
    PdfStreamWriter writer([&file](const char* data, qint64 size) { file.write(data, size); });
    // Each page goes out as it is made; the count is known once generation has ended.
    for (int index = 0;; ++index) {
        advanceOrStop(progress, index, generator.isFinished() ? generator.generatedPageCount() : 0);
        const auto page = generator.page(index);
        if (!page) break;
        writer.addPage(*page);
    }
    writer.finish();
    // Must follow finish, which sends the last buffered bytes; an exception before this point
    // skips it.
    file.commit();
}

}  // namespace desossa::report
