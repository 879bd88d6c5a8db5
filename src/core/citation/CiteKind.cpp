// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "citation/CiteKind.h"

using namespace Qt::StringLiterals;

namespace {

// What every kind starts with, the first four kinds as they always had it.
// Every kind but news then shares location, year and month.
const QStringList& OwnLabels(CiteKind Kind) {
    // Indexed by kind: a list for each kind with a form, in enum order, then one list shared by
    // all the others. The order inside a list counts too, because values are matched to labels by
    // position.
    static const QStringList Own[FormKindCount + 1] = {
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
        // The kinds without a form.
        {u"url"_s, u"title"_s, u"date"_s, u"page"_s, u"pages"_s, u"doi"_s, u"publisher"_s,
         u"coauthors"_s},
    };
    // Kinds from ckCitation on all end at the last list: ckThesis is 9, which qMin brings down to
    // 4.
    return Own[qMin(int(Kind), FormKindCount)];
}

// Own labels keep their positions and the added ones follow, skipping those already present, so a
// label occurs once. A book has 15 own labels, so "accessdate" lands at position 15, while
// "edition", already at 12, is not added again.
QStringList BuildLabels(CiteKind Kind) {
    QStringList Labels = OwnLabels(Kind);
    for (const QString& Lab : AddedLabels()) {
        // The web page's booktitle and the journal's journal are its work.
        if (Lab == u"work"_s && (Kind == ckWeb || Kind == ckJournal))
            continue;
        if (!Labels.contains(Lab))
            Labels.append(Lab);
    }
    return Labels;
}

} // namespace

QString KindPrefix(CiteKind Kind) {
    // Indexed by the enum value. A new kind needs its entry at the same place here, in KindName
    // and in KindLabels, along with a higher CiteKindCount; an entry left out at the end would
    // still compile and be a null pointer. The spelling is not regular ("CiteNew" for news), so a
    // prefix can't be worked out from the short name.
    static const char* const Prefixes[CiteKindCount] = {
        "CiteWeb",        "CiteJournal",  "CiteBook",         "CiteNew",
        "Citation",       "CiteMagazine", "CiteEncyclopedia", "CitePressRelease",
        "CiteConference", "CiteThesis",   "CiteReport",       "CiteAVMedia"};
    return QString::fromLatin1(Prefixes[Kind]);
}

QString KindName(CiteKind Kind) {
    // In enum order as well. KindFromName searches these same names, so the two directions can't
    // drift apart.
    static const char* const Names[CiteKindCount] = {
        "web",          "journal",      "book",       "news",   "citation", "magazine",
        "encyclopedia", "pressrelease", "conference", "thesis", "report",   "avmedia"};
    return QString::fromLatin1(Names[Kind]);
}

// Letter case counts: "avmedia" gives 11, "AVMedia" gives -1. The result is an int to leave room
// for -1, so test it before casting to CiteKind.
int KindFromName(const QString& Name) {
    for (int K = 0; K < CiteKindCount; ++K)
        if (KindName(CiteKind(K)) == Name)
            return K;
    return -1;
}

const QStringList& AddedLabels() {
    // The order here sets both the positions of the added labels in a record and the order in
    // which they are written when a kind doesn't place them itself. Inserting a label in the
    // middle moves the later ones in the kinds that gain it. A label may also be some kind's own:
    // "location" is already a book's, so only kinds without it, such as news, gain it here.
    static const QStringList Added{u"accessdate"_s,
                                   u"work"_s,
                                   u"archiveurl"_s,
                                   u"archivedate"_s,
                                   u"urlstatus"_s,
                                   u"language"_s,
                                   u"format"_s,
                                   u"quote"_s,
                                   u"transtitle"_s,
                                   u"scripttitle"_s,
                                   u"titlelink"_s,
                                   u"subtitle"_s,
                                   u"titlesupplement"_s,
                                   u"edition"_s,
                                   u"volume"_s,
                                   u"issue"_s,
                                   u"series"_s,
                                   u"chapter"_s,
                                   u"chapterurl"_s,
                                   u"editor"_s,
                                   u"editorlast"_s,
                                   u"editorfirst"_s,
                                   u"editorlink"_s,
                                   u"translator"_s,
                                   u"translatorlast"_s,
                                   u"translatorfirst"_s,
                                   u"others"_s,
                                   u"agency"_s,
                                   u"via"_s,
                                   u"location"_s,
                                   u"publicationplace"_s,
                                   u"publicationdate"_s,
                                   u"origdate"_s,
                                   u"year"_s,
                                   u"month"_s,
                                   u"at"_s,
                                   u"totalpages"_s,
                                   u"type"_s,
                                   u"isbn"_s,
                                   u"issn"_s,
                                   u"pmid"_s,
                                   u"pmc"_s,
                                   u"bibcode"_s,
                                   u"arxiv"_s,
                                   u"oclc"_s,
                                   u"jstor"_s,
                                   u"s2cid"_s,
                                   u"hdl"_s,
                                   u"citeseerx"_s,
                                   u"ssrn"_s,
                                   u"doiaccess"_s,
                                   u"urlaccess"_s,
                                   u"vauthors"_s,
                                   u"displayauthors"_s,
                                   u"comment"_s,
                                   u"ref"_s,
                                   u"df"_s,
                                   u"postscript"_s};
    return Added;
}

const QStringList& KindLabels(CiteKind Kind) {
    // Built together on the first call and kept until the program ends, so the returned reference
    // stays valid. The lists must follow the enum order, because Kind is used directly as the
    // index.
    static const QStringList Labels[CiteKindCount] = {
        BuildLabels(ckWeb),          BuildLabels(ckJournal),      BuildLabels(ckBook),
        BuildLabels(ckNews),         BuildLabels(ckCitation),     BuildLabels(ckMagazine),
        BuildLabels(ckEncyclopedia), BuildLabels(ckPressRelease), BuildLabels(ckConference),
        BuildLabels(ckThesis),       BuildLabels(ckReport),       BuildLabels(ckAVMedia)};
    return Labels[Kind];
}

int FirstAddedLabel(CiteKind Kind) {
    // BuildLabels puts the own labels first, so their number is the position of the next one. News
    // has 10 own labels, and its position 10 holds "work", as "accessdate" is already its own.
    return int(OwnLabels(Kind).size());
}

bool IsDateLabel(QStringView Label) {
    // Whole labels are compared and letter case counts. "origdate", "year" and "month" are not
    // among them, so their values don't count as dates.
    return Label == u"date" || Label == u"accessdate" || Label == u"archivedate" ||
           Label == u"publicationdate";
}

bool IsUrlLabel(QStringView Label) {
    // Comparing whole labels keeps "urlstatus" and "urlaccess" out. The label lists above have no
    // hyphenated spellings, so those two matter only for names that come from elsewhere.
    return Label == u"url" || Label == u"archiveurl" || Label == u"archive-url" ||
           Label == u"chapterurl" || Label == u"chapter-url";
}
