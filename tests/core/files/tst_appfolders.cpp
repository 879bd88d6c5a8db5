// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program keeps its files, and the guard on writing read-only files.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "base/MessageSink.h"
#include "base/Platform.h"
#include "files/AppFolders.h"
#include "files/SettingsFile.h"
#include "support/FakePlatform.h"
#include "support/RecordingMessageSink.h"

using namespace Qt::StringLiterals;

namespace {

// Builds the result of a query that worked. Ok is set here for every caller, so a row that wants a
// failed query passes a default OsVersionInfo() instead. Csd matters where major and minor cannot
// tell two systems apart, as with 98 and 98 SE.
OsVersionInfo Os(OsVersionInfo::SystemKind Kind, int Major, int Minor, const QString& Csd = {}) {
    OsVersionInfo V;
    V.Ok = true;
    V.Kind = Kind;
    V.Major = Major;
    V.Minor = Minor;
    V.CsdVersion = Csd;
    return V;
}

} // namespace

// QTest keeps column values as QVariant, so the struct has to be known to the meta-type system
// before addColumn and QFETCH use it. The macro belongs at global scope, hence its place after the
// unnamed namespace.
Q_DECLARE_METATYPE(OsVersionInfo)

class TestAppfolders : public QObject {
    Q_OBJECT

private slots:
    // QTest pairs slots by name: winVersion_data() fills a table, then winVersion() runs once for
    // each row. Renaming one of a pair without the other leaves the test without its rows.
    void winVersion_data();
    void winVersion();
    void folderRule_data();
    void folderRule();
    void executableNotFound();
    void foldersOffWindows_data();
    void foldersOffWindows();
    void helperNamesAndCreation();
    void checkFileWritable_data();
    void checkFileWritable();
    void updateFileRespectsTheAnswer();
};

void TestAppfolders::winVersion_data() {
    QTest::addColumn<OsVersionInfo>("os");
    QTest::addColumn<int>("expected");
    using K = OsVersionInfo;
    QTest::newRow("query fails") << OsVersionInfo() << int(wvUnknown);
    QTest::newRow("95") << Os(K::okWin9x, 4, 0) << int(wvWin95);
    // 98 and 98 SE are both 4.10, so the text decides between them. The blank before the letter is
    // part of the value.
    QTest::newRow("98") << Os(K::okWin9x, 4, 10, u" B"_s) << int(wvWin98);
    QTest::newRow("98 SE") << Os(K::okWin9x, 4, 10, u" A"_s) << int(wvWin98SE);
    QTest::newRow("ME") << Os(K::okWin9x, 4, 90) << int(wvWinME);
    // 4.20 lies between 98 and ME but counts as neither: an unlisted minor number is not rounded
    // down to a known system.
    QTest::newRow("9x other") << Os(K::okWin9x, 4, 20) << int(wvUnknown);
    QTest::newRow("NT 3.51") << Os(K::okNT, 3, 51) << int(wvWinNT);
    QTest::newRow("NT 4") << Os(K::okNT, 4, 0) << int(wvWinNT);
    QTest::newRow("2000") << Os(K::okNT, 5, 0) << int(wvWin2000);
    QTest::newRow("XP") << Os(K::okNT, 5, 1) << int(wvWinXP);
    // 5.2 does not pass as XP. The row for it in folderRule_data() shows the effect on the data
    // folder.
    QTest::newRow("5.2") << Os(K::okNT, 5, 2) << int(wvUnknown);
    QTest::newRow("Vista") << Os(K::okNT, 6, 0) << int(wvWinVista);
    QTest::newRow("7") << Os(K::okNT, 6, 1) << int(wvWin7);
    // 6.3 shares the value of 6.1, while 10.0 in the next row is unknown, so a newer system does
    // not count as 7 just for being newer.
    QTest::newRow("6.3") << Os(K::okNT, 6, 3) << int(wvWin7);
    QTest::newRow("10") << Os(K::okNT, 10, 0) << int(wvUnknown);
    QTest::newRow("Win32s") << Os(K::okWin32s, 3, 1) << int(wvUnknown);
}

void TestAppfolders::winVersion() {
    QFETCH(OsVersionInfo, os);
    QFETCH(int, expected);
    // GetWinVersion() takes no argument, so the fake takes effect by being constructed. It has to
    // exist before the call and outlive it.
    FakePlatform P;
    P.Version = os;
    QCOMPARE(int(GetWinVersion()), expected);
}

// On Windows the data folder depends on whether the executable lies under PROGRAMFILES and on the
// version. If either does not fit, the data goes into a user folder beside the executable.
void TestAppfolders::folderRule_data() {
    QTest::addColumn<OsVersionInfo>("os");
    QTest::addColumn<bool>("windows");
    // A null string makes folderRule() leave PROGRAMFILES unset.
    QTest::addColumn<QString>("programFiles"); // relative to the test folder, or literal
    QTest::addColumn<QString>("exeFolder");    // relative to the test folder
    QTest::addColumn<QString>("appData");      // expected, relative to the test folder
    using K = OsVersionInfo;
    const OsVersionInfo Win7 = Os(K::okNT, 6, 1);
    QTest::newRow("7 under the programs folder")
        << Win7 << true << u"Programs"_s << u"Programs/Citomat"_s << u"roaming/Citomat/"_s;
    QTest::newRow("XP under the programs folder") << Os(K::okNT, 5, 1) << true << u"Programs"_s
                                                  << u"Programs/Citomat"_s << u"roaming/Citomat/"_s;
    // APPDATA is set in this row as well, yet NT takes USERPROFILE.
    QTest::newRow("NT uses the profile folder") << Os(K::okNT, 4, 0) << true << u"Programs"_s
                                                << u"Programs/Citomat"_s << u"profile/Citomat/"_s;
    QTest::newRow("7 outside the programs folder")
        << Win7 << true << u"Programs"_s << u"portable"_s << u"portable/alice/"_s;
    QTest::newRow("no programs folder variable")
        << Win7 << true << QString() << u"Programs/Citomat"_s << u"Programs/Citomat/alice/"_s;
    // The comparison is exact: PROGRAMS does not match Programs, so this copy counts as lying
    // outside the programs folder.
    QTest::newRow("programs folder in other letter case")
        << Win7 << true << u"PROGRAMS"_s << u"Programs/Citomat"_s << u"Programs/Citomat/alice/"_s;
    // 5.2 is wvUnknown, so lying under the programs folder is not enough. 98 below fares the same
    // although its version is known.
    QTest::newRow("5.2 under the programs folder")
        << Os(K::okNT, 5, 2) << true << u"Programs"_s << u"Programs/Citomat"_s
        << u"Programs/Citomat/alice/"_s;
    QTest::newRow("98 under the programs folder")
        << Os(K::okWin9x, 4, 10) << true << u"Programs"_s << u"Programs/Citomat"_s
        << u"Programs/Citomat/alice/"_s;
    // Off Windows the last folder is in lower case. The build folder row below expects the same
    // result, so the place of the executable has no say.
    QTest::newRow("other system, installed") << OsVersionInfo() << false << u"Programs"_s
                                             << u"Programs/Citomat"_s << u"roaming/citomat/"_s;
    QTest::newRow("other system, build folder")
        << OsVersionInfo() << false << u"Programs"_s << u"build/bin"_s << u"roaming/citomat/"_s;
}

void TestAppfolders::folderRule() {
    QFETCH(OsVersionInfo, os);
    QFETCH(bool, windows);
    QFETCH(QString, programFiles);
    QFETCH(QString, exeFolder);
    QFETCH(QString, appData);

    QTemporaryDir Root;
    const QString Base = Root.path() + u'/';
    QVERIFY(QDir().mkpath(Base + exeFolder));
    const QString Exe = Base + exeFolder + u"/Citomat.exe"_s;
    // An empty file will do, but it has to exist: executableNotFound() shows that a missing one
    // gives an empty path. The temporary QFile closes at the end of the statement.
    QFile(Exe).open(QIODevice::WriteOnly);

    FakePlatform P;
    P.Version = os;
    P.Windows = windows;
    P.Exe = Exe;
    P.Vars[u"APPDATA"_s] = Base + u"roaming"_s; // no trailing delimiter: one is added
    // This one already ends in a delimiter, and the expected profile/Citomat/ has no second one.
    P.Vars[u"USERPROFILE"_s] = Base + u"profile/"_s;
    if (!programFiles.isEmpty())
        P.Vars[u"PROGRAMFILES"_s] = Base + programFiles;

    QString Path, Name, Data;
    WinVersion Version;
    GetAppFolders(Path, Name, Data, Version);
    // The folder comes back with a trailing delimiter, so callers can append a file name directly.
    // The name below has lost its .exe.
    QCOMPARE(Path, Base + exeFolder + u'/');
    QCOMPARE(Name, u"Citomat"_s);
    QCOMPARE(Data, Base + appData);
    QCOMPARE(int(Version), int(GetWinVersion()));
}

void TestAppfolders::executableNotFound() {
    FakePlatform P;
    P.Exe = u"/nonexistent/folder/Citomat.exe"_s;
    // Path and Name start with text to prove that the call clears them and does not merely leave
    // them alone.
    QString Path = u"x"_s, Name = u"y"_s, Data;
    WinVersion Version;
    GetAppFolders(Path, Name, Data, Version);
    QCOMPARE(Path, QString());
    QCOMPARE(Name, QString());
    // With an empty program path the user folder has nothing in front of it and comes out
    // relative.
    QCOMPARE(Data, u"alice/"_s);
}

void TestAppfolders::foldersOffWindows_data() {
    QTest::addColumn<QString>("configHome"); // relative to the test folder unless "rel"
    QTest::addColumn<QString>("dataHome");
    QTest::addColumn<bool>("portable");   // a "portable" file beside the executable
    QTest::addColumn<bool>("oldFolder");  // bin/alice/ exists from an earlier version
    QTest::addColumn<bool>("newFolder");  // the configuration folder exists already
    QTest::addColumn<QString>("appData"); // expected, relative to the test folder
    QTest::addColumn<QString>("dataPath");
    const QString Config = u"home/.config/citomat/"_s;
    const QString Share = u"home/.local/share/citomat/"_s;
    // Without XDG variables both folders are derived from HOME, settings under .config and data
    // under .local/share.
    QTest::newRow("home defaults")
        << QString() << QString() << false << false << false << Config << Share;
    QTest::newRow("XDG variables") << u"cfg"_s << u"dat"_s << false << false << false
                                   << u"cfg/citomat/"_s << u"dat/citomat/"_s;
    QTest::newRow("relative XDG variables are ignored")
        << u"rel"_s << u"rel"_s << false << false << false << Config << Share;
    // The configuration folder exists in this row too, so the marker file outranks it. Settings
    // and data then share one folder.
    QTest::newRow("portable") << QString() << QString() << true << false << true << u"bin/alice/"_s
                              << u"bin/alice/"_s;
    // The old folder counts as long as the configuration folder does not exist. With both present,
    // as in the next row, the new one is used.
    QTest::newRow("old folder still used")
        << QString() << QString() << false << true << false << u"bin/alice/"_s << u"bin/alice/"_s;
    QTest::newRow("new folder wins over the old")
        << QString() << QString() << false << true << true << Config << Share;
}

void TestAppfolders::foldersOffWindows() {
    QFETCH(QString, configHome);
    QFETCH(QString, dataHome);
    QFETCH(bool, portable);
    QFETCH(bool, oldFolder);
    QFETCH(bool, newFolder);
    QFETCH(QString, appData);
    QFETCH(QString, dataPath);

    QTemporaryDir Root;
    const QString Base = Root.path() + u'/';
    QVERIFY(QDir().mkpath(Base + u"bin"_s));
    const QString Exe = Base + u"bin/citomat"_s;
    QFile(Exe).open(QIODevice::WriteOnly);
    if (portable)
        QFile(Base + u"bin/portable"_s).open(QIODevice::WriteOnly);
    if (oldFolder)
        QVERIFY(QDir().mkpath(Base + u"bin/alice"_s));
    if (newFolder)
        QVERIFY(QDir().mkpath(Base + u"home/.config/citomat"_s));

    // APPDATA stays unset on purpose: folderRule() shows that it is used off Windows as well when
    // present, which would hide the XDG and HOME rules.
    FakePlatform P;
    P.Windows = false;
    P.Exe = Exe;
    P.Vars[u"HOME"_s] = Base + u"home"_s;
    // Where the program is installed no longer matters off Windows.
    P.Vars[u"PROGRAMFILES"_s] = Base + u"bin"_s;
    // Passes "rel" through unchanged so that the program sees a relative path; other values become
    // absolute under the test folder.
    const auto Xdg = [&](const QString& Value) { return Value == u"rel"_s ? Value : Base + Value; };
    if (!configHome.isEmpty())
        P.Vars[u"XDG_CONFIG_HOME"_s] = Xdg(configHome);
    if (!dataHome.isEmpty())
        P.Vars[u"XDG_DATA_HOME"_s] = Xdg(dataHome);

    // Built last, since the folders follow from the files and variables prepared above.
    SettingsFile Hlp;
    QCOMPARE(Hlp.AppData(), Base + appData);
    QCOMPARE(Hlp.DataPath(), Base + dataPath);
    QCOMPARE(Hlp.IniFileName(), Base + appData + u"citomat.ini"_s);
    // Asking for the names must not create the folder: it exists if, and only if, the row made it
    // beforehand.
    QVERIFY(QFileInfo::exists(Base + u"home/.config/citomat"_s) == newFolder); // nothing made yet
}

void TestAppfolders::helperNamesAndCreation() {
    QTemporaryDir Root;
    const QString Exe = Root.filePath(u"citomat"_s);
    QFile(Exe).open(QIODevice::WriteOnly);
    FakePlatform P;
    P.Windows = false;
    P.Exe = Exe;
    P.Vars[u"APPDATA"_s] = Root.filePath(u"home/.config"_s); // parents missing too
    P.Vars[u"PROGRAMFILES"_s] = Root.path();

    RecordingMessageSink Messages;
    SettingsFile Hlp;
    const QString Data = Root.filePath(u"home/.config/citomat/"_s);
    QCOMPARE(Hlp.AppData(), Data);
    QCOMPARE(Hlp.IniFileName(), Data + u"citomat.ini"_s);
    // Takes a bare name and adds the folder and .ini. The data folder is the same as the settings
    // folder in this setup.
    Hlp.SetIniFileNameDataPath(u"Templates"_s);
    QCOMPARE(Hlp.IniFileName(), Data + u"Templates.ini"_s);

    Hlp.OpenIniFile();
    QVERIFY(QFileInfo(Data).isDir()); // created with its parents
    Hlp.IniFile()->WriteString(u"Options"_s, u"Lang"_s, u"1"_s);
    Hlp.IniFile()->UpdateFile();
    // Closing drops the object, so IniFile() is null until the next OpenIniFile(). The value read
    // after reopening therefore comes from the disk.
    Hlp.CloseIniFile();
    QVERIFY(!Hlp.IniFile());
    Hlp.OpenIniFile();
    QCOMPARE(Hlp.IniFile()->ReadString(u"Options"_s, u"Lang"_s, QString()), u"1"_s);
    QVERIFY(Messages.Entries.isEmpty());

    // A folder that cannot be made (a file stands in its way) is reported.
    QFile(Root.filePath(u"blocker"_s)).open(QIODevice::WriteOnly);
    Hlp.SetIniFileName(Root.filePath(u"blocker/sub/x.ini"_s));
    // The previous file is still open here. Opening under the new name has to replace it, or the
    // last check would find the stored 1 and not the default d.
    Hlp.OpenIniFile();
    QCOMPARE(Messages.Entries.size(), 1);
    // The message names the folder that could not be made, not the INI file.
    QCOMPARE(Messages.Entries.first().Text,
             u"Error on creation\r\n"_s + Root.filePath(u"blocker/sub"_s));
    QCOMPARE(Hlp.IniFile()->ReadString(u"Options"_s, u"Lang"_s, u"d"_s), u"d"_s);
}

void TestAppfolders::checkFileWritable_data() {
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("onCdRom");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<QString>("message"); // "" when nothing is asked
    const QString Ask = u"File\r\n%1\r\nhas only-read attribute. Change the protection?"_s;
    // The queued answer is No, so a needless question would turn the expected true into false.
    QTest::newRow("writable") << false << false << int(mrNo) << true << QString();
    QTest::newRow("read-only, No") << true << false << int(mrNo) << false << Ask;
    QTest::newRow("read-only, Yes") << true << false << int(mrYes) << true << Ask;
    // Yes is queued here as well, but the result stays false: on a CD the message only informs.
    QTest::newRow("read-only on a CD")
        << true << true << int(mrYes) << false
        << u"File\r\n%1\r\nis into CD: it can't change only-read attribute"_s;
}

void TestAppfolders::checkFileWritable() {
    QFETCH(bool, readOnly);
    QFETCH(bool, onCdRom);
    QFETCH(int, answer);
    QFETCH(bool, expected);
    QFETCH(QString, message);

    QTemporaryDir Root;
    const QString File = Root.filePath(u"citomat.ini"_s);
    QFile F(File);
    QVERIFY(F.open(QIODevice::WriteOnly));
    F.close();
    if (readOnly)
        QVERIFY(F.setPermissions(QFileDevice::ReadOwner));
    FakePlatform P;
    // The drive is given by the first two characters of the path, like C: on Windows. Here they
    // are simply the start of the temporary path.
    P.CdRom = onCdRom ? File.left(2) : QString();
    RecordingMessageSink Messages;
    Messages.Answers << answer;

    // A file that does not exist yet counts as writable. This call must not ask anything either,
    // since the message count below covers both calls.
    QVERIFY(CheckFileWritable(Root.filePath(u"missing.ini"_s)));
    QCOMPARE(CheckFileWritable(File), expected);
    if (message.isEmpty()) {
        QVERIFY(Messages.Entries.isEmpty());
    } else {
        QCOMPARE(Messages.Entries.size(), 1);
        QCOMPARE(Messages.Entries.first().Text, message.arg(File));
    }
    // The file system has to agree with the result: the write permission is there if the file had
    // it from the start or if Yes lifted the protection.
    QCOMPARE(bool(QFile::permissions(File) & QFileDevice::WriteOwner), !readOnly || expected);
}

void TestAppfolders::updateFileRespectsTheAnswer() {
    QTemporaryDir Root;
    const QString File = Root.filePath(u"citomat.ini"_s);
    {
        QFile F(File);
        QVERIFY(F.open(QIODevice::WriteOnly));
        F.write("[Options]\r\nLang=0\r\n");
    }
    QVERIFY(QFile::setPermissions(File, QFileDevice::ReadOwner));
    RecordingMessageSink Messages;
    // Answers are used in order, one for each UpdateFile() below.
    Messages.Answers << mrNo << mrYes;

    UserIniFile Ini(File);
    Ini.WriteInteger(u"Options"_s, u"Lang"_s, 3);
    Ini.UpdateFile(); // No: nothing written
    QVERIFY(!Ini.Written());
    // A second object reads the file from disk, as Ini itself would return the 3 it holds in
    // memory.
    QCOMPARE(TypedIniFile(File).ReadInteger(u"Options"_s, u"Lang"_s, -1), 0);
    // The refused change is still held in memory, so a second call can write it without setting
    // the value again.
    Ini.UpdateFile(); // Yes: attribute lifted, file written
    QVERIFY(Ini.Written());
    QCOMPARE(TypedIniFile(File).ReadInteger(u"Options"_s, u"Lang"_s, -1), 3);
    QCOMPARE(Messages.Entries.size(), 2);
}

// Runs with a QCoreApplication only, so the tests need no display.
QTEST_GUILESS_MAIN(TestAppfolders)
#include "tst_appfolders.moc"
