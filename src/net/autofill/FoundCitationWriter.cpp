// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "autofill/FoundCitationWriter.h"

#include "citation/ParamNames.h"
#include "citation/TemplateSet.h"
#include "text/LanguageNames.h"
#include "text/WikiDate.h"

using namespace Qt::StringLiterals;

namespace {

// The name LangRec writes for Label in row Row; empty when it writes none.
QString WrittenFor(const CitationRecord& LangRec, const QString& Label, int Row = 1) {
    const int I = LangRec.LabelIndex(Label);
    if (I < 0 || !LangRec.Writes(Label))
        return {};
    return NumberedName(WrittenName(LangRec.Values().at(I)), Row, false);
}

// Parts that are absent or not numeric read as 0: "2008-05" gives year 2008, month 5 and day 0.
// Without a positive year, a pattern or a written result, the text comes back as it was given, so
// a value is never lost here.
QString DateFor(const QString& Iso, const EditionStyle& Style) {
    const QStringList Parts = Iso.split(u'-');
    WikiDate D;
    D.Year = Parts.value(0).toInt();
    D.Month = Parts.value(1).toInt();
    D.Day = Parts.value(2).toInt();
    if (D.Year <= 0 || Style.DatePatterns.isEmpty())
        return Iso;
    const QString Written = WriteWikiDate(D, Style.DatePatterns.first(), Style.Months);
    return Written.isEmpty() ? Iso : Written;
}

// The trim removes the joining space when a name has only one of its two parts.
QString PlainName(const FoundName& N) {
    return N.IsWhole() ? N.Whole : QString(N.First + u' ' + N.Last).trimmed();
}

// Fills one table row per author, or a single row when the edition joins them. The table takes a
// row in steps: Append opens it, SetField fills it and Post closes it.
void PlaceAuthors(const FoundCitation& Found, const CitationRecord& LangRec, AuthorTable& Table,
                  QStringList& Unplaced) {
    if (Found.Authors.isEmpty())
        return;
    if (LangRec.JoinsAuthors()) {
        // One parameter for all: the first row's author holds every name.
        QStringList Names;
        for (const FoundName& N : Found.Authors)
            Names.append(PlainName(N));
        Table.Append();
        Table.SetField(laAuthor, Names.join(u", "_s));
        Table.Post();
        return;
    }
    const bool HasParts = !WrittenName(LangRec.AuthorNames[laLast]).isEmpty();
    const bool HasAuthor = !WrittenName(LangRec.AuthorNames[laAuthor]).isEmpty();
    // Both limits are upper bounds on Row, so once one author fits neither, no later one does. The
    // rows added therefore match the authors' positions: with last_num 9 and no author parameter,
    // authors 1 to 9 get rows and 10 and 11 go to Unplaced.
    for (qsizetype I = 0; I < Found.Authors.size(); ++I) {
        const FoundName& N = Found.Authors.at(I);
        const int Row = int(I) + 1;
        const bool PartsFit = HasParts && Row <= LangRec.last_num;
        const bool AuthorFits = HasAuthor && Row <= LangRec.author_num;
        AuthorRow Cells;
        // A whole name prefers the author parameter and falls back to the last name; a split name
        // prefers its parts and falls back to the author parameter as "First Last".
        if (N.IsWhole() && AuthorFits)
            Cells[laAuthor] = N.Whole;
        else if (N.IsWhole() && PartsFit)
            Cells[laLast] = N.Whole;
        else if (!N.IsWhole() && PartsFit) {
            Cells[laLast] = N.Last;
            Cells[laFirst] = N.First;
        } else if (AuthorFits)
            Cells[laAuthor] = PlainName(N);
        else {
            Unplaced.append(PlainName(N));
            continue;
        }
        Table.Append();
        for (int P = laFirst; P <= laLink; ++P)
            if (!Cells[P].isEmpty())
                Table.SetField(AuthorPart(P), Cells[P]);
        Table.Post();
    }
}

// Tries numbered editor names first, then the one joined parameter, and otherwise reports each
// editor in Unplaced. LangRec only answers what the edition writes; the values go into Values, so
// the indexes are looked up there.
void PlaceEditors(const FoundCitation& Found, const CitationRecord& LangRec, CitationRecord& Values,
                  QStringList& Unplaced) {
    if (Found.Editors.isEmpty())
        return;
    const int Last = Values.LabelIndex(u"editorlast"_s);
    const int First = Values.LabelIndex(u"editorfirst"_s);
    if (!WrittenFor(LangRec, u"editorlast"_s).isEmpty()) {
        for (qsizetype I = 0; I < Found.Editors.size(); ++I) {
            const FoundName& N = Found.Editors.at(I);
            const int Row = int(I) + 1;
            // Asked again for each row, since the edition may write the first editor but not a
            // later one.
            if (WrittenFor(LangRec, u"editorlast"_s, Row).isEmpty()) {
                Unplaced.append(PlainName(N));
                continue;
            }
            // A whole name, such as an organisation, takes the last name's place and leaves the
            // first name unset.
            Values.SetRowValue(Last, Row, N.IsWhole() ? N.Whole : N.Last);
            if (!N.IsWhole() && !WrittenFor(LangRec, u"editorfirst"_s, Row).isEmpty())
                Values.SetRowValue(First, Row, N.First);
        }
        // Written as a name, "et al." would be taken for an editor of that name.
        if (Found.EditorsEtAl)
            Unplaced.append(u"et al."_s);
        return;
    }
    if (WrittenFor(LangRec, u"editor"_s).isEmpty()) {
        for (const FoundName& N : Found.Editors)
            Unplaced.append(PlainName(N));
        if (Found.EditorsEtAl)
            Unplaced.append(u"et al."_s);
        return;
    }
    QStringList Names;
    for (const FoundName& N : Found.Editors)
        Names.append(PlainName(N));
    // Two editors and the flag give "Ann Lee, Bob Ray et al.", which is unambiguous in a parameter
    // that holds a list.
    Values.SetVal(u"editor"_s, Names.join(u", "_s) + (Found.EditorsEtAl ? u" et al."_s : u""_s));
}

} // namespace

// Fills a new value record and author table from Found, then has the edition's record render them.
// Lang must be a valid position in the set's language codes.
WrittenCitation WriteFoundCitation(const FoundCitation& Found, const TemplateSet& Set, int Lang,
                                   const QDate& Today) {
    WrittenCitation W;
    const CiteKind Kind = Found.Kind;
    W.Values = NewRecord(Kind);
    W.Authors = std::make_unique<AuthorTable>();
    const CitationRecord& LangRec = Set.Rec(Kind, Lang);
    const EditionStyle& Style = Set.Style(Lang);
    const QString Edition = Set.LangCodes().at(Lang);

    for (const auto& [Label, Value] : Found.Fields) {
        // The label must be known to the value record and also be written by the edition;
        // otherwise only the label is reported.
        if (W.Values->LabelIndex(Label) < 0 || WrittenFor(LangRec, Label).isEmpty()) {
            W.Unplaced.append(Label);
            continue;
        }
        QString Text = Value;
        if (IsDateLabel(Label))
            Text = DateFor(Value, Style);
        else if (Label == u"language"_s)
            Text = LanguageValueFor(Value, Style.LanguageNames, Edition);
        W.Values->SetVal(Label, Text);
    }
    // An access date among the found fields is kept; today's date only fills the gap, in the same
    // pattern as the other dates.
    if ((Kind == ckWeb || Kind == ckNews) && Found.Get(u"accessdate"_s).isEmpty() &&
        !WrittenFor(LangRec, u"accessdate"_s).isEmpty())
        W.Values->SetVal(u"accessdate"_s, DateFor(Today.toString(u"yyyy-MM-dd"_s), Style));

    PlaceAuthors(Found, LangRec, *W.Authors, W.UnplacedAuthors);
    PlaceEditors(Found, LangRec, *W.Values, W.UnplacedEditors);
    // Values gets a plain pointer while W keeps ownership, so the table must live as long as
    // Values uses it. Moving W does not move the table. The table is attached before Render, which
    // is passed only Values.
    W.Values->SetDataSet(W.Authors.get());
    W.Text = LangRec.Render(*W.Values);
    return W;
}
