#pragma once

#include <QString>

namespace desossa {

class DbConnection;

// For as long as it lives, the PostgreSQL session runs the report's two queries with the memory
// they need and without just-in-time compilation; the previous values come back at the end.
// A month's sorts hold 50 to 70 MB each, which spill to disk at the server's usual 32 MB; and
// planned at their real size, the queries pass the cost at which PostgreSQL compiles
// them, which takes longer than running them. Oracle sessions are left as they are.
class AjusteSessaoRelatorio {
public:
    explicit AjusteSessaoRelatorio(DbConnection& conexao);
    ~AjusteSessaoRelatorio();
    AjusteSessaoRelatorio(const AjusteSessaoRelatorio&) = delete;
    AjusteSessaoRelatorio& operator=(const AjusteSessaoRelatorio&) = delete;

    static constexpr const char* kWorkMem = "256MB";

private:
    DbConnection* conexao_ = nullptr;  // null when nothing was changed
    QString workMem_;
    QString jit_;
};

}  // namespace desossa
