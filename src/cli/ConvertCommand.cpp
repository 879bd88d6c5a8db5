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

// The input's bytes, read into memory in pieces: a file that another program
// cuts short meanwhile is then reported rather than crashing the tool, as a
// mapped one would.
class ArticleInput {
public:
    ArticleInput(const ConvertArgs& O, QIODevice& In);
    const QByteArray& Bytes() const { return FBytes; }
    // Drops the bytes once nothing needs them any more.
    void Release() { FBytes = QByteArray(); }

private:
    QByteArray FBytes;
};

ArticleInput::ArticleInput(const ConvertArgs& O, QIODevice& In) {
    if (O.InFile.isEmpty()) {
        const QString Reason = ReadLimited(In, MaxArticleSize, FBytes);
        if (!Reason.isEmpty())
            throw StopRequest{csError, FormatS(tr_("Cannot read standard input: %s"), {Reason})};
        return;
    }
    const QString Path = PlainFileName(O.InFile);
    if (QFileInfo(Path).isDir())
        throw StopRequest{csError, FormatS(tr_("Cannot read %s: it is a folder"), {O.InFile})};
    QFile File(Path);
    QString Reason;
    if (!File.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        Reason = File.errorString();
    else
        Reason = ReadLimited(File, MaxArticleSize, FBytes);
    if (!Reason.isEmpty())
        throw StopRequest{csError, FormatS(tr_("Cannot read %s: %s"), {O.InFile, Reason})};
}

// What a look at every byte of an input tells.
struct ByteScanner {
    bool HasNul = false; // a text file has no NUL byte: this looks binary
    Utf8Check Utf8;      // read as UTF-8 when the text reader would
};

// One look at every byte for both questions, a piece at a time so that the
// piece is still in the cache for the second look. Pieces end before an ASCII
// byte, which no UTF-8 sequence spans, so that the pieces' checks add up to the
// reader's.
ByteScanner ScanBytes(QByteArrayView Bytes) {
    constexpr qsizetype Piece = 64 * 1024;
    ByteScanner Scan;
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
        const QByteArrayView Part = Bytes.sliced(Pos, End - Pos);
        if (std::memchr(Part.data(), 0, size_t(Part.size()))) {
            Scan.HasNul = true;
            return Scan;
        }
        Scan.Utf8.Add(CheckUtf8(Part, Pos));
        Pos = End;
    }
    return Scan;
}

// Writes every byte of Bytes to Device; false when the device refused some.
bool WriteAll(QIODevice& Device, QByteArrayView Bytes) {
    for (qsizetype Pos = 0; Pos < Bytes.size();) {
        const qint64 Written = Device.write(Bytes.data() + Pos, Bytes.size() - Pos);
        if (Written <= 0)
            return false;
        Pos += Written;
    }
    return true;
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

// Text for a device, gathered and written in pieces: a report on a long article
// may run to megabytes and need not be held whole.
class ChunkWriter {
public:
    explicit ChunkWriter(QIODevice& Device) : FDevice(Device) {}
    QString& Text() { return FText; }
    // False once the device refused a write.
    bool Ok() const { return FOk; }
    // Writes what has gathered once it is large enough.
    void Step() {
        if (FText.size() >= 32 * 1024)
            Flush();
    }
    void Flush() {
        FOk = WriteAll(FDevice, FText.toUtf8()) && FOk;
        FText.clear();
    }

private:
    QIODevice& FDevice;
    QString FText;
    bool FOk = true;
};

// What the report tells besides the citations: the warnings about bytes that
// were not read as characters or about a change of encoding, one line each, and
// the encoding the article was written in.
struct ConvertNotes {
    QString Warnings;
    TextEncoding Written = TextEncoding::Utf8;
    bool EncodingChanged = false;
};

// Returns false when Err refused a write.
bool WriteTextReport(const ConvertReport& R, const QString& Target, QIODevice& Err) {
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
    const QString Summary = Parts.join(u", "_s);
    QByteArray Out = Summary.toUtf8() + '\n';
    // Looked up and encoded once: a long article may list thousands of citations.
    QByteArray Reasons[LossKindCount];
    for (int K = 0; K < LossKindCount; ++K)
        Reasons[K] = LossText(LossKind(K)).toUtf8();
    const MessagePattern Kept(tr_("line %s: %s: kept: %s"));
    const MessagePattern Lost(tr_("line %s: %s: lost: %s"));
    const MessagePattern Note(tr_("line %s: %s: note: %s"));
    const MessagePattern Item(tr_("%s (%s)"));
    Utf8Cache Utf8;
    QByteArray Items;
    for (const CitationResult& C : R.Citations) {
        // A converted citation is listed only for a note (a date kept as written).
        if (C.Outcome == CitationOutcome::Converted && C.Losses.isEmpty())
            continue;
        Items.clear();
        for (const ParamLoss& L : C.Losses) {
            if (!Items.isEmpty())
                Items += "; ";
            const QByteArray& Why = Reasons[int(L.Kind)];
            if (L.Param.isEmpty())
                Items += Why;
            else
                Item.AppendTo(Items, {Utf8(L.Param), Why});
        }
        (C.Outcome == CitationOutcome::Kept        ? Kept
         : C.Outcome == CitationOutcome::Converted ? Note
                                                   : Lost)
            .AppendTo(Out, {QByteArray::number(C.Line), Utf8(C.Template), Items});
        Out += '\n';
        if (Out.size() >= 64 * 1024) {
            if (!WriteAll(Err, Out))
                return false;
            Out.clear();
        }
    }
    return WriteAll(Err, Out);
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

// The report as one JSON object on one line, written as it is made. Returns
// false when Err refused a write.
bool WriteJsonReport(const ConvertReport& R, const QString& Target, const ConvertNotes& Notes,
                     QIODevice& Err) {
    ChunkWriter W(Err);
    QString& Out = W.Text();
    Out += u"{\"target\":"_s;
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
    bool First = true;
    for (const CitationResult& C : R.Citations) {
        if (C.Outcome == CitationOutcome::Converted && C.Losses.isEmpty())
            continue;
        if (!First)
            Out += u',';
        First = false;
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
        W.Step();
    }
    Out += u"]}\n"_s;
    W.Flush();
    return W.Ok();
}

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

// Converts the input and writes the article to Device in the encoding it came
// in (unless that cannot hold the new names); returns the report.
ConvertReport Convert(const TemplateSet& Set, int Target, ArticleInput& Input,
                      const ConvertOptions& Options, const ProgressFn& Progress, QIODevice& Device,
                      const QString& Where, ConvertNotes& Note) {
    const QByteArray& Bytes = Input.Bytes();
    const QString Binary = tr_("The input holds NUL bytes: it looks like a binary file, not "
                               "wikitext; nothing was converted");
    const bool Utf16 = Bytes.startsWith("\xFF\xFE") || Bytes.startsWith("\xFE\xFF");
    ConvertReport Report;
    if (!Utf16) {
        // Most inputs are UTF-8: the conversion starts on that guess while the
        // bytes are checked beside it, and nothing is written before the check
        // has agreed.
        const bool Utf8Bom = Bytes.startsWith("\xEF\xBB\xBF");
        const qsizetype Skip = Utf8Bom ? 3 : 0;
        ByteScanner Scan;
        std::thread Scanner([&Scan, &Bytes] { Scan = ScanBytes(Bytes); });
        bool Checked = false, Fits = false;
        auto Check = [&] {
            if (!Checked) {
                Scanner.join();
                Checked = true;
                Fits = !Scan.HasNul && (Utf8Bom || ReadsAsUtf8(Scan.Utf8));
            }
            return Fits;
        };
        QString Failure;
        WriteBackFile WriteBack(Device);
        // The article comes in many small pieces, the text between the calls and
        // the calls; gathered into large blocks they cost a few writes instead
        // of thousands.
        constexpr qsizetype Block = 1024 * 1024;
        QByteArray Pending;
        auto Write = [&](QByteArrayView Piece) {
            WriteAll(Device, Piece, Where);
            WriteBack.Wrote(Piece.size());
        };
        const Utf8Sink Sink = [&](QByteArrayView Piece) {
            try {
                if (!Checked) {
                    if (!Check())
                        return false;
                    Pending.reserve(Block);
                    Pending.append(QByteArrayView(Bytes).first(Skip));
                }
                if (Pending.size() + Piece.size() > Block) {
                    Write(Pending);
                    Pending.clear();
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
        bool Done = false;
        try {
            Done = ConvertArticleUtf8(Set, Target, QByteArrayView(Bytes).sliced(Skip), Options,
                                      Sink, Report, Progress);
        } catch (...) {
            Check();
            throw;
        }
        const bool WasChecked = Checked;
        Check();
        if (Scan.HasNul)
            throw StopRequest{csError, Binary};
        if (Fits) {
            if (!Done)
                throw StopRequest{csError, Failure.isEmpty() ? tr_("Stopped") : Failure};
            if (!WasChecked) // nothing came out: an empty article, or only its mark
                WriteAll(Device, QByteArrayView(Bytes).first(Skip), Where);
            WriteAll(Device, Pending, Where);
            Note.Warnings = StrayByteWarnings(Bytes, Scan.Utf8.Stray, Scan.Utf8.StrayAt);
            Note.Written = Utf8Bom ? TextEncoding::Utf8Bom : TextEncoding::Utf8;
            return Report;
        }
        Report = ConvertReport(); // not UTF-8 after all: read as Windows-1252 below
    }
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
    return std::move(R.Report);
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
bool WriteReport(const ConvertArgs& O, const ConvertReport& Report, const ConvertNotes& Notes,
                 QIODevice& Device) {
    if (O.Json)
        return WriteJsonReport(Report, O.Target, Notes, Device);
    return WriteAll(Device, Notes.Warnings.toUtf8()) && WriteTextReport(Report, O.Target, Device);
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
        if (Input.Bytes().size() > ProgressBarFrom && IsTerminal(Err) && !JsonOnErr) {
            Bar = std::make_unique<TerminalProgressBar>(Err);
            Progress = [&Bar](qsizetype Done, qsizetype Total) { return Bar->Update(Done, Total); };
        }

        ConvertNotes Notes;
        ConvertReport Report;
        if (O.OutFile.isEmpty()) {
            const QString Where = tr_("standard output");
            Report = Convert(Set, Target, Input, Options, Progress, Out, Where, Notes);
            // What is still buffered must land before the report claims success.
            if (auto* File = qobject_cast<QFileDevice*>(&Out); File && !File->flush())
                throw StopRequest{
                    csError, FormatS(tr_("Cannot write %s: %s"), {Where, File->errorString()})};
        } else {
            NamedOutput File(O.OutFile);
            Report =
                Convert(Set, Target, Input, Options, Progress, File.Device(), O.OutFile, Notes);
            File.Finish();
        }
        if (Bar)
            Bar->Finish();
        if (ReportFile) {
            QIODevice& Device = ReportFile->Device();
            if (!WriteReport(O, Report, Notes, Device))
                throw StopRequest{csError, FormatS(tr_("Cannot write %s: %s"),
                                                   {O.ReportFile, Device.errorString()})};
            ReportFile->Finish();
            return csOk;
        }
        // A report that cannot be written fails the command, though nothing
        // can say so any more.
        return WriteReport(O, Report, Notes, Err) ? csOk : csError;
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
