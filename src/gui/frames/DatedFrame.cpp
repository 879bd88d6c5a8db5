// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frames/DatedFrame.h"

using namespace Qt::StringLiterals;

// Adds the Month, Year and Location boxes through the base's AddField and keeps each box and its
// caption in members for the pages derived from it.
DatedFrame::DatedFrame(CiteKind Kind, QWidget* Parent) : CitationFrame(Kind, Parent) {
    E_month = AddField(u"month"_s);
    L_month = FieldCaptionLabel(u"month"_s);
    E_year = AddField(u"year"_s);
    L_year = FieldCaptionLabel(u"year"_s);
    E_location = AddField(u"location"_s);
    L_location = FieldCaptionLabel(u"location"_s);
}
