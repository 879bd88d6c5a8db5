// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/TextUtil.h"

#include <algorithm>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace Qt::StringLiterals;

// Text is scanned and rebuilt here as UTF-16 code units, by helpers that keep no state between
// calls. FindText uses FindUnit to jump between candidate positions, and CutHead and ReplaceAll
// take their positions from it. The cutting helpers shorten the caller's string from the front, so
// repeated calls walk through it; NextToken does this by running SkipAny, CutHeadToAny and SkipAny
// in turn. Most others build a new string, while TrimBlanksView returns a view that lives only as
// long as the caller's characters.
const char16_t* FindUnit(const char16_t* P, const char16_t* E, char16_t C) {
#if defined(__SSE2__)
    const __m128i Needle = _mm_set1_epi16(short(C));
    // Eight units fill one 16-byte load, so the test keeps each read inside P..E; the load is the
    // unaligned kind because P may start at any unit.
    for (; E - P >= 8; P += 8) {
        const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P));
        // The mask has two bits per unit, so halving the lowest set bit gives the unit: a first
        // match in unit 3 sets bits 6 and 7, and 6 / 2 is 3.
        if (const int Mask = _mm_movemask_epi8(_mm_cmpeq_epi16(V, Needle)))
            return P + std::countr_zero(unsigned(Mask)) / 2;
    }
#endif
    // Handles the last units, fewer than eight after the vector loop, or the whole range without
    // SSE2.
    for (; P < E; ++P)
        if (*P == C)
            return P;
    return E;
}

qsizetype FindText(QStringView S, QStringView Text, qsizetype From) {
    // From may equal S.size(), so an empty Text can be found at the very end.
    if (From < 0 || From > S.size())
        return -1;
    if (Text.isEmpty())
        return From;
    const char16_t* const Begin = S.utf16();
    const char16_t* const Needle = Text.utf16();
    const qsizetype N = Text.size();
    // Must come before Last is computed, which would otherwise fall before the starting position.
    if (N > S.size() - From)
        return -1;
    const char16_t* const Last = Begin + S.size() - N; // the last place Text fits
    for (const char16_t* P = Begin + From; P <= Last; ++P) {
        // Stopping at Last + 1 keeps the comparison below inside S: for "ab" in "abcab", Last is
        // offset 3. A failed search returns Last + 1, which the next test catches.
        P = FindUnit(P, Last + 1, Needle[0]);
        if (P > Last)
            break;
        // The first unit already matches, so a Text of one unit compares an empty range and
        // succeeds at once.
        if (std::equal(Needle + 1, Needle + N, P + 1))
            return P - Begin;
    }
    return -1;
}

QString CutHead(QString& Text, const QString& Sep) {
    // FindText would report an empty Sep at 0 and nothing would be cut, so a caller looping until
    // Text is empty would never finish.
    const qsizetype At = Sep.isEmpty() ? -1 : FindText(Text, Sep);
    if (At < 0) {
        QString Head = Text;
        Text.clear();
        return Head;
    }
    QString Head = Text.left(At);
    Text.remove(0, At + Sep.size());
    return Head;
}

QString CutHeadToAny(QString& Text, const QString& Chars) {
    qsizetype I = 0;
    while (I < Text.size() && !Chars.contains(Text.at(I)))
        ++I;
    QString Head = Text.left(I);
    Text.remove(0, I);
    return Head;
}

QString SkipAny(QString& Text, const QString& Chars) {
    qsizetype I = 0;
    while (I < Text.size() && Chars.contains(Text.at(I)))
        ++I;
    QString Skipped = Text.left(I);
    Text.remove(0, I);
    return Skipped;
}

QString NextToken(QString& Text, const QString& Chars) {
    if (Text.isEmpty())
        return QString();
    SkipAny(Text, Chars);
    // Empty only when Text held nothing but delimiters; Text is then empty too.
    QString Token = CutHeadToAny(Text, Chars);
    // Leaving Text at the next token's start lets callers stop on an empty Text
    // instead of receiving an empty trailing token.
    SkipAny(Text, Chars);
    return Token;
}

QString TrimLeadChar(const QString& S, QChar Ch) {
    qsizetype I = 0;
    while (I < S.size() && S.at(I) == Ch)
        ++I;
    return S.mid(I);
}

QString TrimLeadSpaces(const QString& S) {
    return TrimLeadChar(S, u' ');
}

QString TrimBlanks(const QString& S) {
    qsizetype First = 0;
    qsizetype Last = S.size();
    while (First < Last && S.at(First).unicode() <= 0x20)
        ++First;
    // For an all-blank S, First has already reached Last, so this loop does not run and the result
    // is empty.
    while (Last > First && S.at(Last - 1).unicode() <= 0x20)
        --Last;
    return S.mid(First, Last - First);
}

QStringView TrimBlanksView(QStringView S) {
    qsizetype First = 0;
    qsizetype Last = S.size();
    while (First < Last && S[First].unicode() <= 0x20)
        ++First;
    while (Last > First && S[Last - 1].unicode() <= 0x20)
        --Last;
    return S.sliced(First, Last - First);
}

QString JoinNonEmpty(const QString& A, const QString& B, const QString& Sep) {
    if (A.isEmpty())
        return B;
    if (B.isEmpty())
        return A;
    return A + Sep + B;
}

QString ReplaceAll(const QString& S, const QString& Find, const QString& Replacement) {
    if (Find.isEmpty())
        return S;
    // Built by hand rather than with QString::replace so that the no-rescan rule
    // is this function's own guarantee, not a property of the library version.
    qsizetype At = FindText(S, Find);
    if (At < 0)
        return S;
    QString Result;
    Result.reserve(S.size());
    qsizetype From = 0;
    for (; At >= 0; At = FindText(S, Find, From)) {
        Result += QStringView(S).mid(From, At - From);
        Result += Replacement;
        // Continuing behind the match makes matches non-overlapping: "aa" replaced by "b" in "aaa"
        // gives "ba".
        From = At + Find.size();
    }
    Result += QStringView(S).mid(From);
    return Result;
}

QString UnderscoreToSpace(const QString& S) {
    QString Result = S;
    Result.replace(u'_', u' ');
    return Result;
}

QString StripAmpersands(const QString& S) {
    // Each "&" is judged only by its right neighbour, so a run of n ampersands
    // keeps n - 1 of them; "&&" pairs are not consumed as units.
    QString Result;
    Result.reserve(S.size());
    for (qsizetype I = 0; I < S.size(); ++I) {
        const QChar Ch = S.at(I);
        if (Ch != u'&' || (I + 1 < S.size() && S.at(I + 1) == u'&'))
            Result += Ch;
    }
    return Result;
}

QChar UpCaseChar(QChar Ch) {
    return Ch.toUpper();
}

QChar LoCaseChar(QChar Ch) {
    return Ch.toLower();
}

QString ProperCase(const QString& S, bool EachWord, bool UnderscoreToSpace) {
    if (S.isEmpty())
        return QString();
    // Mapped one code unit at a time: QString::toLower would apply special
    // mappings that change the length, and callers replace ranges in place.
    QString Result = S;
    for (QChar& Ch : Result)
        Ch = LoCaseChar(Ch);
    Result[0] = UpCaseChar(Result.at(0));
    if (EachWord) {
        for (qsizetype I = 1; I < Result.size(); ++I) {
            const QChar Before = Result.at(I - 1);
            if (Before == u' ' || Before == u'_')
                Result[I] = UpCaseChar(Result.at(I));
        }
    }
    // The parameter hides the function of the same name, so the replacement is written out here.
    if (UnderscoreToSpace)
        Result.replace(u'_', u' ');
    return Result;
}

bool IsDigitChar(QChar Ch) {
    return Ch >= u'0' && Ch <= u'9';
}

bool HasInitials(const QString& S) {
    QString Rest = S;
    // CutHead shortens Rest each turn, so the loop ends. Doubled spaces give empty words, which
    // match neither test. "J. Smith" is true through "J.", but "J.R. Smith" is false because
    // "J.R." has four units.
    while (!Rest.isEmpty()) {
        const QString Word = CutHead(Rest, u" "_s);
        if (Word.size() == 1)
            return true;
        if (Word.size() == 2 && Word.at(1) == u'.')
            return true;
    }
    return false;
}

bool SameTextAscii(QStringView A, QStringView B) {
    if (A.size() != B.size())
        return false;
    for (qsizetype I = 0; I < A.size(); ++I) {
        char16_t X = A[I].unicode();
        char16_t Y = B[I].unicode();
        // Only A to Z are folded, by their distance of 32 to a to z, so "É" and "é" still differ.
        if (X >= u'A' && X <= u'Z')
            X = char16_t(X + 32);
        if (Y >= u'A' && Y <= u'Z')
            Y = char16_t(Y + 32);
        if (X != Y)
            return false;
    }
    return true;
}

QString ToCrlf(const QString& S) {
    QString R;
    R.reserve(S.size() + S.size() / 16);
    for (qsizetype I = 0; I < S.size(); ++I) {
        const QChar C = S.at(I);
        if (C == u'\r') {
            R += u"\r\n";
            // Skips the LF of an existing CR LF, which would otherwise produce a second line end.
            if (I + 1 < S.size() && S.at(I + 1) == u'\n')
                ++I;
        } else if (C == u'\n') {
            R += u"\r\n";
        } else {
            R += C;
        }
    }
    return R;
}

namespace {

// N, or N - 1 where N would part a surrogate pair of S.
qsizetype WholeChars(QStringView S, qsizetype N) {
    // When N is the whole length nothing is cut, so no pair can be parted. With a pair at units 2
    // and 3, N = 3 becomes 2.
    return N > 0 && N < S.size() && S.at(N - 1).isHighSurrogate() ? N - 1 : N;
}

} // namespace

QString ShortForMessage(QStringView Text, qsizetype MaxLine, qsizetype MaxLines,
                        qsizetype MaxTotal) {
    const QChar Ellipsis(0x2026);
    QString Out;
    qsizetype Lines = 0;
    for (qsizetype I = 0; I < Text.size();) {
        // Tested only while text remains, so a text of exactly MaxLines lines gets no ellipsis
        // here.
        if (Lines == MaxLines || Out.size() >= MaxTotal) {
            Out += Ellipsis;
            break;
        }
        qsizetype End = I;
        while (End < Text.size() && Text.at(End) != u'\r' && Text.at(End) != u'\n')
            ++End;
        qsizetype Next = End;
        // CR LF counts as one line end. At the end of Text, Next stays equal to End and the line
        // end copied below is empty.
        if (Next < Text.size())
            Next += Text.at(Next) == u'\r' && Next + 1 < Text.size() && Text.at(Next + 1) == u'\n'
                        ? 2
                        : 1;
        const QStringView Line = Text.sliced(I, End - I);
        const qsizetype Room = std::min(MaxLine, MaxTotal - Out.size());
        if (Line.size() > Room) {
            Out += Line.first(WholeChars(Line, Room));
            Out += Ellipsis;
            // Room below MaxLine means the total was the tighter limit: with 3900 of 4000 units
            // used, a 150-unit line is cut to 100 and the loop stops. A line cut by MaxLine alone
            // keeps its line end and the next line follows.
            if (Room < MaxLine)
                break; // the whole is full
        } else {
            Out += Line;
        }
        Out += Text.sliced(End, Next - End);
        ++Lines;
        I = Next;
    }
    return Out;
}
