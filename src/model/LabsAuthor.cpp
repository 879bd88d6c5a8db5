// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/LabsAuthor.h"

#include "support/Translate.h"

// Looks up the fixed texts and length limit of an author part in tables indexed by the enum value,
// so each table must keep the order of TLabsAuthor.
QString LabsAuthorKey(TLabsAuthor LA) {
    static const char* const Keys[LabsAuthorCount] = {"first", "last", "author", "authorlink"};
    return QString::fromLatin1(Keys[LA]);
}

QString LabsAuthorField(TLabsAuthor LA) {
    static const char* const Fields[LabsAuthorCount] = {"First", "Last", "Author", "AuthorLink"};
    return QString::fromLatin1(Fields[LA]);
}

QString LabsAuthorCaption(TLabsAuthor LA) {
    // N_ only marks these texts; tr_ translates them at each call.
    static const char* const Captions[LabsAuthorCount] = {N_("First"), N_("Last"), N_("Author"),
                                                          N_("Link to author")};
    return tr_(Captions[LA]);
}

int LabsAuthorMaxLength(TLabsAuthor LA) {
    static const int Lengths[LabsAuthorCount] = {40, 60, 80, 80};
    return Lengths[LA];
}
