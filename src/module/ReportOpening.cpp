#include "module/ReportOpening.h"

#include "controls/CaixaMensagem.h"
#include "data/U_Global_Library.h"
#include "data/U_Routines.h"
#include "engine/core/ModuleError.h"
#include "module/ModuleApplication.h"
#include "module/ModuleLifecycle.h"
#include "module/ReportWindow.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <memory>

namespace desossa {

QPointer<QWidget> F_RRastreabilidadeSinteseDesossa;

namespace {

constexpr qint64 kMaxClockDifferenceMs = 3 * 60 * 60 * 1000;  // 0.125 day

// Runs `window` modally until the user closes it.
void showModal(QWidget* window) {
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        dialog->exec();
        return;
    }
    window->setWindowModality(Qt::ApplicationModal);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    QEventLoop loop;
    struct CloseWatch : QObject {
        QEventLoop* loop;
        explicit CloseWatch(QEventLoop* l) : loop(l) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Close || e->type() == QEvent::Hide) loop->quit();
            return false;
        }
    } watch(&loop);
    window->installEventFilter(&watch);
    window->show();
    loop.exec();
    window->removeEventFilter(&watch);
}

}  // namespace

bool relogiosCompativeis(const QDateTime& servidor, const QDateTime& local) {
    return qAbs(servidor.msecsTo(local)) <= kMaxClockDifferenceMs;
}

void ExibeRelatorio(QWidget* window, bool modal) {
    if (!modal) {
        window->show();
        return;
    }
    std::unique_ptr<QWidget> owned(window);  // released before returning, on every path
    const QDateTime servidor = DataHoraServidor();
    const QDateTime local = QDateTime::currentDateTime();
    if (!relogiosCompativeis(servidor, local)) {
        mostraMensagem(
            moduleApplicationWindow(), QMessageBox::Warning, QStringLiteral("Aviso"),
            QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        return;
    }
    showModal(window);
}

void moduleOpenReport(bool modal) {
    // Without a connection a window could only fail on the screen, in a box no host without a
    // display can close: the host is told, as by a modal opening (whose clock read fails so).
    if (!requireDataModule().DBXConnection.isOpen())
        throw ModuleError(QStringLiteral("A conexão com o banco de dados não está aberta"));
    QWidget* window = createReportWindow(moduleApplicationWindow());
    F_RRastreabilidadeSinteseDesossa = window;
    ExibeRelatorio(window, modal);
}

}  // namespace desossa
