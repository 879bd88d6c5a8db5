// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// Rendering of a value record as one template call in a language's vocabulary.
#include "model/AuthorTable.h"
#include "model/ParamNames.h"
#include "model/RecCite.h"
#include "support/CitomatError.h"
#include "support/StrUtil0.h"
#include "support/Translate.h"

using namespace Qt::StringLiterals;

// Renders a citation's values as the text of one wiki template call. The object whose method runs
// supplies the template name and parameter names, while the record passed as O supplies the values
// and the author table; both are read at the same label index. The RefToCopy of each kind goes to
// RenderInOrder, which starts the text in S, walks that kind's WriteOrder and closes the braces.
// BeginRef must come first, because it assigns S while the later steps append to it. It throws
// when no template name is listed.
void TRecCite0::BeginRef() {
    if (FSL_CIni.isEmpty())
        throw EIndexError(FormatS(
            tr_("The template file gives no template name for this kind in language %s"), {FLang}));
    S = FSL_CIni.first();
}

// An unknown label, a blank value or a parameter without a name in this language adds nothing, so
// the call holds no empty parameters. A title of " Foo " under the name "title" appends "
// |title=Foo".
void TRecCite0::AddParam(const TRecCite0& O, const QString& X) {
    const int I = LabelIndex(X);
    if (I < 0 || I >= O.FSL_Val.size())
        return;
    const QString Value = TrimBlanks(O.FSL_Val.at(I));
    const QStringView Name = WrittenName(FSL_Val.at(I));
    if (!Value.isEmpty() && !Name.isEmpty())
        S += u" |"_s + Name + u'=' + Value;
}

void TRecCite0::AddAuthors(const TRecCite0& O) {
    TAuthorTable* Table = O.DataSet();
    if (!Table)
        return;
    int Row = 0;
    Table->First();
    while (!Table->Eof()) {
        // Rows are counted even when their cells turn out empty, so the numbers follow the
        // position in the table.
        ++Row;
        for (int P = laFirst; P <= laLink; ++P) {
            const TLabsAuthor LA = TLabsAuthor(P);
            const QString Cell = Table->Field(LA);
            if (Cell.isEmpty())
                continue;
            QString Name = WrittenName(LabsAuthorStr[LA]).toString();
            if (Name.isEmpty())
                continue;
            // The first author's names carry no number and later ones do: a column written as
            // "last" gives "last", then "last2", "last3".
            if (Row > 1)
                Name += QString::number(Row);
            S += u" |"_s + Name + u'=' + Cell;
        }
        Table->Next();
    }
}

// Each parameter brings its own leading space, so "cite web" with one title becomes "{{cite web
// |title=Foo }}".
QString TRecCite0::RefToCopy(TRecCite0& /*O*/) {
    return u"{{"_s + S + u" }}"_s;
}

// The order in which each kind writes its parameters; "authors" stands for the
// author rows.
const QStringList& TRecCiteWeb::WriteOrder() const {
    static const QStringList Order{u"url"_s,       u"title"_s,  u"authors"_s,   u"accessdate"_s,
                                   u"coauthors"_s, u"editor"_s, u"publisher"_s, u"booktitle"_s,
                                   u"doi"_s,       u"date"_s,   u"month"_s,     u"year"_s,
                                   u"quote"_s};
    return Order;
}

const QStringList& TRecCiteJournal::WriteOrder() const {
    static const QStringList Order{u"title"_s, u"authors"_s, u"date"_s,      u"month"_s,
                                   u"year"_s,  u"journal"_s, u"volume"_s,    u"issue"_s,
                                   u"page"_s,  u"pages"_s,   u"publisher"_s, u"location"_s,
                                   u"issn"_s,  u"doi"_s,     u"url"_s};
    return Order;
}

const QStringList& TRecCiteBook::WriteOrder() const {
    static const QStringList Order{u"title"_s, u"authors"_s,   u"date"_s,     u"month"_s,
                                   u"year"_s,  u"edition"_s,   u"volume"_s,   u"page"_s,
                                   u"pages"_s, u"publisher"_s, u"location"_s, u"isbn"_s,
                                   u"doi"_s,   u"url"_s,       u"chapter"_s};
    return Order;
}

const QStringList& TRecCiteNew::WriteOrder() const {
    static const QStringList Order{u"url"_s,       u"title"_s,      u"authors"_s,
                                   u"coauthors"_s, u"agency"_s,     u"publisher"_s,
                                   u"date"_s,      u"accessdate"_s, u"doi"_s};
    return Order;
}

bool TRecCite0::Writes(const QString& Lab) const {
    return WriteOrder().contains(Lab, Qt::CaseInsensitive);
}

QString TRecCite0::RenderInOrder(TRecCite0& O) {
    BeginRef();
    for (const QString& Step : WriteOrder()) {
        if (Step == u"authors"_s)
            AddAuthors(O);
        else
            AddParam(O, Step);
    }
    // The qualified name binds to the base version; a kind's own RefToCopy would call
    // RenderInOrder again without end.
    return TRecCite0::RefToCopy(O);
}

QString TRecCiteWeb::RefToCopy(TRecCite0& O) {
    return RenderInOrder(O);
}
QString TRecCiteJournal::RefToCopy(TRecCite0& O) {
    return RenderInOrder(O);
}
QString TRecCiteBook::RefToCopy(TRecCite0& O) {
    return RenderInOrder(O);
}
QString TRecCiteNew::RefToCopy(TRecCite0& O) {
    return RenderInOrder(O);
}
