// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <climits>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/CitomatError.h"
#include "base/MessageSink.h"
#include "files/UserIniFile.h"
#include "support/RecordingMessageSink.h"
#include "text/TextEncoding.h"

using namespace Qt::StringLiterals;

namespace {

// A default that no test text contains as a value, so getting it back means that the key was not
// found. An empty string could not tell a missing key from an empty value.
const QString Missing = u"<default>"_s;

// A file that cannot be opened gives an empty array, the same as an empty file. The callers
// compare with non-empty contents, so a failed read still fails their check.
QByteArray ReadBytes(const QString& Path) {
    QFile F(Path);
    if (!F.open(QIODevice::ReadOnly))
        return QByteArray();
    return F.readAll();
}

// Replaces any old content. The file is closed when F goes out of scope, so an IniFile built after
// the call finds it complete.
bool WriteBytes(const QString& Path, const QByteArray& Bytes) {
    QFile F(Path);
    return F.open(QIODevice::WriteOnly) && F.write(Bytes) == Bytes.size();
}

// Text as UTF-16 bytes with the mark.
QByteArray Utf16(const QString& Text, bool BigEndian) {
    // The mark comes first in the chosen byte order, then each code unit as two bytes. For é,
    // 0x00E9, Hi is 00 and Lo is E9: big-endian appends 00 E9, little-endian E9 00.
    QByteArray B = BigEndian ? "\xFE\xFF"_ba : "\xFF\xFE"_ba;
    for (const QChar C : Text) {
        const char Hi = char(C.unicode() >> 8);
        const char Lo = char(C.unicode() & 0xFF);
        B.append(BigEndian ? Hi : Lo);
        B.append(BigEndian ? Lo : Hi);
    }
    return B;
}

} // namespace

// The in-memory INI file: parsing, typed reads, writing back, encodings and the
// failures a real file system produces.
class TestInifile : public QObject {
    Q_OBJECT

private slots:
    void parsing_data();
    void parsing();
    void readInteger_data();
    void readInteger();
    void readIntegerLims_data();
    void readIntegerLims();
    void readStrings_data();
    void readStrings();
    void writeStrings();
    void writeAndToText();
    void lineBreakInValueStaysOneLine();
    void decode_data();
    void decode();
    void strayByteOffsets();
    void encodeLoneSurrogate();
    void fileEncodings_data();
    void fileEncodings();
    void updateFileIntoMissingFolder();
    void unchangedFileIsNotRewritten();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void unreadableFile_data();
    void unreadableFile();
    void garbageLoadsAndRoundTrips_data();
    void garbageLoadsAndRoundTrips();
    void readOnlyFileAsksFirst_data();
    void readOnlyFileAsksFirst();
};

void TestInifile::parsing_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("ident");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << u"[S]\nk=v"_s << u"S"_s << u"k"_s << u"v"_s;
    // The key asked for is ";k", the name the line would get if it were parsed as an entry. Asking
    // for "k" would prove nothing.
    QTest::newRow("comment skipped") << u"[S]\n;k=v\n"_s << u"S"_s << u";k"_s << Missing;
    QTest::newRow("indented comment") << u"[S]\n  ;k=v\n"_s << u"S"_s << u";k"_s << Missing;
    // An entry before any section header belongs to no section and must not slip into the one that
    // follows.
    QTest::newRow("before first section") << u"k=v\n[S]\nj=w"_s << u"S"_s << u"k"_s << Missing;
    QTest::newRow("blank lines") << u"\n\n[S]\n\n \t\nk=v\n\n"_s << u"S"_s << u"k"_s << u"v"_s;
    // Trimming applies inside the brackets and on both sides of the = sign, and it removes control
    // characters such as \x01.
    QTest::newRow("trimmed") << u"  [ S ]  \n\t key \t=  two words \x01\n"_s << u"S"_s << u"key"_s
                             << u"two words"_s;
    // QString::trimmed() would strip the no-break space and leave \x01 in the row above, so it
    // cannot stand in for the trimming used here.
    QTest::newRow("no-break space kept")
        << u"[S]\nk=\u00A0v\u00A0"_s << u"S"_s << u"k"_s << u"\u00A0v\u00A0"_s;
    QTest::newRow("first =") << u"[S]\nk = a=b"_s << u"S"_s << u"k"_s << u"a=b"_s;
    QTest::newRow("quotes kept") << u"[S]\nk=\"x\""_s << u"S"_s << u"k"_s << u"\"x\""_s;
    // An empty value is still a value: ValueExists() has to be true, unlike for the line without =
    // below.
    QTest::newRow("empty value") << u"[S]\nk=\n"_s << u"S"_s << u"k"_s << QString();
    QTest::newRow("line without =") << u"[S]\nplain\n"_s << u"S"_s << u"plain"_s << Missing;
    // "[T" opens no section, so the entry after it still belongs to S.
    QTest::newRow("unclosed bracket is a line") << u"[S]\n[T\nk=v"_s << u"S"_s << u"k"_s << u"v"_s;
    QTest::newRow("case-insensitive") << u"[Sect]\nKey=v"_s << u"sECT"_s << u"kEY"_s << u"v"_s;
    QTest::newRow("case-insensitive beyond ASCII")
        << u"[Ärger]\nÜber=v"_s << u"äRGER"_s << u"über"_s << u"v"_s;
    // Section names are compared without regard to case, so [s] repeats [S]. The two are not
    // merged: the first one answers, and j from the second is not found.
    QTest::newRow("duplicate section: first")
        << u"[S]\nk=1\n[s]\nk=2\nj=3"_s << u"S"_s << u"k"_s << u"1"_s;
    QTest::newRow("duplicate section: second never read")
        << u"[S]\nk=1\n[s]\nk=2\nj=3"_s << u"S"_s << u"j"_s << Missing;
    QTest::newRow("duplicate key") << u"[S]\nk=1\nK=2"_s << u"S"_s << u"k"_s << u"1"_s;
    QTest::newRow("CR line ends") << u"[S]\rk=1\rj=2"_s << u"S"_s << u"j"_s << u"2"_s;
    // Odd mixtures such as \n\r or \r\r\n yield at most extra blank lines, which are skipped.
    QTest::newRow("mixed line ends")
        << u"[S]\r\nk=1\n\rj=2\r\r\nm=3"_s << u"S"_s << u"m"_s << u"3"_s;
    QTest::newRow("missing section") << u"[S]\nk=v"_s << u"T"_s << u"k"_s << Missing;
}

void TestInifile::parsing() {
    QFETCH(QString, text);
    QFETCH(QString, section);
    QFETCH(QString, ident);
    QFETCH(QString, expected);
    // The braces matter: IniFile Ini(QString()) would declare a function. With no path the content
    // comes from SetText() alone.
    IniFile Ini(QString{});
    Ini.SetText(text);
    QCOMPARE(Ini.ReadString(section, ident, Missing), expected);
    QCOMPARE(Ini.ValueExists(section, ident), expected != Missing);
}

void TestInifile::readInteger_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected");

    // Has to stay equal to the 77 written in readInteger(), which takes that result to mean "not a
    // number". No row may therefore hold a real 77.
    const int D = 77; // the default
    QTest::newRow("decimal") << u"42"_s << 42;
    QTest::newRow("leading zeros") << u"007"_s << 7;
    QTest::newRow("minus") << u"-7"_s << -7;
    QTest::newRow("plus") << u"+7"_s << 7;
    QTest::newRow("int max") << u"2147483647"_s << INT_MAX;
    QTest::newRow("int min") << u"-2147483648"_s << INT_MIN;
    // One above INT_MAX gives the default; it does not wrap round to INT_MIN or stop at the limit.
    QTest::newRow("above int") << u"2147483648"_s << D;
    QTest::newRow("below int") << u"-2147483649"_s << D;
    QTest::newRow("huge") << u"99999999999999999999999"_s << D;
    QTest::newRow("hex") << u"0x10"_s << 16;
    QTest::newRow("hex upper") << u"0XfF"_s << 255;
    // Hex is read as a 32-bit pattern, not as a magnitude: all bits set is -1, and the sign bit
    // alone is INT_MIN.
    QTest::newRow("hex all bits") << u"0xFFFFFFFF"_s << -1;
    QTest::newRow("hex sign bit") << u"0x80000000"_s << INT_MIN;
    // The value counts, not the number of digits: ten digits with leading zeros still give 16,
    // while 0x100000000 needs a 33rd bit and falls back to the default.
    QTest::newRow("hex leading zeros") << u"0x0000000010"_s << 16;
    QTest::newRow("hex beyond 32 bits") << u"0x100000000"_s << D;
    QTest::newRow("bare 0x") << u"0x"_s << D;
    QTest::newRow("bad hex digit") << u"0x1g"_s << D;
    // A sign is accepted before decimal digits but not before 0x.
    QTest::newRow("negative hex") << u"-0x10"_s << D;
    QTest::newRow("letters") << u"abc"_s << D;
    QTest::newRow("trailing letter") << u"12a"_s << D;
    QTest::newRow("fraction") << u"1.5"_s << D;
    QTest::newRow("sign only") << u"-"_s << D;
    QTest::newRow("empty") << QString() << D;
    QTest::newRow("inner blank") << u"1 2"_s << D;
}

void TestInifile::readInteger() {
    QFETCH(QString, value);
    QFETCH(int, expected);
    IniFile Ini(QString{});
    Ini.WriteString(u"S"_s, u"k"_s, value);
    QCOMPARE(Ini.ReadInteger(u"S"_s, u"k"_s, 77), expected);
    // A boolean is an integer: non-zero is true, a non-number gives the default.
    const bool IsNumber = expected != 77;
    // Both defaults are tried: a stored number must give the same answer twice, and anything else
    // must follow the default.
    QCOMPARE(Ini.ReadBool(u"S"_s, u"k"_s, true), IsNumber ? expected != 0 : true);
    QCOMPARE(Ini.ReadBool(u"S"_s, u"k"_s, false), IsNumber ? expected != 0 : false);
}

void TestInifile::readIntegerLims_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("def");
    QTest::addColumn<int>("limInf");
    QTest::addColumn<int>("limSup");
    QTest::addColumn<int>("expected");

    QTest::newRow("inside") << u"[S]\nk=5"_s << 0 << 0 << 10 << 5;
    // The default goes through the limits as well: abc gives 50, which is then cut to 10.
    QTest::newRow("not a number: default, clamped") << u"[S]\nk=abc"_s << 50 << 0 << 10 << 10;
    QTest::newRow("hex before clamping") << u"[S]\nk=0x10"_s << 0 << 0 << 100 << 16;
    // A number out of range moves to the nearer limit, so 500 becomes 100 and the default 3 plays
    // no part.
    QTest::newRow("above: clamped, not default") << u"[S]\nk=500"_s << 3 << 0 << 100 << 100;
    QTest::newRow("below") << u"[S]\nk=-5"_s << 3 << 0 << 100 << 0;
    QTest::newRow("crossed, default 0") << u"[S]"_s << 0 << 0 << -1 << -1;
    QTest::newRow("crossed, default 5") << u"[S]"_s << 5 << 0 << -1 << -1;
    // With crossed limits the upper one wins, as if the lower were applied first: -3 is raised to
    // 0, then cut to -1. The other order would end at 0.
    QTest::newRow("crossed, stored -3") << u"[S]\nk=-3"_s << 0 << 0 << -1 << -1;
}

void TestInifile::readIntegerLims() {
    QFETCH(QString, text);
    QFETCH(int, def);
    QFETCH(int, limInf);
    QFETCH(int, limSup);
    QFETCH(int, expected);
    TypedIniFile Ini(QString{});
    Ini.SetText(text);
    QCOMPARE(Ini.ReadIntegerLims(u"S"_s, u"k"_s, def, limInf, limSup), expected);
}

void TestInifile::readStrings_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    // A list is stored as a count and numbered items starting at 0. The number sets the order, not
    // the place in the file.
    QTest::newRow("two") << u"[L]\nLangsCount=2\nLangs1=b\nLangs0=a"_s
                         << QStringList{u"a"_s, u"b"_s};
    // The count decides the length; an item that is not there becomes an empty string, so later
    // items keep their index.
    QTest::newRow("item missing") << u"[L]\nLangsCount=2\nLangs0=a"_s
                                  << QStringList{u"a"_s, QString()};
    QTest::newRow("any case") << u"[l]\nlangscount=1\nLANGS0=x"_s << QStringList{u"x"_s};
    // Without a usable count the list is empty even though an item exists. A negative count and a
    // word have the same effect below.
    QTest::newRow("no count") << u"[L]\nLangs0=a"_s << QStringList();
    QTest::newRow("negative count") << u"[L]\nLangsCount=-1\nLangs0=a"_s << QStringList();
    QTest::newRow("count not a number") << u"[L]\nLangsCount=two\nLangs0=a"_s << QStringList();
    // The expected result has the full capped length: the first item is a and the rest are empty
    // strings, since no other item is in the text.
    QStringList Capped(TypedIniFile::MaxStringsCount);
    Capped[0] = u"a"_s;
    QTest::newRow("garbage count capped") << u"[L]\nLangsCount=2000000000\nLangs0=a"_s << Capped;
}

void TestInifile::readStrings() {
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    TypedIniFile Ini(QString{});
    Ini.SetText(text);
    // The leftover entry proves that ReadStrings() replaces the content of the list and does not
    // append to it.
    QStringList Strings{u"left over"_s};
    Ini.ReadStrings(u"L"_s, u"Langs"_s, Strings);
    QCOMPARE(Strings, expected);
}

void TestInifile::writeStrings() {
    TypedIniFile Ini(QString{});
    Ini.SetText(u"[L]\nbefore=1\nLCount=3\nL0=a\nL1=b\nL2=c\nafter=2"_s);
    Ini.WriteStrings(u"L"_s, u"L"_s, {u"x"_s});
    // LCount keeps its place because its value is overwritten. The old items are deleted and the
    // new L0 is added at the end of the section, so it comes after "after".
    QCOMPARE(Ini.ToText(), u"[L]\r\nbefore=1\r\nLCount=1\r\nafter=2\r\nL0=x\r\n\r\n"_s);

    // A long list shrunk to a short one: the old items go, the others read back.
    QStringList Long;
    // Values are three times the index, so item 7 holds 21 and a mix-up of neighbouring items
    // shows up.
    for (int I = 0; I < 500; ++I)
        Long << QString::number(I * 3);
    Ini.WriteStrings(u"L"_s, u"L"_s, Long);
    QStringList Read;
    Ini.ReadStrings(u"L"_s, u"L"_s, Read);
    QCOMPARE(Read, Long);
    Ini.WriteStrings(u"L"_s, u"L"_s, {u"p"_s, u"q"_s});
    QCOMPARE(Ini.ToText(), u"[L]\r\nbefore=1\r\nLCount=2\r\nafter=2\r\nL0=p\r\nL1=q\r\n\r\n"_s);

    // A garbage old count neither hangs nor fills memory.
    Ini.SetText(u"[L]\nLCount=2000000000\nL0=old"_s);
    // Just one old item exists although the count claims two billion, so clearing must not be
    // driven by the stored count alone.
    Ini.WriteStrings(u"L"_s, u"L"_s, {u"new"_s});
    QCOMPARE(Ini.ToText(), u"[L]\r\nLCount=1\r\nL0=new\r\n\r\n"_s);
}

void TestInifile::unchangedFileIsNotRewritten() {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(u"s.ini"_s);
    QVERIFY(WriteBytes(Path, "[Options]\r\nLanguage=1\r\n\r\n"));
    // The inode number identifies the file itself, not its name: it changes when another file is
    // renamed over the path and stays when the file is left alone. 0 stands for a failed stat.
    const auto Inode = [&Path] {
        struct stat St {};
        return ::stat(QFile::encodeName(Path).constData(), &St) == 0 ? St.st_ino : ino_t(0);
    };
    const ino_t Before = Inode();

    // The same values written again: the file is the same file, not a new one
    // renamed over it.
    IniFile Ini(Path);
    // The text on disk is already in the form ToText() produces, with CR LF and a blank line after
    // the section, so writing the same value leaves nothing different to save.
    Ini.WriteInteger(u"Options"_s, u"Language"_s, 1);
    Ini.UpdateFile();
    QCOMPARE(Inode(), Before);

    // A change is written as always.
    Ini.WriteInteger(u"Options"_s, u"Language"_s, 2);
    Ini.UpdateFile();
    QCOMPARE(ReadBytes(Path), "[Options]\r\nLanguage=2\r\n\r\n"_ba);
    // The old file still exists while its replacement is made, so the two cannot share an inode
    // number.
    QVERIFY(Inode() != Before);
}

void TestInifile::writeAndToText() {
    IniFile Ini(QString{});
    Ini.SetText(u"top=dropped\n; comment\n[A]\n k = 1 \n raw line \n\nm=2\n[B]\nx=1\n"
                u"[a]\nk=second\n"_s);
    // Writing normalises: entries before the first section and comments go, keys and values lose
    // their outer blanks, and each section ends in one blank line. A line without = and the
    // repeated [a] survive although no key lookup returns them.
    QCOMPARE(Ini.ToText(), u"[A]\r\nk=1\r\nraw line\r\nm=2\r\n\r\n"
                           u"[B]\r\nx=1\r\n\r\n"
                           u"[a]\r\nk=second\r\n\r\n"_s);

    Ini.WriteString(u"a"_s, u"K"_s, u"new"_s); // first section, key in place
    Ini.WriteString(u"A"_s, u"n"_s, u"3"_s);   // new key at the end of its section
    Ini.WriteInteger(u"New"_s, u"i"_s, -12);   // new section at the end
    Ini.WriteBool(u"New"_s, u"t"_s, true);
    Ini.WriteBool(u"New"_s, u"f"_s, false);
    // Keys are matched without regard to case here too, so M removes m=2.
    Ini.DeleteKey(u"A"_s, u"M"_s);
    Ini.DeleteKey(u"A"_s, u"raw line"_s); // never a key
    // Deleting from a section that does not exist must not create it, as the expected text shows.
    Ini.DeleteKey(u"Nowhere"_s, u"k"_s);
    const QString Expected = u"[A]\r\nk=new\r\nraw line\r\nn=3\r\n\r\n"
                             u"[B]\r\nx=1\r\n\r\n"
                             u"[a]\r\nk=second\r\n\r\n"
                             u"[New]\r\ni=-12\r\nt=1\r\nf=0\r\n\r\n"_s;
    QCOMPARE(Ini.ToText(), Expected);

    // Written text is a fixed point: parsing it and writing it again changes nothing.
    Ini.SetText(Expected);
    QCOMPARE(Ini.ToText(), Expected);

    // Deleting the first of two equal keys uncovers the second.
    Ini.SetText(u"[S]\nk=1\nj=0\nK=2"_s);
    // One call removes one entry, not all entries of that name, so a second call is needed to
    // clear the key.
    Ini.DeleteKey(u"S"_s, u"k"_s);
    QCOMPARE(Ini.ReadString(u"S"_s, u"k"_s, Missing), u"2"_s);
    Ini.DeleteKey(u"S"_s, u"k"_s);
    QCOMPARE(Ini.ReadString(u"S"_s, u"k"_s, Missing), Missing);
    QCOMPARE(Ini.ToText(), u"[S]\r\nj=0\r\n\r\n"_s);

    IniFile Empty(QString{});
    QCOMPARE(Empty.ToText(), QString());
}

void TestInifile::lineBreakInValueStaysOneLine() {
    IniFile Ini(QString{});
    // A value with raw line breaks would come back as a new section with its own key. Each break,
    // CR LF counting as one, is replaced by a single blank when written.
    Ini.WriteString(u"S"_s, u"k"_s, u"a\r\n[Evil]\nb=c\rd"_s);
    Ini.WriteString(u"S"_s, u"after"_s, u"1"_s);
    const QString Text = Ini.ToText();
    QCOMPARE(Text, u"[S]\r\nk=a [Evil] b=c d\r\nafter=1\r\n\r\n"_s);
    Ini.SetText(Text);
    QVERIFY(!Ini.SectionExists(u"Evil"_s));
    QCOMPARE(Ini.ReadString(u"S"_s, u"k"_s, Missing), u"a [Evil] b=c d"_s);
}

void TestInifile::decode_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("encoding");

    const int Utf8 = int(TextEncoding::Utf8);
    const int Cp1252 = int(TextEncoding::Windows1252);
    QTest::newRow("empty") << QByteArray() << QString() << Utf8;
    QTest::newRow("utf-8") << "\xE6\x97\xA5\xE6\x9C\xAC"_ba << u"日本"_s << Utf8;
    // E9 starts a UTF-8 sequence that never continues, and the text has no valid sequence at all,
    // so it is read as Windows-1252.
    QTest::newRow("latin-1 byte") << "caf\xE9"_ba << u"café"_s << Cp1252;
    // Windows-1252 leaves 81, 8D, 8F, 90 and 9D undefined. They become the control characters of
    // the same number, so the bytes can be written back unchanged.
    QTest::newRow("1252 specials and undefined")
        << "\x80\x81\x8D\x8F\x90\x9D\x9F"_ba << u"€\u0081\u008D\u008F\u0090\u009DŸ"_s << Cp1252;
    // C0 AF would be an overlong form of the slash. UTF-8 forbids it, so the bytes do not count as
    // a sequence.
    QTest::newRow("overlong utf-8") << "\xC0\xAF"_ba << u"À¯"_s << Cp1252;
    // ED A0 80 would be U+D800, half of a surrogate pair, which UTF-8 must not contain.
    QTest::newRow("encoded surrogate") << "\xED\xA0\x80"_ba << u"í\u00A0€"_s << Cp1252;
    QTest::newRow("cut utf-8 sequence") << "a\xE6\x97"_ba << u"aæ—"_s << Cp1252;
    QTest::newRow("mark only") << "\xEF\xBB\xBF"_ba << QString() << int(TextEncoding::Utf8Bom);
    // Just the first mark is taken off. The literal is split before the a because \xBFa would be
    // read as one longer hex escape.
    QTest::newRow("mark, then U+FEFF kept") << "\xEF\xBB\xBF\xEF\xBB\xBF"
                                               "a"_ba
                                            << u"\uFEFFa"_s << int(TextEncoding::Utf8Bom);
    // The last byte is half a code unit and becomes U+FFFD. That loses the byte, so decode()
    // leaves this row out of the write-back check.
    QTest::newRow("utf-16le odd length") << "\xFF\xFE"
                                            "a\0b"_ba
                                         << u"a\uFFFD"_s << int(TextEncoding::Utf16LE);
    QTest::newRow("utf-16be") << "\xFE\xFF\0a\x65\xE5"_ba << u"a日"_s << int(TextEncoding::Utf16BE);
    // A stray byte in UTF-8 stands in the text for itself and is written back.
    const QString StrayE9 = QChar(char16_t(0xDCE9));
    // Two valid sequences against one stray byte: the text stays UTF-8.
    QTest::newRow("utf-8 with a stray byte")
        << "caf\xC3\xA9 \xE9t\xC3\xA9"_ba << u"café "_s + StrayE9 + u"té"_s << Utf8;
    // Here two stray bytes face one sequence, but the mark settles the encoding whatever the
    // counts say.
    QTest::newRow("utf-8 with a mark and a cut sequence")
        << "\xEF\xBB\xBF\xC3\xA9\xE6\x97"_ba
        << u"é"_s + QChar(char16_t(0xDCE6)) + QChar(char16_t(0xDC97)) << int(TextEncoding::Utf8Bom);
    // The same balance without a mark, one sequence against two stray bytes, tips the choice to
    // Windows-1252, and even the valid C3 A9 is then read as two characters.
    QTest::newRow("more stray bytes than sequences")
        << "\xC3\xA9 \xE9\xE8"_ba << u"Ã© éè"_s << Cp1252;
}

void TestInifile::decode() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(int, encoding);
    const DecodedText D = DecodeText(bytes);
    QCOMPARE(D.Text, text);
    QCOMPARE(int(D.Encoding), encoding);
    // The range test relies on the two UTF-16 values standing next to each other in the enum, with
    // Utf16LE first. In other encodings an odd length means nothing.
    QCOMPARE(D.OddByte, encoding >= int(TextEncoding::Utf16LE) &&
                            encoding <= int(TextEncoding::Utf16BE) && bytes.size() % 2 != 0);
    qsizetype Stray = 0;
    // Counted from the expected text, so the decoder's own total is checked against something
    // independent.
    for (const QChar C : text)
        Stray += IsStrayByteChar(C.unicode());
    QCOMPARE(D.StrayBytes, Stray);
    // Whatever was read without loss writes back byte for byte.
    if (!text.contains(QChar::ReplacementCharacter)) {
        // EncodeText() takes the encoding by reference and may change it when the text does not
        // fit. E must therefore come back as it went in.
        TextEncoding E = D.Encoding;
        QCOMPARE(EncodeText(D.Text, E), bytes);
        QCOMPARE(int(E), encoding);
    }
}

// Where the stray bytes lie, for a message: the first few, counted on beyond.
void TestInifile::strayByteOffsets() {
    QByteArray Bytes = "\xEF\xBB\xBF\xC3\xA9\xFF"_ba;
    DecodedText D = DecodeText(Bytes);
    // Offsets count from the start of the bytes, mark included: three for the mark and two for é
    // put the stray FF at 5.
    QCOMPARE(D.StrayAt, QList<qsizetype>{5});
    // Forty euro signs of three bytes fill 0 to 119. Then x and 80 alternate, so the first stray
    // is at 121 and the others follow every two bytes. Forty sequences outweigh twelve strays,
    // which keeps the text UTF-8.
    Bytes = "\xE2\x82\xAC"_ba.repeated(40) + "x\x80"_ba.repeated(12);
    D = DecodeText(Bytes);
    QCOMPARE(int(D.Encoding), int(TextEncoding::Utf8));
    QCOMPARE(D.StrayBytes, 12);
    // The list of places stops at MaxListed while StrayBytes goes on to 12.
    QCOMPARE(D.StrayAt.size(), Utf8Check::MaxListed);
    QCOMPARE(D.StrayAt.first(), 121);
    QCOMPARE(D.StrayAt.last(), 121 + 2 * (Utf8Check::MaxListed - 1));
    TextEncoding E = D.Encoding;
    QCOMPARE(EncodeText(D.Text, E), Bytes);
    // Checked in pieces that end before an ASCII byte, the counts add up.
    Utf8Check Whole = CheckUtf8(Bytes);
    // The cut falls after the first stray at 121 and before the x at 122, so no sequence is split.
    // The second piece gets 122 as its start, otherwise its offsets would count from 0.
    Utf8Check Pieces = CheckUtf8(QByteArrayView(Bytes).first(122));
    Pieces.Add(CheckUtf8(QByteArrayView(Bytes).sliced(122), 122));
    QCOMPARE(Pieces.Sequences, Whole.Sequences);
    QCOMPARE(Pieces.Stray, Whole.Stray);
    // The merged list has to obey the same cap as one made in a single pass.
    QCOMPARE(Pieces.StrayAt, Whole.StrayAt);
}

void TestInifile::encodeLoneSurrogate() {
    const QString Lone = u"a"_s + QChar(0xD800) + u"b"_s;
    TextEncoding E = TextEncoding::Utf16LE;
    // UTF-16 stores code units as they are, so half a pair can be written: D800 becomes 00 D8 in
    // little-endian order.
    QVERIFY(CanEncode(Lone, E));
    QCOMPARE(EncodeText(Lone, E), "\xFF\xFE"
                                  "a\0\0\xD8"
                                  "b\0"_ba);
    E = TextEncoding::Utf8;
    // UTF-8 has no form for half a pair. EncodeText() still produces output, with U+FFFD in its
    // place, and keeps the encoding, so callers who care about the loss have to ask CanEncode()
    // first.
    QVERIFY(!CanEncode(Lone, E));
    QCOMPARE(EncodeText(Lone, E), "a\xEF\xBF\xBD"
                                  "b"_ba);
    QCOMPARE(int(E), int(TextEncoding::Utf8));
    E = TextEncoding::Windows1252;
    // Windows-1252 has no U+FFFD to fall back on, so the whole text moves to UTF-8 with a mark,
    // and E reports the change.
    QCOMPARE(EncodeText(Lone, E), "\xEF\xBB\xBF"
                                  "a\xEF\xBF\xBD"
                                  "b"_ba);
    QCOMPARE(int(E), int(TextEncoding::Utf8Bom));
    // The stand-in of a stray byte is that byte again in UTF-8.
    const QString Stray = u"a"_s + QChar(char16_t(0xDCE9));
    QVERIFY(CanEncode(Stray, TextEncoding::Utf8));
    E = TextEncoding::Utf8;
    QCOMPARE(EncodeText(Stray, E), "a\xE9"_ba);
    // A proper pair is a character like any other.
    QVERIFY(CanEncode(u"😀"_s, TextEncoding::Utf8));
}

void TestInifile::fileEncodings_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("value"); // written to S/w before UpdateFile
    QTest::addColumn<int>("loaded");
    QTest::addColumn<int>("written");
    QTest::addColumn<QByteArray>("output");

    const int Utf8 = int(TextEncoding::Utf8);
    const int Utf8Bom = int(TextEncoding::Utf8Bom);
    const int Cp1252 = int(TextEncoding::Windows1252);
    // The expected text for most rows: CR LF line ends and a closing blank line whatever the input
    // had, with w added after k.
    const QString Out = u"[S]\r\nk=é\r\nw=x\r\n\r\n"_s;

    QTest::newRow("utf-8 with mark") << true << "\xEF\xBB\xBF[S]\r\nk=\xC3\xA9\r\n"_ba << u"x"_s
                                     << Utf8Bom << Utf8Bom << "\xEF\xBB\xBF"_ba + Out.toUtf8();
    QTest::newRow("utf-8 without mark")
        << true << "[S]\nk=\xC3\xA9\n"_ba << u"x"_s << Utf8 << Utf8 << Out.toUtf8();
    QTest::newRow("utf-16le") << true << Utf16(u"[S]\nk=é"_s, false) << u"x"_s
                              << int(TextEncoding::Utf16LE) << int(TextEncoding::Utf16LE)
                              << Utf16(Out, false);
    QTest::newRow("utf-16be") << true << Utf16(u"[S]\nk=é"_s, true) << u"x"_s
                              << int(TextEncoding::Utf16BE) << int(TextEncoding::Utf16BE)
                              << Utf16(Out, true);
    QTest::newRow("1252 stays 1252") << true << "[S]\nk=\xE9\n"_ba << u"x"_s << Cp1252 << Cp1252
                                     << "[S]\r\nk=\xE9\r\nw=x\r\n\r\n"_ba;
    // The euro sign exists in Windows-1252 as byte 80, so the encoding can stay.
    QTest::newRow("1252 holds the euro") << true << "[S]\nk=\xE9\n"_ba << u"5 €"_s << Cp1252
                                         << Cp1252 << "[S]\r\nk=\xE9\r\nw=5 \x80\r\n\r\n"_ba;
    // One value that does not fit converts the whole file: é, one byte before, is now written as
    // two. The mark lets the next load recognise the encoding without guessing.
    QTest::newRow("1252 cannot hold Japanese")
        << true << "[S]\nk=\xE9\n"_ba << u"日本"_s << Cp1252 << Utf8Bom
        << "\xEF\xBB\xBF"_ba + u"[S]\r\nk=é\r\nw=日本\r\n\r\n"_s.toUtf8();
    // A new file starts as UTF-8 without a mark, unlike one converted from Windows-1252.
    QTest::newRow("new file") << false << QByteArray() << u"日本"_s << Utf8 << Utf8
                              << u"[S]\r\nw=日本\r\n\r\n"_s.toUtf8();
}

void TestInifile::fileEncodings() {
    QFETCH(bool, exists);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, value);
    QFETCH(int, loaded);
    QFETCH(int, written);
    QFETCH(QByteArray, output);

    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    const QString Path = Dir.filePath(u"x.ini"_s);
    if (exists)
        QVERIFY(WriteBytes(Path, bytes));
    IniFile Ini(Path);
    // A file that does not exist is not a load error; it is simply empty.
    QCOMPARE(Ini.LoadError(), QString());
    QCOMPARE(int(Ini.Encoding()), loaded);
    if (exists)
        QCOMPARE(Ini.ReadString(u"S"_s, u"k"_s, Missing), u"é"_s);
    Ini.WriteString(u"S"_s, u"w"_s, value);
    Ini.UpdateFile();
    // Encoding() follows what was written, not what was loaded.
    QCOMPARE(int(Ini.Encoding()), written);
    QCOMPARE(ReadBytes(Path), output);

    IniFile Again(Path);
    QCOMPARE(int(Again.Encoding()), written);
    QCOMPARE(Again.ReadString(u"S"_s, u"w"_s, Missing), value);
}

void TestInifile::updateFileIntoMissingFolder() {
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    const QString Path = Dir.filePath(u"no/such/x.ini"_s);
    IniFile Ini(Path);
    // Loading does not complain about the missing folder either. The failure shows when the file
    // is to be written.
    QCOMPARE(Ini.LoadError(), QString());
    Ini.WriteString(u"S"_s, u"k"_s, u"v"_s);
    try {
        Ini.UpdateFile();
        QFAIL("UpdateFile wrote into a missing folder");
    } catch (const FileError& E) {
        QVERIFY2(E.Message().startsWith(u"Cannot write file "_s + Path + u": "_s),
                 qPrintable(E.Message()));
        // "Cannot write file " has 18 characters and ": " has 2, so anything above the path length
        // plus 20 is text after the colon.
        QVERIFY(E.Message().size() > Path.size() + 20); // the system's reason follows
    }
    // Neither the missing folders nor a temporary file may be left behind.
    QCOMPARE(QDir(Dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestInifile::failedWriteKeepsOldFile_data() {
    QTest::addColumn<QString>("cause");
    QTest::newRow("file size limit") << u"fsize"_s;
    QTest::newRow("read-only folder") << u"folder"_s;
}

void TestInifile::failedWriteKeepsOldFile() {
    QFETCH(QString, cause);
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    const QString Path = Dir.filePath(u"x.ini"_s);
    const QByteArray Old = "[S]\r\nk=old\r\n\r\n"_ba;
    QVERIFY(WriteBytes(Path, Old));

    IniFile Ini(Path);
    // The value has to be far longer than the 4096 bytes allowed below, or the write would succeed
    // under the limit.
    Ini.WriteString(u"S"_s, u"k"_s, QString(100000, u'n'));

    bool Threw = false;
    if (cause == u"fsize") {
        // A size limit stops the write half-way, even for root.
        rlimit Saved{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &Saved) == 0);
        // By default SIGXFSZ ends the process. With the signal ignored, the write past the limit
        // fails with an error that UpdateFile() can report.
        const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit Small = Saved;
        // The soft limit alone is lowered. The hard limit stays, so the process may raise the soft
        // one again without special rights.
        Small.rlim_cur = 4096;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &Small) == 0);
        try {
            Ini.UpdateFile();
        } catch (const FileError&) {
            Threw = true;
        }
        // Restored before any check, because a failing QVERIFY returns at once and would leave the
        // limit in force for the rest of the run. The limit goes first: with the old handler back
        // too early, a large write could still end the process.
        setrlimit(RLIMIT_FSIZE, &Saved);
        std::signal(SIGXFSZ, OldHandler);
    } else {
        const auto Perms = QFile::permissions(Dir.path());
        QVERIFY(QFile::setPermissions(Dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Permission bits do not bind root, so a trial file finds out whether the folder really
        // refuses new files. If it does not, UpdateFile() is not called and the row is skipped.
        QFile Probe(Dir.filePath(u"probe"_s));
        const bool Blocked = !Probe.open(QIODevice::WriteOnly);
        Probe.close();
        if (Blocked) {
            try {
                Ini.UpdateFile();
            } catch (const FileError&) {
                Threw = true;
            }
        }
        // Comes before QSKIP and the checks, which may return; QTemporaryDir needs write
        // permission to remove its content.
        QFile::setPermissions(Dir.path(), Perms);
        if (!Blocked)
            QSKIP("Folder permissions do not stop writes here (running as root)");
    }
    QVERIFY(Threw);
    QCOMPARE(ReadBytes(Path), Old);
    // The old file is the sole entry, so the failed attempt has cleaned up its temporary file.
    QCOMPARE(QDir(Dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{u"x.ini"_s});
}

void TestInifile::unreadableFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << u"folder"_s;
    QTest::newRow("no read permission") << u"permission"_s;
    QTest::newRow("larger than 64 MiB") << u"large"_s;
}

void TestInifile::unreadableFile() {
    QFETCH(QString, kind);
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    const QString Path = Dir.filePath(u"x.ini"_s);
    const QByteArray Content = "[S]\r\nk=v\r\n"_ba;
    if (kind == u"folder") {
        QVERIFY(QDir().mkdir(Path));
    } else if (kind == u"permission") {
        if (geteuid() == 0)
            QSKIP("Read permissions do not stop root");
        QVERIFY(WriteBytes(Path, Content));
        // Write permission without read permission: the file could be overwritten, so a refusal by
        // UpdateFile() has to come from the failed load.
        QVERIFY(QFile::setPermissions(Path, QFileDevice::WriteOwner));
    } else {
        QVERIFY(WriteBytes(Path, Content));
        QFile F(Path);
        // One byte over 64 MiB. The valid section at the start is kept, so a partial load would
        // show up as an existing S.
        QVERIFY(F.resize(qint64(64) * 1024 * 1024 + 1)); // sparse: costs no disk space
    }

    IniFile Ini(Path);
    QVERIFY2(Ini.LoadError().startsWith(u"Cannot read file "_s + Path + u": "_s),
             qPrintable(Ini.LoadError()));
    QVERIFY(!Ini.SectionExists(u"S"_s));
    Ini.WriteString(u"S"_s, u"k"_s, u"new"_s);
    // After a failed load the object knows nothing of the old content, and writing would replace
    // it with the single new entry. UpdateFile() has to throw instead.
    QVERIFY_THROWS_EXCEPTION(FileError, Ini.UpdateFile());

    if (kind == u"folder") {
        QVERIFY(QFileInfo(Path).isDir());
    } else {
        // The checks below need to read the file again, which the permission row had forbidden.
        QFile::setPermissions(Path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile F(Path);
        QVERIFY(F.open(QIODevice::ReadOnly));
        QCOMPARE(F.read(Content.size()), Content);
        // The size is compared as well, since the first bytes alone would not reveal that the
        // large file had been cut.
        QCOMPARE(QFileInfo(Path).size(),
                 kind == u"large" ? qint64(64) * 1024 * 1024 + 1 : qint64(Content.size()));
    }
}

void TestInifile::garbageLoadsAndRoundTrips_data() {
    QTest::addColumn<QByteArray>("prefix");
    QTest::newRow("no mark") << QByteArray();
    QTest::newRow("utf-8 mark") << "\xEF\xBB\xBF"_ba;
    QTest::newRow("utf-16 mark, odd length") << "\xFF\xFE"_ba;
}

void TestInifile::garbageLoadsAndRoundTrips() {
    QFETCH(QByteArray, prefix);
    // Bytes weighted towards the ones the parser cares about.
    QRandomGenerator Random(20240601);
    const char Special[] = {'[', ']', '=', ';', '\r', '\n', ' ', '\0', 'a', 'A'};
    QByteArray Bytes = prefix;
    // The count is odd on purpose: with the two bytes of the UTF-16 mark the length is 65539,
    // which leaves half a code unit at the end.
    for (int I = 0; I < 65537; ++I)
        Bytes.append(Random.bounded(3) == 0 ? Special[Random.bounded(int(sizeof Special))]
                                            : char(Random.bounded(256)));
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    const QString Path = Dir.filePath(u"x.ini"_s);
    QVERIFY(WriteBytes(Path, Bytes));

    IniFile Ini(Path);
    QCOMPARE(Ini.LoadError(), QString());
    // The first load may drop or trim much of the input, so the texts are compared and not the
    // bytes: what was understood once has to survive writing and reading.
    const QString Text = Ini.ToText();
    Ini.UpdateFile();
    IniFile Again(Path);
    QCOMPARE(Again.ToText(), Text);
}

void TestInifile::readOnlyFileAsksFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("written");
    QTest::newRow("no") << int(mrNo) << false;
    QTest::newRow("yes") << int(mrYes) << true;
}

void TestInifile::readOnlyFileAsksFirst() {
    QFETCH(int, answer);
    QFETCH(bool, written);
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    const QString Path = Dir.filePath(u"x.ini"_s);
    const QByteArray Old = "[S]\r\nk=old\r\n\r\n"_ba;
    QVERIFY(WriteBytes(Path, Old));

    RecordingMessageSink Sink;
    Sink.Answers = {answer};
    {
        // A writable file is written without a question.
        UserIniFile Ini(Path);
        Ini.UpdateFile();
        // Nothing was changed before this UpdateFile(), yet Written() is true: it becomes false
        // when the user refuses.
        QVERIFY(Ini.Written());
        // The single queued answer has to be left for the read-only part below.
        QVERIFY(Sink.Entries.isEmpty());
    }
    QVERIFY(QFile::setPermissions(Path, QFileDevice::ReadOwner));
    // A new object, so Written() starts afresh and does not carry over the result of the first
    // part.
    UserIniFile Ini(Path);
    Ini.WriteString(u"S"_s, u"k"_s, u"new"_s);
    Ini.UpdateFile();
    QCOMPARE(Ini.Written(), written);
    // One question is asked whether the answer is Yes or No, and it names the file.
    QCOMPARE(Sink.Entries.size(), 1);
    QVERIFY(Sink.Entries[0].Text.contains(Path));
    QFile::setPermissions(Path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // After No the old bytes are still there, although the new value is held in memory.
    QCOMPARE(ReadBytes(Path), written ? "[S]\r\nk=new\r\n\r\n"_ba : Old);
}

// No window system is needed: the questions go to the recording sink and not to a dialog.
QTEST_GUILESS_MAIN(TestInifile)
#include "tst_inifile.moc"
