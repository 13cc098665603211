#pragma once

namespace desossa::test {

// Earlier PostgreSQL texts of the report queries, the reference for the current ones.
extern const char* const kRelatorioReferencia;
extern const char* const kRelEntradasReferencia;

}  // namespace desossa::test
