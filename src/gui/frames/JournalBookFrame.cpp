// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frames/JournalBookFrame.h"

using namespace Qt::StringLiterals;

// Adds Publisher and Volume to the dated boxes; laying the page out is left to the derived
// constructor, which knows all its fields.
JournalBookFrame::JournalBookFrame(CiteKind Kind, QWidget* Parent) : DatedFrame(Kind, Parent) {
    E_publisher = AddField(u"publisher"_s);
    L_publisher = FieldCaptionLabel(u"publisher"_s);
    E_volume = AddField(u"volume"_s);
    L_volume = FieldCaptionLabel(u"volume"_s);
}
