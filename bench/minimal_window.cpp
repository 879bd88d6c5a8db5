// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up: a bare Qt Widgets window with a menu bar and
// nothing else, which with --quit-after-start closes once its first frame is
// painted, by the same rule as the program.
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "program/FirstFrame.h"

int main(int argc, char* argv[]) {
    QApplication App(argc, argv);
    QMainWindow Window;
    QMenu* File = Window.menuBar()->addMenu(QStringLiteral("&File"));
    File->addAction(QStringLiteral("E&xit"), &Window, &QWidget::close);
    Window.menuBar()->addMenu(QStringLiteral("&Help"));
    Window.resize(700, 400);
    Window.show();
    if (App.arguments().contains(QStringLiteral("--quit-after-start")))
        CloseAfterFirstFrame(&Window);
    return QApplication::exec();
}
