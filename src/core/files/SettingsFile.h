// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>

#include "files/UserIniFile.h"

// The program's one settings helper: knows the program's folders and opens one INI
// file at a time, under the name that IniFileName currently holds.
class SettingsFile {
public:
    SettingsFile();
    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    // Makes sure the folder of IniFileName exists, then loads the file (nothing is
    // written until UpdateFile).
    void OpenIniFile();
    // Releases the open INI object without writing.
    void CloseIniFile();

    // IniFileName := AppData + program name + ".ini" (the settings file).
    void SetDefaultIniFileName();
    // IniFileName := AppData + Name + ".ini".
    void SetIniFileNameDataPath(const QString& Name);
    // Points the helper at any file (the command line's --templates).
    void SetIniFileName(const QString& FileName) { FIniFileName = FileName; }

    const QString& AppData() const { return FAppData; }
    // Folder of the Created page's default file; ends with "/".
    const QString& DataPath() const { return FDataPath; }
    const QString& ApplicationPath() const { return FApplicationPath; }
    const QString& ApplicationName() const { return FApplicationName; }
    const QString& IniFileName() const { return FIniFileName; }
    UserIniFile* IniFile() const { return FIniFile.get(); }

private:
    QString FAppData;
    QString FDataPath;
    QString FApplicationPath;
    QString FApplicationName;
    QString FIniFileName;
    std::unique_ptr<UserIniFile> FIniFile;
};
