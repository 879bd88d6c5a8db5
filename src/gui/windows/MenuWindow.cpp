// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/MenuWindow.h"

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Translation.h"
#include "widgets/PaletteIcon.h"
#include "windows/HelpWindow.h"

using namespace Qt::StringLiterals;

// Builds the menu bar first, then a central column of separator and client area, and last the size
// rule, because SetClientSize needs FCentral to exist. The window starts at a fixed size;
// MakeResizable releases it.
MenuWindow::MenuWindow(QWidget* Parent) : BaseWindow(Parent) {
    // Qt::CustomizeWindowHint turns off the default title bar hints, so only those named here are
    // asked for. The maximize button is left out, in keeping with the fixed size set below.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(u"MainMenu1"_s);
    setMenuBar(MainMenu1);
    // The button that shows the menus a narrow bar has no room for.
    if (auto* Overflow = MainMenu1->findChild<QToolButton*>(u"qt_menubar_ext_button"_s))
        Overflow->setAccessibleName(tr_("More menus"));

    MI_File = MainMenu1->addMenu(tr_("File"));
    MI_File->setObjectName(u"MI_File"_s);
    MI_F_Exit = new QAction(PaletteIcon(u"exit"_s), tr_("Exit"), this);
    MI_F_Exit->setObjectName(u"MI_F_Exit"_s);
    MI_F_Exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    MI_File->addAction(MI_F_Exit);

    MI_Help = MainMenu1->addMenu(tr_("Help"));
    MI_Help->setObjectName(u"MI_Help"_s);
    MI_H_Introduction = new QAction(tr_("Introduction"), this);
    MI_H_Introduction->setObjectName(u"MI_H_Introduction"_s);
    MI_H_Help = new QAction(PaletteIcon(u"help"_s), tr_("Contextual Help"), this);
    MI_H_Help->setObjectName(u"MI_H_Help"_s);
    MI_H_Help->setShortcut(QKeySequence(Qt::Key_F1));
    MI_H_Sep1 = new QAction(this);
    MI_H_Sep1->setObjectName(u"MI_H_Sep1"_s);
    MI_H_Sep1->setSeparator(true);
    MI_H_About = new QAction(tr_("About..."), this);
    MI_H_About->setObjectName(u"MI_H_About"_s);
    MI_Help->addActions({MI_H_Introduction, MI_H_Help, MI_H_Sep1, MI_H_About});
    // F1 and Ctrl+Q work wherever the focus is in the window, with the menu closed.
    addActions({MI_H_Help, MI_F_Exit});

    connect(MI_F_Exit, &QAction::triggered, this, &MenuWindow::exitProgram);
    connect(MI_H_Introduction, &QAction::triggered, this, &MenuWindow::showIntroduction);
    connect(MI_H_Help, &QAction::triggered, this, &MenuWindow::showContextHelp);
    connect(MI_H_About, &QAction::triggered, this, &MenuWindow::showAbout);

    FCentral = new QWidget(this);
    auto* Column = new QVBoxLayout(FCentral);
    Column->setContentsMargins(0, 0, 0, 0);
    Column->setSpacing(0);
    B_Separator = new QFrame(FCentral);
    B_Separator->setObjectName(u"B_Separator"_s);
    B_Separator->setFrameShape(QFrame::HLine);
    B_Separator->setFrameShadow(QFrame::Sunken);
    B_Separator->setFixedHeight(2);
    Column->addWidget(B_Separator);
    FClientArea = new QWidget(FCentral);
    FClientArea->setObjectName(u"ClientArea"_s);
    // The stretch of 1 gives the client area all the height the separator leaves: with no margins
    // or spacing, a column 231 high less the 2 of the line leaves 229.
    Column->addWidget(FClientArea, 1);
    setCentralWidget(FCentral);

    // The window takes the size its content asks for and keeps it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    SetClientSize(351, 231);
}

// The size covers the separator and the client area but not the menu bar. Under the fixed size
// constraint the layout follows size hints, so the minimum is what holds the size and a resize
// alone would not last. Content that asks for more still makes the window larger.
void MenuWindow::SetClientSize(int Width, int Height) {
    FCentral->setMinimumSize(Width, Height);
    FCentral->resize(Width, Height);
    // Applies the new size now instead of at the next pass of the event loop.
    layout()->activate();
}

void MenuWindow::MakeResizable() {
    // Drops the floor left by SetClientSize, so the content's own minimum decides how far the
    // window can shrink.
    FCentral->setMinimumSize(0, 0);
    layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    // The fixed size set the maximum too; the layout no longer keeps it.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    layout()->activate();
}

// Each entry goes directly above Exit, so entries appear in the order of the calls and Exit stays
// last.
void MenuWindow::InsertFileEntry(QAction* Entry) {
    MI_File->insertAction(MI_F_Exit, Entry);
}

void MenuWindow::exitProgram() {
    // Closing goes through closeEvent, so Exit meets the same check as the title bar's button, and
    // a window that overrides it, as MainWindow does, can refuse.
    close();
}

void MenuWindow::showIntroduction() {
    ShowHelpTopic(HelpCtxIntroduction, this);
}

void MenuWindow::showContextHelp() {
    // HelpContext is read at the time of the call, so F1 follows its current value, while the
    // other two entries open fixed topics.
    ShowHelpTopic(HelpContext, this);
}

void MenuWindow::showAbout() {
    ShowHelpTopic(HelpCtxAbout, this);
}
