// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/UserIniFile.h"

#include "files/AppFolders.h"

void UserIniFile::UpdateFile() {
    FWritten = false;
    if (!CheckFileWritable(FileName()))
        return;
    TypedIniFile::UpdateFile();
    FWritten = true;
}
