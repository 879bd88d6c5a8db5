// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "citation/CitationRecord.h"

#include "base/Translation.h"
#include "citation/BookRecord.h"
#include "citation/JournalRecord.h"
#include "citation/NewsRecord.h"
#include "citation/TemplateName.h"
#include "citation/WebRecord.h"
#include "files/TypedIniFile.h"
#include "text/TextUtil.h"

using namespace Qt::StringLiterals;

namespace {

QString GWikiAddressPattern = CitationRecord::DefaultWikiAddressPattern();

} // namespace

CitationRecord::CitationRecord(CiteKind Kind)
    : month(int(KindLabels(Kind).indexOf(u"month"_s))), FLabels(KindLabels(Kind)) {
    FValues.resize(FLabels.size());
}

CitationRecord::~CitationRecord() = default;

void CitationRecord::Load(const TypedIniFile& MIF, const QString& RefType, const QString& Lang) {
    const QString Section = RefType + u'-' + Lang;
    FLang = Lang;

    FTemplateNames.clear();
    FTemplateKeys.clear();
    QString Names = MIF.ReadString(Section, u"ini"_s, QString());
    while (!Names.isEmpty()) {
        const QString Name = NextToken(Names, u";"_s);
        if (Name.isEmpty())
            continue;
        FTemplateNames.append(Name);
        const QString Key = TemplateNameKey(Name);
        if (!Key.isEmpty() && !FTemplateKeys.contains(Key))
            FTemplateKeys.append(Key);
    }

    FHelp = MIF.ReadString(Section, u"help"_s, QString());
    for (qsizetype I = 0; I < FLabels.size(); ++I)
        FValues[I] = MIF.ReadString(Section, FLabels.at(I), QString());

    AuthorNames[laLast] = MIF.ReadString(Section, u"last"_s, QString());
    AuthorNames[laFirst] = MIF.ReadString(Section, u"first"_s, QString());
    AuthorNames[laAuthor] = MIF.ReadString(Section, u"author"_s, QString());
    AuthorNames[laLink] = MIF.ReadString(Section, u"authorlink"_s, QString());

    // The limits are kept in 8 bits: numbers outside 0..255 are clamped.
    last_num = quint8(MIF.ReadIntegerLims(Section, u"last_num"_s, 1, 0, 255));
    author_num = quint8(MIF.ReadIntegerLims(Section, u"author_num"_s, 1, 0, 255));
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
}

void CitationRecord::ClearPreGrid() {
    for (AuthorRow& Row : PreGrid)
        for (QString& Cell : Row)
            Cell.clear();
}

bool CitationRecord::HasTemplateName(QStringView Written, const QStringList& Prefixes) const {
    return HasTemplateKey(TemplateNameKey(Written, Prefixes));
}

bool CitationRecord::HasTemplateKey(QStringView Key) const {
    return !Key.isEmpty() && FTemplateKeys.contains(Key);
}

bool CitationRecord::IsAuthorPartName(AuthorPart LA, const QString& Test) const {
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
    }
    return nullptr;
}
