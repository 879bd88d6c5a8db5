// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/AuthorGrid.h"

#include <QAbstractButton>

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
#include "widgets/AuthorCellDelegate.h"

using namespace Qt::StringLiterals;

namespace {

// Default column widths in average characters, in AuthorPart order.
constexpr int ColumnChars[AuthorPartCount] = {16, 20, 20, 20};

QString WithKey(const QString& Caption, const QKeySequence& Key) {
    return Caption + u'\t' + Key.toString(QKeySequence::NativeText);
}

} // namespace

AuthorGrid::AuthorGrid(QWidget* Parent) : QTableView(Parent) {
    setItemDelegate(new AuthorCellDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setTabKeyNavigation(true);
    setWordWrap(false);
    // With one cell selected at a time the corner button has nothing to select.
    setCornerButtonEnabled(false);
    if (auto* Corner = findChild<QAbstractButton*>())
        Corner->setAccessibleName(tr_("Corner"));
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
    connect(A_InsertRow, &QAction::triggered, this, &AuthorGrid::InsertRow);
    connect(A_AppendRow, &QAction::triggered, this, &AuthorGrid::AppendRow);
    connect(A_DeleteRow, &QAction::triggered, this, &AuthorGrid::DeleteRow);

    connect(qApp, &QApplication::focusChanged, this, &AuthorGrid::FocusChanged);
}

void AuthorGrid::SetTable(AuthorTable* Table) {
    QAbstractItemModel* Old = model();
    FModel = new AuthorGridModel(Table, this);
    setModel(FModel);
    if (Old && Old->parent() == this)
        delete Old;
    if (Table) {
        connect(Table, &AuthorTable::CurrentChanged, this, &AuthorGrid::TableCurrentChanged);
        // A reset loses the view's current cell; the table still knows its row.
        connect(Table, &AuthorTable::Reset, this,
                [this] { TableCurrentChanged(this->Table() ? this->Table()->RecNo() - 1 : -1); });
    }
    FitColumns();
}

AuthorTable* AuthorGrid::Table() const {
    return FModel ? FModel->Table() : nullptr;
}

void AuthorGrid::CommitEdit() {
    if (!IsEditing())
        return;
    if (QWidget* Editor = indexWidget(currentIndex())) {
        commitData(Editor);
        closeEditor(Editor, QAbstractItemDelegate::NoHint);
    }
}

void AuthorGrid::CancelEdit() {
    if (!IsEditing())
        return;
    if (QWidget* Editor = indexWidget(currentIndex()))
        closeEditor(Editor, QAbstractItemDelegate::RevertModelCache);
}

bool AuthorGrid::IsFreshRow(int Row) const {
    const AuthorTable* T = Table();
    if (!T || T->State() != AuthorTable::dsInsert || T->RecNo() != Row + 1)
        return false;
    for (const QString& Cell : T->Row(Row))
        if (!Cell.isEmpty())
            return false;
    return true;
}

bool AuthorGrid::DropFreshRow(int Row) {
    if (!IsFreshRow(Row))
        return false;
    const bool WasSyncing = FSyncing;
    FSyncing = true;
    Table()->Cancel();
    FSyncing = WasSyncing;
    return true;
}

QModelIndex AuthorGrid::AppendFromCursor(int Column) {
    AuthorTable* T = Table();
    T->Append();
    return FModel->index(T->RecordCount() - 1, Column);
}

void AuthorGrid::AppendRow() {
    AuthorTable* T = Table();
    if (!T)
        return;
    CommitEdit();
    const int Last = T->RecordCount() - 1;
    if (Last >= 0 && IsFreshRow(Last)) {
        setCurrentIndex(FModel->index(Last, qMax(0, currentIndex().column())));
        return;
    }
    T->Append();
}

void AuthorGrid::InsertRow() {
    AuthorTable* T = Table();
    if (!T)
        return;
    CommitEdit();
    // The current row is already a new empty one: a second would only be clutter.
    if (IsFreshRow(T->RecNo() - 1))
        return;
    T->Insert();
}

void AuthorGrid::DeleteRow() {
    AuthorTable* T = Table();
    if (!T || T->IsEmpty())
        return;
    CommitEdit();
    if (!AskYesNo(tr_("Delete the author row?")))
        return;
    T->Delete();
}

QModelIndex AuthorGrid::moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers) {
    const QModelIndex Current = currentIndex();
    AuthorTable* T = Table();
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
        if ((Action == MoveDown || Action == MoveNext) && Last < 0)
            return AppendFromCursor(0);
    }
    return QTableView::moveCursor(Action, Modifiers);
}

void AuthorGrid::closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) {
    // Tab out of the last cell of an empty new row goes on to the next control
    // at once, as Tab does when no cell is being edited.
    const QModelIndex Current = currentIndex();
    const bool Leave = Hint == QAbstractItemDelegate::EditNextItem && FModel && Current.isValid() &&
                       Current.row() == FModel->rowCount() - 1 &&
                       Current.column() == FModel->columnCount() - 1 && IsFreshRow(Current.row());
    QTableView::closeEditor(Editor, Hint);
    if (Leave)
        QAbstractScrollArea::focusNextPrevChild(true);
}

void AuthorGrid::keyPressEvent(QKeyEvent* Event) {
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
        Event->ignore();
        return;
    }
    QTableView::keyPressEvent(Event);
}

void AuthorGrid::contextMenuEvent(QContextMenuEvent* Event) {
    if (!Table())
        return;
    CommitEdit();
    A_DeleteRow->setEnabled(!Table()->IsEmpty());
    QMenu Menu(this);
    Menu.addAction(A_InsertRow);
    Menu.addAction(A_AppendRow);
    Menu.addAction(A_DeleteRow);
    Menu.exec(Event->globalPos());
}

void AuthorGrid::currentChanged(const QModelIndex& Current, const QModelIndex& Previous) {
    QTableView::currentChanged(Current, Previous);
    AuthorTable* T = Table();
    if (FSyncing || !T)
        return;
    if (Previous.isValid() && Current.row() != Previous.row())
        DropFreshRow(Previous.row());
    // Dropping a row above the new one has moved it up: ask the view again.
    const QModelIndex Now = currentIndex();
    if (Now.isValid() && T->RecNo() != Now.row() + 1) {
        FSyncing = true;
        T->SetRecNo(Now.row() + 1);
        FSyncing = false;
    }
}

void AuthorGrid::TableCurrentChanged(int Index) {
    if (FSyncing || !FModel || Index < 0 || Index >= FModel->rowCount())
        return;
    const QModelIndex Current = currentIndex();
    if (Current.isValid() && Current.row() == Index)
        return;
    FSyncing = true;
    setCurrentIndex(FModel->index(Index, Current.isValid() ? Current.column() : 0));
    FSyncing = false;
}

void AuthorGrid::FocusChanged(QWidget* Old, QWidget* Now) {
    // Focus that goes to another window (a message box, a menu) or nowhere (the
    // window was deactivated) has not left the grid for another control.
    if (!Old || !Now || !Table() || Now->window() != window())
        return;
    const bool WasIn = Old == this || isAncestorOf(Old);
    const bool IsIn = Now == this || isAncestorOf(Now);
    if (WasIn && !IsIn)
        DropFreshRow(Table()->RecNo() - 1);
}

void AuthorGrid::resizeEvent(QResizeEvent* Event) {
    QTableView::resizeEvent(Event);
    FitColumns();
}

// The columns get their default widths in average characters, narrowed in
// proportion when the grid is too small to show them side by side.
void AuthorGrid::FitColumns() {
    if (!FModel)
        return;
    const int Avg = fontMetrics().averageCharWidth();
    int Wanted = 0;
    for (int C : ColumnChars)
        Wanted += C * Avg;
    const int Room = viewport()->width();
    for (int C = 0; C < AuthorPartCount - 1; ++C) {
        int W = ColumnChars[C] * Avg;
        if (Wanted > Room && Wanted > 0)
            W = W * Room / Wanted;
        setColumnWidth(C, W);
    }
}
