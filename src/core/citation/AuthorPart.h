// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>

// The four parts of one author row, in column and writing order.
enum AuthorPart { laFirst, laLast, laAuthor, laLink };
constexpr int AuthorPartCount = 4;

// One text per author part.
using AuthorRow = std::array<QString, AuthorPartCount>;

// Key of the part in the template file ("first", "last", "author", "authorlink").
QString AuthorPartKey(AuthorPart LA);
// Field name of the part in the author table ("First", "Last", "Author", "AuthorLink").
QString AuthorPartField(AuthorPart LA);
// Translated column title ("First", "Last", "Author", "Link to author").
QString AuthorPartCaption(AuthorPart LA);
// The row as one name, for a template with one parameter for all authors: the
// whole name, else first and last name, linked to the author's article when
// the row names one.
QString JoinedName(const AuthorRow& Cells);
// Longest text the user may type into the part's column of the author grid.
int AuthorPartMaxLength(AuthorPart LA);
