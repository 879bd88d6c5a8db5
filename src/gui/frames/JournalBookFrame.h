// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frames/DatedFrame.h"

// Journals and books: adds Publisher and Volume; the URL is optional.
class JournalBookFrame : public DatedFrame {
    Q_OBJECT

public:
    explicit JournalBookFrame(CiteKind Kind, QWidget* Parent = nullptr);

    QLabel* L_publisher;
    QLineEdit* E_publisher;
    QLabel* L_volume;
    QLineEdit* E_volume;
};
