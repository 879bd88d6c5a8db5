// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "windows/BaseWindow.h"

class QAction;
class QFrame;
class QMenu;
class QMenuBar;

// A window with the File and Help menus, a separator line under the menu bar and
// a fixed size. Descendants put their controls into ClientArea() and their own
// File entries above Exit (InsertFileEntry).
class MenuWindow : public BaseWindow {
    Q_OBJECT

public:
    explicit MenuWindow(QWidget* Parent = nullptr);

    // Help topics of Help/About... and Help/Introduction; 0 until set.
    int HelpCtxAbout = 0;
    int HelpCtxIntroduction = 0;
    // The window's own topic, opened by Help/Contextual Help and by F1.
    int HelpContext = 0;

    // The area under the separator line, for the descendant's controls.
    QWidget* ClientArea() const { return FClientArea; }
    // Sets the size of everything under the menu bar, separator line included. The
    // window keeps the size its layout then gives it; the user cannot resize it.
    void SetClientSize(int Width, int Height);
    // Lets the user resize the window; its layouts keep everything in it visible.
    void MakeResizable();
    // Puts Entry into the File menu, after the entries inserted before it and above
    // the base's own entries.
    void InsertFileEntry(QAction* Entry);

    QMenuBar* MainMenu1;
    QFrame* B_Separator;
    QMenu* MI_File;
    QAction* MI_F_Exit;
    QMenu* MI_Help;
    QAction* MI_H_Introduction;
    QAction* MI_H_Help;
    QAction* MI_H_Sep1;
    QAction* MI_H_About;

protected slots:
    void exitProgram();
    void showIntroduction();
    void showContextHelp();
    void showAbout();

private:
    QWidget* FCentral;
    QWidget* FClientArea;
};
