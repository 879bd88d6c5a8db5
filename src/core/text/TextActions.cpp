// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/TextActions.h"

#include "text/TextUtil.h"

using namespace Qt::StringLiterals;

namespace {

// Applies Change to the selected characters, or to the whole text when nothing is
// selected; the length never changes.
template <typename ChangeKind>
EditState OnRange(const EditState& S, ChangeKind Change) {
    EditState R = S;
    const int Size = int(S.Text.size());
    const int Start = qBound(0, S.SelStart, Size);
    const int Length = qBound(0, S.SelLength, Size - Start);
    if (Length == 0) {
        R.Text = Change(S.Text);
        R.SelStart = 0;
        R.SelLength = 0;
    } else {
        R.Text =
            S.Text.left(Start) + Change(S.Text.mid(Start, Length)) + S.Text.mid(Start + Length);
        R.SelStart = Start;
        R.SelLength = Length;
    }
    return R;
}

} // namespace

EditState ChangeCaseAction(const EditState& S) {
    return OnRange(S, [](QString T) {
        for (QChar& C : T) {
            if (IsUpperLetter(C))
                C = LoCaseChar(C);
            else if (IsLowerLetter(C))
                C = UpCaseChar(C);
        }
        return T;
    });
}

EditState LoCaseAction(const EditState& S) {
    return OnRange(S, [](QString T) {
        for (QChar& C : T)
            C = LoCaseChar(C);
        return T;
    });
}

EditState ProperCaseAction(const EditState& S) {
    return OnRange(S, [](const QString& T) { return ProperCase(T, true, false); });
}

EditState WriteDSquareBracketsAction(const EditState& S) {
    EditState R = S;
    const int Size = int(S.Text.size());
    const int Start = qBound(0, S.SelStart, Size);
    const int Length = qBound(0, S.SelLength, Size - Start);
    if (Length == 0) {
        R.Text = u"[["_s + S.Text + u"]]"_s;
        R.SelStart = 0;
        R.SelLength = 0;
    } else {
        R.Text = S.Text.left(Start) + u"[["_s + S.Text.mid(Start, Length) + u"]]"_s +
                 S.Text.mid(Start + Length);
        R.SelStart = Start + 2;
        R.SelLength = Length;
    }
    return R;
}

QString PasteAsOneParagraph(const QString& Clipboard) {
    return ReplaceAll(TrimBlanks(Clipboard), u"\r\n"_s, u" "_s);
}
