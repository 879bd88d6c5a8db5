// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/CitationFinder.h"

#include <QSet>
#include <QString>
#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "citation/TemplateName.h"
#include "citation/TemplateSet.h"

namespace {

// How often a walk reports its progress, in code units.
constexpr qsizetype ProgressStep = qsizetype(1) << 20;

inline unsigned Unit(char C) {
    return static_cast<unsigned char>(C);
}
inline unsigned Unit(char16_t C) {
    return C;
}

// The characters at which the walk has something to decide; everything else is
// passed over in a tight loop.
struct SpecialChars {
    bool Is[128] = {};
    constexpr SpecialChars() {
        for (const char C : {'{', '}', '[', ']', '<'})
            Is[static_cast<unsigned char>(C)] = true;
    }
};
constexpr SpecialChars Specials;

// Tags that matter to the walk. Verbatim tags hide their content; the content of
// a group tag is read, but pairs only within itself, as the wiki reads it apart.
// The extension tags here are those the call splitter hides too, so that a call
// found here is one whole call to it.
struct TagInfo {
    const char* Name;
    qsizetype Length;
    bool Group;
};
constexpr TagInfo Tags[] = {
    {"ref", 3, true},
    {"references", 10, true},
    {"gallery", 7, true},
    {"poem", 4, true},
    {"indicator", 9, true},
    {"nowiki", 6, false},
    {"pre", 3, false},
    {"math", 4, false},
    {"chem", 4, false},
    {"ce", 2, false},
    {"syntaxhighlight", 15, false},
    {"source", 6, false},
    {"score", 5, false},
    {"timeline", 8, false},
    {"hiero", 5, false},
    {"imagemap", 8, false},
    {"templatedata", 12, false},
    {"templatestyles", 14, false},
    {"graph", 5, false},
    {"mapframe", 8, false},
    {"maplink", 7, false},
    {"inputbox", 8, false},
    {"categorytree", 12, false},
    {"code", 4, false},
};
constexpr int TagCount = int(std::size(Tags));

inline bool IsSpecial(unsigned C) {
    return C < 128 && Specials.Is[C];
}

// The first special character at or after P, or E. Sixteen bytes (eight UTF-16
// units) are tested at a time where the processor allows: most of a wikitext
// is plain text. "[" and "]" differ from "{" and "}" only in the bit 0x20.
inline const char* SkipPlain(const char* P, const char* E) {
#if defined(__SSE2__)
    const __m128i Low = _mm_set1_epi8(0x20), Open = _mm_set1_epi8('{'), Close = _mm_set1_epi8('}'),
                  Angle = _mm_set1_epi8('<');
    for (; E - P >= 16; P += 16) {
        const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P));
        const __m128i Folded = _mm_or_si128(V, Low);
        const __m128i Hit =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(Folded, Open), _mm_cmpeq_epi8(Folded, Close)),
                         _mm_cmpeq_epi8(V, Angle));
        if (const int Mask = _mm_movemask_epi8(Hit))
            return P + std::countr_zero(unsigned(Mask));
    }
#endif
    while (P < E && !IsSpecial(static_cast<unsigned char>(*P)))
        ++P;
    return P;
}

inline const char16_t* SkipPlain(const char16_t* P, const char16_t* E) {
#if defined(__SSE2__)
    const __m128i Low = _mm_set1_epi16(0x20), Open = _mm_set1_epi16('{'),
                  Close = _mm_set1_epi16('}'), Angle = _mm_set1_epi16('<');
    for (; E - P >= 8; P += 8) {
        const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P));
        const __m128i Folded = _mm_or_si128(V, Low);
        const __m128i Hit = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi16(Folded, Open), _mm_cmpeq_epi16(Folded, Close)),
            _mm_cmpeq_epi16(V, Angle));
        if (const int Mask = _mm_movemask_epi8(Hit))
            return P + std::countr_zero(unsigned(Mask)) / 2;
    }
#endif
    while (P < E && !IsSpecial(*P))
        ++P;
    return P;
}

inline bool IsBlank(unsigned C) {
    return C <= 0x20;
}
// Blanks as a tag name may be followed by them.
inline bool IsTagSpace(unsigned C) {
    return C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\f' || C == '\v';
}
inline unsigned AsciiLower(unsigned C) {
    return C >= 'A' && C <= 'Z' ? C + 32 : C;
}

// Whether a name unit, not blank, reads as itself in a name key but for letter
// case. Bytes of UTF-8 beyond ASCII are never taken so: such a name is decoded.
template <typename Char>
inline bool IsPlainNameUnit(unsigned C) {
    if (C == '_' || C == ':')
        return false;
    if (C < 0x80)
        return true;
    if constexpr (sizeof(Char) == 1) {
        return false;
    } else {
        // Spaces and direction marks that a key turns into a space or drops.
        return !(C == 0x00A0 || C == 0x1680 || C == 0x180E || (C >= 0x2000 && C <= 0x200F) ||
                 (C >= 0x2028 && C <= 0x202F) || C == 0x205F || C == 0x3000);
    }
}

// Where a forward search found its target; lets later searches from inside the
// searched stretch reuse it, so that many unclosed tags cost one walk, not one
// walk each.
struct SearchCache {
    qsizetype From = -1;
    qsizetype At = -1; // -1: nothing up to the end of the text
    qsizetype End = -1;

    bool Covers(qsizetype P) const { return From >= 0 && P >= From && (At < 0 || P <= At); }
};

// One walk over a text of code units Char.
template <typename Char>
class BraceScanner {
public:
    BraceScanner(const Char* Data, qsizetype Size, const CitationFinder& Finder)
        : D(Data), N(Size), FFinder(Finder) {
        FLimits.push_back(N);
    }

    bool Run(QList<CitationCall>& Calls, const ProgressFn& Progress);
    // Code units read besides the walk itself, each time they are read.
    qsizetype Reads() const { return FReads; }
    // How much of the text is settled once the walk ran: the calls up to there
    // and the walk's state there (nothing open) are the same whatever text
    // follows. The whole text, unless something is still open at its end or a
    // look ahead for a closing brace, tag or comment end ran into its end: then
    // up to the last point before that where nothing was open.
    qsizetype Settled() const {
        if (FSawEnd)
            return FSettled;
        return FStack.empty() ? N : FLastEmpty;
    }

private:
    enum PieceKind : char { pkBrace, pkLink, pkGroup };
    struct OpenPiece {
        qsizetype Start;
        qsizetype Count; // opening characters still unpaired; for a group, its closing tag
        qsizetype CloseEnd;
        PieceKind Kind;
    };

    qsizetype Limit() const { return FLimits.back(); }
    // The length of the run of C at I, counted no further than Max: a closing
    // run is taken a few characters at a time, and counting all of it at each
    // step would read a long run over and over.
    qsizetype RunLength(qsizetype I, unsigned C, qsizetype Max) {
        const qsizetype Stop = std::min(N, I + Max);
        qsizetype J = I;
        while (J < Stop && Unit(D[J]) == C)
            ++J;
        if (J == N)
            SawEnd();
        FReads += J - I;
        return J - I;
    }
    qsizetype FindUnit(unsigned C, qsizetype From);
    bool MatchNoCase(qsizetype At, const char* Word, qsizetype Length);

    qsizetype Open(qsizetype I, PieceKind Kind, unsigned C);
    qsizetype CloseBraces(qsizetype I);
    qsizetype CloseLink(qsizetype I);
    qsizetype Angle(qsizetype I);
    qsizetype CommentEnd(qsizetype From);
    // Start and end of the closing tag of Tags[T] at or after From, or -1.
    qsizetype CloseTag(int T, qsizetype From, qsizetype& CloseEnd);
    void Template(qsizetype Start, qsizetype End);
    bool IsName(qsizetype Start, qsizetype Length, bool Plain) const;

    const Char* const D;
    const qsizetype N;
    const CitationFinder& FFinder;
    std::vector<OpenPiece> FStack;
    std::vector<qsizetype> FLimits; // where the innermost open group ends
    SearchCache FCommentCache, FGtCache, FTagCache[TagCount];
    QList<CitationCall>* FCalls = nullptr;
    qsizetype FReads = 0;
    // A look ahead ran into the end of the text: what the walk decided from
    // FSettled on may change with more text.
    void SawEnd() {
        if (!FSawEnd)
            FSettled = FLastEmpty;
        FSawEnd = true;
    }
    bool FSawEnd = false;
    qsizetype FSettled = 0;
    qsizetype FLastEmpty = 0; // the last place of the walk with nothing open
};

template <>
qsizetype BraceScanner<char>::FindUnit(unsigned C, qsizetype From) {
    if (From >= N) {
        SawEnd();
        return -1;
    }
    const void* P = std::memchr(D + From, int(C), size_t(N - From));
    const qsizetype At = P ? static_cast<const char*>(P) - D : -1;
    if (At < 0)
        SawEnd();
    FReads += (At < 0 ? N : At + 1) - From;
    return At;
}

template <>
qsizetype BraceScanner<char16_t>::FindUnit(unsigned C, qsizetype From) {
    if (From >= N) {
        SawEnd();
        return -1;
    }
    const qsizetype Found = QStringView(D + From, N - From).indexOf(QChar(char16_t(C)));
    const qsizetype At = Found < 0 ? -1 : From + Found;
    if (At < 0)
        SawEnd();
    FReads += (At < 0 ? N : At + 1) - From;
    return At;
}

template <typename Char>
bool BraceScanner<Char>::MatchNoCase(qsizetype At, const char* Word, qsizetype Length) {
    for (qsizetype K = 0; K < Length; ++K) {
        if (At + K >= N) {
            SawEnd(); // the word might go on after the end
            return false;
        }
        if (AsciiLower(Unit(D[At + K])) != unsigned(Word[K]))
            return false;
    }
    return true;
}

template <typename Char>
bool BraceScanner<Char>::Run(QList<CitationCall>& Calls, const ProgressFn& Progress) {
    FCalls = &Calls;
    qsizetype NextReport = ProgressStep;
    qsizetype I = 0;
    while (I < N) {
        I = SkipPlain(D + I, D + N) - D;
        if (I >= N)
            break;
        if (FStack.empty())
            FLastEmpty = I;
        if (I >= NextReport) {
            if (Progress && !Progress(I, N))
                return false;
            NextReport = I + ProgressStep;
        }
        switch (Unit(D[I])) {
        case '{':
            I = Open(I, pkBrace, '{');
            break;
        case '[':
            I = Open(I, pkLink, '[');
            break;
        case '}':
            I = CloseBraces(I);
            break;
        case ']':
            I = CloseLink(I);
            break;
        default:
            I = Angle(I);
            break;
        }
    }
    if (Progress && !Progress(N, N))
        return false;

    // Calls are met as they close, inner ones first; the caller wants them by start.
    std::sort(Calls.begin(), Calls.end(),
              [](const CitationCall& A, const CitationCall& B) { return A.Start < B.Start; });
    std::vector<int> Open;
    for (int K = 0; K < int(Calls.size()); ++K) {
        while (!Open.empty() && Calls.at(Open.back()).End <= Calls.at(K).Start)
            Open.pop_back();
        Calls[K].Parent = Open.empty() ? -1 : Open.back();
        Open.push_back(K);
    }
    return true;
}

// A run of two or more opening characters may open a call, a parameter or a link;
// a single one is text.
template <typename Char>
qsizetype BraceScanner<Char>::Open(qsizetype I, PieceKind Kind, unsigned C) {
    const qsizetype Run = RunLength(I, C, N - I);
    if (Run >= 2)
        FStack.push_back({I, Run, 0, Kind});
    return I + Run;
}

// Closing braces pair with the innermost open run: three make a parameter, two a
// call; the opening run keeps what is left for an outer pairing, as in "{{{{{1}}}}}".
template <typename Char>
qsizetype BraceScanner<Char>::CloseBraces(qsizetype I) {
    // No pairing takes more than three.
    const qsizetype Run = RunLength(I, '}', 3);
    if (FStack.empty() || FStack.back().Kind != pkBrace)
        return I + Run;
    OpenPiece& Top = FStack.back();
    const qsizetype Count = std::min(Run, Top.Count);
    const qsizetype Matching = Count >= 3 ? 3 : Count;
    if (Matching < 2)
        return I + Count;
    Top.Count -= Matching;
    const qsizetype Start = Top.Start + Top.Count;
    if (Top.Count < 2)
        FStack.pop_back();
    if (Matching == 2)
        Template(Start, I + 2);
    return I + Matching;
}

template <typename Char>
qsizetype BraceScanner<Char>::CloseLink(qsizetype I) {
    const qsizetype Run = RunLength(I, ']', 2);
    if (FStack.empty() || FStack.back().Kind != pkLink)
        return I + Run;
    OpenPiece& Top = FStack.back();
    const qsizetype Count = std::min(Run, Top.Count);
    if (Count < 2)
        return I + Count;
    Top.Count -= 2;
    if (Top.Count < 2)
        FStack.pop_back();
    return I + 2;
}

template <typename Char>
qsizetype BraceScanner<Char>::CommentEnd(qsizetype From) {
    if (!FCommentCache.Covers(From)) {
        FCommentCache = {From, -1, -1};
        for (qsizetype P = FindUnit('>', From); P >= 0; P = FindUnit('>', P + 1)) {
            if (P - 2 >= From && Unit(D[P - 1]) == '-' && Unit(D[P - 2]) == '-') {
                FCommentCache.At = P - 2;
                FCommentCache.End = P + 1;
                break;
            }
        }
    }
    // An unclosed comment hides the rest of the text, or of the group it is in.
    if (FCommentCache.At < 0 || FCommentCache.End > Limit())
        return Limit();
    return FCommentCache.End;
}

template <typename Char>
qsizetype BraceScanner<Char>::CloseTag(int T, qsizetype From, qsizetype& CloseEnd) {
    SearchCache& Cache = FTagCache[T];
    if (!Cache.Covers(From)) {
        Cache = {From, -1, -1};
        const TagInfo& Tag = Tags[T];
        for (qsizetype P = FindUnit('<', From); P >= 0; P = FindUnit('<', P + 1)) {
            if (P + 1 >= N || Unit(D[P + 1]) != '/' || !MatchNoCase(P + 2, Tag.Name, Tag.Length))
                continue;
            qsizetype Q = P + 2 + Tag.Length;
            while (Q < N && IsTagSpace(Unit(D[Q])))
                ++Q;
            if (Q >= N)
                SawEnd();
            if (Q < N && Unit(D[Q]) == '>') {
                Cache.At = P;
                Cache.End = Q + 1;
                break;
            }
        }
    }
    CloseEnd = Cache.End;
    return Cache.At;
}

template <typename Char>
qsizetype BraceScanner<Char>::Angle(qsizetype I) {
    const qsizetype Lim = Limit();
    if (I == Lim && FLimits.size() > 1) {
        // The closing tag of the innermost group: what opened inside it and is
        // still open stays text.
        while (!FStack.empty() && FStack.back().Kind != pkGroup)
            FStack.pop_back();
        const qsizetype End = FStack.back().CloseEnd;
        FStack.pop_back();
        FLimits.pop_back();
        return End;
    }
    if (I + 3 >= N)
        SawEnd();
    else if (Unit(D[I + 1]) == '!' && Unit(D[I + 2]) == '-' && Unit(D[I + 3]) == '-')
        return CommentEnd(I + 4);

    for (int T = 0; T < TagCount; ++T) {
        const TagInfo& Tag = Tags[T];
        if (!MatchNoCase(I + 1, Tag.Name, Tag.Length))
            continue;
        const qsizetype After = I + 1 + Tag.Length;
        if (After >= N) {
            SawEnd();
            return I + 1;
        }
        const unsigned C = Unit(D[After]);
        if (C == '/' && After + 1 >= N)
            SawEnd();
        if (!(IsTagSpace(C) || C == '>' ||
              (C == '/' && After + 1 < N && Unit(D[After + 1]) == '>')))
            continue; // a longer name, such as "<references" against "ref"

        if (!FGtCache.Covers(After)) {
            FGtCache.From = After;
            FGtCache.At = FindUnit('>', After);
        }
        const qsizetype TagEnd = FGtCache.At;
        if (TagEnd < 0 || TagEnd >= Lim)
            return I + 1; // no end to the tag: a plain "<"
        if (Unit(D[TagEnd - 1]) == '/')
            return TagEnd + 1; // an empty element
        qsizetype CloseEnd = -1;
        const qsizetype Close = CloseTag(T, TagEnd + 1, CloseEnd);
        if (Close < 0 || CloseEnd > Lim)
            return TagEnd + 1; // never closed: the tag is text and the walk goes on after it
        if (!Tag.Group)
            return CloseEnd;
        FStack.push_back({Close, 0, CloseEnd, pkGroup});
        FLimits.push_back(Close);
        return TagEnd + 1;
    }
    return I + 1;
}

template <typename Char>
void BraceScanner<Char>::Template(qsizetype Start, qsizetype End) {
    // The name runs to the first "|" of the call outside comments, trimmed, as
    // the import cuts it. A brace, bracket or tag in it makes a name no template
    // has, so the look stops there: before any call nested in this one, which
    // keeps the looks at all the names of a text to one pass.
    const qsizetype Stop = End - 2;
    qsizetype P = Start + 2;
    struct CountReads {
        qsizetype& Reads;
        const qsizetype& P;
        const qsizetype From;
        ~CountReads() { Reads += P - From; }
    } Counted{FReads, P, P};
    while (P < Stop && IsBlank(Unit(D[P])))
        ++P;
    const qsizetype NameStart = P;
    qsizetype Last = -1; // the name's last unit that is not blank
    bool Plain = true;   // the name is its own key but for letter case
    for (; P < Stop; ++P) {
        const unsigned C = Unit(D[P]);
        if (C == '|')
            break;
        if (IsBlank(C))
            continue;
        if (C == '<') {
            if (!(P + 3 < Stop && Unit(D[P + 1]) == '!' && Unit(D[P + 2]) == '-' &&
                  Unit(D[P + 3]) == '-'))
                return;
            qsizetype Q = P + 4;
            while (Q + 2 < Stop &&
                   !(Unit(D[Q]) == '-' && Unit(D[Q + 1]) == '-' && Unit(D[Q + 2]) == '>'))
                ++Q;
            Plain = false;
            if (Q + 2 < Stop) {
                Last = P = Q + 2;
                continue;
            }
            // One never closed runs to the end of the call.
            for (Last = Stop - 1; IsBlank(Unit(D[Last]));)
                --Last;
            break;
        }
        if (C == '{' || C == '}' || C == '[' || C == ']' || C == '>')
            return;
        // Blanks since the last unit: a single space is plain, anything else
        // reads otherwise in a key.
        if (Last >= 0 && P - Last > 1 && (P - Last > 2 || Unit(D[Last + 1]) != ' '))
            Plain = false;
        if (!IsPlainNameUnit<Char>(C))
            Plain = false;
        Last = P;
    }
    if (Last < 0)
        return;
    const qsizetype Length = Last - NameStart + 1;
    if (IsName(NameStart, Length, Plain))
        FCalls->append({Start, End, NameStart, Length, -1});
}

template <>
bool BraceScanner<char16_t>::IsName(qsizetype Start, qsizetype Length, bool Plain) const {
    const QStringView Name(D + Start, Length);
    return Plain ? FFinder.IsPlainCiteName(Name) : FFinder.IsCiteName(Name);
}

template <>
bool BraceScanner<char>::IsName(qsizetype Start, qsizetype Length, bool Plain) const {
    // Most names are ASCII: widened in place, they need no decoder and no copy.
    char16_t Wide[64];
    if (Length <= qsizetype(std::size(Wide))) {
        qsizetype K = 0;
        for (; K < Length && static_cast<unsigned char>(D[Start + K]) < 0x80; ++K)
            Wide[K] = char16_t(D[Start + K]);
        if (K == Length) {
            const QStringView Name(Wide, Length);
            return Plain ? FFinder.IsPlainCiteName(Name) : FFinder.IsCiteName(Name);
        }
    }
    return FFinder.IsCiteName(QString::fromUtf8(D + Start, Length));
}

} // namespace

CitationFinder::CitationFinder(const TemplateSet& Set) : FPrefixes(Set.NamespacePrefixes()) {
    QSet<QString> Folded; // every key once, whatever its letter case
    for (int K = 0; K < CiteKindCount; ++K) {
        for (const auto& Rec : Set.Records(CiteKind(K))) {
            for (const QString& Key : Rec->TemplateKeys()) {
                const QString Fold = Key.toCaseFolded();
                if (Folded.contains(Fold))
                    continue;
                Folded.insert(Fold);
                if (FByLength.size() <= size_t(Key.size()))
                    FByLength.resize(size_t(Key.size()) + 1);
                FByLength[size_t(Key.size())].append(Key);
            }
        }
    }
    // Lengths that many names share are looked up by hash.
    FFoldedByLength.resize(FByLength.size());
    for (size_t L = 0; L < FByLength.size(); ++L)
        if (FByLength[L].size() > ManyNames)
            for (const QString& Key : FByLength[L])
                FFoldedByLength[L].insert(Key.toCaseFolded());
}

bool CitationFinder::IsCiteName(QStringView Name) const {
    return IsPlainCiteName(TemplateNameKey(Name, FPrefixes));
}

bool CitationFinder::IsPlainCiteName(QStringView Name) const {
    if (Name.isEmpty() || size_t(Name.size()) >= FByLength.size())
        return false;
    const QStringList& Same = FByLength[size_t(Name.size())];
    if (Same.size() > ManyNames)
        return FFoldedByLength[size_t(Name.size())].contains(Name.toString().toCaseFolded());
    for (const QString& Known : Same)
        if (Name.compare(Known, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

qsizetype CitationFinder::FindPart(QByteArrayView Utf8, QList<CitationCall>& Calls) const {
    Calls.clear();
    BraceScanner<char> Scanner(Utf8.data(), Utf8.size(), *this);
    Scanner.Run(Calls, {});
    const qsizetype Settled = Scanner.Settled();
    // Sorted by start: the calls of the settled part come first.
    while (!Calls.isEmpty() && Calls.constLast().Start >= Settled)
        Calls.removeLast();
    return Settled;
}

bool CitationFinder::Find(QStringView Text, QList<CitationCall>& Calls, const ProgressFn& Progress,
                          qsizetype* Reads) const {
    Calls.clear();
    BraceScanner<char16_t> Scanner(Text.utf16(), Text.size(), *this);
    const bool Done = Scanner.Run(Calls, Progress);
    if (Reads)
        *Reads = Scanner.Reads();
    return Done;
}

bool CitationFinder::Find(QByteArrayView Utf8, QList<CitationCall>& Calls,
                          const ProgressFn& Progress, qsizetype* Reads) const {
    Calls.clear();
    BraceScanner<char> Scanner(Utf8.data(), Utf8.size(), *this);
    const bool Done = Scanner.Run(Calls, Progress);
    if (Reads)
        *Reads = Scanner.Reads();
    return Done;
}

QList<CitationCall> CitationFinder::Find(QStringView Text) const {
    QList<CitationCall> Calls;
    Find(Text, Calls);
    return Calls;
}

QList<CitationCall> CitationFinder::Find(QByteArrayView Utf8) const {
    QList<CitationCall> Calls;
    Find(Utf8, Calls);
    return Calls;
}
