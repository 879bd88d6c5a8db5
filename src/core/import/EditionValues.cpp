// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/EditionValues.h"

#include <algorithm>

#include "citation/TemplateSet.h"
#include "text/LanguageNames.h"
#include "text/TextUtil.h"
#include "text/WikiDate.h"

using namespace Qt::StringLiterals;

// Converts a field value between editions by trying the date, month and language rules in turn,
// and returns the text as it came when none applies. The constructor gathers the month names of
// every language into one reader, so a date is read without regard to the edition it came from.
// The set is held by reference and must outlive this object.
EditionValues::EditionValues(const TemplateSet& Set) : FSet(Set) {
    QList<QStringList> Months;
    for (int L = 0; L < Set.LangCount(); ++L)
        Months.append(Set.Style(L).Months);
    FDates = std::make_unique<DateReader>(Months);
}

// Defined here because unique_ptr needs the complete DateReader to delete it, and the header only
// declares that class.
EditionValues::~EditionValues() = default;

QString EditionValues::Adapt(const QString& Label, QStringView V, int From, int To,
                             bool* Unread) const {
    if (V.isEmpty() || From == To)
        return V.toString();
    const EditionStyle& Target = FSet.Style(To);
    if (IsDateLabel(Label)) {
        if (Target.DatePatterns.isEmpty())
            return V.toString();
        // Any accepted pattern keeps the value as typed; only the first is used for writing.
        for (const QString& Pattern : Target.DatePatterns)
            if (FitsDatePattern(V, Pattern, Target.Months))
                return V.toString();
        const std::optional<WikiDate> Date = FDates->Read(V);
        if (!Date) {
            // The flag is only ever set, so the caller must clear it beforehand.
            if (Unread)
                *Unread = true;
            return V.toString();
        }
        const QString Written = WriteWikiDate(*Date, Target.DatePatterns.first(), Target.Months);
        return Written.isEmpty() ? V.toString() : Written;
    }
    if (Label == u"month"_s) {
        if (std::all_of(V.begin(), V.end(), [](QChar C) { return IsDigitChar(C); }))
            return V.toString();
        const QStringList& Source = FSet.Style(From).Months;
        // The position links the two lists: a match at index 4 takes the target's entry 4, or
        // keeps V if that list is shorter.
        for (qsizetype M = 0; M < Source.size(); ++M)
            if (Source.at(M).compare(V, Qt::CaseInsensitive) == 0)
                return M < Target.Months.size() ? Target.Months.at(M) : V.toString();
        return V.toString();
    }
    if (Label == u"language"_s)
        return LanguageValueFor(V, Target.LanguageNames, FSet.LangCodes().at(To));
    return V.toString();
}
