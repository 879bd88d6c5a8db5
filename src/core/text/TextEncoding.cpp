// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/TextEncoding.h"

#include <QStringDecoder>
#include <cstring>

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

// True when Text holds a lone surrogate; with KeepStray, one that does not stand
// for a stray byte.
bool HasLoneSurrogate(const QString& Text, bool KeepStray = false) {
    const qsizetype N = Text.size();
    for (qsizetype I = 0; I < N; ++I) {
        const QChar C = Text.at(I);
        if (C.isHighSurrogate() && I + 1 < N && Text.at(I + 1).isLowSurrogate())
            ++I;
        else if (C.isSurrogate() && !(KeepStray && IsStrayByteChar(C.unicode())))
            return true;
    }
    return false;
}

// Text in UTF-8, with stray bytes given back as they were. UTF-8 has no form for
// any other lone surrogate; U+FFFD marks where it stood (the encoder would
// otherwise write "?", which looks like real text).
QByteArray ToUtf8(const QString& Text) {
    if (!HasLoneSurrogate(Text))
        return Text.toUtf8();
    QByteArray Bytes;
    Bytes.reserve(Text.size() + Text.size() / 2);
    const QStringView View(Text);
    const qsizetype N = Text.size();
    qsizetype Run = 0;
    for (qsizetype I = 0; I < N; ++I) {
        const QChar C = Text.at(I);
        if (C.isHighSurrogate() && I + 1 < N && Text.at(I + 1).isLowSurrogate()) {
            ++I;
            continue;
        }
        if (!C.isSurrogate())
            continue;
        Bytes += View.sliced(Run, I - Run).toUtf8();
        if (IsStrayByteChar(C.unicode()))
            Bytes += char(C.unicode() - 0xDC00);
        else
            Bytes += "\xEF\xBF\xBD";
        Run = I + 1;
    }
    Bytes += View.sliced(Run).toUtf8();
    return Bytes;
}

// The length of the valid UTF-8 sequence that starts at P, of N >= 1 bytes left,
// or 0 when none starts there: no overlong forms, no surrogates, nothing beyond
// U+10FFFF.
int SequenceLength(const unsigned char* P, qsizetype N) {
    const unsigned char B = P[0];
    const auto Next = [P, N](qsizetype I, unsigned char Lo = 0x80, unsigned char Hi = 0xBF) {
        return I < N && P[I] >= Lo && P[I] <= Hi;
    };
    if (B < 0x80)
        return 1;
    if (B < 0xC2)
        return 0;
    if (B < 0xE0)
        return Next(1) ? 2 : 0;
    if (B < 0xF0)
        return Next(1, B == 0xE0 ? 0xA0 : 0x80, B == 0xED ? 0x9F : 0xBF) && Next(2) ? 3 : 0;
    if (B < 0xF5)
        return Next(1, B == 0xF0 ? 0x90 : 0x80, B == 0xF4 ? 0x8F : 0xBF) && Next(2) && Next(3) ? 4
                                                                                               : 0;
    return 0;
}

// The index of the first byte from I on that is not ASCII, or N.
qsizetype SkipAscii(const unsigned char* P, qsizetype I, qsizetype N) {
    constexpr quint64 HighBits = 0x8080808080808080ULL;
    for (; I + 8 <= N; I += 8) {
        quint64 Word;
        std::memcpy(&Word, P + I, 8);
        if (Word & HighBits)
            break;
    }
    while (I < N && P[I] < 0x80)
        ++I;
    return I;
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

QString DecodeUtf8(QByteArrayView Bytes) {
    // ConvertInitialBom keeps a U+FEFF that belongs to the content.
    QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return Decoder(Bytes);
}

// UTF-8 with its stray bytes kept as stand-ins.
QString DecodeUtf8Keeping(QByteArrayView Bytes, qsizetype Stray) {
    if (Stray == 0)
        return DecodeUtf8(Bytes);
    QString Text;
    Text.reserve(Bytes.size());
    const auto* P = reinterpret_cast<const unsigned char*>(Bytes.data());
    const qsizetype N = Bytes.size();
    qsizetype Run = 0;
    for (qsizetype I = SkipAscii(P, 0, N); I < N; I = SkipAscii(P, I, N)) {
        if (const int Length = SequenceLength(P + I, N - I)) {
            I += Length;
            continue;
        }
        Text += DecodeUtf8(Bytes.sliced(Run, I - Run));
        Text += QChar(char16_t(0xDC00 + P[I]));
        Run = ++I;
    }
    Text += DecodeUtf8(Bytes.sliced(Run));
    return Text;
}

// Decodes Bytes as UTF-8 into Result, keeping stray bytes; Offset is where Bytes
// start in the file.
void DecodeUtf8Into(DecodedText& Result, QByteArrayView Bytes, qsizetype Offset,
                    const Utf8Check& Check) {
    Result.Text = DecodeUtf8Keeping(Bytes, Check.Stray);
    Result.StrayBytes = Check.Stray;
    Result.StrayAt = Check.StrayAt;
    for (qsizetype& At : Result.StrayAt)
        At += Offset;
}

} // namespace

void Utf8Check::Add(const Utf8Check& Next) {
    Sequences += Next.Sequences;
    Stray += Next.Stray;
    for (const qsizetype At : Next.StrayAt)
        if (StrayAt.size() < MaxListed)
            StrayAt.append(At);
}

Utf8Check CheckUtf8(QByteArrayView Bytes, qsizetype Offset) {
    Utf8Check Check;
    const auto* P = reinterpret_cast<const unsigned char*>(Bytes.data());
    const qsizetype N = Bytes.size();
    for (qsizetype I = SkipAscii(P, 0, N); I < N; I = SkipAscii(P, I, N)) {
        if (const int Length = SequenceLength(P + I, N - I)) {
            ++Check.Sequences;
            I += Length;
            continue;
        }
        if (Check.StrayAt.size() < Utf8Check::MaxListed)
            Check.StrayAt.append(Offset + I);
        ++Check.Stray;
        ++I;
    }
    return Check;
}

bool ReadsAsUtf8(const Utf8Check& Check) {
    return Check.Sequences >= Check.Stray;
}

DecodedText DecodeText(const QByteArray& Bytes) {
    DecodedText Result;
    if (Bytes.startsWith("\xEF\xBB\xBF")) {
        Result.Encoding = TextEncoding::Utf8Bom;
        const QByteArrayView Content = QByteArrayView(Bytes).sliced(3);
        DecodeUtf8Into(Result, Content, 3, CheckUtf8(Content));
        return Result;
    }
    if (Bytes.startsWith("\xFF\xFE") || Bytes.startsWith("\xFE\xFF")) {
        const bool BigEndian = Bytes.at(0) == '\xFE';
        Result.Encoding = BigEndian ? TextEncoding::Utf16BE : TextEncoding::Utf16LE;
        Result.Text = DecodeUtf16(Bytes.constData() + 2, Bytes.size() - 2, BigEndian);
        Result.OddByte = Bytes.size() % 2 != 0;
        return Result;
    }
    if (const Utf8Check Check = CheckUtf8(Bytes); ReadsAsUtf8(Check)) {
        Result.Encoding = TextEncoding::Utf8;
        DecodeUtf8Into(Result, Bytes, 0, Check);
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
        return !HasLoneSurrogate(Text, true);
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
        return ToUtf8(Text);
    case TextEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + ToUtf8(Text);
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
