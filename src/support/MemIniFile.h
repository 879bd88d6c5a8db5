// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "support/TextEncoding.h"

// An INI file held in memory: read whole when the object is created, looked up
// without regard to letter case, and written back whole, only by UpdateFile.
class TMemIniFile {
public:
    // Loads FileName when it exists; starts empty otherwise.
    explicit TMemIniFile(const QString& FileName);
    virtual ~TMemIniFile() = default;
    TMemIniFile(const TMemIniFile&) = delete;
    TMemIniFile& operator=(const TMemIniFile&) = delete;

    const QString& FileName() const { return FFileName; }
    // The encoding the file was read in, and will be written in.
    TTextEncoding Encoding() const { return FEncoding; }
    // Empty, or why an existing file could not be read (the store is then empty
    // and UpdateFile refuses to write over the file).
    const QString& LoadError() const { return FLoadError; }

    // Replaces the store with the parsed Text (used by the loader and by tests).
    void SetText(const QString& Text);

    bool SectionExists(const QString& Section) const;
    bool ValueExists(const QString& Section, const QString& Ident) const;
    QString ReadString(const QString& Section, const QString& Ident, const QString& Default) const;
    int ReadInteger(const QString& Section, const QString& Ident, int Default) const;
    bool ReadBool(const QString& Section, const QString& Ident, bool Default) const;
    void WriteString(const QString& Section, const QString& Ident, const QString& Value);
    void WriteInteger(const QString& Section, const QString& Ident, int Value);
    void WriteBool(const QString& Section, const QString& Ident, bool Value);
    void DeleteKey(const QString& Section, const QString& Ident);

    // The whole store as the file text, CRLF line ends.
    QString ToText() const;
    // Writes the whole store to the file through a temporary file and a rename, so
    // a failed write leaves the old file whole. Throws EFileError on failure.
    virtual void UpdateFile();

private:
    struct TLine {
        QString Key;   // trimmed key; for a line without "=", the whole line
        QString Value; // trimmed value
        bool IsPair;   // false: a line without "=", kept but never found
    };
    struct TSection {
        QString Name;
        QList<TLine> Lines;
    };

    const TSection* FindSection(const QString& Section) const;
    TSection* FindSection(const QString& Section);
    static int FindKey(const TSection& S, const QString& Ident);
    void RebuildIndex();

    QString FFileName;
    TTextEncoding FEncoding = TTextEncoding::Utf8;
    QString FLoadError;
    QList<TSection> FSections;
    QHash<QString, int> FIndex; // case-folded name -> first section with it
};
