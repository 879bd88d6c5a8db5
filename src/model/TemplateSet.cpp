// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/TemplateSet.h"

#include <QHash>

#include "support/CitomatError.h"
#include "support/IniFiles.h"
#include "support/Translate.h"

using namespace Qt::StringLiterals;

void TTemplateSet::Load(const TNewIniFile0& MIF) {
    FSL_Langs.clear();
    FLangCodes.clear();
    FSL_Months.clear();
    for (TRecCiteList& List : FSL_Cites)
        List.clear();

    MIF.ReadStrings(u"Languages"_s, u"Langs"_s, FSL_Langs);
    if (FSL_Langs.size() > MaxLangs)
        FSL_Langs.resize(MaxLangs);
    for (qsizetype I = 0; I < FSL_Langs.size(); ++I) {
        const QString Entry = FSL_Langs.at(I);
        const qsizetype Colon = Entry.indexOf(u':');
        const QString Code = Colon < 0 ? Entry : Entry.left(Colon);
        const QString Name = Colon < 0 ? QString() : Entry.mid(Colon + 1);
        FLangCodes.append(Code);
        FSL_Months.append(MIF.ReadString(u"Months"_s, Code, QString()));
        FSL_Langs[I] = Name;
        for (int K = 0; K < CiteKindCount; ++K) {
            std::unique_ptr<TRecCite0> Rec = NewRecCite(TCiteKind(K));
            Rec->Load(MIF, KindPrefix(TCiteKind(K)), Code);
            FSL_Cites[K].push_back(std::move(Rec));
        }
    }
    MarkSharedNames();
}

// A template name that several languages use cannot tell the language on import
// by itself; such records are marked so that import weighs the parameters too.
// Names are grouped by their case-folded form, which is what CIni_equal compares,
// so a file with thousands of languages is marked in linear time.
void TTemplateSet::MarkSharedNames() {
    for (TRecCiteList& List : FSL_Cites) {
        QHash<QString, qsizetype> FirstOwner; // folded name -> first record using it
        for (size_t J = 0; J < List.size(); ++J) {
            for (const QString& Name : List[J]->SL_CIni()) {
                const QString Key = Name.toCaseFolded();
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

TRecCite0& TTemplateSet::Rec(TCiteKind Kind, int Lang) const {
    const TRecCiteList& List = FSL_Cites[Kind];
    if (Lang < 0 || size_t(Lang) >= List.size()) {
        if (List.empty())
            throw EIndexError(NoLanguageMessage());
        throw EIndexError(FormatS(tr_("Language index %s is outside the language list (0 to %s)"),
                                  {QString::number(Lang), QString::number(List.size() - 1)}));
    }
    return *List[size_t(Lang)];
}

int TTemplateSet::IndexOfCode(const QString& Code) const {
    return int(FLangCodes.indexOf(Code));
}

QString TTemplateSet::NoLanguageMessage() {
    return tr_("No language is selected: the template file lists no languages");
}
