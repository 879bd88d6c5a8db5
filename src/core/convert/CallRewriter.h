// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVarLengthArray>
#include <array>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "citation/CiteKind.h"
#include "citation/ParamNames.h"
#include "convert/ArticleConversion.h"
#include "import/CallSplitter.h"

class CitationRecord;
class EditionValues;
class TemplateSet;

// One copy of each text met: template and parameter names repeat all through an
// article, and the report holds them for every citation. An entry also keeps
// what a template name was found to be, so that it is looked up once.
class StringInterner {
public:
    struct InternEntry {
        QString Text;
        bool Looked = false; // Candidates and Key are known
        QString Key;         // the name as the records compare it
        // Every kind and language whose records have the name, kind by kind.
        std::vector<std::pair<int, int>> Candidates;
    };

    InternEntry& Get(QStringView Text);

private:
    void Rehash();

    std::deque<InternEntry> FEntries; // entries stay where they are as more come
    std::vector<int> FBuckets;
};

// Rewrites single citation calls in the target language where they stand:
// the template name and the parameter names change, and a value only where the
// target writes it in another form (a date, a month, a language); the order of
// the parameters, the spacing, line breaks and comments stay as written. Each
// thread has its own rewriter; the template set is only read.
class CallRewriter {
public:
    CallRewriter(const TemplateSet& Set, int Target, bool Lossy);
    ~CallRewriter();

    // Decides the fate of one call; on Converted or Lossy, Out holds its new text.
    void Convert(const QString& Call, QString& Out, CitationResult& R);
    // The same name as one shared text in every report entry.
    const QString& Intern(QStringView Text) { return FIntern.Get(Text).Text; }

private:
    // One parameter of the call, as the wiki splits it.
    struct CallParam {
        qsizetype Start;   // after its "|"
        qsizetype End;     // before the next "|" or the closing braces
        QStringView Name;  // trimmed
        QStringView Value; // trimmed
        bool HasEquals;
        ParamSlot Slot;
    };
    // A piece of the call replaced by Text.
    struct Edit {
        qsizetype Start;
        qsizetype End;
        QString Text;
    };

    CitationOutcome Decide(const QString& Call, QString& Out);
    bool Split(QStringView Call);
    int ChooseSource(const StringInterner::InternEntry& Entry);
    CiteKind ChooseKind(const StringInterner::InternEntry& Entry, int Lang);
    // The parameters the record of Kind in Lang does not know; their slots are
    // left as that record reads them.
    int CountUnknown(CiteKind Kind, int Lang);
    void Lose(LossKind Kind, QStringView Param = {}) {
        FLosses.push_back({Kind, Param.isEmpty() ? QString() : Intern(Param)});
    }
    // Removes parameter P with its "|".
    void Drop(const CallParam& P) { FEdits.push_back({P.Start - 1, P.End, QString()}); }
    static QStringView TargetName(const CitationRecord& Target, const ParamSlot& S);
    bool Fallback(const CitationRecord& Target, const CallParam& P, ParamSlot& Dest);
    static bool LiveStatus(const CitationRecord& Target, const CallParam& P);
    void Rename(const CallParam& P, const QString& Name);
    void Revalue(const CallParam& P, const QString& Value);
    // Value V of field Label in the target's form; V itself when it needs none.
    QString TargetValue(const QString& Label, const CallParam& P);
    void RewriteAuthors(const CitationRecord& Target, bool& Blocked);
    // Moves parameter P, which the target has no name for, into the hidden
    // comment of carried values; false when its value cannot stand in one.
    bool Carry(const CitationRecord& Source, const CallParam& P);
    // Takes the hidden comment of carried values off the call's last value.
    void TakeCarried();
    // Gives back to parameters the carried values the target has names for.
    void RestoreCarried(const CitationRecord& Target);
    // Puts the restored parameters and the hidden comment of the values still
    // carried into Out, the new call.
    void AppendCarried(QString& Out) const;

    const TemplateSet& FSet;
    const int FTarget;
    const bool FLossy;
    std::unique_ptr<EditionValues> FValues;
    ParamNamesCache FNames;
    StringInterner FIntern;
    int FSource = -1;
    CiteKind FKind = ckWeb;
    // The kind and language whose names the parameters' slots hold, or -1.
    int FSlotsKind = -1;
    int FSlotsLang = -1;
    QStringView FCall;
    qsizetype FNameStart = 0; // the template name as written, trimmed
    qsizetype FNameEnd = 0;
    CallLayout FLayout;             // reused from call to call
    std::vector<CallParam> FParams; // likewise
    std::vector<Edit> FEdits;
    std::vector<ParamSlot> FFallbacks; // places taken by values without their own
    std::vector<ParamLoss> FLosses;    // of the call at hand
    // Parameters of the call at hand kept in the hidden comment: key, value.
    std::vector<std::pair<QString, QString>> FCarried;
    QString FRestored; // " |name=value" for each carried value given back
};
