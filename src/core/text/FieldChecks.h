// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Checks of a citation field's value that help and never block: each gives an
// empty text when the value is fine or empty, else a short translated reason
// for a tooltip. A value the wiki accepts is never flagged.

#include <QString>
#include <QStringView>

class DateReader;

// ISBN-10 (whose check digit may be X) and ISBN-13 (978 or 979 first), hyphens
// and spaces anywhere: the characters, the number of digits, the prefix and
// the check digit.
QString IsbnProblem(QStringView Value);

// An ISSN: eight digits, NNNN-NNNC, whose mod-11 check digit C may be X. A
// space or no separator in the middle is taken as the wiki takes it.
QString IssnProblem(QStringView Value);

// A DOI: "10.", the registrant's four to nine digits (subdivisions such as
// 10.1000.10 allowed), "/" and a suffix without blanks that does not end in a
// full stop or comma. A DOI written as a doi.org address or with "doi:" is
// flagged too: the template wants the DOI alone (see NormalizeDoi).
QString DoiProblem(QStringView Value);

// The bare DOI of Value: without a https://doi.org/, http://dx.doi.org/,
// doi.org/ or doi: prefix (any letter case), percent escapes such as %2F
// decoded, blanks around removed. When decoding gives no valid DOI, the DOI as
// written is tried ("10.1000/a%20b" keeps its %20). Value unchanged unless the
// result is a valid DOI.
QString NormalizeDoi(QStringView Value);

// A date that cannot be: a day, a month and a year in a form Reader knows but
// no date that exists (2026-02-30, 31 April 2026, 2026-13-01). Anything else
// is not flagged, whether or not Reader reads it: "c. 1900", "Spring 2001",
// "2001–2003" and bare years are dates to the wiki.
QString DateProblem(QStringView Value, const DateReader& Reader);

// An address the wiki links: http://, https:// or ftp:// and a host, or a
// protocol-relative //host; no blanks.
QString UrlProblem(QStringView Value);

// The check for the field of a citation record's Label ("isbn", "issn", "doi",
// "url", "archiveurl", "chapterurl", "date", "accessdate", "archivedate",
// "publicationdate", "origdate"): letter case, hyphens and underscores in
// Label are ignored, so "archive-url" is "archiveurl". Empty for the other
// fields.
QString FieldProblem(QStringView Label, QStringView Value, const DateReader& Reader);
