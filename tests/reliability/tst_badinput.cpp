// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// Bad input of every kind the program reads: template files, clipboard texts,
// settings files, Created page files and the command line's input. Each gets a
// clear message or a sound reading, loses nothing and never hangs or crashes;
// the window starts usable.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include "TestConfig.h"
#include "base/MessageSink.h"
#include "created/CreatedPage.h"
#include "files/TypedIniFile.h"
#include "frames/WebFrame.h"
#include "reliability/FaultKit.h"
#include "reliability/TempUser.h"
#include "store/TemplateStore.h"
#include "support/RecordingMessageSink.h"
#include "text/WikiEscape.h"
#include "windows/MainWindow.h"

using namespace Qt::StringLiterals;

namespace {

QByteArray RandomBytes(qsizetype Size, quint32 Seed) {
    QRandomGenerator Random(Seed);
    QByteArray B(Size, Qt::Uninitialized);
    for (char& C : B)
        C = char(Random.bounded(256));
    return B;
}

QByteArray BuiltInTemplates() {
    return ReadBytes(u":/data/Templates.ini"_s);
}

qsizetype CountOf(const RecordingMessageSink& Sink, MsgDlgType Kind) {
    qsizetype N = 0;
    for (const auto& E : Sink.Entries)
        N += E.Kind == Kind;
    return N;
}

QLineEdit* Box(QWidget* Frame, const char* Name) {
    return Frame->findChild<QLineEdit*>(QString::fromLatin1(Name));
}

// Fills the web form and presses Create/copy; the clipboard's text after it.
QString CreateCopy(MainWindow& Window, const QString& Title = u"T"_s) {
    Window.MI_F_MinimizeAfterCopy->setChecked(false);
    Window.Tabs->setCurrentIndex(0);
    Box(Window.CitationPage(ckWeb), "E_url")->setText(u"http://x.org"_s);
    Box(Window.CitationPage(ckWeb), "E_title")->setText(Title);
    QGuiApplication::clipboard()->setText(u"before"_s);
    QTest::mouseClick(Window.B_Create, Qt::LeftButton);
    return QGuiApplication::clipboard()->text();
}

} // namespace

class TestBadinput : public QObject {
    Q_OBJECT

private slots:
    void templateFiles_data();
    void templateFiles();
    void clipboardTexts_data();
    void clipboardTexts();
    void settingsFiles_data();
    void settingsFiles();
    void createdPageFiles_data();
    void createdPageFiles();
    void linksToNothing();
    void commandLineInput_data();
    void commandLineInput();
};

// Invalid encodings, stray NUL bytes and counts out of range are read by the
// template loader's own tests; here whole files reach the window.
void TestBadinput::templateFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("languages");
    QTest::addColumn<QString>("error"); // the one error at start, or none

    QTest::newRow("binary file") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16) +
                                        RandomBytes(65536, 7)
                                 << 0 << u"lists no languages"_s;
    QByteArray Long = BuiltInTemplates();
    Long.replace("Langs1=en:English",
                 QByteArray("Langs1=en:English ").append(QByteArray(10 * 1024 * 1024, 'x')));
    QTest::newRow("10 MB line") << Long << 14 << QString();
    QByteArray Sections = BuiltInTemplates();
    for (int I = 0; I < 100000; ++I)
        Sections += "[CiteWeb-x" + QByteArray::number(I) + "]\r\nini=x\r\n";
    QTest::newRow("100,000 sections") << Sections << 14 << QString();
    QByteArray Count = BuiltInTemplates();
    Count.replace("LangsCount=14", "LangsCount=99999999999999999999");
    QTest::newRow("count beyond any number") << Count << 0 << u"lists no languages"_s;
}

void TestBadinput::templateFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, languages);
    QFETCH(QString, error);
    TempUser User;
    const QString Path = User.Root.filePath(u"Templates.ini"_s);
    QVERIFY(WriteBytes(Path, bytes));
    RecordingMessageSink Sink;
    TemplateStore Store(nullptr, Path);
    MainWindow Window(Store);
    Window.show();
    QCOMPARE(Window.CB_Language->count(), languages);
    QCOMPARE(Sink.Entries.size(), error.isEmpty() ? 0 : 1);
    if (!error.isEmpty())
        QVERIFY2(Sink.Entries.first().Text.contains(error), qPrintable(Sink.Entries.first().Text));
    Sink.Entries.clear();

    // The window works with what it has: a citation, or a message saying why not.
    const QString Copied = CreateCopy(Window);
    if (languages > 0) {
        QVERIFY2(Copied.startsWith(u"<ref>{{"_s), qPrintable(Copied.left(100)));
        QVERIFY(Sink.Entries.isEmpty());
    } else {
        QCOMPARE(Copied, u"before"_s);
        QCOMPARE(CountOf(Sink, MsgDlgType::mtError), 1);
    }
    // The template file is only read.
    QCOMPARE(ReadBytes(Path), bytes);
}

// Import from the real clipboard into the main window. A text that holds no
// citation changes nothing and, as import is meant to, shows no message.
void TestBadinput::clipboardTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("tab");       // -1: nothing imported
    QTest::addColumn<QString>("name");  // the name box after it
    QTest::addColumn<QString>("title"); // the web title after it
    QTest::addColumn<int>("warnings");  // "Not found:" messages

    QTest::newRow("binary") << QString::fromLatin1(RandomBytes(4096, 11)) << -1 << u"n"_s
                            << u"kept"_s << 0;
    QTest::newRow("empty") << QString() << -1 << u"n"_s << u"kept"_s << 0;
    QString Huge = u"{{cite web|url=http://u.org|title=Huge"_s;
    Huge.reserve(10 * 1024 * 1024 + 100);
    while (Huge.size() < 10 * 1024 * 1024)
        Huge += u"|unknown=[[a|b]] {{c|d}} "_s;
    // A citation read without a reference name empties the name box.
    QTest::newRow("10 MB") << Huge + u"}}"_s << 0 << QString() << u"Huge"_s << 1;
    QTest::newRow("unbalanced markup")
        << u"<ref name=\"x\">{{cite web|url=http://u.org|title=[[a|b {{c|"_s << 0 << u"x"_s
        << u"[[a|b {{c|"_s << 0;
    QTest::newRow("closing markup only")
        << u"</ref>}}]]|title=x}}</ref>"_s << -1 << u"n"_s << u"kept"_s << 0;
    // Longer than a single-line box holds by default: imported whole.
    const QString Long(40000, u'L');
    QTest::newRow("value of 40,000 characters")
        << u"{{cite web|url=http://u.org|title="_s + Long + u"}}"_s << 0 << QString() << Long << 0;
}

void TestBadinput::clipboardTexts() {
    QFETCH(QString, text);
    QFETCH(int, tab);
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(int, warnings);
    TempUser User;
    RecordingMessageSink Sink;
    TemplateStore Store(nullptr, u":/data/Templates.ini"_s);
    MainWindow Window(Store);
    Window.show();
    Window.CB_Language->setCurrentIndex(1);
    Window.selectLanguage();
    Window.Tabs->setCurrentIndex(2);
    Box(Window.CitationPage(ckWeb), "E_title")->setText(u"kept"_s);
    Window.E_Name->setText(u"n"_s);

    QGuiApplication::clipboard()->setText(text);
    QTest::mouseClick(Window.B_Import, Qt::LeftButton);
    QCOMPARE(Window.Tabs->currentIndex(), tab < 0 ? 2 : tab);
    QCOMPARE(Window.E_Name->text(), name);
    QCOMPARE(Box(Window.CitationPage(ckWeb), "E_title")->text(), title);
    QCOMPARE(CountOf(Sink, MsgDlgType::mtWarning), warnings);
    QCOMPARE(Sink.Entries.size(), warnings);
    if (tab < 0)
        return;
    // What was imported is what Create/copy writes.
    Window.MI_F_MinimizeAfterCopy->setChecked(false);
    QTest::mouseClick(Window.B_Create, Qt::LeftButton);
    const QString Copied = QGuiApplication::clipboard()->text();
    // Markup left open is written so that it cannot swallow the rest.
    QVERIFY2(Copied.contains(u"|title="_s + EscapeValue(title, false) + u' '),
             qPrintable(Copied.left(200)));
}

// Positions beyond the screen and language numbers out of range one by one are
// read by the placement's and the main window's own tests.
void TestBadinput::settingsFiles_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("autoSave");

    QTest::newRow("huge and negative numbers")
        << QByteArray("[PS_Main]\nX=2147483647\nY=-2147483648\n[Options]\nLanguage=-2147483648\n"
                      "MinimizeAfterCopy=99999999999\nAutoSave=-1\n")
        << 0 << true;
    QTest::newRow("not numbers, a language code for its number")
        << QByteArray("[PS_Main]\nX=left\nY=0x\n[Options]\nLanguage=fr\nMinimizeAfterCopy=yes\n"
                      "AutoSave=off\n")
        << 1 << true;
    QTest::newRow("binary file") << RandomBytes(65536, 13) << 1 << true;
}

void TestBadinput::settingsFiles() {
    QFETCH(QByteArray, settings);
    QFETCH(int, language);
    QFETCH(bool, autoSave);
    TempUser User;
    QVERIFY(QDir().mkpath(User.File(QString())));
    QVERIFY(WriteBytes(User.File(u"citomat.ini"_s), settings));
    RecordingMessageSink Sink;
    TemplateStore Store(nullptr, u":/data/Templates.ini"_s);
    {
        MainWindow Window(Store);
        Window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Window));
        QCOMPARE(Window.CB_Language->currentIndex(), language);
        QCOMPARE(Store.Lang(), language);
        QCOMPARE(Window.CreatedFrame->CB_AutoSave->isChecked(), autoSave);
        const QRect Screen = QGuiApplication::primaryScreen()->geometry();
        QVERIFY2(Screen.contains(Window.frameGeometry().topLeft()),
                 qPrintable(u"%1,%2"_s.arg(Window.x()).arg(Window.y())));
        QVERIFY(CreateCopy(Window).contains(u"{{"_s));
        QVERIFY(Window.close());
    }
    QVERIFY(Sink.Entries.isEmpty());
    // Written back as sound values.
    const TypedIniFile Written(User.File(u"citomat.ini"_s));
    QCOMPARE(Written.ReadInteger(u"Options"_s, u"Language"_s, -1), language);
    QVERIFY(Written.ReadInteger(u"PS_Main"_s, u"X"_s, -1000) >= 0);
    QVERIFY(Written.ReadInteger(u"PS_Main"_s, u"Y"_s, -1000) >= 0);
}

// A folder in place of the page, a file with NUL bytes and an unreadable file
// are read by the page's own tests.
void TestBadinput::createdPageFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // why it is refused; empty: it loads

    QTest::newRow("50 MB") << u"huge"_s << QString();
    QTest::newRow("larger than 64 MiB") << u"too large"_s << u"it is larger than 64 MiB"_s;
    QTest::newRow("pipe") << u"pipe"_s << u"it is not a regular file"_s;
    QTest::newRow("endless device") << u"device"_s << u"it is not a regular file"_s;
}

void TestBadinput::createdPageFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir Dir;
    const QString FN = Dir.filePath(u"Save.txt"_s);
    QByteArray Bytes;
    if (kind == u"huge") {
        const QByteArray Line =
            "<ref>{{cite web |url=http://example.org/ |title=Caf\xC3\xA9 }}</ref>\r\n";
        Bytes = Line.repeated(50 * 1024 * 1024 / Line.size() + 1);
        QVERIFY(WriteBytes(FN, Bytes));
    } else if (kind == u"too large") {
        QVERIFY(WriteBytes(FN, "text"));
        QVERIFY(QFile(FN).resize(qint64(64) * 1024 * 1024 + 1)); // sparse: no disk space
    } else if (kind == u"pipe") {
        QVERIFY(MakePipe(FN));
    } else if (!MakeZeroDevice(FN)) {
        QSKIP("this process may not make a device");
    }
    const qint64 Size = QFileInfo(FN).size();

    RecordingMessageSink Sink;
    QWidget Window;
    auto* Page = new CreatedPage(&Window);
    (new QVBoxLayout(&Window))->addWidget(Page);
    Page->Setup();
    Page->SetFileName(FN);
    Page->SetText(u"kept"_s);
    // As at start, with automatic save on: read before the window shows.
    const bool Loaded = Page->LoadFromFile(FN);
    Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Window));
    QCOMPARE(Loaded, reason.isEmpty());
    if (Loaded) {
        QVERIFY(Sink.Entries.isEmpty());
        // Written back whole at close: nothing was lost on the way.
        Page->SetModified(true);
        QVERIFY(Page->SaveBeforeClose());
        QVERIFY(ReadBytes(FN) == Bytes);
        return;
    }
    QCOMPARE(Sink.Entries.size(), 1);
    QVERIFY2(Sink.Entries.first().Text.contains(reason), qPrintable(Sink.Entries.first().Text));
    QCOMPARE(Page->Text(), u"kept"_s);
    // Not written over at close: the window says so and stays.
    QVERIFY(!Page->SaveBeforeClose());
    QCOMPARE(QFileInfo(FN).size(), Size);
    if (kind == u"pipe")
        QVERIFY(IsSpecial(FN, S_IFIFO));
    if (kind == u"device")
        QVERIFY(IsSpecial(FN, S_IFCHR));
}

// The data folder's files as symbolic links that lead nowhere (another user's
// doing, or a synced folder not there yet): a first start must not create the
// files wherever the links point. It says why for each, and the window works.
void TestBadinput::linksToNothing() {
    TempUser User;
    QVERIFY(QDir().mkpath(User.File(QString())));
    QVERIFY(QDir().mkpath(User.Root.filePath(u"elsewhere"_s)));
    const QStringList Names = {u"Templates.ini"_s, u"citomat.ini"_s, u"Save.txt"_s};
    for (const QString& Name : Names)
        QVERIFY(QFile::link(User.Root.filePath(u"elsewhere/"_s + Name), User.File(Name)));
    RecordingMessageSink Sink;
    {
        TemplateStore Store;
        MainWindow Window(Store);
        Window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Window));
        QVERIFY(CreateCopy(Window).contains(u"{{"_s));
        Window.CreatedFrame->CB_AutoSave->setChecked(false);
        QVERIFY(Window.close());
    }
    QCOMPARE(Entries(User.Root.filePath(u"elsewhere"_s)), QStringList());
    const QString Reason = u"which does not exist"_s;
    for (const QString& Name : Names) {
        QVERIFY(QFileInfo(User.File(Name)).isSymLink());
        const QString Target = User.Root.filePath(u"elsewhere/"_s + Name);
        bool Said = false;
        for (const auto& E : Sink.Entries)
            Said = Said || (E.Text.contains(Target) && E.Text.contains(Reason));
        QVERIFY2(Said, qPrintable(Name));
    }
}

// Standard input that is not UTF-8 is read as files are: UTF-16 by its mark,
// else Windows-1252, and the output is UTF-8. Conversion of such articles is
// tested with the convert command.
void TestBadinput::commandLineInput_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("err");

    const QByteArray Latin = "{{cite web |title=Caf\xE9 \x93x\x94 |url=u}}\r\n";
    QTest::newRow("import, Windows-1252")
        << QStringList{u"import"_s} << Latin << 0
        << QByteArray("kind: web\nsource: en\nurl=u\ntitle=Caf\xC3\xA9 \xE2\x80\x9Cx\xE2\x80\x9D\n")
        << QString();
    QTest::newRow("translate, Windows-1252")
        << QStringList{u"translate"_s, u"--to"_s, u"fr"_s} << Latin << 0
        << QByteArray("{{Lien web |url=u |titre=Caf\xC3\xA9 \xE2\x80\x9Cx\xE2\x80\x9D }}\n")
        << QString();
    QByteArray Utf16("\xFF\xFE");
    for (const char C : QByteArray("{{cite web |title=T |url=u}}"))
        Utf16 += QByteArray(1, C) + '\0';
    QTest::newRow("translate, UTF-16 with its mark")
        << QStringList{u"translate"_s, u"--to"_s, u"fr"_s} << Utf16 << 0
        << QByteArray("{{Lien web |url=u |titre=T }}\n") << QString();
    // A stray byte in UTF-8 leaves the rest UTF-8 and is passed through.
    QTest::newRow("translate, UTF-8 with a stray byte")
        << QStringList{u"translate"_s, u"--to"_s, u"fr"_s}
        << QByteArray("{{cite web |title=Caf\xC3\xA9 \xFF |url=u}}") << 0
        << QByteArray("{{Lien web |url=u |titre=Caf\xC3\xA9 \xFF }}\n")
        << u"Warning: byte 0xFF at offset 24 is not valid UTF-8"_s;
    QTest::newRow("import, UTF-16 of odd length")
        << QStringList{u"import"_s} << Utf16 + 'x' << 0
        << QByteArray("kind: web\nsource: en\nurl=u\ntitle=T\n")
        << u"ends in half a character, byte 0x78 at offset 58; it is left out"_s;
    QTest::newRow("import, binary")
        << QStringList{u"import"_s}
        << QByteArray("\0\x01\xFF\xFE{{\0|=}}", 11) + RandomBytes(4096, 17) << 3 << QByteArray()
        << u"No citation template"_s;
}

void TestBadinput::commandLineInput() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QString, err);
    QProcess Cli;
    Cli.start(QStringLiteral(CITOMAT_CLI_PATH),
              QStringList{u"--templates"_s, QStringLiteral(CITOMAT_TEMPLATES_FILE)} + args);
    QVERIFY(Cli.waitForStarted());
    Cli.write(input);
    Cli.closeWriteChannel();
    QVERIFY(Cli.waitForFinished(30000));
    const QString Err = QString::fromUtf8(Cli.readAllStandardError());
    QCOMPARE(Cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(Cli.exitCode(), status);
    QCOMPARE(Cli.readAllStandardOutput(), out);
    QVERIFY2(err.isEmpty() ? Err.isEmpty() : Err.contains(err), qPrintable(Err));
}

QTEST_MAIN(TestBadinput)
#include "tst_badinput.moc"
