// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line companion: renders and reads citations with the same template
// file as the window program.
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "CliApp.h"
#include "base/SystemPlatform.h"
#include "base/Translation.h"

int main(int argc, char* argv[]) {
    QCoreApplication App(argc, argv);
    // The tool shares the window program's files, so the folder rule is applied as
    // for the window program beside it.
    SystemPlatform::SetExecutablePathOverride(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("citomat")));
    InitTranslations(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/locale"));

    QFile In, Out, Err;
    if (!In.open(stdin, QIODevice::ReadOnly) || !Out.open(stdout, QIODevice::WriteOnly) ||
        !Err.open(stderr, QIODevice::WriteOnly))
        return 1;
    const int Status = RunCli(App.arguments().mid(1), In, Out, Err);
    Out.flush();
    Err.flush();
    return Status;
}
