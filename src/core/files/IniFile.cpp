// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/IniFile.h"

#include <QFileInfo>

#include "base/CitomatError.h"
#include "base/Translation.h"
#include "files/WholeFile.h"

using namespace Qt::StringLiterals;

namespace {

// Blanks and control characters, the set every line and part of a line loses.
QStringView TrimLine(QStringView S) {
    qsizetype B = 0;
    // The second loop stops at B rather than 0, so a line of blanks alone ends with B equal to E
    // and gives an empty view, not a negative length.
    qsizetype E = S.size();
    while (B < E && S[B].unicode() <= 0x20)
        ++B;
    while (E > B && S[E - 1].unicode() <= 0x20)
        --E;
    return S.sliced(B, E - B);
}

// A line break inside a name or value would split it into lines of its own on
// the next load, and could even open a section there.
QString OneLine(const QString& S) {
    if (!S.contains(u'\r') && !S.contains(u'\n'))
        return S;
    QString R = S;
    // The pair goes first so that a CRLF becomes one space; taken singly, its two characters would
    // leave two.
    R.replace(u"\r\n"_s, u" "_s);
    R.replace(u'\r', u' ');
    R.replace(u'\n', u' ');
    return R;
}

// The look-up form of a name: what WriteString would store, case-folded.
// Names are nearly always ASCII: those are folded here, a name already in
// lower case without a copy.
QString Fold(const QString& S) {
    const auto* D = reinterpret_cast<const char16_t*>(S.utf16());
    const qsizetype N = S.size();
    // Index of the first capital letter; -1 after the loop means the name is already its own key.
    qsizetype Upper = -1;
    for (qsizetype I = 0; I < N; ++I) {
        const char16_t C = D[I];
        // One such character sends the whole name through the general route. OneLine comes first
        // there, so a name given with a line break gets the key of its stored form: "A\nB" becomes
        // "a b".
        if (C >= 0x80 || C == u'\r' || C == u'\n')
            return OneLine(S).toCaseFolded();
        if (Upper < 0 && C >= u'A' && C <= u'Z')
            Upper = I;
    }
    if (Upper < 0)
        return S;
    // Folding ASCII keeps the length, and the loop below fills all N units, so the buffer needs no
    // clearing.
    QString Folded(N, Qt::Uninitialized);
    char16_t* F = reinterpret_cast<char16_t*>(Folded.data());
    for (qsizetype I = 0; I < N; ++I)
        F[I] = D[I] >= u'A' && D[I] <= u'Z' ? char16_t(D[I] + 32) : D[I];
    return Folded;
}

// Strict decimal: optional sign, digits only, within int.
bool ParseDecimal(QStringView S, int& Value) {
    qsizetype I = 0;
    bool Negative = false;
    if (I < S.size() && (S[I] == u'-' || S[I] == u'+')) {
        Negative = S[I] == u'-';
        ++I;
    }
    // An empty value or a lone sign has no digits and is refused, which gives the caller's
    // default.
    if (I == S.size())
        return false;
    // The negative side reaches one further: -2147483648 is accepted, 2147483648 is not.
    const qint64 Limit = Negative ? qint64(1) << 31 : (qint64(1) << 31) - 1;
    qint64 V = 0;
    for (; I < S.size(); ++I) {
        const char16_t C = S[I].unicode();
        if (C < u'0' || C > u'9')
            return false;
        V = V * 10 + (C - u'0');
        // Tested after each digit, so V stays near ten times Limit at most and cannot overflow 64
        // bits, however many digits follow.
        if (V > Limit)
            return false;
    }
    // The sign is applied in 64 bits, before narrowing, because 2147483648 itself does not fit an
    // int.
    Value = int(Negative ? -V : V);
    return true;
}

// "0x" + up to 32 bits of hex digits; the bits are taken as a signed int, so
// 0xFFFFFFFF reads as -1.
bool ParseHex(QStringView S, int& Value) {
    quint64 V = 0;
    // Starts after the "0x", which ReadInteger has already checked along with the presence of at
    // least one more character.
    for (qsizetype I = 2; I < S.size(); ++I) {
        const char16_t C = S[I].unicode();
        int D;
        if (C >= u'0' && C <= u'9')
            D = C - u'0';
        else if (C >= u'a' && C <= u'f')
            D = C - u'a' + 10;
        else if (C >= u'A' && C <= u'F')
            D = C - u'A' + 10;
        else
            return false;
        V = V * 16 + quint64(D);
        // Limits the value, not the number of digits, so leading zeros do no harm.
        if (V > 0xFFFFFFFFu)
            return false;
    }
    Value = int(quint32(V));
    return true;
}

} // namespace

IniFile::IniFile(const QString& FileName) : FFileName(FileName) {
    Load();
}

// A missing file is no error: the store stays empty, FLoadError too, and UpdateFile may then
// create the file.
void IniFile::Load() {
    if (!QFileInfo::exists(FFileName))
        return;
    QByteArray Bytes;
    const QString Reason = ReadWholeFile(FFileName, Bytes);
    // Leaves before SetText with FLoadError set, which is what later makes UpdateFile refuse to
    // write.
    if (!Reason.isEmpty()) {
        FLoadError = tr_("Cannot read file %1: %2").arg(FFileName, Reason);
        return;
    }
    const DecodedText Decoded = DecodeText(Bytes);
    FEncoding = Decoded.Encoding;
    SetText(Decoded.Text);
}

void IniFile::SetText(const QString& Text) {
    FSections.clear();
    FIndex.clear();
    int Current = -1; // lines before the first section are dropped
    const QStringView All(Text);
    const qsizetype N = All.size();
    qsizetype Start = 0;
    while (Start < N) {
        qsizetype End = Start;
        while (End < N && All[End] != u'\r' && All[End] != u'\n')
            ++End;
        const QStringView Line = TrimLine(All.sliced(Start, End - Start));
        // Steps over the line break, taking CRLF as one: for "a\r\nb" End is 1 and the next Start
        // is 3. At the end of the text it lands past N, which ends the loop.
        Start = End + (End + 1 < N && All[End] == u'\r' && All[End + 1] == u'\n' ? 2 : 1);

        // A ";" counts only at the start of a trimmed line; in "a=1;x" it belongs to the value.
        if (Line.isEmpty() || Line[0] == u';')
            continue;
        if (Line.size() >= 2 && Line.front() == u'[' && Line.back() == u']') {
            IniSection S;
            S.Name = TrimLine(Line.sliced(1, Line.size() - 2)).toString();
            // A repeated header opens a section of its own. RebuildIndex lets look-ups reach only
            // the first, but ToText writes both.
            Current = int(FSections.size());
            FSections.append(std::move(S));
            continue;
        }
        if (Current < 0)
            continue;
        IniSection& S = FSections[Current];
        // The first "=" splits the line, so "a=b=c" has the key "a" and the value "b=c".
        const qsizetype Eq = Line.indexOf(u'=');
        if (Eq < 0) {
            S.Lines.append(IniLine{Line.toString(), QString(), false});
            continue;
        }
        IniLine L{TrimLine(Line.first(Eq)).toString(), TrimLine(Line.sliced(Eq + 1)).toString(),
                  true};
        const QString Key = Fold(L.Key);
        // A later duplicate stays in Lines but not in Keys; the flag tells DeleteKey that it may
        // have to look for one.
        if (S.Keys.contains(Key))
            S.HasDuplicateKeys = true;
        else
            S.Keys.insert(Key, int(S.Lines.size()));
        // Appended after the key is indexed, since the size of Lines before the append is this
        // line's position.
        S.Lines.append(std::move(L));
    }
    RebuildIndex();
}

// Stores positions, not pointers, as FSections may move its items when it grows.
void IniFile::RebuildIndex() {
    FIndex.clear();
    for (int I = 0; I < FSections.size(); ++I) {
        const QString Key = Fold(FSections[I].Name);
        if (!FIndex.contains(Key))
            FIndex.insert(Key, I);
    }
}

// Needed once compaction has shifted the lines, since Keys holds positions in Lines.
void IniFile::RebuildKeys(IniSection& S) {
    S.Keys.clear();
    S.HasDuplicateKeys = false;
    for (int I = 0; I < S.Lines.size(); ++I) {
        const IniLine& L = S.Lines[I];
        if (!L.IsPair || L.Removed)
            continue;
        const QString Key = Fold(L.Key);
        if (S.Keys.contains(Key))
            S.HasDuplicateKeys = true;
        else
            S.Keys.insert(Key, I);
    }
}

const IniFile::IniSection* IniFile::FindSection(const QString& Section) const {
    const auto It = FIndex.constFind(Fold(Section));
    return It == FIndex.cend() ? nullptr : &FSections[*It];
}

IniFile::IniSection* IniFile::FindSection(const QString& Section) {
    const auto It = FIndex.constFind(Fold(Section));
    return It == FIndex.cend() ? nullptr : &FSections[*It];
}

// Gives the position in Lines, or -1 when no live pair has that name.
int IniFile::FindKey(const IniSection& S, const QString& Ident) {
    return S.Keys.value(Fold(Ident), -1);
}

bool IniFile::SectionExists(const QString& Section) const {
    return FindSection(Section) != nullptr;
}

bool IniFile::ValueExists(const QString& Section, const QString& Ident) const {
    const IniSection* S = FindSection(Section);
    return S && FindKey(*S, Ident) >= 0;
}

QString IniFile::ReadString(const QString& Section, const QString& Ident,
                            const QString& Default) const {
    return this->Section(Section).ReadString(Ident, Default);
}

IniFile::SectionKeys IniFile::Section(const QString& Section) const {
    SectionKeys Keys;
    Keys.FSection = FindSection(Section);
    return Keys;
}

QString IniFile::SectionKeys::ReadString(const QString& Ident, const QString& Default) const {
    // Only IniFile can set this pointer, and Section sets it to an IniSection or null, so the cast
    // is valid.
    const auto* S = static_cast<const IniSection*>(FSection);
    if (!S)
        return Default;
    const int I = FindKey(*S, Ident);
    return I < 0 ? Default : S->Lines[I].Value;
}

int IniFile::ReadInteger(const QString& Section, const QString& Ident, int Default) const {
    const IniSection* S = FindSection(Section);
    if (!S)
        return Default;
    const int I = FindKey(*S, Ident);
    if (I < 0)
        return Default;
    const QString& V = S->Lines[I].Value;
    int Value = 0;
    // A bare "0x" is too short for hex, goes to ParseDecimal and fails there at the "x", so it
    // reads as Default.
    const bool Hex = V.size() >= 3 && V[0] == u'0' && (V[1] == u'x' || V[1] == u'X');
    if (Hex ? ParseHex(V, Value) : ParseDecimal(V, Value))
        return Value;
    return Default;
}

// Words such as "true" are not integers and give Default.
bool IniFile::ReadBool(const QString& Section, const QString& Ident, bool Default) const {
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void IniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value) {
    IniSection* S = FindSection(Section);
    if (!S) {
        IniSection New;
        New.Name = OneLine(Section);
        // The size before the append is the new section's position. Fold turns line breaks into
        // spaces as OneLine does, so this key matches the stored name.
        FIndex.insert(Fold(Section), int(FSections.size()));
        FSections.append(std::move(New));
        S = &FSections.last();
    }
    const int I = FindKey(*S, Ident);
    // Only the value changes: the line keeps its place and the key its original spelling.
    if (I >= 0) {
        S->Lines[I].Value = OneLine(Value);
        return;
    }
    S->Keys.insert(Fold(Ident), int(S->Lines.size()));
    S->Lines.append(IniLine{OneLine(Ident), OneLine(Value), true});
}

void IniFile::WriteInteger(const QString& Section, const QString& Ident, int Value) {
    WriteString(Section, Ident, QString::number(Value));
}

void IniFile::WriteBool(const QString& Section, const QString& Ident, bool Value) {
    WriteString(Section, Ident, Value ? u"1"_s : u"0"_s);
}

void IniFile::DeleteKey(const QString& Section, const QString& Ident) {
    IniSection* S = FindSection(Section);
    if (!S)
        return;
    const int I = FindKey(*S, Ident);
    if (I < 0)
        return;
    // Marking the line instead of removing it keeps the positions in Keys valid.
    S->Lines[I].Removed = true;
    ++S->RemovedCount;
    const QString Key = Fold(Ident);
    S->Keys.remove(Key);
    if (S->HasDuplicateKeys) {
        // The next line with the same key becomes the one that reads find.
        for (int J = I + 1; J < S->Lines.size(); ++J) {
            const IniLine& L = S->Lines[J];
            if (L.IsPair && !L.Removed && Fold(L.Key) == Key) {
                S->Keys.insert(Key, J);
                break;
            }
        }
    }
    // Compacts only when more than 16 lines, and more than half, are deleted: 17 of 40 stay, 21 of
    // 40 go.
    if (S->RemovedCount > 16 && S->RemovedCount * 2 > S->Lines.size()) {
        S->Lines.removeIf([](const IniLine& L) { return L.Removed; });
        S->RemovedCount = 0;
        // The removal shifted the remaining lines, so every position in Keys has to be worked out
        // again.
        RebuildKeys(*S);
    }
}

QString IniFile::ToText() const {
    QString Text;
    for (const IniSection& S : FSections) {
        Text += u'[' + S.Name + u"]\r\n"_s;
        for (const IniLine& L : S.Lines) {
            if (L.Removed)
                continue;
            if (L.IsPair)
                Text += L.Key + u'=' + L.Value + u"\r\n"_s;
            else
                Text += L.Key + u"\r\n"_s;
        }
        Text += u"\r\n"_s;
    }
    return Text;
}

void IniFile::UpdateFile() {
    const QString Pattern = tr_("Cannot write file %1: %2");
    if (!FLoadError.isEmpty())
        throw FileError(Pattern.arg(
            FFileName, tr_("it could not be read, and writing would lose its content")));
    // A local copy, taken over into FEncoding only on the two successful exits, so a failed write
    // leaves the member as it was.
    TextEncoding Encoding = FEncoding;
    const QByteArray Bytes = EncodeText(ToText(), Encoding);
    // A file that already holds these bytes is left alone: rewriting it
    // would cost a flush to the disk for nothing (the settings at each exit).
    QByteArray OnDisk;
    // The size is compared first, to spare reading a file that must differ; a failed read just
    // leads on to the write.
    if (QFileInfo(FFileName).size() == Bytes.size() && ReadWholeFile(FFileName, OnDisk).isEmpty() &&
        OnDisk == Bytes) {
        FEncoding = Encoding;
        return;
    }
    const QString Reason = WriteWholeFile(FFileName, Bytes);
    if (!Reason.isEmpty())
        throw FileError(Pattern.arg(FFileName, Reason));
    FEncoding = Encoding;
}
