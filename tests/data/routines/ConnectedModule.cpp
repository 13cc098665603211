/*
 * Creates a library object, publishes it through Global_Library and opens its connection, so
 * routines that work through that global run on the test's own session.
 */
#include "ConnectedModule.h"

#include "engine/sql/ConnectionText.h"
#include "engine/sql/DbQuery.h"

#include <gtest/gtest.h>

namespace desossa::test {

ConnectedModule::ConnectedModule(const QString& connectionText)
    : library_(std::make_unique<TGlobal_Library>()) {
    Global_Library = library_.get();
    DbConnection& db = library_->DBXConnection;
    applyConnectionText(db, connectionText);
    try {
        db.open();
    } catch (...) {
        // No destructor runs after a throwing constructor, although library_ is still freed.
        Global_Library = nullptr;
        throw;
    }
}

ConnectedModule::~ConnectedModule() {
    // A later instance may have taken over the global; then it is left alone.
    if (Global_Library == library_.get()) Global_Library = nullptr;
}

void ConnectedModule::exec(const QString& sql) {
    DbQuery query(connection());
    query.setSql(sql);
    query.exec();
}

}  // namespace desossa::test
