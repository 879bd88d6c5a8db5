// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DecodeWarnings.h"

#include "base/Translation.h"

namespace {

// Builds the translated warning lines about input bytes that could not be decoded, each ending in
// a newline. Both StrayByteWarnings forms end in the one that takes byte values, which pairs
// values with offsets by position. ByteValue prints a value as 0x and two upper-case hex digits,
// so 10 becomes 0x0A.
QString ByteValue(unsigned char Value) {
    return QStringLiteral("0x") + QString::number(Value, 16).toUpper().rightJustified(2, u'0');
}

QString ByteValue(const QByteArray& Bytes, qsizetype At) {
    return ByteValue(static_cast<unsigned char>(Bytes.at(At)));
}

} // namespace

QString StrayByteWarnings(const QByteArray& Bytes, qsizetype Count,
                          const QList<qsizetype>& Listed) {
    // Filled in the order of Listed, because the other overload matches the two lists by index.
    QList<unsigned char> Values;
    for (const qsizetype At : Listed)
        Values.append(static_cast<unsigned char>(Bytes.at(At)));
    return StrayByteWarnings(Values, Count, Listed);
}

QString StrayByteWarnings(const QList<unsigned char>& Values, qsizetype Count,
                          const QList<qsizetype>& Listed) {
    QString Text;
    // Values needs at least as many entries as Listed.
    for (qsizetype K = 0; K < Listed.size(); ++K)
        Text += FormatS(tr_("Warning: byte %s at offset %s is not valid UTF-8; it is passed "
                            "through unchanged"),
                        {ByteValue(Values.at(K)), QString::number(Listed.at(K))}) +
                u'\n';
    // Count is the total: with 25 stray bytes and 10 listed, this line reports 15 more. When all
    // are listed it is left out.
    if (Count > Listed.size())
        Text += FormatS(tr_("Warning: %s more bytes are not valid UTF-8; they are passed "
                            "through unchanged"),
                        {QString::number(Count - Listed.size())}) +
                u'\n';
    return Text;
}

QString OddByteWarning(const QByteArray& Bytes, bool Kept) {
    // Bytes must not be empty. Of five bytes, the odd one is at offset 4.
    const qsizetype At = Bytes.size() - 1;
    return FormatS(Kept ? tr_("Warning: the UTF-16 input ends in half a character, byte %s at "
                              "offset %s; it is kept as it was")
                        : tr_("Warning: the UTF-16 input ends in half a character, byte %s at "
                              "offset %s; it is left out"),
                   {ByteValue(Bytes, At), QString::number(At)}) +
           u'\n';
}
