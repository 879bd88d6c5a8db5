// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "citation/BookRecord.h"

using namespace Qt::StringLiterals;

// Sets a book's labels and the order its call is written in. That order leaves out "coauthors",
// which a book holds but doesn't write.
BookRecord::BookRecord() : CitationRecord(ckBook) {}

const QStringList& BookRecord::WriteOrder() const {
    // Built on the first call and shared by all book records.
    static const QStringList Order =
        WithAddedLabels(ckBook, {u"title"_s, u"authors"_s, u"date"_s, u"month"_s, u"year"_s,
                                 u"edition"_s, u"volume"_s, u"page"_s, u"pages"_s, u"publisher"_s,
                                 u"location"_s, u"isbn"_s, u"doi"_s, u"url"_s, u"chapter"_s});
    return Order;
}
