#pragma once

namespace desossa::test {

// Earlier PostgreSQL texts of the report queries, the reference for the current ones.
extern const char* const kRelatorioReferencia;
extern const char* const kRelEntradasReferencia;

// The texts that sorted on the report's own text columns, before the sort moved to their ranks:
// they fix the order of every row, so the current texts must match them row for row.
extern const char* const kRelatorioOrdemTextos;
extern const char* const kRelEntradasOrdemTextos;

}  // namespace desossa::test
