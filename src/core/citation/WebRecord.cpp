// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "citation/WebRecord.h"

using namespace Qt::StringLiterals;

// Sets up a record of the web kind and gives the order of its field labels.
WebRecord::WebRecord() : CitationRecord(ckWeb) {}

const QStringList& WebRecord::WriteOrder() const {
    // Built once, on the first call, and shared by all web records; what WithAddedLabels returns
    // then stays fixed until the program ends.
    static const QStringList Order = WithAddedLabels(
        ckWeb, {u"url"_s, u"title"_s, u"authors"_s, u"accessdate"_s, u"coauthors"_s, u"editor"_s,
                u"publisher"_s, u"location"_s, u"booktitle"_s, u"doi"_s, u"date"_s, u"month"_s,
                u"year"_s, u"page"_s, u"pages"_s, u"quote"_s});
    return Order;
}
