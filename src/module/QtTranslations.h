#pragma once

namespace desossa {

// Qt's own texts (print and file dialogs, message box buttons, context menus) in Brazilian
// Portuguese, whatever the workstation's language: the module is a Portuguese product. Only
// the texts: number and date formats stay the workstation's. Installed once on the application
// object (the module's own or the host's); removed at release, so that a host that goes on
// without the module keeps no translator of a library it unloads. Returns whether Qt's
// translation file was found (qt6-translations-l10n).
bool installQtTranslations();
void removeQtTranslations();
bool qtTranslationsInstalled();

}  // namespace desossa
