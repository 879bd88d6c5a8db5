// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// A window with the four citation frames, for trying them by hand.
#include <QApplication>

#include "app/FrameTryWindow.h"
#include "model/DMArrRef.h"
#include "support/CitomatError.h"
#include "support/MessageForm.h"

int main(int argc, char* argv[]) {
    QApplication App(argc, argv);
    TWidgetMessageSink Sink;
    SetMessageSink(&Sink);
    TDM_ArrRef* Store = nullptr;
    try {
        Store = new TDM_ArrRef(&App);
    } catch (const ECitomat& E) {
        MessError(E.Message());
        return 1;
    }
    TFrameTryWindow Window(Store);
    Window.show();
    const int Status = App.exec();
    SetMessageSink(nullptr);
    return Status;
}
