// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frames/JournalBookFrame.h"

#include <QLabel>
#include <QLineEdit>

#include "base/Translation.h"
#include "widgets/RequiredLineEdit.h"

JournalBookFrame::JournalBookFrame(QWidget* Parent) : DatedFrame(Parent) {
    E_publisher = NewEdit("E_publisher");
    L_publisher = NewCaption("L_publisher", tr_("Publisher"), E_publisher, true);
    E_volume = NewEdit("E_volume");
    L_volume = NewCaption("L_volume", tr_("Volume"), E_volume);
    E_url->SetRequired(false);
}

void JournalBookFrame::Setup(CitationRecord* ARC, FieldControls* ASCL) {
    DatedFrame::Setup(ARC, ASCL);
    PlaceLabelPairs(L_month, E_month, L_year, E_year);
}
