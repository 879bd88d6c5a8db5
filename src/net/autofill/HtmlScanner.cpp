// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "autofill/HtmlScanner.h"

#include <QSet>

#include "autofill/HtmlEntities.h"

using namespace Qt::StringLiterals;

namespace {

// Reads page text in a single forward pass and returns a flat list of tags, building no tree.
// ScanHtmlTags moves one cursor from "<" to "<" and hands each start tag to ReadStartTag, which
// advances the same cursor past the tag. For elements whose content is text, FindEndTag gives the
// place to jump to, so markup inside a script or style is never mistaken for tags. The nesting
// depth of svg elements and whether a title was seen are the only context carried from tag to tag.
bool IsTagBlank(QChar C) {
    const char16_t U = C.unicode();
    return U == u' ' || U == u'\t' || U == u'\n' || U == u'\r' || U == u'\f';
}

bool IsAsciiLetter(QChar C) {
    // Setting bit 0x20 folds A-Z onto a-z, so 'A' (0x41) becomes 0x61; no character outside the
    // two letter ranges lands in a-z this way.
    const char16_t U = C.unicode() | 0x20;
    return U >= u'a' && U <= u'z';
}

// Where "</Name" (any letter case) first starts at or after From, or -1.
qsizetype FindEndTag(QStringView Html, QStringView Name, qsizetype From) {
    const qsizetype N = Html.size();
    for (qsizetype I = Html.indexOf(u"</", From); I >= 0; I = Html.indexOf(u"</", I + 2)) {
        const qsizetype End = I + 2 + Name.size();
        // The character after the name must not be a letter, so "</scripts>" does not end a
        // script. A name that ends exactly at the end of the text counts.
        if (End <= N && Html.mid(I + 2, Name.size()).compare(Name, Qt::CaseInsensitive) == 0 &&
            (End == N || !IsAsciiLetter(Html[End])))
            return I;
    }
    return -1;
}

// The elements whose content is text up to their end tag, not markup.
bool IsRawTextElement(QStringView Name) {
    return Name == u"script" || Name == u"style" || Name == u"textarea" || Name == u"title" ||
           Name == u"xmp" || Name == u"iframe" || Name == u"noembed" || Name == u"noframes";
}

// Reads the start tag whose name starts at I; leaves I after its ">".
HtmlTag ReadStartTag(QStringView Html, qsizetype& I) {
    const qsizetype N = Html.size();
    HtmlTag Tag;
    const qsizetype NameStart = I;
    while (I < N && !IsTagBlank(Html[I]) && Html[I] != u'/' && Html[I] != u'>')
        ++I;
    Tag.Name = Html.mid(NameStart, I - NameStart).toString().toLower();
    QSet<QString> Seen;
    while (I < N) {
        while (I < N && (IsTagBlank(Html[I]) || Html[I] == u'/'))
            ++I;
        if (I >= N)
            break;
        if (Html[I] == u'>') {
            ++I;
            break;
        }
        // An attribute's name runs to a blank, "=", "/" or ">"; one "=" may be
        // its first character.
        const qsizetype AttrStart = I++;
        while (I < N && !IsTagBlank(Html[I]) && Html[I] != u'=' && Html[I] != u'/' &&
               Html[I] != u'>')
            ++I;
        const QString AttrName = Html.mid(AttrStart, I - AttrStart).toString().toLower();
        // J looks past blanks for "=" without moving I. In "async src=x" no "=" follows "async",
        // so it gets an empty value and the next round starts at "src".
        qsizetype J = I;
        while (J < N && IsTagBlank(Html[J]))
            ++J;
        QString Value;
        if (J < N && Html[J] == u'=') {
            I = J + 1;
            while (I < N && IsTagBlank(Html[I]))
                ++I;
            if (I < N && (Html[I] == u'"' || Html[I] == u'\'')) {
                const QChar Quote = Html[I];
                qsizetype Close = Html.indexOf(Quote, I + 1);
                if (Close < 0)
                    Close = N;
                Value = DecodeHtmlEntities(Html.mid(I + 1, Close - I - 1));
                I = qMin(Close + 1, N);
            } else {
                const qsizetype ValueStart = I;
                // A "/" does not end an unquoted value, so href=/a/b gives "/a/b".
                while (I < N && !IsTagBlank(Html[I]) && Html[I] != u'>')
                    ++I;
                Value = DecodeHtmlEntities(Html.mid(ValueStart, I - ValueStart));
            }
        }
        if (!Seen.contains(AttrName)) {
            Seen.insert(AttrName);
            Tag.Attributes.append({AttrName, Value});
        }
    }
    return Tag;
}

bool IsJsonLd(const HtmlTag& Script) {
    return Script.Attribute(u"type").trimmed().compare(u"application/ld+json",
                                                       Qt::CaseInsensitive) == 0;
}

} // namespace

QString HtmlTag::Attribute(QStringView AttributeName) const {
    // An absent attribute and an empty one both give an empty string; HasAttribute tells them
    // apart.
    for (const auto& [Key, Value] : Attributes)
        if (Key == AttributeName)
            return Value;
    return {};
}

bool HtmlTag::HasAttribute(QStringView AttributeName) const {
    for (const auto& Attr : Attributes)
        if (Attr.first == AttributeName)
            return true;
    return false;
}

QList<HtmlTag> ScanHtmlTags(QStringView Html) {
    QList<HtmlTag> Tags;
    const qsizetype N = Html.size();
    int SvgDepth = 0;
    bool HaveTitle = false;
    qsizetype I = 0;
    while (I < N) {
        const qsizetype Open = Html.indexOf(u'<', I);
        if (Open < 0 || Open + 1 >= N)
            break;
        I = Open + 1;
        const QChar Next = Html[I];
        // Tested before the general "<!" case, because a comment may hold ">" and must run to
        // "-->".
        if (Html.mid(I, 3) == u"!--") {
            const qsizetype Close = Html.indexOf(u"-->", I + 3);
            I = Close < 0 ? N : Close + 3;
            continue;
        }
        if (Next == u'!' || Next == u'?') {
            const qsizetype Close = Html.indexOf(u'>', I);
            I = Close < 0 ? N : Close + 1;
            continue;
        }
        if (Next == u'/') {
            const qsizetype NameStart = I + 1;
            // A stray "</svg>" must not take the depth below 0, or the next svg would bring it
            // back to 0 and its title would pass for the page's.
            if (Html.mid(NameStart, 3).compare(u"svg", Qt::CaseInsensitive) == 0 &&
                (NameStart + 3 >= N || !IsAsciiLetter(Html[NameStart + 3])))
                SvgDepth = qMax(0, SvgDepth - 1);
            const qsizetype Close = Html.indexOf(u'>', I);
            I = Close < 0 ? N : Close + 1;
            continue;
        }
        if (!IsAsciiLetter(Next))
            continue; // a "<" in text
        HtmlTag Tag = ReadStartTag(Html, I);
        if (Tag.Name == u"svg")
            ++SvgDepth;
        if (IsRawTextElement(Tag.Name)) {
            const qsizetype End = FindEndTag(Html, Tag.Name, I);
            const QStringView Content = Html.mid(I, (End < 0 ? N : End) - I);
            I = End < 0 ? N : End;
            if (Tag.Name == u"title" && SvgDepth == 0 && !HaveTitle) {
                HaveTitle = true;
                Tag.Text = DecodeHtmlEntities(Content);
                Tags.append(std::move(Tag));
            } else if (Tag.Name == u"script" && IsJsonLd(Tag)) {
                Tag.Text = Content.toString();
                Tags.append(std::move(Tag));
            }
            continue;
        }
        // Nothing ends a plaintext element, so the rest of the page is text.
        if (Tag.Name == u"plaintext")
            break;
        if (Tag.Name == u"html" || Tag.Name == u"meta" || Tag.Name == u"link" ||
            Tag.Name == u"base" || Tag.HasAttribute(u"itemprop"))
            Tags.append(std::move(Tag));
    }
    return Tags;
}
