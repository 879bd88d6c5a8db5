// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/AuthorTable.h"

// A list of author rows with a cursor, worked like a data set. FCur counts from 0 and is -1
// without a current row, while SetRecNo counts from 1. Moving the cursor or adding a row first
// ends a pending insert or edit through CheckBrowse. Changes are announced by signals unless
// DisableControls is in force.
TAuthorTable::TAuthorTable(QObject* Parent) : QObject(Parent) {}

void TAuthorTable::NotifyCurrent() {
    if (!FDisabled)
        emit CurrentChanged(FCur);
}

// Moving away from a row commits what was typed into it, as a data set does.
void TAuthorTable::CheckBrowse() {
    if (FState != dsBrowse)
        Post();
}

void TAuthorTable::SetRecNo(int Number) {
    if (Number < 1 || Number > RecordCount())
        return;
    CheckBrowse();
    FCur = Number - 1;
    FBof = FEof = false;
    NotifyCurrent();
}

void TAuthorTable::First() {
    CheckBrowse();
    if (FRows.isEmpty()) {
        FCur = -1;
        FBof = FEof = true;
        return;
    }
    FCur = 0;
    FBof = true;
    FEof = false;
    NotifyCurrent();
}

void TAuthorTable::Last() {
    CheckBrowse();
    if (FRows.isEmpty()) {
        FCur = -1;
        FBof = FEof = true;
        return;
    }
    FCur = RecordCount() - 1;
    FBof = false;
    FEof = true;
    NotifyCurrent();
}

// On the last row the cursor stays and only FEof is set, so a loop from First until FEof visits
// that row too.
void TAuthorTable::Next() {
    CheckBrowse();
    if (FCur < RecordCount() - 1) {
        ++FCur;
        FBof = FEof = false;
        NotifyCurrent();
    } else {
        FEof = true;
    }
}

void TAuthorTable::Prior() {
    CheckBrowse();
    if (FCur > 0) {
        --FCur;
        FBof = FEof = false;
        NotifyCurrent();
    } else {
        FBof = true;
    }
}

void TAuthorTable::Append() {
    CheckBrowse();
    FRows.append(TLabsAuthorStr{});
    FCur = RecordCount() - 1;
    FBof = FEof = false;
    FState = dsInsert;
    if (!FDisabled)
        emit RowInserted(FCur);
    NotifyCurrent();
}

// The new row takes the current row's place and pushes it down; in an empty table it becomes row
// 0.
void TAuthorTable::Insert() {
    CheckBrowse();
    const int At = FCur < 0 ? 0 : FCur;
    FRows.insert(At, TLabsAuthorStr{});
    FCur = At;
    FBof = FEof = false;
    FState = dsInsert;
    if (!FDisabled)
        emit RowInserted(FCur);
    NotifyCurrent();
}

void TAuthorTable::Edit() {
    if (FState == dsBrowse && FCur >= 0)
        FState = dsEdit;
}

void TAuthorTable::Post() {
    FState = dsBrowse;
}

// Takes back only a row just inserted. Cells are written at once and no old values are kept, so
// text changed in an existing row stays.
void TAuthorTable::Cancel() {
    if (FState == dsInsert && FCur >= 0) {
        FState = dsBrowse;
        Delete();
        return;
    }
    FState = dsBrowse;
}

void TAuthorTable::Delete() {
    if (FCur < 0)
        return;
    FState = dsBrowse;
    const int Removed = FCur;
    FRows.removeAt(Removed);
    if (FRows.isEmpty()) {
        FCur = -1;
        FBof = FEof = true;
    } else if (FCur >= RecordCount()) {
        FCur = RecordCount() - 1;
    }
    if (!FDisabled)
        emit RowRemoved(Removed);
    NotifyCurrent();
}

QString TAuthorTable::Field(TLabsAuthor LA) const {
    return FCur < 0 ? QString() : FRows.at(FCur)[LA];
}

void TAuthorTable::SetField(TLabsAuthor LA, const QString& Text) {
    if (FCur < 0)
        return;
    // Leaves dsInsert as it is, so Cancel can still remove a new row after its fields were filled.
    Edit();
    SetCell(FCur, LA, Text);
}

void TAuthorTable::SetCell(int Index, TLabsAuthor LA, const QString& Text) {
    if (Index < 0 || Index >= RecordCount())
        return;
    FRows[Index][LA] = Text;
    if (!FDisabled)
        emit RowChanged(Index);
}

void TAuthorTable::EmptyTable() {
    FRows.clear();
    FCur = -1;
    FBof = FEof = true;
    FState = dsBrowse;
    if (!FDisabled)
        emit Reset();
}

void TAuthorTable::DisableControls() {
    ++FDisabled;
}

void TAuthorTable::EnableControls() {
    // Calls nest: after two disables only the second enable signals, with a full Reset in place of
    // the single changes held back. A surplus call does nothing.
    if (FDisabled > 0 && --FDisabled == 0) {
        emit Reset();
        emit CurrentChanged(FCur);
    }
}
