// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "citation/TemplateName.h"

#include "text/TextUtil.h"

using namespace Qt::StringLiterals;

namespace {

// Characters that a page title reads as a space; a run of them is one space.
bool IsTitleSpace(char16_t C) {
    switch (C) {
    case u' ':
    case u'\t':
    case u'_':
    case 0x00A0:
    case 0x1680:
    case 0x180E:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        return C >= 0x2000 && C <= 0x200A;
    }
}

// Marks that set the writing direction; a title drops them.
bool IsDirectionMark(char16_t C) {
    return C == 0x200E || C == 0x200F || (C >= 0x202A && C <= 0x202E);
}

// Key without the spaces at its ends.
QString TrimSpaces(const QString& Key) {
    qsizetype First = 0;
    qsizetype Last = Key.size();
    while (First < Last && Key.at(First) == u' ')
        ++First;
    while (Last > First && Key.at(Last - 1) == u' ')
        --Last;
    return First == 0 && Last == Key.size() ? Key : Key.sliced(First, Last - First);
}

} // namespace

QString TemplateNameKey(QStringView Written, const QStringList& Prefixes) {
    QString Key;
    Key.reserve(Written.size());
    bool Space = false; // a space is due before the next character
    bool Break = false; // a line break or control character was passed
    for (qsizetype I = 0; I < Written.size();) {
        const char16_t C = Written[I].unicode();
        if (C == u'<' && Written.sliced(I).startsWith(u"<!--")) {
            const qsizetype End = FindText(Written, u"-->", I + 4);
            if (End < 0)
                break;
            I = End + 3;
            continue;
        }
        ++I;
        if (IsTitleSpace(C)) {
            Space = !Key.isEmpty();
            continue;
        }
        if (IsDirectionMark(C))
            continue;
        if (C < 0x20) {
            Break = !Key.isEmpty();
            continue;
        }
        if (Break)
            return QString(); // a title never spans lines
        if (Space)
            Key.append(u' ');
        Space = false;
        Key.append(QChar(C));
    }
    Key = Key.toCaseFolded();

    // ":Name" is a page of the main namespace, unless a namespace follows.
    const bool Main = Key.startsWith(u':');
    if (Main)
        Key = TrimSpaces(Key.sliced(1));
    const qsizetype Colon = Key.indexOf(u':');
    if (Colon > 0) {
        const QString Head = TrimSpaces(Key.first(Colon));
        if (Head == u"template"_s || Prefixes.contains(Head))
            return TrimSpaces(Key.sliced(Colon + 1));
    }
    return Main ? QString() : Key;
}
