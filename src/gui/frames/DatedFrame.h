// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frames/CitationFrame.h"

// Adds Month, Year and Location.
class DatedFrame : public CitationFrame {
    Q_OBJECT

public:
    explicit DatedFrame(CiteKind Kind, QWidget* Parent = nullptr);

    QLabel* L_month;
    QLineEdit* E_month;
    QLabel* L_year;
    QLineEdit* E_year;
    QLabel* L_location;
    QLineEdit* E_location;
};
