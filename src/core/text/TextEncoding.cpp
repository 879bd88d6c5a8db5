// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/TextEncoding.h"

#include <QStringDecoder>

namespace {

// Code points of the bytes 0x80-0x9F in Windows-1252. The five bytes the code
// page leaves undefined map to the C1 control of the same value, so that any byte
// sequence reads and writes back unchanged.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

// The Windows-1252 byte for Ch, or -1 when the code page has none.
int Cp1252Byte(char16_t Ch) {
    if (Ch < 0x80 || (Ch >= 0xA0 && Ch <= 0xFF))
        return Ch;
    for (int I = 0; I < 32; ++I)
        if (Cp1252High[I] == Ch)
            return 0x80 + I;
    return -1;
}

bool HasLoneSurrogate(const QString& Text) {
    const qsizetype N = Text.size();
    for (qsizetype I = 0; I < N; ++I) {
        const QChar C = Text.at(I);
        if (C.isHighSurrogate() && I + 1 < N && Text.at(I + 1).isLowSurrogate())
            ++I;
        else if (C.isSurrogate())
            return true;
    }
    return false;
}

// UTF-8 has no form for a lone surrogate; U+FFFD marks where it stood (the
// encoder would otherwise write "?", which looks like real text).
QString ReplaceLoneSurrogates(const QString& Text) {
    if (!HasLoneSurrogate(Text))
        return Text;
    QString Result = Text;
    const qsizetype N = Result.size();
    for (qsizetype I = 0; I < N; ++I) {
        const QChar C = Result.at(I);
        if (C.isHighSurrogate() && I + 1 < N && Result.at(I + 1).isLowSurrogate())
            ++I;
        else if (C.isSurrogate())
            Result[I] = QChar::ReplacementCharacter;
    }
    return Result;
}

// Own UTF-16 decoding: keeps every code unit as it is (a U+FEFF at the start of
// the content too), so such a file writes back byte for byte.
QString DecodeUtf16(const char* Data, qsizetype Size, bool BigEndian) {
    QString Text;
    Text.resize(Size / 2);
    QChar* Out = Text.data();
    for (qsizetype I = 0; I + 1 < Size; I += 2) {
        const auto B0 = static_cast<unsigned char>(Data[I]);
        const auto B1 = static_cast<unsigned char>(Data[I + 1]);
        *Out++ = QChar(BigEndian ? char16_t(B0 << 8 | B1) : char16_t(B1 << 8 | B0));
    }
    if (Size % 2 != 0)
        Text.append(QChar::ReplacementCharacter);
    return Text;
}

QByteArray EncodeUtf16(const QString& Text, bool BigEndian) {
    QByteArray Bytes;
    Bytes.reserve(2 + Text.size() * 2);
    Bytes.append(BigEndian ? "\xFE\xFF" : "\xFF\xFE", 2);
    for (const QChar C : Text) {
        const char16_t U = C.unicode();
        const char Hi = char(U >> 8);
        const char Lo = char(U & 0xFF);
        Bytes.append(BigEndian ? Hi : Lo);
        Bytes.append(BigEndian ? Lo : Hi);
    }
    return Bytes;
}

QString DecodeUtf8(QByteArrayView Bytes, bool* Valid) {
    // ConvertInitialBom keeps a U+FEFF that belongs to the content.
    QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString Text = Decoder(Bytes);
    if (Valid)
        *Valid = !Decoder.hasError();
    return Text;
}

} // namespace

DecodedText DecodeText(const QByteArray& Bytes) {
    DecodedText Result;
    if (Bytes.startsWith("\xEF\xBB\xBF")) {
        Result.Encoding = TextEncoding::Utf8Bom;
        Result.Text = DecodeUtf8(QByteArrayView(Bytes).sliced(3), nullptr);
        return Result;
    }
    if (Bytes.startsWith("\xFF\xFE") || Bytes.startsWith("\xFE\xFF")) {
        const bool BigEndian = Bytes.at(0) == '\xFE';
        Result.Encoding = BigEndian ? TextEncoding::Utf16BE : TextEncoding::Utf16LE;
        Result.Text = DecodeUtf16(Bytes.constData() + 2, Bytes.size() - 2, BigEndian);
        return Result;
    }
    bool Valid = false;
    QString Utf8 = DecodeUtf8(Bytes, &Valid);
    if (Valid) {
        Result.Encoding = TextEncoding::Utf8;
        Result.Text = std::move(Utf8);
        return Result;
    }
    Result.Encoding = TextEncoding::Windows1252;
    Result.Text.resize(Bytes.size());
    QChar* Out = Result.Text.data();
    for (const char B : Bytes) {
        const auto U = static_cast<unsigned char>(B);
        *Out++ = QChar(U >= 0x80 && U <= 0x9F ? Cp1252High[U - 0x80] : char16_t(U));
    }
    return Result;
}

bool CanEncode(const QString& Text, TextEncoding Encoding) {
    switch (Encoding) {
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        return true;
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom:
        return !HasLoneSurrogate(Text);
    case TextEncoding::Windows1252:
        for (const QChar C : Text)
            if (Cp1252Byte(C.unicode()) < 0)
                return false;
        return true;
    }
    return false;
}

QByteArray EncodeText(const QString& Text, TextEncoding& Encoding) {
    if (Encoding == TextEncoding::Windows1252 && !CanEncode(Text, Encoding))
        Encoding = TextEncoding::Utf8Bom;
    switch (Encoding) {
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        return EncodeUtf16(Text, Encoding == TextEncoding::Utf16BE);
    case TextEncoding::Utf8:
        return ReplaceLoneSurrogates(Text).toUtf8();
    case TextEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + ReplaceLoneSurrogates(Text).toUtf8();
    case TextEncoding::Windows1252:
        break;
    }
    QByteArray Bytes;
    Bytes.resize(Text.size());
    char* Out = Bytes.data();
    for (const QChar C : Text)
        *Out++ = char(Cp1252Byte(C.unicode()));
    return Bytes;
}
