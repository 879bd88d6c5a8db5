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

// The author table as a table model: one row per author row, one column per
// author part in AuthorPart order. The table announces its changes after
// making them, so the model keeps its own copy of the rows and updates it inside
// the begin/end brackets; views therefore always see a consistent row count.
class AuthorGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // Shows Table (not owned); follows it until it is destroyed.
    explicit AuthorGridModel(AuthorTable* Table, QObject* Parent = nullptr);

    AuthorTable* Table() const { return FTable; }
    // Column titles other than the author parts' own (an editor grid's); an
    // empty text keeps the part's own title.
    void SetCaptions(const QStringList& Captions);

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

    QPointer<AuthorTable> FTable;
    QList<AuthorRow> FRows;
    QStringList FCaptions;
};
