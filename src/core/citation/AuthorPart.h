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
// Longest text the user may type into the part's column of the author grid.
int AuthorPartMaxLength(AuthorPart LA);
