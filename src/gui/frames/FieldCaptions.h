// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "citation/CiteKind.h"

// The caption of a field box, by the kind's record label, in the interface
// language. A label without a caption of its own is shown as it is.
QString FieldCaption(CiteKind Kind, const QString& Label);
