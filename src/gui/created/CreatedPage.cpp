// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "created/CreatedPage.h"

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

using namespace Qt::StringLiterals;

namespace {

bool SameFile(const QString& A, const QString& B) {
    return !A.isEmpty() && !B.isEmpty() &&
           QFileInfo(A).absoluteFilePath() == QFileInfo(B).absoluteFilePath();
}

// Reads FileName whole as text into Decoded (its bytes stay in Bytes); the
// reason it cannot be read as text, else empty.
QString ReadText(const QString& FileName, QByteArray& Bytes, DecodedText& Decoded) {
    QString Reason = ReadWholeFile(FileName, Bytes);
    if (!Reason.isEmpty())
        return Reason;
    Decoded = DecodeText(Bytes);
    // No text file holds a null character; showing one would only lead to
    // writing a damaged copy of the file back.
    if (Decoded.Text.contains(QChar(u'\0')))
        return tr_("it holds binary data, not text");
    return QString();
}

QString WriteError(const QString& FileName, const QString& Reason) {
    if (FileName.isEmpty())
        return FormatS(tr_("Cannot write the page: %s"), {Reason});
    return FormatS(tr_("Cannot write file %s: %s"), {QDir::toNativeSeparators(FileName), Reason});
}

} // namespace

// ---------------------------------------------------------------------------
// TextFileDialog

// ---------------------------------------------------------------------------
// TextPage

// ---------------------------------------------------------------------------
// CreatedPage

CreatedPage::CreatedPage(QWidget* Parent) : TextPage(Parent) {
    TB_Separa3 = AddSeparator(u"TB_Separa3"_s, 8);
    TB_SaveAs = AddButton(u"TB_SaveAs"_s, 6);
    TB_Open = AddButton(u"TB_Open"_s, 7);
    TB_SaveAs->setAccessibleName(tr_("Save as"));
    TB_Open->setAccessibleName(tr_("Open"));
    Memo->setAccessibleName(tr_("Created citations"));
    connect(TB_SaveAs, &QToolButton::clicked, this, &CreatedPage::saveAs);
    connect(TB_Open, &QToolButton::clicked, this, &CreatedPage::openFile);

    CB_AutoSave = new QCheckBox(tr_("Automatic save/open"), P_Top);
    CB_AutoSave->setObjectName(u"CB_AutoSave"_s);
    CB_AutoSave->setChecked(true);
    // After the tool bar, before the stretch that keeps both at the left.
    static_cast<QHBoxLayout*>(P_Top->layout())->insertWidget(1, CB_AutoSave);
}

void CreatedPage::Setup() {
    TextPage::Setup();
    SaveTextFileDialog.DefaultExt = u"txt"_s;
    OpenTextFileDialog.DefaultExt = u"txt"_s;
}

bool CreatedPage::SaveBeforeClose() {
    if (!CB_AutoSave->isChecked())
        return true;
    const QString Reason = TryWriteContent();
    if (Reason.isEmpty())
        return true;
    MessError(WriteError(FileName(), Reason) + u"\r\n\r\n"_s +
              tr_("The window stays open so that the page is not lost. Save it with Save as, "
                  "or turn off \"Automatic save/open\" to close without saving."));
    return false;
}

bool CreatedPage::LoadFromFile(const QString& FN) {
    QByteArray Bytes;
    DecodedText Decoded;
    const QString Reason = ReadText(FN, Bytes, Decoded);
    Bytes = QByteArray();
    if (!Reason.isEmpty()) {
        if (SameFile(FN, FileName()))
            FUnreadFile = FN;
        MessError(FormatS(tr_("Cannot read file %s: %s"), {QDir::toNativeSeparators(FN), Reason}));
        return false;
    }
    SetText(Decoded.Text);
    FEncoding = Decoded.Encoding;
    FShownFile = FN;
    if (SameFile(FN, FUnreadFile))
        FUnreadFile.clear();
    return true;
}

// The user may press Save as whatever the automatic-save option: the page is
// written at once, so that the command always does what it says.
void CreatedPage::saveAs() {
    if (!SaveTextFileDialog.Execute(this))
        return;
    FUnreadFile.clear(); // the user chose this file knowingly, and agreed to replace it
    SaveContent(true);
}

void CreatedPage::openFile() {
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

bool CreatedPage::SaveContent(bool Replace) {
    const QString Reason = TryWriteContent(Replace);
    if (Reason.isEmpty())
        return true;
    MessError(WriteError(FileName(), Reason));
    return false;
}

QString CreatedPage::TryWriteContent(bool Replace) {
    const QString FN = FileName();
    if (FN.isEmpty())
        return tr_("no file name is set");
    if (SameFile(FN, FUnreadFile) && QFileInfo::exists(FN))
        return tr_("it could not be read, and writing would lose its content");
    if (!Replace && !SameFile(FN, FShownFile) && QFileInfo(FN).isFile()) {
        // The file holds a collection the page never showed: writing the page
        // over it would lose that collection.
        if (!Modified() || Text().isEmpty())
            return QString();
        return AppendContent(FN);
    }
    TextEncoding Enc = FEncoding;
    const QByteArray Bytes = EncodeText(Text(), Enc);
    // Written beside the file and renamed over it when complete: a failure at any
    // step leaves the old file whole.
    const QString Reason = WriteWholeFile(FN, Bytes);
    if (!Reason.isEmpty())
        return Reason;
    FEncoding = Enc;
    FShownFile = FN;
    SetModified(false);
    return QString();
}

QString CreatedPage::AppendContent(const QString& FN) {
    QByteArray Bytes;
    DecodedText Old;
    const QString Reason = ReadText(FN, Bytes, Old);
    if (!Reason.isEmpty())
        return Reason;
    // Decoding must give the file's bytes back, or appending would change them.
    TextEncoding Enc = Old.Encoding;
    if (EncodeText(Old.Text, Enc) != Bytes || Enc != Old.Encoding)
        return tr_("it could not be read, and writing would lose its content");
    QString Combined = Old.Text;
    if (!Combined.isEmpty() && !Combined.endsWith(u'\n') && !Combined.endsWith(u'\r'))
        Combined += u"\r\n"_s;
    Combined += Text();
    const QString WriteReason = WriteWholeFile(FN, EncodeText(Combined, Enc));
    if (!WriteReason.isEmpty())
        return WriteReason;
    SetModified(false);
    return QString();
}
