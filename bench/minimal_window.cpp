// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up: a Qt Widgets program that shows one empty window
// and, with --quit-after-start, closes it as soon as it is shown.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication App(argc, argv);
    QWidget Window;
    Window.resize(700, 400);
    Window.show();
    if (App.arguments().contains(QStringLiteral("--quit-after-start")))
        QTimer::singleShot(0, &Window, &QWidget::close);
    return QApplication::exec();
}
