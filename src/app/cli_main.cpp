// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line companion: renders and reads citations with the same template
// file as the window program.
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "CliApp.h"
#include "base/SystemPlatform.h"
#include "base/Translation.h"

namespace {

// A standard stream the tool was started without gets a stand-in that fails
// every transfer (/dev/null opened the other way round), so that writing to it
// is reported rather than silently lost, and a file opened later cannot take its
// number and receive what was meant for the stream.
void GuardStandardStreams() {
    for (int Fd = STDIN_FILENO; Fd <= STDERR_FILENO; ++Fd) {
        if (::fcntl(Fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int Opened = ::open("/dev/null", Fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (Opened >= 0 && Opened != Fd) {
            ::dup2(Opened, Fd);
            ::close(Opened);
        }
    }
}

} // namespace

int main(int argc, char* argv[]) {
    GuardStandardStreams();
    QCoreApplication App(argc, argv);
    // The tool shares the window program's files, so the folder rule is applied as
    // for the window program beside it.
    SystemPlatform::SetExecutablePathOverride(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("citomat")));
    InitTranslations(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/locale"));

    // Unbuffered: each write reaches the system at once, so that its failure (a
    // full disk, a closed stream) is seen by the write that caused it, with the
    // system's reason, before the tool reports success.
    QFile In, Out, Err;
    if (!In.open(STDIN_FILENO, QIODevice::ReadOnly | QIODevice::Unbuffered) ||
        !Out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        !Err.open(STDERR_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return 1;
    int Status = RunCli(App.arguments().mid(1), In, Out, Err);
    if (!Out.flush() && Status == 0)
        Status = 1;
    if (!Err.flush() && Status == 0)
        Status = 1;
    return Status;
}
