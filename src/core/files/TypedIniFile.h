// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include "files/IniFile.h"

// Typed reads on top of the in-memory INI file.
class TypedIniFile : public IniFile {
public:
    using IniFile::IniFile;

    // Largest item count ReadStrings honours: a count beyond it is garbage and would
    // only fill memory with empty items.
    static constexpr int MaxStringsCount = 10000;

    // Reads an integer (Default when missing or not a number), then clamps it to
    // LimInf..LimSup (LimSup wins when the limits cross).
    int ReadIntegerLims(const QString& Section, const QString& Ident, int Default, int LimInf,
                        int LimSup) const;
    // Fills Strings from Ident + "Count" and the numbered keys Ident + "0", "1", ...
    void ReadStrings(const QString& Section, const QString& Ident, QStringList& Strings) const;
    // Writes Strings in the format ReadStrings reads, removing the old items first.
    void WriteStrings(const QString& Section, const QString& Ident, const QStringList& Strings);
};
