// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// Rendering of a value record as one template call in a language's vocabulary.
#include "base/CitomatError.h"
#include "base/Translation.h"
#include "citation/AuthorTable.h"
#include "citation/CitationRecord.h"
#include "citation/ParamNames.h"
#include "text/TextUtil.h"

using namespace Qt::StringLiterals;

void CitationRecord::BeginRef() {
    if (FTemplateNames.isEmpty())
        throw IndexError(FormatS(
            tr_("The template file gives no template name for this kind in language %s"), {FLang}));
    S = FTemplateNames.first();
}

void CitationRecord::AddParam(const CitationRecord& O, const QString& X) {
    const int I = LabelIndex(X);
    if (I < 0 || I >= O.FValues.size())
        return;
    const QString Value = TrimBlanks(O.FValues.at(I));
    const QStringView Name = WrittenName(FValues.at(I));
    if (!Value.isEmpty() && !Name.isEmpty())
        S += u" |"_s + Name + u'=' + Value;
}

void CitationRecord::AddAuthors(const CitationRecord& O) {
    AuthorTable* Table = O.DataSet();
    if (!Table)
        return;
    int Row = 0;
    Table->First();
    while (!Table->Eof()) {
        ++Row;
        for (int P = laFirst; P <= laLink; ++P) {
            const AuthorPart LA = AuthorPart(P);
            const QString Cell = Table->Field(LA);
            if (Cell.isEmpty())
                continue;
            QString Name = WrittenName(AuthorNames[LA]).toString();
            if (Name.isEmpty())
                continue;
            if (Row > 1)
                Name += QString::number(Row);
            S += u" |"_s + Name + u'=' + Cell;
        }
        Table->Next();
    }
}

QString CitationRecord::RefToCopy(CitationRecord& /*O*/) {
    return u"{{"_s + S + u" }}"_s;
}

bool CitationRecord::Writes(const QString& Lab) const {
    return WriteOrder().contains(Lab, Qt::CaseInsensitive);
}

QString CitationRecord::RenderInOrder(CitationRecord& O) {
    BeginRef();
    for (const QString& Step : WriteOrder()) {
        if (Step == u"authors"_s)
            AddAuthors(O);
        else
            AddParam(O, Step);
    }
    return CitationRecord::RefToCopy(O);
}
