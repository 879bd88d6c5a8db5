// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Puts Qt's own texts (the standard context menus, the buttons of Qt's dialogs)
// in the interface language of the program's catalogue, from the translations
// installed with Qt. Called again after a change of language, it replaces the
// texts it loaded before; with English, or no translation installed, Qt keeps
// its own. Returns the file loaded, or an empty text.
QString LoadQtTranslations();
