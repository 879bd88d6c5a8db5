// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "citation/TemplateUpgrade.h"

#include <QList>
#include <QStringList>
#include <utility>

#include "files/IniFile.h"
#include "files/WholeFile.h"

using namespace Qt::StringLiterals;

namespace {

// The file as lines, and where its sections begin, by the rules the loader
// reads it with: the first section of a name counts.
class SectionedText {
public:
    explicit SectionedText(const QString& Text)
        : FBreak(Text.contains(u"\r\n"_s) ? u"\r\n"_s : u"\n"_s), FLines(Text.split(FBreak)) {}

    // Index of the first line of section Name's header, or -1.
    qsizetype Header(const QString& Name) const {
        for (qsizetype I = 0; I < FLines.size(); ++I) {
            const QString T = FLines.at(I).trimmed();
            if (T.startsWith(u'[') && T.endsWith(u']') &&
                T.mid(1, T.size() - 2).trimmed().compare(Name, Qt::CaseInsensitive) == 0)
                return I;
        }
        return -1;
    }
    // Adds Lines at the end of section Name (after its last non-blank line);
    // adds the section at the end of the file when it has none.
    void Add(const QString& Name, const QStringList& Lines) {
        qsizetype At = Header(Name);
        if (At < 0) {
            while (!FLines.isEmpty() && FLines.last().trimmed().isEmpty())
                FLines.removeLast();
            FLines << QString() << u'[' + Name + u']' << Lines << QString();
            return;
        }
        qsizetype Last = At;
        for (qsizetype I = At + 1; I < FLines.size(); ++I) {
            const QString T = FLines.at(I).trimmed();
            if (T.startsWith(u'[') && T.endsWith(u']'))
                break;
            if (!T.isEmpty())
                Last = I;
        }
        for (qsizetype I = 0; I < Lines.size(); ++I)
            FLines.insert(Last + 1 + I, Lines.at(I));
    }
    // Replaces the value of key Key in section Name, or adds the key.
    void Set(const QString& Name, const QString& Key, const QString& Value) {
        const qsizetype At = Header(Name);
        for (qsizetype I = At < 0 ? FLines.size() : At + 1; I < FLines.size(); ++I) {
            const QString T = FLines.at(I).trimmed();
            if (T.startsWith(u'[') && T.endsWith(u']'))
                break;
            const qsizetype Eq = T.indexOf(u'=');
            if (Eq > 0 && T.left(Eq).trimmed().compare(Key, Qt::CaseInsensitive) == 0) {
                FLines[I] = Key + u'=' + Value;
                return;
            }
        }
        Add(Name, {Key + u'=' + Value});
    }
    QString Text() const { return FLines.join(FBreak); }

private:
    QString FBreak;
    QStringList FLines;
};

// The key lines of each section of a file, in file order.
QList<std::pair<QString, QStringList>> KeyLines(const QString& Text) {
    QList<std::pair<QString, QStringList>> Sections;
    for (const QString& Line : Text.split(u'\n')) {
        const QString T = Line.trimmed();
        if (T.startsWith(u'[') && T.endsWith(u']'))
            Sections.append({T.mid(1, T.size() - 2).trimmed(), {}});
        else if (!Sections.isEmpty() && !T.startsWith(u';') && T.indexOf(u'=') > 0)
            Sections.last().second.append(T);
    }
    return Sections;
}

// The [Citomat] Version of an INI text as IniFile reads it (the first such
// section and key, letter case ignored; 1 when missing or not a number), found
// without parsing the whole file: start-up asks it of two large files. Text is
// in an encoding with ASCII as it is (UTF-8, a single-byte code page).
int FileVersion(QByteArrayView Text) {
    bool InSection = false;
    for (qsizetype From = 0; From < Text.size();) {
        // Lines end in LF, CR LF or CR alone, as IniFile reads them.
        qsizetype To = From;
        while (To < Text.size() && Text[To] != '\n' && Text[To] != '\r')
            ++To;
        const QByteArrayView Line = Text.sliced(From, To - From).trimmed();
        From = To + 1;
        if (Line.startsWith('[') && Line.endsWith(']')) {
            if (InSection)
                break;
            InSection =
                Line.sliced(1, Line.size() - 2).trimmed().compare("Citomat", Qt::CaseInsensitive) ==
                0;
            continue;
        }
        const qsizetype Eq = Line.indexOf('=');
        if (!InSection || Eq <= 0 || Line.startsWith(';'))
            continue;
        if (Line.first(Eq).trimmed().compare("Version", Qt::CaseInsensitive) != 0)
            continue;
        bool Ok = false;
        const int Value = Line.sliced(Eq + 1).trimmed().toInt(&Ok);
        return Ok ? Value : 1;
    }
    return 1;
}

// The version of a file's bytes, decoded first when its encoding is UTF-16.
int FileVersion(const QByteArray& Bytes) {
    if (Bytes.startsWith("\xFF\xFE") || Bytes.startsWith("\xFE\xFF"))
        return FileVersion(QByteArrayView(DecodeText(Bytes).Text.toUtf8()));
    return FileVersion(QByteArrayView(Bytes));
}

} // namespace

QString UpgradeTemplates(const QString& UserText, const QString& BuiltIn) {
    const int Version = FileVersion(BuiltIn.toUtf8());
    if (FileVersion(UserText.toUtf8()) >= Version)
        return UserText;
    IniFile User{QString()}, New{QString()};
    User.SetText(UserText);
    New.SetText(BuiltIn);

    SectionedText Out(UserText);
    // Languages the user's list lacks follow the user's own, in built-in order.
    QStringList Codes;
    const int Count = qMax(0, User.ReadInteger(u"Languages"_s, u"LangsCount"_s, 0));
    for (int I = 0; I < Count; ++I)
        Codes.append(User.ReadString(u"Languages"_s, u"Langs"_s + QString::number(I), QString())
                         .section(u':', 0, 0));
    int Next = Count;
    const int NewCount = New.ReadInteger(u"Languages"_s, u"LangsCount"_s, 0);
    for (int I = 0; I < NewCount; ++I) {
        const QString Entry = New.ReadString(u"Languages"_s, u"Langs"_s + QString::number(I), {});
        if (Entry.isEmpty() || Codes.contains(Entry.section(u':', 0, 0)))
            continue;
        Out.Set(u"Languages"_s, u"Langs"_s + QString::number(Next++), Entry);
    }
    if (Next != Count)
        Out.Set(u"Languages"_s, u"LangsCount"_s, QString::number(Next));

    // Every other section and key the user's file lacks.
    for (const auto& [Section, Lines] : KeyLines(BuiltIn)) {
        if (Section.compare(u"Languages"_s, Qt::CaseInsensitive) == 0 ||
            Section.compare(u"Citomat"_s, Qt::CaseInsensitive) == 0)
            continue;
        QStringList Missing;
        for (const QString& Line : Lines)
            if (!User.ValueExists(Section, Line.left(Line.indexOf(u'=')).trimmed()))
                Missing.append(Line);
        if (!Missing.isEmpty())
            Out.Add(Section, Missing);
    }
    Out.Set(u"Citomat"_s, u"Version"_s, QString::number(Version));
    return Out.Text();
}

UpgradedFile UpgradeTemplateFile(const QString& FileName, const QString& BuiltInFile) {
    UpgradedFile Result;
    QByteArray Bytes, BuiltInBytes;
    Result.Error = ReadWholeFile(FileName, Bytes);
    if (Result.Error.isEmpty())
        Result.Error = ReadWholeFile(BuiltInFile, BuiltInBytes);
    if (!Result.Error.isEmpty())
        return Result;
    // A current file, the case of nearly every start, is not decoded at all.
    if (FileVersion(Bytes) >= FileVersion(BuiltInBytes))
        return Result;
    const DecodedText User = DecodeText(Bytes);
    Result.Encoding = User.Encoding;
    Result.Text = UpgradeTemplates(User.Text, DecodeText(BuiltInBytes).Text);
    Result.Changed = Result.Text != User.Text;
    return Result;
}

QString WriteUpgradedFile(const QString& FileName, const UpgradedFile& File) {
    TextEncoding Encoding = File.Encoding;
    return WriteWholeFile(FileName, EncodeText(File.Text, Encoding));
}
