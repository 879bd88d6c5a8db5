// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/CallSplitter.h"

#include <algorithm>
#include <bit>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/TextUtil.h"

namespace {

// The first character at or after P that the walk must look at, or E: braces,
// brackets, "|", "<" and, with Equals, "=". Eight units are tested at a time
// where the processor allows, as most of a call is plain text; "[" and "]"
// differ from "{" and "}" only in the bit 0x20.
const char16_t* SkipPlain(const char16_t* P, const char16_t* E, bool Equals) {
#if defined(__SSE2__)
    const __m128i Low = _mm_set1_epi16(0x20), Open = _mm_set1_epi16('{'),
                  Close = _mm_set1_epi16('}'), Bar = _mm_set1_epi16('|'),
                  Angle = _mm_set1_epi16('<'), Eq = _mm_set1_epi16(Equals ? '=' : '<');
    for (; E - P >= 8; P += 8) {
        const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P));
        const __m128i Folded = _mm_or_si128(V, Low);
        const __m128i Hit = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi16(Folded, Open), _mm_cmpeq_epi16(Folded, Close)),
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(V, Bar), _mm_cmpeq_epi16(V, Angle)),
                         _mm_cmpeq_epi16(V, Eq)));
        if (const int Mask = _mm_movemask_epi8(Hit))
            return P + std::countr_zero(unsigned(Mask)) / 2;
    }
#endif
    for (; P < E; ++P) {
        const char16_t Folded = char16_t(*P | 0x20);
        if (Folded == u'{' || Folded == u'}' || *P == u'|' || *P == u'<' || (Equals && *P == u'='))
            return P;
    }
    return E;
}

} // namespace

CallScanner::CallScanner(QStringView Text, qsizetype OwnBraces)
    : FText(Text), FOwn(OwnBraces), FHidden(Text) {}

qsizetype CallScanner::RunLength(qsizetype I, char16_t C, qsizetype Max) const {
    const qsizetype End = Max < FText.size() - I ? I + Max : FText.size();
    qsizetype J = I;
    while (J < End && FText[J] == C)
        ++J;
    return J - I;
}

CallScanner::Stop CallScanner::Next(qsizetype From, bool CloseEnds) {
    const char16_t* const D = FText.utf16();
    const qsizetype N = FText.size();
    Stop Out{StopKind::End, N, -1};
    // Only the call's own level splits; parts of what is nested in it do not.
    auto AtLevel = [this] { return FStack.empty() && FOwn == 2; };
    qsizetype I = From;
    while (I < N) {
        I = SkipPlain(D + I, D + N, Out.Equals < 0) - D;
        if (I >= N)
            break;
        switch (D[I]) {
        case u'|':
            if (AtLevel()) {
                Out.Kind = StopKind::Bar;
                Out.At = I;
                return Out;
            }
            ++I;
            break;
        case u'=':
            if (Out.Equals < 0 && AtLevel())
                Out.Equals = I;
            ++I;
            break;
        case u'{':
        case u'[': {
            // A run of two or more opens a call, a parameter or a link; one is text.
            const qsizetype Run = RunLength(I, D[I]);
            if (Run >= 2)
                FStack.push_back({Run, D[I] == u'['});
            I += Run;
            break;
        }
        case u'}':
            I = CloseBraces(I, CloseEnds, Out);
            if (I < 0)
                return Out;
            break;
        case u']':
            I = CloseLink(I);
            break;
        default:
            I = FHidden.After(I);
            if (I < 0) {
                Out.At = N;
                return Out;
            }
            break;
        }
    }
    Out.At = N;
    return Out;
}

// Closing braces pair with the innermost open run: three make a parameter, two
// a call; the opening run keeps what is left for an outer pairing, as in
// "{{{{{1}}}|x}}". The closing run is looked at no further than a pairing
// needs, so a long run pairing with many openings stays linear. Returns -1 with
// Out filled when the call's own braces are reached.
qsizetype CallScanner::CloseBraces(qsizetype I, bool CloseEnds, Stop& Out) {
    // Inside a link, and at the call's level when its closing braces are gone,
    // braces are text.
    if ((!FStack.empty() && FStack.back().Link) || (FStack.empty() && !CloseEnds))
        return I + RunLength(I, u'}');
    qsizetype& Count = FStack.empty() ? FOwn : FStack.back().Count;
    const qsizetype Matching = std::min(RunLength(I, u'}', 3), Count);
    if (Matching < 2)
        return I + 1;
    if (FStack.empty() && FOwn == 2) {
        Out.Kind = StopKind::Close;
        Out.At = I;
        return -1;
    }
    Count -= Matching;
    if (FStack.empty()) {
        if (FOwn < 2) {
            Out.Kind = StopKind::Broken;
            Out.At = I;
            return -1;
        }
    } else if (Count < 2) {
        FStack.pop_back();
    }
    return I + Matching;
}

qsizetype CallScanner::CloseLink(qsizetype I) {
    if (FStack.empty() || !FStack.back().Link)
        return I + RunLength(I, u']');
    Piece& Top = FStack.back();
    if (RunLength(I, u']', 2) < 2)
        return I + 1;
    Top.Count -= 2;
    if (Top.Count < 2)
        FStack.pop_back();
    return I + 2;
}

namespace {

// The extent First..Last of S without the blanks at its ends.
void Trim(QStringView S, qsizetype& First, qsizetype& Last) {
    while (First < Last && S[First].unicode() <= 0x20)
        ++First;
    while (Last > First && S[Last - 1].unicode() <= 0x20)
        --Last;
}

} // namespace

bool SplitCall(QStringView Call, CallLayout& Out) {
    Out.Params.clear();
    qsizetype Own = 0;
    while (Own < Call.size() && Call[Own] == u'{')
        ++Own;
    if (Own < 2 || !Call.endsWith(u"}}"))
        return false;
    CallScanner Scan(Call, Own);
    CallScanner::Stop S = Scan.Next(Own, true);
    if (S.Kind == CallScanner::StopKind::End || S.Kind == CallScanner::StopKind::Broken)
        return false;
    Out.NameStart = 2;
    Out.NameEnd = S.At;
    Trim(Call, Out.NameStart, Out.NameEnd);
    while (S.Kind == CallScanner::StopKind::Bar) {
        CallPart P;
        P.Start = S.At + 1;
        S = Scan.Next(P.Start, true);
        if (S.Kind == CallScanner::StopKind::End || S.Kind == CallScanner::StopKind::Broken)
            return false;
        P.End = S.At;
        P.HasEquals = S.Equals >= 0;
        P.ValueStart = P.HasEquals ? S.Equals + 1 : P.Start;
        P.ValueEnd = P.End;
        Trim(Call, P.ValueStart, P.ValueEnd);
        P.NameStart = P.HasEquals ? P.Start : P.ValueStart;
        P.NameEnd = P.HasEquals ? S.Equals : P.ValueStart;
        Trim(Call, P.NameStart, P.NameEnd);
        Out.Params.append(P);
    }
    return S.At == Call.size() - 2;
}
