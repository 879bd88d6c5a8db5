// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <array>

#include "citation/CitationRecord.h"

class AuthorTable;
class ParamNamesCache;
class TemplateSet;

// One parameter that fitted no field and no author part, as it was written.
struct UnplacedParam {
    QString Name;
    QString Value;
};

// What reading a citation back found.
struct ImportResult {
    bool Matched = false;   // a kind recognised the template name
    CiteKind Kind = ckWeb;  // the kind whose value record was filled
    int SourceLang = -1;    // index of the language whose names were used
    bool HadRefTag = false; // the text began with a reference tag
    bool HasName = false;   // ... which gave a name that is not blank
    QString RefName;
    QString RefOther; // the tag's other attributes as written, for writing it again
    QList<UnplacedParam> NotFound;

    // The not-found lines, "name = value", joined by CR LF.
    QString NotFoundText() const;
};

// The value record of each kind; import fills the one that matches. A kind
// without a record (null) is not recognised.
using ValueRecords = std::array<CitationRecord*, CiteKindCount>;

// Reads one citation template call back from Text (line ends already CR LF, as
// the clipboard gives them) with the vocabulary of Set: finds its kind and
// source language by the template name, fills that kind's value record by label
// position and its staged author rows, and translates the month name into
// language CurrentLang. Other kinds' records are left alone; with no match,
// nothing is changed. Names, when given, keeps the parameter names of the
// language records from one import to the next.
ImportResult ImportCitation(const TemplateSet& Set, int CurrentLang, const QString& Text,
                            const ValueRecords& Values, ParamNamesCache* Names = nullptr);

// Loads the staged author rows of Rec into Table as the form shows them: rows 1
// up to the last one with text, empty rows in a gap included, then one empty
// row when there is room for it.
void PreGridToTable(const CitationRecord& Rec, AuthorTable& Table);

// The parsing steps, exposed for tests.
namespace CiteImport {
// Trims S, then removes the first occurrence of Text from it; returns where it
// stood in the trimmed text, or -1.
qsizetype DeleteFirst(QString& S, const QString& Text);
// Trims S and removes the "}}" that closes the call whose opening braces were
// removed at From (a position in S before trimming), pairing braces, links,
// comments and tags as CallScanner does; a call that is not closed at its own
// level is left as it stands.
void DeleteOuterClose(QString& S, qsizetype From);
// Cuts the next parameter off S, the inside of a call without its braces, at
// Pos: up to the next "|" at the call's own level, as CallScanner finds it.
// Advances Pos past that "|". Each cut walks anew: to take a whole text apart,
// a CallScanner of one's own is quicker.
QString CutParameter(const QString& S, qsizetype& Pos);
// The same, as a view into S.
QStringView CutParameterView(QStringView S, qsizetype& Pos);
// Splits a parameter as the fill does: Name is the trimmed text before the
// first "=" at the parameter's own level (not one inside a nested call, a link,
// a comment or a hiding tag), Value the untrimmed rest (empty without "=").
// True when there is such an "=".
bool SplitParameter(QStringView Parameter, QStringView& Name, QStringView& Value);
// The first "{", "}", "[", "]" (or, with Bar, "|") at or after P, or E. Eight
// characters are tested at a time where the processor allows.
const char16_t* NextMarkup(const char16_t* P, const char16_t* E, bool Bar);
} // namespace CiteImport
