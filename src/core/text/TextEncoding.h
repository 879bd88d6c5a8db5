// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Text file encodings: found from a byte-order mark when there is one; a file
// without a mark is UTF-8 when it is valid UTF-8, else Windows-1252 (the 8-bit code
// page that stands in for the system's).
enum class TextEncoding {
    Utf8,        // no mark
    Utf8Bom,     // EF BB BF
    Utf16LE,     // FF FE
    Utf16BE,     // FE FF
    Windows1252, // no mark, not valid UTF-8
};

struct DecodedText {
    QString Text;
    TextEncoding Encoding = TextEncoding::Utf8;
};

// Decodes a whole file's bytes; never fails. Without a mark nothing is lost (every
// byte has a Windows-1252 reading); with a mark, a bad UTF-8 sequence or the odd last
// byte of UTF-16 becomes U+FFFD.
DecodedText DecodeText(const QByteArray& Bytes);

// True when Encoding can hold every character of Text. A lone surrogate (half of a
// pair, not a character) fits only UTF-16.
bool CanEncode(const QString& Text, TextEncoding Encoding);

// Encodes Text with its mark. When Windows1252 cannot hold a character of Text,
// Encoding becomes Utf8Bom, so no character is ever lost. A lone surrogate is
// written as U+FFFD in UTF-8, which has no form for it.
QByteArray EncodeText(const QString& Text, TextEncoding& Encoding);
