// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window end to end: start-up settings, Create/copy, Clear, Import,
// the Created tab, and the settings written at exit.
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "base/MessageSink.h"
#include "citation/AuthorTable.h"
#include "created/CreatedPage.h"
#include "files/UserIniFile.h"
#include "frames/BookFrame.h"
#include "frames/JournalFrame.h"
#include "frames/WebFrame.h"
#include "reliability/TempUser.h"
#include "store/TemplateStore.h"
#include "support/FakePlatform.h"
#include "support/RecordingMessageSink.h"
#include "widgets/AuthorGrid.h"
#include "widgets/Mnemonics.h"
#include "widgets/RequiredLineEdit.h"
#include "windows/MainWindow.h"
#include <QImage>
#include <QPalette>

using namespace Qt::StringLiterals;

namespace {

// A new user of a portable copy kept in a temporary folder: settings, template
// file and Created page all land in <root>/alice/.
struct TestUser : TempUser {
    // Puts Text in place as the user's settings file, replacing what was there, since WriteOnly
    // empties an existing file. The tests call it before they build the window, which reads its
    // settings as it starts.
    void WriteSettings(const QByteArray& Text) const {
        // QFile::open makes no folders, so the folder has to exist first. mkpath also succeeds
        // when it is already there.
        QDir().mkpath(Root.filePath(u"alice"_s));
        QFile F(File(u"citomat.ini"_s));
        F.open(QIODevice::WriteOnly);
        F.write(Text);
    }
    // Opens the file anew on each call, so the answer is what stands on disk and not what a window
    // still holds. A missing key gives "?", which no expected value equals.
    QString ReadSetting(const QString& Key) const {
        return TypedIniFile(File(u"citomat.ini"_s)).ReadString(u"Options"_s, Key, u"?"_s);
    }
};

// Finds the box by object name anywhere below Window and sends real key events, so whatever
// listens to typing reacts as it does for a user. The box is not emptied first. A box that is not
// found fails the test, but QVERIFY2 returns only from this helper, so the caller runs on.
void Type(QWidget* Window, const char* Name, const QString& Text) {
    auto* Edit = Window->findChild<QLineEdit*>(QString::fromLatin1(Name));
    QVERIFY2(Edit, Name);
    Edit->setFocus();
    QTest::keyClicks(Edit, Text);
}

} // namespace

// The tests share no user, store or window: each builds its own, in the order user, store, window.
// Locals are destroyed in reverse, so the window goes first, while the folder it writes its
// settings to and the store it refers to still exist. Tests that look at the written settings end
// the window's life with an inner block.
class TestMainwindow : public QObject {
    Q_OBJECT

public slots:
    // Called by QDesktopServices by name, with the address it was asked to open; no browser
    // starts. It has to be a slot, and a public one, because Qt Test runs the private slots as
    // tests.
    void captureUrl(const QUrl& Url) { FOpened << Url; }

private slots:
    void startLanguage_data();
    void startLanguage();
    void createCopy_data();
    void createCopy();
    void failedCreateChangesNothing();
    void tabPastOpen();
    void clearActsOnOneTab();
    void bottomBarHiddenOnCreatedTab();
    void importIntoItsTab();
    void settingsSurviveARestart();
    void readOnlySettings_data();
    void readOnlySettings();
    void wikiHelpOpensOnlyWebAddresses_data();
    void wikiHelpOpensOnlyWebAddresses();
    void commandKeys_data();
    void commandKeys();
    void mnemonicsAndNames();
    void laterPagesFollowTheLanguage_data();
    void laterPagesFollowTheLanguage();
    void paletteColours_data();
    void paletteColours();

private:
    // Lives as long as the test object, across data rows, so a test that uses it has to clear it
    // first.
    QList<QUrl> FOpened;
};

// An empty settings value means that no file is written, as at a first start; the interface
// language then decides. Japanese gives 1, the same entry as English. A stored number goes before
// the interface language and is brought into the range 0 to 13.
void TestMainwindow::startLanguage_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("interface");
    QTest::addColumn<int>("expected");
    QTest::newRow("English interface") << QByteArray() << int(QLocale::English) << 1;
    QTest::newRow("German interface") << QByteArray() << int(QLocale::German) << 0;
    QTest::newRow("Portuguese interface") << QByteArray() << int(QLocale::Portuguese) << 5;
    QTest::newRow("Japanese interface") << QByteArray() << int(QLocale::Japanese) << 1;
    // The German interface alone would give 0, so 13 shows that the stored 99 was used, cut to the
    // last of the 14 entries.
    QTest::newRow("stored 99") << QByteArray("[Options]\nLanguage=99\n") << int(QLocale::German)
                               << 13;
    QTest::newRow("stored -3") << QByteArray("[Options]\nLanguage=-3\n") << int(QLocale::German)
                               << 0;
    // 3 lies in the range and is taken as it stands, although the German interface would give 0.
    QTest::newRow("stored 3") << QByteArray("[Options]\nLanguage=3\n") << int(QLocale::German) << 3;
}

void TestMainwindow::startLanguage() {
    QFETCH(QByteArray, settings);
    QFETCH(int, interface);
    QFETCH(int, expected);
    TestUser User;
    // Set before the window exists, because the window picks its language while it is being built.
    User.P.Language = QLocale::Language(interface);
    if (!settings.isEmpty())
        User.WriteSettings(settings);
    RecordingMessageSink Messages;
    TemplateStore Store;
    {
        // The block ends the window before the settings file is read below: the language is
        // written when the window goes, without a call to close().
        MainWindow Window(Store);
        QCOMPARE(Window.CB_Language->count(), 14);
        QCOMPARE(Window.CB_Language->currentIndex(), expected);
        QCOMPARE(Store.Lang(), expected);
        QCOMPARE(Window.Tabs->currentIndex(), 0);
        // No row stores these options, so the three checks here are on the defaults: reference
        // tag, minimizing after a copy and automatic save are on.
        QVERIFY(Window.CB_Ref->isChecked());
        QVERIFY(Window.MI_F_MinimizeAfterCopy->isChecked());
        QVERIFY(Window.CreatedFrame->CB_AutoSave->isChecked());
        QCOMPARE(Window.CreatedFrame->FileName(), User.File(u"Save.txt"_s));
    }
    // The corrected value is what gets stored: the row that began with Language=99 leaves 13 in
    // the file.
    QCOMPARE(User.ReadSetting(u"Language"_s), QString::number(expected));
    QVERIFY(Messages.Entries.isEmpty());
}

// The Created page and the clipboard can differ. With a name, the page gets the full reference, a
// CR LF and the short form that reuses the name, while the clipboard gets the full reference
// alone.
void TestMainwindow::createCopy_data() {
    QTest::addColumn<bool>("withRef");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("clipboard");
    const QString Cite = u"{{cite web |url=http://x.org |title=T }}"_s;
    QTest::newRow("named reference")
        << true << u"a b"_s << u"<ref name=\"a b\">"_s + Cite + u"</ref>\r\n<ref name=\"a b\" />"_s
        << u"<ref name=\"a b\">"_s + Cite + u"</ref>"_s;
    // Without a name there is nothing to refer back to, so page and clipboard hold the same single
    // reference.
    QTest::newRow("reference without a name")
        << true << QString() << u"<ref>"_s + Cite + u"</ref>"_s << u"<ref>"_s + Cite + u"</ref>"_s;
    // The name "kept" shows up in neither text, as a name belongs to the tag; the page adds a CR
    // LF after the bare citation.
    QTest::newRow("no reference tag") << false << u"kept"_s << Cite + u"\r\n"_s << Cite;
}

void TestMainwindow::createCopy() {
    QFETCH(bool, withRef);
    QFETCH(QString, name);
    QFETCH(QString, page);
    QFETCH(QString, clipboard);
    TestUser User;
    // Language 1 gives the "cite web" template that the rows expect. MinimizeAfterCopy is on by
    // default, so it is switched off to keep the window up after Create/copy.
    User.WriteSettings("[Options]\nLanguage=1\nMinimizeAfterCopy=0\n");
    RecordingMessageSink Messages;
    TemplateStore Store;
    MainWindow Window(Store);
    Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Window));
    Type(Window.CitationPage(ckWeb), "E_url", u"http://x.org"_s);
    Type(Window.CitationPage(ckWeb), "E_title", u"T"_s);
    Window.E_Name->setText(name);
    // A check box reacts only on its indicator and caption. A click defaults to the widget's
    // centre, which can miss both when the box is wider than its caption, so the click goes near
    // the left edge at half height.
    if (!withRef)
        QTest::mouseClick(Window.CB_Ref, Qt::LeftButton, {},
                          QPoint(5, Window.CB_Ref->height() / 2));
    // The check box has to reach the store's WithRef and the name box together; without the tag a
    // name has no use, so its box is disabled.
    QCOMPARE(Store.WithRef, withRef);
    QCOMPARE(Window.E_Name->isEnabled(), withRef);
    // The preview showed, as it was typed, what Create/copy then writes.
    QCOMPARE(Window.E_Preview->toPlainText(), clipboard);
    QTest::mouseClick(Window.B_Create, Qt::LeftButton);
    QCOMPARE(Window.CreatedFrame->Text(), page);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QVERIFY(!Window.isMinimized());
    QCOMPARE(Window.E_Name->text(), name); // kept, even while disabled
    QVERIFY(Messages.Entries.isEmpty());
}

void TestMainwindow::failedCreateChangesNothing() {
    TestUser User;
    RecordingMessageSink Messages;
    TemplateStore Store;
    MainWindow Window(Store);
    Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Window));
    // A known text on the clipboard, so that a copy made in spite of the failure would show.
    QGuiApplication::clipboard()->setText(u"before"_s);
    Type(Window.CitationPage(ckWeb), "E_title", u"T"_s); // the web URL is required
    QTest::mouseClick(Window.B_Create, Qt::LeftButton);
    QCOMPARE(Window.CreatedFrame->Text(), QString());
    QCOMPARE(QGuiApplication::clipboard()->text(), u"before"_s);
    // Exactly one message: the refusal is reported, and no second complaint follows it.
    QCOMPARE(Messages.Entries.size(), 1);
    QVERIFY(Messages.Entries.first().Text.contains(u"needs something written"_s));
}

// Tab after the address goes to the title, past Open: Return there never
// opens the browser.
void TestMainwindow::tabPastOpen() {
    TestUser User;
    RecordingMessageSink Messages;
    TemplateStore Store;
    MainWindow Window(Store);
    Window.show();
    // QApplication::focusWidget() is null while no window of the application is active, so being
    // exposed is not enough here.
    QApplication::setActiveWindow(&Window);
    QVERIFY(QTest::qWaitForWindowActive(&Window));
    Type(Window.CitationPage(ckWeb), "E_url", u"http://x.org"_s);
    // Tab passes over a disabled button in any case. Only with Open enabled does the next step
    // show that the tab order itself leaves it out.
    QVERIFY(Window.CitationPage(ckWeb)->B_Open->isEnabled());
    // Type left the keyboard in the address box, so this Tab starts from there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), u"E_title"_s);
}

// Fills the web page, the journal page, the Created page and the name box, then clears with the
// journal tab in front. The journal page and the name are emptied; the web page and the Created
// page keep their text.
void TestMainwindow::clearActsOnOneTab() {
    TestUser User;
    RecordingMessageSink Messages;
    TemplateStore Store;
    MainWindow Window(Store);
    Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Window));
    Type(Window.CitationPage(ckWeb), "E_url", u"http://web.org"_s);
    Window.Tabs->setCurrentIndex(1);
    auto* JournalTitle = Window.CitationPage(ckJournal)->findChild<QLineEdit*>(u"E_title"_s);
    JournalTitle->setText(u"Journal title"_s);
    Window.CreatedFrame->AppendLine(u"line"_s);
    Window.E_Name->setText(u"n"_s);
    QTest::mouseClick(Window.B_Clear, Qt::LeftButton);
    QCOMPARE(JournalTitle->text(), QString());
    QCOMPARE(Window.E_Name->text(), QString());
    QCOMPARE(Window.CitationPage(ckWeb)->findChild<QLineEdit*>(u"E_url"_s)->text(),
             u"http://web.org"_s);
    QCOMPARE(Window.CreatedFrame->Text(), u"line"_s);
}

void TestMainwindow::bottomBarHiddenOnCreatedTab() {
    TestUser User;
    TemplateStore Store;
    MainWindow Window(Store);
    Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Window));
    QVERIFY(Window.P_Top->isVisible());
    // Tab 4 is the Created page; the citation pages come before it. Going back to tab 2 checks
    // that the bar returns and is not just hidden for good.
    Window.Tabs->setCurrentIndex(4);
    QVERIFY(!Window.P_Top->isVisible());
    Window.Tabs->setCurrentIndex(2);
    QVERIFY(Window.P_Top->isVisible());
}

void TestMainwindow::importIntoItsTab() {
    TestUser User;
    RecordingMessageSink Messages;
    TemplateStore Store;
    MainWindow Window(Store);
    Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Window));
    // The citation is made awkward on purpose: a line break before the first parameter, a last3
    // without a last2, and a parameter the template does not know.
    QGuiApplication::clipboard()->setText(
        u"<ref name=\"Smith 2001\">{{cite book\n|title=Iliad|last=Smith|first=J|last3=Roe"
        u"|bogus=PDF|month=March}}</ref>"_s);
    // BuiltPage only tells whether the page exists, while CitationPage builds it when needed.
    // Asking CitationPage here would take away the case under test.
    QVERIFY(!Window.BuiltPage(ckBook)); // the page is built by the import
    QTest::mouseClick(Window.B_Import, Qt::LeftButton);
    QCOMPARE(Window.Tabs->currentIndex(), 2);
    QCOMPARE(Window.E_Name->text(), u"Smith 2001"_s);
    QCOMPARE(Window.CitationPage(ckBook)->findChild<QLineEdit*>(u"E_title"_s)->text(), u"Iliad"_s);
    QCOMPARE(Window.CitationPage(ckBook)->findChild<QLineEdit*>(u"E_month"_s)->text(), u"March"_s);
    // last3 has to land in the third row, so the missing second author still takes up a row: three
    // rows and the empty one make 4.
    QCOMPARE(Window.CitationPage(ckBook)->Authors->RecordCount(), 4); // rows 1-3 and an empty one
    QCOMPARE(Messages.Entries.size(), 1);
    QCOMPARE(Messages.Entries.first().Kind, MsgDlgType::mtWarning);
    // The known values are filled in even so; only the unknown parameter is listed, with its value
    // so that the user can place it by hand.
    QCOMPARE(Messages.Entries.first().Text, u"Not found:\r\nbogus = PDF"_s);

    // Text that is no citation changes nothing and says nothing.
    QGuiApplication::clipboard()->setText(u"just words"_s);
    QTest::mouseClick(Window.B_Import, Qt::LeftButton);
    QCOMPARE(Window.Tabs->currentIndex(), 2);
    QCOMPARE(Messages.Entries.size(), 1);

    // A citation of the page already shown, whose name differs from the one
    // in the box: every value reaches its box (the name's change once made
    // the preview read the old boxes back over the values just read).
    QGuiApplication::clipboard()->setText(u"{{cite book |title=Odyssey |publisher=P }}"_s);
    QTest::mouseClick(Window.B_Import, Qt::LeftButton);
    // The new citation has no ref tag, so the name of the earlier import must not stay behind and
    // be attached to it.
    QCOMPARE(Window.E_Name->text(), QString());
    QCOMPARE(Window.CitationPage(ckBook)->findChild<QLineEdit*>(u"E_title"_s)->text(),
             u"Odyssey"_s);
    QCOMPARE(Window.CitationPage(ckBook)->findChild<QLineEdit*>(u"E_publisher"_s)->text(), u"P"_s);
    QCOMPARE(Messages.Entries.size(), 1);
}

// Four windows run one after the other over the same folder. The first makes the changes, the
// second leaves the book page unbuilt, the third checks what was kept, and the last starts with
// automatic save off. Each must be gone before the next begins, because the settings pass between
// them through the file.
void TestMainwindow::settingsSurviveARestart() {
    TestUser User;
    RecordingMessageSink Messages;
    {
        TemplateStore Store;
        MainWindow Window(Store);
        Window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Window));
        Window.CB_Language->setCurrentIndex(3);
        // Setting the index from code does not send activated(), the combo box's signal for a
        // user's choice, so the test applies the choice itself.
        Window.selectLanguage();
        Window.CreatedFrame->AppendLine(u"{{Lien web |titre=T }}"_s);
        // The page has to be in front for the click on its More button, and showing it builds it.
        Window.Tabs->setCurrentIndex(ckBook);
        QTest::mouseClick(Window.CitationPage(ckBook)->B_More, Qt::LeftButton);
        Window.move(40, 30);
        QVERIFY(Window.windowFlags() & Qt::WindowStaysOnTopHint); // on until chosen off
        Window.MI_F_StayOnTop->trigger();
        QVERIFY(!(Window.windowFlags() & Qt::WindowStaysOnTopHint));
        // Qt hides a window when its flags are changed, so it has to be shown again after the
        // switch; without that, turning the option off would make the window vanish.
        QVERIFY(Window.isVisible());
        QVERIFY(Window.close());
    }
    QVERIFY(QFile::exists(User.File(u"Save.txt"_s)));
    {
        // A page never shown in a run keeps what the settings said of it.
        TemplateStore Store;
        // This run ends without the book page having been built, so there is no page to ask for
        // its More state. The state stored by the first run must not be overwritten then; the
        // third run looks for it.
        MainWindow Window(Store);
        QVERIFY(Window.BuiltPage(ckWeb));
        QVERIFY(!Window.BuiltPage(ckBook));
    }
    {
        TemplateStore Store;
        MainWindow Window(Store);
        QCOMPARE(Window.CB_Language->currentIndex(), 3);
        // Trimmed, so that a line end around the saved line makes no difference.
        QCOMPARE(Window.CreatedFrame->Text().trimmed(), u"{{Lien web |titre=T }}"_s);
        // The More part of each page as the user left it.
        Window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Window));
        // Showing the tab builds the book page, and it has to open its More part from the
        // settings. The web page, where More was not pressed, stays closed.
        Window.Tabs->setCurrentIndex(ckBook);
        QVERIFY(Window.CitationPage(ckBook)->SA_More->isVisible());
        QVERIFY(Window.CitationPage(ckBook)->MoreShown());
        QVERIFY(!Window.CitationPage(ckWeb)->MoreShown());
        QVERIFY(Window.PS_Main.HasValues());
        QVERIFY(!Window.MI_F_StayOnTop->isChecked());
        QVERIFY(!(Window.windowFlags() & Qt::WindowStaysOnTopHint));
    }
    // Without automatic save the page starts empty although the file exists.
    UserIniFile Ini(User.File(u"citomat.ini"_s));
    // Changed only after the last window is gone, as a window writes its own settings when it
    // ends. UpdateFile comes before the next window is built, so that it finds the new value.
    Ini.WriteBool(u"Options"_s, u"AutoSave"_s, false);
    Ini.UpdateFile();
    TemplateStore Store;
    MainWindow Window(Store);
    QCOMPARE(Window.CreatedFrame->Text(), QString());
    QVERIFY(Messages.Entries.isEmpty());
}

// Language 1 is stored and 4 is chosen in the window, so the number in the file afterwards tells
// which answer was acted on.
void TestMainwindow::readOnlySettings_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("language");
    QTest::newRow("No leaves the file") << int(mrNo) << u"1"_s;
    QTest::newRow("Yes writes it") << int(mrYes) << u"4"_s;
}

void TestMainwindow::readOnlySettings() {
    QFETCH(int, answer);
    QFETCH(QString, language);
    TestUser User;
    User.WriteSettings("[Options]\nLanguage=1\n");
    // Done after WriteSettings, which could not open the file for writing any more.
    QVERIFY(QFile::setPermissions(User.File(u"citomat.ini"_s), QFileDevice::ReadOwner));
    RecordingMessageSink Messages;
    // The answer has to be waiting before the window ends, because the question comes while the
    // settings are being written at the end of the block.
    Messages.Answers << answer;
    {
        TemplateStore Store;
        MainWindow Window(Store);
        // Differs from the stored 1, so leaving the file and writing it give different results.
        Window.CB_Language->setCurrentIndex(4);
    }
    QCOMPARE(Messages.Entries.size(), 1);
    QVERIFY(Messages.Entries.first().Text.contains(u"has only-read attribute"_s));
    QCOMPARE(User.ReadSetting(u"Language"_s), language);
}

void TestMainwindow::wikiHelpOpensOnlyWebAddresses_data() {
    // The address is the settings' pattern filled with the language code and the
    // template file's help page; both files may come from anywhere.
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QString>("opened"); // empty: refused with a warning
    // Language 0 is "de", and its web template's help page is "Vorlage:Internetquelle"; the
    // default pattern puts the two together.
    QTest::newRow("default") << QByteArray()
                             << u"https://de.wikipedia.org/wiki/Vorlage:Internetquelle"_s;
    // The first %s takes the language code and the second the page. Plain http is accepted as well
    // as https.
    QTest::newRow("another wiki") << QByteArray("http://wiki.example/%s/%s")
                                  << u"http://wiki.example/de/Vorlage:Internetquelle"_s;
    QTest::newRow("local file") << QByteArray("file:///etc/%s/%s") << QString();
    QTest::newRow("program path") << QByteArray("/bin/sh") << QString();
    QTest::newRow("script") << QByteArray("javascript:alert('%s %s')") << QString();
    // Filled in, this gives "deVorlage:Internetquelle". What stands before the colon reads as a
    // scheme, "deVorlage", which is not a web one, although the pattern itself has no colon. The
    // check therefore has to look at the finished address.
    QTest::newRow("slots make a scheme") << QByteArray("%s%s") << QString();
}

void TestMainwindow::wikiHelpOpensOnlyWebAddresses() {
    QFETCH(QByteArray, pattern);
    QFETCH(QString, opened);
    TestUser User;
    // An empty pattern leaves the WikiAddress line out altogether, so the default applies, not an
    // empty address.
    User.WriteSettings("[Options]\nLanguage=0\n" +
                       (pattern.isEmpty() ? QByteArray() : "WikiAddress=" + pattern + "\n"));
    RecordingMessageSink Messages;
    FOpened.clear();
    // file and javascript are caught too, so that an address which should have been refused is
    // recorded here and fails the test instead of being opened.
    for (const char* Scheme : {"http", "https", "file", "javascript"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(Scheme), this, "captureUrl");
    {
        TemplateStore Store;
        MainWindow Window(Store);
        Window.Tabs->setCurrentIndex(0);
        QTest::mouseClick(Window.B_WikiHelp, Qt::LeftButton);
        Window.CB_Language->setCurrentIndex(0); // nothing else changes at exit
    }
    // The handlers are global to the application. They are removed before the checks below,
    // because a failed check returns from the function at once.
    for (const char* Scheme : {"http", "https", "file", "javascript"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(Scheme));
    // The pattern is static and outlives the window, so the row's pattern would otherwise reach
    // later rows and tests.
    CitationRecord::SetWikiAddressPattern(CitationRecord::DefaultWikiAddressPattern());
    if (opened.isEmpty()) {
        QVERIFY(FOpened.isEmpty());
        QCOMPARE(Messages.Entries.size(), 1);
        QCOMPARE(Messages.Entries[0].Kind, MsgDlgType::mtWarning);
    } else {
        QCOMPARE(FOpened, QList<QUrl>{QUrl(opened)});
        QVERIFY(Messages.Entries.isEmpty());
    }
}

// The tests defined below this line run as well: they are declared as private slots of the class,
// and Qt Test finds them through its meta-object, wherever their bodies stand.
QTEST_MAIN(TestMainwindow)
#include "tst_mainwindow.moc"

void TestMainwindow::commandKeys_data() {
    // Two texts tell the commands apart: creating fills the Created page and keeps the title,
    // clearing empties the title, importing replaces it, and a key without effect leaves "T" and
    // an empty page.
    QTest::addColumn<int>("tab");
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QString>("created");
    QTest::addColumn<QString>("title");
    const QString Citation = u"<ref>{{cite web |url=http://x.org |title=T }}</ref>"_s;
    QTest::newRow("Ctrl+Return creates")
        << int(ckWeb) << (Qt::CTRL | Qt::Key_Return) << Citation << u"T"_s;
    QTest::newRow("Return in a box creates")
        << int(ckWeb) << QKeyCombination(Qt::Key_Return) << Citation << u"T"_s;
    // The keypad sends Key_Enter with the keypad modifier, a different key from Key_Return, so it
    // needs a row of its own.
    QTest::newRow("Enter of the keypad creates")
        << int(ckWeb) << QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter) << Citation << u"T"_s;
    QTest::newRow("Ctrl+L clears")
        << int(ckWeb) << (Qt::CTRL | Qt::Key_L) << QString() << QString();
    QTest::newRow("Ctrl+I imports")
        << int(ckWeb) << (Qt::CTRL | Qt::Key_I) << QString() << u"Imported"_s;
    // The button bar is hidden on tab 4, and its key must do nothing there either.
    QTest::newRow("nothing on the Created page")
        << 4 << (Qt::CTRL | Qt::Key_Return) << QString() << u"T"_s;
}

// The commands' keys act as their buttons do, only where the buttons are shown.
void TestMainwindow::commandKeys() {
    QFETCH(int, tab);
    QFETCH(QKeyCombination, key);
    QFETCH(QString, created);
    QFETCH(QString, title);
    TestUser User;
    User.WriteSettings("[Options]\nLanguage=1\nMinimizeAfterCopy=0\nAutoSave=0\n");
    RecordingMessageSink Messages;
    TemplateStore Store;
    MainWindow Window(Store);
    Window.show();
    QApplication::setActiveWindow(&Window);
    QVERIFY(QTest::qWaitForWindowActive(&Window));
    Type(Window.CitationPage(ckWeb), "E_url", u"http://x.org"_s);
    Type(Window.CitationPage(ckWeb), "E_title", u"T"_s);
    QGuiApplication::clipboard()->setText(u"{{cite web |url=http://y.org |title=Imported }}"_s);
    Window.Tabs->setCurrentIndex(tab);
    // Read after the tab change, which can move the keyboard. Keys go to the widget that has it,
    // as a user's do, or to the window when none has.
    QWidget* Target = QApplication::focusWidget() ? QApplication::focusWidget() : &Window;
    QTest::keyClick(Target, key.key(), key.keyboardModifiers());
    QTRY_COMPARE(Window.CreatedFrame->Text(), created);
    QTRY_COMPARE(Window.CitationPage(ckWeb)->findChild<QLineEdit*>(u"E_title"_s)->text(), title);
    QVERIFY(Messages.Entries.isEmpty());
}

// Every caption, button, tab and menu can be reached by Alt+letter, and every
// control has a name a screen reader can say.
void TestMainwindow::mnemonicsAndNames() {
    TestUser User;
    RecordingMessageSink Messages;
    TemplateStore Store;
    MainWindow Window(Store);
    Window.show();
    QApplication::setActiveWindow(&Window);
    QVERIFY(QTest::qWaitForWindowActive(&Window));
    for (int Kind = 0; Kind < FormKindCount; ++Kind)
        Window.CitationPage(Kind); // every page, the ones built later too
    // An ampersand in a caption marks the letter that works with Alt.
    for (QAction* Menu : Window.MainMenu1->actions())
        QVERIFY2(Menu->text().contains(u'&'), qPrintable(Menu->text()));
    for (QAction* Entry : Window.MI_File->actions())
        QVERIFY2(Entry->isSeparator() || Entry->text().contains(u'&'), qPrintable(Entry->text()));
    for (int I = 0; I < Window.Tabs->count(); ++I)
        QVERIFY(Window.Tabs->tabText(I).contains(u'&'));
    // A label's letter only works through its buddy, the box it moves the keyboard to, so labels
    // without one need no letter.
    for (const QLabel* Label : Window.findChildren<QLabel*>())
        if (Label->buddy())
            QVERIFY2(Label->text().contains(u'&'), qPrintable(Label->text()));
    for (const QAbstractButton* B : Window.findChildren<QAbstractButton*>()) {
        // A tool button that shows only its icon may still hold a text; nobody sees a letter in
        // it, so it is left out.
        const auto* Tool = qobject_cast<const QToolButton*>(B);
        if (!B->text().isEmpty() && !(Tool && Tool->toolButtonStyle() == Qt::ToolButtonIconOnly))
            QVERIFY2(B->text().contains(u'&'), qPrintable(B->text()));
    }
    // The caption's letter takes the keyboard to its box.
    const QLabel* TitleCaption = Window.CitationPage(ckWeb)->findChild<QLabel*>(u"L_title"_s);
    // The letter is read from the caption, not written here, so the test holds whichever letter
    // the caption was given.
    const QChar Letter = MnemonicSet::LetterOf(TitleCaption->text());
    QTest::keyClick(QApplication::focusWidget(), Letter.toLatin1(), Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), TitleCaption->buddy());

    // Widgets of another top-level window are passed over, such as the list that a combo box
    // opens, which is a child of the box but a window of its own.
    for (QWidget* W : Window.findChildren<QWidget*>()) {
        const bool Control = qobject_cast<QAbstractButton*>(W) || qobject_cast<QLineEdit*>(W) ||
                             qobject_cast<QComboBox*>(W) || qobject_cast<QAbstractItemView*>(W) ||
                             qobject_cast<QTabWidget*>(W) || qobject_cast<QPlainTextEdit*>(W);
        // A grid's headers are read as parts of the grid.
        if (!Control || qobject_cast<QHeaderView*>(W) || W->window() != &Window)
            continue;
        QAccessibleInterface* A = QAccessible::queryAccessibleInterface(W);
        QVERIFY(A);
        QVERIFY2(
            !A->text(QAccessible::Name).trimmed().isEmpty(),
            qPrintable(W->objectName() + u' ' + QString::fromLatin1(W->metaObject()->className())));
    }
}

void TestMainwindow::laterPagesFollowTheLanguage_data() {
    QTest::addColumn<QString>("code");
    // Codes, not numbers, so that the rows do not depend on the order of the languages in the
    // template file.
    for (const char* Code : {"de", "en", "fr", "nl"})
        QTest::newRow(Code) << QString::fromLatin1(Code);
}

namespace {

// What a page offers: each box enabled or not, each box shown or not, the
// author grid's columns.
QStringList Offered(CitationFrame* Page) {
    QStringList State;
    // isVisibleTo(Page) asks whether the box would show if the page did, so a tab in the
    // background gives the same answer. The two digits are enabled and shown: "E_title 11" is a
    // box ready for use, and 00 is one both disabled and hidden.
    for (const QLineEdit* Box : Page->findChildren<QLineEdit*>())
        if (Box->objectName().startsWith(u"E_"_s))
            State.append(Box->objectName() + u' ' + QString::number(Box->isEnabled()) +
                         QString::number(Box->isVisibleTo(Page)));
    // The digit has the opposite sense here: 1 means that the column is hidden.
    for (int Column = 0; Column < AuthorPartCount; ++Column)
        State.append(u"author column "_s + QString::number(Column) + u' ' +
                     QString::number(Page->AuthorGridView->isColumnHidden(Column)));
    return State;
}

} // namespace

// A page built after the language was chosen (shown first, or imported into)
// offers what it offers when the language is chosen again with it built.
void TestMainwindow::laterPagesFollowTheLanguage() {
    QFETCH(QString, code);
    TestUser User;
    RecordingMessageSink Messages;
    TemplateStore Store;
    MainWindow Window(Store);
    Window.CB_Language->setCurrentIndex(Store.Templates().IndexOfCode(code));
    Window.selectLanguage();
    Window.show();
    QApplication::setActiveWindow(&Window);
    QVERIFY(QTest::qWaitForWindowActive(&Window));
    // The web page is missing from the list because it is built with the window, before a language
    // can be chosen.
    for (int Kind : {ckJournal, ckBook, ckNews}) {
        QVERIFY(!Window.BuiltPage(Kind));
        Window.Tabs->setCurrentIndex(Kind);
        CitationFrame* Page = Window.BuiltPage(Kind);
        QVERIFY(Page);
        QVERIFY(Page->isVisible());
        // Showing a page that was just built also has to put the keyboard into it.
        QVERIFY(Page->isAncestorOf(QApplication::focusWidget()));
        // Opened before the state is taken, so that boxes of the More part count as shown unless
        // the language hides them.
        Page->ShowMore(true);
        const QStringList Built = Offered(Page);
        // Runs selectLanguage() twice with the page built and ends on the row's language. What the
        // page offers then has to equal what it offered when it was built late.
        Window.CB_Language->setCurrentIndex(Store.Templates().IndexOfCode(u"en"_s) == 0 ? 1 : 0);
        Window.selectLanguage();
        Window.CB_Language->setCurrentIndex(Store.Templates().IndexOfCode(code));
        Window.selectLanguage();
        QCOMPARE(Offered(Page), Built);
        Page->ShowMore(false);
    }
    QVERIFY(Messages.Entries.isEmpty());
}

void TestMainwindow::paletteColours_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light palette") << false;
    QTest::newRow("dark palette") << true;
}

// Required boxes are marked from the start in a colour of the palette's kind,
// and the stroke icons stand out from the window's colour.
void TestMainwindow::paletteColours() {
    QFETCH(bool, dark);
    // The palette belongs to the whole application, so the old one is kept to be put back at the
    // end.
    const QPalette Before = QApplication::palette();
    QPalette Pal = Before;
    if (dark) {
        Pal.setColor(QPalette::Window, QColor(0x23, 0x26, 0x29));
        Pal.setColor(QPalette::WindowText, QColor(0xef, 0xf0, 0xf1));
        Pal.setColor(QPalette::Base, QColor(0x1b, 0x1e, 0x20));
        Pal.setColor(QPalette::Text, QColor(0xef, 0xf0, 0xf1));
        Pal.setColor(QPalette::Button, QColor(0x31, 0x36, 0x3b));
    }
    // Set before the store and the window are built, so that the first colours and icons they make
    // already follow it.
    QApplication::setPalette(Pal);
    TestUser User;
    RecordingMessageSink Messages;
    TemplateStore Store;
    MainWindow Window(Store);
    Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Window));
    const QColor Base = Pal.color(QPalette::Base);
    const auto* Title = Window.CitationPage(ckWeb)->findChild<QLineEdit*>(u"E_title"_s);
    const QColor Marked = Title->palette().color(QPalette::Base);
    QVERIFY2(Marked != Base, qPrintable(Marked.name()));
    // Red has to exceed green by more than 40 of 255, so a faint tint does not pass.
    QVERIFY(Marked.red() > Marked.green() + 40); // reddish
    // Lightness runs from 0 to 255. The marked box must fall in the dark half exactly when the
    // palette is dark, or its text would be hard to read.
    QCOMPARE(Marked.lightness() < 128, dark);    // of the palette's kind
    QCOMPARE(Marked, RequiredEmptyColor());

    const QColor Ground = Pal.color(QPalette::Window);
    const QImage Icon = Store.A_LoCase->icon().pixmap(16, 16).toImage();
    // The greatest difference in lightness between the window's colour and a nearly opaque pixel;
    // the faint pixels at a stroke's edges are left out. The dark window colour has a lightness of
    // 38, so some pixel must be lighter than 138. An icon without such pixels leaves 0 and fails.
    int Strongest = 0;
    for (int Y = 0; Y < Icon.height(); ++Y)
        for (int X = 0; X < Icon.width(); ++X)
            if (qAlpha(Icon.pixel(X, Y)) > 200)
                Strongest = qMax(Strongest,
                                 qAbs(QColor(Icon.pixel(X, Y)).lightness() - Ground.lightness()));
    // Put back before the last check, since a failure there returns at once and would leave the
    // row's palette to later tests.
    QApplication::setPalette(Before);
    QVERIFY2(Strongest > 100, qPrintable(QString::number(Strongest)));
}
