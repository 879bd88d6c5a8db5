// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// Text file encodings: found from a byte-order mark when there is one; a file
// without a mark is UTF-8 when it is valid UTF-8 or mostly so (see ReadsAsUtf8),
// else Windows-1252 (the 8-bit code page that stands in for the system's).
enum class TextEncoding {
    Utf8,        // no mark
    Utf8Bom,     // EF BB BF
    Utf16LE,     // FF FE
    Utf16BE,     // FE FF
    Windows1252, // no mark, not valid UTF-8
};

// What a look at bytes as UTF-8 finds. A stray byte is one that belongs to no
// valid UTF-8 sequence (a cut sequence, a lone continuation byte, an overlong or
// surrogate form).
struct Utf8Check {
    // The offsets of the first stray bytes listed; the count goes on beyond.
    static constexpr qsizetype MaxListed = 10;
    qsizetype Sequences = 0; // valid sequences of two to four bytes
    qsizetype Stray = 0;
    QList<qsizetype> StrayAt;

    // Takes in the check of the bytes that follow (offsets already absolute).
    void Add(const Utf8Check& Next);
};

// Checks Bytes as UTF-8; Offset is the position of Bytes in the whole input, for
// the offsets listed.
Utf8Check CheckUtf8(QByteArrayView Bytes, qsizetype Offset = 0);

// True when bytes without a mark are read as UTF-8: they are valid UTF-8, or hold
// at least as many valid multi-byte sequences as stray bytes, so that one stray
// byte does not turn a UTF-8 article into Windows-1252 (and its letters into
// mojibake).
bool ReadsAsUtf8(const Utf8Check& Check);

// A stray byte read as UTF-8 stands in the text as the lone surrogate U+DC80-U+DCFF
// of its value; writing UTF-8 gives the byte back as it was.
constexpr bool IsStrayByteChar(char16_t Ch) {
    return Ch >= 0xDC80 && Ch <= 0xDCFF;
}

struct DecodedText {
    QString Text;
    TextEncoding Encoding = TextEncoding::Utf8;
    // UTF-8 read with stray bytes kept as stand-ins: how many, and where the
    // first ones lie (offsets into the bytes given).
    qsizetype StrayBytes = 0;
    QList<qsizetype> StrayAt;
    // UTF-16 with an odd number of bytes: the last one, half a character, ends
    // the text as U+FFFD.
    bool OddByte = false;
};

// Decodes a whole file's bytes; never fails. Without a mark nothing is lost (every
// byte has a Windows-1252 reading, and stray bytes in UTF-8 are kept as stand-ins);
// the odd last byte of UTF-16 becomes U+FFFD (and OddByte says so).
DecodedText DecodeText(const QByteArray& Bytes);

// True when Encoding can hold every character of Text. A lone surrogate (half of a
// pair, not a character) fits only UTF-16, except that UTF-8 takes back the stray
// bytes it stood in for.
bool CanEncode(const QString& Text, TextEncoding Encoding);

// Encodes Text with its mark. When Windows1252 cannot hold a character of Text,
// Encoding becomes Utf8Bom, so no character is ever lost. In UTF-8 a stray byte's
// stand-in is written as that byte, and any other lone surrogate as U+FFFD (UTF-8
// has no form for it).
QByteArray EncodeText(const QString& Text, TextEncoding& Encoding);
