// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frames/DatedFrame.h"

#include <QLabel>
#include <QLineEdit>

#include "base/Translation.h"
#include "widgets/ControlLayout.h"

DatedFrame::DatedFrame(QWidget* Parent) : CitationFrame(Parent) {
    E_month = NewEdit("E_month");
    L_month = NewCaption("L_month", tr_("Month"), E_month);
    E_year = NewEdit("E_year");
    L_year = NewCaption("L_year", tr_("Year"), E_year);
    E_location = NewEdit("E_location");
    L_location = NewCaption("L_location", tr_("Location"), E_location);
}

void DatedFrame::Setup(CitationRecord* ARC, FieldControls* ASCL) {
    CitationFrame::Setup(ARC, ASCL);
    PlaceAfter(L_location, E_location);
}
