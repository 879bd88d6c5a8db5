// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "citation/FormlessRecord.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

QStringList WritingOrder(CiteKind Kind) {
    QStringList Order = WithAddedLabels(Kind, {u"url"_s, u"title"_s, u"authors"_s});
    // The kind's own labels after URL and title come before the added ones.
    for (qsizetype I = FirstAddedLabel(Kind) - 1; I >= 0; --I) {
        const QString& Lab = KindLabels(Kind).at(I);
        if (!Order.contains(Lab))
            Order.insert(3, Lab);
    }
    return Order;
}

// Worked out once for each kind: a template file has a record of each kind in
// every edition.
const QStringList& OrderOf(CiteKind Kind) {
    static const std::array<QStringList, CiteKindCount> Orders = [] {
        std::array<QStringList, CiteKindCount> All;
        for (int K = 0; K < CiteKindCount; ++K)
            All[size_t(K)] = WritingOrder(CiteKind(K));
        return All;
    }();
    return Orders[size_t(Kind)];
}

} // namespace

FormlessRecord::FormlessRecord(CiteKind Kind)
    : CitationRecord(Kind), FKind(Kind), FOrder(OrderOf(Kind)) {}
