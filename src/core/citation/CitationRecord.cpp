// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "citation/CitationRecord.h"

#include "base/Translation.h"
#include "citation/BookRecord.h"
#include "citation/FormlessRecord.h"
#include "citation/JournalRecord.h"
#include "citation/NewsRecord.h"
#include "citation/TemplateName.h"
#include "citation/WebRecord.h"
#include "files/TypedIniFile.h"
#include "text/TextUtil.h"

using namespace Qt::StringLiterals;

namespace {

// Keeps one text for each label of a source kind, whether those texts are an edition's parameter
// names or a user's entries. The constructor fixes the labels, and a text is then found by its
// label's position, so FLabels and FValues must stay the same length. Load fills a language record
// from its template section, dropping names that would break a call, and prepares the keys that
// HasTemplateKey searches. The address pattern here is shared by all records and read when Help is
// called, so a new pattern also applies to records already loaded.
QString GWikiAddressPattern = CitationRecord::DefaultWikiAddressPattern();

// A row limit: a number, clamped to 0..255 as it always was, or "unlimited".
int ReadRowLimit(const TypedIniFile& MIF, const QString& Section, const QString& Key) {
    // The word has to be tested before the number is read. A missing key gives an empty text here
    // and goes on to the numeric read.
    if (MIF.ReadString(Section, Key, QString())
            .trimmed()
            .compare(u"unlimited"_s, Qt::CaseInsensitive) == 0)
        return CitationRecord::NoLimit;
    return MIF.ReadIntegerLims(Section, Key, 1, 0, 255);
}

// Whether Name can stand in a call without changing what the wiki reads around
// it: no "|" or "{{" or "}}" (nor "=" in a parameter name) and no line break.
bool UsableName(QStringView Name, bool Parameter) {
    // One pass: every template file value goes through here at each start.
    for (qsizetype I = 0; I < Name.size(); ++I) {
        const char16_t C = Name[I].unicode();
        if (C == u'|' || C == u'\n' || C == u'\r' || (Parameter && C == u'='))
            return false;
        // Only two equal braces in a row count: "a{b}" and "{}" pass, "a{{b" fails. The bounds
        // test comes first, so a brace at the very end is not compared with anything.
        if ((C == u'{' || C == u'}') && I + 1 < Name.size() && Name[I + 1] == C)
            return false;
    }
    return true;
}

// The ";"-separated list of names under Key of Section without the unusable
// ones, which are described in Problems.
QString UsableNames(const QString& List, const QString& Section, const QString& Key, bool Parameter,
                    QStringList* Problems) {
    // One test of the whole list is enough: ";" is not a forbidden character, and whatever spoils
    // a single name is also found in the full text.
    if (UsableName(List, Parameter))
        return List; // the usual case: nothing to take out
    QStringList Kept;
    // Empty parts are kept, so only the bad names go: "a;x|y;;b" becomes "a;;b".
    for (const QStringView Name : QStringView(List).tokenize(u';')) {
        if (UsableName(Name, Parameter))
            Kept.append(Name.toString());
        else if (Problems)
            Problems->append(u"["_s + Section + u"] "_s + Key + u": "_s + Name.toString());
    }
    return Kept.join(u';');
}

} // namespace

// The position of "month" comes from KindLabels and not from FLabels, because month is declared
// earlier and so initialised before FLabels is filled. For a web page it is 9.
CitationRecord::CitationRecord(CiteKind Kind)
    : month(int(KindLabels(Kind).indexOf(u"month"_s))), FLabels(KindLabels(Kind)) {
    // One empty text for each label, so that a position found by LabelIndex is valid in both
    // lists.
    FValues.resize(FLabels.size());
}

CitationRecord::~CitationRecord() = default;

void CitationRecord::Load(const TypedIniFile& MIF, const QString& RefType, const QString& Lang,
                          QStringList* Problems) {
    const QString Section = RefType + u'-' + Lang;
    FLang = Lang;

    // Emptied first, so that loading a record again doesn't add to the names of the previous
    // section.
    FTemplateNames.clear();
    FTemplateKeys.clear();
    FKeySet.clear();
    const IniFile::SectionKeys Keys = MIF.Section(Section);
    const QString Names =
        UsableNames(Keys.ReadString(u"ini"_s, QString()), Section, u"ini"_s, false, Problems);
    for (const QStringView Name : QStringView(Names).tokenize(u';', Qt::SkipEmptyParts)) {
        FTemplateNames.append(Name.toString());
        // FTemplateNames keeps every spelling, but names with the same key add just one key and an
        // empty key adds none. The two lists can therefore differ in length and must not be
        // matched by position.
        const QString Key = TemplateNameKey(Name);
        if (!Key.isEmpty() && !FKeySet.contains(Key)) {
            FKeySet.insert(Key);
            FTemplateKeys.append(Key);
        }
    }

    FHelp = Keys.ReadString(u"help"_s, QString());
    // Parameter names must also be free of "=", which would end the name early in a call; the
    // template names above may contain it.
    const auto Read = [&](const QString& Key) {
        return UsableNames(Keys.ReadString(Key, QString()), Section, Key, true, Problems);
    };
    // Each label doubles as the key in the template section, so renaming a label changes which key
    // is read.
    for (qsizetype I = 0; I < FLabels.size(); ++I)
        FValues[I] = Read(FLabels.at(I));

    AuthorNames[laLast] = Read(u"last"_s);
    AuthorNames[laFirst] = Read(u"first"_s);
    AuthorNames[laAuthor] = Read(u"author"_s);
    AuthorNames[laLink] = Read(u"authorlink"_s);

    last_num = ReadRowLimit(MIF, Section, u"last_num"_s);
    author_num = ReadRowLimit(MIF, Section, u"author_num"_s);
}

int CitationRecord::LabelIndex(const QString& Lab) const {
    // Callers mostly give a label as the record spells it: an exact match is
    // far cheaper to find first.
    for (qsizetype I = 0; I < FLabels.size(); ++I)
        if (FLabels.at(I) == Lab)
            return int(I);
    for (qsizetype I = 0; I < FLabels.size(); ++I)
        if (FLabels.at(I).compare(Lab, Qt::CaseInsensitive) == 0)
            return int(I);
    return -1;
}

QString CitationRecord::GetVal(const QString& Lab) const {
    const int I = LabelIndex(Lab);
    return I < 0 ? QString() : FValues.at(I);
}

void CitationRecord::SetVal(const QString& Lab, const QString& AVal) {
    const int I = LabelIndex(Lab);
    if (I >= 0)
        FValues[I] = AVal;
}

void CitationRecord::Clear() {
    for (QString& V : FValues)
        V.clear();
    FMoreRows.clear();
}

void CitationRecord::ClearPreGrid() {
    PreGrid.assign(PreGridRows, AuthorRow());
}

// Row must not be negative, since the cast would turn it into a huge size. Adding rows can move
// the existing ones, so a reference from an earlier call may no longer be valid after a call with
// a higher row.
AuthorRow& CitationRecord::PreGridRow(int Row) {
    if (size_t(Row) >= PreGrid.size())
        PreGrid.resize(size_t(Row) + 1);
    return PreGrid[size_t(Row)];
}

void CitationRecord::SetRowValue(int Label, int Row, const QString& Value) {
    // An unknown label, such as the -1 from LabelIndex, or a row below 1 is ignored.
    if (Label < 0 || Label >= FValues.size() || Row < 1)
        return;
    if (Row == 1) {
        FValues[Label] = Value;
        return;
    }
    // Setting a row again replaces its value, so a label and row pair occurs once. New rows are
    // kept in order of arrival with no filling of gaps: setting row 4 first stores row 4 alone.
    for (NumberedValue& N : FMoreRows) {
        if (N.Label == Label && N.Row == Row) {
            N.Value = Value;
            return;
        }
    }
    FMoreRows.append({Label, Row, Value});
}

bool CitationRecord::HasTemplateName(QStringView Written, const QStringList& Prefixes) const {
    return HasTemplateKey(TemplateNameKey(Written, Prefixes));
}

bool CitationRecord::HasTemplateKey(QStringView Key) const {
    // A few names are found quicker one by one than through a hash.
    if (FTemplateKeys.size() <= 8)
        return !Key.isEmpty() && FTemplateKeys.contains(Key);
    // Load puts the same keys in the set and the list, so both ways give the same answer.
    return !Key.isEmpty() && FKeySet.contains(Key.toString());
}

bool CitationRecord::IsAuthorPartName(AuthorPart LA, const QString& Test) const {
    // A copy, because CutHead shortens it by one alternative at each step. With "last; surname"
    // the test is against "last", then "surname"; an empty entry matches nothing.
    QString Rest = AuthorNames[LA];
    while (!Rest.isEmpty()) {
        const QString Alternative = TrimBlanks(CutHead(Rest, u";"_s));
        if (SameTextAscii(Alternative, Test))
            return true;
    }
    return false;
}

QString CitationRecord::DefaultWikiAddressPattern() {
    return u"https://%s.wikipedia.org/wiki/%s"_s;
}
QString CitationRecord::WikiAddressPattern() {
    return GWikiAddressPattern;
}
void CitationRecord::SetWikiAddressPattern(const QString& Pattern) {
    GWikiAddressPattern = Pattern;
}

QString CitationRecord::Help() const {
    return FormatS(GWikiAddressPattern, {FLang, FHelp});
}

// Starts after the kind's own labels, so an own label missing from Own stays unwritten, while an
// added label that Own already places is not repeated.
QStringList WithAddedLabels(CiteKind Kind, const QStringList& Own) {
    QStringList Order = Own;
    const QStringList& Labels = KindLabels(Kind);
    for (qsizetype I = FirstAddedLabel(Kind); I < Labels.size(); ++I)
        if (!Order.contains(Labels.at(I)))
            Order.append(Labels.at(I));
    return Order;
}

std::unique_ptr<CitationRecord> NewRecord(CiteKind Kind) {
    switch (Kind) {
    case ckWeb:
        return std::make_unique<WebRecord>();
    case ckJournal:
        return std::make_unique<JournalRecord>();
    case ckBook:
        return std::make_unique<BookRecord>();
    case ckNews:
        return std::make_unique<NewsRecord>();
    // One class serves all the remaining kinds, so it has to be told which one it is.
    default:
        return std::make_unique<FormlessRecord>(Kind);
    }
}
