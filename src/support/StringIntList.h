// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Base of the program's own lists: owns its items and knows how many there are.
class TAnyList {
public:
    virtual ~TAnyList() = default;
    virtual int Count() const = 0;
    virtual void Clear() = 0;
};

// Texts with a parallel list of per-item values kept at the same positions.
class TStringNumList : public TAnyList {
public:
    int Count() const override { return int(FStrings.size()); }
    void Clear() override;
    // Position of the last item whose text equals Value exactly, or -1.
    int IndexOf(const QString& Value) const;
    const QString& GetStr(int Index) const { return FStrings.at(Index); }
    void SetStr(int Index, const QString& Value) { FStrings[Index] = Value; }

protected:
    QList<QString> FStrings;
    QList<qintptr> FNums;
};

// Texts each paired with an integer wide enough to hold a pointer.
class TStringIntList : public TStringNumList {
public:
    // Appends Value with 0 and returns its position.
    int AddS(const QString& Value);
    // Appends Value with N and returns its position.
    int AddSN(const QString& Value, qintptr N);
    // Inserts before Index (Index == Count() appends).
    void InsertS(int Index, const QString& Value);
    void InsertSN(int Index, const QString& Value, qintptr N);
    qintptr GetNum(int Index) const { return FNums.at(Index); }
    void SetNum(int Index, qintptr N) { FNums[Index] = N; }
};

// Growable list of integers; duplicates accepted, not sorted unless asked.
class TNumList : public TAnyList {
public:
    bool Duplicates = true;
    bool Sorted = false;
};

// Ordered list of plain integers, such as positions kept parallel to another list.
class TIntegerListJ : public TNumList {
public:
    int Count() const override { return int(FItems.size()); }
    void Clear() override { FItems.clear(); }
    // Appends Value (or, when sorted, inserts it in order); returns its position,
    // or -1 when duplicates are refused and Value is already there.
    int Add(int Value);
    int GetItem(int Index) const { return FItems.at(Index); }

private:
    QList<int> FItems;
};
