// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/CitationImport.h"

#include <bit>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "citation/AuthorTable.h"
#include "citation/ParamNames.h"
#include "citation/TemplateSet.h"
#include "text/TextUtil.h"

using namespace Qt::StringLiterals;

namespace CiteImport {

qsizetype DeleteFirst(QString& S, const QString& Text) {
    S = TrimBlanks(S);
    const qsizetype At = FindText(S, Text);
    if (At >= 0)
        S.remove(At, Text.size());
    return At;
}

void DeleteOuterClose(QString& S, qsizetype From) {
    qsizetype Lead = 0;
    while (Lead < S.size() && S.at(Lead).unicode() <= 0x20)
        ++Lead;
    if (FindText(S, u"{{") < 0) {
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

// Eight characters are tested at a time where the processor allows, as most of
// a value is plain text; "[" and "]" differ from "{" and "}" only in the bit 0x20.
const char16_t* NextMarkup(const char16_t* P, const char16_t* E, bool Bar) {
#if defined(__SSE2__)
    const __m128i Low = _mm_set1_epi16(0x20), Open = _mm_set1_epi16('{'),
                  Close = _mm_set1_epi16('}'), Pipe = _mm_set1_epi16(Bar ? '|' : '{');
    for (; E - P >= 8; P += 8) {
        const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P));
        const __m128i Folded = _mm_or_si128(V, Low);
        const __m128i Hit = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi16(Folded, Open), _mm_cmpeq_epi16(Folded, Close)),
            _mm_cmpeq_epi16(V, Pipe));
        if (const int Mask = _mm_movemask_epi8(Hit))
            return P + std::countr_zero(unsigned(Mask)) / 2;
    }
#endif
    for (; P < E; ++P) {
        const char16_t Folded = char16_t(*P | 0x20);
        if (Folded == u'{' || Folded == u'}' || (Bar && *P == u'|'))
            return P;
    }
    return E;
}

QStringView CutParameterView(QStringView S, qsizetype& Pos) {
    const qsizetype Start = Pos;
    const char16_t* const Data = S.utf16();
    bool InLink = false;
    int Depth = 0;
    for (qsizetype I = Start; I < S.size(); ++I) {
        I = NextMarkup(Data + I, Data + S.size(), true) - Data;
        if (I >= S.size())
            break;
        const QChar C = S[I];
        const bool Pair = I + 1 < S.size() && S[I + 1] == C;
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
            return S.sliced(Start, I - Start);
        }
    }
    Pos = S.size();
    return S.sliced(Start);
}

QString CutParameter(const QString& S, qsizetype& Pos) {
    return CutParameterView(S, Pos).toString();
}

bool SplitParameter(QStringView Parameter, QStringView& Name, QStringView& Value) {
    const QStringView P = TrimBlanksView(Parameter);
    const qsizetype Eq = FindText(P, u"=");
    Name = TrimBlanksView(Eq < 0 ? P : P.first(Eq));
    Value = Eq < 0 ? QStringView() : P.sliced(Eq + 1);
    return Eq >= 0;
}

} // namespace CiteImport

using namespace CiteImport;

namespace {

// Month v of language From in the spelling of language To, by its position in
// the month lists; unchanged when it is not in From's list or To's list is
// shorter.
QString TranslateMonth(const TemplateSet& Set, int From, int To, const QString& V) {
    const QStringList FromMonths = Set.MonthLists().at(From).split(u';');
    for (qsizetype M = 0; M < FromMonths.size(); ++M) {
        if (FromMonths.at(M).compare(V, Qt::CaseInsensitive) == 0) {
            const QStringList ToMonths = Set.MonthLists().at(To).split(u';');
            return M < ToMonths.size() ? ToMonths.at(M) : V;
        }
    }
    return V;
}

class Importer {
public:
    Importer(const TemplateSet& Set, int CurrentLang, const ValueRecords& Values,
             ParamNamesCache& Names)
        : FSet(Set), FLang(CurrentLang), FValues(Values), FNames(Names) {}

    ImportResult Run(const QString& Text);

private:
    bool ImportKind(CiteKind Kind);
    int ChooseSource(CiteKind Kind, int First) const;
    int CountUnknown(const CitationRecord& R) const;
    void Fill(CiteKind Kind, int L);

    const TemplateSet& FSet;
    const int FLang;
    const ValueRecords& FValues;
    ParamNamesCache& FNames;
    QString FS; // the parameters, after the template name
    QString FName;
    ImportResult FResult;
};

ImportResult Importer::Run(const QString& Text) {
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
        if (ImportKind(CiteKind(K)))
            break;
    return FResult;
}

bool Importer::ImportKind(CiteKind Kind) {
    if (!FValues[Kind])
        return false; // the caller has no place for this kind
    const RecordList& Recs = FSet.Records(Kind);
    for (size_t I = 0; I < Recs.size(); ++I) {
        if (Recs[I]->HasTemplateName(FName)) {
            Fill(Kind, ChooseSource(Kind, int(I)));
            return true;
        }
    }
    return false;
}

// Among the languages that share the template name, the one that knows most of
// the parameters; the earlier one on a tie.
int Importer::ChooseSource(CiteKind Kind, int First) const {
    const RecordList& Recs = FSet.Records(Kind);
    if (!Recs[size_t(First)]->OtherRec)
        return First;
    int Best = First;
    int BestCount = CountUnknown(*Recs[size_t(First)]);
    for (size_t J = size_t(First) + 1; J < Recs.size(); ++J) {
        const CitationRecord& R = *Recs[J];
        if (!R.OtherRec || !R.HasTemplateName(FName))
            continue;
        const int Count = CountUnknown(R);
        if (Count < BestCount) {
            Best = int(J);
            BestCount = Count;
        }
    }
    return Best;
}

int Importer::CountUnknown(const CitationRecord& R) const {
    const ParamNames& Names = FNames.Of(R);
    int Unknown = 0;
    qsizetype Pos = 0;
    while (Pos < FS.size()) {
        QStringView Name, Value;
        SplitParameter(CutParameterView(FS, Pos), Name, Value);
        Unknown += !Names.Resolve(Name).Known();
    }
    return Unknown;
}

void Importer::Fill(CiteKind Kind, int L) {
    FResult.Matched = true;
    FResult.Kind = Kind;
    FResult.SourceLang = L;
    const CitationRecord& R = FSet.Rec(Kind, L);
    CitationRecord& V = *FValues[Kind];
    V.Clear();
    V.ClearPreGrid();

    const ParamNames& Names = FNames.Of(R);
    const bool Translate = L != FLang && FLang >= 0 && FLang < FSet.LangCount() && R.month >= 0;
    qsizetype Pos = 0;
    while (Pos < FS.size()) {
        QStringView Name, Value;
        SplitParameter(CutParameterView(FS, Pos), Name, Value);

        const ParamSlot Slot = Names.Resolve(Name);
        // There is no row 0: "last0" is reported, not stored.
        if (Slot.Label >= 0 && Slot.Placed()) {
            QString v = TrimBlanksView(Value).toString();
            if (Translate && Slot.Label == R.month && !v.isEmpty() && !IsDigitChar(v.front()))
                v = TranslateMonth(FSet, L, FLang, v);
            V.SetRowValue(Slot.Label, Slot.Row + 1, v);
            continue;
        }
        if (Slot.Placed()) {
            V.PreGridRow(Slot.Row)[Slot.Part] = TrimBlanksView(Value).toString();
            continue;
        }
        FResult.NotFound.append({Name.toString(), Value.toString()});
    }
}

} // namespace

QString ImportResult::NotFoundText() const {
    QStringList Lines;
    Lines.reserve(NotFound.size());
    for (const UnplacedParam& N : NotFound)
        Lines.append(N.Name + u" = "_s + N.Value);
    return Lines.join(u"\r\n"_s);
}

ImportResult ImportCitation(const TemplateSet& Set, int CurrentLang, const QString& Text,
                            const ValueRecords& Values, ParamNamesCache* Names) {
    ParamNamesCache Own;
    Importer Importer(Set, CurrentLang, Values, Names ? *Names : Own);
    return Importer.Run(Text);
}

void PreGridToTable(const CitationRecord& Rec, AuthorTable& Table) {
    Table.EmptyTable();
    int Last = -1; // the last row with any text
    for (size_t R = 0; R < Rec.PreGrid.size(); ++R)
        for (const QString& Cell : Rec.PreGrid[R])
            if (!Cell.isEmpty())
                Last = int(R);
    // Empty rows inside a gap stay, so that every author keeps its number; one
    // empty row follows for the next author when there is room.
    const int Rows = Last + 1 < PreGridRows ? Last + 2 : Last + 1;
    for (int R = 0; R < Rows; ++R) {
        Table.Append();
        for (int P = laFirst; P <= laLink; ++P)
            Table.SetField(AuthorPart(P), Rec.PreGrid[size_t(R)][size_t(P)]);
        Table.Post();
    }
}
