// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// Rendering of a value record as one template call in a language's vocabulary.
#include "model/AuthorTable.h"
#include "model/RecCite.h"
#include "support/CitomatError.h"
#include "support/StrUtil0.h"
#include "support/Translate.h"

using namespace Qt::StringLiterals;

namespace {

// The written name of an entry: the text before its first ";".
QString WrittenName(const QString& Entry) {
    const qsizetype At = Entry.indexOf(u';');
    return At < 0 ? Entry : Entry.left(At);
}

} // namespace

void TRecCite0::BeginRef() {
    if (FSL_CIni.isEmpty())
        throw EIndexError(FormatS(
            tr_("The template file gives no template name for this kind in language %s"), {FLang}));
    S = FSL_CIni.first();
}

void TRecCite0::AddParam(const TRecCite0& O, const QString& X) {
    const int I = LabelIndex(X);
    if (I < 0 || I >= O.FSL_Val.size())
        return;
    const QString Value = TrimBlanks(O.FSL_Val.at(I));
    const QString Name = WrittenName(FSL_Val.at(I));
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
        ++Row;
        for (int P = laFirst; P <= laLink; ++P) {
            const TLabsAuthor LA = TLabsAuthor(P);
            const QString Cell = Table->Field(LA);
            if (Cell.isEmpty())
                continue;
            QString Name = WrittenName(LabsAuthorStr[LA]);
            if (Name.isEmpty())
                continue;
            if (Row > 1)
                Name += QString::number(Row);
            S += u" |"_s + Name + u'=' + Cell;
        }
        Table->Next();
    }
}

QString TRecCite0::RefToCopy(TRecCite0& /*O*/) {
    return u"{{"_s + S + u" }}"_s;
}

QString TRecCiteWeb::RefToCopy(TRecCite0& O) {
    BeginRef();
    AddParam(O, u"url"_s);
    AddParam(O, u"title"_s);
    AddAuthors(O);
    for (const char* Lab : {"accessdate", "coauthors", "editor", "publisher", "booktitle", "doi",
                            "date", "month", "year", "quote"})
        AddParam(O, QString::fromLatin1(Lab));
    return TRecCite0::RefToCopy(O);
}

QString TRecCiteJournal::RefToCopy(TRecCite0& O) {
    BeginRef();
    AddParam(O, u"title"_s);
    AddAuthors(O);
    for (const char* Lab : {"date", "month", "year", "journal", "volume", "issue", "page", "pages",
                            "publisher", "location", "issn", "doi", "url"})
        AddParam(O, QString::fromLatin1(Lab));
    return TRecCite0::RefToCopy(O);
}

QString TRecCiteBook::RefToCopy(TRecCite0& O) {
    BeginRef();
    AddParam(O, u"title"_s);
    AddAuthors(O);
    for (const char* Lab : {"date", "month", "year", "edition", "volume", "page", "pages",
                            "publisher", "location", "isbn", "doi", "url", "chapter"})
        AddParam(O, QString::fromLatin1(Lab));
    return TRecCite0::RefToCopy(O);
}

QString TRecCiteNew::RefToCopy(TRecCite0& O) {
    BeginRef();
    AddParam(O, u"url"_s);
    AddParam(O, u"title"_s);
    AddAuthors(O);
    for (const char* Lab : {"coauthors", "agency", "publisher", "date", "accessdate", "doi"})
        AddParam(O, QString::fromLatin1(Lab));
    return TRecCite0::RefToCopy(O);
}
