// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frames/JournalBookFrame.h"

// Journal articles: adds Journal (required), Issue and ISSN.
class JournalFrame : public JournalBookFrame {
    Q_OBJECT

public:
    explicit JournalFrame(QWidget* Parent = nullptr);

    QLabel* L_journal;
    RequiredLineEdit* E_journal;
    QLabel* L_issue;
    QLineEdit* E_issue;
    QLabel* L_issn;
    QLineEdit* E_issn;
};
