// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// The window program: the template store first, then the main window, then the
// event loop; at exit the window writes its settings before the store goes.
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

#include "base/Translation.h"
#include "program/FirstFrame.h"
#include "program/ProgramStyle.h"
#include "program/QtTranslations.h"
#include "store/TemplateStore.h"
#include "widgets/PaletteIcon.h"
#include "widgets/WidgetMessageSink.h"
#include "windows/MainWindow.h"
#include "windows/SessionGuard.h"

int main(int argc, char* argv[]) {
    QApplication App(argc, argv);
    // The style the desktop (or -style) chose, with icons of the program's own.
    QApplication::setStyle(new ProgramStyle(QApplication::style()->name()));
    QApplication::setApplicationDisplayName(QStringLiteral("Citomat"));
    QApplication::setApplicationVersion(QStringLiteral(CITOMAT_VERSION));
    QApplication::setWindowIcon(BitmapIcon(QStringLiteral("citomat")));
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
        QStringLiteral("Start normally, show the window, then close it as the user would once "
                       "its first frame is painted."));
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
            CloseAfterFirstFrame(&Window);
        Status = QApplication::exec();
    }
    SetMessageSink(nullptr);
    return Status;
}
