// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/SingleInstance.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QWidget>

#include "base/Platform.h"
#include "program/RuntimeFolder.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

// One connection from another copy: what it has sent so far.
struct SingleInstance::Peer {
    int Fd = -1;
    QSocketNotifier* Notifier = nullptr;
    QByteArray Pending;
};

namespace {

// Long enough for a copy that is busy starting up, short enough that a second
// start never seems to hang.
constexpr int WaitMs = 2000;
constexpr int RetryMs = 20;
constexpr char RaiseRequest[] = "raise\n";
// A request is one short line; a peer that sends anything else is not a copy of
// this program and is dropped.
constexpr qsizetype MaxRequest = 64;

// The program's title as the window system shows it: the file name up to its
// first full stop, letter case kept only on the first character.
QString ProgramTitle(const QString& ExeFile) {
    const QString FileName = QFileInfo(ExeFile).fileName();
    const QString Base = FileName.left(FileName.indexOf(u'.'));
    return Base.left(1) + Base.mid(1).toLower();
}

// Claim names become file names: keep them short and plain, and let a hash keep
// names apart that differ only in characters dropped here.
QString PlainPart(const QString& Text) {
    QString Plain;
    for (const QChar C : Text) {
        const bool Keep = (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') ||
                          (C >= u'0' && C <= u'9') || C == u'-' || C == u'_';
        Plain += Keep ? C : u'_';
    }
    return Plain.left(24);
}

// A name taken from the caller must stay a file inside the runtime folder.
bool IsPlainName(const QString& Name) {
    return !Name.isEmpty() && !Name.startsWith(u'.') && !Name.contains(u'/') &&
           !Name.contains(QChar(0));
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

#ifdef Q_OS_UNIX
QString ErrnoText(int Err) {
    return QString::fromLocal8Bit(std::strerror(Err));
}

// The descriptors of the claim must not outlive this process in the programs it
// starts (the browser, the editor): a lock kept by them would refuse every later
// start after this copy has ended.
int NewSocket() {
    const int Fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (Fd >= 0) {
        ::fcntl(Fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(Fd, F_SETFL, ::fcntl(Fd, F_GETFL) | O_NONBLOCK);
    }
    return Fd;
}

bool MakeAddress(const QString& Path, sockaddr_un& Addr) {
    const QByteArray Native = QFile::encodeName(Path);
    Addr = sockaddr_un{};
    Addr.sun_family = AF_UNIX;
    if (Native.isEmpty() || size_t(Native.size()) >= sizeof(Addr.sun_path))
        return false;
    std::memcpy(Addr.sun_path, Native.constData(), size_t(Native.size()));
    return true;
}

// Only a process of this user is a copy of this program worth listening to.
bool PeerIsThisUser(int Fd) {
#ifdef SO_PEERCRED
    ucred Cred{};
    socklen_t Len = sizeof(Cred);
    return ::getsockopt(Fd, SOL_SOCKET, SO_PEERCRED, &Cred, &Len) == 0 && Cred.uid == ::geteuid();
#else
    uid_t Uid = 0;
    gid_t Gid = 0;
    return ::getpeereid(Fd, &Uid, &Gid) == 0 && Uid == ::geteuid();
#endif
}

bool SendAll(int Fd, const char* Data, size_t Size, const QDeadlineTimer& Deadline) {
#ifdef MSG_NOSIGNAL
    constexpr int Flags = MSG_NOSIGNAL; // a copy that has just ended must not end this one
#else
    constexpr int Flags = 0;
#endif
    while (Size > 0) {
        const ssize_t N = ::send(Fd, Data, Size, Flags);
        if (N > 0) {
            Data += N;
            Size -= size_t(N);
        } else if (N < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) &&
                   !Deadline.hasExpired()) {
            QThread::msleep(RetryMs);
        } else {
            return false;
        }
    }
    return true;
}
#endif

} // namespace

SingleInstance::SingleInstance(QObject* Parent) : QObject(Parent) {}

SingleInstance::~SingleInstance() {
    Release();
}

QString SingleInstance::NameFor(const QString& ExeFile, const QString& User,
                                const QString& Session) {
    const QString Title = ProgramTitle(ExeFile);
    QString Key = Title + u'\n' + User;
    if (!Session.isEmpty())
        Key += u'\n' + Session;
    const QByteArray Hash =
        QCryptographicHash::hash(Key.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return PlainPart(Title + u'-' + User) + u'-' + QString::fromLatin1(Hash);
}

QString SingleInstance::SessionFor(const QProcessEnvironment& Env) {
    const QString Wayland = Env.value(u"WAYLAND_DISPLAY"_s);
    if (!Wayland.isEmpty())
        return u"wayland:"_s + Wayland;
    const QString X = Env.value(u"DISPLAY"_s);
    if (!X.isEmpty()) {
        // host:number.screen. The screens of one display are one desktop, and "unix"
        // or no host at all both mean the local server.
        const qsizetype Colon = X.lastIndexOf(u':');
        QString Host = Colon >= 0 ? X.left(Colon) : QString();
        QString Number = Colon >= 0 ? X.mid(Colon + 1) : X;
        const qsizetype Dot = Number.indexOf(u'.');
        if (Dot >= 0)
            Number.truncate(Dot);
        if (Host == u"unix"_s)
            Host.clear();
        return u"x11:"_s + Host + u':' + Number;
    }
    const QString Login = Env.value(u"XDG_SESSION_ID"_s);
    return Login.isEmpty() ? QString() : u"login:"_s + Login;
}

QString SingleInstance::DefaultName() {
    // The real executable, not the folder rule's stand-in: a copy of the program is
    // a running file, whatever folders it has been told to use.
    return NameFor(QCoreApplication::applicationFilePath(), CurrentPlatform().UserName(),
                   SessionFor(QProcessEnvironment::systemEnvironment()));
}

QString SingleInstance::SocketPathFor(const QString& Name) {
    const QString Folder = RuntimeFolder::Find();
    if (Folder.isEmpty() || !IsPlainName(Name))
        return {};
    return Folder + u'/' + Name + u".socket"_s;
}

bool SingleInstance::Claim(const QString& Name) {
    Release();
    FName = Name;
#ifdef Q_OS_UNIX
    QString Why;
    const QString Folder = RuntimeFolder::Find(&Why);
    if (!IsPlainName(Name))
        Why = u"the name %1 is not a plain file name"_s.arg(Name);
    if (Folder.isEmpty() || !Why.isEmpty()) {
        // Running twice is better than not running at all.
        qWarning("Single-instance check unavailable: %s", qPrintable(Why));
        return true;
    }
    const QString Base = Folder + u'/' + Name;
    const QByteArray LockPath = QFile::encodeName(Base + u".lock"_s);
    // The lock decides who runs: the kernel gives it to one process at a time and
    // takes it back when that process ends, however it ends. The file itself stays:
    // removing it would let a waiting start lock a file that no longer has a name
    // while a third locks its successor.
    FLockFd = ::open(LockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (FLockFd < 0) {
        qWarning("Single-instance check unavailable: %s: %s", LockPath.constData(),
                 qPrintable(ErrnoText(errno)));
        return true;
    }
    if (::flock(FLockFd, LOCK_EX | LOCK_NB) != 0) {
        const int Err = errno;
        ::close(FLockFd);
        FLockFd = -1;
        if (Err == EWOULDBLOCK) {
            FSocketPath = Base + u".socket"_s;
            return false;
        }
        qWarning("Single-instance check unavailable: %s: %s", LockPath.constData(),
                 qPrintable(ErrnoText(Err)));
        return true;
    }
    FSocketPath = Base + u".socket"_s;
    if (!Listen()) {
        const QString Why = ErrnoText(errno);
        qWarning("This copy cannot be asked to come forward: %s: %s", qPrintable(FSocketPath),
                 qPrintable(Why));
    }
    return true;
#else
    // No private place to meet in: every start runs.
    return true;
#endif
}

bool SingleInstance::Listen() {
#ifdef Q_OS_UNIX
    sockaddr_un Addr;
    if (!MakeAddress(FSocketPath, Addr)) {
        errno = ENAMETOOLONG;
        return false;
    }
    // Only the holder of the lock gets here: a socket file already there was left
    // by a copy that has ended.
    ::unlink(Addr.sun_path);
    FListenFd = NewSocket();
    if (FListenFd < 0)
        return false;
    if (::bind(FListenFd, reinterpret_cast<const sockaddr*>(&Addr), sizeof(Addr)) != 0 ||
        ::listen(FListenFd, 8) != 0) {
        const int Err = errno;
        ::close(FListenFd);
        FListenFd = -1;
        errno = Err;
        return false;
    }
    FListener = new QSocketNotifier(FListenFd, QSocketNotifier::Read, this);
    connect(FListener, &QSocketNotifier::activated, this, &SingleInstance::AcceptConnections);
    return true;
#else
    return false;
#endif
}

void SingleInstance::Release() {
#ifdef Q_OS_UNIX
    while (!FPeers.empty())
        ClosePeer(FPeers.back().get());
    delete FListener;
    FListener = nullptr;
    if (FListenFd >= 0) {
        ::close(FListenFd);
        FListenFd = -1;
        // Still under the lock: the next copy finds the place clean.
        ::unlink(QFile::encodeName(FSocketPath).constData());
    }
    if (FLockFd >= 0) {
        ::close(FLockFd);
        FLockFd = -1;
    }
#endif
    FSocketPath.clear();
}

bool SingleInstance::IsPrimary() const {
    return FLockFd >= 0;
}

bool SingleInstance::RequestRaise() {
#ifdef Q_OS_UNIX
    sockaddr_un Addr;
    if (FName.isEmpty() || IsPrimary() || !MakeAddress(FSocketPath, Addr))
        return false;
    const QDeadlineTimer Deadline(WaitMs);
    for (;;) {
        const int Fd = NewSocket();
        if (Fd < 0)
            return false;
        if (::connect(Fd, reinterpret_cast<const sockaddr*>(&Addr), sizeof(Addr)) == 0) {
            // The folder is this user's alone; the check keeps it so if it is not.
            const bool Sent =
                PeerIsThisUser(Fd) && SendAll(Fd, RaiseRequest, sizeof(RaiseRequest) - 1, Deadline);
            // What was written stays readable for the other copy after the close, so
            // this copy may end right after returning.
            ::close(Fd);
            return Sent;
        }
        const int Err = errno;
        ::close(Fd);
        // The other copy holds the lock but may not listen yet while it starts, or
        // its queue of connections is full for a moment.
        const bool Starting = Err == ENOENT || Err == ECONNREFUSED || Err == EAGAIN ||
                              Err == EWOULDBLOCK || Err == EINTR;
        if (!Starting || Deadline.hasExpired())
            return false;
        QThread::msleep(RetryMs);
    }
#else
    return false;
#endif
}

void SingleInstance::AcceptConnections() {
#ifdef Q_OS_UNIX
    for (;;) {
        const int Fd = ::accept(FListenFd, nullptr, nullptr);
        if (Fd < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        ::fcntl(Fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(Fd, F_SETFL, ::fcntl(Fd, F_GETFL) | O_NONBLOCK);
        if (!PeerIsThisUser(Fd)) {
            ::close(Fd);
            continue;
        }
        auto Owned = std::make_unique<Peer>();
        Peer* P = Owned.get();
        P->Fd = Fd;
        P->Notifier = new QSocketNotifier(Fd, QSocketNotifier::Read, this);
        connect(P->Notifier, &QSocketNotifier::activated, this, [this, P] { ReadRequests(P); });
        FPeers.push_back(std::move(Owned));
        ReadRequests(P);
    }
#endif
}

void SingleInstance::ReadRequests(Peer* P) {
#ifdef Q_OS_UNIX
    int Requests = 0;
    bool Done = false;
    while (!Done) {
        char Buffer[MaxRequest];
        const ssize_t N = ::recv(P->Fd, Buffer, sizeof(Buffer), 0);
        if (N < 0 && errno == EINTR)
            continue;
        if (N < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (N <= 0) { // the other copy has finished, or the connection failed
            Done = true;
            break;
        }
        P->Pending.append(Buffer, N);
        qsizetype End;
        while ((End = P->Pending.indexOf('\n')) >= 0) {
            if (P->Pending.first(End + 1) != RaiseRequest) {
                Done = true;
                break;
            }
            P->Pending.remove(0, End + 1);
            ++Requests;
        }
        if (P->Pending.size() >= MaxRequest)
            Done = true;
    }
    if (Done)
        ClosePeer(P);
    // Last: a receiver may do anything, even end this object.
    const QPointer<SingleInstance> Alive(this);
    for (int I = 0; I < Requests && Alive; ++I)
        emit RaiseRequested();
#else
    Q_UNUSED(P);
#endif
}

void SingleInstance::ClosePeer(Peer* P) {
#ifdef Q_OS_UNIX
    // The notifier may be the sender being served: it goes later, and is silenced
    // before its descriptor closes.
    P->Notifier->setEnabled(false);
    P->Notifier->deleteLater();
    ::close(P->Fd);
    std::erase_if(FPeers, [P](const std::unique_ptr<Peer>& Q) { return Q.get() == P; });
#else
    Q_UNUSED(P);
#endif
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
