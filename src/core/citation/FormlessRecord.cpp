// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "citation/FormlessRecord.h"

using namespace Qt::StringLiterals;

FormlessRecord::FormlessRecord(CiteKind Kind)
    : CitationRecord(Kind), FKind(Kind),
      FOrder(WithAddedLabels(Kind, {u"url"_s, u"title"_s, u"authors"_s})) {
    // The kind's own labels after URL and title come before the added ones.
    for (qsizetype I = FirstAddedLabel(Kind) - 1; I >= 0; --I) {
        const QString& Lab = KindLabels(Kind).at(I);
        if (!FOrder.contains(Lab))
            FOrder.insert(3, Lab);
    }
}
