// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "citation/RefTag.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool IsAttrSpace(QChar C) {
    return C == u' ' || C == u'\t' || C == u'\n' || C == u'\r' || C == u'\f';
}

// Blanks as the wiki trims them from a name.
QStringView TrimName(QStringView S) {
    const auto Blank = [](QChar C) {
        return C == u' ' || C == u'\t' || C == u'\n' || C == u'\r' || C == u'\v' || C == u'\0';
    };
    while (!S.isEmpty() && Blank(S.front()))
        S = S.sliced(1);
    while (!S.isEmpty() && Blank(S.back()))
        S.chop(1);
    return S;
}

// The tag put together, with a blank before its ">" where the attributes end
// in "/", which would otherwise read as a tag that closes itself.
QString CloseOpenTag(QString Tag) {
    if (Tag.endsWith(u'/'))
        Tag += u' ';
    return Tag + u'>';
}

// The length of the character reference at the start of S ("&quot;", "&#34;",
// "&#x22;"), or 0; Char receives the character it stands for.
qsizetype CharReference(QStringView S, char32_t& Char) {
    if (S.size() < 3 || S.front() != u'&')
        return 0;
    // The longest reference read is "&#x10FFFF;": the search looks no further.
    const qsizetype Semi = S.first(std::min<qsizetype>(S.size(), 12)).indexOf(u';');
    if (Semi < 3 || Semi > 12)
        return 0;
    const QStringView Body = S.sliced(1, Semi - 1);
    if (Body.front() == u'#') {
        // Digits only: no sign, no blanks, nothing a lenient number reader skips.
        const bool Hex = Body.size() > 1 && (Body.at(1) == u'x' || Body.at(1) == u'X');
        const QStringView Digits = Body.sliced(Hex ? 2 : 1);
        if (Digits.isEmpty())
            return 0;
        uint Code = 0;
        for (const QChar C : Digits) {
            const int Digit =
                C.isDigit() && C.unicode() < 0x80                 ? C.unicode() - '0'
                : Hex && C.unicode() >= 'a' && C.unicode() <= 'f' ? C.unicode() - 'a' + 10
                : Hex && C.unicode() >= 'A' && C.unicode() <= 'F' ? C.unicode() - 'A' + 10
                                                                  : -1;
            if (Digit < 0)
                return 0;
            Code = Code * (Hex ? 16 : 10) + uint(Digit); // at most 9 digits: no overflow
        }
        if (Code == 0 || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF))
            return 0;
        Char = char32_t(Code);
        return Semi + 1;
    }
    static constexpr struct {
        const char16_t* Name;
        char32_t Char;
    } Named[] = {{u"quot", U'"'}, {u"amp", U'&'}, {u"apos", U'\''},
                 {u"lt", U'<'},   {u"gt", U'>'},  {u"nbsp", U'\u00A0'}};
    for (const auto& N : Named) {
        if (Body == QStringView(N.Name)) {
            Char = N.Char;
            return Semi + 1;
        }
    }
    return 0;
}

QString DecodeReferences(QStringView S) {
    QString Out;
    Out.reserve(S.size());
    for (qsizetype I = 0; I < S.size();) {
        char32_t Char = 0;
        if (const qsizetype Length = CharReference(S.sliced(I), Char)) {
            Out.append(QString::fromUcs4(&Char, 1));
            I += Length;
        } else {
            Out.append(S.at(I++));
        }
    }
    return Out;
}

} // namespace

qsizetype ReadRefOpenTag(QStringView Text, RefTagParts& Tag) {
    Tag = RefTagParts();
    if (!Text.startsWith(u"<ref", Qt::CaseInsensitive) || Text.size() < 5)
        return -1;
    const QChar After = Text.at(4);
    if (After != u'>' && !IsAttrSpace(After))
        return -1; // "<references>", "<refx>" or "<ref/>"
    const qsizetype Close = Text.indexOf(u'>', 4);
    if (Close < 0)
        return -1;
    const QStringView Attrs = Text.sliced(4, Close - 4);
    if (Attrs.endsWith(u'/'))
        return -1;

    qsizetype I = 0;
    const qsizetype N = Attrs.size();
    while (I < N) {
        while (I < N && IsAttrSpace(Attrs.at(I)))
            ++I;
        if (I >= N)
            break;
        const qsizetype Start = I;
        // The attribute's name runs to a blank, an "=" or a quote.
        while (I < N && !IsAttrSpace(Attrs.at(I)) && Attrs.at(I) != u'=')
            ++I;
        const QStringView Name = Attrs.sliced(Start, I - Start);
        qsizetype J = I;
        while (J < N && IsAttrSpace(Attrs.at(J)))
            ++J;
        QStringView Value;
        bool HasValue = false;
        if (J < N && Attrs.at(J) == u'=') {
            ++J;
            while (J < N && IsAttrSpace(Attrs.at(J)))
                ++J;
            HasValue = true;
            if (J < N && (Attrs.at(J) == u'"' || Attrs.at(J) == u'\'')) {
                const QChar Quote = Attrs.at(J);
                const qsizetype End = Attrs.indexOf(Quote, J + 1);
                // An unclosed quote runs to the end of the tag.
                Value = Attrs.sliced(J + 1, (End < 0 ? N : End) - J - 1);
                J = End < 0 ? N : End + 1;
            } else {
                const qsizetype From = J;
                while (J < N && !IsAttrSpace(Attrs.at(J)))
                    ++J;
                Value = Attrs.sliced(From, J - From);
            }
            I = J;
        }
        if (Name.compare(u"name", Qt::CaseInsensitive) == 0 && HasValue) {
            // As with any attribute given twice, the last one counts.
            Tag.Name = TrimName(DecodeReferences(Value)).toString();
            Tag.HasName = !Tag.Name.isEmpty();
        } else if (!Name.isEmpty()) {
            Tag.Other += u' ' + Attrs.sliced(Start, I - Start).toString();
        }
        if (I == Start)
            ++I; // a stray "=" with no name before it
    }
    return Close + 1;
}

QString RefNameAttribute(const QString& Name) {
    const QChar Quote = Name.contains(u'"') && !Name.contains(u'\'') ? u'\'' : u'"';
    QString Value;
    Value.reserve(Name.size() + 2);
    for (qsizetype I = 0; I < Name.size(); ++I) {
        const QChar C = Name.at(I);
        char32_t Ignored = 0;
        if (C == Quote)
            Value += Quote == u'"' ? u"&quot;"_s : u"&#39;"_s;
        else if (C == u'>')
            Value += u"&gt;"_s;
        else if (C == u'&' && CharReference(QStringView(Name).sliced(I), Ignored))
            Value += u"&amp;"_s; // would be read as the character it names
        else
            Value += C;
    }
    return u"name="_s + Quote + Value + Quote;
}

QString RefOpenTag(const QString& Name, const QString& Other) {
    if (Name.isEmpty())
        return Other.isEmpty() ? u"<ref>"_s : CloseOpenTag(u"<ref"_s + Other);
    return CloseOpenTag(u"<ref "_s + RefNameAttribute(Name) + Other);
}

QString RefReuseTag(const QString& Name) {
    return u"<ref "_s + RefNameAttribute(Name) + u" />"_s;
}

QString WrapInRef(const QString& Citation, const QString& Name, const QString& Other) {
    return RefOpenTag(Name, Other) + Citation + u"</ref>"_s;
}
