// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "text/TextEncoding.h"

// An INI file held in memory: read whole when the object is created, looked up
// without regard to letter case, and written back whole, only by UpdateFile.
class IniFile {
public:
    // Loads FileName when it exists; starts empty otherwise.
    explicit IniFile(const QString& FileName);
    virtual ~IniFile() = default;
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const QString& FileName() const { return FFileName; }
    // The encoding the file was read in, and will be written in.
    TextEncoding Encoding() const { return FEncoding; }
    // Empty, or why an existing file could not be read (the store is then empty
    // and UpdateFile refuses to write over the file).
    const QString& LoadError() const { return FLoadError; }

    // Replaces the store with the parsed Text (used by the loader and by tests).
    void SetText(const QString& Text);

    // Names are compared without regard to letter case; of two sections or keys
    // with the same name, the first is the one found (and written).
    bool SectionExists(const QString& Section) const;
    bool ValueExists(const QString& Section, const QString& Ident) const;
    // The stored value; Default only when the section or the key is missing.
    QString ReadString(const QString& Section, const QString& Ident, const QString& Default) const;
    // One section's keys, for reading many: the section is looked up once. Valid
    // until the store changes.
    class SectionKeys {
    public:
        // As IniFile::ReadString, in this section.
        QString ReadString(const QString& Ident, const QString& Default) const;

    private:
        friend class IniFile;
        const void* FSection = nullptr;
    };
    SectionKeys Section(const QString& Section) const;
    // "0x" + hex digits (32 bits, taken as signed) or signed decimal; Default when
    // missing or not such a number.
    int ReadInteger(const QString& Section, const QString& Ident, int Default) const;
    // True for any non-zero integer.
    bool ReadBool(const QString& Section, const QString& Ident, bool Default) const;
    // Replaces the value in place, or adds the key at the end of its section (and
    // the section at the end of the file). A line break in a name or value becomes
    // a space, since the file keeps one entry per line.
    void WriteString(const QString& Section, const QString& Ident, const QString& Value);
    // Writes Value in decimal.
    void WriteInteger(const QString& Section, const QString& Ident, int Value);
    // Writes "1" or "0".
    void WriteBool(const QString& Section, const QString& Ident, bool Value);
    // Removes the first key of that name.
    void DeleteKey(const QString& Section, const QString& Ident);

    // The whole store as the file text: each section, its lines and an empty line,
    // CRLF line ends; comments are not kept.
    QString ToText() const;
    // Writes the whole store to the file through a temporary file and a rename, so
    // a failed write leaves the old file whole. Throws FileError on failure, and
    // when the file existed but could not be read. Does not create folders.
    virtual void UpdateFile();

private:
    struct IniLine {
        QString Key;          // trimmed key; for a line without "=", the whole line
        QString Value;        // trimmed value
        bool IsPair;          // false: a line without "=", kept but never found
        bool Removed = false; // deleted, awaiting compaction
    };
    struct IniSection {
        QString Name;
        QList<IniLine> Lines;
        // Case-folded key -> first live pair with it. Deleted lines stay in Lines
        // (marked Removed) until they are many, so that deleting a long run of keys
        // does not shift and re-index the section each time.
        QHash<QString, int> Keys;
        int RemovedCount = 0;
        bool HasDuplicateKeys = false;
    };

    void Load();
    const IniSection* FindSection(const QString& Section) const;
    IniSection* FindSection(const QString& Section);
    static int FindKey(const IniSection& S, const QString& Ident);
    static void RebuildKeys(IniSection& S);
    void RebuildIndex();

    QString FFileName;
    TextEncoding FEncoding = TextEncoding::Utf8;
    QString FLoadError;
    QList<IniSection> FSections;
    QHash<QString, int> FIndex; // case-folded name -> first section with it
};
