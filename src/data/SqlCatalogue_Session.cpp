#include "data/SqlCatalogue.h"

namespace desossa::sqlcatalogue {

// The Oracle SET ROLE cannot bind its password: the caller appends it to the text (after
// checking that it holds only upper-case letters and digits); the port binds it.
static const SqlStatement kSession[] = {
    {"SetRoleZentaUser", "SET ROLE ZENTA_USER IDENTIFIED BY ",
     "SELECT zenta.set_role_zenta_user(:senha)", ""},
    {"SetNlsParameters", "BEGIN ZENTA.SET_NLS_PARAMETERS; END;",
     "SELECT zenta.set_nls_parameters()", ""},
    {"SetEmpresa", "BEGIN ZENTA.PKG_ZENTA.SET_EMPRESA(:empresa); END;",
     "SELECT pkg_zenta.set_empresa(:empresa)", ""},
};

std::span<const SqlStatement> sessionStatements() {
    return kSession;
}

}  // namespace desossa::sqlcatalogue
