// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>
#include <vector>

// Steps over what the wiki hides at a "<" of a text: a comment (one never
// closed runs to the end) or an extension tag such as <nowiki>, <ref> or <pre>
// with what it holds, so that a "|" or a brace inside is not markup of the text
// around it. What it learns about tags that never close is kept, so that a walk
// over a whole text stays linear.
class HiddenMarkup {
public:
    explicit HiddenMarkup(QStringView Text);

    // Where a walk goes on after the "<" at I: after the comment or the hiding
    // element, else just after the "<"; -1 when a comment runs to the end.
    qsizetype After(qsizetype I);

private:
    // Just after the first closing tag of hiding tag Tag at or after From, or -1.
    qsizetype TagCloseEnd(int Tag, qsizetype From);

    const QStringView FText;
    qsizetype FNoGtFrom; // no ">" at or after this position
    // Per hiding tag: no closing tag at or after this position; empty until one
    // is found never closed.
    std::vector<qsizetype> FNoCloseFrom;
};
