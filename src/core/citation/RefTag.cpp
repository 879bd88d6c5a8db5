// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "citation/RefTag.h"

#include "base/Translation.h"

using namespace Qt::StringLiterals;

QString RefOpenTag(const QString& Name) {
    if (Name.isEmpty())
        return u"<ref>"_s;
    return FormatS(u"<ref name=\"%s\">"_s, {Name});
}

QString WrapInRef(const QString& Citation, const QString& Name) {
    return RefOpenTag(Name) + Citation + u"</ref>"_s;
}
