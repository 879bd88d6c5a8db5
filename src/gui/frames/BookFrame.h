// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frames/JournalBookFrame.h"

// Books: adds Chapter, Edition and ISBN.
class BookFrame : public JournalBookFrame {
    Q_OBJECT

public:
    explicit BookFrame(QWidget* Parent = nullptr);

    QLabel* L_chapter;
    QLineEdit* E_chapter;
    QLabel* L_edition;
    QLineEdit* E_edition;
    QLabel* L_isbn;
    QLineEdit* E_isbn;
};
