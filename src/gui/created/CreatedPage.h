// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "created/TextFileDialog.h"
#include "created/TextPage.h"
#include "text/TextEncoding.h"

class QCheckBox;
class QToolButton;

// The Created page: the editor frame with a current file, Save as, Open and
// "Automatic save/open". Files are read in the encoding their byte-order mark
// names and written back in the encoding last read; writing never truncates.
class CreatedPage : public TextPage {
    Q_OBJECT

public:
    explicit CreatedPage(QWidget* Parent = nullptr);

    // The base creation step, then "txt" as both dialogs' default extension.
    void Setup() override;

    // The close request's step: with automatic save on, writes the page to the
    // current file. True when the window may close; false, after an error box,
    // when the write failed, so the text is still there to be saved elsewhere.
    bool SaveBeforeClose();

    // Reads FileName whole into the page, replacing its text, and remembers its
    // encoding for the next write. False, after an error box, when the file cannot
    // be read or is not text; the page then keeps its text. A current file that
    // could not be read is not written over by the next automatic save.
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
    // Offers to save a modified page, then reads a chosen file into the page; the
    // current file stays what it was.
    void openFile();

private:
    // Writes the page to the current file, reporting a failure; true on success.
    bool SaveContent(bool Replace = false);
    // Writes the page to the current file; the reason of a failure, else empty.
    // An existing current file that the page does not show (it was never read,
    // or another file was opened since) is not written over unless Replace: the
    // page, when it holds anything new, is added after the file's own text.
    QString TryWriteContent(bool Replace = false);
    // Adds the page's text after the text of FileName, in the file's encoding.
    QString AppendContent(const QString& FileName);

    TextEncoding FEncoding = TextEncoding::Utf8;
    QString FUnreadFile; // a current file whose reading failed: not to be replaced
    QString FShownFile;  // the file the page was last read from or written to
};
