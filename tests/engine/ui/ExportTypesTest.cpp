// What a file chosen in the export dialog becomes: its path and format, from its name, the type
// chosen and what is already there.
#include "engine/ui/ExportTypes.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace desossa::ui {
namespace {

using table::ExportFormat;

// The order counts as well as the contents, because the next test picks the PDF, XLSX and CSV
// filters by index 0, 1 and 2. The size is asserted first so that front() is not called on an
// empty list.
TEST(ExportTypes, RowsAreOfferedOnlyWithTables) {
    ASSERT_EQ(exportTypes(false).size(), 1U);
    EXPECT_EQ(exportTypes(false).front().format, ExportFormat::Pdf);
    std::vector<ExportFormat> formats;
    for (const ExportType& type : exportTypes(true)) formats.push_back(type.format);
    EXPECT_EQ(formats, (std::vector{ExportFormat::Pdf, ExportFormat::Xlsx, ExportFormat::Csv}));
}

TEST(ExportTypes, TheNameTheChosenTypeAndWhatIsThereDecide) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Opening for writing is what creates this empty file, and the "antigo" case needs it on disk
    // before the target is worked out.
    QFile existing(dir.filePath(QStringLiteral("antigo")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    const QString pdf = exportTypes(true)[0].filter;
    const QString xlsx = exportTypes(true)[1].filter;
    const QString csv = exportTypes(true)[2].filter;
    struct Caso {
        const char* nome;
        QString arquivo, filtro;
        bool tabelas;
        QString caminho;
        ExportFormat formato;
    };
    // An ending counts as an extension when the list passed in offers it. With tables, "rel.csv"
    // under the PDF filter stays "rel.csv" and is CSV; without them, .csv is just part of the name
    // and the result is "rel.csv.pdf".
    const Caso casos[] = {
        {"no extension takes the chosen type's", "rel", xlsx, true, "rel.xlsx", ExportFormat::Xlsx},
        {"an offered extension wins over the type", "rel.csv", pdf, true, "rel.csv",
         ExportFormat::Csv},
        {"the extension's case does not matter", "REL.PDF", csv, true, "REL.PDF",
         ExportFormat::Pdf},
        {"rows not offered: the extension is a name", "rel.csv", pdf, false, "rel.csv.pdf",
         ExportFormat::Pdf},
        {"another extension gets the type's", "rel.txt", csv, true, "rel.txt.csv",
         ExportFormat::Csv},
        {"an unknown filter is the first type", "rel", QStringLiteral("?"), true, "rel.pdf",
         ExportFormat::Pdf},
        {"something already there keeps its path", "antigo", xlsx, true, "antigo",
         ExportFormat::Xlsx},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Input and expected paths are both built in the temporary directory, where "antigo" is
        // the one file already present.
        const ExportTarget alvo =
            exportTargetFor(dir.filePath(caso.arquivo), caso.filtro, exportTypes(caso.tabelas));
        EXPECT_EQ(alvo.path, dir.filePath(caso.caminho));
        EXPECT_EQ(alvo.format, caso.formato);
    }
}

}  // namespace
}  // namespace desossa::ui
