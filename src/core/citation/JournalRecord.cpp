// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "citation/JournalRecord.h"

using namespace Qt::StringLiterals;

// Sets a journal article's labels and the order its call is written in. As with a book,
// "coauthors" is held but left out of that order.
JournalRecord::JournalRecord() : CitationRecord(ckJournal) {}

const QStringList& JournalRecord::WriteOrder() const {
    // Built on the first call and shared by all journal records.
    static const QStringList Order =
        WithAddedLabels(ckJournal, {u"title"_s, u"authors"_s, u"date"_s, u"month"_s, u"year"_s,
                                    u"journal"_s, u"volume"_s, u"issue"_s, u"page"_s, u"pages"_s,
                                    u"publisher"_s, u"location"_s, u"issn"_s, u"doi"_s, u"url"_s});
    return Order;
}
