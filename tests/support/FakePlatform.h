// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>

#include "support/Platform.h"

// A system that answers as the test says; installed for its lifetime.
class TFakePlatform : public TPlatform {
public:
    TFakePlatform() : FPrevious(SetPlatform(this)) {}
    ~TFakePlatform() override { SetPlatform(FPrevious); }
    TFakePlatform(const TFakePlatform&) = delete;
    TFakePlatform& operator=(const TFakePlatform&) = delete;

    TOsVersionInfo OsVersion() const override { return Version; }
    bool IsWindows() const override { return Windows; }
    QString Env(const QString& Name) const override { return Vars.value(Name); }
    QString UserName() const override { return QStringLiteral("alice"); }
    bool IsCdRomDrive(const QString& Path) const override { return Path == CdRom; }
    QString ExecutablePath() const override { return Exe; }
    QLocale::Language InterfaceLanguage() const override { return Language; }
    QString ShortDateFormat() const override { return QStringLiteral("dd/MM/yyyy"); }

    TOsVersionInfo Version;
    bool Windows = true;
    QHash<QString, QString> Vars;
    QString CdRom;
    QString Exe;
    QLocale::Language Language = QLocale::English;

private:
    TPlatform* FPrevious;
};
