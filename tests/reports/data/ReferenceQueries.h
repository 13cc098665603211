#pragma once

namespace desossa::test {

// Reference PostgreSQL texts of the report queries, joined as the Oracle texts are.
extern const char* const kRelatorioReferencia;
extern const char* const kRelEntradasReferencia;

// Reference texts that sort on the report's own text columns instead of on their ranks: they fix
// the order of every row, so the catalogue's texts must match them row for row.
extern const char* const kRelatorioOrdemTextos;
extern const char* const kRelEntradasOrdemTextos;

}  // namespace desossa::test
