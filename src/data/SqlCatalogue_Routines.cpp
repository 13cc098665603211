#include "data/SqlCatalogue.h"

namespace desossa::sqlcatalogue {

// The IN-list inserts are valid PostgreSQL as they stand; Oracle's DELETE without FROM is not.
static const SqlStatement kRoutines[] = {
    {"DataHoraServidor", R"sql(SELECT SYSDATE "Data" FROM DUAL)sql",
     R"sql(SELECT zenta.sysdate() "Data")sql", "DATA"},
    {"LogotipoEmpresa",
     "SELECT LOGOTIPO FROM ZENTA_FIS.EMPRESA\n"
     " WHERE CODIGO_EMPRESA = ZENTA.PKG_ZENTA.GET_EMPRESA",
     "SELECT logotipo \"LOGOTIPO\" FROM zenta_fis.empresa\n"
     " WHERE codigo_empresa = pkg_zenta.get_empresa()",
     "LOGOTIPO"},
    {"LimpaClausulaIn", "DELETE ZENTA.CLAUSULA_IN WHERE CHAVE = :Chave",
     "DELETE FROM zenta.clausula_in WHERE CHAVE = :Chave", ""},
    {"InsereClausulaIn.Numero",
     "INSERT INTO ZENTA.CLAUSULA_IN ( CHAVE , \n"
     "NUMERO ) \n"
     "VALUES ( :CHAVE , :DADOS )",
     "INSERT INTO zenta.clausula_in ( CHAVE , \n"
     "NUMERO ) \n"
     "VALUES ( :CHAVE , :DADOS )",
     ""},
    // A currency amount bound as its exact decimal text, read with a fixed decimal point
    // whatever the session's numeric characters.
    {"InsereClausulaIn.Moeda",
     "INSERT INTO ZENTA.CLAUSULA_IN ( CHAVE , \n"
     "NUMERO ) \n"
     "VALUES ( :CHAVE , TO_NUMBER(:DADOS, '999999999999999D9999', "
     "'NLS_NUMERIC_CHARACTERS=''.,''') )",
     "INSERT INTO zenta.clausula_in ( CHAVE , \n"
     "NUMERO ) \n"
     "VALUES ( :CHAVE , CAST(:DADOS AS NUMERIC) )",
     ""},
    {"InsereClausulaIn.Data",
     "INSERT INTO ZENTA.CLAUSULA_IN ( CHAVE , \n"
     "DATA )\n"
     "VALUES ( :CHAVE , :DADOS )",
     "INSERT INTO zenta.clausula_in ( CHAVE , \n"
     "DATA )\n"
     "VALUES ( :CHAVE , :DADOS )",
     ""},
    {"InsereClausulaIn.Caracter",
     "INSERT INTO ZENTA.CLAUSULA_IN ( CHAVE , \n"
     "CARACTER ) \n"
     "VALUES ( :CHAVE , :DADOS )",
     "INSERT INTO zenta.clausula_in ( CHAVE , \n"
     "CARACTER ) \n"
     "VALUES ( :CHAVE , :DADOS )",
     ""},
    // A list of values in one statement. Oracle runs the one-row insert once with arrays bound
    // (an array execution); PostgreSQL unnests the array the values are written into.
    {"insereClausulaInLista.Numero",
     "INSERT INTO ZENTA.CLAUSULA_IN ( CHAVE , \n"
     "NUMERO ) \n"
     "VALUES ( :CHAVE , :DADOS )",
     "INSERT INTO zenta.clausula_in ( CHAVE , \n"
     "NUMERO ) \n"
     "SELECT CAST(:CHAVE AS INTEGER) , UNNEST(CAST(:DADOS AS NUMERIC[]))",
     ""},
    {"insereClausulaInLista.Moeda",
     "INSERT INTO ZENTA.CLAUSULA_IN ( CHAVE , \n"
     "NUMERO ) \n"
     "VALUES ( :CHAVE , TO_NUMBER(:DADOS, '999999999999999D9999', "
     "'NLS_NUMERIC_CHARACTERS=''.,''') )",
     "INSERT INTO zenta.clausula_in ( CHAVE , \n"
     "NUMERO ) \n"
     "SELECT CAST(:CHAVE AS INTEGER) , UNNEST(CAST(:DADOS AS NUMERIC[]))",
     ""},
    {"insereClausulaInLista.Data",
     "INSERT INTO ZENTA.CLAUSULA_IN ( CHAVE , \n"
     "DATA )\n"
     "VALUES ( :CHAVE , :DADOS )",
     "INSERT INTO zenta.clausula_in ( CHAVE , \n"
     "DATA )\n"
     "SELECT CAST(:CHAVE AS INTEGER) , UNNEST(CAST(:DADOS AS TIMESTAMP[]))",
     ""},
    {"insereClausulaInLista.Caracter",
     "INSERT INTO ZENTA.CLAUSULA_IN ( CHAVE , \n"
     "CARACTER ) \n"
     "VALUES ( :CHAVE , :DADOS )",
     "INSERT INTO zenta.clausula_in ( CHAVE , \n"
     "CARACTER ) \n"
     "SELECT CAST(:CHAVE AS INTEGER) , UNNEST(CAST(:DADOS AS VARCHAR[]))",
     ""},
};

std::span<const SqlStatement> routineStatements() {
    return kRoutines;
}

}  // namespace desossa::sqlcatalogue
