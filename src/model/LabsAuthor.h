// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>

// The four parts of one author row, in column and writing order.
enum TLabsAuthor { laFirst, laLast, laAuthor, laLink };
constexpr int LabsAuthorCount = 4;

// One text per author part.
using TLabsAuthorStr = std::array<QString, LabsAuthorCount>;

// Key of the part in the template file ("first", "last", "author", "authorlink").
QString LabsAuthorKey(TLabsAuthor LA);
// Field name of the part in the author table ("First", "Last", "Author", "AuthorLink").
QString LabsAuthorField(TLabsAuthor LA);
// Translated column title ("First", "Last", "Author", "Link to author").
QString LabsAuthorCaption(TLabsAuthor LA);
// Longest text the user may type into the part's column of the author grid.
int LabsAuthorMaxLength(TLabsAuthor LA);
