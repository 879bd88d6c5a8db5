// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTimer>

#include "created/TextFileDialog.h"
#include "created/TextPage.h"
#include "text/TextEncoding.h"

class QCheckBox;
class QToolButton;

// The Created page: the editor frame with a current file, Save as, Open and
// "Automatic save/open". Files are read in the encoding their byte-order mark
// names and written back in the encoding and line ends last read; writing never
// truncates. The page writes its file only when its text differs from what the
// file was last read or written with, and never over a collection it has not
// shown: that collection is read first and the page's text added after it.
class CreatedPage : public TextPage {
    Q_OBJECT

public:
    explicit CreatedPage(QWidget* Parent = nullptr);

    // The base creation step, then "txt" as both dialogs' default extension.
    void Setup() override;

    // How long automatic save waits after the last change before it writes.
    static constexpr int AutoSaveDelayMs = 1500;

    // The close request's step: with automatic save on, writes the page to the
    // current file. True when the window may close; false, after an error box,
    // when the write failed, so the text is still there to be saved elsewhere.
    bool SaveBeforeClose();
    // The same write without any box, for an ending session that cannot wait for
    // an answer: empty on success or with automatic save off, else the reason.
    QString SaveQuietly();

    // Reads FileName whole into the page, replacing its text, and remembers its
    // encoding and line ends for the next write. False, after an error box, when
    // the file cannot be read or is not text; the page then keeps its text. A
    // current file that could not be read is not written over by the next
    // automatic save. A file that the page cannot write back byte for byte (bytes
    // invalid in its encoding, lines ending in different ways) is read with a
    // warning that says what a later save will change.
    bool LoadFromFile(const QString& FileName);

    // The current file: what every save writes to (held by SaveTextFileDialog).
    QString FileName() const { return SaveTextFileDialog.FileName; }
    void SetFileName(const QString& Value) { SaveTextFileDialog.FileName = Value; }
    // The encoding the next write uses.
    TextEncoding Encoding() const { return FEncoding; }

    QWidget* TB_Separa3;
    QToolButton* TB_SaveAs;
    QToolButton* TB_Open;
    QCheckBox* CB_AutoSave;
    TextFileDialog SaveTextFileDialog{TextFileDialog::dkSave};
    TextFileDialog OpenTextFileDialog{TextFileDialog::dkOpen};

public slots:
    // Asks for a file name, makes it the current file and writes the page to it.
    void saveAs();
    // Offers to save a modified page, then reads a chosen file into the page;
    // that file becomes the current file, so the collection in the previous one
    // is never written over with the opened text.
    void openFile();

private:
    // The user ticked "Automatic save/open": the page shows the current file's
    // collection at once, followed by what the page held.
    void autoSaveTicked(bool Checked);
    // After each change, automatic save writes a little later.
    void textEdited();
    void autoSaveNow();
    // Writes the page to the current file, reporting a failure; true on success.
    bool SaveContent(bool Replace = false);
    // Writes the page to the current file; the reason of a failure, else empty.
    // An existing current file that the page does not show (it was never read)
    // is not written over unless Replace: its text is put before the page's.
    // Without Replace, a page equal to what its file holds is not written.
    QString TryWriteContent(bool Replace = false);
    // Puts the current file's text before the page's text; the reason the file
    // cannot be read, else empty.
    QString AdoptCurrentFile();
    // Shows a file's text as the page's, with the state of a page just read.
    void ShowFile(const QString& FileName, const QByteArray& Bytes, const DecodedText& Decoded);
    // Whether the page shows the current file as it was last read or written.
    bool ShowsCurrentFile() const;

    TextEncoding FEncoding = TextEncoding::Utf8;
    QString FLineBreak = QStringLiteral("\r\n"); // what the page's lines end with in its file
    QString FUnreadFile; // a current file whose reading failed: not to be replaced
    QString FShownFile;  // the file the page was last read from or written to
    QString FShownText;  // the page's text as that file holds it
    QTimer FAutoSaveTimer;
    bool FQuiet = false; // no box may be shown: the session is ending
};
