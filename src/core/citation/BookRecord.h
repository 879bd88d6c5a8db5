// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "citation/CitationRecord.h"

// A book: edition, chapter and ISBN.
class BookRecord : public CitationRecord {
public:
    BookRecord();
    CiteKind Kind() const override { return ckBook; }
    const QStringList& WriteOrder() const override;
};
