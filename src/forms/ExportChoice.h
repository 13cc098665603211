#pragma once

#include "engine/table/TableSheet.h"

#include <QString>

class QDate;

namespace desossa {

// What the preview's "Exportar…" offers and names; the file dialog and the writing are the
// viewer's (askExportTarget, exportWithProgress).
class ExportChoice {
public:
    explicit ExportChoice(const table::TableSheets& planilhas) : tables_(!planilhas.empty()) {}

    // The pages go out as PDF always; the rows as XLSX and CSV only when the report gave its
    // tables.
    bool offersTables() const { return tables_; }

    // The file name offered on `day`, before its extension.
    static QString suggestedName(const QDate& day);
    // The status line once the report is written to `path`.
    static QString doneMessage(const QString& path);

private:
    bool tables_;
};

}  // namespace desossa
