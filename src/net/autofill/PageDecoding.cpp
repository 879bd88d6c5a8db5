// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "autofill/PageDecoding.h"

#include <QStringDecoder>

#include "autofill/HtmlScanner.h"
#include "text/TextEncoding.h"

using namespace Qt::StringLiterals;

namespace {

// How far into a page a charset declaration is looked for.
constexpr qsizetype DeclarationReach = 8192;

// Indexed by the byte minus 0x80, for the bytes 0x80 to 0x9F; every other byte is its own
// character number.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString DecodeWindows1252(QByteArrayView Bytes) {
    // Each byte gives exactly one character, so the size is known beforehand and the loop fills
    // the whole uninitialized string.
    QString Text(Bytes.size(), Qt::Uninitialized);
    QChar* Out = Text.data();
    for (const char B : Bytes) {
        // char may be signed; without the cast a byte such as 0x93 could be negative and miss the
        // range test below.
        const auto U = static_cast<unsigned char>(B);
        *Out++ = QChar(U >= 0x80 && U <= 0x9F ? Cp1252High[U - 0x80] : char16_t(U));
    }
    return Text;
}

bool IsWindows1252Label(QByteArrayView Label) {
    // The comparison is exact, so labels must arrive in lower case; both readers of charset names
    // deliver them so.
    static const char* const Labels[] = {
        "windows-1252",   "cp1252",  "x-cp1252", "iso-8859-1",      "iso8859-1",
        "iso_8859-1",     "latin1",  "l1",       "ascii",           "us-ascii",
        "iso-ir-100",     "cp819",   "ibm819",   "iso_8859-1:1987", "csisolatin1",
        "ansi_x3.4-1968", "iso88591"};
    for (const char* L : Labels)
        if (Label == QByteArrayView(L))
            return true;
    return false;
}

// Bytes decoded by Charset; false when the program does not know it.
bool DecodeAs(QByteArrayView Charset, QByteArrayView Bytes, QString& Text) {
    // An empty name counts as not given, which lets DecodePage go on to its next source.
    if (Charset.isEmpty())
        return false;
    if (Charset == "utf-8" || Charset == "utf8" || Charset == "unicode-1-1-utf-8") {
        Text = QString::fromUtf8(Bytes);
        return true;
    }
    if (IsWindows1252Label(Charset)) {
        Text = DecodeWindows1252(Bytes);
        return true;
    }
    QStringDecoder Decoder(Charset.toByteArray().constData());
    if (!Decoder.isValid())
        return false;
    Text = Decoder.decode(Bytes);
    return true;
}

// The charset named in a "...; charset=NAME" value.
QByteArray CharsetParameter(QByteArrayView Value) {
    const QByteArray Lower = Value.toByteArray().toLower();
    const qsizetype At = Lower.indexOf("charset");
    if (At < 0)
        return {};
    // Continues after the seven letters of "charset". Blanks may surround the "=", and a quote may
    // open the value: charset = "UTF-8" gives utf-8.
    qsizetype I = At + 7;
    while (I < Lower.size() && (Lower[I] == ' ' || Lower[I] == '\t'))
        ++I;
    if (I >= Lower.size() || Lower[I] != '=')
        return {};
    ++I;
    while (I < Lower.size() &&
           (Lower[I] == ' ' || Lower[I] == '\t' || Lower[I] == '"' || Lower[I] == '\''))
        ++I;
    qsizetype End = I;
    // The value ends at ";", a quote or a blank, so further parameters are left out.
    while (End < Lower.size() && Lower[End] != ';' && Lower[End] != '"' && Lower[End] != '\'' &&
           Lower[End] != ' ' && Lower[End] != '\t')
        ++End;
    return Lower.mid(I, End - I);
}

} // namespace

QByteArray CharsetOfContentType(QByteArrayView ContentType) {
    return CharsetParameter(ContentType);
}

QByteArray DeclaredCharset(const QByteArray& Page) {
    // Latin-1 turns every byte into one character and cannot fail, so ASCII markup can be read
    // before the charset is known.
    const QString Head = QString::fromLatin1(Page.left(DeclarationReach));
    for (const HtmlTag& Tag : ScanHtmlTags(Head)) {
        if (Tag.Name != u"meta")
            continue;
        // The first meta tag with a charset attribute ends the search, even when its value is
        // empty. A content-type tag without a charset does not.
        if (Tag.HasAttribute(u"charset"))
            return Tag.Attribute(u"charset").trimmed().toLower().toLatin1();
        if (Tag.Attribute(u"http-equiv").trimmed().compare(u"content-type", Qt::CaseInsensitive) ==
            0) {
            const QByteArray Charset = CharsetParameter(Tag.Attribute(u"content").toLatin1());
            if (!Charset.isEmpty())
                return Charset;
        }
    }
    return {};
}

QString DecodePage(const QByteArray& Page, QByteArrayView ContentType) {
    // The three bytes of the mark are cut off so that they do not become a character of the text.
    if (Page.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(Page.mid(3));
    if (Page.startsWith("\xFF\xFE") || Page.startsWith("\xFE\xFF"))
        return DecodeText(Page).Text;
    QString Text;
    if (DecodeAs(CharsetOfContentType(ContentType), Page, Text))
        return Text;
    // A page that declares UTF-16 in its own bytes is not UTF-16, or the
    // declaration could not have been read.
    QByteArray Declared = DeclaredCharset(Page);
    // Only the page's own declaration is changed; a Content-Type that names UTF-16 was already
    // followed above.
    if (Declared.startsWith("utf-16"))
        Declared = "utf-8";
    if (DecodeAs(Declared, Page, Text))
        return Text;
    // A stray byte in mostly UTF-8 is no character of the page's text.
    Text = DecodeText(Page).Text;
    // Reached only when neither the answer nor the page named a charset that could be used.
    for (QChar& C : Text)
        if (IsStrayByteChar(C.unicode()))
            C = QChar::ReplacementCharacter;
    return Text;
}
