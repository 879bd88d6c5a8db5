// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "text/TextEncoding.h"

// Brings a user's template file up to a newer built-in one. A file that the
// built-in file of an earlier version wrote (its [Citomat] Version is lower, or
// missing) gains every section, key, language and month list the built-in file
// has and it lacks; what it already has stays as the user left it, comments
// and line ends included. Returns UserText unchanged when it is as new as
// BuiltIn, or newer.
QString UpgradeTemplates(const QString& UserText, const QString& BuiltIn);

// A template file read and brought up to the built-in file in memory.
struct UpgradedFile {
    QString Text; // the upgraded text, when Changed
    TextEncoding Encoding = TextEncoding::Utf8;
    bool Changed = false; // Text differs from the file
    QString Error;        // why a file could not be read; Text is then empty
};
// Reads FileName and BuiltInFile and upgrades the first to the second.
UpgradedFile UpgradeTemplateFile(const QString& FileName, const QString& BuiltInFile);
// Writes an upgraded file back in its own encoding; returns an empty text, or
// why it could not be written (the old file is then whole).
QString WriteUpgradedFile(const QString& FileName, const UpgradedFile& File);
