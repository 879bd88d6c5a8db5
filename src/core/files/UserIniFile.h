// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/TypedIniFile.h"

// The INI file the program writes: a read-only file is handled before anything is
// written.
class UserIniFile : public TypedIniFile {
public:
    using TypedIniFile::TypedIniFile;

    // Writes only when CheckFileWritable agrees; Written() tells whether it did.
    void UpdateFile() override;
    bool Written() const { return FWritten; }

private:
    bool FWritten = false;
};
