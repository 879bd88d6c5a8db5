// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// The author table and the checks of its rows against a language's limits.
#include <QSignalSpy>
#include <QTest>

#include "citation/AuthorTable.h"
#include "citation/AuthorsValid.h"
#include "citation/CitationRecord.h"
#include "citation/WebRecord.h"

using namespace Qt::StringLiterals;

// Rows are written as "First|Last|Author|Link" and joined by "/".
static void Fill(AuthorTable& T, const QString& Rows) {
    // Splitting an empty string by "/" still gives one empty piece, so without this return the "no
    // rows" case would get one blank row.
    if (Rows.isEmpty())
        return;
    for (const QString& Row : Rows.split(u'/')) {
        // Empty cells are kept: "Ada|||" gives four cells, and "|||/|||" gives two rows of four
        // blanks.
        const QStringList Cells = Row.split(u'|');
        T.Append();
        // The cell's position is cast to the part, so the written order has to match the enum's
        // order.
        for (qsizetype P = 0; P < Cells.size(); ++P)
            T.SetField(AuthorPart(P), Cells.at(P));
        T.Post();
    }
}

// Each test builds its own AuthorTable, so the slots share no state and can run in any order.
class TestAuthors : public QObject {
    Q_OBJECT

private slots:
    void validation_data();
    void validation();
    void pendingEditIsCommitted();
    void walkingTheTable();
    void longTextsAreKeptWhole();
    void insertDeleteCancel();
};

// Limits of 9 leave room, so such a row fails for its contents and not for its number. The failing
// row is also where the check leaves the table's cursor.
void TestAuthors::validation_data() {
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("lastNum");
    QTest::addColumn<int>("authorNum");
    QTest::addColumn<QString>("message"); // empty: valid
    QTest::addColumn<int>("failingRow");

    QTest::newRow("no rows") << QString() << 0 << 0 << QString() << 0;
    // A passing check ends on row 1, because the rows are walked from the last one up.
    QTest::newRow("empty rows pass") << u"|||/|||"_s << 0 << 0 << QString() << 1;
    QTest::newRow("first only within the limit") << u"Ada|||"_s << 1 << 0 << QString() << 1;
    QTest::newRow("link alone") << u"|||Ada"_s << 9 << 9
                                << u"Link to author without last or author"_s << 1;
    QTest::newRow("first and link")
        << u"Ada|||Ada"_s << 9 << 9 << u"Link to author without last or author"_s << 1;
    // Last and Author exclude each other within a row, even where both limits would admit it.
    QTest::newRow("last and author whatever the limits")
        << u"|Smith|Smith|"_s << 9 << 9 << u"The last and the author have a value assigned"_s << 1;
    QTest::newRow("authors not allowed")
        << u"||Homer|"_s << 9 << 0 << u"Authors are not allowed"_s << 1;
    QTest::newRow("too many authors")
        << u"||Homer|/||Hesiod|"_s << 9 << 1 << u"Too many Authors"_s << 2;
    // Both rows break the limit of 0, but row 2 is met first. Its message is "Too many", while row
    // 1 alone gives "not allowed".
    QTest::newRow("highest failing row is reported")
        << u"||Homer|/||Hesiod|"_s << 9 << 0 << u"Too many Authors"_s << 2;
    QTest::newRow("first/last not allowed")
        << u"Ada|||"_s << 0 << 9 << u"First/Last are not allowed"_s << 1;
    // Row 3 is above the limit of 2, and the check stops there.
    QTest::newRow("too many first/last")
        << u"A|B||/C|D||/E|F||"_s << 2 << 9 << u"Too many First/Last"_s << 3;
    // Row 1 would fail too, for its lone link, but row 2 exceeds the limit of 1 and is reported
    // before row 1 is reached.
    QTest::newRow("last row checked first")
        << u"|||Link/G|H||"_s << 1 << 9 << u"Too many First/Last"_s << 2;
}

void TestAuthors::validation() {
    QFETCH(QString, rows);
    QFETCH(int, lastNum);
    QFETCH(int, authorNum);
    QFETCH(QString, message);
    QFETCH(int, failingRow);
    WebRecord Lang;
    Lang.last_num = quint8(lastNum);
    Lang.author_num = quint8(authorNum);
    AuthorTable T;
    Fill(T, rows);
    QString Got;
    QCOMPARE(AuthorsValid(T, Lang, Got), message.isEmpty());
    QCOMPARE(Got, message);
    QCOMPARE(T.RecNo(), failingRow);
    // Controls must be enabled again after a failed check as well as a passed one.
    QVERIFY(!T.ControlsDisabled());
}

void TestAuthors::pendingEditIsCommitted() {
    WebRecord Lang;
    Lang.last_num = 1;
    AuthorTable T;
    // No Post follows, so the row is still being edited when the check starts.
    T.Append();
    T.SetField(laAuthor, u"Homer"_s); // still being typed
    QVERIFY(T.Modified());
    QString Message;
    // author_num keeps its initial 0, so the Homer row is refused.
    QVERIFY(!AuthorsValid(T, Lang, Message));
    // The edit was posted although the check failed, and the typed text is still there.
    QVERIFY(!T.Modified());
    QCOMPARE(T.RecordCount(), 1);
    QCOMPARE(T.Field(laAuthor), u"Homer"_s);
}

void TestAuthors::walkingTheTable() {
    AuthorTable T;
    T.First();
    // An empty table is at both ends at once, so neither walking loop below would run its body.
    QVERIFY(T.Bof() && T.Eof());
    Fill(T, u"a|||/b|||/c|||"_s);
    QStringList Seen;
    for (T.First(); !T.Eof(); T.Next())
        Seen << T.Field(laFirst);
    QCOMPARE(Seen, QStringList({u"a"_s, u"b"_s, u"c"_s}));
    Seen.clear();
    // Prior on the first row sets Bof without leaving the row, which is why RecNo is 1 afterwards.
    for (T.Last(); !T.Bof(); T.Prior())
        Seen << T.Field(laFirst);
    QCOMPARE(Seen, QStringList({u"c"_s, u"b"_s, u"a"_s}));
    QCOMPARE(T.RecNo(), 1);
    T.EmptyTable();
    QVERIFY(T.IsEmpty());
    QCOMPARE(T.RecNo(), 0);
    QCOMPARE(T.Field(laFirst), QString());
}

// The lengths limit typing in the grid; text written by the program is kept whole.
void TestAuthors::longTextsAreKeptWhole() {
    AuthorTable T;
    T.Append();
    // 200 characters exceed the largest typing limit, 80.
    const QString Long(200, u'x');
    for (int P = laFirst; P <= laLink; ++P)
        T.SetField(AuthorPart(P), Long);
    T.Post();
    for (int P = laFirst; P <= laLink; ++P)
        QCOMPARE(T.Field(AuthorPart(P)), Long);
    QCOMPARE(AuthorPartMaxLength(laFirst), 40);
    QCOMPARE(AuthorPartMaxLength(laLast), 60);
    QCOMPARE(AuthorPartMaxLength(laAuthor), 80);
    QCOMPARE(AuthorPartMaxLength(laLink), 80);
}

void TestAuthors::insertDeleteCancel() {
    AuthorTable T;
    // The spy has to exist before Fill, so that the count of 3 covers the two filled rows and the
    // inserted one.
    QSignalSpy Inserted(&T, &AuthorTable::RowInserted);
    Fill(T, u"a|||/c|||"_s);
    T.SetRecNo(2);
    // Insert places the new row before the current one: at row 2 of a, c it gives a, b, c, and b
    // is row 2.
    T.Insert();
    T.SetField(laFirst, u"b"_s);
    T.Post();
    QCOMPARE(Inserted.count(), 3);
    QCOMPARE(T.RecNo(), 2);
    T.Append();
    // The new row counts before it is posted: three rows become four.
    QCOMPARE(T.RecordCount(), 4);
    T.Cancel(); // an untouched new row goes away
    QCOMPARE(T.RecordCount(), 3);
    T.SetRecNo(1);
    T.Delete();
    QStringList Seen;
    for (T.First(); !T.Eof(); T.Next())
        Seen << T.Field(laFirst);
    QCOMPARE(Seen, QStringList({u"b"_s, u"c"_s}));
}

QTEST_GUILESS_MAIN(TestAuthors)
#include "tst_authors.moc"
