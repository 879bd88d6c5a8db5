// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class AuthorTable;
class CitationRecord;

// Checks the author rows against the limits of language record LangRec, walking
// from the last row up so that a failure names the highest failing row. On
// failure returns false, sets Message and leaves the failing row current; on
// success the first row is current. A pending edit is committed first.
bool AuthorsValid(AuthorTable& Table, const CitationRecord& LangRec, QString& Message);
