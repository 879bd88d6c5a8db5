// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/TemplateSet.h"
#include "support/IniFiles.h"

// The built-in template file, loaded once per test program.
inline const TTemplateSet& BuiltInSet() {
    static TTemplateSet Set;
    if (Set.LangCount() == 0)
        Set.Load(TNewIniFile0(QStringLiteral(":/data/Templates.ini")));
    return Set;
}
