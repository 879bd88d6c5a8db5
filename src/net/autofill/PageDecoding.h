// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The charset a Content-Type value names ("text/html; charset=UTF-8" gives
// "utf-8"), in lower case without quotes; empty when it names none.
QByteArray CharsetOfContentType(QByteArrayView ContentType);

// The charset the start of a page declares in a <meta charset> or <meta
// http-equiv="Content-Type"> tag, in lower case; empty when it declares none.
QByteArray DeclaredCharset(const QByteArray& Page);

// A page's text. A byte-order mark decides first, as browsers have it; then the
// charset of the answer's Content-Type; then the one the page declares. Without
// any, the page is UTF-8 when it reads as UTF-8 and Windows-1252 when it does
// not. ISO-8859-1 and ASCII are read as Windows-1252, which they stand for on
// the web; a charset the program cannot decode counts as not given.
QString DecodePage(const QByteArray& Page, QByteArrayView ContentType);
