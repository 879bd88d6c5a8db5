// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/StringIntList.h"

#include <algorithm>

void TStringNumList::Clear() {
    FStrings.clear();
    FNums.clear();
}

int TStringNumList::IndexOf(const QString& Value) const {
    // From the end, because callers rely on the most recently added match winning.
    for (qsizetype I = FStrings.size() - 1; I >= 0; --I) {
        if (FStrings.at(I) == Value)
            return int(I);
    }
    return -1;
}

int TStringIntList::AddS(const QString& Value) {
    return AddSN(Value, 0);
}

int TStringIntList::AddSN(const QString& Value, qintptr N) {
    FStrings.append(Value);
    FNums.append(N);
    return int(FStrings.size() - 1);
}

void TStringIntList::InsertS(int Index, const QString& Value) {
    InsertSN(Index, Value, 0);
}

void TStringIntList::InsertSN(int Index, const QString& Value, qintptr N) {
    FStrings.insert(Index, Value);
    FNums.insert(Index, N);
}

int TIntegerListJ::Add(int Value) {
    if (Sorted) {
        // After any equal items, so equal values keep the order they were added in.
        const auto At = std::upper_bound(FItems.begin(), FItems.end(), Value);
        if (!Duplicates && At != FItems.begin() && *(At - 1) == Value)
            return -1;
        const qsizetype Pos = At - FItems.begin();
        FItems.insert(Pos, Value);
        return int(Pos);
    }
    if (!Duplicates && FItems.contains(Value))
        return -1;
    FItems.append(Value);
    return int(FItems.size() - 1);
}
