// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frames/CitationFrame.h"

// News: adds the newspaper, Agency, Publisher and Access Date with its button;
// the URL is optional. It has no Month, Year or Location of its own.
class NewsFrame : public CitationFrame {
    Q_OBJECT

public:
    explicit NewsFrame(QWidget* Parent = nullptr);

    QLabel* L_work;
    QLineEdit* E_work;
    QLabel* L_agency;
    QLineEdit* E_agency;
    QLabel* L_publisher;
    QLineEdit* E_publisher;
    QLabel* L_accessdate;
    QLineEdit* E_accessdate;
    QPushButton* BB_AccessDate;
};
