// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/RecCite.h"

#include "support/CitomatError.h"
#include "support/IniFiles.h"
#include "support/StrUtil0.h"
#include "support/Translate.h"

using namespace Qt::StringLiterals;

namespace {

// Keeps a citation record as two parallel lists, labels and values, where the values are either a
// language's parameter names or the user's field contents. The constructors fix the label order,
// and Load then fills the values, template names, author names and help page from one ini section.
// Other code addresses values by position, so the order must stay the same for all records of a
// kind. The address pattern below is shared by every record.
QString GWikiAddressPattern = TRecCite0::DefaultWikiAddressPattern();

} // namespace

// The entries follow the order of TCiteKind, as do those in KindName.
QString KindPrefix(TCiteKind Kind) {
    static const char* const Prefixes[CiteKindCount] = {"CiteWeb", "CiteJournal", "CiteBook",
                                                        "CiteNew"};
    return QString::fromLatin1(Prefixes[Kind]);
}

QString KindName(TCiteKind Kind) {
    static const char* const Names[CiteKindCount] = {"web", "journal", "book", "news"};
    return QString::fromLatin1(Names[Kind]);
}

// Inverse of KindName, by exact comparison: "journal" gives 1, "Journal" gives -1.
int KindFromName(const QString& Name) {
    for (int K = 0; K < CiteKindCount; ++K)
        if (KindName(TCiteKind(K)) == Name)
            return K;
    return -1;
}

TRecCite0::TRecCite0() {
    for (const char* Lab : {"coauthors", "url", "title", "date", "page", "pages", "doi"})
        AddLabel(QString::fromLatin1(Lab));
}

TRecCite0::~TRecCite0() = default;

// Both lists grow together, so one index serves label and value.
void TRecCite0::AddLabel(const QString& Lab) {
    // The size before the append is the position the label is about to get: after the seven common
    // labels, location and year, month becomes 9.
    if (Lab == u"month"_s)
        month = int(FSL_Lab.size());
    FSL_Lab.append(Lab);
    FSL_Val.append(QString());
}

void TRecCite0::Load(const TNewIniFile0& MIF, const QString& RefType, const QString& Lang) {
    // "CiteWeb" and "en" give the section "CiteWeb-en".
    const QString Section = RefType + u'-' + Lang;
    FLang = Lang;

    // Emptied first, so that loading a record again does not pile up template names.
    FSL_CIni.clear();
    QString Names = MIF.ReadString(Section, u"ini"_s, QString());
    while (!Names.isEmpty()) {
        // Empty pieces, as in "a;;b", are dropped, so they add no empty template name for
        // CIni_equal to match.
        const QString Name = NextToken(Names, u";"_s);
        if (!Name.isEmpty())
            FSL_CIni.append(Name);
    }

    FHelp = MIF.ReadString(Section, u"help"_s, QString());
    // A missing key leaves an empty value. Alternatives separated by semicolons are stored
    // unsplit, and the import splits them when it needs them.
    for (qsizetype I = 0; I < FSL_Lab.size(); ++I)
        FSL_Val[I] = MIF.ReadString(Section, FSL_Lab.at(I), QString());

    LabsAuthorStr[laLast] = MIF.ReadString(Section, u"last"_s, QString());
    LabsAuthorStr[laFirst] = MIF.ReadString(Section, u"first"_s, QString());
    LabsAuthorStr[laAuthor] = MIF.ReadString(Section, u"author"_s, QString());
    LabsAuthorStr[laLink] = MIF.ReadString(Section, u"authorlink"_s, QString());

    // The limits are kept in 8 bits: numbers outside 0..255 are clamped.
    last_num = quint8(MIF.ReadIntegerLims(Section, u"last_num"_s, 1, 0, 255));
    author_num = quint8(MIF.ReadIntegerLims(Section, u"author_num"_s, 1, 0, 255));
}

// An exact match wins even over an earlier label that differs only in case; -1 means neither pass
// found one.
int TRecCite0::LabelIndex(const QString& Lab) const {
    // Callers mostly give a label as the record spells it: an exact match is
    // far cheaper to find first.
    for (qsizetype I = 0; I < FSL_Lab.size(); ++I)
        if (FSL_Lab.at(I) == Lab)
            return int(I);
    for (qsizetype I = 0; I < FSL_Lab.size(); ++I)
        if (FSL_Lab.at(I).compare(Lab, Qt::CaseInsensitive) == 0)
            return int(I);
    return -1;
}

// An unknown label reads as empty text, just like a known label without a value; SetVal ignores
// unknown labels.
QString TRecCite0::GetVal(const QString& Lab) const {
    const int I = LabelIndex(Lab);
    return I < 0 ? QString() : FSL_Val.at(I);
}

void TRecCite0::SetVal(const QString& Lab, const QString& AVal) {
    const int I = LabelIndex(Lab);
    if (I >= 0)
        FSL_Val[I] = AVal;
}

// Only the texts are emptied; the entries stay, so label positions remain valid.
void TRecCite0::Clear() {
    for (QString& V : FSL_Val)
        V.clear();
}

void TRecCite0::ClearPreGrid() {
    for (TLabsAuthorStr& Row : PreGrid)
        for (QString& Cell : Row)
            Cell.clear();
}

bool TRecCite0::CIni_equal(const QString& test) const {
    for (const QString& Name : FSL_CIni)
        if (Name.compare(test, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Tries the alternatives from left to right: "last; surname" accepts "surname" on the second pass.
// An empty list accepts nothing, but ";last" starts with an empty alternative, which equals an
// empty Test.
bool TRecCite0::SameLabsAuthorStr(TLabsAuthor LA, const QString& Test) const {
    QString Rest = LabsAuthorStr[LA];
    while (!Rest.isEmpty()) {
        const QString Alternative = TrimBlanks(CutHead(Rest, u";"_s));
        if (SameTextAscii(Alternative, Test))
            return true;
    }
    return false;
}

QString TRecCite0::DefaultWikiAddressPattern() {
    return u"https://%s.wikipedia.org/wiki/%s"_s;
}
QString TRecCite0::WikiAddressPattern() {
    return GWikiAddressPattern;
}
// Takes effect at once for all records, since Help() reads the pattern at each call.
void TRecCite0::SetWikiAddressPattern(const QString& Pattern) {
    GWikiAddressPattern = Pattern;
}

QString TRecCite0::Help() const {
    // The language fills the first %s and the help page the second, so a replacement pattern must
    // keep that order.
    return FormatS(GWikiAddressPattern, {FLang, FHelp});
}

TRecCite::TRecCite() {
    for (const char* Lab : {"location", "year", "month"})
        AddLabel(QString::fromLatin1(Lab));
}

TRecCiteWeb::TRecCiteWeb() {
    for (const char* Lab : {"accessdate", "booktitle", "publisher", "editor", "quote"})
        AddLabel(QString::fromLatin1(Lab));
}

TRecCiteJB::TRecCiteJB() {
    for (const char* Lab : {"publisher", "volume"})
        AddLabel(QString::fromLatin1(Lab));
}

TRecCiteJournal::TRecCiteJournal() {
    for (const char* Lab : {"journal", "issue", "issn"})
        AddLabel(QString::fromLatin1(Lab));
}

TRecCiteBook::TRecCiteBook() {
    for (const char* Lab : {"edition", "chapter", "isbn"})
        AddLabel(QString::fromLatin1(Lab));
}

TRecCiteNew::TRecCiteNew() {
    for (const char* Lab : {"agency", "publisher", "accessdate"})
        AddLabel(QString::fromLatin1(Lab));
}

// The caller owns the new record, whose values are all empty.
std::unique_ptr<TRecCite0> NewRecCite(TCiteKind Kind) {
    switch (Kind) {
    case ckWeb:
        return std::make_unique<TRecCiteWeb>();
    case ckJournal:
        return std::make_unique<TRecCiteJournal>();
    case ckBook:
        return std::make_unique<TRecCiteBook>();
    case ckNews:
        return std::make_unique<TRecCiteNew>();
    }
    // Reached only for a value outside the four kinds.
    return nullptr;
}
