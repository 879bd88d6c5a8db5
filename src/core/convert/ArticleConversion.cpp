// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/ArticleConversion.h"

#include <QStringDecoder>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "base/CitomatError.h"
#include "base/Translation.h"
#include "citation/AuthorTable.h"
#include "citation/CitationRecord.h"
#include "citation/ParamNames.h"
#include "citation/TemplateSet.h"
#include "import/CitationImport.h"
#include "text/TextUtil.h"

using namespace Qt::StringLiterals;

namespace {

// Citations nested deeper than this inside other citations stay part of the
// text of the one that holds them; it keeps hostile input from exhausting the
// stack.
constexpr int MaxNesting = 32;
// The finder's share of the progress, in per mille.
constexpr qsizetype FinderShare = 100;

// Whether S holds the code unit C.
bool HasUnit(QStringView S, char16_t C) {
    const char16_t* const E = S.utf16() + S.size();
    return FindUnit(S.utf16(), E, C) != E;
}

bool HasLineBreak(QStringView S) {
    return HasUnit(S, u'\n') || HasUnit(S, u'\r');
}

// One copy of each text met: template and parameter names repeat all through an
// article, and the report holds them for every citation. An entry also keeps
// what a template name was found to be, so that it is looked up once.
class StringInterner {
public:
    struct InternEntry {
        QString Text;
        int Kind = -2;  // -2: not looked up; -1: no kind has the name
        int First = -1; // the first language whose records have it
    };

    InternEntry& Get(QStringView Text) {
        if (FEntries.size() * 2 >= FBuckets.size())
            Rehash();
        const size_t Mask = FBuckets.size() - 1;
        size_t B = qHash(Text) & Mask;
        for (; FBuckets[B] >= 0; B = (B + 1) & Mask)
            if (FEntries[size_t(FBuckets[B])].Text == Text)
                return FEntries[size_t(FBuckets[B])];
        FBuckets[B] = int(FEntries.size());
        FEntries.push_back({Text.toString()});
        return FEntries.back();
    }

private:
    void Rehash() {
        FBuckets.assign(std::max<size_t>(64, FBuckets.size() * 2), -1);
        const size_t Mask = FBuckets.size() - 1;
        for (int E = 0; E < int(FEntries.size()); ++E) {
            size_t B = qHash(QStringView(FEntries[size_t(E)].Text)) & Mask;
            while (FBuckets[B] >= 0)
                B = (B + 1) & Mask;
            FBuckets[B] = E;
        }
    }

    std::deque<InternEntry> FEntries; // entries stay where they are as more come
    std::vector<int> FBuckets;
};

// True when the import, taking the outer braces off a call whose content is
// Inner, takes off the closing pair at its end and no other: it removes the
// first "}}" when no call is nested, else the first one outside nested calls.
bool ClosesAtEnd(QStringView Inner) {
    qsizetype Lead = 0;
    while (Lead < Inner.size() && Inner[Lead].unicode() <= 0x20)
        ++Lead;
    const QStringView A = Inner.sliced(Lead);
    const char16_t* const Data = A.utf16();
    const qsizetype N = A.size() + 2; // A and its closing "}}"
    auto At = [&](qsizetype I) { return I < A.size() ? A[I] : QChar(u'}'); };
    const bool Nested = FindText(A, u"{{") >= 0;
    int Depth = 0;
    for (qsizetype I = 0; I + 1 < N;) {
        if (I < A.size()) {
            const qsizetype Next = CiteImport::NextMarkup(Data + I, Data + A.size(), false) - Data;
            if (Next != I) {
                I = Next;
                continue;
            }
        }
        if (Nested && At(I) == u'{' && At(I + 1) == u'{') {
            ++Depth;
            I += 2;
        } else if (At(I) == u'}' && At(I + 1) == u'}') {
            if (Depth == 0)
                return I == A.size();
            --Depth;
            I += 2;
        } else {
            ++I;
        }
    }
    return false;
}

// One parameter of a call, as the import splits it.
struct CallParam {
    QStringView Name;  // trimmed
    QStringView Value; // trimmed; line breaks as written
    bool HasEquals;
};

// One value and the parameter that gave it, for the fields and author parts.
struct FedField {
    QStringView Param;
    QStringView Value;
};

// What the target language writes for a kind: per label, whether and under
// which name (empty: not written), and the name of each author part.
struct TargetNames {
    std::vector<QStringView> Fields;
    std::array<QStringView, AuthorPartCount> Authors;
};

TargetNames BuildTargetNames(const CitationRecord& Target) {
    TargetNames T;
    for (qsizetype K = 0; K < Target.Values().size(); ++K) {
        const QStringView Name = WrittenName(Target.Values().at(K));
        T.Fields.push_back(Target.Writes(Target.Labels().at(K)) ? Name : QStringView());
    }
    for (int P = laFirst; P <= laLink; ++P)
        T.Authors[size_t(P)] = WrittenName(Target.AuthorNames[size_t(P)]);
    return T;
}

// How a call reads: its kind and source language as the import chooses them,
// its parameters, and how many of them find no place.
struct CallReading {
    CiteKind Kind = ckWeb;
    int Lang = -1;
    std::vector<CallParam> Params;
    qsizetype NotPlaced = 0;
};

// Converts single citation calls; keeps the records it fills between calls so
// that an article costs no more set-up than one citation. Each thread has its
// own converter: the value records, the author table and the caches belong to
// it, while the template set and its language records are only read.
class CallConverter {
public:
    CallConverter(const TemplateSet& Set, int Target, bool Lossy);

    // Decides the fate of one call; on Converted or Lossy, Out holds its new text.
    void Convert(const QString& Call, QString& Out, CitationResult& R);
    // The same name as one shared text in every report entry.
    const QString& Intern(QStringView Text) { return FIntern.Get(Text).Text; }

private:
    const ParamNames& Names(CiteKind Kind, int Lang) { return FNames.Of(FSet.Rec(Kind, Lang)); }
    // The fate of one call; lists its losses in FLosses.
    CitationOutcome Decide(const QString& Call, QString& Out);
    // Reads the call by the import's rules, without filling any record, and
    // lists what would be lost. False when the import would not read it whole.
    bool Read(QStringView Call, CallReading& Rd);
    int ChooseSource(CiteKind Kind, int First, const QString& Name, const CallReading& Rd);
    int CountUnknown(CiteKind Kind, int Lang, const CallReading& Rd);
    void Weigh(CallReading& Rd);
    void Lose(LossKind Kind, QStringView Param = {}) {
        FLosses.push_back({Kind, Param.isEmpty() ? QString() : Intern(Param)});
    }
    bool ReadsBack(const QString& Out, CiteKind Kind);

    const TemplateSet& FSet;
    const int FTarget;
    const bool FLossy;
    std::array<std::unique_ptr<CitationRecord>, CiteKindCount> FOwned;
    ValueRecords FValues{};
    AuthorTable FAuthors;
    ParamNamesCache FNames; // also serves the import
    TargetNames FTargetNames[CiteKindCount];
    StringInterner FIntern;
    CallReading FReading;           // reused from call to call
    std::vector<ParamLoss> FLosses; // of the call at hand
};

CallConverter::CallConverter(const TemplateSet& Set, int Target, bool Lossy)
    : FSet(Set), FTarget(Target), FLossy(Lossy) {
    for (int K = 0; K < CiteKindCount; ++K) {
        FOwned[K] = NewRecord(CiteKind(K));
        FValues[K] = FOwned[K].get();
        FTargetNames[K] = BuildTargetNames(Set.Rec(CiteKind(K), Target));
    }
}

int CallConverter::CountUnknown(CiteKind Kind, int Lang, const CallReading& Rd) {
    const ParamNames& N = Names(Kind, Lang);
    int Unknown = 0;
    for (const CallParam& P : Rd.Params)
        Unknown += !N.Resolve(P.Name).Known();
    return Unknown;
}

// Among the languages that share the template name, the one that knows most
// of the parameters; the earlier one on a tie.
int CallConverter::ChooseSource(CiteKind Kind, int First, const QString& Name,
                                const CallReading& Rd) {
    const RecordList& Recs = FSet.Records(Kind);
    if (!Recs[size_t(First)]->OtherRec)
        return First;
    int Best = First;
    int BestCount = CountUnknown(Kind, First, Rd);
    for (size_t J = size_t(First) + 1; J < Recs.size(); ++J) {
        if (!Recs[J]->OtherRec || !Recs[J]->HasTemplateName(Name, FSet.NamespacePrefixes()))
            continue;
        const int Count = CountUnknown(Kind, int(J), Rd);
        if (Count < BestCount) {
            Best = int(J);
            BestCount = Count;
        }
    }
    return Best;
}

bool CallConverter::Read(QStringView Call, CallReading& Rd) {
    // Only the outer braces may go when the import prepares the text: a
    // "</ref>" inside, or a "}}" it would take for the closing one, changes
    // what it reads.
    const QStringView T = TrimBlanksView(Call);
    if (T.size() < 4 || !T.startsWith(u"{{") || !T.endsWith(u"}}") || FindText(T, u"</ref>") >= 0 ||
        !ClosesAtEnd(T.sliced(2, T.size() - 4))) {
        Lose(LossKind::Unreadable);
        return false;
    }
    const QStringView Inner = TrimBlanksView(T.sliced(2, T.size() - 4));
    const qsizetype Bar = FindText(Inner, u"|");
    StringInterner::InternEntry& Name =
        FIntern.Get(TrimBlanksView(Bar < 0 ? Inner : Inner.left(Bar)));
    const QStringView Rest = Bar < 0 ? QStringView() : Inner.sliced(Bar + 1);
    qsizetype Pos = 0;
    while (Pos < Rest.size()) {
        QStringView Param, Value;
        const bool HasEquals =
            CiteImport::SplitParameter(CiteImport::CutParameterView(Rest, Pos), Param, Value);
        Rd.Params.push_back({Param, TrimBlanksView(Value), HasEquals});
    }

    if (Name.Kind == -2) {
        // The first kind, in tab order, and its first language that knows the
        // name; the same name always gives the same answer.
        Name.Kind = -1;
        for (int K = 0; K < CiteKindCount && Name.Kind < 0; ++K) {
            const RecordList& Recs = FSet.Records(CiteKind(K));
            for (size_t I = 0; I < Recs.size(); ++I) {
                if (Recs[I]->HasTemplateName(Name.Text, FSet.NamespacePrefixes())) {
                    Name.Kind = K;
                    Name.First = int(I);
                    break;
                }
            }
        }
    }
    if (Name.Kind >= 0) {
        Rd.Kind = CiteKind(Name.Kind);
        Rd.Lang = ChooseSource(Rd.Kind, Name.First, Name.Text, Rd);
    }
    if (Rd.Lang < 0) {
        Lose(LossKind::Unreadable);
        return false;
    }
    if (FSet.Rec(Rd.Kind, FTarget).TemplateNames().isEmpty()) {
        Lose(LossKind::NoTemplate);
        return false;
    }
    Weigh(Rd);
    return true;
}

// Lists what rewriting the call in the target language would lose.
void CallConverter::Weigh(CallReading& Rd) {
    const CitationRecord& Target = FSet.Rec(Rd.Kind, FTarget);
    const ParamNames& Source = Names(Rd.Kind, Rd.Lang);
    const qsizetype Labels = Target.Labels().size();
    QVarLengthArray<FedField, 16> Fields(Labels);
    std::array<std::array<FedField, AuthorPartCount>, PreGridRows> Authors;
    auto Feed = [&](FedField& Fed, const CallParam& P) {
        // The import keeps the later of two values for one field, unless the
        // later one is empty.
        if (P.Value.isEmpty() && !Fed.Value.isEmpty())
            return;
        if (!Fed.Value.isEmpty() && Fed.Value != P.Value)
            Lose(LossKind::Overwritten, Fed.Param);
        Fed = {P.Name, P.Value};
    };
    for (const CallParam& P : Rd.Params) {
        const ParamSlot Slot = Source.Resolve(P.Name);
        if (Slot.Label >= 0 && Slot.Label < Labels) {
            Feed(Fields[Slot.Label], P);
        } else if (Slot.Placed()) {
            Feed(Authors[size_t(Slot.Row)][size_t(Slot.Part)], P);
        } else {
            ++Rd.NotPlaced;
            // An empty parameter carries nothing; like an empty field, it is
            // simply not written.
            if (!P.Value.isEmpty() || (!P.HasEquals && !P.Name.isEmpty()))
                Lose(LossKind::Unplaced, P.Name);
        }
    }

    for (qsizetype K = 0; K < Labels; ++K) {
        const FedField& F = Fields[K];
        if (F.Value.isEmpty())
            continue;
        if (WrittenName(Target.Values().at(K)).isEmpty())
            Lose(LossKind::NoTargetName, F.Param);
        else if (FTargetNames[Rd.Kind].Fields[size_t(K)].isEmpty())
            Lose(LossKind::NotWritten, F.Param);
        else if (HasLineBreak(F.Value))
            Lose(LossKind::LineBreak, F.Param);
    }
    for (int Row = 0; Row < PreGridRows; ++Row) {
        for (int Part = laFirst; Part <= laLink; ++Part) {
            const FedField& F = Authors[size_t(Row)][size_t(Part)];
            if (F.Value.isEmpty())
                continue;
            const int Limit = Part == laAuthor ? Target.author_num
                              : Part == laLink ? PreGridRows
                                               : Target.last_num;
            if (FTargetNames[Rd.Kind].Authors[size_t(Part)].isEmpty())
                Lose(LossKind::NoTargetName, F.Param);
            else if (Row + 1 > Limit)
                Lose(LossKind::AuthorLimit, F.Param);
            else if (HasLineBreak(F.Value))
                Lose(LossKind::LineBreak, F.Param);
        }
    }
}

// The new text must split back into exactly the parameters it was meant to
// carry: a value that took markup apart (an unclosed link, say) would not.
// Compared as written rather than through the import, because a target
// template that serves two kinds reads back as the first of them.
bool CallConverter::ReadsBack(const QString& Out, CiteKind Kind) {
    const CitationRecord& Target = FSet.Rec(Kind, FTarget);
    const CitationRecord& V = *FValues[Kind];
    // What the text is meant to carry: a name, for an author part its row when
    // the name is numbered, and a value.
    struct WantedParam {
        QStringView Name;
        int Row;
        QStringView Value;
        bool Seen;
    };
    QVarLengthArray<WantedParam, 32> Want;
    for (qsizetype K = 0; K < V.Values().size(); ++K) {
        const QStringView Value = TrimBlanksView(V.Values().at(K));
        const QStringView Name = TrimBlanksView(FTargetNames[Kind].Fields[size_t(K)]);
        if (!Value.isEmpty() && !Name.isEmpty())
            Want.append({Name, 0, Value, false});
    }
    for (int Row = 0; Row < FAuthors.RecordCount(); ++Row) {
        for (int Part = laFirst; Part <= laLink; ++Part) {
            const QString& Cell = FAuthors.Row(Row)[size_t(Part)];
            const QStringView Name = TrimBlanksView(FTargetNames[Kind].Authors[size_t(Part)]);
            if (!Cell.isEmpty() && !Name.isEmpty())
                Want.append({Name, Row > 0 ? Row + 1 : 0, TrimBlanksView(Cell), false});
        }
    }

    // The import must take it apart as it was put together.
    const QStringView T(Out);
    if (T.size() < 4 || !T.startsWith(u"{{") || !T.endsWith(u"}}") || FindText(T, u"</ref>") >= 0 ||
        !ClosesAtEnd(T.sliced(2, T.size() - 4)))
        return false;
    const QStringView Inner = TrimBlanksView(T.sliced(2, T.size() - 4));
    const qsizetype Bar = FindText(Inner, u"|");
    if (TrimBlanksView(Bar < 0 ? Inner : Inner.left(Bar)) !=
        TrimBlanksView(Target.TemplateNames().first()))
        return false;
    const QStringView Rest = Bar < 0 ? QStringView() : Inner.sliced(Bar + 1);
    qsizetype Pos = 0;
    while (Pos < Rest.size()) {
        QStringView Name, Written;
        if (!CiteImport::SplitParameter(CiteImport::CutParameterView(Rest, Pos), Name, Written))
            return false;
        const QStringView Value = TrimBlanksView(Written);
        auto Match = [&](const WantedParam& W) {
            if (W.Seen || W.Value != Value || !Name.startsWith(W.Name))
                return false;
            const QStringView Number = Name.sliced(W.Name.size());
            return W.Row == 0 ? Number.isEmpty() : Number == QString::number(W.Row);
        };
        auto It = std::find_if(Want.begin(), Want.end(), Match);
        if (It == Want.end())
            return false;
        It->Seen = true;
    }
    return std::all_of(Want.cbegin(), Want.cend(), [](const WantedParam& W) { return W.Seen; });
}

void CallConverter::Convert(const QString& Call, QString& Out, CitationResult& R) {
    FLosses.clear();
    R.Outcome = Decide(Call, Out);
    if (!FLosses.empty())
        R.Losses = QList<ParamLoss>(FLosses.begin(), FLosses.end());
}

CitationOutcome CallConverter::Decide(const QString& Call, QString& Out) {
    CallReading& Rd = FReading;
    Rd.Params.clear();
    Rd.Kind = ckWeb;
    Rd.Lang = -1;
    Rd.NotPlaced = 0;
    if (!Read(Call, Rd) || (!FLosses.empty() && !FLossy))
        return CitationOutcome::Kept;
    // Only a call that is to be rewritten is filled in by the import itself,
    // which reads text as the clipboard gives it, with CR LF line ends. Both
    // readings must agree.
    const QString Text = HasLineBreak(Call) ? ToCrlf(Call) : Call;
    const ImportResult Import = ImportCitation(FSet, FTarget, Text, FValues, &FNames);
    if (!Import.Matched || Import.Kind != Rd.Kind || Import.SourceLang != Rd.Lang ||
        Import.NotFound.size() != Rd.NotPlaced) {
        Lose(LossKind::Unreadable);
        return CitationOutcome::Kept;
    }

    CitationRecord& V = *FValues[Import.Kind];
    PreGridToTable(V, FAuthors);
    V.SetDataSet(&FAuthors);
    Out = FSet.Rec(Import.Kind, FTarget).Render(V);
    V.SetDataSet(nullptr);
    if (!ReadsBack(Out, Import.Kind)) {
        Lose(LossKind::Unreadable);
        if (!FLossy)
            return CitationOutcome::Kept;
    }
    return FLosses.empty() ? CitationOutcome::Converted : CitationOutcome::Lossy;
}

// How the conversion reads and writes the code units of one kind of text.
template <typename Char>
struct UnitTraits;

template <>
struct UnitTraits<char16_t> {
    using OutText = QString;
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
struct UnitTraits<char> {
    using OutText = QByteArray;
    static bool Decode(const char* P, qsizetype N, QString& S) {
        QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        S = Decoder(QByteArrayView(P, N));
        return !Decoder.hasError();
    }
    static void Append(QByteArray& Out, const char* P, qsizetype N) { Out.append(P, N); }
    static void AppendText(QByteArray& Out, const QString& S) { Out.append(S.toUtf8()); }
    static const char* Data(const QByteArray& S) { return S.constData(); }
};

// Units handed to a thread at a time: small enough to share the work evenly,
// large enough that taking one costs nothing.
constexpr size_t ChunkUnits = 32;

// Maps the pages of a large new block in one step: taking them one fault at a
// time costs more than filling them.
void Prefault(const void* Data, size_t Bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    constexpr uintptr_t Page = 4096;
    const uintptr_t From = (reinterpret_cast<uintptr_t>(Data) + Page - 1) & ~(Page - 1);
    const uintptr_t To = (reinterpret_cast<uintptr_t>(Data) + Bytes) & ~(Page - 1);
    if (To > From + 16 * Page)
        ::madvise(reinterpret_cast<void*>(From), To - From, MADV_POPULATE_WRITE);
#else
    Q_UNUSED(Data);
    Q_UNUSED(Bytes);
#endif
}

// Where the output goes, piece by piece; false stops the run.
template <typename Char>
using UnitSink = std::function<bool(const Char* Data, qsizetype Size)>;

// One conversion of one text. The outermost calls and the citations nested in
// them form units that convert independently, so the units are shared out
// among threads in chunks; the output is then written in the order of the
// text, unchanged stretches straight from the input.
template <typename Char>
class ArticleRun {
public:
    using OutText = typename UnitTraits<Char>::OutText;

    ArticleRun(const TemplateSet& Set, int Target, const ConvertOptions& Options, const Char* Data,
               qsizetype Size, const QList<CitationCall>& Calls, ConvertReport& Report)
        : FSet(Set), FTarget(Target), FLossy(Options.Lossy), D(Data), N(Size), FCalls(Calls),
          FReport(Report) {}

    // False when Progress stopped the run or Sink failed.
    bool Run(const UnitSink<Char>& Sink, const ProgressFn& Progress);

private:
    struct UnitOutput {
        int First = 0; // its outermost call
        int End = 0;   // one past its last nested call
        bool Changed = false;
        OutText Text; // the unit's new text when Changed
    };

    void Lines(size_t Chunk);
    // Where the text of a chunk begins: at the start of the text, or of its
    // first call.
    qsizetype ChunkStart(size_t Chunk) const {
        return Chunk == 0 ? 0 : FCalls.at(FUnits[Chunk * ChunkUnits].First).Start;
    }
    // Converts chunks of units until none is left; the calling thread passes
    // Progress, the only one that may call it, and writes what is done.
    void Work(CallConverter& Converter, const ProgressFn* Progress);
    // Writes the chunks that are done, in order, up to the first that is not.
    void Flush();
    // Writes call K, with the citations nested in it converted first, to Out;
    // returns the index of the first call after it and its nested ones.
    int Emit(CallConverter& Converter, int K, int Depth, OutText& Out, bool& Changed);
    QString Name(CallConverter& Converter, const CitationCall& C) const {
        QString Decoded;
        UnitTraits<Char>::Decode(D + C.NameStart, C.NameLength, Decoded);
        return Converter.Intern(Decoded);
    }

    const TemplateSet& FSet;
    const int FTarget;
    const bool FLossy;
    const Char* const D;
    const qsizetype N;
    const QList<CitationCall>& FCalls;
    ConvertReport& FReport;
    CitationResult* FResults = nullptr; // the report's entries, which threads fill by index
    std::vector<UnitOutput> FUnits;
    size_t FChunks = 0;
    std::unique_ptr<std::atomic<bool>[]> FChunkDone;
    std::vector<qsizetype> FChunkLines; // line ends within each chunk
    size_t FFlushed = 0;                // chunks written
    qsizetype FPos = 0;                 // where the unchanged text to write next begins
    const UnitSink<Char>* FSink = nullptr;
    bool FSinkFailed = false;
    std::atomic<size_t> FNextChunk{0};
    std::atomic<size_t> FChunksDone{0};
    std::atomic<bool> FStop{false};
};

// Line ends between From and To.
qsizetype CountLines(const char* D, qsizetype From, qsizetype To) {
    qsizetype Lines = 0;
    for (const char* P = D + From;
         (P = static_cast<const char*>(std::memchr(P, '\n', size_t(D + To - P)))) != nullptr; ++P)
        ++Lines;
    return Lines;
}

qsizetype CountLines(const char16_t* D, qsizetype From, qsizetype To) {
    return QStringView(D + From, To - From).count(u'\n');
}

// Numbers the lines of the calls of one chunk from its start, and counts the
// line ends up to the next chunk, so that chunks are numbered independently
// and put together at the end.
template <typename Char>
void ArticleRun<Char>::Lines(size_t Chunk) {
    const size_t First = Chunk * ChunkUnits;
    const size_t Last = std::min(FUnits.size(), First + ChunkUnits);
    const qsizetype From = ChunkStart(Chunk);
    qsizetype Line = 0;
    qsizetype Pos = From;
    for (int K = FUnits[First].First; K < FUnits[Last - 1].End; ++K) {
        Line += CountLines(D, Pos, FResults[K].Start);
        Pos = FResults[K].Start;
        FResults[K].Line = int(Line);
    }
    FChunkLines[Chunk] = Line + CountLines(D, Pos, Chunk + 1 < FChunks ? ChunkStart(Chunk + 1) : N);
}

template <typename Char>
int ArticleRun<Char>::Emit(CallConverter& Converter, int K, int Depth, OutText& Out,
                           bool& Changed) {
    const CitationCall& C = FCalls.at(K);
    CitationResult& R = FResults[K];
    R.Template = Name(Converter, C);
    int Next = K + 1;
    const Char* CallData = D + C.Start;
    qsizetype CallSize = C.End - C.Start;
    OutText Nested;
    if (Next < FCalls.size() && FCalls.at(Next).Start < C.End) {
        bool NestedChanged = false;
        qsizetype Pos = C.Start;
        while (Next < FCalls.size() && FCalls.at(Next).Start < C.End) {
            const CitationCall& Inner = FCalls.at(Next);
            if (Depth >= MaxNesting) {
                // Left inside the call that holds it, as written.
                FResults[Next].Template = Name(Converter, Inner);
                FResults[Next].Losses.append({LossKind::TooDeep, QString()});
                ++Next;
                continue;
            }
            UnitTraits<Char>::Append(Nested, D + Pos, Inner.Start - Pos);
            Pos = Inner.End;
            Next = Emit(Converter, Next, Depth + 1, Nested, NestedChanged);
        }
        UnitTraits<Char>::Append(Nested, D + Pos, C.End - Pos);
        if (NestedChanged) {
            CallData = UnitTraits<Char>::Data(Nested);
            CallSize = Nested.size();
            Changed = true;
        }
    }

    QString Call, Converted;
    if (!UnitTraits<Char>::Decode(CallData, CallSize, Call))
        R.Losses.append({LossKind::Unreadable, QString()});
    else
        Converter.Convert(Call, Converted, R);
    if (R.Outcome == CitationOutcome::Kept) {
        UnitTraits<Char>::Append(Out, CallData, CallSize);
    } else {
        UnitTraits<Char>::AppendText(Out, Converted);
        Changed = true;
    }
    return Next;
}

template <typename Char>
void ArticleRun<Char>::Work(CallConverter& Converter, const ProgressFn* Progress) {
    for (size_t Chunk = FNextChunk++; Chunk < FChunks && !FStop; Chunk = FNextChunk++) {
        Lines(Chunk);
        const size_t Last = std::min(FUnits.size(), (Chunk + 1) * ChunkUnits);
        for (size_t U = Chunk * ChunkUnits; U < Last; ++U) {
            UnitOutput& Unit = FUnits[U];
            Emit(Converter, Unit.First, 0, Unit.Text, Unit.Changed);
            if (!Unit.Changed)
                Unit.Text = OutText();
        }
        FChunkDone[Chunk].store(true, std::memory_order_release);
        const size_t Done = ++FChunksDone;
        if (!Progress)
            continue;
        // Writing as chunks get done keeps the output going while others convert.
        Flush();
        if (*Progress && !(*Progress)(qsizetype(Done), qsizetype(FChunks)))
            FStop = true;
    }
}

template <typename Char>
void ArticleRun<Char>::Flush() {
    for (;
         FFlushed < FChunks && !FSinkFailed && FChunkDone[FFlushed].load(std::memory_order_acquire);
         ++FFlushed) {
        const size_t Last = std::min(FUnits.size(), (FFlushed + 1) * ChunkUnits);
        for (size_t U = FFlushed * ChunkUnits; U < Last && !FSinkFailed; ++U) {
            UnitOutput& Unit = FUnits[U];
            const CitationCall& C = FCalls.at(Unit.First);
            FSinkFailed =
                !(*FSink)(D + FPos, C.Start - FPos) ||
                (Unit.Changed ? !(*FSink)(UnitTraits<Char>::Data(Unit.Text), Unit.Text.size())
                              : !(*FSink)(D + C.Start, C.End - C.Start));
            Unit.Text = OutText();
            FPos = C.End;
        }
    }
    if (FSinkFailed)
        FStop = true;
}

template <typename Char>
bool ArticleRun<Char>::Run(const UnitSink<Char>& Sink, const ProgressFn& Progress) {
    FReport.Citations.reserve(FCalls.size());
    Prefault(FReport.Citations.constData(), size_t(FCalls.size()) * sizeof(CitationResult));
    FReport.Citations.resize(FCalls.size());
    FUnits.reserve(size_t(FCalls.size()));
    Prefault(FUnits.data(), size_t(FCalls.size()) * sizeof(UnitOutput));
    for (int K = 0; K < FCalls.size(); ++K) {
        CitationResult& R = FReport.Citations[K];
        const CitationCall& C = FCalls.at(K);
        R.Start = C.Start;
        R.End = C.End;
        if (C.Parent < 0)
            FUnits.push_back({K, K + 1, false, {}});
        else
            FUnits.back().End = K + 1;
    }
    FResults = FReport.Citations.data();

    // The other threads start only when there is work to share.
    FSink = &Sink;
    const size_t Chunks = FChunks = (FUnits.size() + ChunkUnits - 1) / ChunkUnits;
    FChunkDone = std::make_unique<std::atomic<bool>[]>(Chunks);
    FChunkLines.assign(Chunks, 0);
    const size_t Helpers =
        std::min<size_t>(Chunks > 1 ? Chunks - 1 : 0,
                         std::max(1u, std::min(4u, std::thread::hardware_concurrency())) - 1);
    std::vector<std::thread> Threads;
    std::vector<std::exception_ptr> Errors(Helpers);
    for (size_t T = 0; T < Helpers; ++T) {
        Threads.emplace_back([this, T, &Errors] {
            try {
                CallConverter Converter(FSet, FTarget, FLossy);
                Work(Converter, nullptr);
            } catch (...) {
                Errors[T] = std::current_exception();
                FStop = true;
            }
        });
    }
    std::exception_ptr Error;
    try {
        CallConverter Converter(FSet, FTarget, FLossy);
        Work(Converter, &Progress);
    } catch (...) {
        Error = std::current_exception();
        FStop = true;
    }
    for (std::thread& T : Threads)
        T.join();
    for (const std::exception_ptr& E : Errors)
        if (E && !Error)
            Error = E;
    if (Error)
        std::rethrow_exception(Error);
    if (FStop)
        return false;
    Flush();
    if (FSinkFailed || !Sink(D + FPos, N - FPos))
        return false;

    // Each chunk numbered its lines from its own start.
    qsizetype Base = 1;
    for (size_t Chunk = 0; Chunk < FChunks; ++Chunk) {
        const size_t First = Chunk * ChunkUnits;
        const size_t Last = std::min(FUnits.size(), First + ChunkUnits);
        for (int K = FUnits[First].First; K < FUnits[Last - 1].End; ++K)
            FResults[K].Line += int(Base);
        Base += FChunkLines[Chunk];
    }
    for (CitationResult& R : FReport.Citations) {
        ++FReport.Found;
        switch (R.Outcome) {
        case CitationOutcome::Converted:
            ++FReport.Converted;
            break;
        case CitationOutcome::Kept:
            ++FReport.Kept;
            break;
        case CitationOutcome::Lossy:
            ++FReport.Lossy;
            break;
        }
    }
    return true;
}

// The finder takes the first share of the progress, the conversion the rest.
ProgressFn Scaled(const ProgressFn& Progress, qsizetype From, qsizetype To) {
    if (!Progress)
        return {};
    return [Progress, From, To](qsizetype Done, qsizetype Total) {
        const qsizetype Span = To - From;
        const qsizetype Scaled = Total > 0 ? From + qsizetype(double(Done) / Total * Span) : To;
        return Progress(Scaled, 1000);
    };
}

// Finds the calls and runs the conversion; false when stopped.
template <typename Char>
bool ConvertUnits(const TemplateSet& Set, int TargetLang, const Char* Data, qsizetype Size,
                  const ConvertOptions& Options, const UnitSink<Char>& Sink,
                  const ProgressFn& Progress, ConvertReport& Report) {
    Set.Rec(ckWeb, TargetLang); // throws for a language the set does not have
    const CitationFinder Finder(Set);
    QList<CitationCall> Calls;
    bool Found;
    if constexpr (std::is_same_v<Char, char16_t>)
        Found = Finder.Find(QStringView(Data, Size), Calls, Scaled(Progress, 0, FinderShare));
    else
        Found = Finder.Find(QByteArrayView(Data, Size), Calls, Scaled(Progress, 0, FinderShare));
    if (!Found)
        return false;
    ArticleRun<Char> Run(Set, TargetLang, Options, Data, Size, Calls, Report);
    if (Run.Run(Sink, Scaled(Progress, FinderShare, 1000)))
        return !Progress || Progress(1000, 1000);
    return false;
}

} // namespace

ConvertResult ConvertArticle(const TemplateSet& Set, int TargetLang, const QString& Text,
                             const ConvertOptions& Options, const ProgressFn& Progress) {
    ConvertResult Result;
    Result.Text.reserve(Text.size() + Text.size() / 16);
    const UnitSink<char16_t> Sink = [&Result](const char16_t* Data, qsizetype Size) {
        UnitTraits<char16_t>::Append(Result.Text, Data, Size);
        return true;
    };
    if (!ConvertUnits<char16_t>(Set, TargetLang, UnitTraits<char16_t>::Data(Text), Text.size(),
                                Options, Sink, Progress, Result.Report)) {
        Result = ConvertResult();
        Result.Cancelled = true;
    }
    return Result;
}

ConvertUtf8Result ConvertArticleUtf8(const TemplateSet& Set, int TargetLang, QByteArrayView Utf8,
                                     const ConvertOptions& Options, const ProgressFn& Progress) {
    ConvertUtf8Result Result;
    Result.Utf8.reserve(Utf8.size() + Utf8.size() / 16);
    const Utf8Sink Sink = [&Result](QByteArrayView Piece) {
        Result.Utf8.append(Piece);
        return true;
    };
    Result.Cancelled =
        !ConvertArticleUtf8(Set, TargetLang, Utf8, Options, Sink, Result.Report, Progress);
    if (Result.Cancelled)
        Result = {QByteArray(), ConvertReport(), true};
    return Result;
}

bool ConvertArticleUtf8(const TemplateSet& Set, int TargetLang, QByteArrayView Utf8,
                        const ConvertOptions& Options, const Utf8Sink& Sink, ConvertReport& Report,
                        const ProgressFn& Progress) {
    const UnitSink<char> Pieces = [&Sink](const char* Data, qsizetype Size) {
        return Size == 0 || Sink(QByteArrayView(Data, Size));
    };
    Report = ConvertReport();
    return ConvertUnits<char>(Set, TargetLang, Utf8.data(), Utf8.size(), Options, Pieces, Progress,
                              Report);
}

QString LossText(LossKind Kind) {
    switch (Kind) {
    case LossKind::Unplaced:
        return tr_("not a parameter of this template");
    case LossKind::NoTargetName:
        return tr_("no parameter for it in the target language");
    case LossKind::NotWritten:
        return tr_("never written for this kind of source");
    case LossKind::AuthorLimit:
        return tr_("more authors than the target language allows");
    case LossKind::LineBreak:
        return tr_("the value spans lines");
    case LossKind::Overwritten:
        return tr_("a later parameter gives the same field");
    case LossKind::NoTemplate:
        return tr_("no template for this kind in the target language");
    case LossKind::Unreadable:
        return tr_("the call cannot be read back whole");
    case LossKind::TooDeep:
        return tr_("nested too deep in other citations");
    }
    return QString();
}

QString LossKey(LossKind Kind) {
    switch (Kind) {
    case LossKind::Unplaced:
        return u"unplaced"_s;
    case LossKind::NoTargetName:
        return u"no_target_name"_s;
    case LossKind::NotWritten:
        return u"not_written"_s;
    case LossKind::AuthorLimit:
        return u"author_limit"_s;
    case LossKind::LineBreak:
        return u"line_break"_s;
    case LossKind::Overwritten:
        return u"overwritten"_s;
    case LossKind::NoTemplate:
        return u"no_template"_s;
    case LossKind::Unreadable:
        return u"unreadable"_s;
    case LossKind::TooDeep:
        return u"too_deep"_s;
    }
    return QString();
}

QString OutcomeKey(CitationOutcome Outcome) {
    switch (Outcome) {
    case CitationOutcome::Converted:
        return u"converted"_s;
    case CitationOutcome::Kept:
        return u"kept"_s;
    case CitationOutcome::Lossy:
        return u"lossy"_s;
    }
    return QString();
}
