/*
 * Loads Qt's Brazilian Portuguese texts into one translator held by a file-local pointer, which
 * doubles as the installed flag. The pointer is set only on success, so a call that came before
 * the application object existed can simply be repeated.
 */
#include "module/TraducoesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace desossa {

namespace {

QTranslator* tradutor = nullptr;

}  // namespace

bool instalaTraducoesQt() {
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

void removeTraducoesQt() {
    if (!tradutor) return;
    // Without an application object there is nothing to detach from, but the translator is still
    // freed.
    if (QCoreApplication::instance()) QCoreApplication::removeTranslator(tradutor);
    delete tradutor;
    tradutor = nullptr;
}

bool traducoesQtInstaladas() {
    return tradutor != nullptr;
}

}  // namespace desossa
