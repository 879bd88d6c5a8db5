// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/CallRewriter.h"

#include <QRegularExpression>
#include <algorithm>

#include "citation/CitationRecord.h"
#include "citation/TemplateName.h"
#include "citation/TemplateSet.h"
#include "import/CallSplitter.h"
#include "import/CarriedValues.h"
#include "import/EditionValues.h"
#include "text/TextUtil.h"

using namespace Qt::StringLiterals;

StringInterner::InternEntry& StringInterner::Get(QStringView Text) {
    if (FEntries.size() * 2 >= FBuckets.size())
        Rehash();
    const size_t Mask = FBuckets.size() - 1;
    size_t B = qHash(Text) & Mask;
    for (; FBuckets[B] >= 0; B = (B + 1) & Mask)
        if (FEntries[size_t(FBuckets[B])].Text == Text)
            return FEntries[size_t(FBuckets[B])];
    FBuckets[B] = int(FEntries.size());
    FEntries.push_back({Text.toString(), false, {}, {}});
    return FEntries.back();
}

void StringInterner::Rehash() {
    FBuckets.assign(std::max<size_t>(64, FBuckets.size() * 2), -1);
    const size_t Mask = FBuckets.size() - 1;
    for (int E = 0; E < int(FEntries.size()); ++E) {
        size_t B = qHash(QStringView(FEntries[size_t(E)].Text)) & Mask;
        while (FBuckets[B] >= 0)
            B = (B + 1) & Mask;
        FBuckets[B] = E;
    }
}

namespace {

// A field or an author part and its row, as one number to sort by.
qint64 SlotKey(const ParamSlot& S) {
    const qint64 What = S.Label >= 0 ? S.Label : (1 << 20) + S.Part;
    return (What << 32) | qint64(S.Row);
}

bool SameSlot(const ParamSlot& A, const ParamSlot& B) {
    return A.Label == B.Label && A.Part == B.Part && A.Row == B.Row;
}

} // namespace

CallRewriter::CallRewriter(const TemplateSet& Set, int Target, bool Lossy)
    : FSet(Set), FTarget(Target), FLossy(Lossy) {
    FValues = std::make_unique<EditionValues>(Set);
}

CallRewriter::~CallRewriter() = default;

void CallRewriter::Convert(const QString& Call, QString& Out, CitationResult& R) {
    FLosses.clear();
    FEdits.clear();
    FFallbacks.clear();
    FCarried.clear();
    FRestored.clear();
    R.Outcome = Decide(Call, Out);
    if (!FLosses.empty())
        R.Losses = QList<ParamLoss>(FLosses.begin(), FLosses.end());
}

bool CallRewriter::Split(QStringView Call) {
    FParams.clear();
    FSlotsKind = -1;
    FCall = Call;
    if (!SplitCall(Call, FLayout))
        return false;
    FNameStart = FLayout.NameStart;
    FNameEnd = FLayout.NameEnd;
    for (const CallPart& P : FLayout.Params)
        FParams.push_back({P.Start, P.End, Call.sliced(P.NameStart, P.NameEnd - P.NameStart),
                           Call.sliced(P.ValueStart, P.ValueEnd - P.ValueStart), P.HasEquals,
                           ParamSlot()});
    return FNameEnd > FNameStart;
}

int CallRewriter::CountUnknown(CiteKind Kind, int Lang) {
    const ParamNames& N = FNames.Of(FSet.Rec(Kind, Lang));
    int Unknown = 0;
    // The slots stay: most calls are then read in the language counted last.
    for (CallParam& P : FParams)
        if (P.HasEquals) {
            P.Slot = N.Resolve(P.Name);
            Unknown += !P.Slot.Known();
        }
    FSlotsKind = Kind;
    FSlotsLang = Lang;
    return Unknown;
}

// Among the languages that share the template name for its first kind, the
// one that knows most of the parameters; the earlier one on a tie.
int CallRewriter::ChooseSource(const StringInterner::InternEntry& Entry) {
    const int Kind = Entry.Candidates.front().first;
    int Best = Entry.Candidates.front().second;
    if (Entry.Candidates.size() == 1 || Entry.Candidates[1].first != Kind)
        return Best; // one language has the name: nothing to compare
    int BestCount = -1;
    for (const auto& [K, L] : Entry.Candidates) {
        if (K != Kind)
            break;
        if (BestCount == 0)
            break; // nothing beats knowing every parameter
        if (BestCount < 0) {
            BestCount = CountUnknown(CiteKind(K), L);
            continue;
        }
        const int Count = CountUnknown(CiteKind(K), L);
        if (Count < BestCount) {
            Best = L;
            BestCount = Count;
        }
    }
    return Best;
}

// Among the kinds one language writes with the same template (a journal
// article and a book both as Literatur, say), the one that knows most of the
// parameters; a journal only when the journal is named.
CiteKind CallRewriter::ChooseKind(const StringInterner::InternEntry& Entry, int Lang) {
    int Kinds = 0;
    for (const auto& [K, L] : Entry.Candidates)
        Kinds += L == Lang;
    CiteKind Best = CiteKind(Entry.Candidates.front().first);
    if (Kinds < 2)
        return Best;
    int BestScore = -1;
    for (const auto& [K, L] : Entry.Candidates) {
        if (L != Lang)
            continue;
        const CitationRecord& Rec = FSet.Rec(CiteKind(K), Lang);
        int Score = 2 * CountUnknown(CiteKind(K), Lang);
        if (K == ckJournal) {
            const int Journal = Rec.LabelIndex(u"journal"_s);
            const ParamNames& N = FNames.Of(Rec);
            const bool Named = std::any_of(FParams.begin(), FParams.end(), [&](const CallParam& P) {
                return !P.Value.isEmpty() && N.Resolve(P.Name).Label == Journal;
            });
            Score += Named ? 0 : 1;
        }
        if (BestScore < 0 || Score < BestScore) {
            Best = CiteKind(K);
            BestScore = Score;
        }
    }
    return Best;
}

QStringView CallRewriter::TargetName(const CitationRecord& Target, const ParamSlot& S) {
    return WrittenName(S.Label >= 0 ? Target.Values().at(S.Label)
                                    : Target.AuthorNames[size_t(S.Part)]);
}

// Where a value goes when the target has no parameter of its own for it: the
// page into the pages parameter and back, a bare year into the date, a list
// of authors into the author parameter; only into a place no other parameter
// of the call fills.
bool CallRewriter::Fallback(const CitationRecord& Target, const CallParam& P, ParamSlot& Dest) {
    if (P.Slot.Label < 0 || P.Slot.Row != 0)
        return false;
    const QString& Label = Target.Labels().at(P.Slot.Label);
    ParamSlot To;
    To.Row = 0;
    if (Label == u"page"_s)
        To.Label = Target.LabelIndex(u"pages"_s);
    else if (Label == u"pages"_s)
        To.Label = Target.LabelIndex(u"page"_s);
    else if (Label == u"year"_s)
        To.Label = Target.LabelIndex(u"date"_s);
    else if (Label == u"vauthors"_s)
        To.Part = laAuthor;
    if (!To.Known() || TargetName(Target, To).isEmpty())
        return false;
    for (const CallParam& Other : FParams) {
        const bool Fills = To.Part >= 0 ? Other.Slot.Part >= 0 : SameSlot(Other.Slot, To);
        if (Fills && Other.HasEquals && !Other.Value.isEmpty())
            return false;
    }
    for (const ParamSlot& Used : FFallbacks)
        if (SameSlot(Used, To))
            return false;
    FFallbacks.push_back(To);
    Dest = To;
    return true;
}

// A link marked as working needs no word in a template that has none for the
// link's state: the target shows every link as working.
bool CallRewriter::LiveStatus(const CitationRecord& Target, const CallParam& P) {
    if (P.Slot.Label < 0 || Target.Labels().at(P.Slot.Label) != u"urlstatus"_s)
        return false;
    static const QStringList Live{u"live"_s, u"no"_s, u"non"_s, u"nee"_s, u"não"_s, u"nein"_s};
    return Live.contains(P.Value.trimmed().toString(), Qt::CaseInsensitive);
}

void CallRewriter::Rename(const CallParam& P, const QString& Name) {
    const qsizetype At = P.Name.utf16() - FCall.utf16();
    FEdits.push_back({At, At + P.Name.size(), Name});
}

void CallRewriter::Revalue(const CallParam& P, const QString& Value) {
    const qsizetype At = P.Value.utf16() - FCall.utf16();
    FEdits.push_back({At, At + P.Value.size(), Value});
}

QString CallRewriter::TargetValue(const QString& Label, const CallParam& P) {
    bool Unread = false;
    const QString Value = FValues->Adapt(Label, P.Value, FSource, FTarget, &Unread);
    if (Unread)
        Lose(LossKind::DateUnread, P.Name); // kept as written; the report names it
    return Value;
}

// A target with one parameter for all authors takes every author row there, in
// the place of the first author parameter.
void CallRewriter::RewriteAuthors(const CitationRecord& Target, bool& Blocked) {
    std::vector<AuthorRow> Rows;
    const CallParam* First = nullptr;
    for (const CallParam& P : FParams) {
        if (!P.HasEquals || P.Slot.Part < 0 || !P.Slot.Placed())
            continue;
        if (size_t(P.Slot.Row) >= Rows.size())
            Rows.resize(size_t(P.Slot.Row) + 1);
        if (!P.Value.isEmpty())
            Rows[size_t(P.Slot.Row)][size_t(P.Slot.Part)] = P.Value.toString();
        if (!First)
            First = &P;
        else
            Drop(P);
    }
    if (!First)
        return;
    QStringList Names;
    for (const AuthorRow& Row : Rows) {
        const QString Name = JoinedName(Row);
        if (!Name.isEmpty())
            Names.append(Name);
    }
    if (Names.isEmpty()) {
        Drop(*First);
        return;
    }
    const QString Joined = Names.join(u", "_s);
    const QString Name = NumberedName(WrittenName(Target.AuthorNames[laAuthor]), 1, true);
    if (Name.isEmpty()) {
        Blocked = true;
        Lose(LossKind::NoTargetName, First->Name);
        return;
    }
    if (First->Name != Name)
        Rename(*First, Name);
    if (First->Value != Joined)
        Revalue(*First, Joined);
}

CitationOutcome CallRewriter::Decide(const QString& Call, QString& Out) {
    if (!Split(Call)) {
        Lose(LossKind::Unreadable);
        return CitationOutcome::Kept;
    }
    const QString& Name = Intern(FCall.sliced(FNameStart, FNameEnd - FNameStart));
    StringInterner::InternEntry& Entry = FIntern.Get(Name);
    if (!Entry.Looked) {
        // Looked up once per name: which kinds and languages have it.
        Entry.Looked = true;
        Entry.Key = TemplateNameKey(Name, FSet.NamespacePrefixes());
        for (int K = 0; K < CiteKindCount; ++K) {
            const RecordList& Recs = FSet.Records(CiteKind(K));
            for (size_t I = 0; I < Recs.size(); ++I)
                if (Recs[I]->HasTemplateKey(Entry.Key))
                    Entry.Candidates.push_back({K, int(I)});
        }
    }
    const QString NameKey = Entry.Key; // Entry may move as more is interned
    if (Entry.Candidates.empty()) {
        Lose(LossKind::Unreadable);
        return CitationOutcome::Kept;
    }
    FSource = ChooseSource(Entry);
    FKind = ChooseKind(Entry, FSource);
    const CitationRecord& Target = FSet.Rec(FKind, FTarget);
    if (Target.TemplateNames().isEmpty()) {
        Lose(LossKind::NoTemplate);
        return CitationOutcome::Kept;
    }
    const CitationRecord& SourceRec = FSet.Rec(FKind, FSource);
    const ParamNames& Source = FNames.Of(SourceRec);
    const ParamNames& TargetNames = FNames.Of(Target);
    if (FSlotsKind != FKind || FSlotsLang != FSource)
        for (CallParam& P : FParams)
            if (P.HasEquals)
                P.Slot = Source.Resolve(P.Name);
    // Into another language, what an earlier conversion kept in the hidden
    // comment goes back into parameters where the target has them.
    if (FSource != FTarget)
        TakeCarried();

    // Parameters that feed one field: the wiki keeps the last, so two values
    // that differ cannot both be carried over, and an empty one beside a
    // filled one carries nothing.
    std::vector<bool> Empty(FParams.size(), false);
    {
        QVarLengthArray<std::pair<qint64, int>, 64> Keys;
        for (int I = 0; I < int(FParams.size()); ++I)
            if (FParams[size_t(I)].HasEquals && FParams[size_t(I)].Slot.Placed())
                Keys.append({SlotKey(FParams[size_t(I)].Slot), I});
        std::sort(Keys.begin(), Keys.end());
        for (qsizetype A = 0; A < Keys.size();) {
            qsizetype B = A;
            int Filled = -1;
            while (B < Keys.size() && Keys[B].first == Keys[A].first) {
                const CallParam& P = FParams[size_t(Keys[B].second)];
                if (P.Value.isEmpty()) {
                    Empty[size_t(Keys[B].second)] = true;
                } else if (Filled < 0) {
                    Filled = Keys[B].second;
                } else if (FParams[size_t(Filled)].Value != P.Value) {
                    Lose(LossKind::Overwritten, FParams[size_t(Filled)].Name);
                }
                ++B;
            }
            if (Filled < 0) // all empty: the first stays like any empty parameter
                Empty[size_t(Keys[A].second)] = false;
            A = B;
        }
    }
    bool Blocked = !FLosses.empty();

    const bool SameLang = FSource == FTarget;
    const bool JoinAuthors = !SameLang && Target.JoinsAuthors();
    auto LoseParam = [&](LossKind Kind, const CallParam& P) {
        // A parameter without a name is reported by the start of what it holds
        // (an unclosed comment can make it the rest of the article).
        if (P.HasEquals || P.Value.size() <= 40)
            Lose(Kind, P.HasEquals ? P.Name : P.Value);
        else
            Lose(Kind, QString(P.Value.first(40) + u'…'));
        Blocked = true;
        Drop(P); // only ever used when losses are allowed
    };
    for (size_t I = 0; I < FParams.size(); ++I) {
        const CallParam& P = FParams[I];
        if (!P.HasEquals) {
            // A positional parameter: no field takes it.
            if (!P.Value.isEmpty())
                LoseParam(LossKind::Unplaced, P);
            continue;
        }
        // Into another language an empty parameter that carries nothing goes;
        // in its own language the citation stays as written.
        if (!P.Slot.Placed()) {
            if (!P.Value.isEmpty())
                LoseParam(LossKind::Unplaced, P);
            else if (!SameLang)
                Drop(P);
            continue;
        }
        if (Empty[I]) {
            if (!SameLang)
                Drop(P);
            continue;
        }
        if (P.Slot.Part >= 0 && JoinAuthors)
            continue;
        // In its own language a citation keeps every name the template
        // accepts; into another, it takes the names the target writes.
        QString NewName;
        ParamSlot Dest = P.Slot;
        if (!SameLang || !SameSlot(TargetNames.Resolve(P.Name), P.Slot)) {
            QStringView Written = TargetName(Target, Dest);
            if (Written.isEmpty() && !P.Value.isEmpty()) {
                if (Fallback(Target, P, Dest)) {
                    Written = TargetName(Target, Dest);
                } else if (LiveStatus(Target, P)) {
                    Drop(P);
                    continue;
                }
            }
            NewName = NumberedName(Written, Dest.Row + 1, Dest.Part >= 0);
            if (NewName == P.Name) {
                NewName.clear();
            } else if (Written.isEmpty() || NewName.isEmpty()) {
                if (P.Value.isEmpty())
                    Drop(P);
                else if (!Carry(SourceRec, P))
                    LoseParam(LossKind::NoTargetName, P);
                continue;
            }
        }
        if (Dest.Part >= 0 && !P.Value.isEmpty()) {
            const int Limit = Dest.Part == laAuthor ? Target.author_num
                              : Dest.Part == laLink ? CitationRecord::NoLimit
                                                    : Target.last_num;
            if (Dest.Row + 1 > Limit) {
                LoseParam(LossKind::AuthorLimit, P);
                continue;
            }
        }
        if (!NewName.isEmpty())
            Rename(P, NewName);
        if (!SameLang && Dest.Label >= 0 && !P.Value.isEmpty()) {
            // Only dates, months and languages have forms of their own.
            const QString& Label = Target.Labels().at(Dest.Label);
            if (IsDateLabel(Label) || Label == u"month"_s || Label == u"language"_s) {
                const QString Value = TargetValue(Label, P);
                if (Value != P.Value)
                    Revalue(P, Value);
            }
        }
    }
    if (JoinAuthors)
        RewriteAuthors(Target, Blocked);
    RestoreCarried(Target);
    if (Blocked && !FLossy)
        return CitationOutcome::Kept;

    if (!Target.HasTemplateKey(NameKey))
        FEdits.push_back({FNameStart, FNameEnd, Target.TemplateNames().first()});
    std::sort(FEdits.begin(), FEdits.end(),
              [](const Edit& A, const Edit& B) { return A.Start < B.Start; });
    Out.resize(0); // keeps its memory for the next call
    Out.reserve(Call.size() + 16);
    qsizetype Pos = 0;
    for (const Edit& E : FEdits) {
        if (E.Start < Pos)
            continue; // inside a parameter already dropped
        Out.append(FCall.sliced(Pos, E.Start - Pos));
        Out.append(E.Text);
        Pos = E.End;
    }
    Out.append(FCall.sliced(Pos));
    AppendCarried(Out);
    return Blocked ? CitationOutcome::Lossy : CitationOutcome::Converted;
}

bool CallRewriter::Carry(const CitationRecord& Source, const CallParam& P) {
    // A comment cannot hold another, nor a value that would end it.
    if (!CarriedValues::CanCarry(P.Value))
        return false;
    QString Key = P.Slot.Label >= 0 ? Source.Labels().at(P.Slot.Label)
                                    : AuthorPartKey(AuthorPart(P.Slot.Part));
    if (P.Slot.Part >= 0 || P.Slot.Row > 0)
        Key += QString::number(P.Slot.Row + 1);
    FCarried.push_back({std::move(Key), P.Value.toString()});
    Lose(LossKind::Carried, P.Name);
    Drop(P);
    return true;
}

void CallRewriter::TakeCarried() {
    if (FParams.empty())
        return;
    // Conversion and translation write the comment at the end of the last
    // parameter's value.
    CallParam& P = FParams.back();
    if (!P.Value.endsWith(u"-->"_s))
        return;
    const qsizetype At = CarriedValues::FindAtLevel(P.Value, 0);
    if (At < 0)
        return;
    const QStringView Comment = P.Value.sliced(At);
    for (CarriedValues::Entry& E : CarriedValues::Parse(Comment))
        FCarried.push_back({std::move(E.Key), std::move(E.Value)});
    // The comment goes; what is still carried comes back in one at the end.
    const qsizetype End = P.Value.utf16() + P.Value.size() - FCall.utf16();
    P.Value = TrimBlanksView(P.Value.first(At));
    const qsizetype Start = P.Value.utf16() + P.Value.size() - FCall.utf16();
    FEdits.push_back({Start, End, QString()});
}

void CallRewriter::RestoreCarried(const CitationRecord& Target) {
    static const QRegularExpression Numbered(u"^(.+?)([1-9][0-9]{0,3})$"_s);
    for (auto It = FCarried.begin(); It != FCarried.end();) {
        // Only fields: the parts of joined names stay until read back.
        AuthorPart Part;
        int Row = 0;
        int Label = Target.LabelIndex(It->first);
        if (Label < 0 && !CarriedValues::IsAuthorKey(It->first, Part, Row))
            if (const QRegularExpressionMatch M = Numbered.match(It->first); M.hasMatch()) {
                Label = Target.LabelIndex(M.captured(1));
                Row = M.captured(2).toInt() - 1;
            }
        ParamSlot Slot;
        Slot.Label = Label;
        Slot.Row = Row;
        const QStringView Written = Label >= 0 ? TargetName(Target, Slot) : QStringView();
        const QString Name = Written.isEmpty() ? QString() : NumberedName(Written, Row + 1, false);
        // The source and target records are of one kind: their slots agree.
        const bool Taken = std::any_of(FParams.begin(), FParams.end(), [&](const CallParam& P) {
            return P.HasEquals && !P.Value.isEmpty() && SameSlot(P.Slot, Slot);
        });
        if (Name.isEmpty() || Taken || !Target.Writes(Target.Labels().at(Label))) {
            ++It;
            continue;
        }
        QString Value = It->second;
        const QString& Lab = Target.Labels().at(Label);
        if (IsDateLabel(Lab) || Lab == u"month"_s || Lab == u"language"_s)
            Value = FValues->Adapt(Lab, Value, FSource, FTarget);
        FRestored += u" |"_s + Name + u'=' + Value;
        It = FCarried.erase(It);
    }
}

void CallRewriter::AppendCarried(QString& Out) const {
    if (!FRestored.isEmpty()) {
        // After the last value, before the space or line break that closes the call.
        qsizetype At = Out.size() - 2;
        while (At > 0 && Out.at(At - 1).isSpace())
            --At;
        Out.insert(At, FRestored);
    }
    if (FCarried.empty())
        return;
    QString Comment = u"<!-- citomat:"_s;
    for (const auto& [Key, Value] : FCarried)
        Comment += u" |"_s + Key + u'=' + Value;
    Comment += u" -->"_s;
    // Before the closing braces, set off by a space as the call's own spacing allows.
    const qsizetype At = Out.size() - 2;
    const bool Spaced = At > 0 && Out.at(At - 1).isSpace();
    Out.insert(At, Spaced ? QString(Comment + u' ') : QString(u' ' + Comment));
}
