// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "citation/CiteKind.h"

using namespace Qt::StringLiterals;

QString KindPrefix(CiteKind Kind) {
    static const char* const Prefixes[CiteKindCount] = {"CiteWeb", "CiteJournal", "CiteBook",
                                                        "CiteNew"};
    return QString::fromLatin1(Prefixes[Kind]);
}

QString KindName(CiteKind Kind) {
    static const char* const Names[CiteKindCount] = {"web", "journal", "book", "news"};
    return QString::fromLatin1(Names[Kind]);
}

int KindFromName(const QString& Name) {
    for (int K = 0; K < CiteKindCount; ++K)
        if (KindName(CiteKind(K)) == Name)
            return K;
    return -1;
}

const QStringList& KindLabels(CiteKind Kind) {
    // Every kind starts with the same seven labels; all but news then share
    // location, year and month.
    static const QStringList Labels[CiteKindCount] = {
        {u"coauthors"_s, u"url"_s, u"title"_s, u"date"_s, u"page"_s, u"pages"_s, u"doi"_s,
         u"location"_s, u"year"_s, u"month"_s, u"accessdate"_s, u"booktitle"_s, u"publisher"_s,
         u"editor"_s, u"quote"_s},
        {u"coauthors"_s, u"url"_s, u"title"_s, u"date"_s, u"page"_s, u"pages"_s, u"doi"_s,
         u"location"_s, u"year"_s, u"month"_s, u"publisher"_s, u"volume"_s, u"journal"_s,
         u"issue"_s, u"issn"_s},
        {u"coauthors"_s, u"url"_s, u"title"_s, u"date"_s, u"page"_s, u"pages"_s, u"doi"_s,
         u"location"_s, u"year"_s, u"month"_s, u"publisher"_s, u"volume"_s, u"edition"_s,
         u"chapter"_s, u"isbn"_s},
        {u"coauthors"_s, u"url"_s, u"title"_s, u"date"_s, u"page"_s, u"pages"_s, u"doi"_s,
         u"agency"_s, u"publisher"_s, u"accessdate"_s},
    };
    return Labels[Kind];
}
