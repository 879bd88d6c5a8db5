// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "citation/AuthorPart.h"

#include "base/Translation.h"

using namespace Qt::StringLiterals;

// Describes author parts through tables indexed by the enum value, so each table must keep the
// order laFirst, laLast, laAuthor, laLink. JoinedName uses the same indexes to merge a row into
// one name.
QString AuthorPartKey(AuthorPart LA) {
    static const char* const Keys[AuthorPartCount] = {"first", "last", "author", "authorlink"};
    return QString::fromLatin1(Keys[LA]);
}

QString AuthorPartField(AuthorPart LA) {
    static const char* const Fields[AuthorPartCount] = {"First", "Last", "Author", "AuthorLink"};
    return QString::fromLatin1(Fields[LA]);
}

QString AuthorPartCaption(AuthorPart LA) {
    static const char* const Captions[AuthorPartCount] = {N_("First"), N_("Last"), N_("Author"),
                                                          N_("Link to author")};
    // Translated at each call, since the static table holds only the English texts.
    return tr_(Captions[LA]);
}

int AuthorPartMaxLength(AuthorPart LA) {
    static const int Lengths[AuthorPartCount] = {40, 60, 80, 80};
    return Lengths[LA];
}

QString JoinedName(const AuthorRow& Cells) {
    QString Name = Cells[laAuthor];
    // Trimming removes the joining space when first or last name is missing.
    if (Name.isEmpty())
        Name = QString(Cells[laFirst] + u' ' + Cells[laLast]).trimmed();
    // Name A with link B becomes [[B|A]]; a link without a name yields an empty text.
    if (!Name.isEmpty() && !Cells[laLink].isEmpty())
        Name = u"[["_s + Cells[laLink] + u'|' + Name + u"]]"_s;
    return Name;
}
