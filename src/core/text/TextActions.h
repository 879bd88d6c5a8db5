// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The text of an edit box with its selection (start and length in UTF-16 code
// units), as the text actions read and write it.
struct EditState {
    QString Text;
    int SelStart = 0;
    int SelLength = 0;
};

// Each action works on the selection, or on the whole text when nothing is
// selected (the caret then goes to the start); the selection covers the same
// characters afterwards.
EditState ChangeCaseAction(const EditState& S);
EditState LoCaseAction(const EditState& S);
EditState ProperCaseAction(const EditState& S);
EditState WriteDSquareBracketsAction(const EditState& S);
// The clipboard text as one paragraph: trimmed, each CR LF a space.
QString PasteAsOneParagraph(const QString& Clipboard);
