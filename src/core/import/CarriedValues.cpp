// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/CarriedValues.h"

#include <QRegularExpression>
#include <algorithm>

#include "citation/AuthorTable.h"
#include "citation/CitationRecord.h"
#include "citation/ParamNames.h"
#include "import/CallSplitter.h"
#include "text/TextUtil.h"
#include "text/WikiEscape.h"

using namespace Qt::StringLiterals;

namespace {

// Carries values that a template has no parameter for through a hidden wiki comment and reads them
// back. On the way out, Unwritten gathers the values, Comment turns them into text and InsertInto
// places that text in the rendered call. On the way in, TakeFrom locates a comment with
// FindAtLevel, cuts it out, lets Parse split its inside and passes each entry to Add, which sorts
// it into Fields or Rows. Both directions share Opening and Closing, so a change to either leaves
// comments written earlier unfound. Rows counts from 0, while the keys in the comment count from
// 1.
const QString Opening = u"<!-- citomat:"_s;
const QString Closing = u"-->"_s;

bool RowIsEmpty(const AuthorRow& Row) {
    return std::all_of(Row.begin(), Row.end(), [](const QString& C) { return C.isEmpty(); });
}

// True when the one text a joining template writes tells every row and part
// apart again: a single row with the name in one piece and no link.
bool JoinedTextIsWhole(const AuthorTable& Authors) {
    // Empty rows are not counted, so a table without names passes as whole, and the second filled
    // row already settles the answer.
    int Filled = 0;
    for (int R = 0; R < Authors.RecordCount(); ++R) {
        const AuthorRow& Row = Authors.Row(R);
        if (RowIsEmpty(Row))
            continue;
        if (++Filled > 1 || !Row[laFirst].isEmpty() || !Row[laLast].isEmpty() ||
            !Row[laLink].isEmpty())
            return false;
    }
    return true;
}

// Grows Rows as far as Row needs, leaving empty rows in a gap so that an index keeps standing for
// the same author. A cell set twice keeps the later value.
void PutCell(std::vector<AuthorRow>& Rows, int Row, AuthorPart Part, const QString& Value) {
    if (Rows.size() <= size_t(Row))
        Rows.resize(size_t(Row) + 1);
    Rows[size_t(Row)][Part] = Value;
}

} // namespace

bool CarriedValues::CanCarry(QStringView Value) {
    return !Value.contains(u"<!--"_s) && !Value.contains(Closing) && !Value.contains(u"--&gt;"_s);
}

CarriedValues CarriedValues::Unwritten(const CitationRecord& LangRec, const CitationRecord& Values,
                                       const AuthorTable& Authors) {
    CarriedValues Out;
    const QStringList& Labels = Values.Labels();
    // K indexes both records: in Values it gives the field's value, in LangRec the name the
    // edition uses for that field.
    for (qsizetype K = 0; K < Labels.size(); ++K) {
        const QString Value = TrimBlanks(Values.Values().at(K));
        if (!Value.isEmpty() &&
            (!LangRec.Writes(Labels.at(K)) || WrittenName(LangRec.Values().at(K)).isEmpty()))
            (CanCarry(Value) ? Out.Fields : Out.Left).append({Labels.at(K), Value});
    }
    for (const CitationRecord::NumberedValue& N : Values.MoreRows()) {
        const QString Value = TrimBlanks(N.Value);
        const QStringView Name = WrittenName(LangRec.Values().at(N.Label));
        if (!Value.isEmpty() &&
            (!LangRec.Writes(Labels.at(N.Label)) || NumberedName(Name, N.Row, false).isEmpty()))
            (CanCarry(Value) ? Out.Fields : Out.Left)
                .append({Labels.at(N.Label) + QString::number(N.Row), Value});
    }
    const bool Joined = LangRec.JoinsAuthors();
    if (Joined && JoinedTextIsWhole(Authors))
        return Out;
    // All cells are tested before the first one is stored, so one unfit cell leaves Rows empty
    // rather than half filled. The fields gathered above are returned either way.
    for (int R = 0; R < Authors.RecordCount(); ++R)
        for (const QString& Cell : Authors.Row(R))
            if (!CanCarry(Cell))
                return Out; // the rows stay as the joined text says them
    for (int R = 0; R < Authors.RecordCount(); ++R) {
        const AuthorRow& Row = Authors.Row(R);
        for (int P = laFirst; P <= laLink; ++P)
            if (!Row[P].isEmpty() && (Joined || WrittenName(LangRec.AuthorNames[P]).isEmpty()))
                PutCell(Out.Rows, R, AuthorPart(P), Row[P]);
    }
    return Out;
}

QString CarriedValues::Comment() const {
    if (IsEmpty())
        return QString();
    QString Out = Opening;
    const auto Add = [&Out](const QString& Key, const QString& Value, bool IsUrl) {
        Out += u" |"_s + Key + u'=' + EscapeValue(Value, IsUrl);
    };
    for (const Entry& E : Fields)
        Add(E.Key, E.Value, IsUrlLabel(E.Key));
    for (size_t R = 0; R < Rows.size(); ++R)
        for (int P = laFirst; P <= laLink; ++P)
            if (!Rows[R][P].isEmpty())
                Add(AuthorPartKey(AuthorPart(P)) + QString::number(R + 1), Rows[R][P], false);
    return Out + u' ' + Closing;
}

// Keeps the spacing before the braces: "{{x|a=b }}" becomes "{{x|a=b", a space, the comment and "
// }}". TakeFrom removes the comment with the one space before it, which gives the same call back.
QString CarriedValues::InsertInto(const QString& Call, const QString& Comment) {
    if (Comment.isEmpty() || !Call.endsWith(u"}}"_s))
        return Call;
    QString Head = Call.first(Call.size() - 2);
    const bool Spaced = Head.endsWith(u' ');
    if (Spaced)
        Head.chop(1);
    return Head + u' ' + Comment + (Spaced ? u" }}"_s : u"}}"_s);
}

// Text is expected without the call's own outer braces, as the importer passes it; with them, the
// depth at the call's own comment would be 1 and it would be skipped.
qsizetype CarriedValues::FindAtLevel(QStringView Text, qsizetype From) {
    for (qsizetype At = Text.indexOf(Opening, From); At >= 0; At = Text.indexOf(Opening, At + 1)) {
        // Only the call's own comment, not one of a citation nested in a value.
        qsizetype Depth = 0;
        // Counts from the start of Text even when From is later, since the depth depends on
        // everything before At. Braces count in pairs, so "{{{1}}}" adds one and takes one away.
        for (qsizetype I = 0; I + 1 < At; ++I)
            if (Text[I] == Text[I + 1] && (Text[I] == u'{' || Text[I] == u'}')) {
                Depth += Text[I] == u'{' ? 1 : -1;
                ++I;
            }
        if (Depth <= 0)
            return At;
    }
    return -1;
}

CarriedValues CarriedValues::TakeFrom(QString& Call) {
    CarriedValues Out;
    // A call converted more than once may hold a comment from each time.
    for (qsizetype Start = FindAtLevel(Call, 0); Start >= 0; Start = FindAtLevel(Call, Start)) {
        const qsizetype BodyStart = Start + Opening.size();
        const qsizetype End = Call.indexOf(Closing, BodyStart);
        if (End < 0)
            break;
        // Body is a copy, taken before the removal below shifts the text.
        const QString Body = Call.sliced(BodyStart, End - BodyStart);
        // The comment goes with the space put before it.
        const qsizetype From = Start > 0 && Call.at(Start - 1) == u' ' ? Start - 1 : Start;
        Call.remove(From, End + Closing.size() - From);
        // The search goes on where the comment stood, as the text after it has moved there.
        Start = From;
        for (const Entry& E : Parse(Body))
            Out.Add(E.Key, UnescapeValue(E.Value));
    }
    return Out;
}

QList<CarriedValues::Entry> CarriedValues::Parse(QStringView Body) {
    if (Body.startsWith(Opening))
        Body = Body.sliced(Opening.size());
    if (Body.endsWith(Closing))
        Body.chop(Closing.size());
    QList<Entry> Out;
    CallScanner Scan(Body);
    // For " |a=1 |last2=Doe " the first stop is the bar at 1; the next, at 6 with its "=" at 3,
    // gives key "a" and value "1". The last part ends at the text's size, so it is kept too.
    CallScanner::Stop Stop = Scan.Next(0, false);
    while (Stop.Kind == CallScanner::StopKind::Bar) {
        const qsizetype Begin = Stop.At + 1;
        Stop = Scan.Next(Begin, false);
        if (Stop.Equals < 0)
            continue;
        const QString Key = TrimBlanks(Body.sliced(Begin, Stop.Equals - Begin).toString());
        const QString Value =
            TrimBlanks(Body.sliced(Stop.Equals + 1, Stop.At - Stop.Equals - 1).toString());
        if (!Key.isEmpty() && !Value.isEmpty())
            Out.append({Key, Value});
    }
    return Out;
}

// "last3" gives the part for "last" and Row 2. "last", "last0" and "last03" do not match and leave
// Part and Row untouched. Four digits at most keep PutCell from growing Rows beyond 9999.
bool CarriedValues::IsAuthorKey(const QString& Key, AuthorPart& Part, int& Row) {
    static const QRegularExpression Numbered(
        u"^(first|last|author|authorlink)([1-9][0-9]{0,3})$"_s);
    const QRegularExpressionMatch M = Numbered.match(Key);
    if (!M.hasMatch())
        return false;
    for (int P = laFirst; P <= laLink; ++P)
        if (AuthorPartKey(AuthorPart(P)) == M.captured(1))
            Part = AuthorPart(P);
    Row = M.captured(2).toInt() - 1;
    return true;
}

// A field key that comes twice stays as two entries, in the order read.
void CarriedValues::Add(const QString& Key, const QString& Value) {
    AuthorPart Part = laFirst;
    int Row = 0;
    if (IsAuthorKey(Key, Part, Row))
        PutCell(Rows, Row, Part, Value);
    else
        Fields.append({Key, Value});
}
