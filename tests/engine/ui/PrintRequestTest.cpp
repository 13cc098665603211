// The print dialog's answer as the printer holds it, and the module's one printer.
#include "engine/ui/PrintRequest.h"
#include "support/Waits.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>

namespace desossa::ui {
namespace {

// A de of 0 leaves the range boxes untouched. An expected 0 and 0 is how QPrinter says the whole
// document.
struct Caso {
    const char* nome;
    const char* escolha;  // the dialog's radio button
    int de, ate;          // typed in the range boxes, when the choice is the range
    int esperadoDe, esperadoAte;
};

class AskPrinter : public ::testing::TestWithParam<Caso> {};

// A range left from an earlier report must not come back: the printer starts at pages 7–9.
TEST_P(AskPrinter, ThePrinterHoldsThePagesChosen) {
    const Caso c = GetParam();
    // This printer is shared with the other cases and outlives them, so the leftover range is set
    // again for each one.
    QPrinter& printer = modulePrinter();
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(7, 9);
    QPrintDialog dialog(&printer);
    bool todasNoInicio = false;
    // The answer is scheduled before askPrinter is called, since that call returns only once the
    // dialog is closed.
    test::whenReady([&] { return QApplication::activeModalWidget() == &dialog; },
                    [&] {
                        auto* todas = dialog.findChild<QRadioButton*>(QStringLiteral("printAll"));
                        auto* escolha = dialog.findChild<QRadioButton*>(QLatin1String(c.escolha));
                        auto* de = dialog.findChild<QSpinBox*>(QStringLiteral("from"));
                        auto* ate = dialog.findChild<QSpinBox*>(QStringLiteral("to"));
                        // A control that is not found rejects the dialog, so the test fails at the
                        // askPrinter assertion instead of following a null pointer or waiting on
                        // an open dialog.
                        if (!todas || !escolha || !de || !ate) return dialog.reject();
                        // Read before the choice is changed, to see that the dialog opens on all
                        // pages although the printer held 7–9.
                        todasNoInicio = todas->isChecked();
                        escolha->setChecked(true);
                        if (c.de > 0) {
                            ate->setValue(c.ate);
                            de->setValue(c.de);
                        }
                        dialog.accept();
                    });
    // The last argument is the current page: choosing it must give 5 to 5.
    ASSERT_TRUE(askPrinter(dialog, 12, 5));
    EXPECT_TRUE(todasNoInicio);
    EXPECT_EQ(printer.fromPage(), c.esperadoDe);
    EXPECT_EQ(printer.toPage(), c.esperadoAte);
}

// GoogleTest builds test names from nome, so it must hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Casos, AskPrinter,
                         ::testing::Values(Caso{"Every", "printAll", 0, 0, 0, 0},
                                           Caso{"Current", "printCurrentPage", 0, 0, 5, 5},
                                           Caso{"Range", "printRange", 2, 3, 2, 3}),
                         [](const auto& caso) { return std::string(caso.param.nome); });

TEST(AskPrinterCancel, CancellingAnswersFalse) {
    QPrintDialog dialog(&modulePrinter());
    // With no page arguments the call must still open the dialog modally, or this wait would not
    // be met.
    test::whenReady([&] { return QApplication::activeModalWidget() == &dialog; },
                    [&] { dialog.reject(); });
    EXPECT_FALSE(askPrinter(dialog));
}

TEST(ModulePrinter, OnePrinterUntilTheModuleReleasesIt) {
    // The count of 3 shows that both calls reach the same printer. After the release the next call
    // gives one with the default of 1, so the 3 does not leak into later tests.
    modulePrinter().setCopyCount(3);
    EXPECT_EQ(modulePrinter().copyCount(), 3);
    releaseModulePrinter();
    EXPECT_EQ(modulePrinter().copyCount(), 1);
}

}  // namespace
}  // namespace desossa::ui
