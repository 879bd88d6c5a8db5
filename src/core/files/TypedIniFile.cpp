// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/TypedIniFile.h"

using namespace Qt::StringLiterals;

namespace {

// A stored count limited to what ReadStrings and WriteStrings act on.
int CappedCount(const TypedIniFile& Ini, const QString& Section, const QString& Ident) {
    return qBound(0, Ini.ReadInteger(Section, Ident + u"Count"_s, 0),
                  TypedIniFile::MaxStringsCount);
}

} // namespace

int TypedIniFile::ReadIntegerLims(const QString& Section, const QString& Ident, int Default,
                                  int LimInf, int LimSup) const {
    int Value = ReadInteger(Section, Ident, Default);
    // Upper limit last: with crossed limits (an empty list gives 0 and -1) the
    // result is LimSup.
    if (Value < LimInf)
        Value = LimInf;
    if (Value > LimSup)
        Value = LimSup;
    return Value;
}

void TypedIniFile::ReadStrings(const QString& Section, const QString& Ident,
                               QStringList& Strings) const {
    Strings.clear();
    const int Count = CappedCount(*this, Section, Ident);
    Strings.reserve(Count);
    for (int I = 0; I < Count; ++I)
        Strings.append(ReadString(Section, Ident + QString::number(I), QString()));
}

void TypedIniFile::WriteStrings(const QString& Section, const QString& Ident,
                                const QStringList& Strings) {
    const int OldCount = CappedCount(*this, Section, Ident);
    for (int I = 0; I < OldCount; ++I)
        DeleteKey(Section, Ident + QString::number(I));
    WriteInteger(Section, Ident + u"Count"_s, int(Strings.size()));
    for (int I = 0; I < Strings.size(); ++I)
        WriteString(Section, Ident + QString::number(I), Strings[I]);
}
