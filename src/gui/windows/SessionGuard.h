// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;
class MainWindow;

// Keeps the Created page when the session ends without the window closing:
// SIGTERM, SIGHUP and SIGINT (log-out, shutdown, a closed terminal, Ctrl+C)
// save the page and end the event loop, and the session manager's request to
// save its programs' data saves it. The signal handler only writes a byte to a
// pipe; the save runs in the event loop. One guard at a time.
class SessionGuard : public QObject {
    Q_OBJECT

public:
    explicit SessionGuard(MainWindow& Window, QObject* Parent = nullptr);
    ~SessionGuard() override;
    SessionGuard(const SessionGuard&) = delete;
    SessionGuard& operator=(const SessionGuard&) = delete;

    // Saves the page as automatic save does, without any box. When the file
    // cannot be written, the page goes to a copy beside it, or in the home
    // folder; the reason and the copy's name go to standard error.
    void SaveNow();

private:
    void signalArrived();

    MainWindow& FWindow;
    QSocketNotifier* FNotifier = nullptr;
    QString FRescuedText; // already in a copy: not copied again
};
