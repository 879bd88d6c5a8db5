// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "citation/TemplateSet.h"
#include "files/TypedIniFile.h"

// The built-in template file, loaded once per test program.
inline const TemplateSet& BuiltInSet() {
    static TemplateSet Set;
    if (Set.LangCount() == 0)
        Set.Load(TypedIniFile(QStringLiteral(":/data/Templates.ini")));
    return Set;
}
