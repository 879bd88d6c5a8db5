// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/HiddenMarkup.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "text/TextUtil.h"

namespace {

// Tags whose content the wiki hands to an extension as it stands: a "|" or a
// brace inside one belongs to it, not to the call around it.
constexpr QStringView HidingTags[] = {
    u"nowiki",   u"pre",     u"ref",      u"references",      u"gallery",        u"poem",
    u"math",     u"chem",    u"ce",       u"syntaxhighlight", u"source",         u"score",
    u"timeline", u"hiero",   u"imagemap", u"templatedata",    u"templatestyles", u"graph",
    u"mapframe", u"maplink", u"inputbox", u"categorytree",    u"indicator",
};
constexpr int HidingTagCount = int(std::size(HidingTags));

constexpr qsizetype Never = std::numeric_limits<qsizetype>::max();

// Blanks that may follow a tag name.
bool IsTagSpace(char16_t C) {
    return C == u' ' || C == u'\t' || C == u'\n' || C == u'\r' || C == u'\f' || C == u'\v';
}

char16_t AsciiLower(char16_t C) {
    return C >= u'A' && C <= u'Z' ? char16_t(C + 32) : C;
}

// Whether S holds Tag's name at At, in any letter case.
bool HasTagName(QStringView S, qsizetype At, QStringView Tag) {
    if (At + Tag.size() > S.size())
        return false;
    for (qsizetype K = 0; K < Tag.size(); ++K)
        if (AsciiLower(S[At + K].unicode()) != Tag[K])
            return false;
    return true;
}

} // namespace

HiddenMarkup::HiddenMarkup(QStringView Text) : FText(Text), FNoGtFrom(Never) {}

qsizetype HiddenMarkup::After(qsizetype I) {
    const qsizetype N = FText.size();
    if (FText.sliced(I).startsWith(u"<!--")) {
        const qsizetype End = FindText(FText, u"-->", I + 4);
        return End < 0 ? -1 : End + 3;
    }
    for (int T = 0; T < HidingTagCount; ++T) {
        const QStringView Tag = HidingTags[T];
        if (!HasTagName(FText, I + 1, Tag))
            continue;
        const qsizetype After = I + 1 + Tag.size();
        if (After >= N)
            return I + 1;
        const char16_t C = FText[After].unicode();
        if (!(IsTagSpace(C) || C == u'>' ||
              (C == u'/' && After + 1 < N && FText[After + 1] == u'>')))
            continue; // a longer name, such as "<references" against "ref"
        const qsizetype Gt = After >= FNoGtFrom ? -1 : FText.indexOf(u'>', After);
        if (Gt < 0) {
            FNoGtFrom = std::min(FNoGtFrom, After);
            return I + 1; // no end to the tag: a plain "<"
        }
        if (FText[Gt - 1] == u'/')
            return Gt + 1; // an empty element
        const qsizetype CloseEnd = TagCloseEnd(T, Gt + 1);
        // A tag never closed is text, and the walk goes on after it.
        return CloseEnd < 0 ? Gt + 1 : CloseEnd;
    }
    return I + 1;
}

// Just after the first closing tag of HidingTags[T] at or after From, or -1.
qsizetype HiddenMarkup::TagCloseEnd(int Tag, qsizetype From) {
    if (FNoCloseFrom.empty())
        FNoCloseFrom.assign(HidingTagCount, Never);
    if (From >= FNoCloseFrom[size_t(Tag)])
        return -1;
    const qsizetype N = FText.size();
    for (qsizetype P = FindText(FText, u"</", From); P >= 0; P = FindText(FText, u"</", P + 2)) {
        if (!HasTagName(FText, P + 2, HidingTags[Tag]))
            continue;
        qsizetype Q = P + 2 + HidingTags[Tag].size();
        while (Q < N && IsTagSpace(FText[Q].unicode()))
            ++Q;
        if (Q < N && FText[Q] == u'>')
            return Q + 1;
    }
    FNoCloseFrom[size_t(Tag)] = From;
    return -1;
}
