// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// The window program as it starts for a user, with one citation added to its
// Created page in this run; prints "ready" and runs until the session ends it.
//
//   citomat_test_session CITATION
//
// The data folder follows the program's folder rule (APPDATA, PROGRAMFILES).
#include <QApplication>
#include <cstdio>

#include "base/MessageSink.h"
#include "base/TerminalMessageSink.h"
#include "created/CreatedPage.h"
#include "store/TemplateStore.h"
#include "windows/MainWindow.h"
#include "windows/SessionGuard.h"

int main(int argc, char* argv[]) {
    QApplication App(argc, argv);
    if (App.arguments().size() != 2) {
        std::fputs("usage: citomat_test_session CITATION\n", stderr);
        return 2;
    }
    TerminalMessageSink Messages;
    SetMessageSink(&Messages);
    TemplateStore Store;
    int Status = 0;
    {
        MainWindow Window(Store);
        const SessionGuard Guard(Window);
        Window.show();
        Window.CreatedFrame->AppendLine(App.arguments().at(1));
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        Status = QApplication::exec();
    }
    SetMessageSink(nullptr);
    return Status;
}
