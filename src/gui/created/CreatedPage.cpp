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

// An entry at FileName, a symbolic link to nothing included.
bool EntryExists(const QString& FileName) {
    const QFileInfo Info(FileName);
    return Info.exists() || Info.isSymLink();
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

// The line end Text uses, and whether it uses more than one kind. A text
// without line ends, or with several kinds, gets CR LF.
QString LineBreakOf(const QString& Text, bool& Mixed) {
    qsizetype CrLf = 0, Cr = 0, Lf = 0;
    const qsizetype N = Text.size();
    for (qsizetype I = 0; I < N; ++I) {
        if (Text.at(I) == u'\r') {
            if (I + 1 < N && Text.at(I + 1) == u'\n') {
                ++CrLf;
                ++I;
            } else {
                ++Cr;
            }
        } else if (Text.at(I) == u'\n') {
            ++Lf;
        }
    }
    Mixed = (CrLf > 0) + (Cr > 0) + (Lf > 0) > 1;
    if (!Mixed && Lf > 0)
        return u"\n"_s;
    if (!Mixed && Cr > 0)
        return u"\r"_s;
    return u"\r\n"_s;
}

QString WriteError(const QString& FileName, const QString& Reason) {
    if (FileName.isEmpty())
        return FormatS(tr_("Cannot write the page: %s"), {Reason});
    return FormatS(tr_("Cannot write file %s: %s"), {QDir::toNativeSeparators(FileName), Reason});
}

} // namespace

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
    // Only the user's click: the main window sets the box from the settings and
    // reads the file itself.
    connect(CB_AutoSave, &QCheckBox::clicked, this, &CreatedPage::autoSaveTicked);

    FAutoSaveTimer.setSingleShot(true);
    FAutoSaveTimer.setInterval(AutoSaveDelayMs);
    connect(&FAutoSaveTimer, &QTimer::timeout, this, &CreatedPage::autoSaveNow);
    connect(Memo, &QPlainTextEdit::textChanged, this, &CreatedPage::textEdited);
}

void CreatedPage::Setup() {
    TextPage::Setup();
    SaveTextFileDialog.DefaultExt = u"txt"_s;
    OpenTextFileDialog.DefaultExt = u"txt"_s;
}

bool CreatedPage::SaveBeforeClose() {
    if (!CB_AutoSave->isChecked())
        return true;
    FAutoSaveTimer.stop();
    const QString Reason = TryWriteContent();
    if (Reason.isEmpty())
        return true;
    MessError(WriteError(FileName(), Reason) + u"\r\n\r\n"_s +
              tr_("The window stays open so that the page is not lost. Save it with Save as, "
                  "or turn off \"Automatic save/open\" to close without saving."));
    return false;
}

QString CreatedPage::SaveQuietly() {
    if (!CB_AutoSave->isChecked())
        return QString();
    FAutoSaveTimer.stop();
    FQuiet = true;
    const QString Reason = TryWriteContent();
    FQuiet = false;
    return Reason.isEmpty() ? Reason : WriteError(FileName(), Reason);
}

bool CreatedPage::LoadFromFile(const QString& FN) {
    QByteArray Bytes;
    DecodedText Decoded;
    const QString Reason = ReadText(FN, Bytes, Decoded);
    if (!Reason.isEmpty()) {
        if (SameFile(FN, FileName()))
            FUnreadFile = FN;
        MessError(FormatS(tr_("Cannot read file %s: %s"), {QDir::toNativeSeparators(FN), Reason}));
        return false;
    }
    ShowFile(FN, Bytes, Decoded);
    return true;
}

void CreatedPage::ShowFile(const QString& FN, const QByteArray& Bytes, const DecodedText& Decoded) {
    SetText(Decoded.Text);
    bool MixedLineEnds = false;
    FLineBreak = LineBreakOf(Decoded.Text, MixedLineEnds);
    FEncoding = Decoded.Encoding;
    FShownFile = FN;
    FShownText = Text();
    if (SameFile(FN, FUnreadFile))
        FUnreadFile.clear();

    // The file is left as it is while the page is unchanged; the user learns
    // now, before any change, what writing the page will change in it.
    TextEncoding Enc = FEncoding;
    if (FQuiet || (EncodeText(Memo->ExactText(FLineBreak), Enc) == Bytes && Enc == FEncoding))
        return;
    QStringList Changes;
    TextEncoding Same = FEncoding;
    if (EncodeText(Decoded.Text, Same) != Bytes)
        Changes << tr_("bytes that are not valid in its encoding are shown as \u201C\uFFFD\u201D "
                       "and will be written so");
    if (MixedLineEnds)
        Changes << tr_("its lines end in different ways and will all end in CR LF");
    if (Changes.isEmpty())
        Changes << tr_("some of its characters cannot be written back as they are");
    MessWarning(FormatS(tr_("File %s cannot be kept exactly as it is: %s. It stays untouched "
                            "until the page changes."),
                        {QDir::toNativeSeparators(FN), Changes.join(u"; "_s)}));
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
    const QString Chosen = OpenTextFileDialog.FileName;
    if (!LoadFromFile(Chosen))
        return;
    // What the page shows is saved where it came from: writing it to the
    // previous file would put it in place of the collection kept there.
    SetFileName(Chosen);
    FUnreadFile.clear();
}

void CreatedPage::autoSaveTicked(bool Checked) {
    if (!Checked || ShowsCurrentFile() || !EntryExists(FileName()))
        return;
    const QString Reason = AdoptCurrentFile();
    if (!Reason.isEmpty()) {
        FUnreadFile = FileName();
        MessError(FormatS(tr_("Cannot read file %s: %s"),
                          {QDir::toNativeSeparators(FileName()), Reason}));
    }
}

void CreatedPage::textEdited() {
    // A page that has yet to show its file's collection waits for the close,
    // which adds the file's text without pulling the text from under the caret.
    if (CB_AutoSave->isChecked() && (ShowsCurrentFile() || !EntryExists(FileName())))
        FAutoSaveTimer.start();
}

void CreatedPage::autoSaveNow() {
    if (!CB_AutoSave->isChecked() || (!ShowsCurrentFile() && EntryExists(FileName())))
        return;
    // A failure is not shown here, in the middle of typing: the close request
    // tries again and says why.
    TryWriteContent();
}

bool CreatedPage::ShowsCurrentFile() const {
    return SameFile(FShownFile, FileName());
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
    // The page as it was, given back when a write after adopting the file fails:
    // the user then finds the text they left.
    const QString PageBefore = Text();
    const bool ModifiedBefore = Modified();
    const TextEncoding EncodingBefore = FEncoding;
    const QString LineBreakBefore = FLineBreak, ShownFileBefore = FShownFile,
                  ShownTextBefore = FShownText;
    bool Adopted = false;
    if (!Replace && !ShowsCurrentFile() && QFileInfo(FN).isFile()) {
        // The file holds a collection the page never showed: writing the page
        // over it would lose that collection.
        const QString Reason = AdoptCurrentFile();
        if (!Reason.isEmpty())
            return Reason;
        Adopted = true;
    }
    const QString Current = Text();
    if (!Replace && ShowsCurrentFile() && Current == FShownText)
        return QString(); // the file holds the page already, byte for byte as read
    TextEncoding Enc = FEncoding;
    const QByteArray Bytes = EncodeText(Memo->ExactText(FLineBreak), Enc);
    // Written beside the file and renamed over it when complete: a failure at any
    // step leaves the old file whole.
    const QString Reason = WriteWholeFile(FN, Bytes);
    if (!Reason.isEmpty()) {
        if (Adopted) {
            SetText(PageBefore);
            SetModified(ModifiedBefore);
            FEncoding = EncodingBefore;
            FLineBreak = LineBreakBefore;
            FShownFile = ShownFileBefore;
            FShownText = ShownTextBefore;
        }
        return Reason;
    }
    FEncoding = Enc;
    FShownFile = FN;
    FShownText = Current;
    SetModified(false);
    return QString();
}

QString CreatedPage::AdoptCurrentFile() {
    const QString FN = FileName();
    QByteArray Bytes;
    DecodedText Old;
    const QString Reason = ReadText(FN, Bytes, Old);
    if (!Reason.isEmpty())
        return Reason;
    const QString Added = Text();
    ShowFile(FN, Bytes, Old);
    if (Added.isEmpty())
        return QString();
    QString Combined = Text();
    if (!Combined.isEmpty() && !Combined.endsWith(u'\n'))
        Combined += u"\r\n"_s;
    Combined += Added;
    // The whole text is replaced, so the page is marked changed by hand: it
    // holds more than its file.
    SetText(Combined);
    SetModified(true);
    return QString();
}
