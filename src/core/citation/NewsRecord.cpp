// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "citation/NewsRecord.h"

using namespace Qt::StringLiterals;

// Sets a news item's labels and writing order. All its own labels have a place there, "coauthors"
// included, right after the author rows.
NewsRecord::NewsRecord() : CitationRecord(ckNews) {}

const QStringList& NewsRecord::WriteOrder() const {
    // Built once, on the first call.
    static const QStringList Order = WithAddedLabels(
        ckNews, {u"url"_s, u"title"_s, u"authors"_s, u"coauthors"_s, u"agency"_s, u"publisher"_s,
                 u"date"_s, u"accessdate"_s, u"page"_s, u"pages"_s, u"doi"_s});
    return Order;
}
