// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/BaseWindow.h"

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include "base/Translation.h"
#include "windows/HelpWindow.h"

using namespace Qt::StringLiterals;

BaseWindow::BaseWindow(QWidget* Parent) : QMainWindow(Parent) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    // No font of its own: the window follows the application font, also when that
    // changes while the program runs.
    // The program's hints matter most while the user reads another window.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    resize(351, 231);
}

void BaseWindow::showEvent(QShowEvent* Event) {
    // A window that a stored position has already moved stays where it was put.
    if (!FShown && !Event->spontaneous() && !testAttribute(Qt::WA_Moved)) {
        const QScreen* Screen = screen() ? screen() : QGuiApplication::primaryScreen();
        if (Screen) {
            const QRect Free = Screen->availableGeometry();
            QRect Frame = frameGeometry();
            Frame.moveCenter(Free.center());
            // A window larger than the screen keeps its title bar on it.
            move(qMax(Frame.left(), Free.left()), qMax(Frame.top(), Free.top()));
        }
    }
    FShown = true;
    QMainWindow::showEvent(Event);
}
