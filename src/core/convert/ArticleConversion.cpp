// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/ArticleConversion.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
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
    // Into S's own memory, which is kept from call to call.
    static bool Decode(const char* P, qsizetype N, QString& S) {
        QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        S.resize(N);
        const QChar* End = Decoder.appendToBuffer(S.data(), QByteArrayView(P, N));
        S.truncate(End - S.constData());
        return !Decoder.hasError();
    }
    static void Append(QByteArray& Out, const char* P, qsizetype N) { Out.append(P, N); }
    static void AppendText(QByteArray& Out, const QString& S) {
        const qsizetype From = Out.size();
        Out.resize(From + 3 * S.size());
        QStringEncoder Encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        char* End = Encoder.appendToBuffer(Out.data() + From, S);
        Out.truncate(End - Out.constData());
    }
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

    // Rewriters, when given, are kept from run to run, one for each thread.
    ArticleRun(const TemplateSet& Set, int Target, const ConvertOptions& Options, const Char* Data,
               qsizetype Size, const QList<CitationCall>& Calls, ConvertReport& Report,
               std::vector<std::unique_ptr<CallRewriter>>* Rewriters = nullptr)
        : FSet(Set), FTarget(Target), FLossy(Options.Lossy), FStopped(Options.Stopped), D(Data),
          N(Size), FCalls(Calls), FReport(Report), FRewriters(Rewriters) {}

    // The text is a stretch of a longer one, starting at Offset on line
    // FirstLine: the report counts from the longer text's start.
    void Place(qsizetype Offset, qsizetype FirstLine) {
        FOffset = Offset;
        FFirstLine = FirstLine;
    }
    // False when Progress stopped the run or Sink failed.
    bool Run(const UnitSink<Char>& Sink, const ProgressFn& Progress);
    // The line ends of the text, once it ran.
    qsizetype LineEnds() const { return FLineEnds; }

private:
    struct UnitOutput {
        int First = 0; // its outermost call
        int End = 0;   // one past its last nested call
        bool Changed = false;
        qsizetype From = 0; // the unit's new text in its chunk's, when Changed
        qsizetype To = 0;
    };
    // What each thread reuses from call to call instead of allocating anew.
    struct Scratch {
        QString Call;
        QString Converted;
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
    int Emit(CallRewriter& Converter, int K, int Depth, OutText& Out, bool& Changed,
             Scratch& Buffers);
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
    std::vector<std::unique_ptr<CallRewriter>>* const FRewriters;
    qsizetype FOffset = 0;
    qsizetype FFirstLine = 1;
    qsizetype FLineEnds = 0;
    CitationResult* FResults = nullptr; // the report's entries, which threads fill by index
    std::vector<UnitOutput> FUnits;
    std::vector<OutText> FChunkText; // the new texts of each chunk's units, one after another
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
    if (To <= From)
        return 0; // an empty text may have no data at all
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
int ArticleRun<Char>::Emit(CallRewriter& Converter, int K, int Depth, OutText& Out, bool& Changed,
                           Scratch& Buffers) {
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
            Next = Emit(Converter, Next, Depth + 1, Nested, NestedChanged, Buffers);
        }
        UnitTraits<Char>::Append(Nested, D + Pos, C.End - Pos);
        if (NestedChanged) {
            CallData = UnitTraits<Char>::Data(Nested);
            CallSize = Nested.size();
            Changed = true;
        }
    }

    QString& Call = Buffers.Call;
    QString& Converted = Buffers.Converted;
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
    Scratch Buffers;
    for (size_t Chunk = FNextChunk++; Chunk < FChunks && !Stopping(); Chunk = FNextChunk++) {
        Lines(Chunk);
        const size_t Last = std::min(FUnits.size(), (Chunk + 1) * ChunkUnits);
        OutText& Out = FChunkText[Chunk];
        Out.reserve(FCalls.at(FUnits[Last - 1].First).End -
                    FCalls.at(FUnits[Chunk * ChunkUnits].First).Start + 256);
        for (size_t U = Chunk * ChunkUnits; U < Last && !Stopping(); ++U) {
            UnitOutput& Unit = FUnits[U];
            Unit.From = Out.size();
            Emit(Converter, Unit.First, 0, Out, Unit.Changed, Buffers);
            Unit.To = Out.size();
            if (!Unit.Changed)
                Out.truncate(Unit.From);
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
        const OutText& Out = FChunkText[FFlushed];
        for (size_t U = FFlushed * ChunkUnits; U < Last && !FSinkFailed; ++U) {
            const UnitOutput& Unit = FUnits[U];
            const CitationCall& C = FCalls.at(Unit.First);
            FSinkFailed = !(*FSink)(D + FPos, C.Start - FPos) ||
                          (Unit.Changed ? !(*FSink)(UnitTraits<Char>::Data(Out) + Unit.From,
                                                    Unit.To - Unit.From)
                                        : !(*FSink)(D + C.Start, C.End - C.Start));
            FPos = C.End;
        }
        FChunkText[FFlushed] = OutText();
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
            FUnits.push_back({K, K + 1, false, 0, 0});
        else
            FUnits.back().End = K + 1;
    }
    FResults = FReport.Citations.data();

    // The other threads start only when there is work to share.
    FSink = &Sink;
    // Each thread's rewriter: the caller's, kept from run to run, or its own.
    const auto Rewriter = [this](size_t T, std::unique_ptr<CallRewriter>& Own) -> CallRewriter& {
        if (!FRewriters) {
            Own = std::make_unique<CallRewriter>(FSet, FTarget, FLossy);
            return *Own;
        }
        return *(*FRewriters)[T];
    };
    const size_t Chunks = FChunks = (FUnits.size() + ChunkUnits - 1) / ChunkUnits;
    FChunkDone = std::make_unique<std::atomic<bool>[]>(Chunks);
    FChunkLines.assign(Chunks, 0);
    FChunkText.resize(Chunks);
    const size_t Helpers =
        std::min<size_t>(Chunks > 1 ? Chunks - 1 : 0,
                         std::max(1u, std::min(4u, std::thread::hardware_concurrency())) - 1);
    if (FRewriters)
        while (FRewriters->size() < Helpers + 1)
            FRewriters->push_back(std::make_unique<CallRewriter>(FSet, FTarget, FLossy));
    std::vector<std::thread> Threads;
    std::vector<std::exception_ptr> Errors(Helpers);
    for (size_t T = 0; T < Helpers; ++T) {
        Threads.emplace_back([this, T, &Errors, &Rewriter] {
            try {
                std::unique_ptr<CallRewriter> Own;
                Work(Rewriter(T + 1, Own), nullptr);
            } catch (...) {
                Errors[T] = std::current_exception();
                FStop = true;
            }
        });
    }
    std::exception_ptr Error;
    try {
        std::unique_ptr<CallRewriter> Own;
        Work(Rewriter(0, Own), &Progress);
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
    qsizetype Base = FFirstLine;
    for (size_t Chunk = 0; Chunk < FChunks; ++Chunk) {
        const size_t First = Chunk * ChunkUnits;
        const size_t Last = std::min(FUnits.size(), First + ChunkUnits);
        for (int K = FUnits[First].First; K < FUnits[Last - 1].End; ++K)
            FResults[K].Line += int(Base);
        Base += FChunkLines[Chunk];
    }
    FLineEnds = FChunks > 0 ? Base - FFirstLine : CountLines(D, 0, N);
    for (CitationResult& R : FReport.Citations) {
        R.Start += FOffset;
        R.End += FOffset;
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

// A stretch of an article read in pieces, with its calls found, waiting to be
// converted.
struct Stretch {
    QByteArray Bytes;
    qsizetype Offset = 0; // where it begins in the article
    QList<CitationCall> Calls;
};

// Reads an article in pieces and finds the calls of each stretch on a thread
// of its own, while the stretches before convert. A stretch ends where the
// finder, taking the text read so far alone, saw nothing open and no look
// ahead reach its end (see CitationFinder::FindPart), at a line end where it
// can: the whole text has the same calls there, and none of them reaches into
// the next stretch. What is not settled yet (a brace or tag left open) is
// looked at again with more text after it; a look that settles little doubles
// the text first, so the finding stays in proportion to the input.
class StretchReader {
public:
    StretchReader(const TemplateSet& Set, const Utf8Source& Source, const ConvertOptions& Options)
        : FFinder(Set), FSource(Source), FStopped(Options.Stopped),
          FPieceSize(Options.PieceSize > 0 ? Options.PieceSize : DefaultPiece) {
        FThread = std::thread([this] { Read(); });
    }
    ~StretchReader() {
        Stop();
        FThread.join();
    }

    // The next stretch in the order of the text; false at the end, or when
    // reading failed or stopped (see Failed).
    bool Next(Stretch& S) {
        std::unique_lock Lock(FMutex);
        FChanged.wait(Lock, [this] { return !FReady.empty() || FEnded; });
        if (FReady.empty())
            return false;
        S = std::move(FReady.front());
        FReady.pop_front();
        FChanged.notify_all();
        return true;
    }
    // A stretch's bytes, converted and written, to be filled again.
    void Recycle(QByteArray&& Bytes) {
        std::lock_guard Lock(FMutex);
        if (FSpare.size() < Waiting + 1)
            FSpare.push_back(std::move(Bytes));
    }
    void Stop() {
        std::lock_guard Lock(FMutex);
        FStop = true;
        FChanged.notify_all();
    }
    // Why the reading ended early: the source failed, or an error it threw.
    bool Failed() const { return FFailed; }
    std::exception_ptr Error() const { return FError; }

private:
    static constexpr qsizetype DefaultPiece = 2 * 1024 * 1024;
    // Stretches found ahead of the conversion: one keeps it busy (the finding
    // is quicker than the converting), and each more is a buffer of fresh
    // memory to fill (paired runs: 3 % slower with two).
    static constexpr size_t Waiting = 1;

    void Read();
    // Reads and finds up to the end; returns early when stopped or failed.
    void ReadStretches();
    bool Stopping() {
        {
            std::lock_guard Lock(FMutex);
            if (FStop)
                return true;
        }
        return FStopped && FStopped();
    }
    QByteArray Spare() {
        std::lock_guard Lock(FMutex);
        if (FSpare.empty())
            return QByteArray();
        QByteArray Bytes = std::move(FSpare.back());
        FSpare.pop_back();
        Bytes.truncate(0);
        return Bytes;
    }

    const CitationFinder FFinder;
    const Utf8Source& FSource;
    const std::function<bool()>& FStopped;
    const qsizetype FPieceSize;
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::deque<Stretch> FReady;
    std::vector<QByteArray> FSpare;
    bool FEnded = false;
    bool FStop = false;
    bool FFailed = false;
    std::exception_ptr FError;
    std::thread FThread;
};

void StretchReader::Read() {
    try {
        ReadStretches();
    } catch (...) {
        FError = std::current_exception();
    }
    std::lock_guard Lock(FMutex);
    FEnded = true;
    FChanged.notify_all();
}

void StretchReader::ReadStretches() {
    QByteArray Buffer = Spare();
    qsizetype Offset = 0;
    qsizetype Want = FPieceSize;
    bool AtEnd = false;
    for (;;) {
        while (!AtEnd && Buffer.size() < Want) {
            if (Stopping())
                return;
            // Reads of a useful size even when little is missing.
            const qsizetype Room =
                std::max(Want - Buffer.size(), std::min(FPieceSize, qsizetype(64 * 1024)));
            const qsizetype Have = Buffer.size();
            if (Buffer.capacity() < Have + Room)
                Buffer.reserve(Have + Room);
            Buffer.resize(Have + Room);
            const qsizetype Got = FSource(Buffer.data() + Have, Room);
            if (Got < 0) {
                FFailed = true;
                return;
            }
            Buffer.resize(Have + Got);
            AtEnd = Got == 0;
        }
        if (Buffer.isEmpty())
            break;
        qsizetype Split = Buffer.size();
        if (!AtEnd) {
            const qsizetype Last = QByteArrayView(Buffer).lastIndexOf('\n');
            if (Last >= 0)
                Split = Last + 1;
        }
        Stretch S;
        if (AtEnd) {
            FFinder.Find(QByteArrayView(Buffer), S.Calls);
        } else {
            Split = FFinder.FindPart(QByteArrayView(Buffer).first(Split), S.Calls);
            // Little settled: more text first, so that each look at a stretch
            // either passes on a good part of it or doubles it.
            if (Split == 0 || Split < Buffer.size() / 4) {
                Want = 2 * Buffer.size();
                continue;
            }
        }
        QByteArray Rest = Spare();
        Rest.append(QByteArrayView(Buffer).sliced(Split));
        Buffer.truncate(Split);
        S.Bytes = std::move(Buffer);
        S.Offset = Offset;
        Offset += Split;
        Buffer = std::move(Rest);
        Want = FPieceSize;
        std::unique_lock Lock(FMutex);
        FChanged.wait(Lock, [this] { return FReady.size() < Waiting || FStop; });
        if (FStop)
            return;
        FReady.push_back(std::move(S));
        FChanged.notify_all();
    }
}

} // namespace

bool ConvertUtf8Stream(const TemplateSet& Set, int TargetLang, const Utf8Source& Source,
                       const ConvertOptions& Options, const Utf8Sink& Sink,
                       const StretchReportSink& Reported, ConvertReport& Totals, qsizetype Expected,
                       const ProgressFn& Progress) {
    Set.Rec(ckWeb, TargetLang); // throws for a language the set does not have
    Totals = ConvertReport();
    const UnitSink<char> Pieces = [&Sink](const char* Data, qsizetype Size) {
        return Size == 0 || Sink(QByteArrayView(Data, Size));
    };
    std::vector<std::unique_ptr<CallRewriter>> Rewriters;
    StretchReader Reader(Set, Source, Options);
    qsizetype Line = 1, Done = 0;
    Stretch S;
    while (Reader.Next(S)) {
        ConvertReport StretchReport;
        ArticleRun<char> Run(Set, TargetLang, Options, S.Bytes.constData(), S.Bytes.size(), S.Calls,
                             StretchReport, &Rewriters);
        Run.Place(S.Offset, Line);
        if (!Run.Run(Pieces, ProgressFn()))
            return false;
        Line += Run.LineEnds();
        Totals.Found += StretchReport.Found;
        Totals.Converted += StretchReport.Converted;
        Totals.Kept += StretchReport.Kept;
        Totals.Lossy += StretchReport.Lossy;
        Done += S.Bytes.size();
        Reader.Recycle(std::move(S.Bytes));
        if (Reported && !Reported(StretchReport))
            return false;
        if (Progress && !Progress(Expected > Done ? Done * 1000 / Expected : 999, 1000))
            return false;
    }
    if (Reader.Error())
        std::rethrow_exception(Reader.Error());
    if (Reader.Failed() || (Options.Stopped && Options.Stopped()))
        return false;
    return !Progress || Progress(1000, 1000);
}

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
