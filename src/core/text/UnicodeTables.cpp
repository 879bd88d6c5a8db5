// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/UnicodeTables.h"

#include <algorithm>
#include <iterator>

namespace {

// A run of consecutive code points, both ends included.
struct UnicodeRange {
    char16_t First;
    char16_t Last;
};

// A canonical decomposition into exactly two code points.
struct UnicodeDecomposition {
    char16_t Character;
    char16_t Base;
    char16_t Mark;
};

#include "text/UnicodeTables.inc"

// The searches below are binary searches; they give the same answers as the linear
// scans (ranges, then singles) because every table is sorted and free of overlaps.
constexpr bool RangesSorted(const auto& Ranges) {
    for (std::size_t I = 0; I < std::size(Ranges); ++I) {
        if (Ranges[I].First > Ranges[I].Last)
            return false;
        if (I > 0 && Ranges[I - 1].Last >= Ranges[I].First)
            return false;
    }
    return true;
}

constexpr bool SinglesSorted(const auto& Singles) {
    return std::adjacent_find(std::begin(Singles), std::end(Singles),
                              [](char16_t A, char16_t B) { return A >= B; }) == std::end(Singles);
}

static_assert(RangesSorted(UpperRanges) && SinglesSorted(UpperSingles));
static_assert(RangesSorted(LowerRanges) && SinglesSorted(LowerSingles));
static_assert(std::adjacent_find(std::begin(Decompositions), std::end(Decompositions),
                                 [](const UnicodeDecomposition& A, const UnicodeDecomposition& B) {
                                     return A.Character >= B.Character;
                                 }) == std::end(Decompositions));

template <std::size_t NRanges, std::size_t NSingles>
bool InTables(char16_t C, const UnicodeRange (&Ranges)[NRanges],
              const char16_t (&Singles)[NSingles]) {
    // Ranges first: the last range starting at or before C.
    const auto It =
        std::upper_bound(std::begin(Ranges), std::end(Ranges), C,
                         [](char16_t Value, const UnicodeRange& R) { return Value < R.First; });
    if (It != std::begin(Ranges) && C <= std::prev(It)->Last)
        return true;
    // Then the single code points.
    return std::binary_search(std::begin(Singles), std::end(Singles), C);
}

} // namespace

bool IsUpperLetter(QChar Ch) {
    return InTables(Ch.unicode(), UpperRanges, UpperSingles);
}

bool IsLowerLetter(QChar Ch) {
    return InTables(Ch.unicode(), LowerRanges, LowerSingles);
}

QChar BaseLetter(QChar Ch) {
    const char16_t C = Ch.unicode();
    const auto It = std::lower_bound(
        std::begin(Decompositions), std::end(Decompositions), C,
        [](const UnicodeDecomposition& D, char16_t Value) { return D.Character < Value; });
    if (It != std::end(Decompositions) && It->Character == C)
        return QChar(It->Base);
    return Ch;
}
