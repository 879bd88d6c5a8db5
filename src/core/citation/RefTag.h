// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The opening reference tag: "<ref>" without a name, else <ref name="Name"> with
// the name as typed.
QString RefOpenTag(const QString& Name);

// Citation wrapped in a reference tag, as Create/copy puts it on the clipboard.
QString WrapInRef(const QString& Citation, const QString& Name);
