// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "citation/TemplateSet.h"

#include <QHash>
#include <QSet>
#include <climits>

#include "base/CitomatError.h"
#include "base/MessageSink.h"
#include "base/Translation.h"
#include "citation/TemplateName.h"
#include "files/TypedIniFile.h"

using namespace Qt::StringLiterals;

namespace {

// Adds to Prefixes the keys of the namespace names in List, separated by ";",
// each possibly written with its colon; Known holds the keys added before.
// Every edition has a name or two; a broken file with far more than all of them
// together stops adding, so that it cannot make each name lookup slow.
void AddPrefixes(QStringList& Prefixes, QSet<QString>& Known, const QString& List) {
    constexpr qsizetype MaxPrefixes = 1000;
    for (const QString& Name : List.split(u';', Qt::SkipEmptyParts)) {
        if (Prefixes.size() >= MaxPrefixes)
            return;
        QString Key = TemplateNameKey(Name);
        if (Key.endsWith(u':'))
            Key = TemplateNameKey(Key.chopped(1));
        if (!Key.isEmpty() && !Known.contains(Key)) {
            Known.insert(Key);
            Prefixes.append(Key);
        }
    }
}

} // namespace

void TemplateSet::Load(const TypedIniFile& MIF) {
    FLangNames.clear();
    FLangCodes.clear();
    FMonthLists.clear();
    FStyles.clear();
    FPrefixes.clear();
    for (RecordList& List : FRecords)
        List.clear();
    FVersion = MIF.ReadIntegerLims(u"Citomat"_s, u"Version"_s, 1, 1, INT_MAX);

    QSet<QString> KnownPrefixes;
    QStringList Problems; // names left out
    MIF.ReadStrings(u"Languages"_s, u"Langs"_s, FLangNames);
    if (FLangNames.size() > MaxLangs)
        FLangNames.resize(MaxLangs);
    for (qsizetype I = 0; I < FLangNames.size(); ++I) {
        const QString Entry = FLangNames.at(I);
        const qsizetype Colon = Entry.indexOf(u':');
        const QString Code = Colon < 0 ? Entry : Entry.left(Colon);
        const QString Name = Colon < 0 ? QString() : Entry.mid(Colon + 1);
        FLangCodes.append(Code);
        FMonthLists.append(MIF.ReadString(u"Months"_s, Code, QString()));
        AddPrefixes(FPrefixes, KnownPrefixes,
                    MIF.ReadString(u"Edition-"_s + Code, u"prefixes"_s, QString()));
        FLangNames[I] = Name;
        const QString Edition = u"Edition-"_s + Code;
        EditionStyle Style;
        for (const QString& P : MIF.ReadString(Edition, u"dates"_s, QString()).split(u';'))
            if (!P.trimmed().isEmpty())
                Style.DatePatterns.append(P.trimmed());
        Style.LanguageNames = MIF.ReadString(Edition, u"languages"_s, QString())
                                  .trimmed()
                                  .compare(u"name"_s, Qt::CaseInsensitive) == 0;
        Style.EtAl = MIF.ReadString(Edition, u"etal"_s, QString()).trimmed();
        if (!FMonthLists.last().isEmpty())
            Style.Months = FMonthLists.last().split(u';');
        FStyles.push_back(std::move(Style));
        for (int K = 0; K < CiteKindCount; ++K) {
            std::unique_ptr<CitationRecord> Rec = NewRecord(CiteKind(K));
            Rec->Load(MIF, KindPrefix(CiteKind(K)), Code, &Problems);
            FRecords[K].push_back(std::move(Rec));
        }
    }
    MarkSharedNames();
    if (!Problems.isEmpty()) {
        constexpr qsizetype Shown = 10;
        QStringList Lines = Problems.mid(0, Shown);
        if (Problems.size() > Shown)
            Lines.append(FormatS(tr_("and %s more"), {QString::number(Problems.size() - Shown)}));
        MessWarning(FormatS(tr_("The template file holds names that would break the markup "
                                "around a citation; they are not used:\r\n%s"),
                            {Lines.join(u"\r\n"_s)}));
    }
}

// A template name that several languages use cannot tell the language on import
// by itself; such records are marked so that import weighs the parameters too.
// Names are grouped by their keys, which is what HasTemplateName compares, so a
// file with thousands of languages is marked in linear time.
void TemplateSet::MarkSharedNames() {
    for (RecordList& List : FRecords) {
        QHash<QString, qsizetype> FirstOwner; // name key -> first record using it
        for (size_t J = 0; J < List.size(); ++J) {
            for (const QString& Key : List[J]->TemplateKeys()) {
                const auto It = FirstOwner.constFind(Key);
                if (It == FirstOwner.cend()) {
                    FirstOwner.insert(Key, qsizetype(J));
                } else if (size_t(*It) != J) {
                    List[size_t(*It)]->OtherRec = true;
                    List[J]->OtherRec = true;
                }
            }
        }
    }
}

const CitationRecord& TemplateSet::Rec(CiteKind Kind, int Lang) const {
    const RecordList& List = FRecords[Kind];
    if (Lang < 0 || size_t(Lang) >= List.size()) {
        if (List.empty())
            throw IndexError(NoLanguageMessage());
        throw IndexError(FormatS(tr_("Language index %s is outside the language list (0 to %s)"),
                                 {QString::number(Lang), QString::number(List.size() - 1)}));
    }
    return *List[size_t(Lang)];
}

const EditionStyle& TemplateSet::Style(int Lang) const {
    if (Lang < 0 || size_t(Lang) >= FStyles.size())
        throw IndexError(NoLanguageMessage());
    return FStyles[size_t(Lang)];
}

int TemplateSet::IndexOfCode(const QString& Code) const {
    return int(FLangCodes.indexOf(Code));
}

QString TemplateSet::NoLanguageMessage() {
    return tr_("No language is selected: the template file lists no languages");
}
