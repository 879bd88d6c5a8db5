// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/AuthorGridModel.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>

#include "base/MessageSink.h"
#include "base/Translation.h"

using namespace Qt::StringLiterals;

// Serves a table view from FRows, a copy of the author table's rows, so that counting and showing
// cells never reads the table itself. Edits run the other way: setData writes only to the table,
// and FRows changes when the table's signals reach the slots, which announce the change to the
// views. A signal that does not fit the row count of the copy makes TableReset copy everything
// again. With a null table the model stays empty and connects nothing.
AuthorGridModel::AuthorGridModel(AuthorTable* Table, QObject* Parent)
    : QAbstractTableModel(Parent), FTable(Table) {
    if (!Table)
        return;
    for (int R = 0; R < Table->RecordCount(); ++R)
        FRows.append(Table->Row(R));
    connect(Table, &AuthorTable::Reset, this, &AuthorGridModel::TableReset);
    connect(Table, &AuthorTable::RowInserted, this, &AuthorGridModel::TableRowInserted);
    connect(Table, &AuthorTable::RowRemoved, this, &AuthorGridModel::TableRowRemoved);
    connect(Table, &AuthorTable::RowChanged, this, &AuthorGridModel::TableRowChanged);
    connect(Table, &QObject::destroyed, this, &AuthorGridModel::TableDestroyed);
}

int AuthorGridModel::rowCount(const QModelIndex& Parent) const {
    // The rows are a flat list, so a valid parent, which is a cell, has no children.
    return Parent.isValid() ? 0 : int(FRows.size());
}

int AuthorGridModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : AuthorPartCount;
}

QVariant AuthorGridModel::data(const QModelIndex& Index, int Role) const {
    if (!checkIndex(Index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    if (Role != Qt::DisplayRole && Role != Qt::EditRole)
        return QVariant();
    return FRows.at(Index.row())[size_t(Index.column())];
}

bool AuthorGridModel::setData(const QModelIndex& Index, const QVariant& Value, int Role) {
    // checkIndex tests the row against FRows; the table is asked as well because it may already
    // hold fewer rows than the copy.
    if (!checkIndex(Index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        Role != Qt::EditRole || !FTable || Index.row() >= FTable->RecordCount())
        return false;
    const AuthorPart LA = AuthorPart(Index.column());
    const QString Text = Value.toString();
    // An editor closed without a change must not mark a fresh row as written.
    if (FTable->Row(Index.row())[LA] == Text)
        return true;
    // RecNo counts from 1 and model rows from 0: row 2 is the current record when RecNo is 3.
    // SetField takes no row, so a cell of another record goes through SetCell.
    if (FTable->RecNo() == Index.row() + 1)
        FTable->SetField(LA, Text);
    else
        FTable->SetCell(Index.row(), LA, Text);
    return true;
}

Qt::ItemFlags AuthorGridModel::flags(const QModelIndex& Index) const {
    if (!Index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

QVariant AuthorGridModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Role != Qt::DisplayRole)
        return QVariant();
    if (Orientation == Qt::Horizontal) {
        if (Section < 0 || Section >= AuthorPartCount)
            return QVariant();
        // A caption list that is too short, or an empty entry in it, falls back to the part's own
        // caption.
        if (Section < FCaptions.size() && !FCaptions.at(Section).isEmpty())
            return FCaptions.at(Section);
        return AuthorPartCaption(AuthorPart(Section));
    }
    return Section >= 0 ? QVariant(QString::number(Section + 1)) : QVariant();
}

void AuthorGridModel::SetCaptions(const QStringList& Captions) {
    FCaptions = Captions;
    emit headerDataChanged(Qt::Horizontal, 0, AuthorPartCount - 1);
}

void AuthorGridModel::TableReset() {
    beginResetModel();
    FRows.clear();
    if (FTable)
        for (int R = 0; R < FTable->RecordCount(); ++R)
            FRows.append(FTable->Row(R));
    endResetModel();
}

void AuthorGridModel::TableRowInserted(int Index) {
    // The table has already grown when this runs: with 3 rows copied it must count 4, and Index
    // may be 0 to 3, where 3 appends.
    if (!FTable || Index < 0 || Index > FRows.size() || FRows.size() + 1 != FTable->RecordCount()) {
        TableReset();
        return;
    }
    beginInsertRows(QModelIndex(), Index, Index);
    FRows.insert(Index, FTable->Row(Index));
    endInsertRows();
}

void AuthorGridModel::TableRowRemoved(int Index) {
    if (!FTable || Index < 0 || Index >= FRows.size() ||
        FRows.size() - 1 != FTable->RecordCount()) {
        TableReset();
        return;
    }
    beginRemoveRows(QModelIndex(), Index, Index);
    FRows.removeAt(Index);
    endRemoveRows();
}

void AuthorGridModel::TableRowChanged(int Index) {
    if (!FTable || Index < 0 || Index >= FRows.size() || FRows.size() != FTable->RecordCount()) {
        TableReset();
        return;
    }
    FRows[Index] = FTable->Row(Index);
    emit dataChanged(index(Index, 0), index(Index, AuthorPartCount - 1));
}

// QObject emits destroyed from its own destructor, when the AuthorTable part is already gone, so
// the rows are dropped here without calling the table, as TableReset would.
void AuthorGridModel::TableDestroyed() {
    beginResetModel();
    FTable = nullptr;
    FRows.clear();
    endResetModel();
}
