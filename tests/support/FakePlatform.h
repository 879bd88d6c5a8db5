// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>

#include "base/Platform.h"

// A system that answers as the test says; installed for its lifetime.
class FakePlatform : public Platform {
public:
    // Keeps what SetPlatform returns so the destructor can put it back; nested fakes must
    // therefore end in reverse order of creation. FPrevious is declared last, so the fields above
    // it are already initialised when this object is installed.
    FakePlatform() : FPrevious(SetPlatform(this)) {}
    ~FakePlatform() override { SetPlatform(FPrevious); }
    // A copy would call SetPlatform a second time from its own destructor.
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    OsVersionInfo OsVersion() const override { return Version; }
    bool IsWindows() const override { return Windows; }
    // A name missing from Vars gives a null string.
    QString Env(const QString& Name) const override { return Vars.value(Name); }
    QString UserName() const override { return QStringLiteral("alice"); }
    // Exact, case-sensitive match.
    bool IsCdRomDrive(const QString& Path) const override { return Path == CdRom; }
    QString ExecutablePath() const override { return Exe; }
    QLocale::Language InterfaceLanguage() const override { return Language; }
    QString ShortDateFormat() const override { return QStringLiteral("dd/MM/yyyy"); }

    OsVersionInfo Version;
    bool Windows = true;
    QHash<QString, QString> Vars;
    QString CdRom;
    QString Exe;
    QLocale::Language Language = QLocale::English;

private:
    Platform* FPrevious;
};
