// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Warnings about input bytes that are not read as characters, one line each,
// for standard error: the stray bytes of UTF-8 (Listed are the offsets of the
// first of Count), each with its offset and value.
QString StrayByteWarnings(const QByteArray& Bytes, qsizetype Count, const QList<qsizetype>& Listed);
// The same for input no longer held: Values are the listed bytes' values.
QString StrayByteWarnings(const QList<unsigned char>& Values, qsizetype Count,
                          const QList<qsizetype>& Listed);

// The warning for UTF-16 input with an odd number of bytes, whose last byte is
// half a character: Kept says whether it was copied to the output as it was.
QString OddByteWarning(const QByteArray& Bytes, bool Kept);
