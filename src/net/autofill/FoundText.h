// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tidying what the services answer into the values a citation takes.

#include <QJsonValue>
#include <QString>
#include <QStringView>

#include "autofill/FoundCitation.h"

// A title as a citation writes it: markup tags removed with their text kept,
// a footnote mark at the end (<sup>1</sup>, <sup>*</sup>) dropped with its
// text, references read, also when the service escaped them twice
// ("&amp;lt;sup&amp;gt;"), and runs of blanks and line breaks made one space.
QString CleanTitle(QStringView Raw);

// "Title: Subtitle", unless the subtitle is empty or the title already ends
// with it.
QString JoinSubtitle(const QString& Title, const QString& Subtitle);

// A person's name given whole ("Iain M. Banks", "Ludwig van Beethoven",
// "Martin Luther King Jr."): the last word, with the lower-case particles
// before it ("van", "de la"), is the family name; a suffix goes after the
// given names and a comma. A one-word name stays whole.
FoundName SplitDisplayName(QStringView Name);

// Family name with its particle ("van" + "Gogh"), given names with a suffix
// ("H. K." + "Jr." gives "H. K., Jr.").
FoundName NameFromParts(const QString& Family, const QString& Given, const QString& Particle,
                        const QString& Suffix);

// A page range with an en dash, the abbreviated end written out: "1208-18"
// gives "1208–1218", "D36-41" gives "D36–D41"; anything else as given.
QString PageRange(QStringView Pages);

// An ISO date (yyyy, yyyy-MM or yyyy-MM-dd) of a year, month and day of which
// the month and day may be 0; empty for a year outside 1 to 9999 or a date that
// does not exist.
QString IsoDate(int Year, int Month, int Day);

// The first text of Value: the string itself, a whole number written out, or
// the first non-empty string of an array.
QString FirstText(const QJsonValue& Value);
