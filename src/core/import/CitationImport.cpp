// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/CitationImport.h"

#include <QRegularExpression>
#include <bit>
#include <optional>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "citation/AuthorTable.h"
#include "citation/ParamNames.h"
#include "citation/RefTag.h"
#include "citation/TemplateName.h"
#include "citation/TemplateSet.h"
#include "import/CallSplitter.h"
#include "import/CarriedValues.h"
#include "import/EditionValues.h"
#include "text/TextUtil.h"
#include "text/WikiEscape.h"

using namespace Qt::StringLiterals;

namespace {

// Splits trimmed Parameter at its "=" at Equals (or -1 for none) as the fill
// does: Name trimmed, Value the rest as written.
bool SplitAt(QStringView Parameter, qsizetype Equals, QStringView& Name, QStringView& Value) {
    Name = TrimBlanksView(Equals < 0 ? Parameter : Parameter.first(Equals));
    Value = Equals < 0 ? QStringView() : Parameter.sliced(Equals + 1);
    return Equals >= 0;
}

} // namespace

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
    S = TrimBlanks(S);
    From = qBound<qsizetype>(0, From - Lead, S.size());
    // Braces right after the removed ones belong to the same run: a parameter or
    // a call opened there pairs first.
    qsizetype Own = 2;
    while (From < S.size() && S.at(From) == u'{') {
        ++From;
        ++Own;
    }
    CallScanner Scan(S, Own);
    CallScanner::Stop Stop{CallScanner::StopKind::Bar, From - 1, -1};
    while (Stop.Kind == CallScanner::StopKind::Bar)
        Stop = Scan.Next(Stop.At + 1, true);
    // A call not closed at its own level is taken as it stands.
    if (Stop.Kind == CallScanner::StopKind::Close)
        S.remove(Stop.At, 2);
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
    const CallScanner::Stop Stop = CallScanner(S).Next(Start, false);
    Pos = Stop.Kind == CallScanner::StopKind::Bar ? Stop.At + 1 : S.size();
    return S.sliced(Start, Stop.At - Start);
}

QString CutParameter(const QString& S, qsizetype& Pos) {
    return CutParameterView(S, Pos).toString();
}

bool SplitParameter(QStringView Parameter, QStringView& Name, QStringView& Value) {
    const QStringView P = TrimBlanksView(Parameter);
    CallScanner Scan(P);
    CallScanner::Stop Stop{CallScanner::StopKind::Bar, -1, -1};
    while (Stop.Kind == CallScanner::StopKind::Bar && Stop.Equals < 0)
        Stop = Scan.Next(Stop.At + 1, false);
    return SplitAt(P, Stop.Equals, Name, Value);
}

} // namespace CiteImport

using namespace CiteImport;

namespace {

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
    void FillCarried(const CitationRecord& R, int L, const EditionValues* Forms);

    // One parameter as the fill splits it: Name trimmed, Value as written.
    struct ParamText {
        QStringView Name;
        QStringView Value;
    };

    const TemplateSet& FSet;
    const int FLang;
    const ValueRecords& FValues;
    ParamNamesCache& FNames;
    QString FS;   // the call without its braces; the views below point into it
    QString FKey; // the template name's key
    std::vector<ParamText> FParams;
    CarriedValues FCarried;
    ImportResult FResult;
};

ImportResult Importer::Run(const QString& Text) {
    QString S = ReplaceAll(TrimBlanks(Text), u"\r\n"_s, u" "_s);

    RefTagParts Tag;
    if (const qsizetype TagLength = ReadRefOpenTag(S, Tag); TagLength > 0) {
        FResult.HadRefTag = true;
        FResult.HasName = Tag.HasName;
        FResult.RefName = Tag.Name;
        FResult.RefOther = Tag.Other;
        S.remove(0, TagLength);
    }

    // The closing tag, in any letter case, blanks allowed before its ">".
    static const QRegularExpression CloseTag(u"</ref[ \\t\\n\\r\\f]*>"_s,
                                             QRegularExpression::CaseInsensitiveOption);
    S = TrimBlanks(S);
    if (const QRegularExpressionMatch M = CloseTag.match(S); M.hasMatch())
        S.remove(M.capturedStart(), M.capturedLength());
    const qsizetype Open = DeleteFirst(S, u"{{"_s);
    DeleteOuterClose(S, Open < 0 ? 0 : Open);

    // The name runs to the first "|" at the call's level; the parameters follow,
    // taken apart once for all the languages weighed.
    FS = TrimBlanks(S);
    FCarried = CarriedValues::TakeFrom(FS);
    CallScanner Scan(FS);
    CallScanner::Stop Stop = Scan.Next(0, false);
    FKey = TemplateNameKey(QStringView(FS).first(Stop.At), FSet.NamespacePrefixes());
    while (Stop.Kind == CallScanner::StopKind::Bar && Stop.At + 1 < FS.size()) {
        const qsizetype Start = Stop.At + 1;
        Stop = Scan.Next(Start, false);
        const QStringView Part = QStringView(FS).sliced(Start, Stop.At - Start);
        const QStringView Trimmed = TrimBlanksView(Part);
        const qsizetype Lead = Trimmed.data() - Part.data();
        ParamText P;
        SplitAt(Trimmed, Stop.Equals < 0 ? -1 : Stop.Equals - Start - Lead, P.Name, P.Value);
        FParams.push_back(P);
    }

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
        if (Recs[I]->HasTemplateKey(FKey)) {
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
        if (!R.OtherRec || !R.HasTemplateKey(FKey))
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
    for (const ParamText& P : FParams)
        Unknown += !Names.Resolve(P.Name).Known();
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
    // Dates, month names and language values come in the current language's form.
    const bool Translate = L != FLang && FLang >= 0 && FLang < FSet.LangCount();
    std::optional<EditionValues> Forms;
    if (Translate)
        Forms.emplace(FSet);
    // A later parameter for the same field replaces the value, unless it is
    // empty: an empty alias left in a citation never wipes the filled one.
    auto Put = [](QString& Field, QString Value) {
        if (!Value.isEmpty() || Field.isEmpty())
            Field = std::move(Value);
    };
    // The fields and author rows get the values as the user typed them: what
    // rendering escapes is turned back. A parameter that fits nowhere keeps
    // its text as written.
    for (const auto& [Name, Value] : FParams) {
        const ParamSlot Slot = Names.Resolve(Name);
        // There is no row 0: "last0" is reported, not stored.
        if (Slot.Label >= 0 && Slot.Placed()) {
            QString v = UnescapeValue(TrimBlanksView(Value));
            if (Forms)
                v = Forms->Adapt(R.Labels().at(Slot.Label), v, L, FLang);
            if (Slot.Row == 0)
                Put(V.Values()[Slot.Label], std::move(v));
            else if (!v.isEmpty())
                V.SetRowValue(Slot.Label, Slot.Row + 1, v);
            continue;
        }
        if (Slot.Placed()) {
            Put(V.PreGridRow(Slot.Row)[Slot.Part], UnescapeValue(TrimBlanksView(Value)));
            continue;
        }
        FResult.NotFound.append({Name.toString(), Value.toString()});
    }
    FillCarried(R, L, Forms ? &*Forms : nullptr);
}

// What a hidden comment carried through an edition without a place for it
// fills what the parameters left empty; a value the citation itself gives
// wins, and a carried one that differs is reported rather than dropped.
void Importer::FillCarried(const CitationRecord& R, int L, const EditionValues* Forms) {
    if (FCarried.IsEmpty())
        return;
    CitationRecord& V = *FValues[FResult.Kind];
    // A key is a label, or a label and its row ("editorlast2"; labels such
    // as "s2cid" hold digits of their own).
    static const QRegularExpression Numbered(u"^(.+?)([1-9][0-9]{0,3})$"_s);
    for (const CarriedValues::Entry& E : std::as_const(FCarried.Fields)) {
        int Label = V.LabelIndex(E.Key);
        int Row = 1;
        if (Label < 0)
            if (const QRegularExpressionMatch M = Numbered.match(E.Key); M.hasMatch()) {
                Label = V.LabelIndex(M.captured(1));
                Row = M.captured(2).toInt();
            }
        if (Label < 0) {
            FResult.NotFound.append({E.Key, E.Value});
            continue;
        }
        const QString Value =
            Forms ? Forms->Adapt(R.Labels().at(Label), E.Value, L, FLang) : E.Value;
        QString Current = Row == 1 ? V.Values().at(Label) : QString();
        if (Row > 1)
            for (const CitationRecord::NumberedValue& N : V.MoreRows())
                if (N.Label == Label && N.Row == Row)
                    Current = N.Value;
        if (Row == 1 && Current.isEmpty())
            V.Values()[Label] = Value;
        else if (Row > 1 && Current.isEmpty())
            V.SetRowValue(Label, Row, Value);
        else if (Current != Value)
            FResult.NotFound.append({E.Key, E.Value});
    }
    if (FCarried.Rows.empty())
        return;
    // A template that joins every name into one parameter read back as one
    // text: the carried rows replace it while it still says what they say.
    if (R.JoinsAuthors()) {
        QStringList Names;
        for (const AuthorRow& Row : FCarried.Rows)
            if (const QString Name = JoinedName(Row); !Name.isEmpty())
                Names.append(Name);
        int Filled = 0;
        QString Visible;
        for (const AuthorRow& Row : V.PreGrid)
            for (const QString& Cell : Row)
                if (!Cell.isEmpty()) {
                    ++Filled;
                    Visible = Cell;
                }
        if (Filled <= 1 && Visible == Names.join(u", "_s)) {
            V.ClearPreGrid();
            for (size_t I = 0; I < FCarried.Rows.size(); ++I)
                V.PreGridRow(int(I)) = FCarried.Rows[I];
            return;
        }
    }
    // Joined names that were edited since: the rows no longer say the same.
    const bool Stale = R.JoinsAuthors();
    for (size_t I = 0; I < FCarried.Rows.size(); ++I)
        for (int P = laFirst; P <= laLink; ++P) {
            const QString& Cell = FCarried.Rows[I][P];
            if (Cell.isEmpty())
                continue;
            QString& Target = V.PreGridRow(int(I))[P];
            if (Target.isEmpty() && !Stale)
                Target = Cell;
            else if (Target != Cell)
                FResult.NotFound.append(
                    {AuthorPartKey(AuthorPart(P)) + QString::number(I + 1), Cell});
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
