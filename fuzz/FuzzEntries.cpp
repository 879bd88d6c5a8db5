// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzEntries.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringList>
#include <array>
#include <climits>
#include <memory>
#include <vector>

#include "base/CitomatError.h"
#include "citation/AuthorTable.h"
#include "citation/CitationRecord.h"
#include "citation/RefTag.h"
#include "citation/TemplateSet.h"
#include "convert/ArticleConversion.h"
#include "convert/CitationFinder.h"
#include "files/TypedIniFile.h"
#include "import/CallSplitter.h"
#include "import/CitationImport.h"
#include "text/TextEncoding.h"
#include "text/TextUtil.h"

using namespace Qt::StringLiterals;

namespace CitomatFuzz {

namespace {

// Runs raw input bytes through the template file store, the template set, citation import, article
// conversion, text decoding and reference tags, and checks what must hold whatever the input is.
// Each Run function turns its bytes into text or a store, drives the code and passes its
// expectations to Check, which throws EFuzzCheck with a message at the first that fails. Most
// checks compare two ways to one result: written and read back, UTF-8 and UTF-16, once and twice.
// The import and finder runs take their first byte as settings and share one built-in template
// set, while RunTemplateSet builds its set from the input. Targets pairs each run with a name.
void Check(bool Ok, const char* What) {
    if (!Ok)
        throw EFuzzCheck(What);
}

// The input as a byte array, without a copy.
QByteArray Bytes(QByteArrayView Data) {
    // The array points into Data's memory, so it must not be used once the input is gone.
    return QByteArray::fromRawData(Data.data(), Data.size());
}

// The input decoded as a file would be.
QString FileText(QByteArrayView Data) {
    return DecodeText(Bytes(Data)).Text;
}

// Decodes strict UTF-8, a leading U+FEFF kept; false when Data is not UTF-8.
bool StrictUtf8(QByteArrayView Data, QString& Text) {
    // Stateless makes a sequence cut off at the end an error instead of a remainder kept for a
    // next call. ConvertInitialBom keeps a leading mark as a character, so that positions in the
    // bytes and in the text can still be matched one to one.
    QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    // The conversion runs in this assignment, so hasError says something only after it.
    Text = Decoder(Data);
    return !Decoder.hasError();
}

// What WriteString stores for a name or a value.
QString OneLine(QString S) {
    // The pair goes first: "a\r\nb" must become "a b" with one blank, where replacing the single
    // characters first would give two.
    S.replace(u"\r\n"_s, u" "_s);
    S.replace(u'\r', u' ');
    S.replace(u'\n', u' ');
    return S;
}

// The lines of Text, at most Max of them, trimmed.
QStringList Lines(const QString& Text, qsizetype Max) {
    QStringList Result;
    qsizetype Start = 0;
    // Each CR and each LF ends a line, so "a\r\nb" gives "a", an empty line and "b". A break at
    // the very end adds no empty line, and an empty text gives an empty list.
    while (Start < Text.size() && Result.size() < Max) {
        qsizetype End = Start;
        while (End < Text.size() && Text.at(End) != u'\r' && Text.at(End) != u'\n')
            ++End;
        Result.append(TrimBlanks(Text.mid(Start, End - Start)));
        Start = End + 1;
    }
    return Result;
}

// Adds S unless the list is full or has it already. The limit bounds the nested loops over
// sections and keys in RunIni; the comparison is case-sensitive, so two spellings of a name are
// both asked for.
void AddOnce(QStringList& List, const QString& S, qsizetype Max) {
    if (List.size() < Max && !List.contains(S))
        List.append(S);
}

// Empty value records of every kind, and the table their authors go to.
struct FuzzValues {
    std::array<std::unique_ptr<CitationRecord>, CiteKindCount> Owned;
    // Plain pointers into Owned, indexed by kind, in the form ImportCitation takes; they are good
    // only while this object lives.
    ValueRecords Records{};
    AuthorTable Authors;

    FuzzValues() {
        for (int K = 0; K < CiteKindCount; ++K) {
            Owned[size_t(K)] = NewRecord(CiteKind(K));
            Records[size_t(K)] = Owned[size_t(K)].get();
        }
    }
    // Looks at the labelled values and at every author cell of PreGrid. One non-empty string in
    // either is enough to make the record count as used.
    bool Empty(CiteKind Kind) const {
        const CitationRecord& V = *Records[size_t(Kind)];
        for (const QString& S : V.Values())
            if (!S.isEmpty())
                return false;
        for (const AuthorRow& Row : V.PreGrid)
            for (const QString& Cell : Row)
                if (!Cell.isEmpty())
                    return false;
        return true;
    }
};

// Renders value record V of Kind in language Lang; empty when the language has no
// template name for the kind.
QString Render(const TemplateSet& Set, CiteKind Kind, int Lang, FuzzValues& Values) {
    // Moves the authors from the record's PreGrid into the shared table, attaches the table and
    // renders with the language's own record. Values supplies the data, Set the template.
    CitationRecord& V = *Values.Records[size_t(Kind)];
    PreGridToTable(V, Values.Authors);
    Check(Values.Authors.RecordCount() <= PreGridRows, "PreGridToTable: at most nine rows");
    V.SetDataSet(&Values.Authors);
    QString Out;
    // Both directions are checked: a finished rendering needs a template name, and IndexError is
    // accepted only where there is none. In that case Out stays empty, which callers take as
    // nothing to import.
    try {
        Out = Set.Rec(Kind, Lang).Render(V);
        Check(!Set.Rec(Kind, Lang).TemplateNames().isEmpty(), "Render: rendered without a name");
    } catch (const IndexError&) {
        Check(Set.Rec(Kind, Lang).TemplateNames().isEmpty(), "Render: refused with a name");
    }
    // Authors is declared after Owned and so destroyed before it; detaching the table keeps the
    // record from pointing at one that is gone.
    V.SetDataSet(nullptr);
    return Out;
}

// The import of Text, with the checks that hold for any text.
ImportResult Import(const TemplateSet& Set, int Current, const QString& Text, FuzzValues& Values) {
    const ImportResult R = ImportCitation(Set, Current, Text, Values.Records);
    Check(!R.HasName || R.HadRefTag, "ImportCitation: a name without a reference tag");
    // Kind and source language are checked only for a match, since callers use them as indexes
    // only then.
    if (R.Matched) {
        Check(int(R.Kind) >= 0 && int(R.Kind) < CiteKindCount, "ImportCitation: kind out of range");
        Check(R.SourceLang >= 0 && R.SourceLang < Set.LangCount(),
              "ImportCitation: source language out of range");
        Check(!Set.Rec(R.Kind, R.SourceLang).TemplateNames().isEmpty(),
              "ImportCitation: a source language without template names");
    }
    // Values and labels are parallel lists, so an import must leave them equally long in every
    // record, matched or not.
    for (int K = 0; K < CiteKindCount; ++K) {
        const CitationRecord& V = *Values.Records[size_t(K)];
        Check(V.Values().size() == V.Labels().size(), "ImportCitation: values and labels differ");
    }
    return R;
}

// Loads the set at the first call and keeps it for the life of the process. If the loading throws,
// the static stays uninitialised and the next call tries again.
const TemplateSet& DefaultSet() {
    static const TemplateSet Set = [] {
        TemplateSet S;
        const TypedIniFile Ini(u":/data/Templates.ini"_s);
        // A resource that cannot be read must stop the run here, or it would pass for a template
        // file without languages.
        if (!Ini.LoadError().isEmpty() || !Ini.SectionExists(u"Languages"_s))
            throw EFuzzCheck("the built-in template file cannot be read");
        S.Load(Ini);
        return S;
    }();
    return Set;
}

// UTF-16 position of each byte offset of valid UTF-8 that starts a character,
// -1 inside one; one more entry for the end.
std::vector<qsizetype> Utf16Offsets(QByteArrayView Utf8) {
    // For a one-byte, a two-byte and a four-byte character in a row the map is 0, 1, -1, 2, -1,
    // -1, -1, 4: seven bytes and the entry for the end.
    std::vector<qsizetype> Map(size_t(Utf8.size()) + 1, -1);
    qsizetype U = 0;
    for (qsizetype I = 0; I < Utf8.size();) {
        const auto B = static_cast<unsigned char>(Utf8[I]);
        // The length is read from the lead byte alone, which is right only for valid UTF-8; the
        // caller makes sure of that first.
        const qsizetype Length = B < 0x80 ? 1 : B < 0xE0 ? 2 : B < 0xF0 ? 3 : 4;
        Map[size_t(I)] = U;
        // A four-byte character lies beyond U+FFFF and takes a surrogate pair, two units, in
        // UTF-16.
        U += Length == 4 ? 2 : 1;
        I += Length;
    }
    Map[size_t(Utf8.size())] = U;
    return Map;
}

// True when no template name of language Lang serves two kinds.
bool KindsHaveOwnNames(const TemplateSet& Set, int Lang) {
    QHash<QString, int> Kinds;
    for (int K = 0; K < CiteKindCount; ++K) {
        for (const QString& Name : Set.Rec(CiteKind(K), Lang).TemplateNames()) {
            const QString Key = Name.toLower();
            // A name not seen before yields the default K and passes, as does a name repeated
            // within one kind. Only a name stored under another kind differs. Names are compared
            // in lower case.
            if (Kinds.value(Key, K) != K)
                return false;
            Kinds.insert(Key, K);
        }
    }
    return true;
}

void CheckCalls(const QList<CitationCall>& Calls, qsizetype Size) {
    for (qsizetype K = 0; K < Calls.size(); ++K) {
        const CitationCall& C = Calls.at(K);
        // Four is the room for the opening and the closing braces; the name must lie between them.
        Check(C.Start >= 0 && C.Start + 4 <= C.End && C.End <= Size, "Find: call out of bounds");
        Check(C.NameStart >= C.Start + 2 && C.NameLength > 0 &&
                  C.NameStart + C.NameLength <= C.End - 2,
              "Find: name outside its call");
        // Starts rise strictly, so no two calls begin at the same place and an outer call comes
        // before those inside it.
        Check(K == 0 || Calls.at(K - 1).Start < C.Start, "Find: calls not ordered by start");
        // Parent is an index into the same list, negative for a call that stands in no other. A
        // parent starts earlier, so its index is smaller than K.
        if (C.Parent >= 0) {
            const CitationCall& P = Calls.at(C.Parent);
            Check(C.Parent < K && P.Start < C.Start && C.End <= P.End,
                  "Find: a parent that does not hold its call");
        }
    }
}

void CheckReport(const ConvertReport& R, qsizetype Calls, bool Lossy) {
    Check(R.Found == Calls && R.Citations.size() == Calls, "Convert: not every call reported");
    // Each call ends in exactly one of the three outcomes, so their counts must sum to the number
    // found.
    Check(R.Converted + R.Kept + R.Lossy == R.Found, "Convert: counts do not add up");
    Check(Lossy || R.Lossy == 0, "Convert: lossy rewrite without the option");
    for (const CitationResult& C : R.Citations) {
        Check(C.Line >= 1, "Convert: line numbers start at 1");
        // A rewrite that lost something may not be reported as Converted.
        Check(C.Outcome != CitationOutcome::Converted || C.Losses.isEmpty(),
              "Convert: converted with losses");
    }
}

} // namespace

// Loads the text into a store and asks it for names taken from the text itself, so that many
// lookups hit. Reading is checked first, then the round trip through ToText, and the writes come
// last because they change the store that the round trip is compared with.
void RunIni(QByteArrayView Data) {
    const QString Text = FileText(Data);
    TypedIniFile Ini{QString()};
    Ini.SetText(Text);

    // Names to ask for: the sections and keys the text has, and the loader's.
    QStringList Sections{u"Languages"_s};
    QStringList Keys{u"LangsCount"_s};
    QStringList ListNames{u"Langs"_s};
    const QStringList All = Lines(Text, 256);
    for (const QString& L : All) {
        // The size test also protects front and back, which must not be called on the empty lines
        // that Lines can return.
        if (L.size() >= 2 && L.front() == u'[' && L.back() == u']') {
            AddOnce(Sections, TrimBlanks(L.mid(1, L.size() - 2)), 12);
        } else if (const qsizetype Eq = L.indexOf(u'='); Eq >= 0) {
            const QString Key = TrimBlanks(L.left(Eq));
            AddOnce(Keys, Key, 12);
            // A key such as "LangsCount" announces a string list named "Langs", so the five
            // letters of the ending are cut off to get a name for ReadStrings.
            if (Key.endsWith(u"Count"_s, Qt::CaseInsensitive))
                AddOnce(ListNames, Key.chopped(5), 3);
        }
    }
    const int Limits[] = {INT_MIN, -1, 0, 1, 255, INT_MAX};
    // The last byte picks both limits, the remainder by six giving the lower and the next base-six
    // digit the upper. A value of 8 gives 0 and -1, a lower limit above the upper one; all 36
    // pairs can occur.
    const unsigned Pick = Data.isEmpty() ? 0 : static_cast<unsigned char>(Data.back());
    const int LimInf = Limits[Pick % 6], LimSup = Limits[(Pick / 6) % 6];

    for (const QString& S : Sections) {
        for (const QString& K : Keys) {
            // The control character is a marker default: getting it back shows that nothing was
            // stored, which an empty default could not tell from an empty value.
            const bool Exists = Ini.ValueExists(S, K);
            Check(Exists || Ini.ReadString(S, K, u"\x01"_s) == u"\x01"_s,
                  "ReadString: a value for a missing key");
            // Reading with two different defaults shows whether a number was stored: either both
            // defaults come back, or both calls give the same number. A stored 7 gives 7 twice and
            // passes as well.
            const int A = Ini.ReadInteger(S, K, 7), B = Ini.ReadInteger(S, K, -7);
            Check(Exists || (A == 7 && B == -7), "ReadInteger: a number for a missing key");
            Check((A == 7 && B == -7) || A == B, "ReadInteger: the default mixed into a number");
            Check(Ini.ReadBool(S, K, false) == (Ini.ReadInteger(S, K, 0) != 0),
                  "ReadBool: not the integer's truth");
            // With crossed limits the upper one wins: limits of 1 and 0 must give 0.
            const int V = Ini.ReadIntegerLims(S, K, 3, LimInf, LimSup);
            Check(LimInf > LimSup ? V == LimSup : V >= LimInf && V <= LimSup,
                  "ReadIntegerLims: outside the limits");
        }
        for (const QString& Name : ListNames) {
            QStringList Strings;
            Ini.ReadStrings(S, Name, Strings);
            // The count comes from the file and may be negative or huge, so the list's length must
            // be that count brought into the range from 0 to MaxStringsCount.
            Check(Strings.size() == qBound(0, Ini.ReadInteger(S, Name + u"Count"_s, 0),
                                           TypedIniFile::MaxStringsCount),
                  "ReadStrings: not the stored count");
        }
    }

    // The text written reads back as the same store.
    const QString Written = Ini.ToText();
    TypedIniFile Again{QString()};
    Again.SetText(Written);
    // ToText must already be in its final form: reading it and writing it again may not change a
    // character.
    Check(Again.ToText() == Written, "ToText: the written text reads back differently");
    for (const QString& S : Sections)
        for (const QString& K : Keys)
            Check(Again.ReadString(S, K, u"\x01"_s) == Ini.ReadString(S, K, u"\x01"_s),
                  "ToText: a value reads back differently");

    // Writes are read back as written, on one line.
    for (qsizetype I = 0; I < qMin<qsizetype>(4, Sections.size() * Keys.size()); ++I) {
        // The section changes fastest: with two sections and three keys the four rounds use both
        // sections with the first key, then both with the second.
        const QString& S = Sections.at(I % Sections.size());
        const QString& K = Keys.at(I / Sections.size() % Keys.size());
        // Each value has a line break in its middle, LF in even rounds and CRLF in odd ones, to
        // show that it is stored on one line. Past the last line, value gives an empty string.
        const QString Value = All.value(I) + (I % 2 ? u"\r\n"_s : u"\n"_s) + All.value(I + 1);
        Ini.WriteString(S, K, Value);
        Check(Ini.ReadString(S, K, QString()) == OneLine(Value), "WriteString: not read back");
        // The numbers run from -2 to 1, so negative values and zero are covered, and each
        // overwrites the text just stored.
        Ini.WriteInteger(S, K, int(I) - 2);
        Check(Ini.ReadInteger(S, K, 99) == int(I) - 2, "WriteInteger: not read back");
        Ini.DeleteKey(S, K);
    }
    if (!Sections.isEmpty() && !ListNames.isEmpty()) {
        const QStringList Strings = All.mid(0, 3);
        Ini.WriteStrings(Sections.last(), ListNames.last(), Strings);
        QStringList Read;
        Ini.ReadStrings(Sections.last(), ListNames.last(), Read);
        QStringList Expected;
        for (const QString& S : Strings)
            Expected.append(OneLine(S));
        Check(Read == Expected, "WriteStrings: not read back");
    }
    // After one round, writing and reading settle.
    TypedIniFile Once{QString()}, Twice{QString()};
    // After the writes, one round of changes is allowed: only the text of the second store has to
    // equal that of the first, unlike the stricter check before the writes.
    Once.SetText(Ini.ToText());
    const QString Settled = Once.ToText();
    Twice.SetText(Settled);
    Check(Twice.ToText() == Settled, "ToText: does not settle after writes");
}

// Takes the whole input as a template file. Any text has to load, if only to a set without
// languages, and whatever was loaded must render, import, be found in an article and convert.
void RunTemplateSet(QByteArrayView Data) {
    TypedIniFile Ini{QString()};
    Ini.SetText(FileText(Data));
    TemplateSet Set;
    Set.Load(Ini);
    const int Langs = Set.LangCount();
    Check(Set.LangCodes().size() == Langs && Set.MonthLists().size() == Langs,
          "Load: lists of different lengths");
    for (int K = 0; K < CiteKindCount; ++K)
        Check(Set.Records(CiteKind(K)).size() == size_t(Langs), "Load: records missing");
    // LangCount is the first index past the end, so Rec must throw IndexError. Returning normally
    // leads to the failing Check.
    try {
        Set.Rec(ckWeb, Langs);
        Check(false, "Rec: no error past the end");
    } catch (const IndexError&) {
    }

    // Each of the first languages renders and reads back a citation of each kind.
    const int Used = qMin(Langs, 6);
    QString Article = u"Text.\n"_s;
    for (int L = 0; L < Used; ++L) {
        // The input may give several languages the same code; the first of them is found, so the
        // index can be smaller than L but never larger.
        const int At = Set.IndexOfCode(Set.LangCodes().at(L));
        Check(At >= 0 && At <= L, "IndexOfCode: not the first language with the code");
        for (int K = 0; K < CiteKindCount; ++K) {
            const CiteKind Kind = CiteKind(K);
            const CitationRecord& R = Set.Rec(Kind, L);
            Check(R.Values().size() == R.Labels().size(), "Load: values and labels differ");
            R.Help();
            FuzzValues Values;
            CitationRecord& V = *Values.Records[size_t(K)];
            for (qsizetype I = 0; I < V.Values().size(); ++I)
                V.Values()[I] = u"v"_s + QString::number(I);
            for (int Row = 0; Row < 3; ++Row)
                for (int P = laFirst; P <= laLink; ++P)
                    V.PreGrid[size_t(Row)][P] = u"a"_s + QString::number(Row * 4 + P);
            const QString Call = Render(Set, Kind, L, Values);
            if (Call.isEmpty())
                continue;
            // Imports the call bare, then inside a named reference tag. Only the checks within
            // Import apply here; no match is demanded of a set built from arbitrary names.
            FuzzValues Back;
            Import(Set, L, Call, Back);
            Import(Set, L, u"<ref name=\"n\">"_s + Call + u"</ref>"_s, Back);
            // Every call goes into the article twice, once inside a reference and once as a list
            // item.
            Article += u"<ref>"_s + Call + u"</ref>\n* "_s + Call + u'\n';
        }
    }

    const CitationFinder Finder(Set);
    const QList<CitationCall> Calls = Finder.Find(QStringView(Article));
    CheckCalls(Calls, Article.size());
    // The first language is converted without the lossy option, the second with it; the calls
    // found above must all be reported either way.
    for (int L = 0; L < qMin(Langs, 2); ++L) {
        const ConvertResult R = ConvertArticle(Set, L, Article, ConvertOptions{L == 1, {}});
        Check(!R.Cancelled, "ConvertArticle: cancelled without being asked");
        CheckReport(R.Report, Calls.size(), L == 1);
    }
    if (Langs == 0) {
        try {
            ConvertArticle(Set, 0, Article, ConvertOptions{});
            Check(false, "ConvertArticle: no error without languages");
        } catch (const IndexError&) {
        }
    }
}

// The first byte picks the current language and the rest is the text to import. A match is
// rendered and imported again, then the parsing steps run on the same text by themselves.
void RunCiteImport(QByteArrayView Data) {
    if (Data.isEmpty())
        return;
    const TemplateSet& Set = DefaultSet();
    // Gives -1 for no current language up to the last index. With three languages a byte of 7
    // gives 7 % 4 - 1 = 2.
    const int Current = static_cast<unsigned char>(Data[0]) % (Set.LangCount() + 1) - 1;
    const QString Text = ToCrlf(FileText(Data.sliced(1)));

    FuzzValues Values;
    const ImportResult R = Import(Set, Current, Text, Values);
    // Only the matched kind's record may have been filled; without a match all must still be
    // empty.
    for (int K = 0; K < CiteKindCount; ++K)
        Check((R.Matched && R.Kind == K) || Values.Empty(CiteKind(K)),
              "ImportCitation: another kind's record changed");
    if (R.Matched) {
        // Without a current language the citation is rendered in the one it was recognised in. The
        // result must be recognised again, though its kind and language are not compared.
        const QString Call = Render(Set, R.Kind, Current >= 0 ? Current : R.SourceLang, Values);
        if (!Call.isEmpty()) {
            FuzzValues Back;
            Check(Import(Set, R.SourceLang, Call, Back).Matched,
                  "ImportCitation: a rendered citation is not recognised");
        }
    }

    // The parsing steps on their own.
    qsizetype Pos = 0;
    // Each call has to move Pos on by at least one character, as otherwise this loop would not
    // end.
    while (Pos < Text.size()) {
        const qsizetype Was = Pos;
        CiteImport::CutParameter(Text, Pos);
        Check(Pos > Was && Pos <= Text.size(), "CutParameter: no progress");
    }
    CallLayout Layout;
    if (SplitCall(Text, Layout)) {
        Check(Layout.NameStart >= 2 && Layout.NameStart <= Layout.NameEnd,
              "SplitCall: name outside the call");
        qsizetype Before = Layout.NameEnd;
        for (const CallPart& P : Layout.Params) {
            // The strict first comparison leaves room for the bar before each parameter.
            // "{{a|b=c}}" fits with the name at 2 to 3, the parameter at 4 to 7, its name at 4 to
            // 5 and its value at 6 to 7, where 7 is the size less the closing braces.
            Check(Before < P.Start && P.Start <= P.NameStart && P.NameStart <= P.NameEnd &&
                      P.NameEnd <= P.ValueStart && P.ValueStart <= P.ValueEnd &&
                      P.ValueEnd <= P.End && P.End <= Text.size() - 2 &&
                      Text.at(P.Start - 1) == u'|',
                  "SplitCall: parameter extents out of order");
            Before = P.End;
        }
    }
    QString S = Text;
    // DeleteFirst gives a negative position when there are no braces, so the search then starts at
    // 0. The results are not compared; the calls only have to cope with any text.
    const qsizetype From = CiteImport::DeleteFirst(S, u"{{"_s);
    CiteImport::DeleteOuterClose(S, From < 0 ? 0 : From);
    QString T = Text;
    // The remainder by size plus one lets the start also be the very end of the text.
    CiteImport::DeleteOuterClose(T, static_cast<unsigned char>(Data[0]) % (Text.size() + 1));
}

// Runs the finder and the converter over the same article as UTF-8 bytes and as UTF-16 text. For
// valid UTF-8, calls, reports and results must agree; otherwise each side is checked only by
// itself.
void RunCiteFinder(QByteArrayView Data) {
    if (Data.isEmpty())
        return;
    const TemplateSet& Set = DefaultSet();
    // This byte steers the run: its remainder picks the target language, the top bit allows lossy
    // rewrites, the next bit asks for a stopped conversion and the three bits from 0x08 up say
    // when it stops.
    const auto First = static_cast<unsigned char>(Data[0]);
    const int Target = First % Set.LangCount();
    const ConvertOptions Options{(First & 0x80) != 0, {}};
    const QByteArrayView Utf8 = Data.sliced(1);
    QString Text;
    const bool Valid = StrictUtf8(Utf8, Text);
    if (!Valid)
        Text = FileText(Utf8);

    static const CitationFinder Finder(DefaultSet());
    const QList<CitationCall> Calls8 = Finder.Find(Utf8);
    CheckCalls(Calls8, Utf8.size());
    const QList<CitationCall> Calls = Finder.Find(QStringView(Text));
    CheckCalls(Calls, Text.size());
    if (Valid) {
        // Both walks find the same calls.
        Check(Calls8.size() == Calls.size(), "Find: UTF-8 and UTF-16 find different calls");
        // The finder gives byte positions for one walk and unit positions for the other. The map
        // translates them, and a position inside a character becomes -1, which matches no valid
        // one.
        const std::vector<qsizetype> At = Utf16Offsets(Utf8);
        for (qsizetype K = 0; K < Calls.size(); ++K) {
            const CitationCall &A = Calls8.at(K), &B = Calls.at(K);
            Check(At[size_t(A.Start)] == B.Start && At[size_t(A.End)] == B.End &&
                      At[size_t(A.NameStart)] == B.NameStart &&
                      At[size_t(A.NameStart + A.NameLength)] == B.NameStart + B.NameLength &&
                      A.Parent == B.Parent,
                  "Find: UTF-8 and UTF-16 calls differ");
        }
    }

    const ConvertResult R = ConvertArticle(Set, Target, Text, Options);
    Check(!R.Cancelled, "ConvertArticle: cancelled without being asked");
    CheckReport(R.Report, Calls.size(), Options.Lossy);
    Check(R.Report.Converted + R.Report.Lossy > 0 || R.Text == Text,
          "ConvertArticle: text changed with nothing converted");
    // The bytes go in as they are, even when they are not UTF-8, and must come back unchanged if
    // no call was rewritten.
    const ConvertUtf8Result R8 = ConvertArticleUtf8(Set, Target, Utf8, Options);
    Check(!R8.Cancelled, "ConvertArticleUtf8: cancelled without being asked");
    CheckReport(R8.Report, Calls8.size(), Options.Lossy);
    Check(R8.Report.Converted + R8.Report.Lossy > 0 || R8.Utf8 == Utf8,
          "ConvertArticleUtf8: text changed with nothing converted");
    if (Valid) {
        Check(R8.Utf8 == R.Text.toUtf8(), "Convert: UTF-8 and UTF-16 results differ");
        for (qsizetype K = 0; K < Calls.size(); ++K) {
            const CitationResult &A = R8.Report.Citations.at(K), &B = R.Report.Citations.at(K);
            Check(A.Outcome == B.Outcome && A.Line == B.Line && A.Template == B.Template &&
                      A.Losses.size() == B.Losses.size(),
                  "Convert: UTF-8 and UTF-16 reports differ");
        }
    }

    // What is converted is in the target's vocabulary already: converting it again
    // changes nothing, unless a template name of the target serves two kinds, which
    // reads back as the first of them.
    if (R.Report.Converted + R.Report.Lossy > 0 && KindsHaveOwnNames(Set, Target)) {
        const ConvertResult Again = ConvertArticle(Set, Target, R.Text, Options);
        Check(Again.Text == R.Text, "ConvertArticle: a second conversion changes the text");
    }

    // Stopped by its progress, it gives nothing.
    if (First & 0x40) {
        // The callback returns true this many times, then false. A byte of 0x58 gives 3, so the
        // fourth progress call stops the conversion.
        int Left = (First >> 3) & 7;
        const ConvertResult Stopped = ConvertArticle(
            Set, Target, Text, Options, [&Left](qsizetype, qsizetype) { return Left-- > 0; });
        // A short article can be finished before the count runs out; the result must then equal
        // that of the run without a callback.
        Check(!Stopped.Cancelled || Stopped.Text.isEmpty(), "ConvertArticle: text when stopped");
        Check(Stopped.Cancelled || Stopped.Text == R.Text, "ConvertArticle: another result");
    }
}

// Checks the encoding DecodeText picks against a strict UTF-8 decoder, then that writing back
// restores the bytes, then that the text survives each of the encodings.
void RunTextEncoding(QByteArrayView Data) {
    const QByteArray In = Bytes(Data);
    const DecodedText D = DecodeText(In);
    // The payload is what follows the byte order mark: three bytes for UTF-8, two for UTF-16, none
    // for the encodings without one.
    const QByteArrayView Payload = Data.sliced(
        D.Encoding == TextEncoding::Utf8Bom                                          ? 3
        : D.Encoding == TextEncoding::Utf16LE || D.Encoding == TextEncoding::Utf16BE ? 2
                                                                                     : 0);
    QString Strict;
    const bool Valid = StrictUtf8(Payload, Strict);
    switch (D.Encoding) {
    case TextEncoding::Utf8:
        Check(Valid && D.Text == Strict, "DecodeText: UTF-8 not read as UTF-8");
        break;
    case TextEncoding::Utf8Bom:
        Check(In.startsWith("\xEF\xBB\xBF"), "DecodeText: a mark that is not there");
        // The mark decides the encoding even when invalid bytes follow it, so the texts are
        // compared only for a valid payload.
        Check(!Valid || D.Text == Strict, "DecodeText: UTF-8 after the mark read differently");
        break;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        // An odd byte at the end still makes a unit: five bytes give three.
        Check(D.Text.size() == (Payload.size() + 1) / 2, "DecodeText: UTF-16 units lost");
        break;
    case TextEncoding::Windows1252:
        // Windows-1252 may be chosen only when the bytes are not UTF-8, and gives one character
        // for each byte.
        Check(!Valid && D.Text.size() == In.size(), "DecodeText: Windows-1252 for UTF-8");
        break;
    }

    // A file written back in its own encoding is the file, where its text was whole.
    TextEncoding Enc = D.Encoding;
    Check(CanEncode(D.Text, Enc), "CanEncode: a read text does not fit its encoding");
    const QByteArray Out = EncodeText(D.Text, Enc);
    // EncodeText takes the encoding by reference and may change it, so it gets a copy that is
    // compared afterwards.
    Check(Enc == D.Encoding, "EncodeText: the encoding of a read text changed");
    const bool Utf16 = D.Encoding == TextEncoding::Utf16LE || D.Encoding == TextEncoding::Utf16BE;
    // An odd last byte in UTF-16, or invalid bytes after a UTF-8 mark, cannot be restored from the
    // text; in every other case the bytes must come back exactly.
    const bool Whole =
        Utf16 ? Payload.size() % 2 == 0 : D.Encoding != TextEncoding::Utf8Bom || Valid;
    Check(!Whole || Out == In, "EncodeText: the file does not write back byte for byte");

    // Any encoding keeps what it can hold, and reads back as it was written.
    for (const TextEncoding E : {TextEncoding::Utf8, TextEncoding::Utf8Bom, TextEncoding::Utf16LE,
                                 TextEncoding::Utf16BE, TextEncoding::Windows1252}) {
        TextEncoding Chosen = E;
        const bool Fits = CanEncode(D.Text, E);
        const QByteArray Written = EncodeText(D.Text, Chosen);
        // Only Windows-1252 may be given up, only for a text it cannot hold, and only for UTF-8
        // with a mark.
        Check(Chosen == E ||
                  (E == TextEncoding::Windows1252 && !Fits && Chosen == TextEncoding::Utf8Bom),
              "EncodeText: unexpected encoding");
        if (!CanEncode(D.Text, Chosen))
            continue; // a lone surrogate, which UTF-8 cannot hold
        const DecodedText Back = DecodeText(Written);
        // Without a mark, the reading is a guess: UTF-8 text that starts like a
        // mark, and Windows-1252 bytes that happen to be UTF-8 or a mark, read
        // otherwise.
        if (Chosen == TextEncoding::Utf8 && D.Text.startsWith(QChar(0xFEFF)))
            continue;
        // For example U+00C3 and U+00A9 are written as the bytes C3 A9, which are valid UTF-8 for
        // the single character U+00E9.
        if (Chosen == TextEncoding::Windows1252 && Back.Encoding != Chosen)
            continue;
        Check(Back.Encoding == Chosen && Back.Text == D.Text,
              "EncodeText: the written text reads back differently");
    }
}

// Reads the input as an opening reference tag and writes it again from its parts, then uses the
// same text as a name that RefOpenTag has to make fit for a tag.
void RunRefTag(QByteArrayView Data) {
    const QString Text = QString::fromUtf8(Data);
    RefTagParts Tag;
    const qsizetype Length = ReadRefOpenTag(Text, Tag);
    // Five is the length of the shortest tag, "<ref>"; the length counts the closing bracket.
    Check(Length == -1 || (Length >= 5 && Length <= Text.size() && Text.at(Length - 1) == u'>'),
          "ReadRefOpenTag: a length that is not a tag's");
    Check(Length > 0 || (!Tag.HasName && Tag.Name.isEmpty() && Tag.Other.isEmpty()),
          "ReadRefOpenTag: parts of no tag");
    Check(Tag.HasName == !Tag.Name.isEmpty(), "ReadRefOpenTag: a name that is blank");
    if (Length > 0) {
        // Written again from its parts, the tag reads as it did.
        RefTagParts Again;
        const QString Written = RefOpenTag(Tag.Name, Tag.Other);
        Check(ReadRefOpenTag(Written, Again) == Written.size(), "RefOpenTag: not read back whole");
        Check(Again.HasName == Tag.HasName && Again.Name == Tag.Name,
              "RefOpenTag: the name reads back otherwise");
        Check(Again.Other == Tag.Other, "RefOpenTag: other attributes read back otherwise");
    }
    // Any name a user types reads back as typed, but for the blanks around it.
    QStringView Trimmed = Text;
    const auto Blank = [](QChar C) {
        return C == u' ' || C == u'\t' || C == u'\n' || C == u'\r' || C == u'\v' || C == u'\0';
    };
    while (!Trimmed.isEmpty() && Blank(Trimmed.front()))
        Trimmed = Trimmed.sliced(1);
    while (!Trimmed.isEmpty() && Blank(Trimmed.back()))
        Trimmed.chop(1);
    RefTagParts Named;
    // The tag with the group attribute comes last on purpose: Named keeps the parts of the last
    // tag read, and the check after the loop looks for that attribute.
    for (const QString& Written : {RefOpenTag(Text), RefOpenTag(Text, u" group=\"g\""_s)}) {
        Check(ReadRefOpenTag(Written, Named) == Written.size(),
              "RefOpenTag: a name breaks the tag");
        Check(Named.Name == Trimmed && Named.HasName == !Trimmed.isEmpty(),
              "RefOpenTag: a name reads back otherwise");
    }
    Check(Named.Other == u" group=\"g\""_s, "RefOpenTag: other attributes lost");
    // The reuse form closes itself, so it must not be taken for a tag that opens a reference.
    Check(ReadRefOpenTag(RefReuseTag(Text), Named) == -1, "RefReuseTag: read as an opening tag");
}

// The span refers to a static array, so it stays valid for the whole process.
std::span<const FuzzTarget> Targets() {
    static const FuzzTarget All[] = {
        {"ini", RunIni},
        {"templateset", RunTemplateSet},
        {"citeimport", RunCiteImport},
        {"citefinder", RunCiteFinder},
        {"textencoding", RunTextEncoding},
        {"reftag", RunRefTag},
        {"createdpage", RunCreatedPage},
    };
    return All;
}

} // namespace CitomatFuzz
