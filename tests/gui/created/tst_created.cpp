// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <sys/stat.h>
#include <unistd.h>

#include "base/MessageSink.h"
#include "created/CreatedPage.h"
#include "support/RecordingMessageSink.h"
#include "widgets/ExactTextEdit.h"

using namespace Qt::StringLiterals;

namespace {

void WriteBytes(const QString& Path, const QByteArray& Bytes) {
    QFile F(Path);
    QVERIFY2(F.open(QIODevice::WriteOnly), qPrintable(F.errorString()));
    QCOMPARE(F.write(Bytes), Bytes.size());
}

// The file's bytes; a null array when there is no file.
QByteArray ReadBytes(const QString& Path) {
    QFile F(Path);
    if (!F.open(QIODevice::ReadOnly))
        return QByteArray();
    return F.readAll();
}

// True when permissions do not stop this process (a test run as root).
bool PermissionsIgnored(const QString& ReadOnlyDir) {
    QFile Probe(ReadOnlyDir + u"/probe"_s);
    const bool Written = Probe.open(QIODevice::WriteOnly);
    if (Written)
        Probe.remove();
    return Written;
}

// Stands in for the file dialogs: answers from a queue (an empty name cancels)
// and remembers what each dialog was asked.
struct DialogRecorder {
    QStringList Answers;
    QList<TextFileDialog::DialogKind> Kinds;
    QStringList Presets;

    DialogRecorder() {
        TextFileDialog::SetChooser([this](TextFileDialog::DialogKind Kind, const QString& Preset) {
            Kinds.append(Kind);
            Presets.append(Preset);
            return Answers.isEmpty() ? QString() : Answers.takeFirst();
        });
    }
    ~DialogRecorder() { TextFileDialog::SetChooser({}); }
    DialogRecorder(const DialogRecorder&) = delete;
    DialogRecorder& operator=(const DialogRecorder&) = delete;
};

// A shown page in its own window, with Save.txt in a temporary folder as its
// current file (not created), as the main window sets it up.
struct Fixture {
    QTemporaryDir Dir;
    QWidget Window;
    QLineEdit* Other;
    CreatedPage* Page;

    Fixture() {
        auto* Layout = new QVBoxLayout(&Window);
        Other = new QLineEdit(&Window);
        Page = new CreatedPage(&Window);
        Layout->addWidget(Other);
        Layout->addWidget(Page);
        Page->Setup();
        Page->SetFileName(Path(u"Save.txt"_s));
        Window.resize(520, 300);
        Window.show();
        if (!QTest::qWaitForWindowActive(&Window))
            qWarning("test window did not become active");
    }
    QString Path(const QString& Name) const { return Dir.filePath(Name); }
};

QString LastError(const RecordingMessageSink& Sink) {
    for (qsizetype I = Sink.Entries.size() - 1; I >= 0; --I)
        if (Sink.Entries.at(I).Kind == MsgDlgType::mtError)
            return Sink.Entries.at(I).Text;
    return QString();
}

qsizetype CountOf(const RecordingMessageSink& Sink, MsgDlgType Kind) {
    qsizetype N = 0;
    for (const auto& E : Sink.Entries)
        N += E.Kind == Kind;
    return N;
}

} // namespace

Q_DECLARE_METATYPE(TextEncoding)

class TestCreated : public QObject {
    Q_OBJECT

private slots:
    void partsAndStartState();
    void appendLine_data();
    void appendLine();
    void typingAndUndo();
    void clipboardButtons();
    void selectAllFocusesTheBox();
    void clearCanBeUndone();
    void saveAs_data();
    void saveAs();
    void closeRequest_data();
    void closeRequest();
    void open_data();
    void open();
    void openStopsWhenItsSaveFails();
    void unreadCollectionSurvives_data();
    void unreadCollectionSurvives();
    void encodings_data();
    void encodings();
    void fileKeptAsItWas_data();
    void fileKeptAsItWas();
    void linkedFile_data();
    void linkedFile();
    void savedShortlyAfterEachChange();
    void writeFailures_data();
    void writeFailures();
    void readFailures_data();
    void readFailures();
};

void TestCreated::partsAndStartState() {
    RecordingMessageSink Sink;
    Fixture F;
    CreatedPage& P = *F.Page;

    for (const char* Name : {"P_Top", "ToolBar1", "Memo", "TB_EUndo", "TB_ECut", "TB_ECopy",
                             "TB_EPaste", "TB_Separa1", "TB_EClear", "TB_Separa2", "TB_ESelectAll",
                             "TB_Separa3", "TB_SaveAs", "TB_Open", "CB_AutoSave"})
        QVERIFY2(P.findChild<QWidget*>(QString::fromLatin1(Name)), Name);

    const struct {
        QToolButton* Button;
        bool Enabled;
        QString Hint;
    } Buttons[] = {
        {P.TB_EUndo, false, u"Undo the text last change"_s},
        {P.TB_ECut, true, u"Cut the selected text"_s},
        {P.TB_ECopy, true, u"Copy the selected text"_s},
        {P.TB_EPaste, true, u"Paste from kept text"_s},
        {P.TB_EClear, true, u"Clear the whole text"_s},
        {P.TB_ESelectAll, true, u"Select the whole text"_s},
        {P.TB_SaveAs, true, QString()},
        {P.TB_Open, true, QString()},
    };
    for (const auto& B : Buttons) {
        const QByteArray Name = B.Button->objectName().toLatin1();
        QCOMPARE(B.Button->isEnabled(), B.Enabled);
        QCOMPARE(B.Button->toolTip(), B.Hint);
        QVERIFY2(!B.Button->icon().isNull(), Name.constData());
        // A button pushed into the tool bar's overflow menu would not be seen.
        QVERIFY2(B.Button->isVisible(), Name.constData());
    }
    QCOMPARE(P.CB_AutoSave->text(), u"Automatic save/open"_s);
    QVERIFY(P.CB_AutoSave->geometry().left() > P.ToolBar1->geometry().right());
    QCOMPARE(P.SaveTextFileDialog.DefaultExt, u"txt"_s);
    QCOMPARE(P.OpenTextFileDialog.DefaultExt, u"txt"_s);
    QVERIFY(P.Memo->geometry().top() >= P.P_Top->geometry().bottom());
    QCOMPARE(P.Memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(P.Text(), QString());
    QVERIFY(!P.Modified());
    QVERIFY(Sink.Entries.isEmpty());
}

void TestCreated::appendLine_data() {
    QTest::addColumn<QString>("Start");
    QTest::addColumn<QString>("Line");
    QTest::addColumn<QString>("Expected");

    QTest::newRow("empty page") << QString() << u"<ref>{{cite web|url=x}}</ref>"_s
                                << u"<ref>{{cite web|url=x}}</ref>"_s;
    QTest::newRow("after a line") << u"first"_s << u"second"_s << u"first\r\nsecond"_s;
    QTest::newRow("empty last line takes it")
        << u"first\r\n"_s << u"second"_s << u"first\r\nsecond"_s;
    QTest::newRow("no-break space and tab kept")
        << u"a"_s << u"p.\u00A05\t{{lang|fr|\u00C9t\u00E9}}"_s
        << u"a\r\np.\u00A05\t{{lang|fr|\u00C9t\u00E9}}"_s;
}

void TestCreated::appendLine() {
    QFETCH(QString, Start);
    QFETCH(QString, Line);
    QFETCH(QString, Expected);
    Fixture F;
    CreatedPage& P = *F.Page;
    P.SetText(Start);
    QVERIFY(!P.TB_EUndo->isEnabled());

    P.AppendLine(Line);
    QCOMPARE(P.Text(), Expected);
    QVERIFY(P.Modified());
    QVERIFY(P.TB_EUndo->isEnabled());

    P.TB_EUndo->click();
    QCOMPARE(P.Text(), Start);
    QVERIFY(!P.TB_EUndo->isEnabled());
}

void TestCreated::typingAndUndo() {
    Fixture F;
    CreatedPage& P = *F.Page;
    P.SetText(u"first"_s);
    P.Memo->setFocus();
    P.Memo->moveCursor(QTextCursor::End);

    QTest::keyClicks(P.Memo, u" and more"_s);
    QCOMPARE(P.Text(), u"first and more"_s);
    QVERIFY(P.Modified());
    QVERIFY(P.TB_EUndo->isEnabled());
    P.TB_EUndo->click();
    QCOMPARE(P.Text(), u"first"_s);
    QVERIFY(!P.TB_EUndo->isEnabled());

    // Shift+Enter starts a line as Enter does: the file gets CR LF, not U+2028.
    QTest::keyClick(P.Memo, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(P.Memo, u"b"_s);
    QTest::keyClick(P.Memo, Qt::Key_Return);
    QTest::keyClicks(P.Memo, u"c"_s);
    QCOMPARE(P.Text(), u"first\r\nb\r\nc"_s);
}

void TestCreated::clipboardButtons() {
    Fixture F;
    CreatedPage& P = *F.Page;
    QClipboard* Clip = QApplication::clipboard();
    P.SetText(u"alpha p.\u00A05"_s);

    QTextCursor C = P.Memo->textCursor();
    C.setPosition(6);
    C.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    P.Memo->setTextCursor(C);
    P.TB_ECopy->click();
    QCOMPARE(Clip->text(), u"p.\u00A05"_s); // the no-break space survives the copy
    QVERIFY(!P.Modified());

    P.TB_ECut->click();
    QCOMPARE(P.Text(), u"alpha "_s);
    QCOMPARE(Clip->text(), u"p.\u00A05"_s);
    QVERIFY(P.Modified());
    QVERIFY(P.TB_EUndo->isEnabled());

    Clip->setText(u"one\ntwo "_s);
    P.Memo->moveCursor(QTextCursor::Start);
    P.TB_EPaste->click();
    QCOMPARE(P.Text(), u"one\r\ntwo alpha "_s);

    // Paste replaces the selection.
    P.Memo->selectAll();
    Clip->setText(u"x"_s);
    P.TB_EPaste->click();
    QCOMPARE(P.Text(), u"x"_s);
}

void TestCreated::selectAllFocusesTheBox() {
    Fixture F;
    CreatedPage& P = *F.Page;
    P.SetText(u"line one\r\nline two"_s);
    F.Other->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), F.Other);

    P.TB_ESelectAll->click();
    QCOMPARE(QApplication::focusWidget(), P.Memo);
    QCOMPARE(P.Memo->textCursor().selectionStart(), 0);
    QCOMPARE(P.Memo->textCursor().selectionEnd(), P.Memo->document()->characterCount() - 1);
}

void TestCreated::clearCanBeUndone() {
    Fixture F;
    CreatedPage& P = *F.Page;
    P.SetText(u"kept\r\n"_s);
    P.AppendLine(u"collected"_s);

    P.TB_EClear->click();
    QCOMPARE(P.Text(), QString());
    QVERIFY(!P.Modified());
    QVERIFY(P.TB_EUndo->isEnabled());

    P.TB_EUndo->click();
    QCOMPARE(P.Text(), u"kept\r\ncollected"_s);
}

void TestCreated::saveAs_data() {
    QTest::addColumn<bool>("AutoSave");
    QTest::addColumn<bool>("Choose");

    QTest::newRow("automatic save on") << true << true;
    QTest::newRow("automatic save off") << false << true;
    QTest::newRow("cancelled") << true << false;
}

// Save as writes at once whichever the automatic-save option: a Save as that
// only remembered the name would leave the user's text unsaved.
void TestCreated::saveAs() {
    QFETCH(bool, AutoSave);
    QFETCH(bool, Choose);
    RecordingMessageSink Sink;
    DialogRecorder Dialogs;
    Fixture F;
    CreatedPage& P = *F.Page;
    const QString Old = P.FileName();
    const QString New = F.Path(u"Other name.txt"_s);
    WriteBytes(New, "replaced without a question");
    P.CB_AutoSave->setChecked(AutoSave);
    P.AppendLine(u"<ref>one</ref>"_s);
    Dialogs.Answers = {Choose ? New : QString()};

    P.TB_SaveAs->click();
    QCOMPARE(Dialogs.Kinds, QList<TextFileDialog::DialogKind>{TextFileDialog::dkSave});
    QCOMPARE(Dialogs.Presets, QStringList{Old});
    QVERIFY(Sink.Entries.isEmpty());
    QVERIFY(!QFileInfo::exists(Old));
    if (!Choose) {
        QCOMPARE(P.FileName(), Old);
        QCOMPARE(ReadBytes(New), QByteArray("replaced without a question"));
        QVERIFY(P.Modified());
        return;
    }
    QCOMPARE(P.FileName(), New);
    QCOMPARE(ReadBytes(New), QByteArray("<ref>one</ref>"));
    QVERIFY(!P.Modified());

    // Later saves go to the new name.
    P.AppendLine(u"<ref>two</ref>"_s);
    P.CB_AutoSave->setChecked(true);
    QVERIFY(P.SaveBeforeClose());
    QCOMPARE(ReadBytes(New), QByteArray("<ref>one</ref>\r\n<ref>two</ref>"));
}

void TestCreated::closeRequest_data() {
    QTest::addColumn<bool>("AutoSave");
    QTest::addColumn<bool>("FileExists");

    QTest::newRow("on, new file") << true << false;
    QTest::newRow("on, unread file kept, page added after it") << true << true;
    QTest::newRow("off, nothing written") << false << true;
}

void TestCreated::closeRequest() {
    QFETCH(bool, AutoSave);
    QFETCH(bool, FileExists);
    RecordingMessageSink Sink;
    Fixture F;
    CreatedPage& P = *F.Page;
    const QByteArray Old = "old page\r\n";
    if (FileExists)
        WriteBytes(P.FileName(), Old);
    P.CB_AutoSave->setChecked(AutoSave);
    P.AppendLine(u"<ref>new</ref>"_s);

    QVERIFY(P.SaveBeforeClose());
    QVERIFY(Sink.Entries.isEmpty());
    const QByteArray Expected =
        !AutoSave ? Old : (FileExists ? Old + "<ref>new</ref>" : QByteArray("<ref>new</ref>"));
    QCOMPARE(ReadBytes(P.FileName()), Expected);
    // The page shows what its file now holds.
    QCOMPARE(P.Text(),
             AutoSave && FileExists ? u"old page\r\n<ref>new</ref>"_s : u"<ref>new</ref>"_s);
    // Only the file itself is left in the folder: no temporary copy behind.
    QCOMPARE(QDir(F.Dir.path()).entryList(QDir::Files), QStringList{u"Save.txt"_s});
}

void TestCreated::open_data() {
    QTest::addColumn<bool>("Modified");
    QTest::addColumn<int>("Answer");
    QTest::addColumn<bool>("Choose");

    QTest::newRow("unmodified: no question") << false << int(mrNo) << true;
    QTest::newRow("modified, No, cancelled") << true << int(mrNo) << false;
    QTest::newRow("modified, No, opened") << true << int(mrNo) << true;
    QTest::newRow("modified, Yes, opened") << true << int(mrYes) << true;
}

void TestCreated::open() {
    QFETCH(bool, Modified);
    QFETCH(int, Answer);
    QFETCH(bool, Choose);
    RecordingMessageSink Sink;
    DialogRecorder Dialogs;
    Fixture F;
    CreatedPage& P = *F.Page;
    const QString Current = P.FileName();
    const QString Other = F.Path(u"other.txt"_s);
    const QByteArray OtherBytes = "\xEF\xBB\xBF<ref>opened</ref>\r\n";
    WriteBytes(Other, OtherBytes);
    P.SetText(u"<ref>kept</ref>"_s);
    if (Modified)
        P.AppendLine(u"<ref>appended</ref>"_s);
    const QString Before = P.Text();
    Sink.Answers = {Answer};
    Dialogs.Answers = {Choose ? Other : QString()};

    P.TB_Open->click();
    QCOMPARE(CountOf(Sink, MsgDlgType::mtConfirmation), Modified ? 1 : 0);
    if (Modified)
        QCOMPARE(Sink.Entries.constFirst().Text, u"Save the current content?"_s);
    QCOMPARE(CountOf(Sink, MsgDlgType::mtError), 0);
    QCOMPARE(Dialogs.Kinds, QList<TextFileDialog::DialogKind>{TextFileDialog::dkOpen});
    QCOMPARE(Dialogs.Presets, QStringList{Current});
    // Yes writes the page to the current file, whatever the automatic-save option.
    QCOMPARE(ReadBytes(Current), Answer == mrYes ? Before.toUtf8() : QByteArray());
    QVERIFY(!P.Modified());

    if (!Choose) {
        QCOMPARE(P.FileName(), Current);
        QCOMPARE(P.Text(), Before);
        // The question was answered: a second Open does not ask again.
        P.TB_Open->click();
        QCOMPARE(CountOf(Sink, MsgDlgType::mtConfirmation), 1);
        return;
    }
    QCOMPARE(P.Text(), u"<ref>opened</ref>\r\n"_s);
    QCOMPARE(P.Encoding(), TextEncoding::Utf8Bom);
    QVERIFY(!P.TB_EUndo->isEnabled());
    // The opened file is the page's file from now on: the previous one keeps
    // its own text, and what the page shows is saved where it came from.
    QCOMPARE(P.FileName(), Other);

    P.CB_AutoSave->setChecked(true);
    QVERIFY(P.SaveBeforeClose());
    QCOMPARE(ReadBytes(Other), OtherBytes); // unchanged: not written again
    P.AppendLine(u"<ref>later</ref>"_s);
    QVERIFY(P.SaveBeforeClose());
    QCOMPARE(ReadBytes(Other), OtherBytes + "<ref>later</ref>");
    QCOMPARE(ReadBytes(Current), Answer == mrYes ? Before.toUtf8() : QByteArray());
    QVERIFY(Sink.Entries.size() == CountOf(Sink, MsgDlgType::mtConfirmation));
}

// Yes to the question with a current file that cannot be written: the text must
// not be replaced by the opened file after the failed save.
void TestCreated::openStopsWhenItsSaveFails() {
    RecordingMessageSink Sink;
    DialogRecorder Dialogs;
    Fixture F;
    CreatedPage& P = *F.Page;
    P.SetFileName(F.Path(u"missing/Save.txt"_s));
    P.AppendLine(u"<ref>only copy</ref>"_s);
    Sink.Answers = {mrYes};
    Dialogs.Answers = {F.Path(u"other.txt"_s)};

    P.TB_Open->click();
    QCOMPARE(CountOf(Sink, MsgDlgType::mtError), 1);
    QVERIFY(Dialogs.Kinds.isEmpty());
    QCOMPARE(P.Text(), u"<ref>only copy</ref>"_s);
    QVERIFY(P.Modified());
}

// A page that never showed the current file's collection (automatic save was
// off at start) never writes over it: ticking the box shows the collection at
// once, with what the page held after it; a box set without a click leaves that
// to the close. Opening another file makes it the page's file, so the
// collection is not written over with the opened text either.
void TestCreated::unreadCollectionSurvives_data() {
    QTest::addColumn<QString>("Steps"); // o: open another file, c: create, t: tick by a click
    QTest::addColumn<QByteArray>("Expected");
    QTest::addColumn<QString>("Shown"); // the page's text after the close
    QTest::addColumn<QByteArray>("OtherExpected");

    const QByteArray Collection = "\xEF\xBB\xBF<ref>collected</ref>";
    const QByteArray Other = "<ref>other</ref>";
    QTest::newRow("box ticked, nothing new")
        << u"t"_s << Collection << u"<ref>collected</ref>"_s << Other;
    QTest::newRow("box set, nothing new")
        << QString() << Collection << u"<ref>collected</ref>"_s << Other;
    QTest::newRow("a citation created, box ticked")
        << u"ct"_s << Collection + "\r\n<ref>new</ref>"
        << u"<ref>collected</ref>\r\n<ref>new</ref>"_s << Other;
    QTest::newRow("a citation created, box set")
        << u"c"_s << Collection + "\r\n<ref>new</ref>"
        << u"<ref>collected</ref>\r\n<ref>new</ref>"_s << Other;
    QTest::newRow("another file opened, unchanged")
        << u"ot"_s << Collection << u"<ref>other</ref>"_s << Other;
    QTest::newRow("another file opened, a citation created")
        << u"oct"_s << Collection << u"<ref>other</ref>\r\n<ref>new</ref>"_s
        << Other + "\r\n<ref>new</ref>";
}

void TestCreated::unreadCollectionSurvives() {
    QFETCH(QString, Steps);
    QFETCH(QByteArray, Expected);
    QFETCH(QString, Shown);
    QFETCH(QByteArray, OtherExpected);
    RecordingMessageSink Sink;
    DialogRecorder Dialogs;
    Fixture F;
    CreatedPage& P = *F.Page;
    const QString Other = F.Path(u"other.txt"_s);
    WriteBytes(P.FileName(), "\xEF\xBB\xBF<ref>collected</ref>");
    WriteBytes(Other, "<ref>other</ref>");
    P.CB_AutoSave->setChecked(false);
    for (const QChar Step : Steps) {
        if (Step == u'o') {
            Dialogs.Answers = {Other};
            P.TB_Open->click();
            QCOMPARE(P.Text(), u"<ref>other</ref>"_s);
        } else if (Step == u'c') {
            P.AppendLine(u"<ref>new</ref>"_s);
        } else if (Step == u't') {
            QTest::mouseClick(P.CB_AutoSave, Qt::LeftButton);
            QVERIFY(P.CB_AutoSave->isChecked());
            // The page shows at once what a save would write.
            QCOMPARE(P.Text(), Shown);
        }
    }
    P.CB_AutoSave->setChecked(true);

    QVERIFY(P.SaveBeforeClose());
    QVERIFY(Sink.Entries.isEmpty());
    QCOMPARE(ReadBytes(F.Path(u"Save.txt"_s)), Expected);
    QCOMPARE(ReadBytes(Other), OtherExpected);
    QCOMPARE(P.Text(), Shown);
    // A second close adds nothing again.
    QVERIFY(P.SaveBeforeClose());
    QCOMPARE(ReadBytes(F.Path(u"Save.txt"_s)), Expected);
    QCOMPARE(ReadBytes(Other), OtherExpected);
}

void TestCreated::encodings_data() {
    QTest::addColumn<QByteArray>("FileBytes"); // null: no file read in the run
    QTest::addColumn<QString>("Appended");     // null: nothing appended
    QTest::addColumn<QByteArray>("Written");
    QTest::addColumn<TextEncoding>("Encoding");

    const QString None;
    QTest::newRow("new page: UTF-8 without mark")
        << QByteArray() << u"Caf\u00E9 \u0142\u00F3d\u017A"_s
        << QByteArray("Caf\xC3\xA9 \xC5\x82\xC3\xB3\x64\xC5\xBA") << TextEncoding::Utf8;
    QTest::newRow("UTF-8 with mark kept") << QByteArray("\xEF\xBB\xBF"
                                                        "a")
                                          << u"\u00E9"_s
                                          << QByteArray("\xEF\xBB\xBF"
                                                        "a\r\n\xC3\xA9")
                                          << TextEncoding::Utf8Bom;
    QTest::newRow("UTF-8 without mark kept")
        << QByteArray("a\xC3\xA9") << u"b"_s << QByteArray("a\xC3\xA9\r\nb") << TextEncoding::Utf8;
    QTest::newRow("UTF-16LE kept") << QByteArray("\xFF\xFE"
                                                 "a\0",
                                                 4)
                                   << u"\u0142"_s
                                   << QByteArray("\xFF\xFE"
                                                 "a\0\r\0\n\0\x42\x01",
                                                 10)
                                   << TextEncoding::Utf16LE;
    QTest::newRow("UTF-16BE kept")
        << QByteArray("\xFE\xFF\0a", 4) << u"\u0142"_s
        << QByteArray("\xFE\xFF\0a\0\r\0\n\x01\x42", 10) << TextEncoding::Utf16BE;
    QTest::newRow("Windows-1252 kept")
        << QByteArray("caf\xE9") << u"\u20AC 5"_s << QByteArray("caf\xE9\r\n\x80 5")
        << TextEncoding::Windows1252;
    QTest::newRow("Windows-1252 cannot hold it: UTF-8 with mark")
        << QByteArray("caf\xE9") << u"\u0141\u00F3d\u017A"_s
        << QByteArray("\xEF\xBB\xBF"
                      "caf\xC3\xA9\r\n\xC5\x81\xC3\xB3\x64\xC5\xBA")
        << TextEncoding::Utf8Bom;
    QTest::newRow("untouched file writes back byte for byte")
        << QByteArray("caf\xE9\xA0\t\r\n\x93x\x94\r\n") << None
        << QByteArray("caf\xE9\xA0\t\r\n\x93x\x94\r\n") << TextEncoding::Windows1252;
}

void TestCreated::encodings() {
    QFETCH(QByteArray, FileBytes);
    QFETCH(QString, Appended);
    QFETCH(QByteArray, Written);
    QFETCH(TextEncoding, Encoding);
    RecordingMessageSink Sink;
    Fixture F;
    CreatedPage& P = *F.Page;
    if (!FileBytes.isNull()) {
        WriteBytes(P.FileName(), FileBytes);
        QVERIFY(P.LoadFromFile(P.FileName()));
        QVERIFY(!P.Modified());
    }
    if (!Appended.isNull())
        P.AppendLine(Appended);

    QVERIFY(P.SaveBeforeClose());
    QVERIFY(Sink.Entries.isEmpty());
    QCOMPARE(ReadBytes(P.FileName()), Written);
    QCOMPARE(P.Encoding(), Encoding);

    // What was written reads back as the same text.
    const QString Text = P.Text();
    P.SetText(QString());
    QVERIFY(P.LoadFromFile(P.FileName()));
    QCOMPARE(P.Text(), Text);
}

// A file is written only when the page changed, in its own line ends; one the
// page cannot write back byte for byte is read with a warning that says so, and
// left untouched until the page changes.
void TestCreated::fileKeptAsItWas_data() {
    QTest::addColumn<QByteArray>("FileBytes");
    QTest::addColumn<QString>("Warning");    // part of the warning at reading; empty: none
    QTest::addColumn<QByteArray>("Written"); // after a line "x" is added

    QTest::newRow("LF line ends kept")
        << QByteArray("a\nb\n") << QString() << QByteArray("a\nb\nx");
    QTest::newRow("CR line ends kept") << QByteArray("a\rb") << QString() << QByteArray("a\rb\rx");
    QTest::newRow("Windows-1252 with LF")
        << QByteArray("caf\xE9\n") << QString() << QByteArray("caf\xE9\nx");
    QTest::newRow("UTF-16LE with LF") << QByteArray("\xFF\xFE"
                                                    "a\0\n\0",
                                                    6)
                                      << QString()
                                      << QByteArray("\xFF\xFE"
                                                    "a\0\n\0x\0",
                                                    8);
    QTest::newRow("mixed line ends")
        << QByteArray("a\nb\r\nc") << u"CR LF"_s << QByteArray("a\r\nb\r\nc\r\nx");
    // A stray byte in UTF-8 is kept as it was: the file is written back exactly.
    QTest::newRow("bad byte in UTF-8 with mark") << QByteArray("\xEF\xBB\xBF"
                                                               "a\xFF\n")
                                                 << QString()
                                                 << QByteArray("\xEF\xBB\xBF"
                                                               "a\xFF\nx");
    QTest::newRow("odd UTF-16 length") << QByteArray("\xFF\xFE"
                                                     "a\0b",
                                                     5)
                                       << u"\uFFFD"_s
                                       << QByteArray("\xFF\xFE"
                                                     "a\0\xFD\xFF\r\0\n\0x\0",
                                                     12);
}

void TestCreated::fileKeptAsItWas() {
    QFETCH(QByteArray, FileBytes);
    QFETCH(QString, Warning);
    QFETCH(QByteArray, Written);
    RecordingMessageSink Sink;
    Fixture F;
    CreatedPage& P = *F.Page;
    WriteBytes(P.FileName(), FileBytes);
    QVERIFY(P.LoadFromFile(P.FileName()));
    QCOMPARE(CountOf(Sink, MsgDlgType::mtWarning), Warning.isEmpty() ? 0 : 1);
    if (!Warning.isEmpty()) {
        const QString Message = Sink.Entries.constFirst().Text;
        QVERIFY2(Message.contains(Warning), qPrintable(Message));
        QVERIFY2(Message.contains(QDir::toNativeSeparators(P.FileName())), qPrintable(Message));
    }

    // Untouched, or changed and changed back: the file stays as it was.
    QVERIFY(P.SaveBeforeClose());
    QCOMPARE(ReadBytes(P.FileName()), FileBytes);
    P.AppendLine(u"y"_s);
    P.TB_EUndo->click();
    QVERIFY(P.SaveBeforeClose());
    QCOMPARE(ReadBytes(P.FileName()), FileBytes);

    P.AppendLine(u"x"_s);
    QVERIFY(P.SaveBeforeClose());
    QCOMPARE(ReadBytes(P.FileName()), Written);
    QCOMPARE(CountOf(Sink, MsgDlgType::mtError), 0);
    // Written in a form the page keeps exactly: read again without a warning.
    Sink.Entries.clear();
    QVERIFY(P.LoadFromFile(P.FileName()));
    QVERIFY(Sink.Entries.isEmpty());
}

// A current file that is a symbolic link (to a synced notes file, say) stays a
// link: the file it leads to is written, with its own line ends, owner and
// access rights. A link that leads nowhere is neither read nor written through.
void TestCreated::linkedFile_data() {
    QTest::addColumn<bool>("Dangling");
    QTest::newRow("link to a file") << false;
    QTest::newRow("link to nothing") << true;
}

void TestCreated::linkedFile() {
    QFETCH(bool, Dangling);
    RecordingMessageSink Sink;
    Fixture F;
    CreatedPage& P = *F.Page;
    QVERIFY(QDir(F.Dir.path()).mkpath(u"notes"_s));
    const QString Target = F.Path(u"notes/refs.txt"_s);
    const QByteArray Old = "<ref>collected</ref>\n";
    if (!Dangling) {
        WriteBytes(Target, Old);
        QVERIFY(
            QFile::setPermissions(Target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    }
    QVERIFY(QFile::link(Target, P.FileName()));
    // Owned by someone else where this process may give files away (root).
    const bool OtherOwner = !Dangling && ::geteuid() == 0;
    if (OtherOwner)
        QCOMPARE(::chown(QFile::encodeName(Target).constData(), 65534, 65534), 0);

    QCOMPARE(P.LoadFromFile(P.FileName()), !Dangling);
    P.AppendLine(u"<ref>new</ref>"_s);
    QCOMPARE(P.SaveBeforeClose(), !Dangling);

    QVERIFY(QFileInfo(P.FileName()).isSymLink());
    QCOMPARE(QFileInfo(P.FileName()).symLinkTarget(), Target);
    if (Dangling) {
        // Both the reading and the close say why; nothing appears anywhere.
        QCOMPARE(CountOf(Sink, MsgDlgType::mtError), 2);
        for (const auto& E : Sink.Entries)
            QVERIFY2(E.Text.contains(Target), qPrintable(E.Text));
        QVERIFY(!QFileInfo::exists(Target));
        QCOMPARE(P.Text(), u"<ref>new</ref>"_s);
        return;
    }
    QVERIFY(Sink.Entries.isEmpty());
    QCOMPARE(ReadBytes(Target), Old + "<ref>new</ref>");
    struct stat St {};
    QCOMPARE(::stat(QFile::encodeName(Target).constData(), &St), 0);
    QCOMPARE(St.st_mode & 0777, 0640u);
    if (OtherOwner)
        QCOMPARE(QFileInfo(Target).ownerId(), 65534u);
    QCOMPARE(QDir(F.Path(u"notes"_s)).entryList(QDir::Files), QStringList{u"refs.txt"_s});
}

// With automatic save on, a change reaches the file shortly after, without a
// close: a session that ends abruptly keeps it. Without it, nothing is written.
void TestCreated::savedShortlyAfterEachChange() {
    RecordingMessageSink Sink;
    Fixture F;
    CreatedPage& P = *F.Page;
    WriteBytes(P.FileName(), "<ref>collected</ref>\r\n");
    QVERIFY(P.LoadFromFile(P.FileName()));

    P.AppendLine(u"<ref>one</ref>"_s);
    QTRY_COMPARE_WITH_TIMEOUT(ReadBytes(P.FileName()),
                              QByteArray("<ref>collected</ref>\r\n<ref>one</ref>"),
                              CreatedPage::AutoSaveDelayMs * 4);
    QVERIFY(!P.Modified());

    P.CB_AutoSave->setChecked(false);
    P.AppendLine(u"<ref>two</ref>"_s);
    QTest::qWait(CreatedPage::AutoSaveDelayMs * 2);
    QCOMPARE(ReadBytes(P.FileName()), QByteArray("<ref>collected</ref>\r\n<ref>one</ref>"));
    QVERIFY(Sink.Entries.isEmpty());
}

void TestCreated::writeFailures_data() {
    QTest::addColumn<QString>("Target"); // the file under the temporary folder
    QTest::addColumn<bool>("ReadOnlyFolder");
    QTest::addColumn<bool>("ViaSaveAs");

    QTest::newRow("missing folder, close") << u"missing/Save.txt"_s << false << false;
    QTest::newRow("missing folder, Save as") << u"missing/Save.txt"_s << false << true;
    QTest::newRow("read-only folder, close") << u"ro/Save.txt"_s << true << false;
    QTest::newRow("read-only folder, Save as") << u"ro/Save.txt"_s << true << true;
    QTest::newRow("a folder as file name") << u"folder"_s << false << false;
    QTest::newRow("no file name") << QString() << false << false;
}

void TestCreated::writeFailures() {
    QFETCH(QString, Target);
    QFETCH(bool, ReadOnlyFolder);
    QFETCH(bool, ViaSaveAs);
    RecordingMessageSink Sink;
    DialogRecorder Dialogs;
    Fixture F;
    CreatedPage& P = *F.Page;
    const QString FN = Target.isEmpty() ? QString() : F.Path(Target);
    const QByteArray Old = "old page, to be kept whole\r\n";
    QVERIFY(QDir(F.Dir.path()).mkpath(u"folder"_s));
    if (ReadOnlyFolder) {
        const QString Folder = F.Path(u"ro"_s);
        QVERIFY(QDir(F.Dir.path()).mkpath(u"ro"_s));
        WriteBytes(FN, Old);
        QFile::setPermissions(Folder, QFile::ReadOwner | QFile::ExeOwner);
        if (PermissionsIgnored(Folder)) {
            QFile::setPermissions(Folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("permissions do not stop this process from writing (run as root)");
        }
    }
    // The reason the system gives for the same write.
    QString Reason = u"no file name"_s;
    if (!FN.isEmpty()) {
        QSaveFile Probe(FN);
        QVERIFY(!Probe.open(QIODevice::WriteOnly));
        Reason = Probe.errorString();
    }
    const QStringList FilesBefore = QDir(QFileInfo(FN).absolutePath()).entryList(QDir::Files);
    P.SetText(u"kept\r\n"_s);
    P.AppendLine(u"<ref>collected</ref>"_s);

    if (ViaSaveAs) {
        Dialogs.Answers = {FN};
        P.TB_SaveAs->click();
        // The chosen name stays the current file.
        QCOMPARE(P.FileName(), FN);
    } else {
        P.SetFileName(FN);
        QVERIFY(!P.SaveBeforeClose());
    }
    if (ReadOnlyFolder)
        QFile::setPermissions(F.Path(u"ro"_s),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(Sink.Entries.size(), 1);
    const QString Message = LastError(Sink);
    QVERIFY2(Message.contains(Reason), qPrintable(Message));
    QVERIFY2(Message.contains(QDir::toNativeSeparators(FN)), qPrintable(Message));
    QCOMPARE(P.Text(), u"kept\r\n<ref>collected</ref>"_s);
    QVERIFY(P.Modified());
    if (ReadOnlyFolder)
        QCOMPARE(ReadBytes(FN), Old);
    QCOMPARE(QDir(QFileInfo(FN).absolutePath()).entryList(QDir::Files), FilesBefore);
}

void TestCreated::readFailures_data() {
    QTest::addColumn<QString>("Kind");
    QTest::addColumn<bool>("ViaOpen"); // else read as the current file at start
    QTest::addColumn<bool>("Guarded"); // the current file is not written over

    for (const bool ViaOpen : {false, true}) {
        const char* How = ViaOpen ? ", Open" : ", start";
        QTest::newRow(qPrintable(u"missing"_s + QString::fromLatin1(How)))
            << u"missing"_s << ViaOpen << false;
        QTest::newRow(qPrintable(u"folder"_s + QString::fromLatin1(How)))
            << u"folder"_s << ViaOpen << !ViaOpen;
        QTest::newRow(qPrintable(u"binary"_s + QString::fromLatin1(How)))
            << u"binary"_s << ViaOpen << !ViaOpen;
        QTest::newRow(qPrintable(u"no permission"_s + QString::fromLatin1(How)))
            << u"unreadable"_s << ViaOpen << !ViaOpen;
    }
}

void TestCreated::readFailures() {
    QFETCH(QString, Kind);
    QFETCH(bool, ViaOpen);
    QFETCH(bool, Guarded);
    RecordingMessageSink Sink;
    DialogRecorder Dialogs;
    Fixture F;
    CreatedPage& P = *F.Page;
    const QString FN = F.Path(u"bad.txt"_s);
    const QByteArray Png("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\x10", 20);
    if (Kind == u"folder")
        QVERIFY(QDir(F.Dir.path()).mkpath(u"bad.txt"_s));
    else if (Kind == u"binary")
        WriteBytes(FN, Png);
    else if (Kind == u"unreadable")
        WriteBytes(FN, "secret");
    const QByteArray Before = ReadBytes(FN);
    if (Kind == u"unreadable") {
        QFile::setPermissions(FN, QFile::WriteOwner);
        QFile Probe(FN);
        if (Probe.open(QIODevice::ReadOnly))
            QSKIP("permissions do not stop this process from reading (run as root)");
    }
    if (!ViaOpen)
        P.SetFileName(FN);
    P.SetText(u"kept"_s);
    P.AppendLine(u"<ref>collected</ref>"_s);

    bool Loaded = false;
    if (ViaOpen) {
        Sink.Answers = {mrNo};
        Dialogs.Answers = {FN};
        P.TB_Open->click();
    } else {
        Loaded = P.LoadFromFile(FN);
    }
    QVERIFY(!Loaded);
    QCOMPARE(CountOf(Sink, MsgDlgType::mtError), 1);
    const QString Message = LastError(Sink);
    QVERIFY2(Message.contains(QDir::toNativeSeparators(FN)), qPrintable(Message));
    QCOMPARE(P.Text(), u"kept\r\n<ref>collected</ref>"_s);
    QCOMPARE(P.Modified(), !ViaOpen);

    // Automatic save at close must not replace a current file that could not be
    // read; other files, and a missing one, are written as usual.
    Sink.Entries.clear();
    const bool MayClose = P.SaveBeforeClose();
    QCOMPARE(MayClose, !Guarded);
    QCOMPARE(Sink.Entries.size(), Guarded ? 1 : 0);
    if (Kind == u"unreadable")
        QFile::setPermissions(FN, QFile::ReadOwner | QFile::WriteOwner);
    if (!ViaOpen && Kind != u"missing")
        QCOMPARE(ReadBytes(FN), Before);
    if (MayClose)
        QCOMPARE(ReadBytes(P.FileName()), QByteArray("kept\r\n<ref>collected</ref>"));

    // Chosen knowingly with Save as, the file is replaced.
    if (Guarded && Kind != u"folder") {
        Dialogs.Answers = {FN};
        P.TB_SaveAs->click();
        QCOMPARE(ReadBytes(FN), QByteArray("kept\r\n<ref>collected</ref>"));
    }
}

QTEST_MAIN(TestCreated)
#include "tst_created.moc"
