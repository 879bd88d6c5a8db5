// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "created/TextPage.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/MessageSink.h"
#include "base/Translation.h"
#include "files/WholeFile.h"
#include "widgets/ExactTextEdit.h"
#include "widgets/PaletteIcon.h"

using namespace Qt::StringLiterals;

// Builds a plain-text editing panel: a tool bar of buttons above a wrapping text box that takes
// the spare height. A button click goes through a slot to the box or its document, and the change
// comes back as signals that refresh the Undo button. The document holds the text, the undo
// history and the modified flag, so the page keeps no copy of them. Hints are not set on
// construction; they come from a later setup call.
TextPage::TextPage(QWidget* Parent) : QFrame(Parent) {
    for (const char* Name :
         {"undo", "cut", "copy", "pastememo", "clear", "selectall", "save", "open"})
        ToolbarImages.append(PaletteIcon(QString::fromLatin1(Name)));

    P_Top = new QWidget(this);
    P_Top->setObjectName(u"P_Top"_s);
    auto* TopLayout = new QHBoxLayout(P_Top);
    TopLayout->setContentsMargins(1, 1, 1, 1);
    TopLayout->setSpacing(6);

    ToolBar1 = new QToolBar(P_Top);
    ToolBar1->setObjectName(u"ToolBar1"_s);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setContentsMargins(0, 0, 0, 0);
    TopLayout->addWidget(ToolBar1);
    TopLayout->addStretch(1);

    Memo = new ExactTextEdit(this);
    Memo->setObjectName(u"Memo"_s);
    Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // With the bar always shown, the width at which lines wrap stays the same when the text
    // outgrows the box.
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    Layout->addWidget(P_Top);
    Layout->addWidget(Memo, 1);

    // The call order is the order on the bar. For a button the number is an index into
    // ToolbarImages, but for a separator it is a width in pixels, so the two 4s beside TB_EClear
    // are unrelated to its image 4.
    TB_EUndo = AddButton(u"TB_EUndo"_s, 0);
    TB_ECut = AddButton(u"TB_ECut"_s, 1);
    TB_ECopy = AddButton(u"TB_ECopy"_s, 2);
    TB_EPaste = AddButton(u"TB_EPaste"_s, 3);
    TB_Separa1 = AddSeparator(u"TB_Separa1"_s, 4);
    TB_EClear = AddButton(u"TB_EClear"_s, 4);
    TB_Separa2 = AddSeparator(u"TB_Separa2"_s, 4);
    TB_ESelectAll = AddButton(u"TB_ESelectAll"_s, 5);
    TB_EUndo->setEnabled(false);

    connect(TB_EUndo, &QToolButton::clicked, this, &TextPage::undo);
    connect(TB_ECut, &QToolButton::clicked, this, &TextPage::cut);
    connect(TB_ECopy, &QToolButton::clicked, this, &TextPage::copy);
    connect(TB_EPaste, &QToolButton::clicked, this, &TextPage::paste);
    connect(TB_EClear, &QToolButton::clicked, this, &TextPage::clearText);
    connect(TB_ESelectAll, &QToolButton::clicked, this, &TextPage::selectAll);
    // The undo stack may change after the text does (a whole-text replacement
    // empties it last), so both signals refresh the button.
    connect(Memo, &QPlainTextEdit::textChanged, this, &TextPage::updateUndoButton);
    connect(Memo, &QPlainTextEdit::undoAvailable, this, &TextPage::updateUndoButton);
}

QToolButton* TextPage::AddButton(const QString& Name, int ImageIndex) {
    auto* B = new QToolButton(ToolBar1);
    B->setObjectName(Name);
    // value() gives an empty icon for an index outside the list, so a wrong index shows a blank
    // button instead of failing.
    B->setIcon(ToolbarImages.value(ImageIndex));
    B->setIconSize(QSize(16, 16));
    B->setFixedSize(23, 23);
    B->setFocusPolicy(Qt::NoFocus); // the box keeps the focus and its selection
    ToolBar1->addWidget(B);
    // Raised buttons, as on a panel: the tool bar makes its buttons flat on adding.
    B->setAutoRaise(false);
    return B;
}

QWidget* TextPage::AddSeparator(const QString& Name, int Width) {
    auto* Gap = new QWidget(ToolBar1);
    Gap->setObjectName(Name);
    Gap->setFixedSize(Width, 23);
    ToolBar1->addWidget(Gap);
    return Gap;
}

void TextPage::Setup() {
    TB_EUndo->setToolTip(tr_("Undo the text last change"));
    TB_ECut->setToolTip(tr_("Cut the selected text"));
    TB_ECopy->setToolTip(tr_("Copy the selected text"));
    TB_EPaste->setToolTip(tr_("Paste from kept text"));
    TB_EClear->setToolTip(tr_("Clear the whole text"));
    TB_ESelectAll->setToolTip(tr_("Select the whole text"));
}

void TextPage::AppendLine(const QString& S) {
    // A cursor of its own adds the text at the end, so a selection the user has in the box is not
    // replaced.
    QTextCursor C(Memo->document());
    C.movePosition(QTextCursor::End);
    // The line break and the text form one edit block, so a single Undo removes both.
    C.beginEditBlock();
    // Appending "b" to "a" gives two lines; appending it to an empty document, or after a final
    // line break, fills the empty last line and leaves no blank one.
    if (!C.block().text().isEmpty())
        C.insertBlock();
    C.insertText(S);
    C.endEditBlock();
    // The newest reference is the one the user comes to see.
    Memo->verticalScrollBar()->setValue(Memo->verticalScrollBar()->maximum());
}

QString TextPage::Text() const {
    return Memo->ExactText(u"\r\n"_s);
}

void TextPage::SetText(const QString& S) {
    Memo->setPlainText(S);
    // Loading text is not an edit by the user, so the flag is reset after the replacement.
    Memo->document()->setModified(false);
    updateUndoButton();
}

bool TextPage::Modified() const {
    return Memo->document()->isModified();
}

void TextPage::SetModified(bool Value) {
    Memo->document()->setModified(Value);
}

void TextPage::updateUndoButton() {
    // The state is read from the document, so the slot needs no argument and serves both signals.
    TB_EUndo->setEnabled(Memo->document()->isUndoAvailable());
}

void TextPage::undo() {
    Memo->undo();
}

void TextPage::cut() {
    Memo->cut();
}

void TextPage::copy() {
    Memo->copy();
}

void TextPage::paste() {
    Memo->paste();
}

// A whole page collected in a run is one click away from this button, so the
// removal is an undoable edit rather than a reset of the document.
void TextPage::clearText() {
    QTextCursor C(Memo->document());
    C.select(QTextCursor::Document);
    C.removeSelectedText();
    // This must follow the removal, which itself marks the document modified.
    SetModified(false);
    updateUndoButton();
}

void TextPage::selectAll() {
    // The tool buttons never take focus, so the box may lack it here; with it, the next key typed
    // acts on the selection.
    Memo->setFocus();
    Memo->selectAll();
}
