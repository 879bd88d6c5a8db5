// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

class CitationRecord;

// Names to numbers, letter case of A to Z ignored; the first number given for a
// name stays, as the first alternative that matches wins a look-up.
class NameTable {
public:
    void Add(const QString& Name, int Value);
    // The number of Name, or -1.
    int Find(QStringView Name) const;

private:
    void Place(int E);
    void Rehash();

    struct NameEntry {
        QString Name;
        int Value;
    };
    std::vector<NameEntry> FEntries;
    std::vector<int> FBuckets;
};

// Where a parameter lands: a field, an author part of a row, or nowhere. A
// field's row is 0 unless the field is numbered (editors, translators, ...).
struct ParamSlot {
    int Label = -1;
    int Row = -1; // 0-based; -1 for a row number 0, which no row has
    int Part = -1;

    bool Placed() const { return (Label >= 0 || Part >= 0) && Row >= 0; }
    bool Known() const { return Label >= 0 || Part >= 0; }
};

// The parameter names a language record accepts, for its fields (by label
// position) and its author parts: every ";"-separated alternative, trimmed.
// An empty alternative is a name too, so an empty parameter name can match it.
// An alternative with a "#" is numbered: the "#" stands for a row number of
// any length, and the name without it is row 1. The author parts are always
// numbered, at the end of the name when it has no "#".
class ParamNames {
public:
    explicit ParamNames(const CitationRecord& R);

    // The first field that has Name among its alternatives, else an author part
    // of that name, else a numbered field or author part with the number
    // taken out of the name.
    ParamSlot Resolve(QStringView Name) const;

    // The highest row number read; a larger one is known but has no place, so
    // that a stray "last99999999" cannot make a record hold millions of rows.
    static constexpr int MaxRow = 9999;

private:
    void AddNumbered(const QString& Alternative, int Value, bool AppendNumber);

    NameTable FFields;   // to label positions
    NameTable FAuthors;  // to author parts
    NameTable FNumbered; // "#" forms: to label positions, or PartBase + author part
    static constexpr int PartBase = 1 << 20;
};

// The names of the records met so far, each read once. The records must stay
// unchanged while the cache lives; one cache serves one thread.
class ParamNamesCache {
public:
    const ParamNames& Of(const CitationRecord& R);

private:
    std::unordered_map<const CitationRecord*, std::unique_ptr<ParamNames>> FNames;
};

// The name a language writes for an entry: the text before its first ";" (the
// alternatives after it are only read).
QStringView WrittenName(const QString& Entry);

// Written name Written (a name as WrittenName gives it) for row Row, 1-based:
// a "#" takes the number, or is dropped for row 1; a name without "#" gets the
// number appended when Append (author parts) and is empty for other rows
// otherwise, as an unnumbered field has row 1 only.
QString NumberedName(QStringView Written, int Row, bool Append);

// The alternatives of a ";"-separated entry, each trimmed: an empty entry has
// none, a trailing ";" adds none.
QStringList NameAlternatives(const QString& Entry);
