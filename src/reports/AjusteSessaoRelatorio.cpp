/*
 * Swaps two PostgreSQL session settings for the lifetime of an object: the constructor reads the
 * current values before setting its own, and the destructor writes the saved ones back through the
 * same helper. The connection must outlive the object.
 */
#include "reports/AjusteSessaoRelatorio.h"

#include "engine/sql/DbConnection.h"
#include "engine/sql/DbQuery.h"

namespace desossa {

namespace {

void define(DbConnection& conexao, const QString& workMem, const QString& jit) {
    DbQuery q(conexao);
    // The false makes set_config last for the session, not just the current transaction.
    q.setSql(
        QStringLiteral("SELECT set_config('work_mem', :work_mem, false), "
                       "set_config('jit', :jit, false)"));
    q.bind(QStringLiteral("work_mem"), workMem);
    q.bind(QStringLiteral("jit"), jit);
    q.exec();
}

}  // namespace

AjusteSessaoRelatorio::AjusteSessaoRelatorio(DbConnection& conexao) {
    if (conexao.dialect() != SqlDialect::PostgreSql) return;
    {
        DbQuery q(conexao);
        q.setSql(QStringLiteral("SELECT current_setting('work_mem'), current_setting('jit')"));
        q.exec();
        if (!q.next()) return;
        workMem_ = q.value(0).toString();
        jit_ = q.value(1).toString();
    }
    define(conexao, QString::fromLatin1(kWorkMem), QStringLiteral("off"));
    // Set last, so the destructor restores only what was really changed.
    conexao_ = &conexao;
}

AjusteSessaoRelatorio::~AjusteSessaoRelatorio() {
    if (!conexao_) return;
    try {
        define(*conexao_, workMem_, jit_);
    } catch (...) {
        // A lost connection takes its session settings with it.
    }
}

}  // namespace desossa
