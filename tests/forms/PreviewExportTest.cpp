#include "forms/U_Preview7.h"

#include "PreviewParts.h"
#include "controls/NumEdit.h"
#include "engine/table/ExportReaders.h"
#include "engine/ui/ExportDialog.h"
#include "engine/ui/OutputProgress.h"
#include "engine/ui/ReportViewer.h"
#include "engine/ui/ViewerReport.h"
#include "support/Waits.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace desossa;
using namespace desossa::test;

namespace {

// Rows enough for an export of several units of progress, to be watched and cancelled.
class ManyRows : public RowTable {
public:
    ManyRows() : RowTable({"N"}, {}) {
        for (int i = 0; i < 20000; ++i) append({i});
    }
};

// Every unit of progress shows the dialog and turns the event loop, however fast the work.
struct EveryUnitShown {
    EveryUnitShown() { ui::OutputProgress::setPace({0, 0}); }
    ~EveryUnitShown() { ui::OutputProgress::setPace(before); }
    const ui::OutputProgress::Pace before = ui::OutputProgress::pace();
};

struct PreviewExport : ::testing::Test {
    void SetUp() override {
        w.ppViewer1->setReport(&data.report);
        form.setPlanilhas({{QStringLiteral("Números"),
                            &data.table,
                            {{QStringLiteral("N"), QStringLiteral("Número"),
                              table::ColumnKind::Number, QStringLiteral("#,0")}}}});
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Runs `action` once the modal file dialog is up; `filters` then holds its name filters.
    void whenExportDialogOpens(std::function<void(QFileDialog&)> action) {
        poll.disconnect();
        QObject::connect(&poll, &QTimer::timeout, [this, action] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            poll.stop();
            filters = dialog->nameFilters();
            EXPECT_EQ(dialog->objectName(), QStringLiteral("ExportDialog"));
            action(*dialog);
        });
        poll.start(20);
    }

    // "Exportar…" from the tool bar to `path`, typed in the file dialog with its extension (a
    // name already there is replaced without asking).
    void exportTo(const QString& path) {
        whenExportDialogOpens([path](QFileDialog& dialog) {
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
            dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
            static_cast<QDialog&>(dialog).accept();
        });
        w.B_Exporta->click();
    }

    QTimer poll;
    QStringList filters;
    ViewerReport data{100};
    TCF_Preview7 form;
    PreviewParts w{&form};
    QTemporaryDir dir;
};

}  // namespace

TEST_F(PreviewExport, InTheToolBarAndTheMenuWithCtrlE) {
    EXPECT_EQ(w.B_Exporta->text(), QStringLiteral("&Exportar…"));
    EXPECT_EQ(w.ToolBar1->widgetForAction(w.ToolBar1->actions().at(2)), w.B_Exporta);
    EXPECT_EQ(w.Exporta1->text(), QStringLiteral("Exportar…"));
    EXPECT_EQ(w.Exporta1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    EXPECT_TRUE(w.PopupMenu1->actions().contains(w.Exporta1));

    // Ctrl+E in the page box opens the dialog with the three types; Esc there changes nothing.
    whenExportDialogOpens([](QFileDialog& dialog) { dialog.reject(); });
    QTest::keyClick(w.NumEdit1, Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return filters.size() == 3; }, kStateBoundMs));
    EXPECT_TRUE(filters[0].contains(QStringLiteral("*.pdf")));
    EXPECT_TRUE(filters[1].contains(QStringLiteral("*.xlsx")));
    EXPECT_TRUE(filters[2].contains(QStringLiteral("*.csv")));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(PreviewExport, TheChosenTypeDecidesTheFormatAndTheExtension) {
    const QString typed = dir.filePath(QStringLiteral("saida"));
    whenExportDialogOpens([&](QFileDialog& dialog) {
        dialog.selectNameFilter(dialog.nameFilters()[1]);
        // Typed as a user does: selectFile() to another folder may be overwritten by the
        // suggested name once the folder has loaded.
        dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
        static_cast<QDialog&>(dialog).accept();
    });
    const auto target = ui::askExportTarget(&form, true, QStringLiteral("relatorio"));
    ASSERT_TRUE(target);
    EXPECT_EQ(target->format, table::ExportFormat::Xlsx);
    EXPECT_EQ(target->path, typed + QStringLiteral(".xlsx"));

    // A name typed with an offered extension decides the format whatever the type chosen.
    whenExportDialogOpens([&](QFileDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(typed + QStringLiteral(".csv"));
        static_cast<QDialog&>(dialog).accept();
    });
    const auto named = ui::askExportTarget(&form, true, QStringLiteral("relatorio"));
    ASSERT_TRUE(named);
    EXPECT_EQ(named->format, table::ExportFormat::Csv);
    EXPECT_EQ(named->path, typed + QStringLiteral(".csv"));

    // A name that is already there without an offered extension (here a FIFO another program
    // reads) is written as chosen, in the type chosen.
    const QString fifo = dir.filePath(QStringLiteral("canal"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    whenExportDialogOpens([&](QFileDialog& dialog) {
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.selectNameFilter(dialog.nameFilters()[2]);
        dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(fifo);
        static_cast<QDialog&>(dialog).accept();
    });
    const auto existing = ui::askExportTarget(&form, true, QStringLiteral("relatorio"));
    ASSERT_TRUE(existing);
    EXPECT_EQ(existing->format, table::ExportFormat::Csv);
    EXPECT_EQ(existing->path, fifo);

    // Without tables only the pages are offered.
    whenExportDialogOpens([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(ui::askExportTarget(&form, false, QStringLiteral("relatorio")));
    ASSERT_EQ(filters.size(), 1);
    EXPECT_TRUE(filters[0].contains(QStringLiteral("*.pdf")));
}

TEST_F(PreviewExport, EachFormatReadBack) {
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    exportTo(pdf);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    text.waitForFinished(60000);
    const QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f');
    ASSERT_GE(pages.size(), 4);
    EXPECT_TRUE(pages[0].simplified().startsWith(QStringLiteral("1 2 3")));
    EXPECT_TRUE(pages[3].simplified().endsWith(QStringLiteral("99 100")));
    EXPECT_TRUE(w.L_Status->text().contains(pdf));

    const QString xlsx = dir.filePath(QStringLiteral("r.xlsx"));
    exportTo(xlsx);
    const QJsonArray book = readWorkbook(xlsx);
    ASSERT_EQ(book.size(), 1);
    EXPECT_EQ(book[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Números"));
    const QJsonArray rows = book[0].toObject()[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 101);
    EXPECT_EQ(rows[0].toArray()[0].toArray()[0].toString(), QStringLiteral("Número"));
    EXPECT_EQ(rows[100].toArray()[0].toArray()[0].toDouble(), 100.0);
    EXPECT_EQ(rows[100].toArray()[0].toArray()[2].toString(), QStringLiteral("#,##0"));

    const QString csv = dir.filePath(QStringLiteral("r.csv"));
    exportTo(csv);
    const QByteArray bytes = exportedBytes(csv);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QList<QStringList> lines = parseCsv(QString::fromUtf8(bytes.mid(3)));
    ASSERT_EQ(lines.size(), 101);
    EXPECT_EQ(lines[0], QStringList{QStringLiteral("Número")});
    EXPECT_EQ(lines[100], QStringList{QStringLiteral("100")});
}

TEST_F(PreviewExport, ProgressKeepsTheWindowAliveAndCancelKeepsTheOldFile) {
    const EveryUnitShown pace;
    ManyRows rows;
    form.setPlanilhas(
        {{QStringLiteral("Lenta"),
          &rows,
          {{QStringLiteral("N"), QStringLiteral("N"), table::ColumnKind::Number, {}}}}});
    const QString path = dir.filePath(QStringLiteral("antigo.xlsx"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("anterior");
    }
    // Turns of the event loop seen while the export's dialog is up; cancelled after a few.
    int turns = 0;
    qint64 doneAtCancel = -1;
    QString label;
    QStringList errors;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            errors << box->text();
            box->close();
            return;
        }
        auto* progress = form.findChild<QProgressDialog*>(QStringLiteral("OutputProgress"));
        if (!progress || !progress->isVisible() || !label.isEmpty()) return;
        if (++turns < 3) return;
        label = progress->labelText();
        doneAtCancel = progress->value();
        progress->findChild<QPushButton*>()->click();
    });
    timer.start(0);
    const QString status = w.L_Status->text();
    exportTo(path);
    // The cancel ends quietly: no message, and the status line does not claim the file.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_EQ(w.L_Status->text(), status);
    // The loop turned under the export, which stopped before its end.
    EXPECT_EQ(turns, 3);
    EXPECT_TRUE(label.startsWith(QStringLiteral("Exportando…"))) << label.toStdString();
    EXPECT_LT(doneAtCancel, 20000);
    EXPECT_EQ(exportedBytes(path), QByteArray("anterior"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("antigo.xlsx")});
}

TEST(OutputProgressTexts, PrintingSaysWhichPageOfHowMany) {
    const EveryUnitShown pace;
    const auto progress = ui::OutputProgress::forPrinting(nullptr);
    EXPECT_TRUE(progress->advance(0, 0));
    EXPECT_EQ(progress->dialog().labelText(), QStringLiteral("Preparando as páginas…"));
    EXPECT_TRUE(progress->advance(2, 41));
    EXPECT_EQ(progress->dialog().labelText(), QStringLiteral("Imprimindo página 3 de 41"));
    progress->dialog().cancel();
    EXPECT_FALSE(progress->advance(3, 41));
}
