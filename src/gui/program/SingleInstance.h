// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QWidget;

// One running copy per executable name and user: the first copy holds a local
// server under a name derived from both; a later copy finds it there and asks it
// to come forward.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(QObject* Parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // The server name for an executable file and a user. Copies see each other when
    // their file names agree up to the first full stop (after the first character
    // letter case does not count) and they run for the same user.
    static QString NameFor(const QString& ExeFile, const QString& User);
    // The server name of the running executable and the logged-on user.
    static QString DefaultName();

    // True when this copy may run: it now holds Name, or the name cannot be held
    // at all (then nobody is refused). False when another copy holds Name; the
    // object remembers it for RequestRaise.
    bool Claim(const QString& Name);
    // True while this object holds the name and listens for requests.
    bool IsPrimary() const;
    const QString& Name() const { return FName; }

    // Asks the copy that holds the name to bring its window forward; true when the
    // request was handed over. Returns at once: the other copy acts on it later.
    bool RequestRaise();

    // Restores and raises the window the user was last working in: the open modal
    // dialog, else the main window. Returns it, or none when nothing is shown.
    static QWidget* RaiseActiveWindow();

signals:
    // Another copy has asked this one to come forward.
    void RaiseRequested();

private:
    bool Listen();
    void AcceptConnections();
    void ReadRequests(QLocalSocket* Socket);

    QString FName;
    QLocalServer* FServer = nullptr;
};
