// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "created/xFEdiMemoS.h"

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

#include "support/IACheckBox.h"
#include "support/Messages.h"
#include "support/Translate.h"
#include "support/WholeFile.h"

using namespace Qt::StringLiterals;

namespace {

TTextFileDialog::TChooser& Chooser() {
    static TTextFileDialog::TChooser C;
    return C;
}

// The document keeps its line breaks as U+2029 between blocks; everything else
// it holds is the text as typed or read (a no-break space included, which the
// document's own plain-text export turns into a space).
QString ExportText(QString Raw, const QString& LineBreak) {
    return Raw.replace(QChar::ParagraphSeparator, LineBreak);
}

// The page's edit box. Its copies keep the text exactly (wiki text relies on
// no-break spaces), and Shift+Enter starts a line like Enter, because a line
// separator inside a line would reach the file as a foreign character.
class TMemoEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    QMimeData* createMimeDataFromSelection() const override {
        auto* Data = new QMimeData;
        const QString Raw = textCursor().selection().toRawText();
        Data->setText(ExportText(Raw, u"\n"_s).replace(QChar::LineSeparator, u'\n'));
        return Data;
    }

    void keyPressEvent(QKeyEvent* Event) override {
        if (Event->matches(QKeySequence::InsertLineSeparator)) {
            QKeyEvent Enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_s);
            QPlainTextEdit::keyPressEvent(&Enter);
            Event->setAccepted(Enter.isAccepted());
            return;
        }
        QPlainTextEdit::keyPressEvent(Event);
    }
};

bool SameFile(const QString& A, const QString& B) {
    return !A.isEmpty() && !B.isEmpty() &&
           QFileInfo(A).absoluteFilePath() == QFileInfo(B).absoluteFilePath();
}

QString WriteError(const QString& FileName, const QString& Reason) {
    if (FileName.isEmpty())
        return FormatS(tr_("Cannot write the page: %s"), {Reason});
    return FormatS(tr_("Cannot write file %s: %s"), {QDir::toNativeSeparators(FileName), Reason});
}

} // namespace

// ---------------------------------------------------------------------------
// TTextFileDialog

bool TTextFileDialog::Execute(QWidget* Parent) {
    QString Chosen;
    if (Chooser()) {
        Chosen = Chooser()(FKind, FileName);
    } else {
        QFileDialog Dialog(Parent);
        Dialog.setAcceptMode(FKind == dkSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        Dialog.setFileMode(FKind == dkSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        Dialog.setDefaultSuffix(DefaultExt);
        if (!FileName.isEmpty()) {
            const QFileInfo Preset(FileName);
            Dialog.setDirectory(Preset.absolutePath());
            Dialog.selectFile(Preset.fileName());
        }
        if (Dialog.exec() == QDialog::Accepted && !Dialog.selectedFiles().isEmpty())
            Chosen = Dialog.selectedFiles().constFirst();
    }
    if (Chosen.isEmpty())
        return false;
    FileName = Chosen;
    return true;
}

void TTextFileDialog::SetChooser(TChooser C) {
    Chooser() = std::move(C);
}

// ---------------------------------------------------------------------------
// TFrEditMemo

TFrEditMemo::TFrEditMemo(QWidget* Parent) : QFrame(Parent) {
    for (const char* Name :
         {"undo", "cut", "copy", "pastememo", "clear", "selectall", "save", "open"})
        ToolbarImages.append(QIcon(u":/icons/"_s + QString::fromLatin1(Name) + u".svg"_s));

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

    Memo = new TMemoEdit(this);
    Memo->setObjectName(u"Memo"_s);
    Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    Layout->addWidget(P_Top);
    Layout->addWidget(Memo, 1);

    TB_EUndo = AddButton(u"TB_EUndo"_s, 0);
    TB_ECut = AddButton(u"TB_ECut"_s, 1);
    TB_ECopy = AddButton(u"TB_ECopy"_s, 2);
    TB_EPaste = AddButton(u"TB_EPaste"_s, 3);
    TB_Separa1 = AddSeparator(u"TB_Separa1"_s, 4);
    TB_EClear = AddButton(u"TB_EClear"_s, 4);
    TB_Separa2 = AddSeparator(u"TB_Separa2"_s, 4);
    TB_ESelectAll = AddButton(u"TB_ESelectAll"_s, 5);
    TB_EUndo->setEnabled(false);

    connect(TB_EUndo, &QToolButton::clicked, this, &TFrEditMemo::TB_EUndoClick);
    connect(TB_ECut, &QToolButton::clicked, this, &TFrEditMemo::TB_ECutClick);
    connect(TB_ECopy, &QToolButton::clicked, this, &TFrEditMemo::TB_ECopyClick);
    connect(TB_EPaste, &QToolButton::clicked, this, &TFrEditMemo::TB_EPasteClick);
    connect(TB_EClear, &QToolButton::clicked, this, &TFrEditMemo::TB_EClearClick);
    connect(TB_ESelectAll, &QToolButton::clicked, this, &TFrEditMemo::TB_ESelectAllClick);
    // The undo stack may change after the text does (a whole-text replacement
    // empties it last), so both signals refresh the button.
    connect(Memo, &QPlainTextEdit::textChanged, this, &TFrEditMemo::MemoChange);
    connect(Memo, &QPlainTextEdit::undoAvailable, this, &TFrEditMemo::MemoChange);
}

QToolButton* TFrEditMemo::AddButton(const QString& Name, int ImageIndex) {
    auto* B = new QToolButton(ToolBar1);
    B->setObjectName(Name);
    B->setIcon(ToolbarImages.value(ImageIndex));
    B->setIconSize(QSize(16, 16));
    B->setFixedSize(23, 23);
    B->setFocusPolicy(Qt::NoFocus); // the box keeps the focus and its selection
    ToolBar1->addWidget(B);
    // Raised buttons, as on a panel: the tool bar makes its buttons flat on adding.
    B->setAutoRaise(false);
    return B;
}

QWidget* TFrEditMemo::AddSeparator(const QString& Name, int Width) {
    auto* Gap = new QWidget(ToolBar1);
    Gap->setObjectName(Name);
    Gap->setFixedSize(Width, 23);
    ToolBar1->addWidget(Gap);
    return Gap;
}

void TFrEditMemo::FrameCreate() {
    TB_EUndo->setToolTip(tr_("Undo the text last change"));
    TB_ECut->setToolTip(tr_("Cut the selected text"));
    TB_ECopy->setToolTip(tr_("Copy the selected text"));
    TB_EPaste->setToolTip(tr_("Paste from kept text"));
    TB_EClear->setToolTip(tr_("Clear the whole text"));
    TB_ESelectAll->setToolTip(tr_("Select the whole text"));
}

void TFrEditMemo::AppendLine(const QString& S) {
    QTextCursor C(Memo->document());
    C.movePosition(QTextCursor::End);
    C.beginEditBlock();
    if (!C.block().text().isEmpty())
        C.insertBlock();
    C.insertText(S);
    C.endEditBlock();
    // The newest reference is the one the user comes to see.
    Memo->verticalScrollBar()->setValue(Memo->verticalScrollBar()->maximum());
}

QString TFrEditMemo::Text() const {
    return ExportText(Memo->document()->toRawText(), u"\r\n"_s);
}

void TFrEditMemo::SetText(const QString& S) {
    Memo->setPlainText(S);
    Memo->document()->setModified(false);
    MemoChange();
}

bool TFrEditMemo::Modified() const {
    return Memo->document()->isModified();
}

void TFrEditMemo::SetModified(bool Value) {
    Memo->document()->setModified(Value);
}

void TFrEditMemo::MemoChange() {
    TB_EUndo->setEnabled(Memo->document()->isUndoAvailable());
}

void TFrEditMemo::TB_EUndoClick() {
    Memo->undo();
}

void TFrEditMemo::TB_ECutClick() {
    Memo->cut();
}

void TFrEditMemo::TB_ECopyClick() {
    Memo->copy();
}

void TFrEditMemo::TB_EPasteClick() {
    Memo->paste();
}

// A whole page collected in a run is one click away from this button, so the
// removal is an undoable edit rather than a reset of the document.
void TFrEditMemo::TB_EClearClick() {
    QTextCursor C(Memo->document());
    C.select(QTextCursor::Document);
    C.removeSelectedText();
    SetModified(false);
    MemoChange();
}

void TFrEditMemo::TB_ESelectAllClick() {
    Memo->setFocus();
    Memo->selectAll();
}

// ---------------------------------------------------------------------------
// TFrEditMemoS

TFrEditMemoS::TFrEditMemoS(QWidget* Parent) : TFrEditMemo(Parent) {
    TB_Separa3 = AddSeparator(u"TB_Separa3"_s, 8);
    TB_SaveAs = AddButton(u"TB_SaveAs"_s, 6);
    TB_Open = AddButton(u"TB_Open"_s, 7);
    TB_SaveAs->setAccessibleName(tr_("Save as"));
    TB_Open->setAccessibleName(tr_("Open"));
    connect(TB_SaveAs, &QToolButton::clicked, this, &TFrEditMemoS::TB_SaveAsClick);
    connect(TB_Open, &QToolButton::clicked, this, &TFrEditMemoS::TB_OpenClick);

    CB_AutoSave = new TIACheckBox(tr_("Automatic save/open"), P_Top);
    CB_AutoSave->setObjectName(u"CB_AutoSave"_s);
    CB_AutoSave->SetChecked(true);
    // After the tool bar, before the stretch that keeps both at the left.
    static_cast<QHBoxLayout*>(P_Top->layout())->insertWidget(1, CB_AutoSave);
}

void TFrEditMemoS::FrameCreate() {
    TFrEditMemo::FrameCreate();
    SaveTextFileDialog.DefaultExt = u"txt"_s;
    OpenTextFileDialog.DefaultExt = u"txt"_s;
}

bool TFrEditMemoS::SavedIsRequired() {
    if (!CB_AutoSave->Checked())
        return true;
    const QString Reason = TryWriteContent();
    if (Reason.isEmpty())
        return true;
    MessError(WriteError(FileName(), Reason) + u"\r\n\r\n"_s +
              tr_("The window stays open so that the page is not lost. Save it with Save as, "
                  "or turn off \"Automatic save/open\" to close without saving."));
    return false;
}

bool TFrEditMemoS::LoadFromFile(const QString& FN) {
    QByteArray Bytes;
    QString Reason = ReadWholeFile(FN, Bytes);
    TDecodedText Decoded;
    if (Reason.isEmpty()) {
        Decoded = DecodeText(Bytes);
        Bytes = QByteArray();
        // No text file holds a null character; showing one would only lead to
        // writing a damaged copy of the file back.
        if (Decoded.Text.contains(QChar(u'\0')))
            Reason = tr_("it holds binary data, not text");
    }
    if (!Reason.isEmpty()) {
        if (SameFile(FN, FileName()))
            FUnreadFile = FN;
        MessError(FormatS(tr_("Cannot read file %s: %s"), {QDir::toNativeSeparators(FN), Reason}));
        return false;
    }
    SetText(Decoded.Text);
    FEncoding = Decoded.Encoding;
    if (SameFile(FN, FUnreadFile))
        FUnreadFile.clear();
    return true;
}

// The user may press Save as whatever the automatic-save option: the page is
// written at once, so that the command always does what it says.
void TFrEditMemoS::TB_SaveAsClick() {
    if (!SaveTextFileDialog.Execute(this))
        return;
    FUnreadFile.clear(); // the user chose this file knowingly
    SaveContent();
}

void TFrEditMemoS::TB_OpenClick() {
    if (Modified()) {
        // A save that fails stops here, so the text is not replaced unsaved.
        if (AskYesNo(tr_("Save the current content?")) && !SaveContent())
            return;
        SetModified(false);
    }
    OpenTextFileDialog.FileName = FileName();
    if (!OpenTextFileDialog.Execute(this))
        return;
    LoadFromFile(OpenTextFileDialog.FileName);
}

bool TFrEditMemoS::SaveContent() {
    const QString Reason = TryWriteContent();
    if (Reason.isEmpty())
        return true;
    MessError(WriteError(FileName(), Reason));
    return false;
}

QString TFrEditMemoS::TryWriteContent() {
    const QString FN = FileName();
    if (FN.isEmpty())
        return tr_("no file name is set");
    if (SameFile(FN, FUnreadFile) && QFileInfo::exists(FN))
        return tr_("it could not be read, and writing would lose its content");
    TTextEncoding Enc = FEncoding;
    const QByteArray Bytes = EncodeText(Text(), Enc);
    // Written beside the file and renamed over it when complete: a failure at any
    // step leaves the old file whole.
    const QString Reason = WriteWholeFile(FN, Bytes);
    if (!Reason.isEmpty())
        return Reason;
    FEncoding = Enc;
    SetModified(false);
    return QString();
}
