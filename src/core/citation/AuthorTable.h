// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>

#include "citation/AuthorPart.h"

// The author rows of one citation: an ordered in-memory table with a current row,
// walked the way a data set is (First/Next until Eof, Last/Prior until Bof). Rows
// keep the order in which they were appended or inserted. Texts are kept whole:
// the field lengths limit typing in the grid only, so that an imported author
// is never cut (a cut could even split a wiki link and swallow the parameters
// after it). The grid of the window shows it through a model adapter, which
// follows the signals.
class AuthorTable : public QObject {
    Q_OBJECT

public:
    enum RowState { dsBrowse, dsEdit, dsInsert };

    explicit AuthorTable(QObject* Parent = nullptr);

    int RecordCount() const { return int(FRows.size()); }
    bool IsEmpty() const { return FRows.isEmpty(); }
    // 1-based number of the current row; 0 when the table is empty.
    int RecNo() const { return FCur + 1; }
    // Makes row Number (1-based) current.
    void SetRecNo(int Number);

    void First();
    void Last();
    void Next();
    void Prior();
    // True after stepping before the first row (or on an empty table).
    bool Bof() const { return FBof; }
    // True after stepping past the last row (or on an empty table).
    bool Eof() const { return FEof; }

    // Appends an empty row and makes it current, in insert state.
    void Append();
    // Inserts an empty row before the current one and makes it current.
    void Insert();
    // Puts the current row into edit state.
    void Edit();
    // Commits the current row.
    void Post();
    // Drops an uncommitted insert; an edit just ends.
    void Cancel();
    // Removes the current row.
    void Delete();
    RowState State() const { return FState; }
    // True while the current row has an uncommitted edit or insert.
    bool Modified() const { return FState != dsBrowse; }

    // The current row's field as text (empty without a current row).
    QString Field(AuthorPart LA) const;
    // Writes the current row's field; puts the row into edit state first when it
    // is browsing.
    void SetField(AuthorPart LA, const QString& Text);

    // Any row by 0-based index, for the grid.
    const AuthorRow& Row(int Index) const { return FRows.at(Index); }
    void SetCell(int Index, AuthorPart LA, const QString& Text);

    // Removes every row.
    void EmptyTable();

    // Suspends and resumes change notifications (nested); resuming announces a reset.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return FDisabled > 0; }

signals:
    void Reset();
    void RowInserted(int Index);
    void RowRemoved(int Index);
    void RowChanged(int Index);
    void CurrentChanged(int Index);

private:
    void CheckBrowse();
    void NotifyCurrent();

    QList<AuthorRow> FRows;
    int FCur = -1;
    bool FBof = true;
    bool FEof = true;
    RowState FState = dsBrowse;
    int FDisabled = 0;
};
