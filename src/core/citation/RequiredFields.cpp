// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "citation/RequiredFields.h"

#include "base/Translation.h"
#include "citation/CitationRecord.h"

using namespace Qt::StringLiterals;

// Picks a fixed list by kind, which the two functions below consult, so the form and the command
// line share one rule; the lists are static, so the returned reference outlives the call.
const QStringList& RequiredLabels(CiteKind Kind) {
    static const QStringList Web{u"url"_s, u"title"_s};
    static const QStringList Journal{u"title"_s, u"journal"_s};
    static const QStringList TitleOnly{u"title"_s};
    static const QStringList None;
    switch (Kind) {
    case ckWeb:
        return Web;
    case ckJournal:
        return Journal;
    case ckBook:
    case ckNews:
        return TitleOnly;
    // Returning an empty list, not an error, makes MissingRequired report nothing for other kinds.
    default:
        return None;
    }
}

bool IsRequiredLabel(CiteKind Kind, const QString& Label) {
    // Letter case counts here: "URL" does not match "url".
    return RequiredLabels(Kind).contains(Label);
}

QStringList MissingRequired(const CitationRecord& Values) {
    QStringList Missing;
    // A web record with only a title gives {"url"}.
    for (const QString& Label : RequiredLabels(Values.Kind()))
        if (Values.GetVal(Label).isEmpty())
            Missing.append(Label);
    return Missing;
}

QString NeedsSomethingWritten(const QString& Name) {
    return FormatS(tr_("Input '%s' needs something written"), {Name});
}
