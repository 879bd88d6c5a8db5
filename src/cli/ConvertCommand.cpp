// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConvertCommand.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>

#include "CliApp.h"
#include "CommandTable.h"
#include "DecodeWarnings.h"
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <memory>
#include <thread>
#include <unistd.h>

#include "base/Translation.h"
#include "citation/TemplateSet.h"
#include "convert/ArticleConversion.h"
#include "files/WholeFile.h"
#include "text/TextEncoding.h"

using namespace Qt::StringLiterals;

namespace {

// Inputs larger than this show a progress bar on a terminal.
constexpr qsizetype ProgressBarFrom = 1024 * 1024;

// Why the command stopped early, and with which status.
struct StopRequest {
    int Status;
    QString Message;
};

struct ConvertArgs {
    QString Target;
    bool Lossy = false;
    bool Json = false;
    QString OutFile;
    QString InFile;     // empty: standard input
    QString ReportFile; // empty: standard error
};

ConvertArgs ParseArgs(const CliArgs& Args) {
    ConvertArgs O;
    O.Target = Args.Value(u"--to"_s);
    O.Lossy = Args.Has(u"--lossy"_s);
    O.OutFile = Args.Value(u"--output"_s);
    O.ReportFile = Args.Value(u"--report-file"_s);
    if (Args.Has(u"--report"_s)) {
        const QString Report = Args.Value(u"--report"_s);
        if (Report != u"text"_s && Report != u"json"_s)
            throw StopRequest{csUsage,
                              FormatS(tr_("--report takes text or json, not %s"), {Report})};
        O.Json = Report == u"json"_s;
    }
    const QStringList& Files = Args.Operands();
    if (Files.size() > 1)
        throw StopRequest{
            csUsage, FormatS(tr_("Unexpected argument %s: convert reads one file"), {Files.at(1)})};
    if (!Files.isEmpty() && Files.first() != u"-"_s)
        O.InFile = Files.first();
    if (O.Target.isEmpty())
        throw StopRequest{csUsage, tr_("convert needs --to CODE")};
    if (Args.Has(u"--output"_s) && O.OutFile.isEmpty())
        throw StopRequest{csUsage, tr_("-o needs a file name")};
    if (Args.Has(u"--report-file"_s) && O.ReportFile.isEmpty())
        throw StopRequest{csUsage, tr_("--report-file needs a file name")};
    // The report replaces its file at the end: over the article it would lose it.
    const auto SameFile = [](const QString& A, const QString& B) {
        const QFileInfo First(PlainFileName(A)), Second(PlainFileName(B));
        return First.absoluteFilePath() == Second.absoluteFilePath() ||
               (First.exists() && First.canonicalFilePath() == Second.canonicalFilePath());
    };
    for (const QString& Article : {O.InFile, O.OutFile})
        if (!O.ReportFile.isEmpty() && !Article.isEmpty() && SameFile(O.ReportFile, Article))
            throw StopRequest{
                csUsage, FormatS(tr_("--report-file %s names the article's file"), {O.ReportFile})};
    return O;
}

// The bytes of a file from At on, read with pread so that readers on two
// threads share one handle; -1 on failure (errno tells why).
qint64 ReadAt(int Fd, char* Buffer, qint64 Room, qint64 At) {
    for (;;) {
        const ssize_t Got = ::pread(Fd, Buffer, size_t(Room), off_t(At));
        if (Got >= 0 || errno != EINTR)
            return Got;
    }
}

QString TooLargeReason() {
    return FormatS(tr_("it is larger than %s MiB"),
                   {QString::number(MaxArticleSize / (1024 * 1024))});
}

// The article's input. A regular file is read in pieces as it converts, never
// held whole nor mapped (a mapped file that another program cuts short kills
// the reader); standard input or a pipe is read into memory whole.
class ArticleInput {
public:
    ArticleInput(const ConvertArgs& O, QIODevice& In);
    // The whole input is in Bytes; else it is read from the file.
    bool Whole() const { return !FFile; }
    const QByteArray& Bytes() const { return FBytes; }
    // Drops the bytes once nothing needs them any more.
    void Release() { FBytes = QByteArray(); }
    int Handle() const { return FFile->handle(); }
    // Its size in bytes, as far as known before reading.
    qint64 Length() const { return Whole() ? FBytes.size() : FSize; }
    // The file's size when it was opened.
    qint64 Size() const { return FSize; }
    // The input's first bytes, for the marks of the encodings.
    QByteArray Head(qsizetype Count) const;
    // Reads the file whole into Bytes, for an encoding the conversion reads as text.
    void ReadWhole();
    [[noreturn]] void Failed(const QString& Reason) const;

private:
    QString FName; // as given; empty for standard input
    std::unique_ptr<QFile> FFile;
    qint64 FSize = 0;
    QByteArray FBytes;
};

ArticleInput::ArticleInput(const ConvertArgs& O, QIODevice& In) : FName(O.InFile) {
    if (O.InFile.isEmpty()) {
        const QString Reason = ReadLimited(In, MaxArticleSize, FBytes);
        if (!Reason.isEmpty())
            Failed(Reason);
        return;
    }
    const QString Path = PlainFileName(O.InFile);
    if (QFileInfo(Path).isDir())
        throw StopRequest{csError, FormatS(tr_("Cannot read %s: it is a folder"), {O.InFile})};
    auto File = std::make_unique<QFile>(Path);
    if (!File->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        Failed(File->errorString());
    if (File->isSequential() || File->handle() < 0) {
        // A pipe or a device: read as it comes, up to the limit.
        const QString Reason = ReadLimited(*File, MaxArticleSize, FBytes);
        if (!Reason.isEmpty())
            Failed(Reason);
        return;
    }
    FSize = File->size();
    if (FSize > MaxArticleSize)
        Failed(TooLargeReason());
    FFile = std::move(File);
}

QByteArray ArticleInput::Head(qsizetype Count) const {
    if (Whole())
        return FBytes.left(Count);
    QByteArray Bytes(Count, '\0');
    const qint64 Got = ReadAt(Handle(), Bytes.data(), Count, 0);
    if (Got < 0)
        Failed(qt_error_string(errno));
    Bytes.truncate(qsizetype(Got));
    return Bytes;
}

void ArticleInput::ReadWhole() {
    if (Whole())
        return;
    QString Reason;
    if (!FFile->seek(0))
        Reason = FFile->errorString();
    else
        Reason = ReadLimited(*FFile, MaxArticleSize, FBytes);
    if (!Reason.isEmpty())
        Failed(Reason);
}

void ArticleInput::Failed(const QString& Reason) const {
    if (FName.isEmpty())
        throw StopRequest{csError, FormatS(tr_("Cannot read standard input: %s"), {Reason})};
    throw StopRequest{csError, FormatS(tr_("Cannot read %s: %s"), {FName, Reason})};
}

// What a look at every byte of an input tells.
struct ByteScanner {
    bool HasNul = false;              // a text file has no NUL byte: this looks binary
    Utf8Check Utf8;                   // read as UTF-8 when the text reader would
    QList<unsigned char> StrayValues; // of the stray bytes Utf8 lists
    qint64 Total = 0;                 // bytes looked at
    QString Failure;                  // why the input could not be read to its end
};

// Takes in the check of Part, which starts at offset At of the input.
bool AddPart(ByteScanner& Scan, QByteArrayView Part, qint64 At) {
    if (!Part.isEmpty() && std::memchr(Part.data(), 0, size_t(Part.size()))) {
        Scan.HasNul = true;
        return false;
    }
    const qsizetype Listed = Scan.Utf8.StrayAt.size();
    Scan.Utf8.Add(CheckUtf8(Part, At));
    for (qsizetype K = Listed; K < Scan.Utf8.StrayAt.size(); ++K)
        Scan.StrayValues.append(static_cast<unsigned char>(Part[Scan.Utf8.StrayAt.at(K) - At]));
    return true;
}

// One look at every byte for both questions, a piece at a time so that the
// piece is still in the cache for the second look. Pieces end before an ASCII
// byte, which no UTF-8 sequence spans, so that the pieces' checks add up to the
// reader's.
ByteScanner ScanBytes(QByteArrayView Bytes) {
    constexpr qsizetype Piece = 64 * 1024;
    ByteScanner Scan;
    Scan.Total = Bytes.size();
    qsizetype Pos = 0;
    while (Pos < Bytes.size()) {
        qsizetype End = std::min(Bytes.size(), Pos + Piece);
        while (End < Bytes.size() && End > Pos && static_cast<unsigned char>(Bytes[End]) >= 0x80)
            --End;
        if (End == Pos) { // a long run of other bytes: the piece takes all of it
            End = Pos + Piece;
            while (End < Bytes.size() && static_cast<unsigned char>(Bytes[End]) >= 0x80)
                ++End;
        }
        if (!AddPart(Scan, Bytes.sliced(Pos, End - Pos), Pos))
            return Scan;
        Pos = End;
    }
    return Scan;
}

// The same on a file from its start, read again beside the conversion. A file
// that ends short of Size changed meanwhile.
ByteScanner ScanFile(int Fd, qint64 Size) {
    constexpr qsizetype Piece = 1024 * 1024;
    ByteScanner Scan;
    QByteArray Buffer;
    qint64 At = 0;      // where Buffer begins in the file
    qsizetype Have = 0; // bytes in Buffer: the piece read and what the last check left
    for (;;) {
        if (Buffer.size() < Have + Piece)
            Buffer.resize(Have + Piece);
        const qint64 Got = ReadAt(Fd, Buffer.data() + Have, Piece, At + Have);
        if (Got < 0) {
            Scan.Failure = qt_error_string(errno);
            return Scan;
        }
        Have += qsizetype(Got);
        if (At + Have > MaxArticleSize) {
            Scan.Failure = TooLargeReason();
            return Scan;
        }
        // Up to the last ASCII byte; the bytes after it wait for the next piece.
        qsizetype End = Have;
        if (Got > 0)
            while (End > 0 && static_cast<unsigned char>(Buffer[End - 1]) >= 0x80)
                --End;
        if (End > 0 && Got > 0)
            --End; // the check ends before that ASCII byte
        if (End > 0) {
            if (!AddPart(Scan, QByteArrayView(Buffer).first(End), At))
                return Scan;
            std::memmove(Buffer.data(), Buffer.constData() + End, size_t(Have - End));
            At += End;
            Have -= End;
        }
        if (Got == 0)
            break;
    }
    Scan.Total = At + Have;
    if (Scan.Total < Size)
        Scan.Failure = tr_("it became shorter while it was read");
    return Scan;
}

// A bar on the terminal: redrawn when the per-mille figure moves by a step.
class TerminalProgressBar {
public:
    explicit TerminalProgressBar(QIODevice& Err) : FErr(Err) {}
    ~TerminalProgressBar() { Finish(); }

    bool Update(qsizetype Done, qsizetype Total) {
        const int Percent = Total > 0 ? int(Done * 100 / Total) : 100;
        if (Percent == FShown)
            return true;
        FShown = Percent;
        constexpr int Width = 40;
        const int Filled = Percent * Width / 100;
        const QString Bar = QString(Filled, u'#') + QString(Width - Filled, u' ');
        Write(u"\r"_s + FormatS(tr_("converting [%s] %s%"), {Bar, QString::number(Percent)}));
        return true;
    }

    void Finish() {
        if (FShown < 0)
            return;
        Write(u"\r"_s + QString(60, u' ') + u"\r"_s);
        FShown = -1;
    }

private:
    void Write(const QString& Text) {
        FErr.write(Text.toUtf8());
        if (auto* File = qobject_cast<QFile*>(&FErr))
            File->flush();
    }

    QIODevice& FErr;
    int FShown = -1;
};

bool IsTerminal(QIODevice& Device) {
    const auto* File = qobject_cast<QFile*>(&Device);
    return File && File->handle() >= 0 && isatty(File->handle());
}

// A translated message cut at its "%s" slots once, then filled many times, in
// UTF-8.
class MessagePattern {
public:
    explicit MessagePattern(const QString& Text) {
        for (const QString& Piece : Text.split(u"%s"_s))
            FPieces.append(Piece.toUtf8());
    }
    void AppendTo(QByteArray& Out, std::initializer_list<QByteArrayView> Args) const {
        auto Arg = Args.begin();
        for (qsizetype I = 0; I < FPieces.size(); ++I) {
            Out += FPieces.at(I);
            if (I + 1 < FPieces.size() && Arg != Args.end())
                Out += *Arg++;
        }
    }

private:
    QList<QByteArray> FPieces;
};

// The UTF-8 form of texts that the report repeats: names are shared texts, so
// one encoding serves every entry that holds the same one.
class Utf8Cache {
public:
    const QByteArray& operator()(const QString& Text) {
        auto It = FCache.constFind(Text.constData());
        if (It == FCache.cend())
            It = FCache.insert(Text.constData(), Text.toUtf8());
        return *It;
    }

private:
    QHash<const QChar*, QByteArray> FCache;
};

// What the report tells besides the citations: the warnings about bytes that
// were not read as characters or about a change of encoding, one line each, and
// the encoding the article was written in.
struct ConvertNotes {
    QString Warnings;
    TextEncoding Written = TextEncoding::Utf8;
    bool EncodingChanged = false;
};

// The first line of the text report: the counts.
QByteArray TextSummary(const ConvertReport& R, const QString& Target) {
    // One part per count, each in the form its count takes.
    QStringList Parts{FormatS(trn_("%s citation found", "%s citations found", R.Found),
                              {QString::number(R.Found)}),
                      FormatS(trn_("%s converted to %s", "%s converted to %s", R.Converted),
                              {QString::number(R.Converted), Target}),
                      FormatS(trn_("%s kept as it was", "%s kept as they were", R.Kept),
                              {QString::number(R.Kept)})};
    if (R.Lossy > 0)
        Parts.append(FormatS(trn_("%s converted with losses", "%s converted with losses", R.Lossy),
                             {QString::number(R.Lossy)}));
    return Parts.join(u", "_s).toUtf8() + '\n';
}

// S as a JSON string, quotes included.
void AppendJsonString(QString& Out, QStringView S) {
    Out += u'"';
    for (const QChar C : S) {
        switch (C.unicode()) {
        case u'"':
            Out += u"\\\"";
            break;
        case u'\\':
            Out += u"\\\\";
            break;
        case u'\n':
            Out += u"\\n";
            break;
        case u'\r':
            Out += u"\\r";
            break;
        case u'\t':
            Out += u"\\t";
            break;
        default:
            if (C.unicode() < 0x20)
                Out += u"\\u00"_s + QString::number(C.unicode(), 16).rightJustified(2, u'0');
            else
                Out += C;
        }
    }
    Out += u'"';
}

// The encoding's name in the JSON report.
QString EncodingKey(TextEncoding Encoding) {
    switch (Encoding) {
    case TextEncoding::Utf8:
        return u"utf-8"_s;
    case TextEncoding::Utf8Bom:
        return u"utf-8-bom"_s;
    case TextEncoding::Utf16LE:
        return u"utf-16le"_s;
    case TextEncoding::Utf16BE:
        return u"utf-16be"_s;
    case TextEncoding::Windows1252:
        return u"windows-1252"_s;
    }
    return QString();
}

// The JSON report up to its list of citations: one object on one line.
QString JsonHead(const ConvertReport& R, const QString& Target, const ConvertNotes& Notes) {
    QString Out = u"{\"target\":"_s;
    AppendJsonString(Out, Target);
    Out += u",\"found\":"_s + QString::number(R.Found) + u",\"converted\":"_s +
           QString::number(R.Converted) + u",\"kept\":"_s + QString::number(R.Kept) +
           u",\"lossy\":"_s + QString::number(R.Lossy) + u",\"encoding\":\""_s +
           EncodingKey(Notes.Written) + u"\",\"encoding_changed\":"_s +
           (Notes.EncodingChanged ? u"true"_s : u"false"_s) + u",\"warnings\":["_s;
    const QStringList Warnings = Notes.Warnings.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype K = 0; K < Warnings.size(); ++K) {
        if (K > 0)
            Out += u',';
        AppendJsonString(Out, Warnings.at(K));
    }
    Out += u"],\"citations\":["_s;
    return Out;
}

// The report's entries on single citations, in text or JSON, made as the
// stretches of the article are converted and kept as the bytes they are
// written as: the counts, which come first, are known only at the end.
class ReportLines {
public:
    explicit ReportLines(bool Json)
        : FJson(Json), FKept(tr_("line %s: %s: kept: %s")), FLost(tr_("line %s: %s: lost: %s")),
          FNote(tr_("line %s: %s: note: %s")), FItem(tr_("%s (%s)")) {
        // Looked up and encoded once: a long article may list thousands of citations.
        for (int K = 0; K < LossKindCount; ++K)
            FReasons[K] = LossText(LossKind(K)).toUtf8();
    }
    // Takes in the entries of the next stretch.
    void Add(const ConvertReport& StretchReport) {
        if (FJson)
            AddJson(StretchReport);
        else
            AddText(StretchReport);
    }
    const QByteArray& Bytes() const { return FBytes; }
    void Clear() {
        FBytes.clear();
        FFirst = true;
    }

private:
    void AddText(const ConvertReport& StretchReport) {
        QByteArray Items;
        for (const CitationResult& C : StretchReport.Citations) {
            // A converted citation is listed only for a note (a date kept as written).
            if (C.Outcome == CitationOutcome::Converted && C.Losses.isEmpty())
                continue;
            Items.clear();
            for (const ParamLoss& L : C.Losses) {
                if (!Items.isEmpty())
                    Items += "; ";
                const QByteArray& Why = FReasons[int(L.Kind)];
                if (L.Param.isEmpty())
                    Items += Why;
                else
                    FItem.AppendTo(Items, {FUtf8(L.Param), Why});
            }
            (C.Outcome == CitationOutcome::Kept        ? FKept
             : C.Outcome == CitationOutcome::Converted ? FNote
                                                       : FLost)
                .AppendTo(FBytes, {QByteArray::number(C.Line), FUtf8(C.Template), Items});
            FBytes += '\n';
        }
    }
    void AddJson(const ConvertReport& StretchReport) {
        QString Out;
        for (const CitationResult& C : StretchReport.Citations) {
            if (C.Outcome == CitationOutcome::Converted && C.Losses.isEmpty())
                continue;
            if (!FFirst)
                Out += u',';
            FFirst = false;
            Out += u"{\"line\":"_s + QString::number(C.Line) + u",\"template\":"_s;
            AppendJsonString(Out, C.Template);
            Out += u",\"outcome\":\""_s + OutcomeKey(C.Outcome) + u"\",\"parameters\":["_s;
            for (qsizetype K = 0; K < C.Losses.size(); ++K) {
                if (K > 0)
                    Out += u',';
                Out += u"{\"name\":"_s;
                AppendJsonString(Out, C.Losses.at(K).Param);
                Out += u",\"reason\":\""_s + LossKey(C.Losses.at(K).Kind) + u"\"}"_s;
            }
            Out += u"]}"_s;
        }
        FBytes += Out.toUtf8();
    }

    const bool FJson;
    QByteArray FBytes;
    bool FFirst = true;
    QByteArray FReasons[LossKindCount];
    const MessagePattern FKept, FLost, FNote, FItem;
    Utf8Cache FUtf8;
};

void WriteAll(QIODevice& Device, QByteArrayView Bytes, const QString& Where) {
    if (!WriteAll(Device, Bytes))
        throw StopRequest{csError,
                          FormatS(tr_("Cannot write %s: %s"), {Where, Device.errorString()})};
}

// Starts the disk writing of a large output while it is still being produced,
// so that the final sync before the file replaces the old one has little left
// to wait for.
class WriteBackFile {
public:
    explicit WriteBackFile(QIODevice& Device) : FFile(qobject_cast<QFileDevice*>(&Device)) {}
    void Wrote(qsizetype Bytes) {
#if defined(__linux__)
        FPending += Bytes;
        if (!FFile || FPending < Step)
            return;
        FPending = 0;
        FFile->flush();
        if (FFile->handle() >= 0)
            ::sync_file_range(FFile->handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
#else
        Q_UNUSED(Bytes);
#endif
    }

private:
    static constexpr qsizetype Step = 8 * 1024 * 1024;
    QFileDevice* FFile;
    qsizetype FPending = 0;
};

// The look at every byte that decides how the input is read, on a thread of
// its own beside the conversion: over the bytes in memory, or over the file
// read once more.
class ByteCheck {
public:
    explicit ByteCheck(ArticleInput& Input) {
        FThread = std::thread([this, &Input] {
            FScan =
                Input.Whole() ? ScanBytes(Input.Bytes()) : ScanFile(Input.Handle(), Input.Size());
            FDone.store(true, std::memory_order_release);
        });
    }
    ~ByteCheck() { Wait(); }
    bool Done() const { return FDone.load(std::memory_order_acquire); }
    const ByteScanner& Wait() {
        if (FThread.joinable())
            FThread.join();
        return FScan;
    }

private:
    ByteScanner FScan;
    std::atomic<bool> FDone{false};
    std::thread FThread;
};

// Converts the input and writes the article to Device in the encoding it came
// in (unless that cannot hold the new names); Lines receives the report's
// entries and Totals its counts.
void Convert(const TemplateSet& Set, int Target, ArticleInput& Input, const ConvertOptions& Options,
             const ProgressFn& Progress, QIODevice& Device, const QString& Where,
             ConvertNotes& Note, ConvertReport& Totals, ReportLines& Lines) {
    const QString Binary = tr_("The input holds NUL bytes: it looks like a binary file, not "
                               "wikitext; nothing was converted");
    const QByteArray Head = Input.Head(3);
    const bool Utf16 = Head.startsWith("\xFF\xFE") || Head.startsWith("\xFE\xFF");
    if (!Utf16) {
        // Most inputs are UTF-8: the conversion starts on that guess while the
        // bytes are checked beside it, and nothing is written before the check
        // has agreed. The check is much quicker than the conversion, so little
        // of the output waits for it.
        const bool Utf8Bom = Head.startsWith("\xEF\xBB\xBF");
        const qsizetype Skip = Utf8Bom ? 3 : 0;
        ByteCheck Checker(Input);
        bool Checked = false, Fits = false;
        auto Check = [&] {
            if (!Checked) {
                const ByteScanner& Scan = Checker.Wait();
                Checked = true;
                Fits =
                    Scan.Failure.isEmpty() && !Scan.HasNul && (Utf8Bom || ReadsAsUtf8(Scan.Utf8));
            }
            return Fits;
        };
        QString Failure;
        WriteBackFile WriteBack(Device);
        // The article comes in many small pieces, the text between the calls and
        // the calls; gathered into large blocks they cost a few writes instead
        // of thousands.
        constexpr qsizetype Block = 1024 * 1024;
        // Output held while the check is still going, at most.
        constexpr qsizetype HeldBeforeCheck = 8 * 1024 * 1024;
        QByteArray Pending;
        Pending.reserve(Block);
        Pending.append(Head.first(Skip));
        auto Write = [&](QByteArrayView Piece) {
            WriteAll(Device, Piece, Where);
            WriteBack.Wrote(Piece.size());
        };
        const Utf8Sink Sink = [&](QByteArrayView Piece) {
            try {
                if (!Checked) {
                    if (!Checker.Done() && Pending.size() + Piece.size() <= HeldBeforeCheck) {
                        Pending.append(Piece);
                        return true;
                    }
                    if (!Check())
                        return false;
                }
                if (Pending.size() + Piece.size() > Block) {
                    Write(Pending);
                    Pending.truncate(0); // its memory serves the next block
                }
                if (Piece.size() >= Block)
                    Write(Piece);
                else
                    Pending.append(Piece);
                return true;
            } catch (const StopRequest& S) {
                Failure = S.Message;
                return false;
            }
        };
        // Read from the file in pieces, or from the bytes in memory.
        qint64 Pos = Skip;
        QString ReadFailure;
        const Utf8Source Source = [&](char* Buffer, qsizetype Room) -> qsizetype {
            if (Input.Whole()) {
                const qsizetype Count = std::min(Room, Input.Bytes().size() - qsizetype(Pos));
                if (Count > 0)
                    std::memcpy(Buffer, Input.Bytes().constData() + Pos, size_t(Count));
                Pos += Count;
                return Count;
            }
            const qint64 Got = ReadAt(Input.Handle(), Buffer, Room, Pos);
            if (Got < 0)
                ReadFailure = qt_error_string(errno);
            else if (Pos + Got > MaxArticleSize)
                ReadFailure = TooLargeReason();
            else if (Got == 0 && Pos < Input.Size())
                ReadFailure = tr_("it became shorter while it was read");
            if (!ReadFailure.isEmpty())
                return -1;
            Pos += Got;
            return qsizetype(Got);
        };
        const StretchReportSink Reported = [&Lines](const ConvertReport& StretchReport) {
            Lines.Add(StretchReport);
            return true;
        };
        bool Done = false;
        try {
            Done = ConvertUtf8Stream(Set, Target, Source, Options, Sink, Reported, Totals,
                                     Input.Length(), Progress);
        } catch (...) {
            Checker.Wait();
            throw;
        }
        Check();
        const ByteScanner& Scan = Checker.Wait();
        if (!ReadFailure.isEmpty())
            Input.Failed(ReadFailure);
        if (!Scan.Failure.isEmpty())
            Input.Failed(Scan.Failure);
        if (Scan.HasNul)
            throw StopRequest{csError, Binary};
        if (Fits) {
            if (!Done)
                throw StopRequest{csError, Failure.isEmpty() ? tr_("Stopped") : Failure};
            // Both reads of a file saw the same length, or it changed meanwhile.
            if (Scan.Total != Pos)
                Input.Failed(tr_("it changed while it was read"));
            WriteAll(Device, Pending, Where);
            Note.Warnings = StrayByteWarnings(Scan.StrayValues, Scan.Utf8.Stray, Scan.Utf8.StrayAt);
            Note.Written = Utf8Bom ? TextEncoding::Utf8Bom : TextEncoding::Utf8;
            return;
        }
        // Not UTF-8 after all: read as Windows-1252 below.
        Totals = ConvertReport();
        Lines.Clear();
    }
    Input.ReadWhole();
    const QByteArray& Bytes = Input.Bytes();
    DecodedText Decoded = DecodeText(Bytes);
    // Half a UTF-16 character at the end is copied after the converted text as
    // it was, not as the U+FFFD that stands for it.
    QByteArray OddByte;
    if (Decoded.OddByte) {
        Decoded.Text.chop(1);
        OddByte = Bytes.right(1);
        Note.Warnings += OddByteWarning(Bytes, true);
    }
    Input.Release(); // the decoded text is all that is needed now
    ConvertResult R = ConvertArticle(Set, Target, Decoded.Text, Options, Progress);
    if (R.Cancelled)
        throw StopRequest{csError, tr_("Stopped")};
    Decoded.Text = QString();
    const TextEncoding Was = Decoded.Encoding;
    WriteAll(Device, QByteArray(EncodeText(R.Text, Decoded.Encoding) + OddByte), Where);
    Note.Written = Decoded.Encoding;
    Note.EncodingChanged = Decoded.Encoding != Was;
    if (Note.EncodingChanged)
        Note.Warnings += tr_("The converted text holds characters that Windows-1252 cannot "
                             "write: it was written as UTF-8 with a byte-order mark") +
                         u'\n';
    Lines.Add(R.Report);
    Totals = R.Report;
    Totals.Citations.clear();
}

// An output named on the command line. A plain file is written aside and
// renamed over the old one only when complete, so that a failure leaves the old
// file as it was and no part of the new one. A device or a pipe cannot be
// replaced, only written to: renaming a new file over it would put a plain file
// in its place.
class NamedOutput {
public:
    explicit NamedOutput(const QString& Name) : FName(Name) {
        const QString Path = PlainFileName(Name);
        if (const QFileInfo Info(Path); Info.exists() && !Info.isFile()) {
            if (Info.isDir())
                throw StopRequest{csError, FormatS(tr_("Cannot write %s: it is a folder"), {Name})};
            FFile = std::make_unique<QFile>(Path);
            FReplaced = false;
        } else {
            FFile = std::make_unique<QSaveFile>(Path);
        }
        // Unbuffered for a file replaced at the end: commit() renames over the
        // old file even when writing buffered last bytes fails, and a write cut
        // short by a full disk gives the system's reason only when the next one
        // is tried.
        if (!FFile->open(FReplaced ? QIODevice::WriteOnly | QIODevice::Unbuffered
                                   : QIODevice::WriteOnly))
            Failed();
    }
    QIODevice& Device() { return *FFile; }
    // Everything written: the file takes the old one's place.
    void Finish() {
        if (FReplaced ? !static_cast<QSaveFile&>(*FFile).commit() : !FFile->flush())
            Failed();
    }

private:
    [[noreturn]] void Failed() {
        throw StopRequest{csError,
                          FormatS(tr_("Cannot write %s: %s"), {FName, FFile->errorString()})};
    }

    QString FName;
    std::unique_ptr<QFileDevice> FFile;
    bool FReplaced = true;
};

// Writes the report in the form O asks for; false when Device refused a write.
bool WriteReport(const ConvertArgs& O, const ConvertReport& Totals, const ConvertNotes& Notes,
                 const ReportLines& Lines, QIODevice& Device) {
    if (O.Json)
        return WriteAll(Device, JsonHead(Totals, O.Target, Notes).toUtf8()) &&
               WriteAll(Device, Lines.Bytes()) && WriteAll(Device, "]}\n");
    return WriteAll(Device, Notes.Warnings.toUtf8()) &&
           WriteAll(Device, TextSummary(Totals, O.Target)) && WriteAll(Device, Lines.Bytes());
}

} // namespace

int RunConvertCommand(const CliArgs& Args, const TemplateSet& Set, QIODevice& In, QIODevice& Out,
                      QIODevice& Err) {
    // Once the command line is read, a JSON report on standard error makes every
    // message there JSON, so that a reader of the stream never meets prose.
    const bool JsonOnErr = Args.Value(u"--report"_s) == u"json"_s && !Args.Has(u"--report-file"_s);
    try {
        const ConvertArgs O = ParseArgs(Args);
        if (Set.LangCount() == 0)
            throw StopRequest{csError, TemplateSet::NoLanguageMessage()};
        const int Target = Set.IndexOfCode(O.Target);
        if (Target < 0)
            throw StopRequest{csUsage,
                              FormatS(tr_("Unknown language %s: the template file lists %s"),
                                      {O.Target, Set.LangCodes().join(u", "_s)})};

#if defined(__GLIBC__)
        // The converting threads make and drop many small texts. Grown a few
        // pages at a time, each thread's heap costs a system call and a lock
        // per step, over a quarter of a large conversion's time. The pad is
        // address space only: its pages count once they are written.
        mallopt(M_TOP_PAD, 64 << 20);
#endif
        // Opened before anything is converted: a report that cannot be written
        // stops the command before it writes the article.
        std::unique_ptr<NamedOutput> ReportFile;
        if (!O.ReportFile.isEmpty())
            ReportFile = std::make_unique<NamedOutput>(O.ReportFile);
        ArticleInput Input(O, In);
        ConvertOptions Options;
        Options.Lossy = O.Lossy;
        std::unique_ptr<TerminalProgressBar> Bar;
        ProgressFn Progress;
        if (Input.Length() > ProgressBarFrom && IsTerminal(Err) && !JsonOnErr) {
            Bar = std::make_unique<TerminalProgressBar>(Err);
            Progress = [&Bar](qsizetype Done, qsizetype Total) { return Bar->Update(Done, Total); };
        }

        ConvertNotes Notes;
        ConvertReport Report;
        ReportLines Lines(O.Json);
        if (O.OutFile.isEmpty()) {
            const QString Where = tr_("standard output");
            Convert(Set, Target, Input, Options, Progress, Out, Where, Notes, Report, Lines);
            // What is still buffered must land before the report claims success.
            if (auto* File = qobject_cast<QFileDevice*>(&Out); File && !File->flush())
                throw StopRequest{
                    csError, FormatS(tr_("Cannot write %s: %s"), {Where, File->errorString()})};
        } else {
            NamedOutput File(O.OutFile);
            Convert(Set, Target, Input, Options, Progress, File.Device(), O.OutFile, Notes, Report,
                    Lines);
            File.Finish();
        }
        if (Bar)
            Bar->Finish();
        if (ReportFile) {
            QIODevice& Device = ReportFile->Device();
            if (!WriteReport(O, Report, Notes, Lines, Device))
                throw StopRequest{csError, FormatS(tr_("Cannot write %s: %s"),
                                                   {O.ReportFile, Device.errorString()})};
            ReportFile->Finish();
            return csOk;
        }
        // A report that cannot be written fails the command, though nothing
        // can say so any more.
        return WriteReport(O, Report, Notes, Lines, Err) ? csOk : csError;
    } catch (const StopRequest& S) {
        if (JsonOnErr)
            Err.write(QJsonDocument(QJsonObject{{u"error"_s, S.Message}, {u"status"_s, S.Status}})
                          .toJson(QJsonDocument::Compact) +
                      '\n');
        else
            Err.write((u"citomat-cli: "_s + S.Message + u'\n' +
                       (S.Status == csUsage ? CommandUsageHint(*FindCliCommand(u"convert"_s))
                                            : QString()))
                          .toUtf8());
        return S.Status;
    }
}
