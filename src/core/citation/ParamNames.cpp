// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "citation/ParamNames.h"

#include <QStringList>
#include <climits>

#include "citation/CitationRecord.h"
#include "text/TextUtil.h"

using namespace Qt::StringLiterals;

namespace {

// Finds which field or author part a written parameter name stands for, and which row if it has a
// number. ParamNames fills three tables from a language record: field names, author names, and
// numbered names with "#" in place of the number; Resolve tries them in that order. The tables are
// open-addressing hashes that ignore ASCII letter case, so this hash must fold the same letters as
// SameTextAscii, or equal names would be missed. ParamNamesCache keeps the result for each record.
size_t HashFolded(QStringView Name) {
    size_t H = 1469598103934665603ULL;
    for (const QChar C : Name) {
        char16_t U = C.unicode();
        if (U >= u'A' && U <= u'Z')
            U = char16_t(U + 32);
        H = (H ^ U) * 1099511628211ULL;
    }
    return H;
}

} // namespace

void NameTable::Add(const QString& Name, int Value) {
    // The first value added for a name wins, so the order of adding decides who gets a shared
    // name.
    if (Find(Name) >= 0)
        return;
    FEntries.push_back({Name, Value});
    // At least half the buckets stay free, which is what ends the searches in Find and Place. The
    // ninth entry makes 18 > 16, and Rehash then goes from 16 to 64 buckets, the first doubling
    // not below 36.
    if (FEntries.size() * 2 > FBuckets.size())
        Rehash();
    else
        Place(int(FEntries.size()) - 1);
}

int NameTable::Find(QStringView Name) const {
    // Without buckets the mask below would be useless and the first lookup out of range.
    if (FBuckets.empty())
        return -1;
    const size_t Mask = FBuckets.size() - 1;
    for (size_t B = HashFolded(Name) & Mask;; B = (B + 1) & Mask) {
        const int E = FBuckets[B];
        if (E < 0)
            return -1;
        if (SameTextAscii(FEntries[size_t(E)].Name, Name))
            return FEntries[size_t(E)].Value;
    }
}

void NameTable::Place(int E) {
    // Masking replaces a division because the size is a power of two. A taken bucket sends the
    // entry to the next one, wrapping at the end, the same path Find follows.
    const size_t Mask = FBuckets.size() - 1;
    size_t B = HashFolded(FEntries[size_t(E)].Name) & Mask;
    while (FBuckets[B] >= 0)
        B = (B + 1) & Mask;
    FBuckets[B] = E;
}

void NameTable::Rehash() {
    size_t Size = 16;
    while (Size < FEntries.size() * 4)
        Size *= 2;
    FBuckets.assign(Size, -1);
    for (int E = 0; E < int(FEntries.size()); ++E)
        Place(E);
}

// The result points into Entry, which must outlive it. Blanks are not trimmed here, unlike in
// NameAlternatives.
QStringView WrittenName(const QString& Entry) {
    const qsizetype At = Entry.indexOf(u';');
    return At < 0 ? QStringView(Entry) : QStringView(Entry).left(At);
}

QStringList NameAlternatives(const QString& Entry) {
    QStringList List;
    QString Rest = Entry;
    while (!Rest.isEmpty())
        List.append(TrimBlanks(CutHead(Rest, u";"_s)));
    return List;
}

// "author#-link" gives "author-link" for row 1 and "author3-link" for row 3. Without "#", "last"
// gives "last2" for row 2 if Append is set, else an empty name.
QString NumberedName(QStringView Written, int Row, bool Append) {
    const qsizetype Hash = Written.indexOf(u'#');
    if (Hash >= 0) {
        QString Name = Written.toString();
        Name.replace(Hash, 1, Row == 1 ? QString() : QString::number(Row));
        return Name;
    }
    if (Row == 1)
        return Written.toString();
    return Append ? Written + QString::number(Row) : QString();
}

void ParamNames::AddNumbered(const QString& Alternative, int Value, bool AppendNumber) {
    if (Alternative.contains(u'#'))
        FNumbered.Add(Alternative, Value);
    else if (AppendNumber)
        FNumbered.Add(Alternative + u'#', Value);
}

ParamNames::ParamNames(const CitationRecord& R) {
    for (qsizetype K = 0; K < R.Values().size(); ++K) {
        for (const QString& A : NameAlternatives(R.Values().at(K))) {
            // Row 1 is written without a number, so the name minus its "#" is the plain form.
            FFields.Add(QString(A).remove(u'#'), int(K));
            AddNumbered(A, int(K), false);
        }
    }
    for (int P = laFirst; P <= laLink; ++P) {
        for (const QString& A : NameAlternatives(R.AuthorNames[size_t(P)])) {
            FAuthors.Add(QString(A).remove(u'#'), P);
            // PartBase sets author parts apart from label positions in the shared numbered table.
            // Author names take a number at the end even without "#": "last" is stored as "last#".
            AddNumbered(A, PartBase + P, true);
        }
    }
}

ParamSlot ParamNames::Resolve(QStringView Name) const {
    ParamSlot Slot;
    // Whole names go first, so a known name with a digit in it, such as "s2cid", is not split into
    // a name and a row.
    Slot.Label = FFields.Find(Name);
    if (Slot.Label >= 0) {
        Slot.Row = 0;
        return Slot;
    }
    Slot.Part = FAuthors.Find(Name);
    if (Slot.Part >= 0) {
        Slot.Row = 0;
        return Slot;
    }
    // Each run of digits may be the number: "author12-link", "last3".
    QString Key;
    for (qsizetype I = 0; I < Name.size(); ++I) {
        if (!IsDigitChar(Name[I]))
            continue;
        qsizetype End = I;
        qint64 Number = 0;
        while (End < Name.size() && IsDigitChar(Name[End])) {
            // Capped at each digit, so a very long number can't overflow.
            Number = qMin<qint64>(Number * 10 + (Name[End].unicode() - u'0'), INT_MAX);
            ++End;
        }
        // "author12-link" becomes "author#-link" with Number 12, which gives Row 11, counted from
        // 0.
        Key = Name.first(I).toString();
        Key += u'#';
        Key += Name.sliced(End);
        const int Value = FNumbered.Find(Key);
        if (Value >= 0) {
            if (Value >= PartBase)
                Slot.Part = Value - PartBase;
            else
                Slot.Label = Value;
            // There is no row 0: "last0" is known but has no place; nor has a
            // number beyond any list a citation holds.
            Slot.Row = Number > ParamNames::MaxRow ? -1 : int(Number) - 1;
            return Slot;
        }
        // The loop's own step then skips the character at End, which is known not to be a digit.
        I = End;
    }
    return Slot;
}

// Keyed by the record's address and not refreshed, so load the record before the first call and
// keep it alive and unchanged while the cache is in use.
const ParamNames& ParamNamesCache::Of(const CitationRecord& R) {
    std::unique_ptr<ParamNames>& Slot = FNames[&R];
    if (!Slot)
        Slot = std::make_unique<ParamNames>(R);
    return *Slot;
}
