// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QStringList>
#include <memory>

#include "autofill/FoundCitation.h"
#include "citation/AuthorTable.h"
#include "citation/CitationRecord.h"

class TemplateSet;

// A found citation in one edition's vocabulary: the value record the form and
// rendering take, its author rows, what the edition has no place for, and the
// template call.
struct WrittenCitation {
    std::unique_ptr<CitationRecord> Values; // of the found kind, its table set
    std::unique_ptr<AuthorTable> Authors;
    // Labels of Found's fields whose values the edition does not write
    // ("totalpages", "pmc").
    QStringList Unplaced;
    // Authors past the edition's limit, and editors it has no parameter for
    // ("et al." for the end of a list it writes as numbered names, where "et
    // al." would be taken for a name), as "First Last" or the whole name.
    QStringList UnplacedAuthors;
    QStringList UnplacedEditors;
    QString Text; // the template call, without a reference tag
};

// Writes Found for edition Lang of Set: dates by the edition's first date
// pattern and month names, the language as the edition writes it (a code or a
// name), today's date (Today) as the access date of a web page or news
// article, authors into the author rows (all in the first row's author when
// the edition has one parameter for all authors), editors into the numbered
// editor names where the edition has them, else joined into its one editor
// parameter.
WrittenCitation WriteFoundCitation(const FoundCitation& Found, const TemplateSet& Set, int Lang,
                                   const QDate& Today);
