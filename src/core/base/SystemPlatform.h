// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Platform.h"

// The running system, through QtCore.
class SystemPlatform : public Platform {
public:
    OsVersionInfo OsVersion() const override;
    bool IsWindows() const override;
    QString Env(const QString& Name) const override;
    QString UserName() const override;
    bool IsCdRomDrive(const QString& Path) const override;
    QString ExecutablePath() const override;
    QLocale::Language InterfaceLanguage() const override;
    QString ShortDateFormat() const override;

    // The executable whose folders the command-line tool shares (it keeps its files
    // where the window program does). Empty: the running executable.
    static void SetExecutablePathOverride(const QString& Path);
};
