// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/ExactTextEdit.h"

// A box for a whole article that gives the text back as it was given, line ends
// included. The document keeps no line ends of its own (CR LF, LF and CR all
// become block breaks), so the box keeps the text it was given, and the text of
// every paste spliced into it. As long as the document shows that text, the text
// is what the box gives; after an edit by hand the document's text is given
// with the line end the kept text used most.
class ArticleTextEdit : public ExactTextEdit {
    Q_OBJECT

public:
    using ExactTextEdit::ExactTextEdit;

    // Shows Text and keeps it as given.
    void SetArticle(const QString& Text);
    // The text as given, as far as the document still shows it.
    QString Article() const;

protected:
    void insertFromMimeData(const QMimeData* Source) override;

private:
    // Whether the document shows exactly FGiven.
    bool ShowsGiven() const;

    QString FGiven;
};
