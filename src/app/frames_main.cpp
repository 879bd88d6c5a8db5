// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// A window with the four citation frames, for trying them by hand.
#include <QApplication>

#include "base/CitomatError.h"
#include "store/TemplateStore.h"
#include "widgets/WidgetMessageSink.h"
#include "windows/FrameTryWindow.h"

int main(int argc, char* argv[]) {
    QApplication App(argc, argv);
    WidgetMessageSink Sink;
    SetMessageSink(&Sink);
    TemplateStore* Store = nullptr;
    try {
        Store = new TemplateStore(&App);
    } catch (const CitomatError& E) {
        MessError(E.Message());
        return 1;
    }
    FrameTryWindow Window(Store);
    Window.show();
    const int Status = App.exec();
    SetMessageSink(nullptr);
    return Status;
}
