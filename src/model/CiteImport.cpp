// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/CiteImport.h"

#include <vector>

#include "model/AuthorTable.h"
#include "model/TemplateSet.h"
#include "support/StrUtil0.h"

using namespace Qt::StringLiterals;

namespace CiteImport {

qsizetype DeleteFirst(QString& S, const QString& Text) {
    S = TrimBlanks(S);
    const qsizetype At = S.indexOf(Text);
    if (At >= 0)
        S.remove(At, Text.size());
    return At;
}

void DeleteOuterClose(QString& S, qsizetype From) {
    qsizetype Lead = 0;
    while (Lead < S.size() && S.at(Lead).unicode() <= 0x20)
        ++Lead;
    if (!S.contains(u"{{"_s)) {
        DeleteFirst(S, u"}}"_s); // no nested call: the first "}}" is the call's
        return;
    }
    S = TrimBlanks(S);
    From = qBound<qsizetype>(0, From - Lead, S.size());
    int Depth = 0;
    for (qsizetype I = From; I + 1 < S.size(); ++I) {
        if (S.at(I) == u'{' && S.at(I + 1) == u'{') {
            ++Depth;
            ++I;
        } else if (S.at(I) == u'}' && S.at(I + 1) == u'}') {
            if (Depth == 0) {
                S.remove(I, 2);
                return;
            }
            --Depth;
            ++I;
        }
    }
    // The call is not closed at its own level: the nested calls keep their
    // braces and the text is taken as it stands.
}

QString CutParameter(const QString& S, qsizetype& Pos) {
    const qsizetype Start = Pos;
    bool InLink = false;
    int Depth = 0;
    for (qsizetype I = Start; I < S.size(); ++I) {
        const QChar C = S.at(I);
        const bool Pair = I + 1 < S.size() && S.at(I + 1) == C;
        if (C == u'[' && Pair) {
            InLink = true;
        } else if (C == u']' && Pair) {
            InLink = false;
        } else if (C == u'{' && Pair) {
            ++Depth;
            ++I;
        } else if (C == u'}' && Pair) {
            if (Depth > 0)
                --Depth;
            ++I;
        } else if (C == u'|' && !InLink && Depth == 0) {
            Pos = I + 1;
            return S.mid(Start, I - Start);
        }
    }
    Pos = S.size();
    return S.mid(Start);
}

} // namespace CiteImport

using namespace CiteImport;

namespace {

// The parameter names of one language record, by label position; only labels
// that have a name in the language.
struct TNameEntry {
    QStringList Alternatives; // trimmed
    int Label;
};
using TNameList = std::vector<TNameEntry>;

TNameList BuildNameList(const TRecCite0& R) {
    TNameList List;
    for (qsizetype K = 0; K < R.SL_Val().size(); ++K) {
        const QString& Entry = R.SL_Val().at(K);
        if (Entry.isEmpty())
            continue;
        TNameEntry E{{}, int(K)};
        QString Rest = Entry;
        while (!Rest.isEmpty())
            E.Alternatives.append(TrimBlanks(CutHead(Rest, u";"_s)));
        List.push_back(std::move(E));
    }
    return List;
}

// The label position of the first entry that has Name as an alternative, or -1.
// Two empty texts count as equal.
int FindParamName(const TNameList& List, const QString& Name) {
    for (const TNameEntry& E : List)
        for (const QString& A : E.Alternatives)
            if (SameTextAscii(A, Name))
                return E.Label;
    return -1;
}

// A parameter split as the fill does: the trimmed name before the first "=",
// and the untrimmed rest.
void SplitParameter(const QString& Parameter, QString& Name, QString& Value) {
    QString P = TrimBlanks(Parameter);
    Name = TrimBlanks(CutHead(P, u"="_s));
    Value = P;
}

// The row and author part a name addresses: a final digit is the row number.
// Returns false when no author part of R has the base name.
bool FindAuthorPart(const TRecCite0& R, const QString& Name, int& Row, TLabsAuthor& Part) {
    Row = 1;
    QString Base = Name;
    if (!Name.isEmpty() && IsDigitChar(Name.back())) {
        Row = Name.back().unicode() - u'0';
        Base.chop(1);
    }
    for (int P = laFirst; P <= laLink; ++P) {
        if (R.SameLabsAuthorStr(TLabsAuthor(P), Base)) {
            Part = TLabsAuthor(P);
            return true;
        }
    }
    return false;
}

// Month v of language From in the spelling of language To, by its position in
// the month lists; unchanged when it is not in From's list or To's list is
// shorter.
QString TranslateMonth(const TTemplateSet& Set, int From, int To, const QString& V) {
    const QStringList FromMonths = Set.SL_Months().at(From).split(u';');
    for (qsizetype M = 0; M < FromMonths.size(); ++M) {
        if (FromMonths.at(M).compare(V, Qt::CaseInsensitive) == 0) {
            const QStringList ToMonths = Set.SL_Months().at(To).split(u';');
            return M < ToMonths.size() ? ToMonths.at(M) : V;
        }
    }
    return V;
}

class TImporter {
public:
    TImporter(const TTemplateSet& Set, int CurrentLang, const TValueRecords& Values)
        : FSet(Set), FLang(CurrentLang), FValues(Values) {}

    TImportResult Run(const QString& Text);

private:
    bool ImportKind(TCiteKind Kind);
    int ChooseSource(TCiteKind Kind, int First) const;
    int CountUnknown(const TRecCite0& R) const;
    void Fill(TCiteKind Kind, int L);

    const TTemplateSet& FSet;
    const int FLang;
    const TValueRecords& FValues;
    QString FS; // the parameters, after the template name
    QString FName;
    TImportResult FResult;
};

TImportResult TImporter::Run(const QString& Text) {
    QString S = ReplaceAll(TrimBlanks(Text), u"\r\n"_s, u" "_s);

    if (S.startsWith(u"<ref"_s)) {
        FResult.HadRefTag = true;
        if (S.startsWith(u"<ref>"_s)) {
            S.remove(0, 5);
        } else {
            S.remove(0, 4);
            S = TrimLeadSpaces(S);
            S.remove(0, 4); // the attribute word, taken on trust
            S = TrimLeadSpaces(S);
            S.remove(0, 1); // its "="
            S = TrimLeadSpaces(S);
            if (!S.isEmpty()) {
                if (S.front() == u'"') {
                    S.remove(0, 1);
                    FResult.RefName = CutHead(S, u"\""_s);
                    S.remove(0, 1); // the closing ">"
                } else {
                    FResult.RefName = CutHead(S, u">"_s);
                }
                FResult.HasName = true;
            }
        }
    }

    DeleteFirst(S, u"</ref>"_s);
    const qsizetype Open = DeleteFirst(S, u"{{"_s);
    DeleteOuterClose(S, Open < 0 ? 0 : Open);

    S = TrimBlanks(S);
    FName = TrimBlanks(CutHead(S, u"|"_s));
    FS = S;

    for (int K = 0; K < CiteKindCount; ++K)
        if (ImportKind(TCiteKind(K)))
            break;
    return FResult;
}

bool TImporter::ImportKind(TCiteKind Kind) {
    const TRecCiteList& Recs = FSet.SL_Cites(Kind);
    for (size_t I = 0; I < Recs.size(); ++I) {
        if (Recs[I]->CIni_equal(FName)) {
            Fill(Kind, ChooseSource(Kind, int(I)));
            return true;
        }
    }
    return false;
}

// Among the languages that share the template name, the one that knows most of
// the parameters; the earlier one on a tie.
int TImporter::ChooseSource(TCiteKind Kind, int First) const {
    const TRecCiteList& Recs = FSet.SL_Cites(Kind);
    if (!Recs[size_t(First)]->OtherRec)
        return First;
    int Best = First;
    int BestCount = CountUnknown(*Recs[size_t(First)]);
    for (size_t J = size_t(First) + 1; J < Recs.size(); ++J) {
        const TRecCite0& R = *Recs[J];
        if (!R.OtherRec || !R.CIni_equal(FName))
            continue;
        const int Count = CountUnknown(R);
        if (Count < BestCount) {
            Best = int(J);
            BestCount = Count;
        }
    }
    return Best;
}

int TImporter::CountUnknown(const TRecCite0& R) const {
    const TNameList Names = BuildNameList(R);
    int Unknown = 0;
    qsizetype Pos = 0;
    while (Pos < FS.size()) {
        QString Name, Value;
        SplitParameter(CutParameter(FS, Pos), Name, Value);
        int Row;
        TLabsAuthor Part;
        if (FindParamName(Names, Name) < 0 && !FindAuthorPart(R, Name, Row, Part))
            ++Unknown;
    }
    return Unknown;
}

void TImporter::Fill(TCiteKind Kind, int L) {
    FResult.Matched = true;
    FResult.Kind = Kind;
    FResult.SourceLang = L;
    const TRecCite0& R = FSet.Rec(Kind, L);
    TRecCite0& V = *FValues[Kind];
    V.Clear();
    V.ClearPreGrid();

    const TNameList Names = BuildNameList(R);
    const bool Translate = L != FLang && FLang >= 0 && FLang < FSet.LangCount() && R.month >= 0;
    qsizetype Pos = 0;
    while (Pos < FS.size()) {
        QString Name, Value;
        SplitParameter(CutParameter(FS, Pos), Name, Value);

        const int K = FindParamName(Names, Name);
        if (K >= 0) {
            QString v = TrimBlanks(Value);
            if (Translate && K == R.month && !v.isEmpty() && !IsDigitChar(v.front()))
                v = TranslateMonth(FSet, L, FLang, v);
            V.SL_Val()[K] = v;
            continue;
        }

        int Row;
        TLabsAuthor Part;
        // There is no row 0: "last0" is reported, not stored.
        if (FindAuthorPart(R, Name, Row, Part) && Row >= 1) {
            V.PreGrid[size_t(Row - 1)][Part] = TrimBlanks(Value);
            continue;
        }
        FResult.NotFound.append({Name, Value});
    }
}

} // namespace

QString TImportResult::NotFoundText() const {
    QStringList Lines;
    Lines.reserve(NotFound.size());
    for (const TNotFound& N : NotFound)
        Lines.append(N.Name + u" = "_s + N.Value);
    return Lines.join(u"\r\n"_s);
}

TImportResult ImportCitation(const TTemplateSet& Set, int CurrentLang, const QString& Text,
                             const TValueRecords& Values) {
    TImporter Importer(Set, CurrentLang, Values);
    return Importer.Run(Text);
}

void PreGridToTable(const TRecCite0& Rec, TAuthorTable& Table) {
    Table.EmptyTable();
    int Last = -1; // the last row with any text
    for (int R = 0; R < PreGridRows; ++R)
        for (const QString& Cell : Rec.PreGrid[size_t(R)])
            if (!Cell.isEmpty())
                Last = R;
    // Empty rows inside a gap stay, so that every author keeps its number; one
    // empty row follows for the next author when there is room.
    const int Rows = qMin(Last + 2, PreGridRows);
    for (int R = 0; R < Rows; ++R) {
        Table.Append();
        for (int P = laFirst; P <= laLink; ++P)
            Table.SetField(TLabsAuthor(P), Rec.PreGrid[size_t(R)][P]);
        Table.Post();
    }
}
