// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/FieldControls.h"

FieldControls::FieldControls(const QStringList& Labels)
    : FLabels(Labels), FControls(Labels.size(), nullptr) {}

void FieldControls::SetControl(const QString& Label, QWidget* C) {
    const qsizetype I = FLabels.lastIndexOf(Label);
    if (I >= 0)
        FControls[I] = C;
}
