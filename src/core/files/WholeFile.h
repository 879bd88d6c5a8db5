// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Files read and written as a whole, with the checks every file of the program
// needs: a pipe or a device is neither read (it could block for ever or never
// end) nor replaced, and a write lands complete or not at all.

class QIODevice;

// The largest file read whole.
inline constexpr qint64 MaxWholeFileSize = qint64(64) * 1024 * 1024;

// The largest article the command line converts. Its output is written as it is
// made rather than shown in a text box, so it takes more than MaxWholeFileSize.
inline constexpr qint64 MaxArticleSize = qint64(256) * 1024 * 1024;

// Reads FileName into Bytes. Returns an empty text on success, else why the file
// could not be read (Bytes is then empty): the system's reason, or that it is not
// a regular file, is a symbolic link to nothing or is larger than MaxWholeFileSize.
QString ReadWholeFile(const QString& FileName, QByteArray& Bytes);

// Writes Bytes to FileName through a temporary file beside it, renamed over the
// old file only once every byte is written, so that a failure at any step leaves
// the old file whole and no temporary file behind. A symbolic link is followed:
// the file it leads to is replaced, keeping its owner and access rights, and the
// link stays. Refuses to replace a pipe or a device, and to write through a
// link that leads nowhere (the file would appear wherever the link points). Returns an empty text
// on success, else the reason (the system's, when it gives one). Does not create folders.
QString WriteWholeFile(const QString& FileName, QByteArrayView Bytes);

// Reads Device from where it stands to its end, in pieces, into Bytes, and stops
// as soon as more than Limit bytes came (a device such as /dev/zero never ends).
// A file that ends short of the size it had when reading began changed meanwhile.
// Returns an empty text on success, else why (Bytes is then empty): the system's
// reason, or that the input is too large or changed.
QString ReadLimited(QIODevice& Device, qint64 Limit, QByteArray& Bytes);

// Writes every byte of Bytes to Device, however many writes it takes; false
// when the device refused some.
bool WriteAll(QIODevice& Device, QByteArrayView Bytes);

// A file name given on a command line, made one that QFile takes for a plain
// file: a name starting with ":" would otherwise name a built-in resource.
QString PlainFileName(const QString& FileName);
