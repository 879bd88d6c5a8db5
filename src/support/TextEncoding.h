// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Text file encodings: found from a byte-order mark when there is one; a file
// without a mark is UTF-8 when it is valid UTF-8, else Windows-1252 (the 8-bit code
// page that stands in for the system's).
enum class TTextEncoding {
    Utf8,        // no mark
    Utf8Bom,     // EF BB BF
    Utf16LE,     // FF FE
    Utf16BE,     // FE FF
    Windows1252, // no mark, not valid UTF-8
};

struct TDecodedText {
    QString Text;
    TTextEncoding Encoding = TTextEncoding::Utf8;
};

// Decodes a whole file's bytes; never fails (bad sequences become U+FFFD only in
// UTF-16 with an odd length).
TDecodedText DecodeText(const QByteArray& Bytes);

// True when Encoding can hold every character of Text.
bool CanEncode(const QString& Text, TTextEncoding Encoding);

// Encodes Text with its mark. When Encoding cannot hold a character of Text, it
// becomes Utf8Bom, so no character is ever lost.
QByteArray EncodeText(const QString& Text, TTextEncoding& Encoding);
