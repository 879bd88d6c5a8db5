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
#include "convert/CallRewriter.h"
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
        : FSet(Set), FTarget(Target), FLossy(Options.Lossy), FStopped(Options.Stopped), D(Data),
          N(Size), FCalls(Calls), FReport(Report) {}

    // False when Progress stopped the run or Sink failed.
    bool Run(const UnitSink<Char>& Sink, const ProgressFn& Progress);

private:
    struct UnitOutput {
        int First = 0; // its outermost call
        int End = 0;   // one past its last nested call
        bool Changed = false;
        OutText Text; // the unit's new text when Changed
    };

    // True once the run is to end: stopped by Progress, a failed write, an
    // error, or the caller's Stopped.
    bool Stopping() {
        if (FStop.load(std::memory_order_relaxed))
            return true;
        if (FStopped && FStopped())
            FStop = true;
        return FStop.load(std::memory_order_relaxed);
    }
    void Lines(size_t Chunk);
    // Where the text of a chunk begins: at the start of the text, or of its
    // first call.
    qsizetype ChunkStart(size_t Chunk) const {
        return Chunk == 0 ? 0 : FCalls.at(FUnits[Chunk * ChunkUnits].First).Start;
    }
    // Converts chunks of units until none is left; the calling thread passes
    // Progress, the only one that may call it, and writes what is done.
    void Work(CallRewriter& Converter, const ProgressFn* Progress);
    // Writes the chunks that are done, in order, up to the first that is not.
    void Flush();
    // Writes call K, with the citations nested in it converted first, to Out;
    // returns the index of the first call after it and its nested ones.
    int Emit(CallRewriter& Converter, int K, int Depth, OutText& Out, bool& Changed);
    QString Name(CallRewriter& Converter, const CitationCall& C) const {
        QString Decoded;
        UnitTraits<Char>::Decode(D + C.NameStart, C.NameLength, Decoded);
        return Converter.Intern(Decoded);
    }

    const TemplateSet& FSet;
    const int FTarget;
    const bool FLossy;
    const std::function<bool()>& FStopped;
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
int ArticleRun<Char>::Emit(CallRewriter& Converter, int K, int Depth, OutText& Out, bool& Changed) {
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
            if (Stopping())
                return Next; // the output is dropped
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
    if (Stopping())
        return Next;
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
void ArticleRun<Char>::Work(CallRewriter& Converter, const ProgressFn* Progress) {
    for (size_t Chunk = FNextChunk++; Chunk < FChunks && !Stopping(); Chunk = FNextChunk++) {
        Lines(Chunk);
        const size_t Last = std::min(FUnits.size(), (Chunk + 1) * ChunkUnits);
        for (size_t U = Chunk * ChunkUnits; U < Last && !Stopping(); ++U) {
            UnitOutput& Unit = FUnits[U];
            Emit(Converter, Unit.First, 0, Unit.Text, Unit.Changed);
            if (!Unit.Changed)
                Unit.Text = OutText();
        }
        if (Stopping())
            break; // a chunk left half done is never written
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
                CallRewriter Converter(FSet, FTarget, FLossy);
                Work(Converter, nullptr);
            } catch (...) {
                Errors[T] = std::current_exception();
                FStop = true;
            }
        });
    }
    std::exception_ptr Error;
    try {
        CallRewriter Converter(FSet, FTarget, FLossy);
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
    const ProgressFn FinderProgress = Scaled(Progress, 0, FinderShare);
    const ProgressFn FinderSteps = [&](qsizetype Done, qsizetype Total) {
        return !(Options.Stopped && Options.Stopped()) &&
               (!FinderProgress || FinderProgress(Done, Total));
    };
    if constexpr (std::is_same_v<Char, char16_t>)
        Found = Finder.Find(QStringView(Data, Size), Calls, FinderSteps);
    else
        Found = Finder.Find(QByteArrayView(Data, Size), Calls, FinderSteps);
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
    case LossKind::DateUnread:
        return tr_("date not understood, kept as written");
    case LossKind::Carried:
        return tr_("no parameter for it in the target language, kept in a hidden comment");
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
    case LossKind::DateUnread:
        return u"date_unread"_s;
    case LossKind::Carried:
        return u"carried"_s;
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
