// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window end to end: start-up settings, Create/copy, Clear, Import,
// the Created tab, and the settings written at exit.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/FCitomatic.h"
#include "created/xFEdiMemoS.h"
#include "forms/xFCiteWeb.h"
#include "model/AuthorTable.h"
#include "model/DMArrRef.h"
#include "support/FakePlatform.h"
#include "support/IACheckBox.h"
#include "support/IniFiles.h"
#include "support/Messages.h"

using namespace Qt::StringLiterals;

namespace {

// A new user of a program kept in a temporary folder: settings, template file
// and Created page all land in <root>/alice/.
struct TUser {
    // The folder is deleted with this object, so a test declares its TUser before the window,
    // which still writes settings while it is being destroyed.
    QTemporaryDir Root;
    TFakePlatform P;
    TUser() {
        const QString Exe = Root.filePath(u"citomat"_s);
        // Leaves an empty file at the program's path, so that the path names something that
        // exists. The temporary QFile closes it at once.
        QFile(Exe).open(QIODevice::WriteOnly);
        P.Windows = false;
        P.Exe = Exe;
        P.Vars[u"PROGRAMFILES"_s] = u"/nonexistent"_s;
    }
    QString File(const QString& Name) const { return Root.filePath(u"alice/"_s + Name); }
    // Puts a settings file in place before the window starts. The folder is made first because
    // opening a file for writing does not create missing folders.
    void WriteSettings(const QByteArray& Text) const {
        QDir().mkpath(Root.filePath(u"alice"_s));
        QFile F(File(u"citomat.ini"_s));
        F.open(QIODevice::WriteOnly);
        F.write(Text);
    }
    // Parses the file afresh, so the result is what reached the disk and not what a window holds
    // in memory. "?" stands for a missing key.
    QString ReadSetting(const QString& Key) const {
        return TNewIniFile0(File(u"citomat.ini"_s)).ReadString(u"Options"_s, Key, u"?"_s);
    }
};

// Types key by key into the field with this object name. A failed check here returns from this
// helper only; the calling test goes on, already marked as failed.
void Type(QWidget* Window, const char* Name, const QString& Text) {
    auto* Edit = Window->findChild<QLineEdit*>(QString::fromLatin1(Name));
    QVERIFY2(Edit, Name);
    Edit->setFocus();
    QTest::keyClicks(Edit, Text);
}

} // namespace

class Tst_fcitomatic : public QObject {
    Q_OBJECT

public slots:
    // QDesktopServices calls this by its name, "captureUrl", with the address as argument, so
    // name, parameter and slot status belong together.
    void captureUrl(const QUrl& Url) { FOpened << Url; }

private slots:
    void startLanguage_data();
    void startLanguage();
    void createCopy_data();
    void createCopy();
    void failedCreateChangesNothing();
    void clearActsOnOneTab();
    void bottomBarHiddenOnCreatedTab();
    void importIntoItsTab();
    void settingsSurviveARestart();
    void readOnlySettings_data();
    void readOnlySettings();
    void wikiHelpOpensOnlyWebAddresses_data();
    void wikiHelpOpensOnlyWebAddresses();

private:
    // Shared by the data rows of the help test, which empties it at the start of each row.
    QList<QUrl> FOpened;
};

void Tst_fcitomatic::startLanguage_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("interface");
    QTest::addColumn<int>("expected");
    QTest::newRow("English interface") << QByteArray() << int(QLocale::English) << 1;
    QTest::newRow("German interface") << QByteArray() << int(QLocale::German) << 0;
    QTest::newRow("Portuguese interface") << QByteArray() << int(QLocale::Portuguese) << 5;
    // A language without its own entry falls back to index 1, the one an English interface gets.
    QTest::newRow("Japanese interface") << QByteArray() << int(QLocale::Japanese) << 1;
    // A stored number beats the German interface and is brought into the range 0 to 5: 99 becomes
    // 5 and, in the next row, -3 becomes 0.
    QTest::newRow("stored 99") << QByteArray("[Options]\nLanguage=99\n") << int(QLocale::German)
                               << 5;
    QTest::newRow("stored -3") << QByteArray("[Options]\nLanguage=-3\n") << int(QLocale::German)
                               << 0;
    QTest::newRow("stored 3") << QByteArray("[Options]\nLanguage=3\n") << int(QLocale::German) << 3;
}

void Tst_fcitomatic::startLanguage() {
    QFETCH(QByteArray, settings);
    QFETCH(int, interface);
    QFETCH(int, expected);
    TUser User;
    User.P.Language = QLocale::Language(interface);
    // Without settings the file is not created at all, so these rows test a first start.
    if (!settings.isEmpty())
        User.WriteSettings(settings);
    TRecordingMessageSink Messages;
    TDM_ArrRef Store;
    {
        // The window has a block of its own because the settings are written by the time it is
        // destroyed; the stored language can be checked only after that.
        TFCitomatic Window(Store);
        QCOMPARE(Window.CB_Language->count(), 6);
        QCOMPARE(Window.CB_Language->currentIndex(), expected);
        QCOMPARE(Store.Lang(), expected);
        QCOMPARE(Window.PageControl1->currentIndex(), 0);
        QVERIFY(Window.CB_Ref->isChecked());
        QVERIFY(Window.MI_F_MinimizeAfterCopy->isChecked());
        QVERIFY(Window.FrEditMemo->CB_AutoSave->isChecked());
        QCOMPARE(Window.FrEditMemo->FileName(), User.File(u"Save.txt"_s));
    }
    // The corrected number is stored, so a file with Language=99 holds 5 afterwards.
    QCOMPARE(User.ReadSetting(u"Language"_s), QString::number(expected));
    QVERIFY(Messages.Entries.isEmpty());
}

void Tst_fcitomatic::createCopy_data() {
    QTest::addColumn<bool>("withRef");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("clipboard");
    const QString Cite = u"{{cite web |url=http://x.org |title=T }}"_s;
    // With a name the page gets two lines, the full reference and the short tag that reuses it,
    // while the clipboard gets the full reference alone.
    QTest::newRow("named reference")
        << true << u"a b"_s << u"<ref name=\"a b\">"_s + Cite + u"</ref>\r\n<ref name=\"a b\" />"_s
        << u"<ref name=\"a b\">"_s + Cite + u"</ref>"_s;
    QTest::newRow("reference without a name")
        << true << QString() << u"<ref>"_s + Cite + u"</ref>"_s << u"<ref>"_s + Cite + u"</ref>"_s;
    // The name is left out of the output when there is no reference tag. The page text then ends
    // with a line break that the clipboard text lacks.
    QTest::newRow("no reference tag") << false << u"kept"_s << Cite + u"\r\n"_s << Cite;
}

void Tst_fcitomatic::createCopy() {
    QFETCH(bool, withRef);
    QFETCH(QString, name);
    QFETCH(QString, page);
    QFETCH(QString, clipboard);
    TUser User;
    // Minimizing after a copy is on by default, as startLanguage checks, so it is switched off
    // here for the isMinimized check below.
    User.WriteSettings("[Options]\nLanguage=1\nMinimizeAfterCopy=0\n");
    TRecordingMessageSink Messages;
    TDM_ArrRef Store;
    TFCitomatic Window(Store);
    Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Window));
    Type(Window.FrCiteWeb, "E_url", u"http://x.org"_s);
    Type(Window.FrCiteWeb, "E_title", u"T"_s);
    Window.E_Name->setText(name);
    // Clicks near the left edge, where the box itself is drawn. The middle of a wide check box can
    // lie beyond its caption, where a click does not toggle it.
    if (!withRef)
        QTest::mouseClick(Window.CB_Ref, Qt::LeftButton, {},
                          QPoint(5, Window.CB_Ref->height() / 2));
    QCOMPARE(Store.WithRef, withRef);
    QCOMPARE(Window.E_Name->isEnabled(), withRef);
    QTest::mouseClick(Window.B_Create, Qt::LeftButton);
    QCOMPARE(Window.FrEditMemo->Text(), page);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QVERIFY(!Window.isMinimized());
    QCOMPARE(Window.E_Name->text(), name); // kept, even while disabled
    QVERIFY(Messages.Entries.isEmpty());
}

void Tst_fcitomatic::failedCreateChangesNothing() {
    TUser User;
    TRecordingMessageSink Messages;
    TDM_ArrRef Store;
    TFCitomatic Window(Store);
    Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Window));
    // A known text on the clipboard shows whether the failed Create wrote to it.
    QGuiApplication::clipboard()->setText(u"before"_s);
    Type(Window.FrCiteWeb, "E_title", u"T"_s); // the web URL is required
    QTest::mouseClick(Window.B_Create, Qt::LeftButton);
    QCOMPARE(Window.FrEditMemo->Text(), QString());
    QCOMPARE(QGuiApplication::clipboard()->text(), u"before"_s);
    QCOMPARE(Messages.Entries.size(), 1);
    QVERIFY(Messages.Entries.first().Text.contains(u"needs something written"_s));
}

void Tst_fcitomatic::clearActsOnOneTab() {
    TUser User;
    TRecordingMessageSink Messages;
    TDM_ArrRef Store;
    TFCitomatic Window(Store);
    Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Window));
    Type(Window.FrCiteWeb, "E_url", u"http://web.org"_s);
    // Tab 1 becomes the current one while the web tab keeps its text, so the test can tell the
    // cleared tab from the others.
    Window.PageControl1->setCurrentIndex(1);
    auto* JournalTitle = Window.FrCiteJournal->findChild<QLineEdit*>(u"E_title"_s);
    JournalTitle->setText(u"Journal title"_s);
    Window.FrEditMemo->AppendLine(u"line"_s);
    Window.E_Name->setText(u"n"_s);
    // Empties the current tab's fields and the reference name below the tabs. The web tab and the
    // page of created citations must keep their text.
    QTest::mouseClick(Window.B_Clear, Qt::LeftButton);
    QCOMPARE(JournalTitle->text(), QString());
    QCOMPARE(Window.E_Name->text(), QString());
    QCOMPARE(Window.FrCiteWeb->findChild<QLineEdit*>(u"E_url"_s)->text(), u"http://web.org"_s);
    QCOMPARE(Window.FrEditMemo->Text(), u"line"_s);
}

void Tst_fcitomatic::bottomBarHiddenOnCreatedTab() {
    TUser User;
    TDM_ArrRef Store;
    TFCitomatic Window(Store);
    Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Window));
    QVERIFY(Window.P_Top->isVisible());
    // Index 4 is the Created tab. Going back to a citation tab must show the bar again.
    Window.PageControl1->setCurrentIndex(4);
    QVERIFY(!Window.P_Top->isVisible());
    Window.PageControl1->setCurrentIndex(2);
    QVERIFY(Window.P_Top->isVisible());
}

void Tst_fcitomatic::importIntoItsTab() {
    TUser User;
    TRecordingMessageSink Messages;
    TDM_ArrRef Store;
    TFCitomatic Window(Store);
    Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Window));
    // The sample mixes a quoted name with a space, a line break after the template name, a missing
    // second author and a field the book tab cannot take.
    QGuiApplication::clipboard()->setText(
        u"<ref name=\"Smith 2001\">{{cite book\n|title=Iliad|last=Smith|first=J|last3=Roe"
        u"|format=PDF|month=March}}</ref>"_s);
    QTest::mouseClick(Window.B_Import, Qt::LeftButton);
    // The window starts on tab 0, so index 2 shows that the import itself chose the book tab.
    QCOMPARE(Window.PageControl1->currentIndex(), 2);
    QCOMPARE(Window.E_Name->text(), u"Smith 2001"_s);
    QCOMPARE(Window.FrCiteBook->findChild<QLineEdit*>(u"E_title"_s)->text(), u"Iliad"_s);
    QCOMPARE(Window.FrCiteBook->findChild<QLineEdit*>(u"E_month"_s)->text(), u"March"_s);
    // last3 puts Roe in row 3 although the text has no second author, so row 2 is counted as well.
    QCOMPARE(Window.FrCiteBook->MemData->RecordCount(), 4); // rows 1-3 and an empty one
    QCOMPARE(Messages.Entries.size(), 1);
    QCOMPARE(Messages.Entries.first().Kind, TMsgDlgType::mtWarning);
    // Only format is listed, which shows that the other fields, month included, found a place.
    QCOMPARE(Messages.Entries.first().Text, u"Not found:\r\nformat = PDF"_s);

    // Text that is no citation changes nothing and says nothing.
    QGuiApplication::clipboard()->setText(u"just words"_s);
    QTest::mouseClick(Window.B_Import, Qt::LeftButton);
    QCOMPARE(Window.PageControl1->currentIndex(), 2);
    QCOMPARE(Messages.Entries.size(), 1);
}

void Tst_fcitomatic::settingsSurviveARestart() {
    TUser User;
    TRecordingMessageSink Messages;
    {
        TDM_ArrRef Store;
        TFCitomatic Window(Store);
        Window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Window));
        Window.CB_Language->setCurrentIndex(3);
        // Calls the handler by name, so the language change does not depend on which signal the
        // combo box sends for an index set from code.
        Window.CB_LanguageChange();
        Window.FrEditMemo->AppendLine(u"{{Lien web |titre=T }}"_s);
        Window.move(40, 30);
        QVERIFY(Window.close());
    }
    QVERIFY(QFile::exists(User.File(u"Save.txt"_s)));
    {
        // A new store and a new window, so the values checked below can only have come from the
        // files.
        TDM_ArrRef Store;
        TFCitomatic Window(Store);
        QCOMPARE(Window.CB_Language->currentIndex(), 3);
        QCOMPARE(Window.FrEditMemo->Text().trimmed(), u"{{Lien web |titre=T }}"_s);
        // Checks that a window position was found in the settings, not that it equals 40, 30.
        QVERIFY(Window.PS_Main.HasValues());
    }
    // Without automatic save the page starts empty although the file exists.
    TNewIniFile Ini(User.File(u"citomat.ini"_s));
    Ini.WriteBool(u"Options"_s, u"AutoSave"_s, false);
    // WriteBool changes only the copy in memory; without this call the next window would still
    // read the old value.
    Ini.UpdateFile();
    TDM_ArrRef Store;
    TFCitomatic Window(Store);
    QCOMPARE(Window.FrEditMemo->Text(), QString());
    QVERIFY(Messages.Entries.isEmpty());
}

void Tst_fcitomatic::readOnlySettings_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("language");
    // The file starts with language 1 and the window is switched to 4, so the number found
    // afterwards shows whether it was written.
    QTest::newRow("No leaves the file") << int(mrNo) << u"1"_s;
    QTest::newRow("Yes writes it") << int(mrYes) << u"4"_s;
}

void Tst_fcitomatic::readOnlySettings() {
    QFETCH(int, answer);
    QFETCH(QString, language);
    TUser User;
    User.WriteSettings("[Options]\nLanguage=1\n");
    QVERIFY(QFile::setPermissions(User.File(u"citomat.ini"_s), QFileDevice::ReadOwner));
    TRecordingMessageSink Messages;
    // The answer must be waiting before the window goes away, because the question comes up when
    // the settings are written.
    Messages.Answers << answer;
    {
        TDM_ArrRef Store;
        TFCitomatic Window(Store);
        // There is no call to close(): leaving the block destroys the window, and that is enough
        // to start the writing.
        Window.CB_Language->setCurrentIndex(4);
    }
    QCOMPARE(Messages.Entries.size(), 1);
    QVERIFY(Messages.Entries.first().Text.contains(u"has only-read attribute"_s));
    QCOMPARE(User.ReadSetting(u"Language"_s), language);
}

void Tst_fcitomatic::wikiHelpOpensOnlyWebAddresses_data() {
    // The address is the settings' pattern filled with the language code and the
    // template file's help page; both files may come from anywhere.
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QString>("opened"); // empty: refused with a warning
    // An empty pattern leaves the WikiAddress key out of the file, so the built-in pattern
    // applies.
    QTest::newRow("default") << QByteArray()
                             << u"https://de.wikipedia.org/wiki/Vorlage:Internetquelle"_s;
    // The first slot takes the language code, "de", and the second the help page.
    QTest::newRow("another wiki") << QByteArray("http://wiki.example/%s/%s")
                                  << u"http://wiki.example/de/Vorlage:Internetquelle"_s;
    QTest::newRow("local file") << QByteArray("file:///etc/%s/%s") << QString();
    QTest::newRow("program path") << QByteArray("/bin/sh") << QString();
    QTest::newRow("script") << QByteArray("javascript:alert('%s %s')") << QString();
    // Filled in, this reads "deVorlage:Internetquelle", where the part before the colon counts as
    // a scheme. The check therefore has to look at the finished address and not at the pattern.
    QTest::newRow("slots make a scheme") << QByteArray("%s%s") << QString();
}

void Tst_fcitomatic::wikiHelpOpensOnlyWebAddresses() {
    QFETCH(QByteArray, pattern);
    QFETCH(QString, opened);
    TUser User;
    User.WriteSettings("[Options]\nLanguage=0\n" +
                       (pattern.isEmpty() ? QByteArray() : "WikiAddress=" + pattern + "\n"));
    TRecordingMessageSink Messages;
    FOpened.clear();
    // The schemes that must be refused get a handler too, so an address opened by mistake is
    // recorded here and not passed to the desktop.
    for (const char* Scheme : {"http", "https", "file", "javascript"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(Scheme), this, "captureUrl");
    {
        TDM_ArrRef Store;
        TFCitomatic Window(Store);
        Window.PageControl1->setCurrentIndex(0);
        QTest::mouseClick(Window.B_WikiHelp, Qt::LeftButton);
        Window.CB_Language->setCurrentIndex(0); // nothing else changes at exit
    }
    // Handlers belong to the whole process and point to this object. No check stands between
    // setting and removing them, since a failed one would return early and leave them in place.
    for (const char* Scheme : {"http", "https", "file", "javascript"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(Scheme));
    // The pattern is static and was changed by the window's settings, so it is reset for the rows
    // and tests that follow.
    TRecCite0::SetWikiAddressPattern(TRecCite0::DefaultWikiAddressPattern());
    if (opened.isEmpty()) {
        QVERIFY(FOpened.isEmpty());
        QCOMPARE(Messages.Entries.size(), 1);
        QCOMPARE(Messages.Entries[0].Kind, TMsgDlgType::mtWarning);
    } else {
        // Comparing the whole list also proves that one click opens the address only once.
        QCOMPARE(FOpened, QList<QUrl>{QUrl(opened)});
        QVERIFY(Messages.Entries.isEmpty());
    }
}

QTEST_MAIN(Tst_fcitomatic)
#include "tst_fcitomatic.moc"
