// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frames/CitationFrame.h"

// The citation pages of the four source kinds and their two shared bases. Each
// adds its kind's boxes, registers them under their labels, lays itself out
// and checks the entry before rendering it in the current language.

// Adds Month, Year and Location.
class DatedFrame : public CitationFrame {
    Q_OBJECT

public:
    explicit DatedFrame(QWidget* Parent = nullptr);
    void Setup(CitationRecord* ARC, FieldControls* ASCL) override;

    QLabel* L_month;
    QLineEdit* E_month;
    QLabel* L_year;
    QLineEdit* E_year;
    QLabel* L_location;
    QLineEdit* E_location;
};

// Web pages: adds Editor, Publisher, Book Title, Access Date with its button,
// and Quote. URL and Title are required.
class WebFrame : public DatedFrame {
    Q_OBJECT

public:
    explicit WebFrame(QWidget* Parent = nullptr);
    void Setup(CitationRecord* ARC, FieldControls* ASCL) override;
    bool CreateRef(QString& S) override;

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

public slots:
    // Writes today's date in the user's short date format.
    void fillAccessDate();
};

// Journals and books: adds Publisher and Volume; the URL is optional.
class JournalBookFrame : public DatedFrame {
    Q_OBJECT

public:
    explicit JournalBookFrame(QWidget* Parent = nullptr);
    void Setup(CitationRecord* ARC, FieldControls* ASCL) override;

    QLabel* L_publisher;
    QLineEdit* E_publisher;
    QLabel* L_volume;
    QLineEdit* E_volume;
};

// Journal articles: adds Journal (required), Issue and ISSN.
class JournalFrame : public JournalBookFrame {
    Q_OBJECT

public:
    explicit JournalFrame(QWidget* Parent = nullptr);
    void Setup(CitationRecord* ARC, FieldControls* ASCL) override;
    bool CreateRef(QString& S) override;

    QLabel* L_journal;
    RequiredLineEdit* E_journal;
    QLabel* L_issue;
    QLineEdit* E_issue;
    QLabel* L_issn;
    QLineEdit* E_issn;
};

// Books: adds Chapter, Edition and ISBN.
class BookFrame : public JournalBookFrame {
    Q_OBJECT

public:
    explicit BookFrame(QWidget* Parent = nullptr);
    void Setup(CitationRecord* ARC, FieldControls* ASCL) override;
    bool CreateRef(QString& S) override;

    QLabel* L_chapter;
    QLineEdit* E_chapter;
    QLabel* L_edition;
    QLineEdit* E_edition;
    QLabel* L_isbn;
    QLineEdit* E_isbn;
};

// News: adds Agency, Publisher and Access Date with its button; the URL is
// optional. It has no Month, Year or Location.
class NewsFrame : public CitationFrame {
    Q_OBJECT

public:
    explicit NewsFrame(QWidget* Parent = nullptr);
    void Setup(CitationRecord* ARC, FieldControls* ASCL) override;
    bool CreateRef(QString& S) override;

    QLabel* L_agency;
    QLineEdit* E_agency;
    QLabel* L_publisher;
    QLineEdit* E_publisher;
    QLabel* L_accessdate;
    QLineEdit* E_accessdate;
    QPushButton* BB_AccessDate;

public slots:
    // Writes today's date in the user's short date format.
    void fillAccessDate();
};
