// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ExactTextEdit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>

using namespace Qt::StringLiterals;

namespace {

// The document keeps its line breaks as U+2029 between blocks; everything else
// it holds is the text as typed or read.
QString WithLineBreaks(QString Raw, const QString& LineBreak) {
    return Raw.replace(QChar::ParagraphSeparator, LineBreak);
}

} // namespace

QString ExactTextEdit::ExactText(const QString& LineBreak) const {
    return WithLineBreaks(document()->toRawText(), LineBreak);
}

QMimeData* ExactTextEdit::createMimeDataFromSelection() const {
    auto* Data = new QMimeData;
    const QString Raw = textCursor().selection().toRawText();
    Data->setText(WithLineBreaks(Raw, u"\n"_s).replace(QChar::LineSeparator, u'\n'));
    return Data;
}

void ExactTextEdit::keyPressEvent(QKeyEvent* Event) {
    if (Event->matches(QKeySequence::InsertLineSeparator)) {
        QKeyEvent Enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_s);
        QPlainTextEdit::keyPressEvent(&Enter);
        Event->setAccepted(Enter.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(Event);
}
