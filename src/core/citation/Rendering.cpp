// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// Rendering of a value record as one template call in a language's vocabulary.
#include "base/CitomatError.h"
#include "base/Translation.h"
#include "citation/AuthorTable.h"
#include "citation/CitationRecord.h"
#include "citation/ParamNames.h"
#include "text/TextUtil.h"
#include "text/WikiEscape.h"

using namespace Qt::StringLiterals;

void CitationRecord::AddParam(QString& Out, const CitationRecord& Values,
                              const QString& Lab) const {
    const int I = LabelIndex(Lab);
    if (I < 0 || I >= Values.FValues.size())
        return;
    const QStringView Name = WrittenName(FValues.at(I));
    if (Name.isEmpty())
        return;
    // Every value is escaped, so that a "|" or "}}" in it cannot break the call.
    const bool IsUrl = IsUrlLabel(FLabels.at(I));
    const QString Value = TrimBlanks(Values.FValues.at(I));
    if (!Value.isEmpty()) {
        Out += u" |"_s + NumberedName(Name, 1, false) + u'=';
        AppendEscapedValue(Out, Value, IsUrl);
    }
    for (const NumberedValue& N : Values.FMoreRows) {
        if (N.Label != I)
            continue;
        const QString More = TrimBlanks(N.Value);
        const QString RowName = NumberedName(Name, N.Row, false);
        if (!More.isEmpty() && !RowName.isEmpty()) {
            Out += u" |"_s + RowName + u'=';
            AppendEscapedValue(Out, More, IsUrl);
        }
    }
}

// Rows are read by index: walking the table would move its current row, which
// belongs to whoever edits the table.
void CitationRecord::AddAuthors(QString& Out, const CitationRecord& Values) const {
    const AuthorTable* Table = Values.DataSet();
    if (!Table)
        return;
    // A template with one parameter for all authors (and none for first or
    // last names) gets every row there, names separated by commas. Names are
    // escaped like values, each on its own; the link a row makes stays a link.
    if (JoinsAuthors()) {
        QStringList Names;
        for (int Row = 0; Row < Table->RecordCount(); ++Row) {
            const QString Name = JoinedName(Table->Row(Row));
            if (!Name.isEmpty())
                Names.append(EscapeValue(Name, false));
        }
        if (!Names.isEmpty())
            Out += u" |"_s + NumberedName(WrittenName(AuthorNames[laAuthor]), 1, true) + u'=' +
                   Names.join(u", "_s);
        return;
    }
    for (int Row = 0; Row < Table->RecordCount(); ++Row) {
        const AuthorRow& Cells = Table->Row(Row);
        for (int P = laFirst; P <= laLink; ++P) {
            const AuthorPart LA = AuthorPart(P);
            const QString& Cell = Cells[LA];
            if (Cell.isEmpty())
                continue;
            const QStringView Written = WrittenName(AuthorNames[LA]);
            if (Written.isEmpty())
                continue;
            Out += u" |"_s + NumberedName(Written, Row + 1, true) + u'=';
            AppendEscapedValue(Out, Cell, false);
        }
    }
}

QString CitationRecord::Render(const CitationRecord& Values) const {
    if (FTemplateNames.isEmpty())
        throw IndexError(FormatS(
            tr_("The template file gives no template name for this kind in language %s"), {FLang}));
    QString Out = u"{{"_s + FTemplateNames.first();
    for (const QString& Step : WriteOrder()) {
        if (Step == u"authors"_s)
            AddAuthors(Out, Values);
        else
            AddParam(Out, Values, Step);
    }
    Out += u" }}"_s;
    return Out;
}

bool CitationRecord::JoinsAuthors() const {
    return WrittenName(AuthorNames[laFirst]).isEmpty() &&
           WrittenName(AuthorNames[laLast]).isEmpty() &&
           !WrittenName(AuthorNames[laAuthor]).isEmpty();
}

bool CitationRecord::Writes(const QString& Lab) const {
    return WriteOrder().contains(Lab, Qt::CaseInsensitive);
}
