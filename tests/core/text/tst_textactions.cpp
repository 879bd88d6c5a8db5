// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// The text transformations behind the five text actions.
#include <QTest>

#include "text/TextActions.h"

using namespace Qt::StringLiterals;

using ActionFn = EditState (*)(const EditState&);
// Qt Test keeps row values by metatype, so the function pointer has to be registered before
// addColumn() and QFETCH can use it.
Q_DECLARE_METATYPE(ActionFn)

class TestTextactions : public QObject {
    Q_OBJECT

private slots:
    void actions_data();
    void actions();
    void paste_data();
    void paste();
};

// A length of 0 means that nothing is selected: the action then takes the whole text and the caret
// goes to 0. With a selection, only that part changes and it stays selected.
void TestTextactions::actions_data() {
    QTest::addColumn<ActionFn>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("newStart");
    QTest::addColumn<int>("newLength");
    // A row value must have exactly the type of its column, hence the functions are first stored
    // as ActionFn.
    const ActionFn Change = ChangeCaseAction, Lo = LoCaseAction, Proper = ProperCaseAction,
                   Brackets = WriteDSquareBracketsAction;
    QTest::newRow("interchange all, caret to the start")
        << Change << u"Hello World 42!"_s << 5 << 0 << u"hELLO wORLD 42!"_s << 0 << 0;
    // ß has no capital of a single character, so it stays instead of becoming SS and lengthening
    // the text.
    QTest::newRow("interchange non-ASCII letters")
        << Change << u"Ärger ß"_s << 0 << 0 << u"äRGER ß"_s << 0 << 0;
    QTest::newRow("lower-case the selection")
        << Lo << u"HELLO WORLD"_s << 6 << 5 << u"HELLO world"_s << 6 << 5;
    QTest::newRow("capitalise words")
        << Proper << u"the_quick brown"_s << 0 << 0 << u"The_Quick Brown"_s << 0 << 0;
    // Position 5 is the "u" of "quick". The selection is cased as a text of its own, without a
    // look at the "q" before it, so its first letter is raised.
    QTest::newRow("capitalise from inside a word")
        << Proper << u"the quick"_s << 5 << 4 << u"the qUick"_s << 5 << 4;
    QTest::newRow("brackets around all")
        << Brackets << u"Paris"_s << 0 << 0 << u"[[Paris]]"_s << 0 << 0;
    // The start moves from 3 to 5, past the two opening brackets, and the length stays 5, so that
    // "Paris" and not its brackets remains selected.
    QTest::newRow("brackets around the selection")
        << Brackets << u"in Paris now"_s << 3 << 5 << u"in [[Paris]] now"_s << 5 << 5;
    // From position 1 only 2 of the 3 characters are left, so 99 becomes 2, in the returned
    // selection as well.
    QTest::newRow("selection past the end is clamped")
        << Lo << u"ABC"_s << 1 << 99 << u"Abc"_s << 1 << 2;
    // The brackets are written even around nothing, and the caret stays before them, not between
    // them.
    QTest::newRow("empty text") << Brackets << QString() << 0 << 0 << u"[[]]"_s << 0 << 0;
}

void TestTextactions::actions() {
    QFETCH(ActionFn, action);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, result);
    QFETCH(int, newStart);
    QFETCH(int, newLength);
    const EditState R = action({text, start, length});
    QCOMPARE(R.Text, result);
    QCOMPARE(R.SelStart, newStart);
    QCOMPARE(R.SelLength, newLength);
}

void TestTextactions::paste_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("result");
    // The outer blank lines, the indent and the trailing blank go, while the line break between
    // the two lines becomes one space.
    QTest::newRow("two lines with blank lines around")
        << u"\r\n\r\n  first line\r\nsecond line \r\n\r\n"_s << u"first line second line"_s;
    // Only the pair CR LF counts as a line break to be joined.
    QTest::newRow("a lone line feed stays") << u"a\nb"_s << u"a\nb"_s;
    QTest::newRow("nothing") << QString() << QString();
}

void TestTextactions::paste() {
    QFETCH(QString, clipboard);
    QFETCH(QString, result);
    QCOMPARE(PasteAsOneParagraph(clipboard), result);
}

QTEST_GUILESS_MAIN(TestTextactions)
#include "tst_textactions.moc"
