// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Files read and written as a whole, with the checks every file of the program
// needs: a pipe or a device is neither read (it could block for ever or never
// end) nor replaced, and a write lands complete or not at all.

// The largest file read whole.
inline constexpr qint64 MaxWholeFileSize = qint64(64) * 1024 * 1024;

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
