// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>

// A multi-line box that gives its text back exactly as typed or read: wiki text
// relies on no-break spaces, which the document's own plain-text export turns
// into spaces. Its copies to the clipboard keep them too, and Shift+Enter starts
// a line like Enter, because a line separator inside a line would reach a file
// as a foreign character.
class ExactTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;

    // The whole text, its lines separated by LineBreak.
    QString ExactText(const QString& LineBreak) const;

protected:
    QMimeData* createMimeDataFromSelection() const override;
    void keyPressEvent(QKeyEvent* Event) override;
};
