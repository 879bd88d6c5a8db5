// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <functional>

#include "convert/CitationFinder.h"

class TemplateSet;

// Why a citation cannot be carried over to the target language whole.
enum class LossKind {
    Unplaced,     // the parameter fits no field and no author part of its own language
    NoTargetName, // the target language has no name for the field or author part
    NotWritten,   // the kind never writes that field
    AuthorLimit,  // the author row lies beyond what the target language allows
    LineBreak,    // the value spans lines, and would be joined into one
    Overwritten,  // a later parameter feeds the same field and would replace this one
    NoTemplate,   // the target language has no template name for the kind
    Unreadable,   // the call cannot be read back whole (markup the import takes apart)
    TooDeep,      // nested in too many other citations to be taken apart
    DateUnread,   // a date that cannot be read, kept as written (the citation is still rewritten)
    Carried,      // no parameter for it in the target language: kept in a hidden comment
                  // inside the call, which reading the citation back takes in again
};
// The number of loss kinds, for tables indexed by them.
constexpr int LossKindCount = int(LossKind::Carried) + 1;

// One parameter that stopped (or, lossy, was dropped from) a conversion.
struct ParamLoss {
    LossKind Kind;
    QString Param; // its name as written; empty when the whole call is concerned
};

enum class CitationOutcome {
    Converted, // rewritten in the target language, nothing lost
    Kept,      // left exactly as it was, because something would have been lost
    Lossy,     // rewritten although something was lost, as asked
};

// What became of one citation call of the input.
struct CitationResult {
    qsizetype Start = 0; // extent in the input, in its code units
    qsizetype End = 0;
    int Line = 0;     // 1-based line of the call's start
    QString Template; // the template name as written
    CitationOutcome Outcome = CitationOutcome::Kept;
    QList<ParamLoss> Losses;
};

struct ConvertOptions {
    bool Lossy = false; // rewrite citations even when a parameter would be lost
    // Asked between citations, from any of the conversion's threads at once:
    // true ends the conversion soon, as Progress returning false does. Lets
    // another thread cancel a conversion whose single citations are large.
    std::function<bool()> Stopped;
    // Bytes taken in at a time when the article is read in pieces (0: a few
    // megabytes).
    qsizetype PieceSize = 0;
};

// Counts and the fate of every citation call found, in the order of the text.
struct ConvertReport {
    int Found = 0;
    int Converted = 0;
    int Kept = 0;
    int Lossy = 0;
    QList<CitationResult> Citations;
};

struct ConvertResult {
    QString Text;
    ConvertReport Report;
    bool Cancelled = false; // Progress asked to stop; Text is then empty
};

struct ConvertUtf8Result {
    QByteArray Utf8;
    ConvertReport Report;
    bool Cancelled = false;
};

// Rewrites every citation call of an article in the vocabulary of language
// TargetLang of Set. A call is replaced only when nothing of it would be lost
// (or when Options.Lossy says so); every other character of Text stays as it
// was. The calls are shared out among the processor's cores; Progress is only
// ever called on the calling thread, and may stop the work. Throws IndexError
// when TargetLang is not a language of Set.
ConvertResult ConvertArticle(const TemplateSet& Set, int TargetLang, const QString& Text,
                             const ConvertOptions& Options, const ProgressFn& Progress = {});

// The same on UTF-8 bytes, without turning the whole article into UTF-16: bytes
// outside the rewritten calls are copied as they are, even bytes that are not
// UTF-8 (a call holding such bytes is kept).
ConvertUtf8Result ConvertArticleUtf8(const TemplateSet& Set, int TargetLang, QByteArrayView Utf8,
                                     const ConvertOptions& Options,
                                     const ProgressFn& Progress = {});

// Receives the converted article piece by piece, in order; returning false
// (a write that failed) stops the conversion.
using Utf8Sink = std::function<bool(QByteArrayView Piece)>;

// The same, handing the article to Sink as it is produced instead of building
// it: stretches outside rewritten calls come straight from Utf8, so a large
// article is never held twice. Returns false when Progress or Sink stopped it.
bool ConvertArticleUtf8(const TemplateSet& Set, int TargetLang, QByteArrayView Utf8,
                        const ConvertOptions& Options, const Utf8Sink& Sink, ConvertReport& Report,
                        const ProgressFn& Progress = {});

// Gives the article's next bytes: fills at most Room bytes at Buffer and returns
// how many, 0 at the end, or -1 when reading failed.
using Utf8Source = std::function<qsizetype(char* Buffer, qsizetype Room)>;
// Receives the report of each stretch of the article once it is converted, in
// the order of the text; lines and extents count from the article's start.
// Returning false stops the conversion.
using StretchReportSink = std::function<bool(const ConvertReport& StretchReport)>;

// The same on an article read from Source in pieces, found and converted a
// stretch at a time while the next is read and its calls found: the output and
// the report come out as stretches are done, and only a few stretches are held
// at once. The output and the report's entries are those of the whole article
// at once. Totals receives the counts (its Citations stay empty); Expected, the
// article's size when known, paces Progress. Returns false when Progress,
// Sink or Reported stopped it or Source failed.
bool ConvertUtf8Stream(const TemplateSet& Set, int TargetLang, const Utf8Source& Source,
                       const ConvertOptions& Options, const Utf8Sink& Sink,
                       const StretchReportSink& Reported, ConvertReport& Totals,
                       qsizetype Expected = -1, const ProgressFn& Progress = {});

// A short, translated explanation of a loss, for reports.
QString LossText(LossKind Kind);
// A fixed word for a loss, for reports that programs read.
QString LossKey(LossKind Kind);
// "converted", "kept" or "lossy".
QString OutcomeKey(CitationOutcome Outcome);
