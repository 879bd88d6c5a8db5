// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where the program's files live, and the file checks every write goes through.

enum WinVersion {
    wvUnknown,
    wvWin95,
    wvWin98,
    wvWin98SE,
    wvWinNT,
    wvWinME,
    wvWin2000,
    wvWinXP,
    wvWinVista,
    wvWin7,
};

// Classifies the platform's version record.
WinVersion GetWinVersion();

// Works out the executable's folder and name, the per-user folder of the settings
// and template files (AppData) and, when asked, the folder of the Created page
// (DataPath; the same as AppData on Windows). Every folder ends with "/".
void GetAppFolders(QString& ApplicationPath, QString& ApplicationName, QString& AppData,
                   WinVersion& WinVersion, QString* DataPath = nullptr);

// Creates Dir and any missing parents; on failure shows "Error on creation" with
// the folder and returns false.
bool CreateDirMess(const QString& Dir);

// True when Path lies on a CD-ROM drive.
bool IsOnCDROM(const QString& Path);

// True when FileName may be written: it does not exist, is not read-only, or the
// user agreed to lift the read-only attribute and that worked.
bool CheckFileWritable(const QString& FileName);
