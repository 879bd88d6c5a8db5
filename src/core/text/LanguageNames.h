// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The language of a cited work, as a code ("en", "en-US", ISO 639-1 or -2) or
// as a name in an edition's language ("inglés", "Englisch"). A table of the
// languages citations use most gives each one's names in the editions' languages
// (en, de, es, fr, it, pt, nl, pl, sv, ca, ru, uk, cs, ja, zh), each in that
// language's own letter case: lower case but for en, de and nl. A few languages
// also have other accepted names ("holandés", "Slovene"), which are read but
// never written.

#include <QString>
#include <QStringList>

// The code of Value, blanks around it ignored: for a code, the table's two-letter
// code with the region or script kept ("EN-us" gives "en-US", "ger" gives "de");
// for a name in any of the table's languages, whatever its letter case, the
// language's code. Empty when the language is not in the table.
QString LanguageCode(QStringView Value);

// The name edition Edition writes for Code ("inglés" for "en" in "es",
// "Englisch" in "de"). Empty when Code is not a table language without region,
// or the table has no name for it in Edition.
QString LanguageName(QStringView Code, QStringView Edition);

// Value as edition Edition writes it: names with AsName, else codes. A
// comma-separated list is rewritten item by item and joined by ", ". Returned as
// is when any item is unknown or has no name there.
QString LanguageValueFor(QStringView Value, bool AsName, QStringView Edition);

// The two-letter codes of the table's languages.
QStringList KnownLanguageCodes();
