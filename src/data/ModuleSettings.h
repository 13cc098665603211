#pragma once

#include <QString>

namespace desossa {

// The module's one setting: the password that enables the role ZENTA_USER. Read, in this
// order, from the environment variable DESOSSA_ROLE_PASSWORD, from the INI file named by
// DESOSSA_CONFIG, or from desossa/desossa.conf in the user's configuration folder
// (~/.config/desossa/desossa.conf), key role_password of group [database].
// The value is never logged, shown or put into a message.
namespace module_settings {

// The settings file consulted when the environment does not give the password.
QString settingsFilePath();
// Throws ModuleError when the password is not configured.
QString rolePassword();

}  // namespace module_settings

}  // namespace desossa
