// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frames/DatedFrame.h"

// Web pages: adds Editor, Publisher, Book Title, Access Date with its button,
// and Quote. URL and Title are required.
class WebFrame : public DatedFrame {
    Q_OBJECT

public:
    explicit WebFrame(QWidget* Parent = nullptr);

    QLabel* L_editor;
    QLineEdit* E_editor;
    QLabel* L_publisher;
    QLineEdit* E_publisher;
    QLabel* L_booktitle;
    QLineEdit* E_booktitle;
    QLabel* L_accessdate;
    QLineEdit* E_accessdate;
    QPushButton* BB_accessdate;
    QLabel* L_quote;
    QLineEdit* E_quote;
};
