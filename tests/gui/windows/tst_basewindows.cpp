// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// The base windows with their menus and help topics, the help window, and the
// rule that only one copy of the program runs.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProcessEnvironment>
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
#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "base/MessageSink.h"
#include "files/SettingsFile.h"
#include "program/RuntimeFolder.h"
#include "program/SettingsModule.h"
#include "program/SingleInstance.h"
#include "support/FakePlatform.h"
#include "support/RecordingMessageSink.h"
#include "windows/HelpWindow.h"
#include "windows/MenuWindow.h"

using namespace Qt::StringLiterals;

namespace {

// The exact words a refused start must show. The in-process test compares the whole message with
// it, and the tests that start real processes look for it in the child's standard error, so a
// change of wording is made here once.
const QString AlreadyRunning =
    u"The program has been ordered to run, when it was already executing, it will be "
    "returned to the one that was previously executed"_s;

// Set in the copy of this executable that a test starts as a second program.
const char* const SecondCopyVar = "CITOMAT_TST_SECOND_COPY";
// Printed by the second copy after its SettingsModule is constructed. A refused start ends inside
// that constructor, so the parent takes a missing mark as proof that the start got no further.
const char* const StartedMark = "second copy started";
// Set in copies that a test starts together: each waits for the word to go.
const char* const RacingCopyVar = "CITOMAT_TST_RACING_COPY";
// Set when the racing copy that runs should also start a long-lived program.
const char* const HelperVar = "CITOMAT_TST_START_HELPER";

// A window set up as the main window sets its topics.
struct MenuWindowProbe : MenuWindow {
    // The three topics differ so that a test can tell which entry opened which page: Introduction
    // opens 1001, Contextual Help and F1 open 1002, About opens 1003. The line edit gives the F1
    // test a field that can hold the focus.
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
        // An ignored close event leaves the window visible. This is how exitClosesTheWindow tells
        // an Exit entry that asks to close from one that ends the program outright.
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
    // Qt calls the handler by the slot name given as text, so Open must stay a slot taking one
    // QUrl, or links are lost at run time without a compile error. The list includes file and
    // mailto, which the help window must not pass on: if it did, the link would show up in Opened.
    UrlRecorder() {
        for (const QString& Scheme : Schemes)
            QDesktopServices::setUrlHandler(Scheme, this, "Open");
    }
    // URL handlers belong to the whole process. helpLinkWithoutAProgram needs a desktop without
    // one, so they must be gone when the test that set them ends.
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
    // The wait runs the event loop, so a raise request sent before the message gets its chance to
    // be counted. It returns early when the signal comes, and otherwise costs 300 ms for an error
    // message. The count is taken before the message is passed on to the recording base class.
    void MessError(const QString& Msg) override {
        // Long enough for a request already sent to arrive.
        FSpy.wait(300);
        RaisesBeforeMessage = int(FSpy.count());
        RecordingMessageSink::MessError(Msg);
    }
    // Stays -1 until an error is shown, so "no message at all" cannot be mistaken for "message
    // shown before any raise", which gives 0.
    int RaisesBeforeMessage = -1;

private:
    QSignalSpy& FSpy;
};

// Builds names such as tst-basewin-claim-4242-1. The process id keeps two test runs apart, and the
// counter keeps two calls with the same tag apart, so no claim meets one left from another test.
QString UniqueName(const char* Tag) {
    static int Counter = 0;
    return u"tst-basewin-%1-%2-%3"_s.arg(QString::fromLatin1(Tag))
        .arg(QCoreApplication::applicationPid())
        .arg(++Counter);
}

// Gives an empty string when there is no help window, so callers can search the text without
// checking for null first.
QString HelpText() {
    return HelpWindow::Instance() ? HelpWindow::Instance()->Browser()->toPlainText() : QString();
}

// Writes a separator as "-", so that one list comparison checks the entries, their order and where
// the dividing lines stand.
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
        // When another copy holds the claim, this constructor ends the process with code 0 and
        // nothing below runs. The inner block matters for a start that is allowed: std::exit()
        // does not destroy local objects, so the module has to be gone before it is called.
        SettingsModule Module;
        std::printf("%s\n", StartedMark);
        std::fflush(stdout);
    }
    // Differs from the 0 of a refused start, so the parent can tell from the exit code alone which
    // of the two happened.
    std::exit(3);
}

// A start that races others: says it is ready, waits for the word, makes the
// program's first module and, when that lets it run, says so and holds the claim
// until its input ends.
[[noreturn]] void RunAsRacingCopy() {
    // The exit codes tell the parent how far a copy came: 4 when its input ended before the word
    // to go, 5 when the helper program did not start, 3 when it ran until its input closed, and 0
    // when ProgramModule refused it.
    char Line[64];
    std::printf("ready\n");
    // Standard output into a pipe is buffered in blocks. Without the flush the parent would wait
    // for "ready" while this copy waits for "go", until the parent's time runs out.
    std::fflush(stdout);
    if (!std::fgets(Line, sizeof(Line), stdin))
        std::exit(4);
    {
        ProgramModule Module; // a refused start ends in here
        qint64 Helper = 0;
        // As the program starts a browser or an editor, which may outlive it.
        if (qEnvironmentVariableIsSet(HelperVar) &&
            !QProcess::startDetached(u"sleep"_s, {u"60"_s}, QString(), &Helper))
            std::exit(5);
        // The number is the helper's process id, or 0 when none was asked for.
        // killedCopyDoesNotBlockTheNext reads it from this line to end the helper later, so the
        // two places must agree on the format.
        std::printf("running %lld\n", Helper);
        std::fflush(stdout);
        // Blocks while the parent keeps the pipe open, which holds the claim for as long as the
        // test needs. When the parent closes its end, fgets() returns null, the block ends and the
        // module is destroyed before the exit.
        while (std::fgets(Line, sizeof(Line), stdin)) {
        }
    }
    std::exit(3);
}

#ifdef Q_OS_UNIX
// A connection to a claim's socket as any process of this user could open it.
int ConnectTo(const QString& Path) {
    // Returns an open descriptor that the caller must close, or -1 when the path is too long, no
    // socket can be made or nobody accepts the connection.
    const QByteArray Native = QFile::encodeName(Path);
    sockaddr_un Addr{};
    Addr.sun_family = AF_UNIX;
    // The address starts zeroed and one byte must remain as the end of the string. With the 108
    // bytes that Linux gives sun_path, a path of 107 bytes fits and one of 108 is turned down.
    if (size_t(Native.size()) >= sizeof(Addr.sun_path))
        return -1;
    std::memcpy(Addr.sun_path, Native.constData(), size_t(Native.size()));
    const int Fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (Fd >= 0 && ::connect(Fd, reinterpret_cast<sockaddr*>(&Addr), sizeof(Addr)) != 0) {
        ::close(Fd);
        return -1;
    }
    return Fd;
}

// What a copy that crashed leaves behind: a socket file nobody listens on.
bool LeaveStaleSocket(const QString& Path) {
    const QByteArray Native = QFile::encodeName(Path);
    sockaddr_un Addr{};
    Addr.sun_family = AF_UNIX;
    std::memcpy(Addr.sun_path, Native.constData(), size_t(Native.size()));
    const int Fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind() creates the socket file, and closing the descriptor does not remove it. As listen()
    // is not called, the file stays on disk while connections to it are refused. The path must fit
    // into sun_path and must not exist yet, since bind() fails on an existing file.
    const bool Bound = ::bind(Fd, reinterpret_cast<sockaddr*>(&Addr), sizeof(Addr)) == 0;
    ::close(Fd);
    return Bound && QFile::exists(Path);
}

// Sent without its terminating zero: sizeof gives 7 here, so the sender passes sizeof - 1, the 6
// bytes of the word and its line end.
constexpr char RaiseLine[] = "raise\n";

// True once the other end has closed the connection.
bool PeerClosed(int Fd) {
    // Reads without blocking, so it can be asked again and again. A result of 0 is an orderly
    // close, EAGAIN means open but silent, and any other error, such as a reset connection, also
    // counts as closed. A byte that does arrive is consumed and counts as open.
    char C;
    const ssize_t N = ::recv(Fd, &C, 1, MSG_DONTWAIT);
    return N == 0 || (N < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}
#endif

// Points the claims of this process, and of the copies it starts, at a runtime
// folder for as long as it lives.
class RuntimeDirScope {
public:
    // The old value is saved in the initialisers, which run before the body overwrites the
    // variable. Scopes may nest: a test's own scope puts back the folder that initTestCase set.
    explicit RuntimeDirScope(const QString& Dir)
        : FOld(qgetenv("XDG_RUNTIME_DIR")), FHadOld(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Dir));
    }
    ~RuntimeDirScope() {
        // qgetenv() gives an empty value both for a variable set to nothing and for one that is
        // not set. The separate flag keeps the two apart, so a variable that was absent is absent
        // again afterwards.
        if (FHadOld)
            qputenv("XDG_RUNTIME_DIR", FOld);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    // A copy would restore the variable a second time, at a moment when another scope may already
    // be in force.
    RuntimeDirScope(const RuntimeDirScope&) = delete;
    RuntimeDirScope& operator=(const RuntimeDirScope&) = delete;

private:
    QByteArray FOld;
    bool FHadOld;
};

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a test once for each row
// of the slot with the same name plus _data. The window and help tests come first, then the
// single-instance tests, from pure name rules through claims inside this process to real child
// processes. Those children are this same executable, told by an environment variable to play
// another part.
class TestBasewindows : public QObject {
    Q_OBJECT

public:
    // QTEST_MAIN creates the application object before this one, so a child already has a working
    // Qt application here, as the program has when it makes its first module. Neither function
    // returns, so a child started with one of the variables set runs no tests.
    TestBasewindows() {
        if (qEnvironmentVariableIsSet(SecondCopyVar))
            RunAsSecondCopy();
        if (qEnvironmentVariableIsSet(RacingCopyVar))
            RunAsRacingCopy();
    }

private slots:
    void initTestCase();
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
    void helpLinkWithoutAProgram();

    void nameRules_data();
    void nameRules();
    void sessions_data();
    void sessions();
    void runtimeFolderChoice_data();
    void runtimeFolderChoice();
    void secondClaimIsRefusedAndRaisesTheFirst();
    void otherRuntimeFolderRunsAlongside();
    void staleNameIsRecovered();
    void strayDataIsIgnored();
    void anotherUserIsNotHeard();
    void raiseBringsBackTheActiveWindow();
    void moduleRefusesWhileAnotherCopyRuns();
    void modulesOfOneProcessShareTheClaim();
    void realSecondStart_data();
    void realSecondStart();
    void simultaneousStartsLeaveOneCopy_data();
    void simultaneousStartsLeaveOneCopy();
    void killedCopyDoesNotBlockTheNext();

private:
    // This run's own runtime folder: no claim of a test meets a copy the user runs.
    QTemporaryDir FRuntime;
    // Held by pointer because it can be made only after FRuntime is known to be valid. It is
    // declared after FRuntime and so destroyed before it: the variable is restored first, then the
    // folder is removed.
    std::unique_ptr<RuntimeDirScope> FRuntimeScope;
};

void TestBasewindows::initTestCase() {
    QVERIFY(FRuntime.isValid());
    FRuntimeScope = std::make_unique<RuntimeDirScope>(FRuntime.path());
    // RuntimeFolder turns down a folder that is open to others and goes to a fallback instead.
    // Checking here makes sure that the claims of the tests really stay inside FRuntime.
    QVERIFY(RuntimeFolder::IsPrivate(FRuntime.path()));
}

void TestBasewindows::cleanup() {
    // Gives the next test or data row a start without a help window. Deleting null does nothing,
    // which covers tests that opened none. It relies on Instance() being null again when the
    // window has already gone together with its parent window.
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
    // Actions are no widgets, so they need a search of their own beside the one for the menu bar,
    // the line and the menus.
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
    // Every new entry goes directly above Exit, so the order of the calls becomes the order in the
    // menu. The separator is inserted last to end up between the new entries and Exit.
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
    // The height given to SetClientSize includes the separator but not the menu bar: 352 is made
    // up of the 2 pixel line and the 350 pixels left for the client area, and the menu bar comes
    // on top of that.
    QCOMPARE(W.size(), QSize(700, W.MainMenu1->height() + 352));
    QCOMPARE(W.ClientArea()->size(), QSize(700, 350));

    // The line lies right under the menu bar, across the whole window.
    const QRect Line(W.B_Separator->mapTo(&W, QPoint(0, 0)), W.B_Separator->size());
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. A menu bar of height 20
    // at the top ends in row 19, the line fills rows 20 and 21, and the client area starts in row
    // 22.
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
    // Must come before show(), since the window decides on centring when it has no position by
    // then.
    if (PlacedBefore)
        W.move(13, 17);
    W.show();
    QVERIFY(QTest::qWaitForWindowExposed(&W));
    if (PlacedBefore) {
        // pos() includes the window frame, as the coordinates given to move() do, so the two can
        // be compared even where a window manager adds a frame.
        QCOMPARE(W.pos(), QPoint(13, 17));
    } else {
        const QPoint Centre = W.screen()->availableGeometry().center();
        // Centres are whole pixels, so odd and even sizes round differently. The distance is the
        // sum of both axes: an offset of 1,1 passes with 2, one of 2,1 fails with 3. The centre is
        // that of the space left free by panels, not of the full screen.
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
    // Shortcuts are matched for the active window, so the window has to be active and the field
    // focused before the key is sent. Otherwise the F1 row could fail for reasons that have
    // nothing to do with the menu.
    QApplication::setActiveWindow(&W);
    W.Edit->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&W));

    // In the F1 row the key goes to the field itself, which shows that a line edit with the focus
    // does not keep it from the menu. In the other rows How is the object name of an action, which
    // is triggered directly.
    if (How == u"F1"_s)
        QTest::keyClick(W.Edit, Qt::Key_F1);
    else
        W.findChild<QAction*>(How)->trigger();

    HelpWindow* Help = HelpWindow::Instance();
    QVERIFY(Help);
    QVERIFY(Help->isVisible());
    // Written out rather than taken from TopicUrl(), so that the form of the address is fixed here
    // and not compared with itself.
    QCOMPARE(Help->Source(), QUrl(u"qrc:/help/%1.html"_s.arg(Topic)));
    QVERIFY(!HelpText().contains(u"does not exist"_s));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestBasewindows::oneSharedHelpWindow() {
    MenuWindowProbe W;
    W.show();
    W.MI_H_Introduction->trigger();
    HelpWindow* First = HelpWindow::Instance();
    // The next topic has to reuse this window and bring it back from its minimised state. A page
    // loaded into a window that stays minimised would look to the user as if nothing had happened.
    First->showMinimized();
    W.MI_H_About->trigger();
    QCOMPARE(HelpWindow::Instance(), First);
    QVERIFY(!First->isMinimized());
    QCOMPARE(First->Source(), HelpWindow::TopicUrl(1003));
    // Also shows that the help window is a child of the window that opened it, so it is destroyed
    // together with that window.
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
    // The finished page must be free of this character altogether, so adding one to the visible
    // text of a page, as in a mail address, fails here too.
    QVERIFY(!Html.contains(u'@'));

    // cleanup() removed the window of the previous row, so the topic has to be shown before
    // Instance() can be used.
    ShowHelpTopic(Topic);
    QCOMPARE(HelpWindow::Instance()->Browser()->documentTitle(), Title);
    QCOMPARE(HelpWindow::Instance()->windowTitle(), Title + u" - Citomat Help"_s);

    // Every link between pages leads to a page that exists.
    static const QRegularExpression Href(u"href=\"([^\"]*)\""_s);
    for (auto M = Href.globalMatch(Html); M.hasNext();) {
        const QUrl Link(M.next().captured(1));
        // A link with a scheme leads out of the help pages. It must be https and is not followed,
        // so the test needs no network.
        if (!Link.scheme().isEmpty()) {
            QVERIFY2(Link.scheme() == u"https"_s, qPrintable(Link.toString()));
            continue;
        }
        const QUrl Target = HelpWindow::TopicUrl(Topic).resolved(Link);
        QVERIFY2(QFile::exists(u":"_s + Target.path()), qPrintable(Link.toString()));
        if (Target.hasFragment()) {
            // Takes the topic number out of the path: /help/1002.html gives 1002.html, then 1002.
            // The text of that page is then searched for the anchor, which may be written as a
            // name or as an id, in double quotes.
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
    // The ampersand and the angle brackets would be read as markup if the folder name went into
    // the page unescaped, and <config> would vanish from the plain text that is checked below.
    P.Vars[u"APPDATA"_s] = Root.filePath(u"R&D <config>"_s);
    P.Vars[u"PROGRAMFILES"_s] = Root.path();

    // Made after the FakePlatform is filled in, so the settings take their folder from the values
    // above and not from the user's real ones. The check of AppData below confirms this before the
    // page is looked at.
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
    // Compares the whole list, so a link opened twice fails as much as one not opened. The check
    // after it makes sure that a link sent to the browser, or refused, leaves the current page in
    // place.
    QCOMPARE(Desktop.Opened, ToBrowser ? QList<QUrl>{QUrl(Link)} : QList<QUrl>{});
    QCOMPARE(HelpWindow::Instance()->Source(), HelpWindow::TopicUrl(ShownAfter.toInt()));
}

// No program for web addresses (the offscreen platform opens nothing): the
// click is answered with a message, not silence.
void TestBasewindows::helpLinkWithoutAProgram() {
    // No UrlRecorder is created here on purpose: its handler would accept the address, and the
    // failure to open it would not happen.
    RecordingMessageSink Messages;
    ShowHelpTopic(1001);
    emit HelpWindow::Instance()->Browser()->anchorClicked(QUrl(u"https://example.org/help"_s));
    QCOMPARE(Messages.Entries.size(), 1);
    QCOMPARE(Messages.Entries[0].Kind, MsgDlgType::mtWarning);
    QCOMPARE(Messages.Entries[0].Text,
             u"The desktop has no program to open https://example.org/help"_s);
}

void TestBasewindows::nameRules_data() {
    QTest::addColumn<QString>("ExeA");
    QTest::addColumn<QString>("UserA");
    QTest::addColumn<QString>("SessionA");
    QTest::addColumn<QString>("ExeB");
    QTest::addColumn<QString>("UserB");
    QTest::addColumn<QString>("SessionB");
    QTest::addColumn<bool>("Same");
    const QString X0 = u"x11::0"_s;
    QTest::newRow("the same file in two folders")
        << u"/opt/a/citomat"_s << u"ann"_s << X0 << u"/home/ann/citomat"_s << u"ann"_s << X0
        << true;
    QTest::newRow("only the part before the first full stop counts")
        << u"/x/Citomat.exe"_s << u"ann"_s << X0 << u"/x/Citomat.old.exe"_s << u"ann"_s << X0
        << true;
    // Both names begin with the same capital, so the row makes no statement about case in the
    // first letter.
    QTest::newRow("letter case after the first letter does not count")
        << u"/x/Citomat"_s << u"ann"_s << X0 << u"/x/CITOMAT"_s << u"ann"_s << X0 << true;
    QTest::newRow("another file name is another program")
        << u"/x/citomat"_s << u"ann"_s << X0 << u"/x/citomat2"_s << u"ann"_s << X0 << false;
    QTest::newRow("another user") << u"/x/citomat"_s << u"ann"_s << X0 << u"/x/citomat"_s
                                  << u"bob"_s << X0 << false;
    QTest::newRow("another desktop session")
        << u"/x/citomat"_s << u"ann"_s << X0 << u"/x/citomat"_s << u"ann"_s << u"x11::1"_s << false;
    // Replacing every unusual character by the same plain one would turn both names into the same
    // text, and two different programs would refuse each other.
    QTest::newRow("names that differ only in unusual characters")
        << u"/x/cit\u00f6mat"_s << u"ann"_s << QString() << u"/x/cit\u00e9mat"_s << u"ann"_s
        << QString() << false;
    // The names differ only in length, 200 against 201 letters, while the result may have at most
    // 48 characters. Cutting them off would make them equal, so the name has to carry something of
    // the whole.
    QTest::newRow("a very long file name")
        << u"/x/"_s + QString(200, u'c') << u"ann"_s << X0 << u"/x/"_s + QString(201, u'c')
        << u"ann"_s << X0 << false;
}

void TestBasewindows::nameRules() {
    QFETCH(QString, ExeA);
    QFETCH(QString, UserA);
    QFETCH(QString, SessionA);
    QFETCH(QString, ExeB);
    QFETCH(QString, UserB);
    QFETCH(QString, SessionB);
    QFETCH(bool, Same);
    const QString A = SingleInstance::NameFor(ExeA, UserA, SessionA);
    const QString B = SingleInstance::NameFor(ExeB, UserB, SessionB);
    QCOMPARE(A == B, Same);
    // The name becomes a file name in the runtime folder: plain, and short enough
    // for a socket address there.
    static const QRegularExpression Plain(u"^[A-Za-z0-9_-]{1,48}$"_s);
    // The long and the accented file names stand in the A columns too, so both pass through this
    // check.
    QVERIFY2(Plain.match(A).hasMatch(), qPrintable(A));
}

void TestBasewindows::sessions_data() {
    // Environments as WAYLAND_DISPLAY, DISPLAY and XDG_SESSION_ID, separated by "|".
    QTest::addColumn<QString>("EnvA");
    QTest::addColumn<QString>("EnvB");
    QTest::addColumn<bool>("Same");
    QTest::newRow("two screens of one display") << u"|:0|"_s << u"|:0.1|"_s << true;
    QTest::newRow("the local display with or without its host")
        << u"|:0|"_s << u"|unix:0|"_s << true;
    QTest::newRow("two displays") << u"|:0|"_s << u"|:1|"_s << false;
    QTest::newRow("a forwarded display is not the local one")
        << u"|localhost:10.0|"_s << u"|:10|"_s << false;
    QTest::newRow("the login session does not split a display") << u"|:0|3"_s << u"|:0|4"_s << true;
    QTest::newRow("Wayland decides over its X server")
        << u"wayland-0|:0|"_s << u"wayland-0|:1|"_s << true;
    QTest::newRow("two Wayland displays") << u"wayland-0||"_s << u"wayland-1||"_s << false;
    QTest::newRow("no display: the login session") << u"||3"_s << u"||4"_s << false;
    QTest::newRow("nothing at all") << u"||"_s << u"||"_s << true;
}

void TestBasewindows::sessions() {
    QFETCH(QString, EnvA);
    QFETCH(QString, EnvB);
    QFETCH(bool, Same);
    const auto Session = [](const QString& Vars) {
        // split() keeps empty parts, so "|:0|" gives an empty text, ":0" and another empty text,
        // and just DISPLAY is set. The order of Names must match the order of the parts in the
        // data rows.
        const QStringList Values = Vars.split(u'|');
        QProcessEnvironment Env;
        const QStringList Names{u"WAYLAND_DISPLAY"_s, u"DISPLAY"_s, u"XDG_SESSION_ID"_s};
        // An empty part leaves the variable out instead of setting it to nothing, since a desktop
        // without Wayland has no such variable.
        for (int I = 0; I < Names.size(); ++I)
            if (!Values.value(I).isEmpty())
                Env.insert(Names.at(I), Values.value(I));
        return SingleInstance::SessionFor(Env);
    };
    const QString A = Session(EnvA);
    QCOMPARE(A == Session(EnvB), Same);
    // An empty session name is reserved for the case where none of the three variables is set. Any
    // other environment must give a text, or it would be taken for the same session as one without
    // a display.
    QCOMPARE(A.isEmpty(), EnvA == u"||"_s);
}

void TestBasewindows::runtimeFolderChoice_data() {
    QTest::addColumn<QString>("Runtime"); // "private", "open", "foreign", "relative" or none
    QTest::addColumn<bool>("ForeignFallback");
    QTest::addColumn<QString>("Expected"); // "runtime", "fallback" or none
    QTest::newRow("the user's private runtime folder") << u"private"_s << false << u"runtime"_s;
    QTest::newRow("a runtime folder open to others") << u"open"_s << false << u"fallback"_s;
    QTest::newRow("a runtime folder of another user") << u"foreign"_s << false << u"fallback"_s;
    QTest::newRow("a relative runtime folder") << u"relative"_s << false << u"fallback"_s;
    QTest::newRow("no runtime folder") << QString() << false << u"fallback"_s;
    QTest::newRow("a fallback of another user is not used") << QString() << true << QString();
}

void TestBasewindows::runtimeFolderChoice() {
#ifdef Q_OS_UNIX
    QFETCH(QString, Runtime);
    QFETCH(bool, ForeignFallback);
    QFETCH(QString, Expected);
    const bool Root = ::geteuid() == 0;
    // Only root may give a folder away, so the rows with another owner are skipped for ordinary
    // users while the remaining rows still run.
    if ((Runtime == u"foreign"_s || ForeignFallback) && !Root)
        QSKIP("Giving a folder to another user needs root");

    QTemporaryDir Work;
    QVERIFY(Work.isValid());
    const QString RuntimeDir = Work.filePath(u"run"_s);
    QVERIFY(QDir().mkpath(RuntimeDir));
    const QByteArray RuntimeNative = QFile::encodeName(RuntimeDir);
    // The mode is set explicitly because mkpath() is subject to the umask of whoever runs the
    // test. 0755 lets others enter the folder, 0700 keeps it to its owner.
    QCOMPARE(::chmod(RuntimeNative.constData(), Runtime == u"open"_s ? 0755 : 0700), 0);
    if (Runtime == u"foreign"_s)
        QCOMPARE(::chown(RuntimeNative.constData(), 65534, 65534), 0);

    const QString OldCache = qEnvironmentVariable("XDG_CACHE_HOME");
    const bool HadCache = qEnvironmentVariableIsSet("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(Work.filePath(u"cache"_s)));
    const QString Fallback = RuntimeFolder::FallbackPath();
    // Checked before anything is created or given to another owner at this path, so the steps
    // below cannot touch the cache folder of the user who runs the test.
    QVERIFY(Fallback.startsWith(Work.filePath(u"cache/"_s)));
    if (ForeignFallback) {
        // Put there by someone else, looking just right otherwise.
        QVERIFY(QDir().mkpath(Fallback));
        QCOMPARE(::chmod(QFile::encodeName(Fallback).constData(), 0700), 0);
        QCOMPARE(::chown(QFile::encodeName(Fallback).constData(), 65534, 65534), 0);
    }

    QString Found;
    QString Problem;
    {
        const RuntimeDirScope Scope(Runtime.isEmpty()          ? QString()
                                    : Runtime == u"relative"_s ? u"run"_s
                                                               : RuntimeDir);
        // The scope can only set the variable, and set to nothing is not the same as absent.
        // Removing it here is harmless, because the scope restores the earlier state in either
        // case.
        if (Runtime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        Found = RuntimeFolder::Find(&Problem);
        if (Expected.isEmpty()) {
            // Nowhere safe to meet: the start is not refused, and claims nothing.
            SingleInstance Claim;
            // Registered before the claim because the warning comes during the call. Qt Test fails
            // the test when the expected warning does not appear, so this is a check as well as a
            // filter.
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(u"^Single-instance check unavailable: "_s));
            // The two results mean different things: Claim() answers whether the program may run,
            // IsPrimary() whether it holds the name. Without a usable folder the first is true and
            // the second false.
            QVERIFY(Claim.Claim(UniqueName("nowhere")));
            QVERIFY(!Claim.IsPrimary());
        }
    }
    // Restored before the checks below, because a failing QCOMPARE returns from the function at
    // once and would leave the changed variable to the tests that follow.
    if (HadCache)
        qputenv("XDG_CACHE_HOME", QFile::encodeName(OldCache));
    else
        qunsetenv("XDG_CACHE_HOME");

    if (Expected == u"runtime"_s) {
        QCOMPARE(Found, RuntimeDir);
    } else if (Expected == u"fallback"_s) {
        QCOMPARE(Found, Fallback);
        struct stat St {};
        // lstat() looks at the entry itself, so a symbolic link to a fitting folder would be
        // reported as the link it is. The mask then leaves just the permission bits of the mode.
        QCOMPARE(::lstat(QFile::encodeName(Fallback).constData(), &St), 0);
        QCOMPARE(St.st_mode & 0777, 0700u);
        QCOMPARE(St.st_uid, ::geteuid());
    } else {
        QVERIFY(Found.isEmpty());
        QVERIFY2(Problem.contains(Fallback), qPrintable(Problem));
    }
#else
    QSKIP("Folder owners and modes are checked on Unix");
#endif
}

void TestBasewindows::secondClaimIsRefusedAndRaisesTheFirst() {
    const QString Name = UniqueName("claim");
    SingleInstance First;
    // The spy is connected before the claim, so that no request arriving right after it can be
    // missed.
    QSignalSpy Raised(&First, &SingleInstance::RaiseRequested);
    QVERIFY(First.Claim(Name));
    QVERIFY(First.IsPrimary());

    SingleInstance Second;
    QVERIFY(!Second.Claim(Name));
    QVERIFY(!Second.IsPrimary());
    QVERIFY(Second.RequestRaise());
    // The request travels through a socket and is noticed when the event loop runs, so the count
    // is awaited instead of read at once.
    QTRY_COMPARE(Raised.count(), 1);

    SingleInstance Other;
    QVERIFY(Other.Claim(UniqueName("other")));
    QVERIFY(Other.IsPrimary());
    QVERIFY(!Other.RequestRaise()); // nobody to ask: it is the first copy itself
    QCOMPARE(Raised.count(), 1);
}

void TestBasewindows::otherRuntimeFolderRunsAlongside() {
    // The same program, user and display, seen from two logins with their own
    // runtime folders.
    const QString Name = UniqueName("elsewhere");
    SingleInstance Here;
    QSignalSpy RaisedHere(&Here, &SingleInstance::RaiseRequested);
    QVERIFY(Here.Claim(Name));

    QTemporaryDir OtherFolder;
    QVERIFY(OtherFolder.isValid());
    // Set after Here has claimed, so the two claims use the same name in different folders. It is
    // declared before There and Later, so both are destroyed while the variable still points at
    // their folder, and the folder is removed last.
    const RuntimeDirScope Scope(OtherFolder.path());
    SingleInstance There;
    QSignalSpy RaisedThere(&There, &SingleInstance::RaiseRequested);
    QVERIFY(There.Claim(Name));
    QVERIFY(There.IsPrimary());
    QVERIFY(Here.IsPrimary());

    // Made while the second folder is in force, so it meets There. The zero count for Here shows
    // that the request did not cross over into the other folder.
    SingleInstance Later;
    QVERIFY(!Later.Claim(Name));
    QVERIFY(Later.RequestRaise());
    QTRY_COMPARE(RaisedThere.count(), 1);
    QCOMPARE(RaisedHere.count(), 0);
}

void TestBasewindows::staleNameIsRecovered() {
#ifdef Q_OS_UNIX
    const QString Name = UniqueName("stale");
    const QString Path = SingleInstance::SocketPathFor(Name);
    // Makes sure the path lies in the test's own folder before a file is left there.
    QVERIFY(Path.startsWith(FRuntime.path() + u'/'));
    QVERIFY(LeaveStaleSocket(Path));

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
#ifdef Q_OS_UNIX
    const QString Name = UniqueName("stray");
    SingleInstance First;
    QSignalSpy Raised(&First, &SingleInstance::RaiseRequested);
    QVERIFY(First.Claim(Name));

    const int Stray = ConnectTo(SingleInstance::SocketPathFor(Name));
    QVERIFY(Stray >= 0);
    // A long run without a line end, followed by two near misses: the word with a letter added,
    // and the word in capitals. Searching the data for the word, or ignoring case, would wrongly
    // bring the window forward.
    const QByteArray Junk = QByteArray(4096, 'x') + "raisex\nRAISE\n";
    ::send(Stray, Junk.constData(), size_t(Junk.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    QTRY_VERIFY(PeerClosed(Stray)); // dropped
    ::close(Stray);
    QCOMPARE(Raised.count(), 0);

    // After dropping the stray connection the first copy must still refuse later starts and hear
    // their requests.
    SingleInstance Second;
    QVERIFY(!Second.Claim(Name));
    QVERIFY(Second.RequestRaise());
    QTRY_COMPARE(Raised.count(), 1);
#else
    QSKIP("Raw socket access is written for Unix");
#endif
}

void TestBasewindows::anotherUserIsNotHeard() {
#ifdef Q_OS_UNIX
    if (::geteuid() != 0)
        QSKIP("Speaking as another user needs root");
    QTemporaryDir Folder;
    QVERIFY(Folder.isValid());
    const RuntimeDirScope Scope(Folder.path());
    const QString Name = UniqueName("foreign");
    SingleInstance First;
    QSignalSpy Raised(&First, &SingleInstance::RaiseRequested);
    QVERIFY(First.Claim(Name));

    // Opened up after the claim, as a careless change of modes would.
    const QByteArray Path = QFile::encodeName(SingleInstance::SocketPathFor(Name));
    // Both the folder and the socket are opened up, so that the other user gets as far as
    // connecting. What has to turn the request away is then the check of who is speaking, not the
    // file modes.
    QCOMPARE(::chmod(QFile::encodeName(Folder.path()).constData(), 0755), 0);
    QCOMPARE(::chmod(Path.constData(), 0777), 0);
    sockaddr_un Addr{};
    Addr.sun_family = AF_UNIX;
    std::memcpy(Addr.sun_path, Path.constData(), size_t(Path.size()));

    // The child only makes system calls: it speaks as nobody and reports 0 when
    // the first copy hangs up on it.
    const pid_t Child = ::fork();
    QVERIFY(Child >= 0);
    // The child shares copies of the parent's Qt objects after the fork. It must leave through
    // _exit(), which runs no destructors and no exit handlers, or it would clean up things that
    // belong to the parent.
    if (Child == 0) {
        // The group is changed first, because after setuid() the process is no longer root and may
        // not change its group any more.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(10);
        const int Fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(Fd, reinterpret_cast<sockaddr*>(&Addr), sizeof(Addr)) != 0)
            ::_exit(11);
        // Without a limit the child would hang in recv() if the first copy kept the connection
        // open. After 3 seconds recv() fails with EAGAIN instead, and the child reports 12.
        const timeval Patience{3, 0};
        ::setsockopt(Fd, SOL_SOCKET, SO_RCVTIMEO, &Patience, sizeof(Patience));
        ::send(Fd, RaiseLine, sizeof(RaiseLine) - 1, MSG_NOSIGNAL);
        char C;
        // Code 0 means the connection was closed or reset from the other side. 10 means the user
        // could not be changed and 11 that the connection failed, so a setup problem is not taken
        // for a refusal.
        const ssize_t N = ::recv(Fd, &C, 1, 0);
        ::_exit(N == 0 || (N < 0 && errno == ECONNRESET) ? 0 : 12);
    }
    int Status = -1;
    // Reaped once only, so not inside a retrying check.
    pid_t Reaped = 0;
    // Allows about 10 seconds, 200 rounds of 50 ms, well over the child's own 3. qWait() runs the
    // event loop between the rounds, which the first copy needs to notice the connection and hang
    // up. A blocking waitpid() would stop both.
    for (int I = 0; I < 200 && Reaped == 0; ++I) {
        Reaped = ::waitpid(Child, &Status, WNOHANG);
        if (Reaped == 0)
            QTest::qWait(50);
    }
    QCOMPARE(Reaped, Child);
    QVERIFY(WIFEXITED(Status));
    QCOMPARE(WEXITSTATUS(Status), 0);
    // Leaves time for a request that was accepted late, so that the zero count below means
    // something.
    QTest::qWait(100);
    QCOMPARE(Raised.count(), 0);
#else
    QSKIP("Peer credentials are checked on Unix");
#endif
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
    // The box is returned because it is what the user has to answer, but its minimised parent must
    // come back as well.
    QCOMPARE(SingleInstance::RaiseActiveWindow(), &Box);
    QVERIFY(!W.isMinimized());
    QVERIFY(Box.isVisible());
}

void TestBasewindows::moduleRefusesWhileAnotherCopyRuns() {
    SingleInstance OtherCopy;
    QSignalSpy Raised(&OtherCopy, &SingleInstance::RaiseRequested);
    QVERIFY(OtherCopy.Claim(SingleInstance::DefaultName()));

    // Takes the spy on the other copy, so it can note whether the raise request arrived before or
    // after the message.
    OrderSink Messages(Raised);
    QList<int> ExitCodes;
    qsizetype MessagesAtExit = -1;
    // The hook takes the place of ending the process, which would end the test run here. It notes
    // how many messages existed at that moment: 1 means the user was told before the exit. The
    // previous hook is put back after the module is gone.
    const ProgramModule::ExitHookFn Previous = ProgramModule::SetExitHook([&](int Code) {
        ExitCodes.append(Code);
        MessagesAtExit = Messages.Entries.size();
    });
    {
        SettingsModule Module;
        // With the hook in place the constructor returns even though the start was refused. The
        // module must then hold no settings and must not offer any to others.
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
    // The message comes first and the request to raise follows it, so the first copy's window does
    // not come forward while the message is still to be read. The last check waits for that later
    // request.
    QCOMPARE(Messages.RaisesBeforeMessage, 0);
    QTRY_COMPARE(Raised.count(), 1);
}

void TestBasewindows::modulesOfOneProcessShareTheClaim() {
    RecordingMessageSink Messages;
    {
        SettingsModule First;
        QVERIFY(!First.Refused());
        QVERIFY(First.HasSettings());
        // The shared settings belong to the newest living module: Second takes them over while it
        // exists, First gets them back when Second is gone, and after the last module the pointer
        // is null.
        QCOMPARE(SettingsModule::SharedSettings(), &First.Settings());
        {
            // The same process is the same copy, however many modules it makes.
            SettingsModule Second;
            QVERIFY(!Second.Refused());
            QCOMPARE(SettingsModule::SharedSettings(), &Second.Settings());
        }
        QCOMPARE(SettingsModule::SharedSettings(), &First.Settings());

        // A claim made directly, outside the modules, is refused even in this same process. The
        // sharing is therefore done by the modules and not by the process id.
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
        // The file name decides the claim's name, so the renamed copy counts as another program.
        // QFile::copy() also copies the permissions, so the copy can be executed.
        const QString Copy = Dir.filePath(u"tst_basewindows_renamed"_s);
        QVERIFY(QFile::copy(Program, Copy));
        Program = Copy;
    }
    QProcess Second;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QString::fromLatin1(SecondCopyVar), u"1"_s);
    Second.setProcessEnvironment(Env);
    Second.start(Program, {});
    // Waiting this way does not run the event loop, so the first copy's window cannot be expected
    // to have come back when it returns. The check at the end therefore keeps trying while events
    // are handled.
    QVERIFY(Second.waitForFinished(60000));
    const QString Out = QString::fromUtf8(Second.readAllStandardOutput());
    const QString Err = QString::fromUtf8(Second.readAllStandardError());
    QCOMPARE(Second.exitStatus(), QProcess::NormalExit);

    if (Renamed) {
        QCOMPARE(Second.exitCode(), 3);
        QVERIFY2(Out.contains(QString::fromLatin1(StartedMark)), qPrintable(Out + Err));
        QVERIFY(!Err.contains(AlreadyRunning));
        // Gives a raise request time to arrive before the window is checked, since a wrong one
        // would come with a delay.
        QTest::qWait(200);
        QVERIFY(W.isMinimized());
    } else {
        QVERIFY2(Second.exitCode() == 0, qPrintable(Out + Err));
        // The child has no recording sink, so its message appears on standard error with the kind
        // of message in front.
        QVERIFY2(Err.contains(u"Error: "_s + AlreadyRunning), qPrintable(Err));
        QVERIFY2(!Out.contains(QString::fromLatin1(StartedMark)), qPrintable(Out));
        QTRY_VERIFY(!W.isMinimized());
    }
    QVERIFY(Messages.Entries.isEmpty()); // the first copy says nothing
}

void TestBasewindows::simultaneousStartsLeaveOneCopy_data() {
    QTest::addColumn<bool>("Stale");
    QTest::newRow("a clean runtime folder") << false;
    QTest::newRow("a socket left by a crashed copy") << true;
}

void TestBasewindows::simultaneousStartsLeaveOneCopy() {
#ifdef Q_OS_UNIX
    QFETCH(bool, Stale);
    // The starts meet in a runtime folder of their own.
    QTemporaryDir Folder;
    QVERIFY(Folder.isValid());
    const RuntimeDirScope Scope(Folder.path());
    if (Stale)
        QVERIFY(LeaveStaleSocket(SingleInstance::SocketPathFor(SingleInstance::DefaultName())));

    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QString::fromLatin1(RacingCopyVar), u"1"_s);
    constexpr int Copies = 4;
    // QProcess can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> Starts;
    for (int I = 0; I < Copies; ++I) {
        Starts.push_back(std::make_unique<QProcess>());
        Starts.back()->setProcessEnvironment(Env);
        Starts.back()->start(QCoreApplication::applicationFilePath(), {});
    }
    // All copies must have reported ready before the first one gets its word. Otherwise the
    // differing start-up times would spread the claims out, and there would be no race to test.
    for (auto& P : Starts) {
        QVERIFY(P->waitForStarted(30000));
        while (!P->canReadLine())
            QVERIFY2(P->waitForReadyRead(30000), P->readAllStandardError().constData());
        QCOMPARE(P->readLine(), QByteArray("ready\n"));
    }
    // The word reaches every copy within the same moment.
    for (auto& P : Starts)
        P->write("go\n");
    for (auto& P : Starts)
        P->waitForBytesWritten(5000);

    // The refused ones end by themselves; the one that runs holds on.
    QProcess* Running = nullptr;
    int Refused = 0;
    QDeadlineTimer Deadline(60000);
    // Ends when every copy is accounted for, here 3 refused and 1 running, or after 60 seconds. If
    // the time runs out, the two checks after the loop fail.
    while (Refused + (Running ? 1 : 0) < Copies && !Deadline.hasExpired()) {
        for (auto& P : Starts) {
            // The property marks a refused copy that has been counted, so the next round does not
            // count it again.
            if (P.get() == Running || P->property("counted").toBool())
                continue;
            if (P->state() == QProcess::NotRunning) {
                QCOMPARE(P->exitCode(), 0);
                QVERIFY(P->readAllStandardError().contains(AlreadyRunning.toUtf8()));
                P->setProperty("counted", true);
                ++Refused;
            } else if (P->canReadLine() || P->waitForReadyRead(10)) {
                if (P->canReadLine()) {
                    QVERIFY2(!Running, "two copies run at once");
                    QVERIFY(P->readLine().startsWith("running"));
                    Running = P.get();
                }
            }
        }
    }
    QVERIFY(Running);
    QCOMPARE(Refused, Copies - 1);
    // Closing the copy's input ends its reading loop. It then releases the module and leaves with
    // 3, the code of a start that was allowed to run.
    Running->closeWriteChannel();
    QVERIFY(Running->waitForFinished(30000));
    QCOMPARE(Running->exitCode(), 3);
    // The copy that ran leaves nothing in the way of the next.
    QVERIFY(!QFile::exists(SingleInstance::SocketPathFor(SingleInstance::DefaultName())));
#else
    QSKIP("Written for Unix processes");
#endif
}

void TestBasewindows::killedCopyDoesNotBlockTheNext() {
#ifdef Q_OS_UNIX
    QTemporaryDir Folder;
    QVERIFY(Folder.isValid());
    const RuntimeDirScope Scope(Folder.path());
    const QString Name = SingleInstance::DefaultName();

    // A copy that has started a program of its own, then is killed.
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QString::fromLatin1(RacingCopyVar), u"1"_s);
    Env.insert(QString::fromLatin1(HelperVar), u"1"_s);
    QProcess Copy;
    Copy.setProcessEnvironment(Env);
    Copy.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(Copy.waitForStarted(30000));
    // Sent without waiting for "ready": the pipe keeps the word until the copy reads it. The text
    // collected below therefore begins with the ready line and holds the running line after it.
    Copy.write("go\n");
    QByteArray Said;
    while (!Said.contains("running ")) {
        QVERIFY2(Copy.waitForReadyRead(30000), Copy.readAllStandardError().constData());
        Said += Copy.readAll();
    }
    // Skips the 8 characters of "running " and reads the number after them: "running 4242" gives
    // 4242. A 0 would mean that no helper was started, and the test would prove nothing.
    const qint64 Helper = Said.mid(Said.indexOf("running ") + 8).trimmed().toLongLong();
    QVERIFY(Helper > 0);
    {
        SingleInstance WhileItRuns;
        QVERIFY(!WhileItRuns.Claim(Name));
    }
    // On Unix this is SIGKILL, so no destructor runs and the socket file stays behind, as the
    // check below confirms. The helper is still alive at this point.
    Copy.kill();
    QVERIFY(Copy.waitForFinished(30000));
    QVERIFY(QFile::exists(SingleInstance::SocketPathFor(Name))); // left behind

    SingleInstance Next;
    QSignalSpy Raised(&Next, &SingleInstance::RaiseRequested);
    // The results are stored first and checked after the helper has been killed. A failing QVERIFY
    // returns at once and would leave the helper running for the rest of its minute.
    const bool Claimed = Next.Claim(Name);
    const bool Primary = Next.IsPrimary();
    ::kill(pid_t(Helper), SIGKILL);
    QVERIFY(Claimed);
    // Fails if the helper inherited whatever holds the claim, because that would then live on in
    // the helper after the copy itself is dead.
    QVERIFY2(Primary, "the killed copy's program keeps the claim");
    SingleInstance Later;
    QVERIFY(!Later.Claim(Name));
    QVERIFY(Later.RequestRaise());
    QTRY_COMPARE(Raised.count(), 1);
#else
    QSKIP("Written for Unix processes");
#endif
}

// Creates the QApplication that the windows need and then the test object. The moc file is
// included below because the classes with Q_OBJECT are defined in this source file and not in a
// header.
QTEST_MAIN(TestBasewindows)
#include "tst_basewindows.moc"
