// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The text of an edit box with its selection (start and length in UTF-16 code
// units), as the text actions read and write it.
struct TEditState {
    QString Text;
    int SelStart = 0;
    int SelLength = 0;
};

// Each action works on the selection, or on the whole text when nothing is
// selected (the caret then goes to the start); the selection covers the same
// characters afterwards.
TEditState ChangeCaseAction(const TEditState& S);
TEditState LoCaseAction(const TEditState& S);
TEditState ProperCaseAction(const TEditState& S);
TEditState WriteDSquareBracketsAction(const TEditState& S);
// The clipboard text as one paragraph: trimmed, each CR LF a space.
QString PasteAsOneParagraph(const QString& Clipboard);
