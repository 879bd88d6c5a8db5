// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/SessionGuard.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

#include "base/Translation.h"
#include "created/CreatedPage.h"
#include "files/WholeFile.h"
#include "text/TextEncoding.h"
#include "windows/MainWindow.h"

using namespace Qt::StringLiterals;

namespace {

// Three routes lead to SaveNow: Qt's commitDataRequest, its aboutToQuit, and the signals listed
// here. A signal puts a byte into a socket pair, whose notifier calls signalArrived from the event
// loop. The descriptors and former handlers are file-wide because a signal handler receives no
// object, so one guard must be gone before the next is built. Leaving the event loop emits
// aboutToQuit, so one signal can run SaveNow twice; FRescuedText keeps the second run from writing
// another copy of the same text.
constexpr int Signals[] = {SIGTERM, SIGHUP, SIGINT};

// The pipe from the handler to the event loop: [0] written, [1] read.
int PipeFds[2] = {-1, -1};
struct sigaction Previous[std::size(Signals)];

void OnSignal(int Signal) {
    // write may change errno, and the code that the signal interrupted may be about to read it.
    const int SavedErrno = errno;
    const char Byte = char(Signal);
    // Nothing else is safe here; a full pipe already holds a pending request.
    if (::write(PipeFds[0], &Byte, 1) < 0) {
    }
    errno = SavedErrno;
}

void Report(const QString& Text) {
    std::fprintf(stderr, "citomat: %s\n", Text.toLocal8Bit().constData());
    std::fflush(stderr);
}

// Writes Text to a new file in the first folder that takes it; its name, or
// empty when none did.
QString WriteRescueCopy(const QString& Text, const QStringList& Folders) {
    const QString Name = u"Citomat unsaved page "_s +
                         QDateTime::currentDateTime().toString(u"yyyy-MM-dd hh-mm-ss"_s) +
                         u".txt"_s;
    TextEncoding Encoding = TextEncoding::Utf8Bom;
    const QByteArray Bytes = EncodeText(Text, Encoding);
    for (const QString& Folder : Folders) {
        if (Folder.isEmpty())
            continue;
        const QString Path = QDir(Folder).filePath(Name);
        // A file of the same name is never overwritten; the next folder is tried instead.
        if (!QFileInfo::exists(Path) && WriteWholeFile(Path, Bytes).isEmpty())
            return Path;
    }
    return QString();
}

} // namespace

SessionGuard::SessionGuard(MainWindow& Window, QObject* Parent) : QObject(Parent), FWindow(Window) {
    if (qGuiApp) {
        connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager&) { SaveNow(); });
        connect(qGuiApp, &QGuiApplication::aboutToQuit, this, &SessionGuard::SaveNow);
    }
    Q_ASSERT(PipeFds[0] < 0);
    // Both ends are non-blocking: the handler cannot hang on a full buffer, and the draining loop
    // in signalArrived ends once nothing is left to read.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, PipeFds) != 0) {
        Report(FormatS(tr_("Cannot watch for the end of the session: %s"),
                       {QString::fromLocal8Bit(std::strerror(errno))}));
        PipeFds[0] = PipeFds[1] = -1;
        return;
    }
    FNotifier = new QSocketNotifier(PipeFds[1], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &SessionGuard::signalArrived);
    struct sigaction Action {};
    Action.sa_handler = OnSignal;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    // The handlers go in last, when OnSignal already has a descriptor to write to.
    for (size_t I = 0; I < std::size(Signals); ++I)
        ::sigaction(Signals[I], &Action, &Previous[I]);
}

SessionGuard::~SessionGuard() {
    if (PipeFds[0] < 0)
        return;
    // The former handlers come back before the descriptors close, so that a late signal does not
    // write to a closed one.
    for (size_t I = 0; I < std::size(Signals); ++I)
        ::sigaction(Signals[I], &Previous[I], nullptr);
    delete FNotifier;
    ::close(PipeFds[0]);
    ::close(PipeFds[1]);
    PipeFds[0] = PipeFds[1] = -1;
}

void SessionGuard::signalArrived() {
    char Bytes[16];
    // Signals that arrived close together are drained here and lead to a single save.
    while (::read(PipeFds[1], Bytes, sizeof Bytes) > 0) {
    }
    SaveNow();
    // The settings are written as the window goes, after the loop ends.
    QCoreApplication::exit(0);
}

void SessionGuard::SaveNow() {
    CreatedPage& Page = *FWindow.CreatedFrame;
    const QString Reason = Page.SaveQuietly();
    if (Reason.isEmpty() || Page.Text() == FRescuedText)
        return;
    Report(Reason);
    // Remembered before the copy is tried, so text that no folder took is not tried again until it
    // changes.
    FRescuedText = Page.Text();
    const QString Copy =
        WriteRescueCopy(Page.Text(), {QFileInfo(Page.FileName()).absolutePath(), QDir::homePath()});
    if (!Copy.isEmpty())
        Report(FormatS(tr_("The page was saved as %s"), {QDir::toNativeSeparators(Copy)}));
    else
        Report(tr_("The page could not be saved anywhere"));
}
