// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frames/WebFrame.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

// Builds the web page on top of the dated one: boxes are registered by key, captions are fetched
// by the same keys, and the rows are laid out last, once the keys added here exist. Month, year
// and location come from DatedFrame and are only placed here.
WebFrame::WebFrame(QWidget* Parent) : DatedFrame(ckWeb, Parent) {
    setObjectName(u"FrCiteWeb"_s);
    E_editor = AddField(u"editor"_s);
    L_editor = FieldCaptionLabel(u"editor"_s);
    E_publisher = AddField(u"publisher"_s);
    L_publisher = FieldCaptionLabel(u"publisher"_s);
    E_booktitle = AddField(u"booktitle"_s);
    L_booktitle = FieldCaptionLabel(u"booktitle"_s);
    E_accessdate = AddField(u"accessdate"_s);
    L_accessdate = FieldCaptionLabel(u"accessdate"_s);
    // The button needs the finished box, and is then attached to it through the accessdate key.
    BB_accessdate = NewDateButton("BB_accessdate", E_accessdate);
    AddButtonAfter(u"accessdate"_s, BB_accessdate);
    E_quote = AddField(u"quote"_s);
    L_quote = FieldCaptionLabel(u"quote"_s);
    BuildLayout({{u"url"_s},
                 {u"title"_s},
                 {u"authors"_s},
                 {u"coauthors"_s},
                 {u"editor"_s, u"booktitle"_s},
                 {u"publisher"_s, u"location"_s},
                 {u"date"_s, u"month"_s, u"year"_s, u"accessdate"_s},
                 {u"page"_s, u"pages"_s, u"doi"_s},
                 {u"archiveurl"_s, u"archivedate"_s},
                 {u"language"_s, u"quote"_s}});
}
