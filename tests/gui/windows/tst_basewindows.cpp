// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// The base windows with their menus and help topics, the help window, and the
// rule that only one copy of the program runs.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include "base/MessageSink.h"
#include "files/SettingsFile.h"
#include "program/SettingsModule.h"
#include "program/SingleInstance.h"
#include "support/FakePlatform.h"
#include "support/RecordingMessageSink.h"
#include "windows/HelpWindow.h"
#include "windows/MenuWindow.h"

using namespace Qt::StringLiterals;

namespace {

const QString AlreadyRunning =
    u"The program has been ordered to run, when it was already executing, it will be "
    "returned to the one that was previously executed"_s;

// Set in the copy of this executable that a test starts as a second program.
const char* const SecondCopyVar = "CITOMAT_TST_SECOND_COPY";
const char* const StartedMark = "second copy started";

// A window set up as the main window sets its topics.
struct MenuWindowProbe : MenuWindow {
    MenuWindowProbe() {
        HelpCtxIntroduction = 1001;
        HelpContext = 1002;
        HelpCtxAbout = 1003;
        auto* Column = new QVBoxLayout(ClientArea());
        Edit = new QLineEdit(ClientArea());
        Edit->setObjectName(u"E_Some"_s);
        Column->addWidget(Edit);
    }
    // Lets a test refuse the close request, as a window with unsaved work may.
    void closeEvent(QCloseEvent* Event) override {
        if (RefuseClose)
            Event->ignore();
        else
            MenuWindow::closeEvent(Event);
    }
    QLineEdit* Edit;
    bool RefuseClose = false;
};

// Catches what the help window hands to the desktop.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    UrlRecorder() {
        for (const QString& Scheme : Schemes)
            QDesktopServices::setUrlHandler(Scheme, this, "Open");
    }
    ~UrlRecorder() override {
        for (const QString& Scheme : Schemes)
            QDesktopServices::unsetUrlHandler(Scheme);
    }
    QList<QUrl> Opened;
public slots:
    void Open(const QUrl& Url) { Opened.append(Url); }

private:
    const QStringList Schemes{u"http"_s, u"https"_s, u"file"_s, u"mailto"_s};
};

// Records messages and, at the moment of each error, whether the other copy had
// been asked to come forward already.
class OrderSink : public RecordingMessageSink {
public:
    explicit OrderSink(QSignalSpy& RaiseSpy) : FSpy(RaiseSpy) {}
    void MessError(const QString& Msg) override {
        // Long enough for a request already sent to arrive.
        FSpy.wait(300);
        RaisesBeforeMessage = int(FSpy.count());
        RecordingMessageSink::MessError(Msg);
    }
    int RaisesBeforeMessage = -1;

private:
    QSignalSpy& FSpy;
};

QString UniqueName(const char* Tag) {
    static int Counter = 0;
    return u"tst-basewin-%1-%2-%3"_s.arg(QString::fromLatin1(Tag))
        .arg(QCoreApplication::applicationPid())
        .arg(++Counter);
}

QString HelpText() {
    return HelpWindow::Instance() ? HelpWindow::Instance()->Browser()->toPlainText() : QString();
}

QStringList MenuTexts(const QMenu* Menu) {
    QStringList Texts;
    for (const QAction* A : Menu->actions())
        Texts << (A->isSeparator() ? u"-"_s : A->text());
    return Texts;
}

// What a second start of this executable does, run in a child process: create
// the program's first module, as the program's start does.
[[noreturn]] void RunAsSecondCopy() {
    {
        SettingsModule Module;
        std::printf("%s\n", StartedMark);
        std::fflush(stdout);
    }
    std::exit(3);
}

} // namespace

class TestBasewindows : public QObject {
    Q_OBJECT

public:
    TestBasewindows() {
        if (qEnvironmentVariableIsSet(SecondCopyVar))
            RunAsSecondCopy();
    }

private slots:
    void cleanup();

    void menuEntries();
    void descendantEntriesGoAboveExit();
    void windowIsFixedWithSeparator();
    void placement_data();
    void placement();
    void exitClosesTheWindow();

    void helpEntriesOpenTopics_data();
    void helpEntriesOpenTopics();
    void oneSharedHelpWindow();
    void helpPagesAreComplete_data();
    void helpPagesAreComplete();
    void aboutShowsVersionAndFolders();
    void unknownTopic_data();
    void unknownTopic();
    void helpLinks_data();
    void helpLinks();

    void nameRules_data();
    void nameRules();
    void secondClaimIsRefusedAndRaisesTheFirst();
    void staleNameIsRecovered();
    void strayDataIsIgnored();
    void raiseBringsBackTheActiveWindow();
    void moduleRefusesWhileAnotherCopyRuns();
    void modulesOfOneProcessShareTheClaim();
    void realSecondStart_data();
    void realSecondStart();
};

void TestBasewindows::cleanup() {
    delete HelpWindow::Instance();
}

void TestBasewindows::menuEntries() {
    MenuWindowProbe W;
    const QList<QAction*> Bar = W.MainMenu1->actions();
    QCOMPARE(Bar.size(), 2);
    QCOMPARE(Bar.at(0)->menu(), W.MI_File);
    QCOMPARE(Bar.at(1)->menu(), W.MI_Help);
    QCOMPARE(W.MI_File->title(), u"File"_s);
    QCOMPARE(W.MI_Help->title(), u"Help"_s);

    QCOMPARE(MenuTexts(W.MI_File), QStringList{u"Exit"_s});
    QCOMPARE(MenuTexts(W.MI_Help),
             (QStringList{u"Introduction"_s, u"Contextual Help"_s, u"-"_s, u"About..."_s}));
    QCOMPARE(W.MI_Help->actions().at(2), W.MI_H_Sep1);

    QCOMPARE(W.MI_H_Help->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(W.MI_F_Exit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    for (QAction* A : {W.MI_H_Introduction, W.MI_H_About})
        QVERIFY2(A->shortcut().isEmpty(), qPrintable(A->text()));
    QVERIFY(!W.MI_F_Exit->icon().isNull());
    QVERIFY(!W.MI_H_Help->icon().isNull());

    // Tests and the main window find every part by its name.
    for (const char* Name : {"MainMenu1", "B_Separator", "MI_File", "MI_Help"})
        QVERIFY2(W.findChild<QWidget*>(QString::fromLatin1(Name)), Name);
    for (const char* Name :
         {"MI_F_Exit", "MI_H_Introduction", "MI_H_Help", "MI_H_Sep1", "MI_H_About"})
        QVERIFY2(W.findChild<QAction*>(QString::fromLatin1(Name)), Name);
}

void TestBasewindows::descendantEntriesGoAboveExit() {
    MenuWindowProbe W;
    auto* Edit = new QAction(u"Edit template"_s, &W);
    auto* Minimize = new QAction(u"Minimize program after copy"_s, &W);
    auto* Sep = new QAction(&W);
    Sep->setSeparator(true);
    W.InsertFileEntry(Edit);
    W.InsertFileEntry(Minimize);
    W.InsertFileEntry(Sep);
    QCOMPARE(
        MenuTexts(W.MI_File),
        (QStringList{u"Edit template"_s, u"Minimize program after copy"_s, u"-"_s, u"Exit"_s}));
}

void TestBasewindows::windowIsFixedWithSeparator() {
    MenuWindowProbe W;
    W.SetClientSize(700, 352);
    W.show();
    QVERIFY(QTest::qWaitForWindowExposed(&W));

    QCOMPARE(W.minimumSize(), W.maximumSize());
    QCOMPARE(W.size(), QSize(700, W.MainMenu1->height() + 352));
    QCOMPARE(W.ClientArea()->size(), QSize(700, 350));

    // The line lies right under the menu bar, across the whole window.
    const QRect Line(W.B_Separator->mapTo(&W, QPoint(0, 0)), W.B_Separator->size());
    QCOMPARE(Line.top(), W.MainMenu1->geometry().bottom() + 1);
    QCOMPARE(Line.height(), 2);
    QCOMPARE(Line.width(), 700);
    QCOMPARE(W.ClientArea()->mapTo(&W, QPoint(0, 0)).y(), Line.bottom() + 1);

    const Qt::WindowFlags Flags = W.windowFlags();
    QVERIFY(Flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(Flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(W.backgroundRole(), QPalette::Button);
}

void TestBasewindows::placement_data() {
    QTest::addColumn<bool>("PlacedBefore");
    QTest::newRow("a window without a position opens centred") << false;
    QTest::newRow("a window placed before showing stays there") << true;
}

void TestBasewindows::placement() {
    QFETCH(bool, PlacedBefore);
    MenuWindowProbe W;
    if (PlacedBefore)
        W.move(13, 17);
    W.show();
    QVERIFY(QTest::qWaitForWindowExposed(&W));
    if (PlacedBefore) {
        QCOMPARE(W.pos(), QPoint(13, 17));
    } else {
        const QPoint Centre = W.screen()->availableGeometry().center();
        QVERIFY2((W.frameGeometry().center() - Centre).manhattanLength() <= 2,
                 qPrintable(u"window centre %1,%2"_s.arg(W.frameGeometry().center().x())
                                .arg(W.frameGeometry().center().y())));
    }
}

void TestBasewindows::exitClosesTheWindow() {
    MenuWindowProbe W;
    W.show();
    QVERIFY(QTest::qWaitForWindowExposed(&W));
    // Exit asks to close, so a window that must not close yet stays open.
    W.RefuseClose = true;
    W.MI_F_Exit->trigger();
    QVERIFY(W.isVisible());
    W.RefuseClose = false;
    W.MI_F_Exit->trigger();
    QVERIFY(!W.isVisible());
}

void TestBasewindows::helpEntriesOpenTopics_data() {
    QTest::addColumn<QString>("How");
    QTest::addColumn<int>("Topic");
    QTest::newRow("Help/Introduction") << u"MI_H_Introduction"_s << 1001;
    QTest::newRow("Help/Contextual Help") << u"MI_H_Help"_s << 1002;
    QTest::newRow("Help/About opens a topic, not a dialog") << u"MI_H_About"_s << 1003;
    QTest::newRow("F1 with the focus in a field") << u"F1"_s << 1002;
}

void TestBasewindows::helpEntriesOpenTopics() {
    QFETCH(QString, How);
    QFETCH(int, Topic);
    MenuWindowProbe W;
    W.show();
    QVERIFY(QTest::qWaitForWindowExposed(&W));
    QApplication::setActiveWindow(&W);
    W.Edit->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&W));

    if (How == u"F1"_s)
        QTest::keyClick(W.Edit, Qt::Key_F1);
    else
        W.findChild<QAction*>(How)->trigger();

    HelpWindow* Help = HelpWindow::Instance();
    QVERIFY(Help);
    QVERIFY(Help->isVisible());
    QCOMPARE(Help->Source(), QUrl(u"qrc:/help/%1.html"_s.arg(Topic)));
    QVERIFY(!HelpText().contains(u"does not exist"_s));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestBasewindows::oneSharedHelpWindow() {
    MenuWindowProbe W;
    W.show();
    W.MI_H_Introduction->trigger();
    HelpWindow* First = HelpWindow::Instance();
    First->showMinimized();
    W.MI_H_About->trigger();
    QCOMPARE(HelpWindow::Instance(), First);
    QVERIFY(!First->isMinimized());
    QCOMPARE(First->Source(), HelpWindow::TopicUrl(1003));
    QCOMPARE(W.findChildren<HelpWindow*>().size(), 1);
}

void TestBasewindows::helpPagesAreComplete_data() {
    QTest::addColumn<int>("Topic");
    QTest::addColumn<QString>("Title");
    QTest::newRow("1001") << 1001 << u"Introduction"_s;
    QTest::newRow("1002") << 1002 << u"The main window"_s;
    QTest::newRow("1003") << 1003 << u"About Citomat"_s;
}

void TestBasewindows::helpPagesAreComplete() {
    QFETCH(int, Topic);
    QFETCH(QString, Title);
    const QString Html = HelpWindow::TopicHtml(Topic);
    QVERIFY(!Html.contains(u'@'));

    ShowHelpTopic(Topic);
    QCOMPARE(HelpWindow::Instance()->Browser()->documentTitle(), Title);
    QCOMPARE(HelpWindow::Instance()->windowTitle(), Title + u" - Citomat Help"_s);

    // Every link between pages leads to a page that exists.
    static const QRegularExpression Href(u"href=\"([^\"]*)\""_s);
    for (auto M = Href.globalMatch(Html); M.hasNext();) {
        const QUrl Link(M.next().captured(1));
        if (!Link.scheme().isEmpty()) {
            QVERIFY2(Link.scheme() == u"https"_s, qPrintable(Link.toString()));
            continue;
        }
        const QUrl Target = HelpWindow::TopicUrl(Topic).resolved(Link);
        QVERIFY2(QFile::exists(u":"_s + Target.path()), qPrintable(Link.toString()));
        if (Target.hasFragment()) {
            const QString Page =
                HelpWindow::TopicHtml(Target.path().section(u'/', -1).section(u'.', 0, 0).toInt());
            QVERIFY2(Page.contains(u"name=\""_s + Target.fragment() + u'"') ||
                         Page.contains(u"id=\""_s + Target.fragment() + u'"'),
                     qPrintable(Link.toString()));
        }
    }
}

void TestBasewindows::aboutShowsVersionAndFolders() {
    QTemporaryDir Root;
    FakePlatform P;
    const QString Exe = Root.filePath(u"citomat"_s);
    QFile(Exe).open(QIODevice::WriteOnly);
    P.Windows = false;
    P.Exe = Exe;
    P.Vars[u"APPDATA"_s] = Root.filePath(u"R&D <config>"_s);
    P.Vars[u"PROGRAMFILES"_s] = Root.path();

    SettingsModule Module;
    QVERIFY(Module.HasSettings());
    const QString AppData = Module.Settings().AppData();
    QVERIFY(AppData.contains(u"R&D <config>"_s));

    ShowHelpTopic(1003);
    const QString Text = HelpText();
    QVERIFY(Text.contains(u"Citomat"_s));
    QVERIFY(Text.contains(QString::fromLatin1(CITOMAT_VERSION)));
    QVERIFY(Text.contains(u"GPL-3.0-or-later"_s));
    // Folder names are shown as they are, even with characters that mean markup.
    QVERIFY2(Text.contains(QDir::toNativeSeparators(AppData + u"Templates.ini"_s)),
             qPrintable(Text));
    QVERIFY(Text.contains(QDir::toNativeSeparators(AppData + u"citomat.ini"_s)));
    QVERIFY(Text.contains(QDir::toNativeSeparators(AppData + u"Save.txt"_s)));
}

void TestBasewindows::unknownTopic_data() {
    QTest::addColumn<int>("Topic");
    QTest::newRow("a number with no page") << 4711;
    QTest::newRow("a topic never set (0)") << 0;
    QTest::newRow("negative") << -5;
}

void TestBasewindows::unknownTopic() {
    QFETCH(int, Topic);
    ShowHelpTopic(Topic);
    QVERIFY(HelpWindow::Instance()->isVisible());
    QVERIFY2(HelpText().contains(u"This help topic does not exist"_s), qPrintable(HelpText()));
    // The page offers a way on.
    emit HelpWindow::Instance()->Browser()->anchorClicked(QUrl(u"1001.html"_s));
    QCOMPARE(HelpWindow::Instance()->Source(), HelpWindow::TopicUrl(1001));
}

void TestBasewindows::helpLinks_data() {
    QTest::addColumn<QString>("Link");
    QTest::addColumn<bool>("ToBrowser");
    QTest::addColumn<QString>("ShownAfter");
    QTest::newRow("https goes to the browser")
        << u"https://en.wikipedia.org/wiki/Help:Citation"_s << true << u"1001"_s;
    QTest::newRow("http goes to the browser") << u"http://example.org/"_s << true << u"1001"_s;
    QTest::newRow("another topic opens in the window") << u"1002.html"_s << false << u"1002"_s;
    QTest::newRow("a local file is not opened") << u"file:///etc/passwd"_s << false << u"1001"_s;
    QTest::newRow("a mail address is not opened") << u"mailto:a@b.org"_s << false << u"1001"_s;
    QTest::newRow("a script is not run") << u"javascript:alert(1)"_s << false << u"1001"_s;
    QTest::newRow("a resource outside help is not shown")
        << u"qrc:/data/Templates.ini"_s << false << u"1001"_s;
}

void TestBasewindows::helpLinks() {
    QFETCH(QString, Link);
    QFETCH(bool, ToBrowser);
    QFETCH(QString, ShownAfter);
    UrlRecorder Desktop;
    ShowHelpTopic(1001);
    emit HelpWindow::Instance()->Browser()->anchorClicked(QUrl(Link));
    QCOMPARE(Desktop.Opened, ToBrowser ? QList<QUrl>{QUrl(Link)} : QList<QUrl>{});
    QCOMPARE(HelpWindow::Instance()->Source(), HelpWindow::TopicUrl(ShownAfter.toInt()));
}

void TestBasewindows::nameRules_data() {
    QTest::addColumn<QString>("ExeA");
    QTest::addColumn<QString>("UserA");
    QTest::addColumn<QString>("ExeB");
    QTest::addColumn<QString>("UserB");
    QTest::addColumn<bool>("Same");
    QTest::newRow("the same file in two folders")
        << u"/opt/a/citomat"_s << u"ann"_s << u"/home/ann/citomat"_s << u"ann"_s << true;
    QTest::newRow("only the part before the first full stop counts")
        << u"/x/Citomat.exe"_s << u"ann"_s << u"/x/Citomat.old.exe"_s << u"ann"_s << true;
    QTest::newRow("letter case after the first letter does not count")
        << u"/x/Citomat"_s << u"ann"_s << u"/x/CITOMAT"_s << u"ann"_s << true;
    QTest::newRow("another file name is another program")
        << u"/x/citomat"_s << u"ann"_s << u"/x/citomat2"_s << u"ann"_s << false;
    QTest::newRow("another user") << u"/x/citomat"_s << u"ann"_s << u"/x/citomat"_s << u"bob"_s
                                  << false;
    QTest::newRow("names that differ only in unusual characters")
        << u"/x/cit\u00f6mat"_s << u"ann"_s << u"/x/cit\u00e9mat"_s << u"ann"_s << false;
}

void TestBasewindows::nameRules() {
    QFETCH(QString, ExeA);
    QFETCH(QString, UserA);
    QFETCH(QString, ExeB);
    QFETCH(QString, UserB);
    QFETCH(bool, Same);
    const QString A = SingleInstance::NameFor(ExeA, UserA);
    const QString B = SingleInstance::NameFor(ExeB, UserB);
    QCOMPARE(A == B, Same);
    // The name becomes a file name: nothing that a path would take apart.
    static const QRegularExpression Plain(u"^[A-Za-z0-9_-]{1,80}$"_s);
    QVERIFY2(Plain.match(A).hasMatch(), qPrintable(A));
}

void TestBasewindows::secondClaimIsRefusedAndRaisesTheFirst() {
    const QString Name = UniqueName("claim");
    SingleInstance First;
    QSignalSpy Raised(&First, &SingleInstance::RaiseRequested);
    QVERIFY(First.Claim(Name));
    QVERIFY(First.IsPrimary());

    SingleInstance Second;
    QVERIFY(!Second.Claim(Name));
    QVERIFY(!Second.IsPrimary());
    QVERIFY(Second.RequestRaise());
    QTRY_COMPARE(Raised.count(), 1);

    SingleInstance Other;
    QVERIFY(Other.Claim(UniqueName("other")));
    QVERIFY(Other.IsPrimary());
    QVERIFY(!Other.RequestRaise()); // nobody to ask: it is the first copy itself
    QCOMPARE(Raised.count(), 1);
}

void TestBasewindows::staleNameIsRecovered() {
#ifdef Q_OS_UNIX
    // What a copy that crashed leaves behind: a socket file nobody listens on.
    const QString Name = UniqueName("stale");
    const QByteArray Path = QFile::encodeName(QDir::cleanPath(QDir::tempPath()) + u'/' + Name);
    sockaddr_un Addr{};
    Addr.sun_family = AF_UNIX;
    QVERIFY(size_t(Path.size()) < sizeof(Addr.sun_path));
    std::memcpy(Addr.sun_path, Path.constData(), size_t(Path.size()));
    const int Fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(Fd >= 0);
    QCOMPARE(::bind(Fd, reinterpret_cast<sockaddr*>(&Addr), sizeof(Addr)), 0);
    ::close(Fd);
    QVERIFY(QFile::exists(QFile::decodeName(Path)));

    SingleInstance First;
    QSignalSpy Raised(&First, &SingleInstance::RaiseRequested);
    QVERIFY(First.Claim(Name));
    QVERIFY(First.IsPrimary());
    // The recovered name works as any other.
    SingleInstance Second;
    QVERIFY(!Second.Claim(Name));
    QVERIFY(Second.RequestRaise());
    QTRY_COMPARE(Raised.count(), 1);
#else
    QSKIP("A stale name is a socket file only on Unix");
#endif
}

void TestBasewindows::strayDataIsIgnored() {
    const QString Name = UniqueName("stray");
    SingleInstance First;
    QSignalSpy Raised(&First, &SingleInstance::RaiseRequested);
    QVERIFY(First.Claim(Name));

    QLocalSocket Stray;
    Stray.connectToServer(Name);
    QVERIFY(Stray.waitForConnected(2000));
    Stray.write(QByteArray(4096, 'x'));
    Stray.write("raisex\nRAISE\n");
    Stray.flush();
    QTRY_COMPARE(Stray.state(), QLocalSocket::UnconnectedState); // dropped
    QCOMPARE(Raised.count(), 0);

    SingleInstance Second;
    QVERIFY(!Second.Claim(Name));
    QVERIFY(Second.RequestRaise());
    QTRY_COMPARE(Raised.count(), 1);
}

void TestBasewindows::raiseBringsBackTheActiveWindow() {
    QCOMPARE(SingleInstance::RaiseActiveWindow(), nullptr); // nothing shown: nothing to do

    MenuWindowProbe W;
    W.show();
    QVERIFY(QTest::qWaitForWindowExposed(&W));
    W.showMinimized();
    QTRY_VERIFY(W.isMinimized());
    QCOMPARE(SingleInstance::RaiseActiveWindow(), &W);
    QVERIFY(!W.isMinimized());

    // With a message box open, the box is what the user must see.
    QDialog Box(&W);
    Box.setWindowModality(Qt::ApplicationModal);
    Box.show();
    QTRY_COMPARE(QApplication::activeModalWidget(), &Box);
    W.showMinimized();
    QTRY_VERIFY(W.isMinimized());
    QCOMPARE(SingleInstance::RaiseActiveWindow(), &Box);
    QVERIFY(!W.isMinimized());
    QVERIFY(Box.isVisible());
}

void TestBasewindows::moduleRefusesWhileAnotherCopyRuns() {
    SingleInstance OtherCopy;
    QSignalSpy Raised(&OtherCopy, &SingleInstance::RaiseRequested);
    QVERIFY(OtherCopy.Claim(SingleInstance::DefaultName()));

    OrderSink Messages(Raised);
    QList<int> ExitCodes;
    qsizetype MessagesAtExit = -1;
    const ProgramModule::ExitHookFn Previous = ProgramModule::SetExitHook([&](int Code) {
        ExitCodes.append(Code);
        MessagesAtExit = Messages.Entries.size();
    });
    {
        SettingsModule Module;
        QVERIFY(Module.Refused());
        QVERIFY(!Module.HasSettings());
        QCOMPARE(SettingsModule::SharedSettings(), nullptr);
    }
    ProgramModule::SetExitHook(Previous);

    QCOMPARE(ExitCodes, QList<int>{0});
    QCOMPARE(MessagesAtExit, 1);
    QCOMPARE(Messages.Entries.size(), 1);
    QCOMPARE(Messages.Entries.at(0).Kind, MsgDlgType::mtError);
    QCOMPARE(Messages.Entries.at(0).Text, AlreadyRunning);
    QCOMPARE(Messages.RaisesBeforeMessage, 0);
    QTRY_COMPARE(Raised.count(), 1);
}

void TestBasewindows::modulesOfOneProcessShareTheClaim() {
    RecordingMessageSink Messages;
    {
        SettingsModule First;
        QVERIFY(!First.Refused());
        QVERIFY(First.HasSettings());
        QCOMPARE(SettingsModule::SharedSettings(), &First.Settings());
        {
            // The same process is the same copy, however many modules it makes.
            SettingsModule Second;
            QVERIFY(!Second.Refused());
            QCOMPARE(SettingsModule::SharedSettings(), &Second.Settings());
        }
        QCOMPARE(SettingsModule::SharedSettings(), &First.Settings());

        SingleInstance Outsider;
        QVERIFY(!Outsider.Claim(SingleInstance::DefaultName()));
    }
    QVERIFY(Messages.Entries.isEmpty());
    QCOMPARE(SettingsModule::SharedSettings(), nullptr);
    // Gone with the last module: a later start may run.
    SingleInstance Later;
    QVERIFY(Later.Claim(SingleInstance::DefaultName()));
    QVERIFY(Later.IsPrimary());
}

void TestBasewindows::realSecondStart_data() {
    QTest::addColumn<bool>("Renamed");
    QTest::newRow("the same executable is refused and raises the first") << false;
    QTest::newRow("a copy under another file name runs alongside") << true;
}

void TestBasewindows::realSecondStart() {
    QFETCH(bool, Renamed);
    RecordingMessageSink Messages;
    SettingsModule FirstCopy;
    QVERIFY(!FirstCopy.Refused());
    MenuWindowProbe W;
    W.show();
    QVERIFY(QTest::qWaitForWindowExposed(&W));
    W.showMinimized();
    QTRY_VERIFY(W.isMinimized());

    QTemporaryDir Dir;
    QString Program = QCoreApplication::applicationFilePath();
    if (Renamed) {
        const QString Copy = Dir.filePath(u"tst_basewindows_renamed"_s);
        QVERIFY(QFile::copy(Program, Copy));
        Program = Copy;
    }
    QProcess Second;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QString::fromLatin1(SecondCopyVar), u"1"_s);
    Second.setProcessEnvironment(Env);
    Second.start(Program, {});
    QVERIFY(Second.waitForFinished(60000));
    const QString Out = QString::fromUtf8(Second.readAllStandardOutput());
    const QString Err = QString::fromUtf8(Second.readAllStandardError());
    QCOMPARE(Second.exitStatus(), QProcess::NormalExit);

    if (Renamed) {
        QCOMPARE(Second.exitCode(), 3);
        QVERIFY2(Out.contains(QString::fromLatin1(StartedMark)), qPrintable(Out + Err));
        QVERIFY(!Err.contains(AlreadyRunning));
        QTest::qWait(200);
        QVERIFY(W.isMinimized());
    } else {
        QVERIFY2(Second.exitCode() == 0, qPrintable(Out + Err));
        QVERIFY2(Err.contains(u"Error: "_s + AlreadyRunning), qPrintable(Err));
        QVERIFY2(!Out.contains(QString::fromLatin1(StartedMark)), qPrintable(Out));
        QTRY_VERIFY(!W.isMinimized());
    }
    QVERIFY(Messages.Entries.isEmpty()); // the first copy says nothing
}

QTEST_MAIN(TestBasewindows)
#include "tst_basewindows.moc"
