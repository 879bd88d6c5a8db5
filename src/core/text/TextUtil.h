// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Text helpers shared by the template reader, the reference writer, the text
// actions and the import. A character is one UTF-16 code unit; comparisons are
// exact and case-sensitive unless a helper says otherwise.

#include <QChar>
#include <QString>

#include "text/UnicodeTables.h"

// Cuts Text at the first occurrence of Sep: returns the part before it and leaves
// the part after it in Text. Not found, or Sep empty: returns all of Text, which
// becomes empty.
QString CutHead(QString& Text, const QString& Sep);

// Returns the leading run of characters not in Chars; Text keeps the rest, which
// starts with the first character that is in Chars.
QString CutHeadToAny(QString& Text, const QString& Chars);

// Removes and returns the leading run of characters that are in Chars.
QString SkipAny(QString& Text, const QString& Chars);

// Returns the next non-empty run between delimiters in Chars and leaves Text at
// the start of the following token.
QString NextToken(QString& Text, const QString& Chars);

// S without the run of Ch at its start.
QString TrimLeadChar(const QString& S, QChar Ch);

// S without its leading spaces (U+0020 only).
QString TrimLeadSpaces(const QString& S);

// The first code unit C in P..E, or E. Eight units are compared at a time where
// the processor allows.
const char16_t* FindUnit(const char16_t* P, const char16_t* E, char16_t C);

// Where Text first occurs in S at or after From, or -1; an empty Text occurs
// at From. The same answer as QString::indexOf, found by scanning for Text's
// first character, which is quick for the short texts searched here.
qsizetype FindText(QStringView S, QStringView Text, qsizetype From = 0);

// S without leading and trailing characters up to U+0020 (spaces and controls).
QString TrimBlanks(const QString& S);
// The same, as a view into S.
QStringView TrimBlanksView(QStringView S);

// A + Sep + B when both are non-empty, else whichever is non-empty.
QString JoinNonEmpty(const QString& A, const QString& B, const QString& Sep);

// Replaces every occurrence of Find, left to right, without rescanning the
// replacement. An empty Find leaves S unchanged.
QString ReplaceAll(const QString& S, const QString& Find, const QString& Replacement);

// Every "_" becomes a space.
QString UnderscoreToSpace(const QString& S);

// Drops accelerator marks: an "&" is kept only when another "&" follows it, so
// "A&&B" gives "A&B" and a run of n ampersands keeps n - 1.
QString StripAmpersands(const QString& S);

// One-to-one Unicode case mappings of a single code unit; a character without
// the other case comes back unchanged.
QChar UpCaseChar(QChar Ch);
QChar LoCaseChar(QChar Ch);

// Lower-cases S, then capitalises its first character and, with EachWord, every
// character after a space or "_"; with UnderscoreToSpace, "_" then becomes a space.
QString ProperCase(const QString& S, bool EachWord, bool UnderscoreToSpace);

// True for "0" to "9" only.
bool IsDigitChar(QChar Ch);

// True when a space-separated word of S is one character, or one character and ".".
bool HasInitials(const QString& S);

// True when A and B differ at most in the letter case of A to Z.
bool SameTextAscii(QStringView A, QStringView B);

// Line ends as the clipboard of the wiki's home system has them: every lone CR or
// LF becomes CR LF, so texts from anywhere parse alike.
QString ToCrlf(const QString& S);

// Text cut to a size that a message box lays out at once: each line to at most
// MaxLine characters, at most MaxLines lines and MaxTotal characters in all.
// Where something was cut, "…" stands; line ends stay as written, and a cut
// never splits a surrogate pair.
QString ShortForMessage(QStringView Text, qsizetype MaxLine = 400, qsizetype MaxLines = 60,
                        qsizetype MaxTotal = 4000);
