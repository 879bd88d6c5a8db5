// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QIcon>
#include <QList>
#include <QString>

class ExactTextEdit;
class QToolBar;
class QToolButton;

// A text editor frame: a multi-line box that wraps its lines, under a tool bar
// with undo, cut, copy, paste, clear and select all.
class TextPage : public QFrame {
    Q_OBJECT

public:
    explicit TextPage(QWidget* Parent = nullptr);

    // The creation step run once by the owning window: gives the buttons their hints.
    virtual void Setup();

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
    ExactTextEdit* Memo;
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
    void updateUndoButton();
    void undo();
    void cut();
    void copy();
    void paste();
    // Empties the box without a question; one Undo brings the text back.
    void clearText();
    // Focuses the box and selects its whole text.
    void selectAll();

protected:
    // A 23-pixel tool button at the end of ToolBar1, showing image ImageIndex.
    QToolButton* AddButton(const QString& Name, int ImageIndex);
    // A blank gap of Width pixels at the end of ToolBar1.
    QWidget* AddSeparator(const QString& Name, int Width);
};
