// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/IACheckBox.h"

TIACheckBox::TIACheckBox(const QString& Caption, QWidget* Parent) : QCheckBox(Caption, Parent) {
    setChecked(false);
}
