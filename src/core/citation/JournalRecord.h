// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "citation/CitationRecord.h"

// An article in a journal: volume, issue and ISSN.
class JournalRecord : public CitationRecord {
public:
    JournalRecord();
    CiteKind Kind() const override { return ckJournal; }
    const QStringList& WriteOrder() const override;
};
