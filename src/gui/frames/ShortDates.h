// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QFontMetrics;

// Dates in the user's short date format, for the access date boxes of the web
// and news pages.

// Today, without a time part.
QString TodayText();
// The widest date of a year, for sizing a box that holds one.
QString WidestDate(const QFontMetrics& Fm);
