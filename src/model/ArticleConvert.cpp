// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ArticleConvert.h"

#include <QStringDecoder>
#include <array>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "model/AuthorTable.h"
#include "model/CiteImport.h"
#include "model/RecCite.h"
#include "model/TemplateSet.h"
#include "support/CitomatError.h"
#include "support/StrUtil0.h"
#include "support/Translate.h"

using namespace Qt::StringLiterals;

namespace {

// Citations nested deeper than this inside other citations stay part of the
// text of the one that holds them; it keeps hostile input from exhausting the
// stack.
constexpr int MaxNesting = 32;
// How often, in code units of the input, the conversion reports its progress.
constexpr qsizetype ProgressStep = qsizetype(1) << 16;
// The finder's share of the progress, in per mille.
constexpr qsizetype FinderShare = 100;

// The written name of an entry: the text before its first ";".
QStringView WrittenName(const QString& Entry) {
    const qsizetype At = Entry.indexOf(u';');
    return At < 0 ? QStringView(Entry) : QStringView(Entry).left(At);
}

bool HasLineBreak(const QString& S) {
    return S.contains(u'\n') || S.contains(u'\r');
}

// The parameter names of one language record, alternatives trimmed, by label.
struct TNameEntry {
    QStringList Alternatives;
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

// Where a parameter lands: a field, an author part of a row, or nowhere.
struct TSlot {
    int Label = -1;
    int Row = -1; // 0-based
    int Part = -1;
};

// One value and the parameter that gave it, for the fields and author parts.
struct TFed {
    QString Param;
    QString Value; // trimmed, line breaks as written
};

// Converts single citation calls; keeps the records it fills between calls so
// that an article costs no more set-up than one citation.
class TCallConverter {
public:
    TCallConverter(const TTemplateSet& Set, int Target, bool Lossy);

    // Decides the fate of one call; on Converted or Lossy, Out holds its new text.
    void Convert(const QString& Call, QString& Out, TCiteResult& R);

private:
    const TNameList& Names(TCiteKind Kind, int Lang);
    TSlot Resolve(const TRecCite0& Source, const TNameList& Names, const QString& Name) const;
    // Checks what the import read, parameter by parameter, and lists the losses.
    bool Check(const QString& Text, const TImportResult& Import, QList<TParamLoss>& Losses);
    bool ReadsBack(const QString& Out, TCiteKind Kind);

    const TTemplateSet& FSet;
    const int FTarget;
    const bool FLossy;
    std::array<std::unique_ptr<TRecCite0>, CiteKindCount> FOwned;
    TValueRecords FValues{};
    TAuthorTable FAuthors;
    std::vector<std::optional<TNameList>> FNames[CiteKindCount];
};

TCallConverter::TCallConverter(const TTemplateSet& Set, int Target, bool Lossy)
    : FSet(Set), FTarget(Target), FLossy(Lossy) {
    for (int K = 0; K < CiteKindCount; ++K) {
        FOwned[K] = NewRecCite(TCiteKind(K));
        FValues[K] = FOwned[K].get();
        FNames[K].resize(size_t(Set.LangCount()));
    }
}

const TNameList& TCallConverter::Names(TCiteKind Kind, int Lang) {
    std::optional<TNameList>& Slot = FNames[Kind][size_t(Lang)];
    if (!Slot)
        Slot = BuildNameList(FSet.Rec(Kind, Lang));
    return *Slot;
}

// The same look-up as the import's: the first field with the name among its
// alternatives, else an author part by the name without its final digit.
TSlot TCallConverter::Resolve(const TRecCite0& Source, const TNameList& Names,
                              const QString& Name) const {
    TSlot Slot;
    for (const TNameEntry& E : Names) {
        for (const QString& A : E.Alternatives) {
            if (SameTextAscii(A, Name)) {
                Slot.Label = E.Label;
                return Slot;
            }
        }
    }
    int Row = 1;
    QString Base = Name;
    if (!Name.isEmpty() && IsDigitChar(Name.back())) {
        Row = Name.back().unicode() - u'0';
        Base.chop(1);
    }
    if (Row < 1)
        return Slot;
    for (int P = laFirst; P <= laLink; ++P) {
        if (Source.SameLabsAuthorStr(TLabsAuthor(P), Base)) {
            Slot.Row = Row - 1;
            Slot.Part = P;
            break;
        }
    }
    return Slot;
}

bool TCallConverter::Check(const QString& Text, const TImportResult& Import,
                           QList<TParamLoss>& Losses) {
    // The import's own preparation, with line breaks left in place so that a
    // value that spans lines shows. The call must come out of it whole: only
    // its outer braces go.
    QString S = TrimBlanks(Text);
    if (S.size() < 4 || !S.startsWith(u"{{"_s) || !S.endsWith(u"}}"_s)) {
        Losses.append({TLossKind::Unreadable, QString()});
        return false;
    }
    const QString Inner = TrimBlanks(QStringView(S).sliced(2, S.size() - 4).toString());
    if (CiteImport::DeleteFirst(S, u"</ref>"_s) >= 0) {
        Losses.append({TLossKind::Unreadable, QString()});
        return false;
    }
    const qsizetype Open = CiteImport::DeleteFirst(S, u"{{"_s);
    CiteImport::DeleteOuterClose(S, Open < 0 ? 0 : Open);
    S = TrimBlanks(S);
    if (S != Inner) {
        Losses.append({TLossKind::Unreadable, QString()});
        return false;
    }
    CutHead(S, u"|"_s);

    const TRecCite0& Source = FSet.Rec(Import.Kind, Import.SourceLang);
    const TRecCite0& Target = FSet.Rec(Import.Kind, FTarget);
    const TNameList& List = Names(Import.Kind, Import.SourceLang);
    std::vector<TFed> Fields(size_t(Source.SL_Lab().size()));
    std::array<std::array<TFed, LabsAuthorCount>, PreGridRows> Authors;
    qsizetype NotPlaced = 0;

    qsizetype Pos = 0;
    while (Pos < S.size()) {
        QString P = TrimBlanks(CiteImport::CutParameter(S, Pos));
        const bool HasEquals = P.contains(u'=');
        const QString Name = TrimBlanks(CutHead(P, u"="_s));
        const QString Value = TrimBlanks(P);
        const TSlot Slot = Resolve(Source, List, Name);
        TFed* Fed = nullptr;
        if (Slot.Label >= 0)
            Fed = &Fields[size_t(Slot.Label)];
        else if (Slot.Part >= 0)
            Fed = &Authors[size_t(Slot.Row)][size_t(Slot.Part)];
        if (!Fed) {
            ++NotPlaced;
            // An empty parameter carries nothing; like an empty field, it is
            // simply not written.
            if (!Value.isEmpty() || (!HasEquals && !Name.isEmpty()))
                Losses.append({TLossKind::Unplaced, Name});
            continue;
        }
        if (!Fed->Value.isEmpty() && Fed->Value != Value)
            Losses.append({TLossKind::Overwritten, Fed->Param});
        Fed->Param = Name;
        Fed->Value = Value;
    }
    // The walk must have split the call as the import did.
    if (NotPlaced != Import.NotFound.size()) {
        Losses.append({TLossKind::Unreadable, QString()});
        return false;
    }

    for (size_t K = 0; K < Fields.size(); ++K) {
        const TFed& F = Fields[K];
        if (F.Value.isEmpty())
            continue;
        if (WrittenName(Target.SL_Val().at(qsizetype(K))).isEmpty())
            Losses.append({TLossKind::NoTargetName, F.Param});
        else if (!Target.Writes(Target.SL_Lab().at(qsizetype(K))))
            Losses.append({TLossKind::NotWritten, F.Param});
        else if (HasLineBreak(F.Value))
            Losses.append({TLossKind::LineBreak, F.Param});
    }
    for (int Row = 0; Row < PreGridRows; ++Row) {
        for (int Part = laFirst; Part <= laLink; ++Part) {
            const TFed& F = Authors[size_t(Row)][size_t(Part)];
            if (F.Value.isEmpty())
                continue;
            const int Limit = Part == laAuthor ? Target.author_num
                              : Part == laLink ? PreGridRows
                                               : Target.last_num;
            if (WrittenName(Target.LabsAuthorStr[size_t(Part)]).isEmpty())
                Losses.append({TLossKind::NoTargetName, F.Param});
            else if (Row + 1 > Limit)
                Losses.append({TLossKind::AuthorLimit, F.Param});
            else if (HasLineBreak(F.Value))
                Losses.append({TLossKind::LineBreak, F.Param});
        }
    }
    return true;
}

// The new text must split back into exactly the parameters it was meant to
// carry: a value that took markup apart (an unclosed link, say) would not.
// Compared as written rather than through the import, because a target
// template that serves two kinds reads back as the first of them.
bool TCallConverter::ReadsBack(const QString& Out, TCiteKind Kind) {
    const TRecCite0& Target = FSet.Rec(Kind, FTarget);
    const TRecCite0& V = *FValues[Kind];
    QStringList Expected;
    for (qsizetype K = 0; K < V.SL_Val().size(); ++K) {
        const QString Value = TrimBlanks(V.SL_Val().at(K));
        const QStringView Name = WrittenName(Target.SL_Val().at(K));
        if (!Value.isEmpty() && !Name.isEmpty() && Target.Writes(V.SL_Lab().at(K)))
            Expected.append(TrimBlanks(Name.toString()) + u'=' + Value);
    }
    for (int Row = 0; Row < FAuthors.RecordCount(); ++Row) {
        for (int Part = laFirst; Part <= laLink; ++Part) {
            const QString& Cell = FAuthors.Row(Row)[size_t(Part)];
            const QStringView Name = WrittenName(Target.LabsAuthorStr[size_t(Part)]);
            if (Cell.isEmpty() || Name.isEmpty())
                continue;
            Expected.append(TrimBlanks(Name.toString()) +
                            (Row > 0 ? QString::number(Row + 1) : QString()) + u'=' +
                            TrimBlanks(Cell));
        }
    }

    if (!Out.startsWith(u"{{"_s) || !Out.endsWith(u"}}"_s))
        return false;
    QString S = Out.sliced(2, Out.size() - 4);
    if (TrimBlanks(CutHead(S, u"|"_s)) != TrimBlanks(Target.SL_CIni().first()))
        return false;
    QStringList Found;
    qsizetype Pos = 0;
    while (Pos < S.size()) {
        QString P = TrimBlanks(CiteImport::CutParameter(S, Pos));
        const QString Name = TrimBlanks(CutHead(P, u"="_s));
        Found.append(Name + u'=' + TrimBlanks(P));
    }
    Expected.sort();
    Found.sort();
    return Expected == Found;
}

void TCallConverter::Convert(const QString& Call, QString& Out, TCiteResult& R) {
    R.Outcome = TCiteOutcome::Kept;
    // The import reads text as the clipboard gives it, with CR LF line ends.
    const QString Text = HasLineBreak(Call) ? ToCrlf(Call) : Call;
    const TImportResult Import = ImportCitation(FSet, FTarget, Text, FValues);
    if (!Import.Matched) {
        R.Losses.append({TLossKind::Unreadable, QString()});
        return;
    }
    const TRecCite0& Target = FSet.Rec(Import.Kind, FTarget);
    if (Target.SL_CIni().isEmpty()) {
        R.Losses.append({TLossKind::NoTemplate, QString()});
        return;
    }
    if (!Check(Text, Import, R.Losses) || (!R.Losses.isEmpty() && !FLossy))
        return;

    TRecCite0& V = *FValues[Import.Kind];
    PreGridToTable(V, FAuthors);
    V.SetDataSet(&FAuthors);
    Out = FSet.Rec(Import.Kind, FTarget).RefToCopy(V);
    V.SetDataSet(nullptr);
    if (!ReadsBack(Out, Import.Kind)) {
        R.Losses.append({TLossKind::Unreadable, QString()});
        if (!FLossy)
            return;
    }
    R.Outcome = R.Losses.isEmpty() ? TCiteOutcome::Converted : TCiteOutcome::Lossy;
}

// How the conversion reads and writes the code units of one kind of text.
template <typename Char>
struct TUnits;

template <>
struct TUnits<char16_t> {
    using TOut = QString;
    static bool Decode(const char16_t* P, qsizetype N, QString& S) {
        S = QString(reinterpret_cast<const QChar*>(P), N);
        return true;
    }
    static void Append(QString& Out, const char16_t* P, qsizetype N) {
        Out.append(reinterpret_cast<const QChar*>(P), N);
    }
    static void AppendText(QString& Out, const QString& S) { Out.append(S); }
    static const char16_t* Data(const QString& S) {
        return reinterpret_cast<const char16_t*>(S.constData());
    }
};

template <>
struct TUnits<char> {
    using TOut = QByteArray;
    static bool Decode(const char* P, qsizetype N, QString& S) {
        QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        S = Decoder(QByteArrayView(P, N));
        return !Decoder.hasError();
    }
    static void Append(QByteArray& Out, const char* P, qsizetype N) { Out.append(P, N); }
    static void AppendText(QByteArray& Out, const QString& S) { Out.append(S.toUtf8()); }
    static const char* Data(const QByteArray& S) { return S.constData(); }
};

// One conversion of one text: walks the calls in the order of the text and
// builds the output from unchanged stretches and rewritten calls.
template <typename Char>
class TArticleRun {
public:
    using TOut = typename TUnits<Char>::TOut;

    TArticleRun(const TTemplateSet& Set, int Target, const TConvertOptions& Options,
                const Char* Data, qsizetype Size, const QList<TCiteCall>& Calls,
                TConvertReport& Report)
        : FConverter(Set, Target, Options.Lossy), D(Data), N(Size), FCalls(Calls), FReport(Report) {
    }

    bool Run(TOut& Out, const TProgressFn& Progress);

private:
    // Writes call K, with the citations nested in it converted first, to Out;
    // returns the index of the first call after it and its nested ones.
    int Emit(int K, int Depth, TOut& Out);
    int LineAt(qsizetype Pos);

    TCallConverter FConverter;
    const Char* const D;
    const qsizetype N;
    const QList<TCiteCall>& FCalls;
    TConvertReport& FReport;
    int FLine = 1;
    qsizetype FLinePos = 0;
};

template <typename Char>
int TArticleRun<Char>::LineAt(qsizetype Pos) {
    for (; FLinePos < Pos; ++FLinePos)
        if (D[FLinePos] == Char('\n'))
            ++FLine;
    return FLine;
}

template <typename Char>
int TArticleRun<Char>::Emit(int K, int Depth, TOut& Out) {
    const TCiteCall& C = FCalls.at(K);
    TCiteResult& R = FReport.Citations[K];
    R.Start = C.Start;
    R.End = C.End;
    R.Line = LineAt(C.Start);
    QString Name;
    TUnits<Char>::Decode(D + C.NameStart, C.NameLength, Name);
    R.Template = Name;

    int Next = K + 1;
    const Char* CallData = D + C.Start;
    qsizetype CallSize = C.End - C.Start;
    TOut Nested;
    if (Next < FCalls.size() && FCalls.at(Next).Start < C.End) {
        qsizetype Pos = C.Start;
        while (Next < FCalls.size() && FCalls.at(Next).Start < C.End) {
            const TCiteCall& Inner = FCalls.at(Next);
            if (Depth >= MaxNesting) {
                // Left inside the call that holds it, as written.
                FReport.Citations[Next] = {Inner.Start,         Inner.End,
                                           LineAt(Inner.Start), {},
                                           TCiteOutcome::Kept,  {{TLossKind::TooDeep, {}}}};
                TUnits<Char>::Decode(D + Inner.NameStart, Inner.NameLength,
                                     FReport.Citations[Next].Template);
                ++Next;
                continue;
            }
            TUnits<Char>::Append(Nested, D + Pos, Inner.Start - Pos);
            Pos = Inner.End;
            Next = Emit(Next, Depth + 1, Nested);
        }
        TUnits<Char>::Append(Nested, D + Pos, C.End - Pos);
        CallData = TUnits<Char>::Data(Nested);
        CallSize = Nested.size();
    }

    QString Call, Converted;
    if (!TUnits<Char>::Decode(CallData, CallSize, Call))
        R.Losses.append({TLossKind::Unreadable, QString()});
    else
        FConverter.Convert(Call, Converted, R);
    if (R.Outcome == TCiteOutcome::Kept)
        TUnits<Char>::Append(Out, CallData, CallSize);
    else
        TUnits<Char>::AppendText(Out, Converted);
    return Next;
}

template <typename Char>
bool TArticleRun<Char>::Run(TOut& Out, const TProgressFn& Progress) {
    FReport.Citations.resize(FCalls.size());
    qsizetype Pos = 0;
    qsizetype NextReport = ProgressStep;
    for (int K = 0; K < FCalls.size();) {
        const TCiteCall& C = FCalls.at(K);
        TUnits<Char>::Append(Out, D + Pos, C.Start - Pos);
        Pos = C.End;
        K = Emit(K, 0, Out);
        if (Pos >= NextReport) {
            if (Progress && !Progress(Pos, N))
                return false;
            NextReport = Pos + ProgressStep;
        }
    }
    TUnits<Char>::Append(Out, D + Pos, N - Pos);
    if (Progress && !Progress(N, N))
        return false;
    for (const TCiteResult& R : std::as_const(FReport.Citations)) {
        ++FReport.Found;
        switch (R.Outcome) {
        case TCiteOutcome::Converted:
            ++FReport.Converted;
            break;
        case TCiteOutcome::Kept:
            ++FReport.Kept;
            break;
        case TCiteOutcome::Lossy:
            ++FReport.Lossy;
            break;
        }
    }
    return true;
}

// The finder takes the first share of the progress, the conversion the rest.
TProgressFn Scaled(const TProgressFn& Progress, qsizetype From, qsizetype To) {
    if (!Progress)
        return {};
    return [Progress, From, To](qsizetype Done, qsizetype Total) {
        const qsizetype Span = To - From;
        const qsizetype Scaled = Total > 0 ? From + qsizetype(double(Done) / Total * Span) : To;
        return Progress(Scaled, 1000);
    };
}

template <typename Char, typename TResult>
void ConvertUnits(const TTemplateSet& Set, int TargetLang, const Char* Data, qsizetype Size,
                  const TConvertOptions& Options, const TProgressFn& Progress,
                  typename TUnits<Char>::TOut& Out, TResult& Result) {
    Set.Rec(ckWeb, TargetLang); // throws for a language the set does not have
    const TCiteFinder Finder(Set);
    QList<TCiteCall> Calls;
    bool Done;
    if constexpr (std::is_same_v<Char, char16_t>)
        Done = Finder.Find(QStringView(Data, Size), Calls, Scaled(Progress, 0, FinderShare));
    else
        Done = Finder.Find(QByteArrayView(Data, Size), Calls, Scaled(Progress, 0, FinderShare));
    if (!Done) {
        Result.Cancelled = true;
        return;
    }
    Out.reserve(Size + Size / 16);
    TArticleRun<Char> Run(Set, TargetLang, Options, Data, Size, Calls, Result.Report);
    if (!Run.Run(Out, Scaled(Progress, FinderShare, 1000))) {
        Out.clear();
        Out.squeeze();
        Result.Report = {};
        Result.Cancelled = true;
    }
}

} // namespace

TConvertResult ConvertArticle(const TTemplateSet& Set, int TargetLang, const QString& Text,
                              const TConvertOptions& Options, const TProgressFn& Progress) {
    TConvertResult Result;
    ConvertUnits<char16_t>(Set, TargetLang, TUnits<char16_t>::Data(Text), Text.size(), Options,
                           Progress, Result.Text, Result);
    return Result;
}

TConvertUtf8Result ConvertArticleUtf8(const TTemplateSet& Set, int TargetLang, QByteArrayView Utf8,
                                      const TConvertOptions& Options, const TProgressFn& Progress) {
    TConvertUtf8Result Result;
    ConvertUnits<char>(Set, TargetLang, Utf8.data(), Utf8.size(), Options, Progress, Result.Utf8,
                       Result);
    return Result;
}

QString LossText(TLossKind Kind) {
    switch (Kind) {
    case TLossKind::Unplaced:
        return tr_("not a parameter of this template");
    case TLossKind::NoTargetName:
        return tr_("no parameter for it in the target language");
    case TLossKind::NotWritten:
        return tr_("never written for this kind of source");
    case TLossKind::AuthorLimit:
        return tr_("more authors than the target language allows");
    case TLossKind::LineBreak:
        return tr_("the value spans lines");
    case TLossKind::Overwritten:
        return tr_("a later parameter gives the same field");
    case TLossKind::NoTemplate:
        return tr_("no template for this kind in the target language");
    case TLossKind::Unreadable:
        return tr_("the call cannot be read back whole");
    case TLossKind::TooDeep:
        return tr_("nested too deep in other citations");
    }
    return QString();
}

QString LossKey(TLossKind Kind) {
    switch (Kind) {
    case TLossKind::Unplaced:
        return u"unplaced"_s;
    case TLossKind::NoTargetName:
        return u"no_target_name"_s;
    case TLossKind::NotWritten:
        return u"not_written"_s;
    case TLossKind::AuthorLimit:
        return u"author_limit"_s;
    case TLossKind::LineBreak:
        return u"line_break"_s;
    case TLossKind::Overwritten:
        return u"overwritten"_s;
    case TLossKind::NoTemplate:
        return u"no_template"_s;
    case TLossKind::Unreadable:
        return u"unreadable"_s;
    case TLossKind::TooDeep:
        return u"too_deep"_s;
    }
    return QString();
}

QString OutcomeKey(TCiteOutcome Outcome) {
    switch (Outcome) {
    case TCiteOutcome::Converted:
        return u"converted"_s;
    case TCiteOutcome::Kept:
        return u"kept"_s;
    case TCiteOutcome::Lossy:
        return u"lossy"_s;
    }
    return QString();
}
