/*
 * Publishes a newly made library object as Global_Library and opens its connection, so a test and
 * the routines it calls share one session.
 */
#include "ModuloConectado.h"

#include "engine/sql/ConnectionText.h"
#include "engine/sql/DbQuery.h"

#include <gtest/gtest.h>

namespace desossa::test {

ModuloConectado::ModuloConectado(const QString& connectionText)
    : library_(std::make_unique<TGlobal_Library>()) {
    Global_Library = library_.get();
    DbConnection& db = library_->DBXConnection;
    applyConnectionText(db, connectionText);
    try {
        db.open();
    } catch (...) {
        // The destructor is skipped when the constructor throws, while library_ is still freed.
        Global_Library = nullptr;
        throw;
    }
}

ModuloConectado::~ModuloConectado() {
    // Cleared only while it still points here, since another instance may have replaced it.
    if (Global_Library == library_.get()) Global_Library = nullptr;
}

void ModuloConectado::exec(const QString& sql) {
    DbQuery query(conexao());
    query.setSql(sql);
    query.exec();
}

}  // namespace desossa::test
