// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frames/NewsFrame.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

// Builds the news page in one pass: each box is registered under a key, its caption is fetched by
// that same key, and the layout then arranges the keys in rows. The rows also name keys that are
// not added here, such as url and title.
NewsFrame::NewsFrame(QWidget* Parent) : CitationFrame(ckNews, Parent) {
    setObjectName(u"FrCiteNew"_s);
    E_work = AddField(u"work"_s);
    L_work = FieldCaptionLabel(u"work"_s);
    E_agency = AddField(u"agency"_s);
    L_agency = FieldCaptionLabel(u"agency"_s);
    E_publisher = AddField(u"publisher"_s);
    L_publisher = FieldCaptionLabel(u"publisher"_s);
    E_accessdate = AddField(u"accessdate"_s);
    L_accessdate = FieldCaptionLabel(u"accessdate"_s);
    // The button is given its box, so E_accessdate must be set first.
    BB_AccessDate = NewDateButton("BB_AccessDate", E_accessdate);
    AddButtonAfter(u"accessdate"_s, BB_AccessDate);
    BuildLayout({{u"url"_s},
                 {u"title"_s},
                 {u"authors"_s},
                 {u"coauthors"_s},
                 {u"work"_s, u"agency"_s},
                 {u"publisher"_s},
                 {u"date"_s, u"accessdate"_s},
                 {u"page"_s, u"pages"_s, u"doi"_s},
                 {u"archiveurl"_s, u"archivedate"_s},
                 {u"language"_s}});
}
