// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringView>
#include <limits>
#include <vector>

#include "text/HiddenMarkup.h"

// One parameter of a call: extents in the call's text. Name is trimmed; Value is
// trimmed of blanks and line breaks at both ends (so a rewrite can keep the
// spacing around it).
struct CallPart {
    qsizetype Start = 0; // the parameter after its "|" up to the next "|" or the closing "}}"
    qsizetype End = 0;
    qsizetype NameStart = 0; // an empty extent, where the value starts, for a positional parameter
    qsizetype NameEnd = 0;
    qsizetype ValueStart = 0;
    qsizetype ValueEnd = 0;
    bool HasEquals = false;
};

struct CallLayout {
    qsizetype NameStart = 0; // the template name as written (trimmed, comments included)
    qsizetype NameEnd = 0;
    QList<CallPart> Params;
};

// Splits one call "{{name|a=b|...}}" (Call starts with "{{" and ends with its own
// closing "}}") as the wiki does; false when it is not one whole call.
bool SplitCall(QStringView Call, CallLayout& Out);

// Walks the inside of one call at the call's own level, the way the wiki splits
// a call into its name and parameters: "{{ }}" and "{{{ }}}" nest and pair by
// runs of braces, "[[ ]]" links pair on their own (closing braces inside one
// are text), and comments (one never closed runs to the end) and extension
// tags such as <nowiki>, <ref> or <pre> hide what they hold. What it learns
// about tags that never close is kept, so that walking a whole text stop by
// stop stays linear.
class CallScanner {
public:
    enum class StopKind : char {
        Bar,    // a "|" at the call's level
        Close,  // the call's own closing "}}"
        End,    // the end of the text
        Broken, // the call's opening braces were paired inside it: it is no call
    };
    struct Stop {
        StopKind Kind;
        qsizetype At;     // the "|", the first "}" of the closing pair, or the text's size
        qsizetype Equals; // the first "=" at the call's level on the way, or -1
    };

    // Text holds the inside of a call whose opening run of OwnBraces braces (two,
    // or more when a parameter or a call opens right inside it) is already behind.
    explicit CallScanner(QStringView Text, qsizetype OwnBraces = 2);

    // Walks from From to the next stop. From is the start of the text or just
    // after the "|" of the stop before. Without CloseEnds, closing braces at the
    // call's level are text, as for a call whose closing braces are taken off.
    Stop Next(qsizetype From, bool CloseEnds);

private:
    struct Piece {
        qsizetype Count; // opening characters still unpaired
        bool Link;
    };

    // How many units C follow from I on, counting up to Max.
    qsizetype RunLength(qsizetype I, char16_t C,
                        qsizetype Max = std::numeric_limits<qsizetype>::max()) const;
    qsizetype CloseBraces(qsizetype I, bool CloseEnds, Stop& Out);
    qsizetype CloseLink(qsizetype I);

    const QStringView FText;
    qsizetype FOwn; // the call's own opening braces still unpaired
    std::vector<Piece> FStack;
    HiddenMarkup FHidden;
};
