// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "citation/AuthorTable.h"

// Keeps the rows in a list with a cursor, FCur, that is 0-based and -1 when there is no current
// row. Moving the cursor or adding a row first ends an open edit or insert, then updates the
// position and the Bof and Eof flags. Texts are written straight into the row, so posting changes
// only the state. While FDisabled is above zero no signal goes out.
AuthorTable::AuthorTable(QObject* Parent) : QObject(Parent) {}

void AuthorTable::NotifyCurrent() {
    if (!FDisabled)
        emit CurrentChanged(FCur);
}

// Moving away from a row commits what was typed into it, as a data set does.
void AuthorTable::CheckBrowse() {
    if (FState != dsBrowse)
        Post();
}

void AuthorTable::SetRecNo(int Number) {
    if (Number < 1 || Number > RecordCount())
        return;
    CheckBrowse();
    FCur = Number - 1;
    FBof = FEof = false;
    NotifyCurrent();
}

void AuthorTable::First() {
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

void AuthorTable::Last() {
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

void AuthorTable::Next() {
    CheckBrowse();
    if (FCur < RecordCount() - 1) {
        ++FCur;
        FBof = FEof = false;
        NotifyCurrent();
    } else {
        // The cursor stays on the last row and only the flag changes. Arriving on that row leaves
        // Eof false, so a First/Next loop still visits it.
        FEof = true;
    }
}

void AuthorTable::Prior() {
    CheckBrowse();
    if (FCur > 0) {
        --FCur;
        FBof = FEof = false;
        NotifyCurrent();
    } else {
        FBof = true;
    }
}

void AuthorTable::Append() {
    CheckBrowse();
    FRows.append(AuthorRow{});
    FCur = RecordCount() - 1;
    FBof = FEof = false;
    FState = dsInsert;
    // Sent before CurrentChanged, so that listeners know of the row before it is named as current.
    if (!FDisabled)
        emit RowInserted(FCur);
    NotifyCurrent();
}

void AuthorTable::Insert() {
    CheckBrowse();
    // The new row takes the current index and pushes the old row down: inserting at 1 moves the
    // old row 1 to 2.
    const int At = FCur < 0 ? 0 : FCur;
    FRows.insert(At, AuthorRow{});
    FCur = At;
    FBof = FEof = false;
    FState = dsInsert;
    if (!FDisabled)
        emit RowInserted(FCur);
    NotifyCurrent();
}

void AuthorTable::Edit() {
    if (FState == dsBrowse && FCur >= 0)
        FState = dsEdit;
}

void AuthorTable::Post() {
    FState = dsBrowse;
}

void AuthorTable::Cancel() {
    if (FState == dsInsert && FCur >= 0) {
        FState = dsBrowse;
        Delete();
        return;
    }
    FState = dsBrowse;
}

void AuthorTable::Delete() {
    if (FCur < 0)
        return;
    FState = dsBrowse;
    // Kept because the cursor may move before the signal: deleting index 2 of three rows sets FCur
    // to 1, yet RowRemoved must report 2.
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

QString AuthorTable::Field(AuthorPart LA) const {
    return FCur < 0 ? QString() : FRows.at(FCur)[LA];
}

void AuthorTable::SetField(AuthorPart LA, const QString& Text) {
    if (FCur < 0)
        return;
    // Has no effect in insert state, so Cancel can still drop a new row.
    Edit();
    SetCell(FCur, LA, Text);
}

void AuthorTable::SetCell(int Index, AuthorPart LA, const QString& Text) {
    if (Index < 0 || Index >= RecordCount())
        return;
    FRows[Index][LA] = Text;
    if (!FDisabled)
        emit RowChanged(Index);
}

void AuthorTable::EmptyTable() {
    FRows.clear();
    FCur = -1;
    FBof = FEof = true;
    FState = dsBrowse;
    if (!FDisabled)
        emit Reset();
}

void AuthorTable::DisableControls() {
    ++FDisabled;
}

void AuthorTable::EnableControls() {
    // Only the call that ends the outermost suspension reports, and a surplus call does nothing.
    // Reset stands in for the row signals held back and comes before the current row is announced.
    if (FDisabled > 0 && --FDisabled == 0) {
        emit Reset();
        emit CurrentChanged(FCur);
    }
}
