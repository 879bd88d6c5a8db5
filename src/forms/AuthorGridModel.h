// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include "model/AuthorTable.h"
#include "model/LabsAuthor.h"

class QAction;

// The author table as a table model: one row per author row, one column per
// author part in TLabsAuthor order. The table announces its changes after
// making them, so the model keeps its own copy of the rows and updates it inside
// the begin/end brackets; views therefore always see a consistent row count.
class TAuthorGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // Shows Table (not owned); follows it until it is destroyed.
    explicit TAuthorGridModel(TAuthorTable* Table, QObject* Parent = nullptr);

    TAuthorTable* Table() const { return FTable; }

    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    // Writes the cell into the table; the current row goes through the table's
    // field setter so that it counts as edited.
    bool setData(const QModelIndex& Index, const QVariant& Value, int Role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation,
                        int Role = Qt::DisplayRole) const override;

private:
    void TableReset();
    void TableRowInserted(int Index);
    void TableRowRemoved(int Index);
    void TableRowChanged(int Index);
    void TableDestroyed();

    QPointer<TAuthorTable> FTable;
    QList<TLabsAuthorStr> FRows;
};

// Cell editor of the author grid: a line edit that stops typing at the part's
// length limit, without ever cutting a longer text that is already there.
class TAuthorCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option,
                          const QModelIndex& Index) const override;
    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override;
};

// The grid of author rows: cells are edited in place, Tab moves between them,
// moving below the last row appends one, rows are inserted (Insert) and deleted
// (Ctrl+Delete, after a confirmation), and an appended row left empty goes away
// again when the user moves off it or leaves the grid. The grid's current row
// and the table's current row follow each other.
class TAuthorGrid : public QTableView {
    Q_OBJECT

public:
    explicit TAuthorGrid(QWidget* Parent = nullptr);

    // Shows Table (not owned) through a model owned by the grid.
    void SetTable(TAuthorTable* Table);
    TAuthorTable* Table() const;
    TAuthorGridModel* GridModel() const { return FModel; }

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

    TAuthorGridModel* FModel = nullptr;
    bool FSyncing = false;
};
