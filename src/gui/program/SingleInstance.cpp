// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/SingleInstance.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMainWindow>
#include <QWidget>

#include "base/Platform.h"

using namespace Qt::StringLiterals;

namespace {

// Long enough for a copy that is busy starting up, short enough that a second
// start never seems to hang.
constexpr int WaitMs = 2000;
constexpr char RaiseRequest[] = "raise\n";
// A request is one short line; a peer that sends anything else is not a copy of
// this program and is dropped.
constexpr qint64 MaxRequest = 64;

// The program's title as the window system shows it: the file name up to its
// first full stop, letter case kept only on the first character.
QString ProgramTitle(const QString& ExeFile) {
    const QString FileName = QFileInfo(ExeFile).fileName();
    const QString Base = FileName.left(FileName.indexOf(u'.'));
    return Base.left(1) + Base.mid(1).toLower();
}

// Socket names become file names: keep them short and plain, and let a hash keep
// names apart that differ only in characters dropped here.
QString PlainPart(const QString& Text) {
    QString Plain;
    for (const QChar C : Text) {
        const bool Keep = (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') ||
                          (C >= u'0' && C <= u'9') || C == u'-' || C == u'_';
        Plain += Keep ? C : u'_';
    }
    return Plain.left(40);
}

bool AnotherCopyAnswers(const QString& Name) {
    QLocalSocket Probe;
    Probe.connectToServer(Name);
    const bool Answers = Probe.waitForConnected(WaitMs);
    Probe.abort();
    return Answers;
}

void Restore(QWidget* W) {
    if (W->isMinimized())
        W->setWindowState((W->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
}

QWidget* MainWindow() {
    QWidget* Fallback = nullptr;
    const QWidgetList Tops = QApplication::topLevelWidgets();
    for (QWidget* W : Tops) {
        if (!W->isVisible() || !W->isWindow() || W->windowType() == Qt::Popup ||
            W->windowType() == Qt::ToolTip)
            continue;
        if (qobject_cast<QMainWindow*>(W))
            return W;
        if (!Fallback && !W->parentWidget())
            Fallback = W;
    }
    return Fallback;
}

} // namespace

SingleInstance::SingleInstance(QObject* Parent) : QObject(Parent) {}

// The server is a child: deleting it closes it and removes its socket file.
SingleInstance::~SingleInstance() = default;

QString SingleInstance::NameFor(const QString& ExeFile, const QString& User) {
    const QString Title = ProgramTitle(ExeFile);
    const QByteArray Hash =
        QCryptographicHash::hash((Title + u'\n' + User).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    return PlainPart(Title + u'-' + User) + u'-' + QString::fromLatin1(Hash);
}

QString SingleInstance::DefaultName() {
    // The real executable, not the folder rule's stand-in: a copy of the program is
    // a running file, whatever folders it has been told to use.
    return NameFor(QCoreApplication::applicationFilePath(), CurrentPlatform().UserName());
}

bool SingleInstance::Claim(const QString& Name) {
    delete FServer;
    FServer = nullptr;
    FName = Name;
    if (Listen())
        return true;
    if (FServer->serverError() == QAbstractSocket::AddressInUseError) {
        if (AnotherCopyAnswers(Name)) {
            delete FServer;
            FServer = nullptr;
            return false;
        }
        // Nobody answers: a copy that crashed left its name behind.
        QLocalServer::removeServer(Name);
        if (Listen())
            return true;
    }
    qWarning("Single-instance check unavailable: %s", qPrintable(FServer->errorString()));
    delete FServer;
    FServer = nullptr;
    return true; // running twice is better than not running at all
}

bool SingleInstance::Listen() {
    if (!FServer) {
        // No access options: with them the server is put in place by renaming, which
        // would silently take the name over from a running copy instead of failing.
        // The socket file gets the user's file mode, and the name holds the user.
        FServer = new QLocalServer(this);
        connect(FServer, &QLocalServer::newConnection, this, &SingleInstance::AcceptConnections);
    }
    return FServer->listen(FName);
}

bool SingleInstance::IsPrimary() const {
    return FServer && FServer->isListening();
}

bool SingleInstance::RequestRaise() {
    if (FName.isEmpty() || IsPrimary())
        return false;
    QLocalSocket Socket;
    Socket.connectToServer(FName);
    if (!Socket.waitForConnected(WaitMs))
        return false;
    Socket.write(RaiseRequest, qint64(sizeof(RaiseRequest) - 1));
    while (Socket.bytesToWrite() > 0 && Socket.waitForBytesWritten(WaitMs)) {
    }
    const bool Sent = Socket.bytesToWrite() == 0;
    // What was written stays readable for the other copy after the close, so this
    // copy may end right after returning.
    Socket.disconnectFromServer();
    if (Socket.state() != QLocalSocket::UnconnectedState)
        Socket.waitForDisconnected(WaitMs);
    return Sent;
}

void SingleInstance::AcceptConnections() {
    while (QLocalSocket* Socket = FServer->nextPendingConnection()) {
        connect(Socket, &QLocalSocket::readyRead, this, [this, Socket] { ReadRequests(Socket); });
        connect(Socket, &QLocalSocket::disconnected, this, [this, Socket] {
            ReadRequests(Socket);
            Socket->deleteLater();
        });
        ReadRequests(Socket);
    }
}

void SingleInstance::ReadRequests(QLocalSocket* Socket) {
    while (Socket->canReadLine()) {
        if (Socket->readLine(MaxRequest) != RaiseRequest) {
            Socket->abort();
            return;
        }
        emit RaiseRequested();
    }
    if (Socket->bytesAvailable() >= MaxRequest)
        Socket->abort();
}

QWidget* SingleInstance::RaiseActiveWindow() {
    QWidget* Main = MainWindow();
    QWidget* Target = QApplication::activeModalWidget();
    if (!Target)
        Target = Main;
    if (!Target)
        return nullptr;
    if (Main)
        Restore(Main);
    // A dialog of a minimised window cannot be seen until its owners are restored.
    for (QWidget* W = Target; W; W = W->parentWidget() ? W->parentWidget()->window() : nullptr)
        Restore(W);
    Target->show();
    Target->raise();
    Target->activateWindow();
    return Target;
}
