// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SettingsFile.h"

#include <QFileInfo>

#include "files/AppFolders.h"

SettingsFile::SettingsFile() {
    WinVersion Version = wvUnknown;
    // Must run before the default name is set, which is built from the folder and program name
    // filled in here. Version is required by the call but not kept.
    GetAppFolders(FApplicationPath, FApplicationName, FAppData, Version, &FDataPath);
    SetDefaultIniFileName();
}

SettingsFile::~SettingsFile() = default;

// IniFile() returns null from here until the next OpenIniFile.
void SettingsFile::CloseIniFile() {
    FIniFile.reset();
}

void SettingsFile::SetDefaultIniFileName() {
    FIniFileName = FAppData + FApplicationName + QStringLiteral(".ini");
}

void SettingsFile::SetIniFileNameDataPath(const QString& Name) {
    FIniFileName = FAppData + Name + QStringLiteral(".ini");
}

void SettingsFile::OpenIniFile() {
    const QFileInfo Info(FIniFileName);
    const QString Dir = Info.absolutePath();
    if (!QFileInfo::exists(Dir))
        CreateDirMess(Dir); // the INI object is made either way: reads give defaults
    // Destroys any INI object opened before, so pointers taken earlier from IniFile() are no
    // longer valid.
    FIniFile = std::make_unique<UserIniFile>(FIniFileName);
}
