// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "citation/CitationRecord.h"

// A web page: the kind with a quote, an editor and the work it belongs to.
class WebRecord : public CitationRecord {
public:
    WebRecord();
    CiteKind Kind() const override { return ckWeb; }
    const QStringList& WriteOrder() const override;
};
