// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// The template store: loading, the first-start template file, the language
// switch with its enabling pass, and the text actions on the focused box.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "base/CitomatError.h"
#include "base/MessageSink.h"
#include "store/TemplateStore.h"
#include "support/FakePlatform.h"
#include "support/RecordingMessageSink.h"
#include "widgets/RequiredLineEdit.h"

using namespace Qt::StringLiterals;

namespace {

// A temporary program folder whose per-user folder the store uses.
struct FreshUser {
    // Declared before P, so it is destroyed after it: the folder and all files in it are removed
    // once the fake platform is gone.
    QTemporaryDir Root;
    FakePlatform P;
    // Points both folder variables into Root, so a store built without a path reads and writes
    // below it. The config folder is only named here, not created.
    FreshUser() {
        const QString Exe = Root.filePath(u"citomat"_s);
        // Opening for writing creates an empty file, so the program path names something that
        // exists; the temporary QFile closes it again at the end of the statement.
        QFile(Exe).open(QIODevice::WriteOnly);
        P.Windows = false;
        P.Exe = Exe;
        P.Vars[u"APPDATA"_s] = Root.filePath(u"config"_s);
        P.Vars[u"PROGRAMFILES"_s] = Root.path();
    }
    QString TemplatesFile() const { return Root.filePath(u"config/citomat/Templates.ini"_s); }
};

// The file is flushed and closed when F is destroyed on return, so a caller can load the path at
// once. A second call with the same folder overwrites the first file.
QString WriteFile(const QTemporaryDir& Dir, const QByteArray& Bytes) {
    const QString Path = Dir.filePath(u"Templates.ini"_s);
    QFile F(Path);
    F.open(QIODevice::WriteOnly);
    F.write(Bytes);
    return Path;
}

} // namespace

// One object serves all tests, and Qt Test runs the private slots in the order declared here, so
// whatever a test leaves in FOpened or in process-wide settings reaches the next one. A slot
// ending in _data supplies rows and is not run as a test.
class TestTemplatestore : public QObject {
    Q_OBJECT

public slots:
    // Called by name through the meta-object when QDesktopServices opens an address, so it has to
    // remain a slot with exactly this signature.
    void captureUrl(const QUrl& Url) { FOpened << Url; }

private slots:
    void loadsTheWholeModel();
    void firstStartWritesTheDefault();
    void editTemplateOpensTheFileOnly();
    void editTemplateWithoutAProgram();
    void fileWithoutLanguages();
    void controlListsAndRegistration();
    void enablingPass();
    void invalidLanguage();
    void textActions_data();
    void textActions();
    void actionsIgnoreOtherWidgets();
    void pasteReplacesTheWholeText();

private:
    // Addresses caught by captureUrl, in the order of opening. It outlives a single test, so clear
    // it before counting.
    QList<QUrl> FOpened;
};

void TestTemplatestore::loadsTheWholeModel() {
    // Must exist before the store, because loading in the constructor can already report messages.
    RecordingMessageSink Messages;
    TemplateStore Store(nullptr, u":/data/Templates.ini"_s);
    QCOMPARE(TemplateStore::Instance(), &Store);
    QCOMPARE(Store.LangNames().size(), 14);
    QCOMPARE(Store.MonthLists().size(), 14);
    // Every kind has one record per language, plus a single value record whose labels set the
    // length of its control list.
    for (int K = 0; K < FormKindCount; ++K) {
        QCOMPARE(Store.Records(CiteKind(K)).size(), size_t(14));
        QCOMPARE(Store.ValueRecord(CiteKind(K))->Kind(), CiteKind(K));
        QCOMPARE(Store.Controls(CiteKind(K))->Count(),
                 Store.ValueRecord(CiteKind(K))->Labels().size());
    }
    QVERIFY(Store.WithRef);
    QCOMPARE(Store.Lang(), 0);
    QCOMPARE(Store.A_Paste->text(), u"Paste the clipboard text"_s);
    QCOMPARE(Store.A_ProperCase->toolTip(),
             u"Changes the first letters of the words capitalized\n(all or just the selected "
             u"text)"_s);
    QVERIFY(!Store.A_WriteDSquareBrackets->icon().isNull());
    QVERIFY(Messages.Entries.isEmpty());
}

void TestTemplatestore::firstStartWritesTheDefault() {
    FreshUser User;
    RecordingMessageSink Messages;
    TemplateStore Store;
    QCOMPARE(Store.TemplatesFile(), User.TemplatesFile());
    // This one QFile is reopened throughout the test. It must be closed before each new open,
    // since QFile refuses to open a file that is already open.
    QFile Written(User.TemplatesFile());
    QVERIFY(Written.open(QIODevice::ReadOnly));
    QFile BuiltIn(u":/data/Templates.ini"_s);
    QVERIFY(BuiltIn.open(QIODevice::ReadOnly));
    QCOMPARE(Written.readAll(), BuiltIn.readAll());
    QCOMPARE(Store.LangNames().size(), 14);
    QVERIFY(Messages.Entries.isEmpty());

    // The user's own edits are read at the next start, never overwritten.
    Written.close();
    QVERIFY(Written.open(QIODevice::WriteOnly));
    Written.write("[Citomat]\nVersion=3\n[Languages]\nLangsCount=1\nLangs0=sv:Svenska\n");
    Written.close();
    {
        // The inner block ends this store before the file is rewritten for the next case.
        TemplateStore Again;
        QCOMPARE(Again.LangNames(), QStringList{u"Svenska"_s});
    }
    // Its version is read in UTF-16 too: a current file is left as it is.
    const QString Current = u"[Citomat]\r\nVersion=3\r\n[Languages]\r\nLangsCount=1\r\n"
                            u"Langs0=sv:Svenska\r\n"_s;
    // FF FE is the little-endian byte order mark. Each UTF-16 code unit takes two bytes, hence
    // size() * 2, and the units are copied in the machine's own byte order.
    const QByteArray Utf16 =
        QByteArray("\xFF\xFE") +
        QByteArray(reinterpret_cast<const char*>(Current.utf16()), Current.size() * 2);
    QVERIFY(Written.open(QIODevice::WriteOnly));
    Written.write(Utf16);
    Written.close();
    {
        TemplateStore Again;
        QCOMPARE(Again.LangNames(), QStringList{u"Svenska"_s});
    }
    QVERIFY(Written.open(QIODevice::ReadOnly));
    // Comparing the raw bytes shows more than the loaded names could: a rewrite in another
    // encoding would still read as Svenska.
    QCOMPARE(Written.readAll(), Utf16);
    Written.close();

    // A file an older version wrote gains what is new, keeping the user's
    // edits, comments and line ends.
    QVERIFY(Written.open(QIODevice::WriteOnly));
    // With no Citomat section there is no version, which is what marks the file as old. The
    // renamed language and the changed title are the user's edits that must survive.
    Written.write("; mine\n[Languages]\nLangsCount=1\nLangs0=en:Anglais\n[CiteWeb-en]\n"
                  "ini=cite web\ntitle=titel\n");
    Written.close();
    TemplateStore Upgraded;
    QCOMPARE(Upgraded.LangNames().size(), 14);
    QCOMPARE(Upgraded.LangNames().first(), u"Anglais"_s);
    const CitationRecord& Web = Upgraded.Templates().Rec(ckWeb, 0);
    QCOMPARE(Web.GetVal(u"title"_s), u"titel"_s);
    // The user's section has no archiveurl line, so this value can only have come from the merge.
    QVERIFY(Web.GetVal(u"archiveurl"_s).startsWith(u"archive-url"_s));
    QVERIFY(Written.open(QIODevice::ReadOnly));
    const QByteArray Text = Written.readAll();
    // The count is changed from 1 to 14 where it stands and the added languages follow Langs0, so
    // the leading comment and the order of the user's lines stay put.
    QVERIFY(Text.startsWith("; mine\n[Languages]\nLangsCount=14\nLangs0=en:Anglais\nLangs1=de:"));
    QVERIFY(!Text.contains('\r'));
    QVERIFY(Text.contains("\n[Citomat]\nVersion=3"));
    QVERIFY(Messages.Entries.isEmpty());
}

// No program for the file on this desktop (no handler, and the offscreen
// platform opens nothing): the menu entry must not do nothing silently.
void TestTemplatestore::editTemplateWithoutAProgram() {
    FreshUser User;
    RecordingMessageSink Messages;
    TemplateStore Store;
    // Makes sure the warning below is about the missing program; a missing file produces a message
    // as well.
    QVERIFY(QFileInfo::exists(User.TemplatesFile()));
    Store.EditTemplatesFile();
    QCOMPARE(Messages.Entries.size(), 1);
    QCOMPARE(Messages.Entries[0].Kind, MsgDlgType::mtWarning);
    QCOMPARE(Messages.Entries[0].Text,
             u"The desktop has no program to open "_s + User.TemplatesFile());
}

void TestTemplatestore::editTemplateOpensTheFileOnly() {
    FreshUser User;
    RecordingMessageSink Messages;
    TemplateStore Store;
    FOpened.clear();
    // The web schemes are caught too, so a file name mistaken for a web address would show up in
    // FOpened instead of going unnoticed.
    for (const char* Scheme : {"file", "http", "https"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(Scheme), this, "captureUrl");
    Store.EditTemplatesFile();
    QCOMPARE(FOpened, QList<QUrl>{QUrl::fromLocalFile(User.TemplatesFile())});
    QVERIFY(Messages.Entries.isEmpty());

    // Gone while the program runs: a message, and the name is never taken for
    // a web address or anything else.
    FOpened.clear();
    QVERIFY(QFile::remove(User.TemplatesFile()));
    Store.EditTemplatesFile();
    // Handlers are process-wide. Left in place, they would catch the file in
    // editTemplateWithoutAProgram, which runs next and expects no program to answer. They go
    // before the checks because a failing check returns at once.
    for (const char* Scheme : {"file", "http", "https"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(Scheme));
    QVERIFY(FOpened.isEmpty());
    QCOMPARE(Messages.Entries.size(), 1);
    QVERIFY(Messages.Entries[0].Text.contains(User.TemplatesFile()));
}

void TestTemplatestore::fileWithoutLanguages() {
    QTemporaryDir Dir;
    const QString Path = WriteFile(Dir, "[Months]\nen=January\n");
    RecordingMessageSink Messages;
    // A file without languages does not make the constructor throw: it reports one message and
    // leaves an empty store.
    TemplateStore Store(nullptr, Path);
    QCOMPARE(Store.LangNames().size(), 0);
    QCOMPARE(Messages.Entries.size(), 1);
    QCOMPARE(Messages.Entries.first().Text,
             u"The template file\r\n"_s + Path + u"\r\nlists no languages"_s);
    // Caught by hand because the message text is compared as well as the type. QFAIL returns from
    // the test, so reaching it cannot be mistaken for the expected error.
    try {
        Store.SetLang(0);
        QFAIL("no language can be selected");
    } catch (const IndexError& E) {
        QCOMPARE(E.Message(), u"No language is selected: the template file lists no languages"_s);
    }
}

void TestTemplatestore::controlListsAndRegistration() {
    FieldControls List(NewRecord(ckNews)->Labels());
    QCOMPARE(List.Count(), KindLabels(ckNews).size());
    // Positions belong to a kind: 9 is accessdate here, while enablingPass uses 9 of ckWeb for the
    // month.
    QCOMPARE(List.Label(9), u"accessdate"_s);
    QLineEdit A, B;
    List.SetControl(u"url"_s, &A);
    List.SetControl(u"URL"_s, &B); // exact letter case only
    // An unknown label is ignored without an error, and a position that was never set, such as 0
    // below, gives a null pointer.
    List.SetControl(u"nonsense"_s, &B);
    QCOMPARE(List.Control(1), &A);
    QCOMPARE(List.Control(0), nullptr);
}

void TestTemplatestore::enablingPass() {
    QTemporaryDir Dir;
    // Language a knows all three fields. Language b lacks booktitle and has month with a leading
    // semicolon, so the two cover both ways a box becomes disabled.
    const QString Path = WriteFile(Dir, "[Languages]\nLangsCount=2\nLangs0=a:A\nLangs1=b:B\n"
                                        "[CiteWeb-a]\nini=w\nurl=url\nbooktitle=work\nmonth=month\n"
                                        "[CiteWeb-b]\nini=w\nurl=url\nmonth=;month\n");
    RecordingMessageSink Messages;
    TemplateStore Store(nullptr, Path);
    QWidget Window;
    // The boxes have two owners, this vector and Window. Being declared after Window, the vector
    // is destroyed first and each box leaves its parent; the other order would delete them twice.
    std::vector<std::unique_ptr<QLineEdit>> Boxes;
    for (CiteKind K : {ckWeb, ckJournal, ckBook, ckNews}) {
        FieldControls& List = *Store.Controls(K);
        for (int I = 0; I < List.Count(); ++I) {
            Boxes.push_back(I == 1 ? std::make_unique<RequiredLineEdit>(&Window)
                                   : std::make_unique<QLineEdit>(&Window));
            List.SetControl(List.Label(I), Boxes.back().get());
        }
    }
    // These casts hold because the loop above registered nothing but line edits.
    auto* Url = static_cast<QLineEdit*>(Store.Controls(ckWeb)->Control(1));
    auto* BookTitle = static_cast<QLineEdit*>(Store.Controls(ckWeb)->Control(11));
    auto* Month = static_cast<QLineEdit*>(Store.Controls(ckWeb)->Control(9));
    // The box and the record get different texts on purpose, so copying either one into the other
    // during a language switch would be noticed.
    BookTitle->setText(u"kept"_s);
    Store.ValueRecord(ckWeb)->SetVal(u"booktitle"_s, u"value"_s);

    Store.SetLang(0);
    QVERIFY(Url->isEnabled() && BookTitle->isEnabled() && Month->isEnabled());
    QCOMPARE(EditBackground(BookTitle), WindowColor());
    // An empty required box keeps its mark through the enabling pass.
    QCOMPARE(EditBackground(Url), RequiredEmptyColor());

    Store.SetLang(1);
    QCOMPARE(Store.Lang(), 1);
    QVERIFY(Url->isEnabled());
    QVERIFY(!BookTitle->isEnabled());
    QCOMPARE(EditBackground(BookTitle), ButtonFaceColor());
    QCOMPARE(BookTitle->text(), u"kept"_s);
    QVERIFY(!Month->isEnabled()); // importable but never written
    QCOMPARE(Store.ValueRecord(ckWeb)->GetVal(u"booktitle"_s), u"value"_s);

    Store.SetLang(0);
    QVERIFY(BookTitle->isEnabled());
    QCOMPARE(EditBackground(BookTitle), WindowColor());
    QVERIFY(Messages.Entries.isEmpty());
}

void TestTemplatestore::invalidLanguage() {
    TemplateStore Store(nullptr, u":/data/Templates.ini"_s);
    // The 14 languages have the indexes 0 to 13, so 14 is the first one out of range.
    QVERIFY_THROWS_EXCEPTION(IndexError, Store.SetLang(14));
    // The bad index is kept although SetLang threw, so CurrentRec throws as well until a valid
    // language is set.
    QCOMPARE(Store.Lang(), 14);
    QVERIFY_THROWS_EXCEPTION(IndexError, Store.CurrentRec(ckWeb));
    Store.SetLang(1);
    QCOMPARE(Store.CurrentRec(ckWeb).Lang(), u"en"_s);
}

void TestTemplatestore::textActions_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    // A length of 0 means no selection: start is then just the cursor position.
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("cursor");
    // Without a selection the whole text is changed, and the cursor moves from 3 to 0.
    QTest::newRow("interchange all")
        << u"A_ChangeCase"_s << u"Hello World"_s << 3 << 0 << u"hELLO wORLD"_s << QString() << 0;
    QTest::newRow("lower-case selection")
        << u"A_LoCase"_s << u"HELLO WORLD"_s << 6 << 5 << u"HELLO world"_s << u"world"_s << 11;
    // The selection starts at position 5, the u of quick. Its first letter counts as the start of
    // a word even though q stands before it.
    QTest::newRow("capitalise inside a word")
        << u"A_ProperCase"_s << u"the quick"_s << 5 << 4 << u"the qUick"_s << u"Uick"_s << 9;
    // Two brackets go in before the selection, so Paris moves from 3 to 5 and the cursor ends at 5
    // + 5 = 10, inside the closing brackets.
    QTest::newRow("brackets around the selection")
        << u"A_WriteDSquareBrackets"_s << u"in Paris now"_s << 3 << 5 << u"in [[Paris]] now"_s
        << u"Paris"_s << 10;
}

void TestTemplatestore::textActions() {
    QFETCH(QString, action);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, result);
    QFETCH(QString, selected);
    QFETCH(int, cursor);
    TemplateStore Store(nullptr, u":/data/Templates.ini"_s);
    QWidget Window;
    auto* Layout = new QVBoxLayout(&Window);
    auto* Edit = new QLineEdit(text, &Window);
    Layout->addWidget(Edit);
    Window.show();
    // The actions work on the focused box, and a box gets focus only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&Window));
    Edit->setFocus();
    QTRY_VERIFY(Edit->hasFocus());
    if (length > 0)
        Edit->setSelection(start, length);
    else
        Edit->setCursorPosition(start);
    int Changes = 0;
    connect(Edit, &QLineEdit::textChanged, this, [&] { ++Changes; });
    // The action column holds object names, so renaming an action in the store means changing the
    // rows too.
    Store.findChild<QAction*>(action)->trigger();
    QCOMPARE(Edit->text(), result);
    QCOMPARE(Edit->selectedText(), selected);
    QCOMPARE(Edit->cursorPosition(), cursor);
    QVERIFY(Changes > 0);
    // QLineEdit::setText would clear the undo history, so this passes only if the action edits the
    // text as a user would, in a single step.
    Edit->undo(); // one step back to what was there
    QCOMPARE(Edit->text(), text);
}

void TestTemplatestore::actionsIgnoreOtherWidgets() {
    TemplateStore Store(nullptr, u":/data/Templates.ini"_s);
    QWidget Window;
    auto* Layout = new QVBoxLayout(&Window);
    auto* Edit = new QLineEdit(u"Hello"_s, &Window);
    auto* Button = new QPushButton(u"B"_s, &Window);
    Layout->addWidget(Edit);
    Layout->addWidget(Button);
    Window.show();
    QVERIFY(QTest::qWaitForWindowActive(&Window));
    Button->setFocus();
    QTRY_VERIFY(Button->hasFocus());
    // Gives the paste action something to insert, so an unchanged box really shows that it was
    // left alone.
    QGuiApplication::clipboard()->setText(u"pasted"_s);
    for (QAction* A : Store.findChildren<QAction*>())
        A->trigger();
    QCOMPARE(Edit->text(), u"Hello"_s);
}

void TestTemplatestore::pasteReplacesTheWholeText() {
    TemplateStore Store(nullptr, u":/data/Templates.ini"_s);
    QWidget Window;
    auto* Layout = new QVBoxLayout(&Window);
    auto* Edit = new QLineEdit(u"old text here"_s, &Window);
    Layout->addWidget(Edit);
    Window.show();
    QVERIFY(QTest::qWaitForWindowActive(&Window));
    Edit->setFocus();
    QTRY_VERIFY(Edit->hasFocus());
    // Selects only "text". Replacing just the selection would leave "old" and "here" around the
    // pasted words.
    Edit->setSelection(4, 4);
    // Blank lines and spaces at both ends are dropped, and the line break inside becomes one
    // space.
    QGuiApplication::clipboard()->setText(u"\n\n  first line\nsecond line\r\n\n"_s);
    Store.A_Paste->trigger();
    QCOMPARE(Edit->text(), u"first line second line"_s);
    QGuiApplication::clipboard()->clear();
    // An empty clipboard still replaces the text, so the box ends up empty.
    Store.A_Paste->trigger();
    QCOMPARE(Edit->text(), QString());
}

// Creates the QApplication that the widgets and the clipboard need, then runs the tests.
QTEST_MAIN(TestTemplatestore)
#include "tst_templatestore.moc"
