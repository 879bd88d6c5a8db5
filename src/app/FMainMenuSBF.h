// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>

class QAction;
class QFrame;
class QMenu;
class QMenuBar;

// Base of the program's windows: button-face background, the application font,
// tool tips, and centred on the screen the first time it is shown unless it has
// been placed already.
class TFormBF : public QMainWindow {
    Q_OBJECT

public:
    explicit TFormBF(QWidget* Parent = nullptr);

protected:
    void showEvent(QShowEvent* Event) override;

private:
    bool FShown = false;
};

// A window with the File and Help menus, a separator line under the menu bar and
// a fixed size. Descendants put their controls into ClientArea() and their own
// File entries above Exit (InsertFileEntry).
class TFMainMenuSimpleBF : public TFormBF {
    Q_OBJECT

public:
    explicit TFMainMenuSimpleBF(QWidget* Parent = nullptr);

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
    void MI_F_ExitClick();
    void MI_H_IntroductionClick();
    void MI_H_HelpClick();
    void MI_H_AboutClick();

private:
    QWidget* FCentral;
    QWidget* FClientArea;
};
