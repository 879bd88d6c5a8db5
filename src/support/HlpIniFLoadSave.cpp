// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/HlpIniFLoadSave.h"

#include <QCoreApplication>
#include <QFileInfo>

THlpIniFLoadSave0::THlpIniFLoadSave0() {
    // Must run first: the file names are made from these strings. They are joined without a
    // separator, so both folder strings have to end with one.
    GetAppFolders(FApplicationPath, FApplicationName, FAppData, FWinVersion);
    FHelpFile = FApplicationPath + FApplicationName + QStringLiteral(".chm");
    SetDefaultIniFileName();
}

THlpIniFLoadSave0::~THlpIniFLoadSave0() = default;

void THlpIniFLoadSave0::FreeIniFile() {
    FIniFile.reset();
}

void THlpIniFLoadSave0::SetDefaultIniFileName() {
    FIniFileName = FAppData + FApplicationName + QStringLiteral(".ini");
}

void THlpIniFLoadSave0::SetIniFileNameDataPath(const QString& Name) {
    FIniFileName = FAppData + Name + QStringLiteral(".ini");
}

// Write changes nothing here: both kinds of opening load the file the same way.
void THlpIniFLoadSave::CreateIniFile(bool /*Write*/) {
    const QFileInfo Info(FIniFileName);
    const QString Dir = Info.absolutePath();
    if (!QFileInfo::exists(Dir))
        CreateDirMess(Dir); // the INI object is made either way: reads give defaults
    // Replaces and destroys the object opened before, so pointers taken earlier from IniFile()
    // become invalid.
    FIniFile = std::make_unique<TNewIniFile>(FIniFileName);
}
