// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QUrl>

#include "autofill/FoundCitation.h"

// What a web page says about itself, as a citation.
//
// Values are read in this order of trust, a later source filling only what the
// earlier ones left empty: citation_* meta tags, schema.org JSON-LD (arrays,
// @graph and @id references too), Dublin Core (DC.* and DCTERMS.*), Open Graph
// and Twitter tags with the plain author tag and the page's microdata date, then
// the <title>. A title from the last group loses the site's name when one end of
// it names the site (by its Open Graph or JSON-LD name or its host), or, for a
// title of two parts naming neither, when the other part matches the words of
// the address. The site's name is the JSON-LD web site's, else Open Graph's
// site name, else what the <title> adds to the title, a site name that is only
// a domain name coming last.
//
// The kind: journal for a scholarly page (a citation_journal_title or
// citation_doi tag, or a JSON-LD ScholarlyArticle); news for a JSON-LD
// NewsArticle (or a kind of it) or a NewsMediaOrganization publisher, or a page
// with a news_keywords tag, which only news sites write; web for the rest. An
// og:type of "article" alone decides nothing, as blogs and company pages use
// it too. The site's name goes into the kind's work (web booktitle, journal
// journal, news work); a journal page's site, when another than the journal,
// into "via".
//
// A home page (an address without a path) is the site itself and gets no date.
// The address is the page's canonical one (<link rel="canonical">, else
// og:url, else where the page was fetched from); a DOI also comes from such an
// address on doi.org. No access date: the writer adds today's.
FoundCitation ReadPageMetadata(const QByteArray& Page, const QByteArray& ContentType,
                               const QUrl& FinalUrl);

// One author as a page names them: "Family, Given" or "Given Family", split
// with particles ("van", "de", "von der") kept with the family name and a
// suffix ("Jr.") after a comma in the given names. A one-word name, or one that
// joins several people ("A and B", "A e B"), is kept whole. Empty for what is
// no name: an address, a @handle.
FoundName ReadPageName(QStringView Text);

// The ISO date (yyyy-MM-dd, yyyy-MM or yyyy) of a date as pages write it:
// "2017-06-11T14:00:33+00:00", "2017/06/12", "2012 Nov 26", "Thu, 20 Jun 2019
// 12:55:10 GMT", "June 11, 2017"; empty when Text holds no date read for sure.
QString ReadPageDate(QStringView Text);

// The ISO 639-1 code of a language tag or locale ("de-DE", "pt_BR", "ger" give
// "de", "pt", "de"); empty when Text names no language.
QString ReadPageLanguage(QStringView Text);
