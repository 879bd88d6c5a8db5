// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frames/JournalFrame.h"

#include <QLabel>

#include "widgets/RequiredLineEdit.h"

using namespace Qt::StringLiterals;

// Completes the journal page: the base constructors add the shared boxes, this one adds its own
// three, and BuildLayout then arranges them by rows, so it has to come last.
JournalFrame::JournalFrame(QWidget* Parent) : JournalBookFrame(ckJournal, Parent) {
    setObjectName(u"FrCiteJournal"_s);
    // The cast is unchecked; it relies on AddField making a RequiredLineEdit when its second
    // argument is true.
    E_journal = static_cast<RequiredLineEdit*>(AddField(u"journal"_s, true));
    L_journal = FieldCaptionLabel(u"journal"_s);
    E_issue = AddField(u"issue"_s);
    L_issue = FieldCaptionLabel(u"issue"_s);
    E_issn = AddField(u"issn"_s);
    L_issn = FieldCaptionLabel(u"issn"_s);
    BuildLayout({{u"title"_s},
                 {u"authors"_s},
                 {u"coauthors"_s},
                 {u"journal"_s, u"issn"_s},
                 {u"publisher"_s, u"location"_s},
                 {u"date"_s, u"month"_s, u"year"_s},
                 {u"volume"_s, u"issue"_s, u"page"_s, u"pages"_s},
                 {u"doi"_s, u"pmid"_s},
                 {u"url"_s}});
}
