// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <utility>

// One start tag of a page, as the scanner read it.
struct HtmlTag {
    QString Name; // lower case
    // Lower-case names and values with their character references decoded, in
    // the tag's order; a name given twice keeps its first value.
    QList<std::pair<QString, QString>> Attributes;
    // A <title>'s text, references decoded; a JSON-LD <script>'s content as is.
    QString Text;

    QString Attribute(QStringView AttributeName) const;
    bool HasAttribute(QStringView AttributeName) const;
};

// The tags that describe a page, in page order: <html>, <meta>, <link>, <base>,
// the first <title> outside an <svg>, <script type="application/ld+json"> with
// its content, and any tag with an itemprop attribute.
//
// Read the way a browser reads malformed pages, with one pass over the text: a
// tag ends at the first ">" outside a quoted value, a value is quoted with " or '
// or not at all, comments and the content of other scripts, styles and text
// areas are passed over whole (an unclosed one runs to the end). Nothing a page
// holds is run.
QList<HtmlTag> ScanHtmlTags(QStringView Html);
