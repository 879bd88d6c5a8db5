// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "citation/CitationRecord.h"

// A news item: agency and access date, without location, year or month.
class NewsRecord : public CitationRecord {
public:
    NewsRecord();
    CiteKind Kind() const override { return ckNews; }
    const QStringList& WriteOrder() const override;
};
