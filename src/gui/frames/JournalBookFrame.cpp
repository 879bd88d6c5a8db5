// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frames/JournalBookFrame.h"

#include <QLabel>
#include <QLineEdit>

#include "base/Translation.h"
#include "store/FieldControls.h"
#include "widgets/RequiredLineEdit.h"

using namespace Qt::StringLiterals;

JournalBookFrame::JournalBookFrame(QWidget* Parent) : DatedFrame(Parent) {
    E_publisher = NewEdit("E_publisher");
    L_publisher = NewCaption("L_publisher", tr_("Publisher"), E_publisher, true);
    E_volume = NewEdit("E_volume");
    L_volume = NewCaption("L_volume", tr_("Volume"), E_volume);
    E_url->SetRequired(false);
}

void JournalBookFrame::Setup(CitationRecord* ARC, FieldControls* ASCL) {
    DatedFrame::Setup(ARC, ASCL);
    if (ASCL) {
        ASCL->SetControl(u"publisher"_s, E_publisher);
        ASCL->SetControl(u"volume"_s, E_volume);
    }
    PlaceLabelPairs(L_month, E_month, L_year, E_year);
}
