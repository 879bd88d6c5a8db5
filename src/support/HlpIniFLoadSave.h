// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>

#include "support/AppFolders.h"
#include "support/IniFiles.h"

// The program's one settings helper: knows the program's folders and opens one INI
// file at a time, under the name that IniFileName currently holds.
class THlpIniFLoadSave0 {
public:
    THlpIniFLoadSave0();
    virtual ~THlpIniFLoadSave0();
    THlpIniFLoadSave0(const THlpIniFLoadSave0&) = delete;
    THlpIniFLoadSave0& operator=(const THlpIniFLoadSave0&) = delete;

    // Opens IniFileName (the content is loaded; nothing is written until UpdateFile).
    virtual void CreateIniFile(bool Write) = 0;
    void CreateIniFileR() { CreateIniFile(false); }
    void CreateIniFileW() { CreateIniFile(true); }
    // Releases the open INI object without writing.
    void FreeIniFile();

    // IniFileName := AppData + program name + ".ini" (the settings file).
    void SetDefaultIniFileName();
    // IniFileName := AppData + Name + ".ini".
    void SetIniFileNameDataPath(const QString& Name);
    // Points the helper at any file (the command line's --templates).
    void SetIniFileName(const QString& FileName) { FIniFileName = FileName; }

    const QString& AppData() const { return FAppData; }
    const QString& ApplicationPath() const { return FApplicationPath; }
    const QString& ApplicationName() const { return FApplicationName; }
    const QString& IniFileName() const { return FIniFileName; }
    TWinVersion WinVersion() const { return FWinVersion; }
    TNewIniFile* IniFile() const { return FIniFile.get(); }
    // The help file beside the program.
    const QString& HelpFile() const { return FHelpFile; }

protected:
    QString FAppData;
    QString FApplicationPath;
    QString FApplicationName;
    QString FIniFileName;
    TWinVersion FWinVersion = wvUnknown;
    std::unique_ptr<TNewIniFile> FIniFile;
    QString FHelpFile;
};

class THlpIniFLoadSave : public THlpIniFLoadSave0 {
public:
    // Makes sure the folder of IniFileName exists, then loads the file.
    void CreateIniFile(bool Write) override;
};
