// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frames/BookFrame.h"

using namespace Qt::StringLiterals;

// Builds the book form by adding three boxes to the inherited ones, then arranging them all. Each
// AddField must precede its FieldCaptionLabel, since it creates the caption.
BookFrame::BookFrame(QWidget* Parent) : JournalBookFrame(ckBook, Parent) {
    setObjectName(u"FrCiteBook"_s);
    E_chapter = AddField(u"chapter"_s);
    L_chapter = FieldCaptionLabel(u"chapter"_s);
    E_edition = AddField(u"edition"_s);
    L_edition = FieldCaptionLabel(u"edition"_s);
    E_isbn = AddField(u"isbn"_s);
    L_isbn = FieldCaptionLabel(u"isbn"_s);
    // Each inner list is one line; "authors" alone places the author grid. Book labels left out go
    // under "More fields".
    BuildLayout({{u"title"_s},
                 {u"authors"_s},
                 {u"coauthors"_s},
                 {u"chapter"_s},
                 {u"publisher"_s, u"location"_s},
                 {u"edition"_s, u"volume"_s, u"page"_s, u"pages"_s},
                 {u"date"_s, u"month"_s, u"year"_s},
                 {u"isbn"_s, u"doi"_s},
                 {u"url"_s}});
}
