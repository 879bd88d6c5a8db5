// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include "citation/AuthorPart.h"
#include "citation/AuthorTable.h"
#include "widgets/AuthorGridModel.h"

class QAction;

// The grid of author rows: cells are edited in place, Tab moves between them,
// moving below the last row appends one, rows are inserted (Insert) and deleted
// (Ctrl+Delete, after a confirmation), and an appended row left empty goes away
// again when the user moves off it or leaves the grid. The grid's current row
// and the table's current row follow each other.
class AuthorGrid : public QTableView {
    Q_OBJECT

public:
    explicit AuthorGrid(QWidget* Parent = nullptr);

    // Shows Table (not owned) through a model owned by the grid.
    void SetTable(AuthorTable* Table);
    AuthorTable* Table() const;
    AuthorGridModel* GridModel() const { return FModel; }

    // True while a cell editor is open.
    bool IsEditing() const { return state() == QAbstractItemView::EditingState; }
    // Writes the text of an open cell editor into the table and closes it.
    void CommitEdit();
    // Closes an open cell editor without keeping what was typed.
    void CancelEdit();

    // True when row Row was just appended or inserted and nothing was written
    // into it yet.
    bool IsFreshRow(int Row) const;

    // Commands of the context menu (and of the keys named in their captions).
    QAction* A_InsertRow;
    QAction* A_AppendRow;
    QAction* A_DeleteRow;

public slots:
    // Appends an empty row and moves to it (an empty appended row is reused).
    void AppendRow();
    // Inserts an empty row before the current one.
    void InsertRow();
    // Deletes the current row once the user confirms it.
    void DeleteRow();

protected slots:
    void closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) override;

protected:
    QModelIndex moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;
    void currentChanged(const QModelIndex& Current, const QModelIndex& Previous) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    // Appends a row in the table; returns its index in the model.
    QModelIndex AppendFromCursor(int Column);
    // Removes row Row when it is a fresh row; true when it did.
    bool DropFreshRow(int Row);
    void TableCurrentChanged(int Index);
    void FocusChanged(QWidget* Old, QWidget* Now);
    void FitColumns();

    AuthorGridModel* FModel = nullptr;
    bool FSyncing = false;
};
