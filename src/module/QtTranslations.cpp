#include "module/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace desossa {

namespace {

// A plain pointer, released by removeQtTranslations only: at a plain process exit nothing of
// Qt is touched.
QTranslator* tradutor = nullptr;

}  // namespace

bool installQtTranslations() {
    if (tradutor) return true;
    if (!QCoreApplication::instance()) return false;
    auto* t = new QTranslator;
    if (!t->load(QStringLiteral("qtbase_pt_BR"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    tradutor = t;
    return true;
}

void removeQtTranslations() {
    if (!tradutor) return;
    if (QCoreApplication::instance()) QCoreApplication::removeTranslator(tradutor);
    delete tradutor;
    tradutor = nullptr;
}

bool qtTranslationsInstalled() {
    return tradutor != nullptr;
}

}  // namespace desossa
