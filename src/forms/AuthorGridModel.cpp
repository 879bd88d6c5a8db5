// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/AuthorGridModel.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>

#include "support/Messages.h"
#include "support/Translate.h"

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------------------
// TAuthorGridModel

TAuthorGridModel::TAuthorGridModel(TAuthorTable* Table, QObject* Parent)
    : QAbstractTableModel(Parent), FTable(Table) {
    // Without a table the model keeps its headers but has no rows, and setData refuses each write.
    if (!Table)
        return;
    // The rows already in the table are not announced by a signal, so they are copied here; from
    // then on the table's signals keep FRows in step.
    for (int R = 0; R < Table->RecordCount(); ++R)
        FRows.append(Table->Row(R));
    connect(Table, &TAuthorTable::Reset, this, &TAuthorGridModel::TableReset);
    connect(Table, &TAuthorTable::RowInserted, this, &TAuthorGridModel::TableRowInserted);
    connect(Table, &TAuthorTable::RowRemoved, this, &TAuthorGridModel::TableRowRemoved);
    connect(Table, &TAuthorTable::RowChanged, this, &TAuthorGridModel::TableRowChanged);
    // This signal comes from the QObject destructor, when the TAuthorTable part is already gone,
    // so the slot must not call the table.
    connect(Table, &QObject::destroyed, this, &TAuthorGridModel::TableDestroyed);
}

// A valid Parent is a cell, and cells have no children, hence 0. The count is that of FRows, not
// of the table, which may be one change ahead.
int TAuthorGridModel::rowCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : int(FRows.size());
}

int TAuthorGridModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : LabsAuthorCount;
}

QVariant TAuthorGridModel::data(const QModelIndex& Index, int Role) const {
    if (!checkIndex(Index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    if (Role != Qt::DisplayRole && Role != Qt::EditRole)
        return QVariant();
    return FRows.at(Index.row())[size_t(Index.column())];
}

// Hands the text to the table and leaves FRows alone: the copy changes when the table's signal
// comes back through TableRowChanged or TableReset. A false result means that nothing was written.
bool TAuthorGridModel::setData(const QModelIndex& Index, const QVariant& Value, int Role) {
    // checkIndex tests the row against the model's copy; the table's own count is tested too, as
    // the two can differ until a change has been announced.
    if (!checkIndex(Index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        Role != Qt::EditRole || !FTable || Index.row() >= FTable->RecordCount())
        return false;
    const TLabsAuthor LA = TLabsAuthor(Index.column());
    const QString Text = Value.toString();
    // An editor closed without a change must not mark a fresh row as written.
    if (FTable->Row(Index.row())[LA] == Text)
        return true;
    // RecNo counts from 1 and model rows from 0: model row 2 is the current one when RecNo is 3.
    if (FTable->RecNo() == Index.row() + 1)
        FTable->SetField(LA, Text);
    else
        FTable->SetCell(Index.row(), LA, Text);
    return true;
}

Qt::ItemFlags TAuthorGridModel::flags(const QModelIndex& Index) const {
    if (!Index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

// Column headers are the captions of the author parts; row headers count from 1, so section 0
// shows "1", the same numbering as RecNo.
QVariant TAuthorGridModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Role != Qt::DisplayRole)
        return QVariant();
    if (Orientation == Qt::Horizontal)
        return Section >= 0 && Section < LabsAuthorCount ? LabsAuthorCaption(TLabsAuthor(Section))
                                                         : QVariant();
    return Section >= 0 ? QVariant(QString::number(Section + 1)) : QVariant();
}

// Rebuilds the copy from the table. The other table slots fall back on this whenever their row
// numbers do not fit the copy.
void TAuthorGridModel::TableReset() {
    beginResetModel();
    FRows.clear();
    if (FTable)
        for (int R = 0; R < FTable->RecordCount(); ++R)
            FRows.append(FTable->Row(R));
    endResetModel();
}

// The table already holds the new row, so the copy must be exactly one row short: 3 rows here
// against 4 there. With any other difference a single insertion would leave the two out of step.
// Index may equal the copy's size, which is a row added at the end.
void TAuthorGridModel::TableRowInserted(int Index) {
    if (!FTable || Index < 0 || Index > FRows.size() || FRows.size() + 1 != FTable->RecordCount()) {
        TableReset();
        return;
    }
    beginInsertRows(QModelIndex(), Index, Index);
    FRows.insert(Index, FTable->Row(Index));
    endInsertRows();
}

// The reverse of an insertion: the copy must still have one row more than the table, and Index
// must name an existing row of the copy, so its size is already out of range.
void TAuthorGridModel::TableRowRemoved(int Index) {
    if (!FTable || Index < 0 || Index >= FRows.size() ||
        FRows.size() - 1 != FTable->RecordCount()) {
        TableReset();
        return;
    }
    beginRemoveRows(QModelIndex(), Index, Index);
    FRows.removeAt(Index);
    endRemoveRows();
}

void TAuthorGridModel::TableRowChanged(int Index) {
    if (!FTable || Index < 0 || Index >= FRows.size() || FRows.size() != FTable->RecordCount()) {
        TableReset();
        return;
    }
    FRows[Index] = FTable->Row(Index);
    // The signal tells the row but not the column, so the whole row is reported as changed.
    emit dataChanged(index(Index, 0), index(Index, LabsAuthorCount - 1));
}

void TAuthorGridModel::TableDestroyed() {
    beginResetModel();
    FTable = nullptr;
    FRows.clear();
    endResetModel();
}

// ---------------------------------------------------------------------------
// TAuthorCellDelegate

QWidget* TAuthorCellDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem& /*Option*/,
                                           const QModelIndex& Index) const {
    // Typing is limited from the start; setEditorData may raise the limit afterwards to fit the
    // text already in the cell.
    auto* Editor = new QLineEdit(Parent);
    Editor->setFrame(false);
    if (Index.column() >= 0 && Index.column() < LabsAuthorCount)
        Editor->setMaxLength(LabsAuthorMaxLength(TLabsAuthor(Index.column())));
    return Editor;
}

void TAuthorCellDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const {
    auto* Line = qobject_cast<QLineEdit*>(Editor);
    if (!Line || Index.column() < 0 || Index.column() >= LabsAuthorCount) {
        QStyledItemDelegate::setEditorData(Editor, Index);
        return;
    }
    // A line edit cuts its text to the maximum length, and an imported text may
    // be longer than what can be typed: opening the cell must not shorten it.
    const QString Text = Index.data(Qt::EditRole).toString();
    // With a limit of 30, a stored text of 45 characters raises it to 45, while one of 10 leaves
    // it at 30. The limit has to be set before the text, or setText would cut it.
    Line->setMaxLength(qMax(LabsAuthorMaxLength(TLabsAuthor(Index.column())), int(Text.size())));
    Line->setText(Text);
}

// ---------------------------------------------------------------------------
// TAuthorGrid

namespace {

// Default column widths in average characters, in TLabsAuthor order.
constexpr int ColumnChars[LabsAuthorCount] = {16, 20, 20, 20};

// A menu shows what follows the tab character in its shortcut column. The action gets no shortcut
// of its own by this: the keys are handled in keyPressEvent.
QString WithKey(const QString& Caption, const QKeySequence& Key) {
    return Caption + u'\t' + Key.toString(QKeySequence::NativeText);
}

} // namespace

TAuthorGrid::TAuthorGrid(QWidget* Parent) : QTableView(Parent) {
    setItemDelegate(new TAuthorCellDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setTabKeyNavigation(true);
    setWordWrap(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    const int RowHeight = fontMetrics().height() + 6;
    verticalHeader()->setMinimumSectionSize(RowHeight);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);

    A_InsertRow = new QAction(WithKey(tr_("Insert row"), QKeySequence(Qt::Key_Insert)), this);
    A_AppendRow = new QAction(tr_("Append row"), this);
    A_DeleteRow =
        new QAction(WithKey(tr_("Delete row"), QKeySequence(Qt::CTRL | Qt::Key_Delete)), this);
    connect(A_InsertRow, &QAction::triggered, this, &TAuthorGrid::InsertRow);
    connect(A_AppendRow, &QAction::triggered, this, &TAuthorGrid::AppendRow);
    connect(A_DeleteRow, &QAction::triggered, this, &TAuthorGrid::DeleteRow);

    // The application's signal is used because focus also sits in cell editors, which are children
    // of the grid; moving between them and the grid must not count as leaving.
    connect(qApp, &QApplication::focusChanged, this, &TAuthorGrid::FocusChanged);
}

// The model is created before the grid connects to the table, and Qt calls slots in the order of
// connection: on a reset the model has rebuilt its rows by the time the grid looks for the current
// one.
void TAuthorGrid::SetTable(TAuthorTable* Table) {
    QAbstractItemModel* Old = model();
    FModel = new TAuthorGridModel(Table, this);
    setModel(FModel);
    // The old model goes after the view has let go of it, and only if the grid owns it. On the
    // first call there is none.
    if (Old && Old->parent() == this)
        delete Old;
    if (Table) {
        connect(Table, &TAuthorTable::CurrentChanged, this, &TAuthorGrid::TableCurrentChanged);
        // A reset loses the view's current cell; the table still knows its row.
        connect(Table, &TAuthorTable::Reset, this,
                [this] { TableCurrentChanged(this->Table() ? this->Table()->RecNo() - 1 : -1); });
    }
    FitColumns();
}

TAuthorTable* TAuthorGrid::Table() const {
    return FModel ? FModel->Table() : nullptr;
}

void TAuthorGrid::CommitEdit() {
    if (!IsEditing())
        return;
    // indexWidget also returns an open editor of the cell. The data must be committed before
    // closing, as closing alone drops the typed text.
    if (QWidget* Editor = indexWidget(currentIndex())) {
        commitData(Editor);
        closeEditor(Editor, QAbstractItemDelegate::NoHint);
    }
}

void TAuthorGrid::CancelEdit() {
    if (!IsEditing())
        return;
    if (QWidget* Editor = indexWidget(currentIndex()))
        closeEditor(Editor, QAbstractItemDelegate::RevertModelCache);
}

// Row counts from 0. Three things must hold: the table is in its insert state, Row is its current
// row, and each cell is empty. A single character in one cell makes the row an ordinary one.
bool TAuthorGrid::IsFreshRow(int Row) const {
    const TAuthorTable* T = Table();
    if (!T || T->State() != TAuthorTable::dsInsert || T->RecNo() != Row + 1)
        return false;
    for (const QString& Cell : T->Row(Row))
        if (!Cell.isEmpty())
            return false;
    return true;
}

bool TAuthorGrid::DropFreshRow(int Row) {
    if (!IsFreshRow(Row))
        return false;
    // Cancel can move the table's current row; the flag keeps that from moving the grid's cursor
    // in the middle of the removal. The former value is put back instead of false, so that a
    // caller that has already set the flag keeps it.
    const bool WasSyncing = FSyncing;
    FSyncing = true;
    Table()->Cancel();
    FSyncing = WasSyncing;
    return true;
}

// The caller must have checked that there is a table. The index is made after Append, when the
// model has already taken in the new last row.
QModelIndex TAuthorGrid::AppendFromCursor(int Column) {
    TAuthorTable* T = Table();
    T->Append();
    return FModel->index(T->RecordCount() - 1, Column);
}

void TAuthorGrid::AppendRow() {
    TAuthorTable* T = Table();
    if (!T)
        return;
    // Committing comes first: text still in the editor would otherwise not count, and the row
    // would pass for a fresh one.
    CommitEdit();
    const int Last = T->RecordCount() - 1;
    if (Last >= 0 && IsFreshRow(Last)) {
        // Without a current cell the column is -1, which becomes 0.
        setCurrentIndex(FModel->index(Last, qMax(0, currentIndex().column())));
        return;
    }
    T->Append();
}

void TAuthorGrid::InsertRow() {
    TAuthorTable* T = Table();
    if (!T)
        return;
    CommitEdit();
    // The current row is already a new empty one: a second would only be clutter.
    if (IsFreshRow(T->RecNo() - 1))
        return;
    T->Insert();
}

void TAuthorGrid::DeleteRow() {
    TAuthorTable* T = Table();
    if (!T || T->IsEmpty())
        return;
    // The editor is closed before the question, so its text stays in the table when the answer is
    // no.
    CommitEdit();
    if (!AskYesNo(tr_("Delete the author row?")))
        return;
    T->Delete();
}

// The view asks here where a cursor key or Tab leads, and this may add a row on the way. With five
// rows, Down from row 4, column 2 appends row 5 and goes to its column 2; Tab from the last cell
// goes to column 0 of the new row.
QModelIndex TAuthorGrid::moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers) {
    const QModelIndex Current = currentIndex();
    TAuthorTable* T = Table();
    if (T && FModel) {
        const int Last = FModel->rowCount() - 1;
        const bool OnLastRow = Current.isValid() && Current.row() == Last;
        const bool PastLastCell =
            Action == MoveNext && OnLastRow && Current.column() == FModel->columnCount() - 1;
        if (Action == MoveDown && OnLastRow)
            return IsFreshRow(Last) ? Current : AppendFromCursor(Current.column());
        if (PastLastCell)
            // From an empty new row, Tab leaves the grid (which drops that row).
            return IsFreshRow(Last) ? QModelIndex() : AppendFromCursor(0);
        // In an empty table Last is -1 and no cell is current; Down or Tab then creates the first
        // row.
        if ((Action == MoveDown || Action == MoveNext) && Last < 0)
            return AppendFromCursor(0);
    }
    return QTableView::moveCursor(Action, Modifiers);
}

void TAuthorGrid::closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) {
    // Tab out of the last cell of an empty new row goes on to the next control
    // at once, as Tab does when no cell is being edited.
    const QModelIndex Current = currentIndex();
    // Worked out before the base call, which acts on the hint and may move the current cell. The
    // delegate commits before it closes, so typed text has already made the row no longer fresh.
    const bool Leave = Hint == QAbstractItemDelegate::EditNextItem && FModel && Current.isValid() &&
                       Current.row() == FModel->rowCount() - 1 &&
                       Current.column() == FModel->columnCount() - 1 && IsFreshRow(Current.row());
    QTableView::closeEditor(Editor, Hint);
    if (Leave)
        QAbstractScrollArea::focusNextPrevChild(true);
}

void TAuthorGrid::keyPressEvent(QKeyEvent* Event) {
    // The keypad flag is masked out so that Insert and Delete on the numeric pad work like the
    // main keys.
    const Qt::KeyboardModifiers Mods =
        Event->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (Event->key() == Qt::Key_Insert && Mods == Qt::NoModifier) {
        InsertRow();
        Event->accept();
        return;
    }
    if (Event->key() == Qt::Key_Delete && Mods == Qt::ControlModifier) {
        DeleteRow();
        Event->accept();
        return;
    }
    // Ctrl+Tab belongs to the tab pages around the grid.
    if ((Event->key() == Qt::Key_Tab || Event->key() == Qt::Key_Backtab) &&
        (Mods & Qt::ControlModifier)) {
        // An ignored key event goes on to the parent widget.
        Event->ignore();
        return;
    }
    QTableView::keyPressEvent(Event);
}

void TAuthorGrid::contextMenuEvent(QContextMenuEvent* Event) {
    if (!Table())
        return;
    // Closing the editor first lets the menu commands work on what was typed.
    CommitEdit();
    A_DeleteRow->setEnabled(!Table()->IsEmpty());
    QMenu Menu(this);
    Menu.addAction(A_InsertRow);
    Menu.addAction(A_AppendRow);
    Menu.addAction(A_DeleteRow);
    Menu.exec(Event->globalPos());
}

void TAuthorGrid::currentChanged(const QModelIndex& Current, const QModelIndex& Previous) {
    QTableView::currentChanged(Current, Previous);
    TAuthorTable* T = Table();
    if (FSyncing || !T)
        return;
    // The fresh row must go before SetRecNo below, because IsFreshRow recognises it only while it
    // is the table's current row. A move within the same row drops nothing.
    if (Previous.isValid() && Current.row() != Previous.row())
        DropFreshRow(Previous.row());
    // Dropping a row above the new one has moved it up: ask the view again.
    const QModelIndex Now = currentIndex();
    // Example: leaving fresh row 2 for row 4 removes row 2, the target becomes row 3, and RecNo is
    // set to 4. The flag stops the table's answer from moving the cursor again.
    if (Now.isValid() && T->RecNo() != Now.row() + 1) {
        FSyncing = true;
        T->SetRecNo(Now.row() + 1);
        FSyncing = false;
    }
}

// The opposite direction, from table to grid. It keeps the column, and the flag makes
// currentChanged skip its own part, so no row is dropped and RecNo is not set again.
void TAuthorGrid::TableCurrentChanged(int Index) {
    if (FSyncing || !FModel || Index < 0 || Index >= FModel->rowCount())
        return;
    const QModelIndex Current = currentIndex();
    if (Current.isValid() && Current.row() == Index)
        return;
    FSyncing = true;
    setCurrentIndex(FModel->index(Index, Current.isValid() ? Current.column() : 0));
    FSyncing = false;
}

void TAuthorGrid::FocusChanged(QWidget* Old, QWidget* Now) {
    // Focus that goes to another window (a message box, a menu) or nowhere (the
    // window was deactivated) has not left the grid for another control.
    if (!Old || !Now || !Table() || Now->window() != window())
        return;
    // An open cell editor is a descendant of the grid, so focus in it counts as inside.
    const bool WasIn = Old == this || isAncestorOf(Old);
    const bool IsIn = Now == this || isAncestorOf(Now);
    if (WasIn && !IsIn)
        DropFreshRow(Table()->RecNo() - 1);
}

void TAuthorGrid::resizeEvent(QResizeEvent* Event) {
    QTableView::resizeEvent(Event);
    FitColumns();
}

// The columns get their default widths in average characters, narrowed in
// proportion when the grid is too small to show them side by side.
void TAuthorGrid::FitColumns() {
    if (!FModel)
        return;
    const int Avg = fontMetrics().averageCharWidth();
    int Wanted = 0;
    // The widths add up to 76 characters; at 7 pixels each, Wanted is 532.
    for (int C : ColumnChars)
        Wanted += C * Avg;
    const int Room = viewport()->width();
    // The last column is left out because the header stretches it over the remaining room.
    for (int C = 0; C < LabsAuthorCount - 1; ++C) {
        int W = ColumnChars[C] * Avg;
        // With Room 266 and Wanted 532, a column of 112 pixels becomes 112 * 266 / 532 = 56.
        // Multiplying first matters: in integers, 112 / 532 would be 0.
        if (Wanted > Room && Wanted > 0)
            W = W * Room / Wanted;
        setColumnWidth(C, W);
    }
}
