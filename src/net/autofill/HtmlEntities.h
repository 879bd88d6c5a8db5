// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// Text as a web page writes it, made plain.

// Text with its character references replaced by the characters they stand
// for: numeric ones ("&#8217;", "&#x2d;", also without the closing ";") and the
// named ones pages use (all of Latin-1, typography, Greek letters, ...). A
// named reference needs its ";"; an unknown or cut one stays as written. Code
// points that are no characters (0, surrogates, beyond U+10FFFF) become U+FFFD,
// and 128 to 159 the Windows-1252 characters pages mean by them.
QString DecodeHtmlEntities(QStringView Text);

// Text with each run of blanks (spaces, tabs, line breaks, no-break spaces and
// the other Unicode spaces) made one space, and none at either end.
QString CollapseBlanks(QStringView Text);
