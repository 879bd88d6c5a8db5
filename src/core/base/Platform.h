// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

// What the folder rule and the date buttons ask of the operating system. The
// program uses the installed instance; tests install one that answers as the
// system they pretend to be.

// The operating system's version record, as the folder rule reads it.
struct OsVersionInfo {
    enum SystemKind { okWin32s, okWin9x, okNT, okOther };
    bool Ok = false; // false when the query failed
    SystemKind Kind = okOther;
    int Major = 0;
    int Minor = 0;
    QString CsdVersion; // service-pack text
};

class Platform {
public:
    virtual ~Platform() = default;
    // The version record; Ok is false off Windows.
    virtual OsVersionInfo OsVersion() const = 0;
    // True on Windows: the per-user folder comes from the version there; elsewhere
    // from the XDG base folders.
    virtual bool IsWindows() const = 0;
    // Value of an environment variable, empty when missing; HOME falls back to
    // the account's home folder.
    virtual QString Env(const QString& Name) const = 0;
    // The logged-on user's name.
    virtual QString UserName() const = 0;
    // True when the drive that Path starts with ("D:") is a CD-ROM drive.
    virtual bool IsCdRomDrive(const QString& Path) const = 0;
    // Full path of the running executable as the system reports it.
    virtual QString ExecutablePath() const = 0;
    // The user's interface language.
    virtual QLocale::Language InterfaceLanguage() const = 0;
    // The user's short date format (QDate::toString format).
    virtual QString ShortDateFormat() const = 0;
};

// The installed platform; the system's own until a test installs another.
Platform& CurrentPlatform();
// Installs P (not owned) and returns the previous one; nullptr restores the system's.
Platform* SetPlatform(Platform* P);
