// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// The citation pages driven as a user drives them: real widgets found by name,
// keys and clicks, message boxes answered through the recording sink.
#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <memory>

#include "TestConfig.h"
#include "base/MessageSink.h"
#include "citation/AuthorTable.h"
#include "frames/BookFrame.h"
#include "frames/JournalFrame.h"
#include "frames/NewsFrame.h"
#include "frames/WebFrame.h"
#include "import/CitationImport.h"
#include "store/TemplateStore.h"
#include "support/FakePlatform.h"
#include "support/RecordingMessageSink.h"
#include "widgets/AuthorGrid.h"
#include "widgets/RequiredLineEdit.h"

using namespace Qt::StringLiterals;

using RowTexts = QList<QStringList>;

namespace {

// The four pages on tabs, bound to a store that reads the built-in template
// file, with the language given by its code: the main window's set-up.
class FrameSet {
public:
    // Each page gets the value record and the control list of its own kind before the language is
    // set. The order matters: a language change has to reach pages that are already bound, as
    // moreFieldsPerEdition shows when it switches a finished page from English to German.
    explicit FrameSet(const QString& Code = u"en"_s)
        : Store(std::make_unique<TemplateStore>(nullptr, u":/data/Templates.ini"_s)) {
        // The order here must follow CiteKind. The same number K picks the page, the store's
        // record and control list and the caption, and Show later uses a kind both as tab index
        // and as index into Frames. A page in the wrong place would be bound to another kind's
        // record.
        Frames = {new WebFrame, new JournalFrame, new BookFrame, new NewsFrame};
        const char* const Captions[FormKindCount] = {"Web", "Journal", "Book", "New"};
        for (int K = 0; K < FormKindCount; ++K) {
            Frames[K]->Setup(Store->ValueRecord(CiteKind(K)), Store->Controls(CiteKind(K)));
            // addTab makes the tab widget the parent of the page, so Tabs deletes it; the pointers
            // in Frames own nothing.
            Tabs.addTab(Frames[K], QString::fromLatin1(Captions[K]));
        }
        // The store is told the language by its index in the template list, so the code, for
        // example "de", is looked up first.
        Store->SetLang(Store->Templates().IndexOfCode(Code));
    }

    // Shows the page of Kind in an active window, as the user sees it.
    CitationFrame* Show(CiteKind Kind) {
        Tabs.setCurrentIndex(Kind);
        Tabs.show();
        QApplication::setActiveWindow(&Tabs);
        // Type and Key send to QApplication::focusWidget(), which is null while no window of the
        // program is active. A failed wait gives a warning and the test goes on, so the warning in
        // the log explains focus failures that follow it.
        if (!QTest::qWaitForWindowActive(&Tabs))
            qWarning("the window did not become active");
        return Frames[Kind];
    }

    // Members are destroyed in reverse order: Tabs deletes the pages first, and the store whose
    // records and control lists they were given goes last. Moving Store below Tabs would turn that
    // round.
    std::unique_ptr<TemplateStore> Store;
    QTabWidget Tabs;
    std::array<CitationFrame*, FormKindCount> Frames{};
};

// Searches the whole tree below Parent for an object with this name and type, and gives null if
// there is none. createRefCheckOrder relies on the null to tell that a kind has no Journal box.
template <class T = QWidget>
T* Child(const QWidget* Parent, const QString& Name) {
    return Parent->findChild<T*>(Name);
}

// Replaces the whole table. A row is appended, filled part by part and then posted, so no
// half-edited row is left behind. A list shorter than AuthorPartCount leaves the remaining parts
// unset, and texts beyond that count are ignored.
void SetRows(AuthorTable& Table, const RowTexts& Rows) {
    Table.EmptyTable();
    for (const QStringList& Row : Rows) {
        Table.Append();
        for (int P = 0; P < Row.size() && P < AuthorPartCount; ++P)
            Table.SetField(AuthorPart(P), Row.at(P));
        Table.Post();
    }
}

// Reads through the table's const interface, so looking at the rows cannot move the current row
// that a test checks next. Row() counts from 0, whereas RecNo() and SetRecNo() count from 1.
RowTexts RowsOf(const AuthorTable& Table) {
    RowTexts Result;
    for (int R = 0; R < Table.RecordCount(); ++R) {
        QStringList Row;
        for (const QString& Cell : Table.Row(R))
            Row.append(Cell);
        Result.append(Row);
    }
    return Result;
}

// What the grid shows, read through its model.
RowTexts RowsShown(const QAbstractItemModel& Model) {
    // Columns hidden in the view are included, because the model is asked and not the widget. That
    // makes the result directly comparable with RowsOf, whichever columns an edition shows.
    RowTexts Result;
    for (int R = 0; R < Model.rowCount(); ++R) {
        QStringList Row;
        for (int C = 0; C < Model.columnCount(); ++C)
            Row.append(Model.index(R, C).data().toString());
        Result.append(Row);
    }
    return Result;
}

// Four null strings, one for each author part. QString treats null and empty as equal, so this row
// also matches one whose cells hold empty text.
const QStringList EmptyRow{QString(), QString(), QString(), QString()};

// Keys go where the user's keyboard would send them: to the focused widget.
void Type(const QString& Text) {
    // The focus widget is looked up again for each character. In a grid the first key opens a cell
    // editor, which takes the focus, and the rest of the word must go to that editor. The
    // conversion limits Text to Latin-1 characters.
    for (QChar C : Text)
        QTest::keyClick(QApplication::focusWidget(), C.toLatin1());
}

void Key(Qt::Key K, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), K, Mods);
}

// Return in a cell editor commits once the editor has seen the key.
void CommitWithReturn() {
    Key(Qt::Key_Return);
    // The commit is waiting in the event queue at this point. Without this call, a comparison
    // straight after Return would still read the old cell text.
    QCoreApplication::processEvents();
}

// Compares the end of the text alone, so the same test works whatever box the message names at its
// start; the caller finds out which box is meant by looking at the focus.
bool IsRequiredBoxMessage(const RecordingMessageSink::RecordedMessage& E) {
    return E.Kind == MsgDlgType::mtError && E.Text.endsWith(u"needs something written"_s);
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending. The tests build their own FrameSet, so rows, language
// and focus do not pass from one test to the next.
class TestFrames : public QObject {
    Q_OBJECT

private slots:
    void authorValidation_data();
    void authorValidation();
    void setRecRows_data();
    void setRecRows();
    void linkCopy_data();
    void linkCopy();
    void linkCopyOnEmptyTable();
    void openEnabling_data();
    void openEnabling();
    void openRefusesNonWebAddress();
    void createRefCheckOrder_data();
    void createRefCheckOrder();
    void createMatchesCore_data();
    void createMatchesCore();
    void createMatchesCommandLine();
    void accessDate_data();
    void accessDate();
    void clearLeavesNoRows();
    void gridModelStaysConsistent();
    void gridEditing();
    void gridKeepsLongImportedText();
    void toolBarActsOnTheBoxBeingTyped();
    void moreFieldsPerEdition();
    void manyAuthorsRoundTrip();
    void editorGrid();
    void valuesThatWouldBreakTheCitation();
    void namesAsTheEditionWritesThem_data();
    void namesAsTheEditionWritesThem();
    void checksMarkButNeverBlock_data();
    void checksMarkButNeverBlock();
    void pastedDoiAddressBecomesTheDoi();
};

// An empty message means that the check must pass. The expected current row counts from 1, with 0
// for a table that has no rows.
void TestFrames::authorValidation_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<RowTexts>("rows");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("currentRow");

    QTest::newRow("no rows pass") << u"en"_s << RowTexts{} << QString() << 0;
    // Filling the table leaves its last row current, yet 1 is expected here with two rows. A check
    // that passes has therefore walked up from the bottom and ended on the first row.
    QTest::newRow("empty rows pass") << u"en"_s << RowTexts{EmptyRow, EmptyRow} << QString() << 1;
    QTest::newRow("a first name alone passes within the limit")
        << u"en"_s << RowTexts{{u"Ada"_s, {}, {}, {}}} << QString() << 1;
    QTest::newRow("link without last or author")
        << u"en"_s << RowTexts{{u"Ada"_s, {}, {}, u"Ada Lovelace"_s}}
        << u"Link to author without last or author"_s << 1;
    QTest::newRow("last and author in one row")
        << u"en"_s
        << RowTexts{{u"John"_s, u"Smith"_s, {}, {}},
                    {{}, u"Doe"_s, u"Jane Doe"_s, {}},
                    {u"Ada"_s, u"Lovelace"_s, {}, {}}}
        << u"The last and the author have a value assigned"_s << 2;
    // Rows 1 and 3 both fail, for different reasons. Expecting the message of row 3 and current
    // row 3 fixes the direction of the walk: from the last row upwards, stopping at the first
    // failure met.
    QTest::newRow("the highest failing row is reported")
        << u"en"_s
        << RowTexts{{{}, {}, {}, u"Somebody"_s},
                    {u"John"_s, u"Smith"_s, {}, {}},
                    {{}, u"Doe"_s, u"Jane Doe"_s, {}}}
        << u"The last and the author have a value assigned"_s << 3;
    QTest::newRow("one author where one is allowed")
        << u"de"_s << RowTexts{{{}, {}, u"Homer"_s, {}}} << QString() << 1;
    // Both rows are fine by themselves; it is the count that fails. The walk from the bottom stops
    // on row 2, the one beyond the limit.
    QTest::newRow("a second author where one is allowed")
        << u"de"_s << RowTexts{{{}, {}, u"Homer"_s, {}}, {{}, {}, u"Hesiod"_s, {}}}
        << u"Too many Authors"_s << 2;
    QTest::newRow("first/last where none are allowed")
        << u"de"_s << RowTexts{{u"Ada"_s, u"Lovelace"_s, {}, {}}} << u"First/Last are not allowed"_s
        << 1;
}

// The check runs before anything is rendered; a failure names the row in the
// error box and leaves that row current in the grid, with the grid focused.
void TestFrames::authorValidation() {
    QFETCH(QString, lang);
    QFETCH(RowTexts, rows);
    QFETCH(QString, message);
    QFETCH(int, currentRow);

    // Declared before the pages, so it is in place before they are built and is still there while
    // they are destroyed. The other tests that record messages keep this order.
    RecordingMessageSink Sink;
    FrameSet F(lang);
    CitationFrame* Fr = F.Show(ckBook);
    // The title is the one box a book page insists on. With it filled, a failure in this test can
    // come from the author rows alone.
    Child<RequiredLineEdit>(Fr, u"E_title"_s)->SetText(u"Iliad"_s);
    SetRows(*Fr->Authors, rows);

    // A marker text: if it is still there after a failed call, CreateRef did not touch the
    // caller's string.
    QString S = u"untouched"_s;
    const bool Ok = Fr->CreateRef(S);
    QCOMPARE(Ok, message.isEmpty());
    QCOMPARE(Fr->Authors->RecNo(), currentRow);
    // The table counts rows from 1 and the view from 0. With no rows this compares with 0 - 1 =
    // -1, which is what row() gives for an invalid index, so the empty table needs no case of its
    // own.
    QCOMPARE(Fr->AuthorGridView->currentIndex().row(), currentRow - 1);
    if (Ok) {
        QVERIFY(Sink.Entries.isEmpty());
        QVERIFY(S.contains(u"Iliad"_s));
        return;
    }
    QCOMPARE(S, u"untouched"_s);
    QCOMPARE(Sink.Entries.size(), 1);
    QCOMPARE(Sink.Entries.first().Kind, MsgDlgType::mtError);
    QCOMPARE(Sink.Entries.first().Text, message);
    // The window's own focusWidget() names the child that holds the focus inside this window, and
    // it answers even if the window is not the active one.
    QCOMPARE(Fr->window()->focusWidget(), Fr->AuthorGridView);
    // A refused citation must leave the rows as they were typed, so that the user can correct the
    // one that is now current.
    QCOMPARE(RowsOf(*Fr->Authors), rows);
}

// Rows are loaded up to the last one that holds something, followed by one empty row to type in,
// unless PreGridRows rows are already staged. For instance, row 2 alone gives three rows: the
// empty first one, the staged one and the extra one.
void TestFrames::setRecRows_data() {
    QTest::addColumn<RowTexts>("preGrid");
    QTest::addColumn<RowTexts>("shown");

    const QStringList A{u"Ada"_s, u"Lovelace"_s, {}, u"Ada Lovelace"_s};
    const QStringList B{{}, {}, u"Royal Society"_s, {}};
    QTest::newRow("rows 1 and 2, then an empty row") << RowTexts{A, B} << RowTexts{A, B, EmptyRow};
    QTest::newRow("a gap keeps its row so the numbers stay")
        << RowTexts{EmptyRow, B} << RowTexts{EmptyRow, B, EmptyRow};
    QTest::newRow("nothing staged: one empty row") << RowTexts{} << RowTexts{EmptyRow};
    RowTexts Nine;
    for (int R = 1; R <= PreGridRows; ++R)
        Nine.append({u"First %1"_s.arg(R), u"Last %1"_s.arg(R), {}, {}});
    QTest::newRow("all nine: no empty row") << Nine << Nine;
    // Longer than a user can type into a first-name cell. The length limit belongs to the cell
    // editor and must not be applied when rows are loaded.
    const QStringList Long{QString(100, u'f'), QString(100, u'l'), {}, QString(120, u'k')};
    QTest::newRow("long imported texts are kept whole")
        << RowTexts{Long} << RowTexts{Long, EmptyRow};
}

// The import path: record values into the boxes, staged rows into the grid.
void TestFrames::setRecRows() {
    QFETCH(RowTexts, preGrid);
    QFETCH(RowTexts, shown);

    RecordingMessageSink Sink;
    FrameSet F;
    CitationFrame* Fr = F.Show(ckWeb);
    CitationRecord* Rec = Fr->RC();
    // The staged rows are emptied first, so a case that stages nothing, or leaves a gap, is not
    // filled up from elsewhere.
    Rec->ClearPreGrid();
    for (int R = 0; R < preGrid.size(); ++R)
        for (int P = 0; P < AuthorPartCount; ++P)
            Rec->PreGrid[size_t(R)][P] = preGrid.at(R).at(P);
    Rec->SetVal(u"title"_s, u"Iliad"_s);
    Rec->SetVal(u"url"_s, u"https://example.org/iliad"_s);
    Rec->SetVal(u"quote"_s, u"Sing, O goddess"_s);

    // Up to here just the record has been changed. This one call has to carry both parts across,
    // the values into the boxes and the staged rows into the table.
    Fr->LoadFromRecord();
    QCOMPARE(RowsOf(*Fr->Authors), shown);
    // The table and the model are compared separately: a load that fills the table without telling
    // the model would pass the check above and fail here.
    QCOMPARE(RowsShown(*Fr->AuthorModel), shown);
    QCOMPARE(Child<QLineEdit>(Fr, u"E_title"_s)->text(), u"Iliad"_s);
    QCOMPARE(Child<QLineEdit>(Fr, u"E_quote"_s)->text(), u"Sing, O goddess"_s);
    // The address came from the record and not from the keyboard, so this proves that loading also
    // updates the Open button.
    QVERIFY(Child<QPushButton>(Fr, u"B_Open"_s)->isEnabled());
    QVERIFY(Sink.Entries.isEmpty());
}

// If the first or last name is filled, the link becomes first, space, last, and the space stays
// even when one side is missing: "Ada" alone gives "Ada " with a trailing space. Otherwise the
// author text is used, and with no name at all the old link stays.
void TestFrames::linkCopy_data() {
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("link");

    QTest::newRow("first without last keeps its space")
        << QStringList{u"Ada"_s, {}, {}, {}} << u"Ada "_s;
    QTest::newRow("last without first keeps its space")
        << QStringList{{}, u"Lovelace"_s, {}, {}} << u" Lovelace"_s;
    QTest::newRow("author alone") << QStringList{{}, {}, u"Homer"_s, {}} << u"Homer"_s;
    QTest::newRow("names win over the author, an old link is replaced")
        << QStringList{u"Ada"_s, u"Lovelace"_s, u"A. L."_s, u"Old"_s} << u"Ada Lovelace"_s;
    QTest::newRow("nothing to copy leaves the link")
        << QStringList{{}, {}, {}, u"Old"_s} << u"Old"_s;
    QTest::newRow("long names are not cut")
        << QStringList{QString(60, u'f'), QString(60, u'l'), {}, {}}
        << QString(60, u'f') + u' ' + QString(60, u'l');
}

// The button works on the current row only and takes no focus.
void TestFrames::linkCopy() {
    QFETCH(QStringList, row);
    QFETCH(QString, link);

    RecordingMessageSink Sink;
    FrameSet F;
    CitationFrame* Fr = F.Show(ckWeb);
    // A second row that has names to copy but is not current. It would get a link of its own if
    // the button worked on the whole table.
    const QStringList Other{u"John"_s, u"Smith"_s, {}, {}};
    SetRows(*Fr->Authors, {Other, row});
    Fr->Authors->SetRecNo(2);
    // Moving the table's current row must move the grid's selection too: row 2 of the table is row
    // 1 of the view.
    QCOMPARE(Fr->AuthorGridView->currentIndex().row(), 1);

    auto* Button = Child<QToolButton>(Fr, u"SB_ToLink"_s);
    // If the button took the focus, clicking it would move the user out of the cell being edited.
    // gridEditing depends on this when it clicks the button with an editor still open.
    QCOMPARE(Button->focusPolicy(), Qt::NoFocus);
    QCOMPARE(Button->toolTip(), u"Copy First/Last or Author to Link"_s);
    QTest::mouseClick(Button, Qt::LeftButton);

    QStringList Expected = row;
    // The expected row is the input with its link replaced, so a copy that changed one of the name
    // parts would be caught as well.
    Expected[laLink] = link;
    QCOMPARE(RowsOf(*Fr->Authors), (RowTexts{Other, Expected}));
    QCOMPARE(RowsShown(*Fr->AuthorModel), (RowTexts{Other, Expected}));
    // The new link has been posted. A row left in edit state would make later code treat the copy
    // as unfinished input.
    QVERIFY(!Fr->Authors->Modified());
}

void TestFrames::linkCopyOnEmptyTable() {
    FrameSet F;
    CitationFrame* Fr = F.Show(ckNews);
    QTest::mouseClick(Child<QToolButton>(Fr, u"SB_ToLink"_s), Qt::LeftButton);
    // With no current row there is nothing to copy to, and the click must not append a row to make
    // room for the link.
    QCOMPARE(Fr->Authors->RecordCount(), 0);
}

// The second column is the state expected after an address has been typed and removed again, not
// the state of a fresh page, which is disabled for the four kinds alike.
void TestFrames::openEnabling_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("openWhenEmptied");

    QTest::newRow("web: the URL is required") << int(ckWeb) << false;
    QTest::newRow("journal: the URL is optional") << int(ckJournal) << true;
    QTest::newRow("book: the URL is optional") << int(ckBook) << true;
    QTest::newRow("news: the URL is optional") << int(ckNews) << true;
}

void TestFrames::openEnabling() {
    QFETCH(int, kind);
    QFETCH(bool, openWhenEmptied);

    FrameSet F;
    CitationFrame* Fr = F.Show(CiteKind(kind));
    auto* Url = Child<QLineEdit>(Fr, u"E_url"_s);
    auto* Open = Child<QPushButton>(Fr, u"B_Open"_s);
    // The button's state depends on what happened before as well as on the text. A journal page
    // starts disabled with an empty URL, but ends enabled with the same empty URL once something
    // has been typed and deleted.
    QVERIFY(!Open->isEnabled());

    QTest::mouseClick(Url, Qt::LeftButton);
    QTest::keyClicks(Url, u"example.org"_s);
    QVERIFY(Open->isEnabled());
    // The box is emptied by select-all and Backspace, the way a user does it, so the page sees an
    // edit made from the keyboard.
    QTest::keyClick(Url, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Url, Qt::Key_Backspace);
    QCOMPARE(Url->text(), QString());
    QCOMPARE(Open->isEnabled(), openWhenEmptied);
}

// Only web addresses go to the desktop; anything else is refused with a reason.
void TestFrames::openRefusesNonWebAddress() {
    RecordingMessageSink Sink;
    FrameSet F;
    CitationFrame* Fr = F.Show(ckWeb);
    Child<RequiredLineEdit>(Fr, u"E_url"_s)->SetText(u"file:///etc/passwd"_s);
    // A click on a disabled button does nothing, so the single message expected below also shows
    // that setting the text enabled the button.
    QTest::mouseClick(Child<QPushButton>(Fr, u"B_Open"_s), Qt::LeftButton);
    QCOMPARE(Sink.Entries.size(), 1);
    QCOMPARE(Sink.Entries.first().Kind, MsgDlgType::mtWarning);
    // The refused address is repeated in the message, so the user can see which text was not
    // accepted.
    QVERIFY(Sink.Entries.first().Text.contains(u"file:///etc/passwd"_s));
}

// The cases fix the order of checks: author rows first, then URL and Title on the web page, or
// Title and Journal on the journal page. A case leaves later boxes empty too where it can, so a
// changed order would show up as another message or another focused box.
void TestFrames::createRefCheckOrder_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("journal");
    QTest::addColumn<RowTexts>("rows");
    // Empty: success; a box name: the required-box message with the cursor
    // there; anything else: that author message.
    QTest::addColumn<QString>("failure");

    // A link with no last name or author beside it, which is enough to fail the row check. URL and
    // Title are empty in the same cases, and still the row's message is the one expected.
    const RowTexts Bad{{{}, {}, {}, u"Somebody"_s}};
    const QString Link = u"Link to author without last or author"_s;
    QTest::newRow("web: empty URL is reported, Title is not checked")
        << int(ckWeb) << QString() << QString() << QString() << RowTexts{} << u"E_url"_s;
    QTest::newRow("web: empty Title")
        << int(ckWeb) << u"example.org"_s << QString() << QString() << RowTexts{} << u"E_title"_s;
    QTest::newRow("web: the author rows come first")
        << int(ckWeb) << QString() << QString() << QString() << Bad << Link;
    QTest::newRow("web: complete")
        << int(ckWeb) << u"example.org"_s << u"T"_s << QString() << RowTexts{} << QString();
    QTest::newRow("journal: empty Title before Journal")
        << int(ckJournal) << QString() << QString() << QString() << RowTexts{} << u"E_title"_s;
    QTest::newRow("journal: empty Journal")
        << int(ckJournal) << QString() << u"T"_s << QString() << RowTexts{} << u"E_journal"_s;
    QTest::newRow("journal: no URL needed")
        << int(ckJournal) << QString() << u"T"_s << u"J"_s << RowTexts{} << QString();
    QTest::newRow("book: empty Title")
        << int(ckBook) << QString() << QString() << QString() << RowTexts{} << u"E_title"_s;
    QTest::newRow("book: a title is enough")
        << int(ckBook) << QString() << u"T"_s << QString() << RowTexts{} << QString();
    QTest::newRow("news: the author rows come first")
        << int(ckNews) << QString() << QString() << QString() << Bad << Link;
    QTest::newRow("news: a title is enough")
        << int(ckNews) << QString() << u"T"_s << QString() << RowTexts{} << QString();
}

// One message per failed Create, for the first check that fails; the value
// record is only written when every check passed.
void TestFrames::createRefCheckOrder() {
    QFETCH(int, kind);
    QFETCH(QString, url);
    QFETCH(QString, title);
    QFETCH(QString, journal);
    QFETCH(RowTexts, rows);
    QFETCH(QString, failure);

    RecordingMessageSink Sink;
    FrameSet F;
    CitationFrame* Fr = F.Show(CiteKind(kind));
    Child<RequiredLineEdit>(Fr, u"E_url"_s)->SetText(url);
    Child<RequiredLineEdit>(Fr, u"E_title"_s)->SetText(title);
    // A page without a Journal box gives null here, and the journal column of the case is then
    // ignored.
    if (auto* Journal = Child<RequiredLineEdit>(Fr, u"E_journal"_s))
        Journal->SetText(journal);
    SetRows(*Fr->Authors, rows);
    // A value that differs from the title in the box shows whether CreateRef wrote the record:
    // after success it must hold the box's title, after a failure it must still be "before".
    Fr->RC()->SetVal(u"title"_s, u"before"_s);
    // Puts the focus on the page itself, away from the boxes. The focus check at the end then
    // proves that CreateRef moved it to the failing box, and not that it happened to be there
    // already.
    Fr->setFocus();

    QString S = u"untouched"_s;
    const bool Ok = Fr->CreateRef(S);
    QCOMPARE(Ok, failure.isEmpty());
    if (Ok) {
        QVERIFY(Sink.Entries.isEmpty());
        QVERIFY(S.startsWith(u"{{"_s));
        QCOMPARE(Fr->RC()->GetVal(u"title"_s), title);
        return;
    }
    QCOMPARE(S, u"untouched"_s);
    QCOMPARE(Fr->RC()->GetVal(u"title"_s), u"before"_s);
    QCOMPARE(Sink.Entries.size(), 1);
    // Expected failures beginning with "E_" are object names of boxes; other texts are the author
    // message, compared in full.
    if (failure.startsWith(u"E_"_s)) {
        QVERIFY2(IsRequiredBoxMessage(Sink.Entries.first()), qPrintable(Sink.Entries.first().Text));
        QCOMPARE(Fr->window()->focusWidget(), Child(Fr, failure));
    } else {
        QCOMPARE(Sink.Entries.first().Text, failure);
    }
}

void TestFrames::createMatchesCore_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("lang");

    QTest::newRow("web, English") << int(ckWeb) << u"en"_s;
    QTest::newRow("journal, English") << int(ckJournal) << u"en"_s;
    QTest::newRow("book, English") << int(ckBook) << u"en"_s;
    QTest::newRow("news, English") << int(ckNews) << u"en"_s;
    QTest::newRow("web, French") << int(ckWeb) << u"fr"_s;
    QTest::newRow("book, German") << int(ckBook) << u"de"_s;
    QTest::newRow("news, Portuguese") << int(ckNews) << u"pt"_s;
}

// Every box is registered under its own label: a page filled box by box
// renders exactly what the core renders from a record filled label by label.
void TestFrames::createMatchesCore() {
    QFETCH(int, kind);
    QFETCH(QString, lang);

    RecordingMessageSink Sink;
    FrameSet F(lang);
    CitationFrame* Fr = F.Show(CiteKind(kind));
    // The German book page refuses first and last names and a second author, so it gets one row
    // with an author and a link. The other cases get two rows, one with name parts and one with an
    // author alone, which covers both ways of naming.
    const RowTexts Authors = lang == u"de"_s
                                 ? RowTexts{{{}, {}, u"Homer"_s, u"Homer (Dichter)"_s}}
                                 : RowTexts{{u"Ada"_s, u"Lovelace"_s, {}, u"Ada Lovelace"_s},
                                            {{}, {}, u"Royal Society"_s, {}}};

    // A record of the same kind that no page is bound to. It is filled directly, which gives a
    // result to compare with that has not passed through any box.
    std::unique_ptr<CitationRecord> Rec = NewRecord(CiteKind(kind));
    // Every field of the kind has its box, in the More part or not.
    const QStringList& Labels = Fr->RC()->Labels();
    for (int I = 0; I < Labels.size(); ++I) {
        // The value contains its own label, for example "v-title", so two boxes registered under
        // each other's labels would give a different citation and not pass unnoticed.
        const QString Value = u"v-"_s + Labels.at(I);
        auto* Box = Child<QLineEdit>(Fr, u"E_"_s + Labels.at(I));
        QVERIFY2(Box, qPrintable(Labels.at(I)));
        QCOMPARE(F.Store->Controls(CiteKind(kind))->Control(I), Box);
        Box->setText(Value);
        Rec->SetVal(Labels.at(I), Value);
    }
    SetRows(*Fr->Authors, Authors);
    AuthorTable Table;
    SetRows(Table, Authors);
    // The record is handed the table's address and reads the rows when it is rendered, so Table
    // must stay alive and filled until the comparison at the end.
    Rec->SetDataSet(&Table);

    QString S;
    QVERIFY(Fr->CreateRef(S));
    QVERIFY(Sink.Entries.isEmpty());
    QVERIFY(S.contains(u"v-title"_s));
    QCOMPARE(S, F.Store->CurrentRec(CiteKind(kind)).Render(*Rec));
}

// The window and the command-line tool agree on the same entry.
void TestFrames::createMatchesCommandLine() {
    const QString Cli = QCoreApplication::applicationDirPath() + u"/citomat-cli"_s;
    // The tool is a separate program that may not have been built. The test is then reported as
    // skipped, which keeps it apart from a real difference in output.
    if (!QFile::exists(Cli))
        QSKIP("citomat-cli is not built next to this test");

    RecordingMessageSink Sink;
    FrameSet F;
    CitationFrame* Fr = F.Show(ckWeb);
    Child<QLineEdit>(Fr, u"E_url"_s)->setText(u"https://example.org/a"_s);
    Child<QLineEdit>(Fr, u"E_title"_s)->setText(u"Ein Titel"_s);
    Child<QLineEdit>(Fr, u"E_accessdate"_s)->setText(u"2013-03-05"_s);
    SetRows(*Fr->Authors, {{u"John"_s, u"Smith"_s, {}, {}}, {{}, {}, u"Jane Doe"_s, {}}});
    QString S;
    QVERIFY(Fr->CreateRef(S));

    QProcess P;
    // The template file is named explicitly so that the tool does not depend on where it would
    // look by itself. An author is given as first, last and author with bars between them, so
    // "||Jane Doe" leaves the first two parts empty, like the second grid row above.
    P.start(Cli, {u"--templates"_s, QStringLiteral(CITOMAT_TEMPLATES_FILE), u"render"_s,
                  u"--kind"_s, u"web"_s, u"--lang"_s, u"en"_s, u"--author"_s, u"John|Smith"_s,
                  u"--author"_s, u"||Jane Doe"_s, u"url=https://example.org/a"_s,
                  u"title=Ein Titel"_s, u"accessdate=2013-03-05"_s});
    // Waits up to 30 seconds. A tool that fails to start or hangs ends the test here, before its
    // exit code or output is read.
    QVERIFY(P.waitForFinished(30000));
    QCOMPARE(P.exitCode(), 0);
    // The tool ends its output with one line feed that the window's text does not have.
    QCOMPARE(QString::fromUtf8(P.readAllStandardOutput()), S + u'\n');
}

// The button's object name is a column of its own because the web and news pages spell it with
// different capitals, and findChild compares names case by case.
void TestFrames::accessDate_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QString>("locale"); // whose month names the edition writes
    QTest::addColumn<QString>("format");
    QTest::newRow("web, en") << int(ckWeb) << u"BB_accessdate"_s << u"en"_s << u"en"_s
                             << u"d MMMM yyyy"_s;
    QTest::newRow("news, en") << int(ckNews) << u"BB_AccessDate"_s << u"en"_s << u"en"_s
                              << u"d MMMM yyyy"_s;
    QTest::newRow("web, de") << int(ckWeb) << u"BB_accessdate"_s << u"de"_s << u"de"_s
                             << u"yyyy-MM-dd"_s;
    QTest::newRow("news, fr") << int(ckNews) << u"BB_AccessDate"_s << u"fr"_s << u"fr"_s
                              << u"d MMMM yyyy"_s;
    QTest::newRow("web, es") << int(ckWeb) << u"BB_accessdate"_s << u"es"_s << u"es"_s
                             << u"d 'de' MMMM 'de' yyyy"_s;
}

// Today in the form the edition's wiki asks for, whatever the desktop's own
// short date (day/month/year here) is; one edit that Undo takes back.
void TestFrames::accessDate() {
    QFETCH(int, kind);
    QFETCH(QString, button);
    QFETCH(QString, edition);
    QFETCH(QString, locale);
    QFETCH(QString, format);

    FakePlatform Fake;
    FrameSet F(edition);
    CitationFrame* Fr = F.Show(CiteKind(kind));
    auto* Box = Child<QLineEdit>(Fr, u"E_accessdate"_s);
    // Setting the text from code clears the undo history of a QLineEdit. What Undo takes back
    // further down can therefore be nothing but the edit made by the button.
    Box->setText(u"earlier"_s);
    const QLocale Wiki(locale);
    // The date is taken once before the click and once after it. If midnight passes in between,
    // the button may have used either day, so both texts are accepted.
    const QString Before = Wiki.toString(QDate::currentDate(), format);
    QTest::mouseClick(Child<QPushButton>(Fr, button), Qt::LeftButton);
    const QString After = Wiki.toString(QDate::currentDate(), format);
    QVERIFY2(Box->text() == Before || Box->text() == After, qPrintable(Box->text()));
    Box->undo();
    QCOMPARE(Box->text(), u"earlier"_s);
}

void TestFrames::clearLeavesNoRows() {
    FrameSet F;
    CitationFrame* Fr = F.Show(ckJournal);
    CitationRecord* Rec = Fr->RC();
    Rec->PreGrid[0] = {u"Ada"_s, u"Lovelace"_s, {}, {}};
    Rec->SetVal(u"journal"_s, u"Nature"_s);
    Fr->LoadFromRecord();
    // One staged row plus the empty row added for typing.
    QCOMPARE(Fr->Authors->RecordCount(), 2);
    // Something still being typed in a cell goes with the rest.
    Fr->AuthorGridView->setFocus();
    Fr->AuthorGridView->setCurrentIndex(Fr->AuthorModel->index(0, 0));
    // The letters are in the cell editor now and not yet in the table. This is the state Clear has
    // to deal with: a late commit could write "Grace" into rows that are gone.
    Type(u"Grace"_s);
    QCOMPARE(Fr->AuthorGridView->IsEditing(), true);

    Fr->Clear();
    QCOMPARE(Fr->Authors->RecordCount(), 0);
    QCOMPARE(Fr->AuthorModel->rowCount(), 0);
    QCOMPARE(Child<QLineEdit>(Fr, u"E_journal"_s)->text(), QString());
    // Clear has to empty the record behind the page as well as its boxes; otherwise the next
    // LoadFromRecord would bring the old values back.
    QCOMPARE(Rec->GetVal(u"journal"_s), QString());
    // Lets queued work run, such as the closing of the cell editor. The count is checked again
    // afterwards because a late commit could have brought a row back.
    QCoreApplication::processEvents();
    QCOMPARE(Fr->Authors->RecordCount(), 0);
}

// The model announces every change of the table in a way views can follow.
void TestFrames::gridModelStaysConsistent() {
    RecordingMessageSink Sink;
    FrameSet F(u"de"_s);
    CitationFrame* Fr = F.Show(ckBook);
    // The tester listens to the model's signals and checks its answers whenever rows or data
    // change. In this mode a broken rule counts as a test failure. It is declared after the pages,
    // so it is gone before the model is.
    QAbstractItemModelTester Tester(Fr->AuthorModel,
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QStringList Titles{u"First"_s, u"Last"_s, u"Author"_s, u"Link to author"_s};
    for (int C = 0; C < AuthorPartCount; ++C)
        QCOMPARE(Fr->AuthorModel->headerData(C, Qt::Horizontal).toString(), Titles.at(C));

    Fr->RC()->PreGrid[0] = AuthorRow{QString(), QString(), u"Homer"_s, QString()};
    Fr->RC()->PreGrid[2] = AuthorRow{QString(), QString(), u"Hesiod"_s, QString()};
    Fr->LoadFromRecord();
    // Rows 0 and 2 are staged and row 1 is a gap that keeps its place: three rows, and the empty
    // one after them makes four.
    QCOMPARE(Fr->AuthorModel->rowCount(), 4);
    Fr->Authors->SetRecNo(2);
    // The new row goes before row 2 of the table, which makes it index 1 in the model. The line
    // after next writes "Sappho" there, so it no longer counts as a row nobody wrote in.
    Fr->AuthorGridView->InsertRow();
    QCOMPARE(Fr->AuthorModel->rowCount(), 5);
    QVERIFY(Fr->AuthorModel->setData(Fr->AuthorModel->index(1, laAuthor), u"Sappho"_s));
    Fr->AuthorGridView->AppendRow();
    // The reply for the confirmation that DeleteRow asks for. Appending one row and deleting one
    // cancel out, so the count is back at five.
    Sink.Answers = {mrYes};
    Fr->AuthorGridView->DeleteRow();
    QCOMPARE(Fr->AuthorModel->rowCount(), 5);
    Child<RequiredLineEdit>(Fr, u"E_title"_s)->SetText(u"Theogony"_s);
    QString S;
    QVERIFY(!Fr->CreateRef(S)); // several authors where one is allowed
    // After the inserts, the deletion and a refused citation, what the model shows must still be
    // what the table holds.
    QCOMPARE(RowsShown(*Fr->AuthorModel), RowsOf(*Fr->Authors));
    Fr->Clear();
    QCOMPARE(Fr->AuthorModel->rowCount(), 0);
    // The tester raises its failures from inside signal handlers, where they cannot end this
    // function. The check here makes sure none was recorded on the way.
    QVERIFY(!QTest::currentTestFailed());
}

// Typing, Tab between cells, appending below the last row, dropping an
// untouched new row, inserting and deleting with confirmation.
void TestFrames::gridEditing() {
    // One long session: the blocks build on each other, and row counts and cell texts carry over
    // from one to the next. A step added in the middle shifts the numbers expected after it.
    RecordingMessageSink Sink;
    FrameSet F;
    CitationFrame* Fr = F.Show(ckWeb);
    AuthorGrid* Grid = Fr->AuthorGridView;
    AuthorTable* T = Fr->Authors;
    auto* Title = Child<QLineEdit>(Fr, u"E_title"_s);

    // An empty grid offers a row to type in as soon as it gets the focus.
    Grid->setFocus(Qt::TabFocusReason);
    QCOMPARE(T->RecordCount(), 1);
    Type(u"Ada"_s);
    // Tab closes the editor, keeps "Ada" and moves one column on. From here the Tabs lead through
    // columns 1, 2 and 3, and the last of the four has no cell to go to, so it appends a row and
    // lands in its first column.
    Key(Qt::Key_Tab);
    Type(u"Lovelace"_s);
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab); // past the last cell of the last row
    QCOMPARE(T->RecordCount(), 2);
    QCOMPARE(RowsOf(*T).first(), (QStringList{u"Ada"_s, u"Lovelace"_s, {}, {}}));
    QCOMPARE(Grid->currentIndex(), Fr->AuthorModel->index(1, 0));
    QCOMPARE(T->RecNo(), 2);

    // Tab through the new row nobody wrote in leaves the grid for the "et al."
    // choice beside it, and the row goes.
    for (int C = 0; C < AuthorPartCount; ++C)
        Key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Fr->CB_EtAl);
    // The first row has text and stays; just the untouched one is taken away, so passing through
    // the grid with Tab leaves no empty rows behind.
    QCOMPARE(T->RecordCount(), 1);

    // Down on the last row appends; Up leaves the untouched row again.
    Grid->setFocus(Qt::TabFocusReason);
    Grid->setCurrentIndex(Fr->AuthorModel->index(0, 1));
    Key(Qt::Key_Down);
    QCOMPARE(T->RecordCount(), 2);
    // Down keeps the column: from row 0, column 1 to row 1, column 1.
    QCOMPARE(Grid->currentIndex(), Fr->AuthorModel->index(1, 1));
    Key(Qt::Key_Down); // an untouched row is not followed by another
    QCOMPARE(T->RecordCount(), 2);
    Key(Qt::Key_Up);
    QCOMPARE(T->RecordCount(), 1);
    QCOMPARE(T->RecNo(), 1);

    // So does going to another control.
    Key(Qt::Key_Down);
    QCOMPARE(T->RecordCount(), 2);
    // A real mouse click, because the row has to go when the focus leaves the grid by whatever way
    // the user chooses, not just by the keys tried above.
    QTest::mouseClick(Title, Qt::LeftButton);
    QCOMPARE(T->RecordCount(), 1);
    Grid->setFocus(Qt::MouseFocusReason);

    // Insert puts a row before the current one; the cell editor stops at the
    // column's length.
    Grid->setCurrentIndex(Fr->AuthorModel->index(0, 0));
    Key(Qt::Key_Insert);
    QCOMPARE(T->RecordCount(), 2);
    QCOMPARE(T->RecNo(), 1);
    // More letters than a first name may have. The editor ignores what goes over, so the cell ends
    // up with AuthorPartMaxLength(laFirst) letters and "Ada" has moved down to the second row.
    Type(QString(45, u'x'));
    CommitWithReturn();
    QCOMPARE(T->Row(0)[laFirst], QString(AuthorPartMaxLength(laFirst), u'x'));
    QCOMPARE(T->Row(1)[laFirst], u"Ada"_s);

    // A name still in the cell editor counts for the link copy.
    Grid->setCurrentIndex(Fr->AuthorModel->index(1, 1));
    Type(u"Byron"_s);
    QCOMPARE(Grid->IsEditing(), true);
    // The button leaves the editor open, so the copy has to take in the pending text first. The
    // cell still holds "Lovelace" before the click; without that step the link would read "Ada
    // Lovelace".
    QTest::mouseClick(Fr->SB_ToLink, Qt::LeftButton);
    QCOMPARE(T->Row(1)[laLink], u"Ada Byron"_s);

    // Deleting asks first; No keeps the row.
    Grid->setFocus(Qt::OtherFocusReason);
    Grid->setCurrentIndex(Fr->AuthorModel->index(1, 0));
    // The answer is set before the key is pressed, because the question is asked and answered
    // while the key is being handled.
    Sink.Answers = {mrNo};
    Key(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(T->RecordCount(), 2);
    QCOMPARE(Sink.Entries.size(), 1);
    QCOMPARE(Sink.Entries.first().Kind, MsgDlgType::mtConfirmation);
    QCOMPARE(Sink.Entries.first().Text, u"Delete the author row?"_s);
    Sink.Answers = {mrYes};
    Key(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(T->RecordCount(), 1);
    // The row that is left is the one with the long name, so the deletion took the current row and
    // not its neighbour.
    QCOMPARE(T->Row(0)[laFirst], QString(AuthorPartMaxLength(laFirst), u'x'));
    QCOMPARE(RowsShown(*Fr->AuthorModel), RowsOf(*T));
}

// Opening and closing a cell must not cut a text longer than can be typed.
void TestFrames::gridKeepsLongImportedText() {
    FrameSet F;
    CitationFrame* Fr = F.Show(ckWeb);
    // 15 characters, 90 letters and 2 brackets, 107 in total. This is about texts that reach the
    // cell from the record, past the limit that applies to typing.
    const QString Long = u"[[Ada Lovelace|"_s + QString(90, u'a') + u"]]"_s;
    Fr->RC()->ClearPreGrid();
    Fr->RC()->PreGrid[0] = AuthorRow{QString(), QString(), QString(), Long};
    Fr->LoadFromRecord();
    Fr->AuthorGridView->setFocus();
    Fr->AuthorGridView->setCurrentIndex(Fr->AuthorModel->index(0, laLink));
    Key(Qt::Key_F2);
    QCOMPARE(Fr->AuthorGridView->IsEditing(), true);
    // F2 opens the editor on the existing text, and End moves the cursor without changing
    // anything. Return then writes back what the editor holds, so a length limit applied on
    // opening would show up as a shorter cell.
    Key(Qt::Key_End);
    CommitWithReturn();
    QVERIFY(!Fr->AuthorGridView->IsEditing());
    QCOMPARE(Fr->Authors->Row(0)[laLink], Long);
}

// The tool bar's buttons leave the focus in the box, so the action reaches it.
void TestFrames::toolBarActsOnTheBoxBeingTyped() {
    FrameSet F;
    CitationFrame* Fr = F.Show(ckBook);
    auto* Title = Child<QLineEdit>(Fr, u"E_title"_s);
    QTest::mouseClick(Title, Qt::LeftButton);
    QTest::keyClicks(Title, u"THE ILIAD"_s);
    // The action has no box of its own and works on the one with the focus. If the button took the
    // focus on being clicked, the title would stay in capitals.
    QTest::mouseClick(Child<QToolButton>(Fr, u"TB_LoCase"_s), Qt::LeftButton);
    QCOMPARE(Title->text(), u"the iliad"_s);
    QCOMPARE(QApplication::focusWidget(), Title);
}

// The More part offers the kind's other fields that the edition writes, and
// what is typed there is written.
void TestFrames::moreFieldsPerEdition() {
    FrameSet F;
    CitationFrame* Fr = F.Show(ckWeb);
    QVERIFY(!Fr->MoreShown());
    QVERIFY(!Fr->SA_More->isVisible());
    QTest::mouseClick(Fr->B_More, Qt::LeftButton);
    QVERIFY(Fr->MoreShown());
    QVERIFY(Fr->SA_More->isVisible());
    // English writes via, German has no such parameter but a title supplement.
    QVERIFY(Fr->MoreLabels().contains(u"via"_s));
    QVERIFY(Fr->FieldBox(u"via"_s)->isVisible());
    // The boxes of both editions exist on the page at the same time, and the language decides
    // which are visible. FieldBox therefore finds a box that is hidden.
    QVERIFY(!Fr->FieldBox(u"titlesupplement"_s)->isVisible());
    Fr->E_url->setText(u"https://example.org/"_s);
    Fr->E_title->setText(u"T"_s);
    Fr->FieldBox(u"via"_s)->setText(u"Archive"_s);
    // Checks the preview, which has to follow the box without CreateRef being called.
    QVERIFY2(Fr->PreviewText().contains(u" |via=Archive"_s), qPrintable(Fr->PreviewText()));

    // Switches the language while the page is open and the More part is showing. The set of
    // visible boxes has to change in place, with no new page being built.
    F.Store->SetLang(F.Store->Templates().IndexOfCode(u"de"_s));
    QVERIFY(!Fr->FieldBox(u"via"_s)->isVisible());
    QVERIFY(Fr->FieldBox(u"titlesupplement"_s)->isVisible());
    Fr->FieldBox(u"titlesupplement"_s)->setText(u"Abstract"_s);
    // A box is found by its label, titlesupplement, while the citation uses the edition's own
    // parameter name, titelerg. The two are different names for the same field.
    QVERIFY2(Fr->PreviewText().contains(u" |titelerg=Abstract"_s), qPrintable(Fr->PreviewText()));

    QTest::mouseClick(Fr->B_More, Qt::LeftButton);
    QVERIFY(!Fr->SA_More->isVisible());
}

// Thirty authors typed give thirty numbered names; read back, the grid shows
// them again and writes the same citation.
void TestFrames::manyAuthorsRoundTrip() {
    RecordingMessageSink Sink;
    FrameSet F;
    CitationFrame* Fr = F.Show(ckJournal);
    RowTexts Rows;
    for (int I = 1; I <= 30; ++I)
        Rows.append({u"First%1"_s.arg(I), u"Last%1"_s.arg(I), {}, {}});
    SetRows(*Fr->Authors, Rows);
    Fr->E_title->setText(u"Thirty"_s);
    Fr->FieldBox(u"journal"_s)->setText(u"Nature"_s);
    QString S;
    QVERIFY(Fr->CreateRef(S));
    // The last name carries the number 30 in both parts, so none of the rows before it was dropped
    // or counted twice.
    QVERIFY2(S.contains(u" |first30=First30 |last30=Last30 "_s), qPrintable(S));

    // Empties the page before the text is read back, so that whatever shows up afterwards must
    // have come from S and cannot be left over from the typing.
    Fr->Clear();
    ValueRecords Values{};
    // The import is given one record for each kind. They are the records the pages are bound to,
    // which is why LoadFromRecord further down finds what the import wrote.
    for (int K = 0; K < FormKindCount; ++K)
        Values[K] = F.Store->ValueRecord(CiteKind(K));
    const ImportResult R = ImportCitation(F.Store->Templates(), F.Store->Lang(), S, Values);
    QVERIFY(R.Matched);
    QVERIFY(R.NotFound.isEmpty());
    Fr->LoadFromRecord();
    // Compares the first thirty rows, because loading may add an empty row after them for typing.
    // The equal citation at the end shows that such a row writes nothing.
    QCOMPARE(RowsOf(*Fr->Authors).mid(0, 30), Rows);
    QString Again;
    QVERIFY(Fr->CreateRef(Again));
    QCOMPARE(Again, S);
    QVERIFY(Sink.Entries.isEmpty());
}

// Editors get a grid of their own in the More part where the edition has
// editor name parts; their rows are numbered as authors are, and read back.
void TestFrames::editorGrid() {
    RecordingMessageSink Sink;
    FrameSet F;
    CitationFrame* Fr = F.Show(ckJournal);
    // Opens the More part directly, since the editors' grid is inside it and would otherwise count
    // as not visible.
    Fr->ShowMore(true);
    AuthorGrid* Grid = Fr->EditorGridView;
    QVERIFY(Grid && Grid->isVisible());
    QCOMPARE(Grid->GridModel()->headerData(laLink, Qt::Horizontal).toString(), u"Link to editor"_s);
    // English names editors by parts, so the column for a whole name is hidden here; only the
    // other parts can be typed.
    QVERIFY(Grid->isColumnHidden(laAuthor));
    QVERIFY(!Grid->isColumnHidden(laFirst) && !Grid->isColumnHidden(laLink));
    // The grid takes the place of the single box for this field. Showing both would give the user
    // two places for the same name.
    QVERIFY(!Fr->FieldBox(u"editorlast"_s)->isVisible());

    Fr->E_title->setText(u"T"_s);
    Fr->FieldBox(u"journal"_s)->setText(u"J"_s);
    const RowTexts Rows{{u"Ann"_s, u"Ames"_s, {}, {}}, {u"Bo"_s, u"Berg"_s, {}, u"Bo Berg"_s}};
    SetRows(*Fr->Editors, Rows);
    QString S;
    QVERIFY(Fr->CreateRef(S));
    // The first row is written without a number and the second with 2, as in editor-first and
    // editor-last2. The spaces around the parts make sure a whole parameter is matched and not the
    // start of a longer one.
    for (const QString& Part :
         {u" |editor-first=Ann "_s, u" |editor-last2=Berg "_s, u" |editor-link2=Bo Berg "_s})
        QVERIFY2(S.contains(Part), qPrintable(S));
    // A row taken away goes from the citation too.
    SetRows(*Fr->Editors, Rows.mid(0, 1));
    // The preview is taken after the second row has gone. A value of that row kept in the record
    // from the earlier CreateRef would still show "Berg".
    QVERIFY2(!Fr->PreviewText().contains(u"Berg"_s), qPrintable(Fr->PreviewText()));

    Fr->Clear();
    QCOMPARE(Fr->Editors->RecordCount(), 0);
    ValueRecords Values{};
    for (int K = 0; K < FormKindCount; ++K)
        Values[K] = F.Store->ValueRecord(CiteKind(K));
    QVERIFY(ImportCitation(F.Store->Templates(), F.Store->Lang(), S, Values).Matched);
    Fr->LoadFromRecord();
    // Compared in full, with no cut as for the thirty authors: loading adds no empty row to the
    // editors.
    QCOMPARE(RowsOf(*Fr->Editors), Rows);
    QString Again;
    QVERIFY(Fr->CreateRef(Again));
    QCOMPARE(Again, S);

    // German has one editor field and no name parts: no grid.
    F.Store->SetLang(F.Store->Templates().IndexOfCode(u"de"_s));
    // The More part is still open, so the grid is hidden by the change of edition and not by its
    // surroundings.
    QVERIFY(!Grid->isVisible());
    QVERIFY(Sink.Entries.isEmpty());
}

// A bar or braces typed into a box are written so that the wiki reads them
// as text of that value; read back, the box shows what was typed.
void TestFrames::valuesThatWouldBreakTheCitation() {
    RecordingMessageSink Sink;
    FrameSet F;
    CitationFrame* Fr = F.Show(ckWeb);
    const QString Title = u"Climate report | The Guardian }}"_s;
    const QString Url = u"https://example.org/a|b"_s;
    QTest::keyClicks(Fr->E_url, Url);
    QTest::keyClicks(Fr->E_title, Title);
    // Names go through the grid and not through a box, so the bar in a name has to be handled on
    // that path too.
    SetRows(*Fr->Authors, {{u"Ann|e"_s, u"Ames"_s, {}, {}}});
    QString S;
    QVERIFY(Fr->CreateRef(S));
    // Three treatments in one citation. In the address the bar becomes %7C, in the title and the
    // name it becomes {{!}}, and the two closing braces turn into &#125;&#125;. Left as typed, the
    // bar would begin a new parameter and the braces would end the template.
    QCOMPARE(S, u"{{cite web |url=https://example.org/a%7Cb "
                u"|title=Climate report {{!}} The Guardian &#125;&#125; "
                u"|first=Ann{{!}}e |last=Ames }}"_s);
    // The preview must use the same treatment as the finished citation, or the user would be shown
    // a text other than the one that is copied.
    QCOMPARE(Fr->PreviewText(), S);

    Fr->Clear();
    ValueRecords Values{};
    for (int K = 0; K < FormKindCount; ++K)
        Values[K] = F.Store->ValueRecord(CiteKind(K));
    const ImportResult R = ImportCitation(F.Store->Templates(), F.Store->Lang(), S, Values);
    QVERIFY(R.Matched);
    QVERIFY(R.NotFound.isEmpty());
    Fr->LoadFromRecord();
    // The way back undoes the replacements: the title box shows the plain bar and braces again.
    QCOMPARE(Fr->E_title->text(), Title);
    QCOMPARE(RowsOf(*Fr->Authors).first().first(), u"Ann|e"_s);
    QVERIFY(Sink.Entries.isEmpty());
}

// The written text starts and ends with a space, so the expected parameters are matched whole and
// side by side.
void TestFrames::namesAsTheEditionWritesThem_data() {
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QList<bool>>("columns"); // first, last, author, link shown
    QTest::addColumn<RowTexts>("rows");
    QTest::addColumn<bool>("etAl");
    QTest::addColumn<QString>("written");
    QTest::newRow("en: parts, et al.")
        << u"en"_s << QList<bool>{true, true, true, true}
        << RowTexts{{u"Ada"_s, u"Lovelace"_s, {}, u"Ada Lovelace"_s}} << true
        << u" |first=Ada |last=Lovelace |author-link=Ada Lovelace |display-authors=etal "_s;
    // One parameter for every name: one name per row, joined as the wiki
    // reads them, a link going inside its name.
    QTest::newRow("de: one name per row")
        << u"de"_s << QList<bool>{false, false, true, true}
        << RowTexts{{{}, {}, u"Ada Lovelace"_s, {}}, {{}, {}, u"Grace Hopper"_s, u"Grace Hopper"_s}}
        << false << u" |autor=Ada Lovelace, [[Grace Hopper|Grace Hopper]] "_s;
}

void TestFrames::namesAsTheEditionWritesThem() {
    QFETCH(QString, edition);
    QFETCH(QList<bool>, columns);
    QFETCH(RowTexts, rows);
    QFETCH(bool, etAl);
    QFETCH(QString, written);
    FrameSet F(edition);
    CitationFrame* Fr = F.Show(ckWeb);
    // The test data say which columns are shown and the view says which are hidden, so the two
    // must differ for each part. The part's number is printed if they do not.
    for (int P = 0; P < AuthorPartCount; ++P)
        QVERIFY2(Fr->AuthorGridView->isColumnHidden(P) != columns.at(P),
                 qPrintable(QString::number(P)));
    QCOMPARE(Fr->CB_EtAl->isVisible(), etAl);
    SetRows(*Fr->Authors, rows);
    Fr->E_url->setText(u"https://example.org/"_s);
    Fr->E_title->setText(u"T"_s);
    if (etAl) {
        // The check box has no value of its own in the citation: ticking it writes "etal" into the
        // displayauthors field, which is then written like any other field. Unticking it at the
        // end has to empty that field again.
        QTest::mouseClick(Fr->CB_EtAl, Qt::LeftButton);
        QCOMPARE(Fr->FieldBox(u"displayauthors"_s)->text(), u"etal"_s);
    }
    const QString S = Fr->PreviewText();
    QVERIFY2(S.contains(written), qPrintable(S));
    if (etAl) {
        QTest::mouseClick(Fr->CB_EtAl, Qt::LeftButton);
        QCOMPARE(Fr->FieldBox(u"displayauthors"_s)->text(), QString());
    }
}

void TestFrames::checksMarkButNeverBlock_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("wrong");
    QTest::addColumn<QString>("right");
    // For 978-0-306-40615 the digits weighted 1 and 3 in turn add up to 93, and 7 brings that to a
    // multiple of 10, so a final 8 is wrong.
    QTest::newRow("ISBN check digit")
        << int(ckBook) << u"isbn"_s << u"978-0-306-40615-8"_s << u"978-0-306-40615-7"_s;
    // The digits 0317847 weighted 8 down to 2 add up to 120. That leaves 10 when divided by 11, so
    // the check digit is 11 - 10 = 1 and not 2.
    QTest::newRow("ISSN check digit")
        << int(ckJournal) << u"issn"_s << u"0317-8472"_s << u"0317-8471"_s;
    QTest::newRow("DOI form") << int(ckJournal) << u"doi"_s << u"10.10/x"_s << u"10.1000/182"_s;
    QTest::newRow("no such date") << int(ckWeb) << u"date"_s << u"30 February 2026"_s
                                  << u"28 February 2026"_s;
    QTest::newRow("address without host")
        << int(ckWeb) << u"archiveurl"_s << u"web.archive.org/web/1/x"_s
        << u"https://web.archive.org/web/1/x"_s;
}

// A value that looks wrong gets a warning sign in its box and a tooltip that
// says why; Create/copy still writes it as it stands. Set right, both go.
void TestFrames::checksMarkButNeverBlock() {
    QFETCH(int, kind);
    QFETCH(QString, label);
    QFETCH(QString, wrong);
    QFETCH(QString, right);
    RecordingMessageSink Sink;
    FrameSet F;
    CitationFrame* Fr = F.Show(CiteKind(kind));
    // Fills the boxes that could stop CreateRef for being empty; kinds without one of them give
    // null and are passed over. Their content does not matter here, so one address serves for them
    // all.
    for (const QString& Required : {u"url"_s, u"title"_s, u"journal"_s})
        if (QLineEdit* B = Fr->FieldBox(Required))
            B->setText(u"https://example.org/"_s);
    QLineEdit* Box = Fr->FieldBox(label);
    // The box's ordinary tooltip is remembered, because the warning replaces it and the correction
    // has to bring back exactly this text.
    const QString Tip = Box->toolTip();
    QTest::keyClicks(Box, wrong);
    // The sign is an action belonging to the box, named after the field's label. It is looked up
    // once the wrong value is typed, and the same pointer is used again after the correction, so
    // the sign is hidden then and not deleted.
    auto* Mark = Box->findChild<QAction*>(u"Mark_"_s + label);
    QVERIFY(Mark);
    QVERIFY(Mark->isVisible());
    QVERIFY(!Box->toolTip().isEmpty());
    QCOMPARE(Box->toolTip(), Mark->toolTip());
    QString S;
    QVERIFY(Fr->CreateRef(S));
    // The equals sign in front and the space behind enclose the complete value, which shows that
    // the wrong text was neither corrected nor shortened.
    QVERIFY2(S.contains(u'=' + wrong + u' '), qPrintable(S));
    QVERIFY(Sink.Entries.isEmpty());

    // Set from code and not typed, so the check has to run on such changes as well.
    Box->setText(right);
    QVERIFY(!Mark->isVisible());
    QCOMPARE(Box->toolTip(), Tip);
}

// A DOI pasted as its doi.org address is kept as the DOI alone; an address
// that is no DOI stays as it was pasted.
void TestFrames::pastedDoiAddressBecomesTheDoi() {
    FrameSet F;
    CitationFrame* Fr = F.Show(ckJournal);
    QLineEdit* Box = Fr->FieldBox(u"doi"_s);
    Box->setFocus();
    // The slash inside the DOI is written as %2F in this address, so the result has to be decoded
    // as well as stripped of its host.
    QGuiApplication::clipboard()->setText(u"https://doi.org/10.1038%2Fnature12373"_s);
    Box->paste();
    // Tries again for a while, because the box may be rewritten only after paste() has returned.
    QTRY_COMPARE(Box->text(), u"10.1038/nature12373"_s);
    // One Undo brings back the pasted address, so the rewrite is a step of its own in the box's
    // history and a user who wants the address can keep it.
    Box->undo();
    QCOMPARE(Box->text(), u"https://doi.org/10.1038%2Fnature12373"_s);
    Box->clear();
    QGuiApplication::clipboard()->setText(u"https://example.org/paper"_s);
    Box->paste();
    // Gives a rewrite that is still queued the chance to run. Without this the next check could
    // pass just because nothing had happened yet.
    QCoreApplication::processEvents();
    QCOMPARE(Box->text(), u"https://example.org/paper"_s);
}

// Creates the QApplication that widgets need and runs the slots of TestFrames. The class is
// declared in a source file and not in a header, so the meta-object code generated for it has to
// be included below.
QTEST_MAIN(TestFrames)
#include "tst_frames.moc"
