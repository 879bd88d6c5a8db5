// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "citation/CitationRecord.h"

// A kind the window has no form for (magazine, thesis, report, ...): read,
// translated and converted like the others, written URL, title and authors
// first, then its fields in label order.
class FormlessRecord : public CitationRecord {
public:
    explicit FormlessRecord(CiteKind Kind);
    CiteKind Kind() const override { return FKind; }
    const QStringList& WriteOrder() const override { return FOrder; }

private:
    CiteKind FKind;
    QStringList FOrder;
};
