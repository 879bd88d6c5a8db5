// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/FirstFrame.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// Waits for the first paint of any widget of the window. The frame is whole
// when the painting pass that delivered it ends (the window's back buffer is
// then handed to the screen), so the close is queued behind it.
class FirstFrameWatch : public QObject {
public:
    explicit FirstFrameWatch(QWidget* Window) : QObject(Window), FWindow(Window) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Paint && Watched->isWidgetType() &&
            static_cast<QWidget*>(Watched)->window() == FWindow) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, FWindow, [W = FWindow] {
                if (W)
                    W->close();
            });
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> FWindow;
};

} // namespace

void CloseAfterFirstFrame(QWidget* Window) {
    new FirstFrameWatch(Window);
}
