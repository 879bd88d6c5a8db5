// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/AuthorCellDelegate.h"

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

QWidget* AuthorCellDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem& /*Option*/,
                                          const QModelIndex& Index) const {
    auto* Editor = new QLineEdit(Parent);
    Editor->setFrame(false);
    if (Index.column() >= 0 && Index.column() < AuthorPartCount)
        Editor->setMaxLength(AuthorPartMaxLength(AuthorPart(Index.column())));
    return Editor;
}

void AuthorCellDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const {
    auto* Line = qobject_cast<QLineEdit*>(Editor);
    if (!Line || Index.column() < 0 || Index.column() >= AuthorPartCount) {
        QStyledItemDelegate::setEditorData(Editor, Index);
        return;
    }
    // A line edit cuts its text to the maximum length, and an imported text may
    // be longer than what can be typed: opening the cell must not shorten it.
    const QString Text = Index.data(Qt::EditRole).toString();
    Line->setMaxLength(qMax(AuthorPartMaxLength(AuthorPart(Index.column())), int(Text.size())));
    Line->setText(Text);
}
