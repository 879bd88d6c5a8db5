// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// An opening reference tag as read: its name, and the other attributes as
// written, so that writing the tag again keeps them.
struct RefTagParts {
    bool HasName = false; // a name attribute with a value that is not blank
    QString Name;         // its value, without quotes, character references read
    QString Other;        // the other attributes as written, each after one space
};

// Reads the opening reference tag at the start of Text as the wiki reads it:
// "<ref" in any letter case, then blanks and attributes up to the first ">".
// An attribute's value stands in double quotes, in single quotes or, without
// quotes, runs to the next blank; blanks may surround its "="; attribute names
// are read in any letter case; the name is trimmed, and a blank one counts as
// none. Returns the length of the tag, or -1 when Text does not begin with one
// (a self-closing "<ref ... />" is not an opening tag).
qsizetype ReadRefOpenTag(QStringView Text, RefTagParts& Tag);

// The name attribute: name="Name", in single quotes when the name holds a
// double quote; characters that no quoting could hold are written as character
// references, which the wiki reads back as the characters.
QString RefNameAttribute(const QString& Name);

// The opening reference tag: "<ref>" without a name, else <ref name="Name">;
// Other, attributes as ReadRefOpenTag gives them, follows the name.
QString RefOpenTag(const QString& Name, const QString& Other = {});

// The short form that uses a named reference again: <ref name="Name" />.
QString RefReuseTag(const QString& Name);

// Citation wrapped in a reference tag, as Create/copy puts it on the clipboard.
QString WrapInRef(const QString& Citation, const QString& Name, const QString& Other = {});
