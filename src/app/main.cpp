// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// The window program: the template store first, then the main window, then the
// event loop; at exit the window writes its settings before the store goes.
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QTimer>

#include "base/Translation.h"
#include "program/QtTranslations.h"
#include "store/TemplateStore.h"
#include "widgets/WidgetMessageSink.h"
#include "windows/MainWindow.h"
#include "windows/SessionGuard.h"

int main(int argc, char* argv[]) {
    QApplication App(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Citomat"));
    QApplication::setApplicationVersion(QStringLiteral(CITOMAT_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/citomat.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.citomat.Citomat"));
    InitTranslations(QApplication::applicationDirPath() + QStringLiteral("/../share/locale"));
    LoadQtTranslations();

    QCommandLineParser Parser;
    Parser.setApplicationDescription(
        QStringLiteral("Writes and reads the citation templates of Wikipedia."));
    Parser.addHelpOption();
    Parser.addVersionOption();
    const QCommandLineOption QuitAfterStart(
        QStringLiteral("quit-after-start"),
        QStringLiteral("Start normally, show the window, then close it as the user would."));
    Parser.addOption(QuitAfterStart);
    Parser.process(App);

    WidgetMessageSink Messages;
    SetMessageSink(&Messages);

    TemplateStore Store;
    int Status = 0;
    {
        MainWindow Window(Store);
        const SessionGuard Guard(Window);
        Window.show();
        if (Parser.isSet(QuitAfterStart))
            QTimer::singleShot(0, &Window, &QWidget::close);
        Status = QApplication::exec();
    }
    SetMessageSink(nullptr);
    return Status;
}
