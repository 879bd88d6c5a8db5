// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <memory>
#include <vector>

class QSocketNotifier;
class QWidget;

// One running copy per executable name, user and desktop session. The first copy
// holds a lock in the user's private runtime folder for as long as it runs and
// listens on a local socket beside it; a later copy finds the lock taken and asks
// the holder through the socket to come forward.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(QObject* Parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // The claim name for an executable file, a user and a desktop session. Copies
    // see each other when their file names agree up to the first full stop (after
    // the first character letter case does not count) and they run for the same
    // user in the same session.
    static QString NameFor(const QString& ExeFile, const QString& User,
                           const QString& Session = QString());
    // The desktop session an environment belongs to: its display, since a copy can
    // only be brought forward on the display it shows its window on. Empty when
    // the environment names no display and no login session.
    static QString SessionFor(const QProcessEnvironment& Env);
    // The claim name of the running executable, the logged-on user and the session.
    static QString DefaultName();
    // Where the socket of a claim name lives; empty when there is no private
    // runtime folder.
    static QString SocketPathFor(const QString& Name);

    // True when this copy may run: it now holds Name, or the name cannot be held
    // at all (then nobody is refused). False when another copy holds Name; the
    // object remembers it for RequestRaise.
    bool Claim(const QString& Name);
    // True while this object holds the name.
    bool IsPrimary() const;
    const QString& Name() const { return FName; }

    // Asks the copy that holds the name to bring its window forward; true when the
    // request was handed over. Waits briefly for a copy that is still starting to
    // listen; the other copy acts on the request later.
    bool RequestRaise();

    // Restores and raises the window the user was last working in: the open modal
    // dialog, else the main window. Returns it, or none when nothing is shown.
    static QWidget* RaiseActiveWindow();

signals:
    // Another copy has asked this one to come forward.
    void RaiseRequested();

private:
    struct Peer;

    bool Listen();
    void Release();
    void AcceptConnections();
    void ReadRequests(Peer* P);
    void ClosePeer(Peer* P);

    QString FName;
    QString FSocketPath;
    int FLockFd = -1;
    int FListenFd = -1;
    QSocketNotifier* FListener = nullptr;
    std::vector<std::unique_ptr<Peer>> FPeers;
};
