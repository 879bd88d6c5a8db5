// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QIcon>
#include <QList>
#include <QString>
#include <functional>

#include "support/TextEncoding.h"

class QPlainTextEdit;
class QToolBar;
class QToolButton;
class TIACheckBox;

// A file dialog of which the program keeps only the chosen name. The platform
// dialog can be replaced as a whole (tests choose real paths without a modal box).
class TTextFileDialog {
public:
    enum TKind { dkSave, dkOpen };
    // Gets the dialog's kind and preset name; returns the chosen name, or an empty
    // text when the user cancels.
    using TChooser = std::function<QString(TKind Kind, const QString& Preset)>;

    explicit TTextFileDialog(TKind Kind) : FKind(Kind) {}

    TKind Kind() const { return FKind; }
    // Shows the dialog preset with FileName. On a choice, FileName becomes the
    // chosen name and the result is true; on cancel nothing changes.
    bool Execute(QWidget* Parent);

    // Replaces the platform dialog of every instance; an empty chooser restores it.
    static void SetChooser(TChooser Chooser);

    QString FileName;
    QString DefaultExt; // added by the platform dialog to a name typed without one

private:
    TKind FKind;
};

// A text editor frame: a multi-line box that wraps its lines, under a tool bar
// with undo, cut, copy, paste, clear and select all.
class TFrEditMemo : public QFrame {
    Q_OBJECT

public:
    explicit TFrEditMemo(QWidget* Parent = nullptr);

    // The creation step run once by the owning window: gives the buttons their hints.
    virtual void FrameCreate();

    // Adds S after the text as a line of its own (an empty last line takes it).
    // It is an ordinary change: it marks the text modified and can be undone.
    void AppendLine(const QString& S);
    // The whole text exactly as it would be written, lines separated by CR LF.
    QString Text() const;
    // Replaces the whole text; it is then unmodified and has nothing to undo.
    void SetText(const QString& S);
    // Whether the text changed since it was last read, written or cleared.
    bool Modified() const;
    void SetModified(bool Value);

    QWidget* P_Top;
    QToolBar* ToolBar1;
    QPlainTextEdit* Memo;
    QList<QIcon> ToolbarImages; // by image index: undo, cut, copy, paste, clear,
                                // select all, save as, open

    QToolButton* TB_EUndo;
    QToolButton* TB_ECut;
    QToolButton* TB_ECopy;
    QToolButton* TB_EPaste;
    QWidget* TB_Separa1;
    QToolButton* TB_EClear;
    QWidget* TB_Separa2;
    QToolButton* TB_ESelectAll;

public slots:
    // Keeps the Undo button enabled exactly while the box can undo.
    void MemoChange();
    void TB_EUndoClick();
    void TB_ECutClick();
    void TB_ECopyClick();
    void TB_EPasteClick();
    // Empties the box without a question; one Undo brings the text back.
    void TB_EClearClick();
    // Focuses the box and selects its whole text.
    void TB_ESelectAllClick();

protected:
    // A 23-pixel tool button at the end of ToolBar1, showing image ImageIndex.
    QToolButton* AddButton(const QString& Name, int ImageIndex);
    // A blank gap of Width pixels at the end of ToolBar1.
    QWidget* AddSeparator(const QString& Name, int Width);
};

// The Created page: the editor frame with a current file, Save as, Open and
// "Automatic save/open". Files are read in the encoding their byte-order mark
// names and written back in the encoding last read; writing never truncates.
class TFrEditMemoS : public TFrEditMemo {
    Q_OBJECT

public:
    explicit TFrEditMemoS(QWidget* Parent = nullptr);

    // The base creation step, then "txt" as both dialogs' default extension.
    void FrameCreate() override;

    // The close request's step: with automatic save on, writes the page to the
    // current file. True when the window may close; false, after an error box,
    // when the write failed, so the text is still there to be saved elsewhere.
    bool SavedIsRequired();

    // Reads FileName whole into the page, replacing its text, and remembers its
    // encoding for the next write. False, after an error box, when the file cannot
    // be read or is not text; the page then keeps its text. A current file that
    // could not be read is not written over by the next automatic save.
    bool LoadFromFile(const QString& FileName);

    // The current file: what every save writes to (held by SaveTextFileDialog).
    QString FileName() const { return SaveTextFileDialog.FileName; }
    void SetFileName(const QString& Value) { SaveTextFileDialog.FileName = Value; }
    // The encoding the next write uses.
    TTextEncoding Encoding() const { return FEncoding; }

    QWidget* TB_Separa3;
    QToolButton* TB_SaveAs;
    QToolButton* TB_Open;
    TIACheckBox* CB_AutoSave;
    TTextFileDialog SaveTextFileDialog{TTextFileDialog::dkSave};
    TTextFileDialog OpenTextFileDialog{TTextFileDialog::dkOpen};

public slots:
    // Asks for a file name, makes it the current file and writes the page to it.
    void TB_SaveAsClick();
    // Offers to save a modified page, then reads a chosen file into the page; the
    // current file stays what it was.
    void TB_OpenClick();

private:
    // Writes the page to the current file, reporting a failure; true on success.
    bool SaveContent();
    // Writes the page to the current file; the reason of a failure, else empty.
    QString TryWriteContent();

    TTextEncoding FEncoding = TTextEncoding::Utf8;
    QString FUnreadFile; // a current file whose reading failed: not to be replaced
};
