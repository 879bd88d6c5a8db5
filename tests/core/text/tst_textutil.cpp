// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "text/TextUtil.h"

using namespace Qt::StringLiterals;

// The text helpers and the two list types of the support library.
class TestTextutil : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the slots in the order of declaration, so this pair comes first although it is
    // defined last.
    void shortForMessage_data();
    void shortForMessage();
    void cutHead_data();
    void cutHead();
    void cutHeadToAnyAndSkipAny_data();
    void cutHeadToAnyAndSkipAny();
    void nextToken_data();
    void nextToken();
    void trimming_data();
    void trimming();
    void findText_data();
    void findText();
    void joinNonEmpty_data();
    void joinNonEmpty();
    void replaceAll_data();
    void replaceAll();
    void stripAmpersands_data();
    void stripAmpersands();
    void properCase_data();
    void properCase();
    void hasInitials_data();
    void hasInitials();
    void isDigitChar_data();
    void isDigitChar();
};

// The cut is made at the first separator, which is dropped from both parts.
void TestTextutil::cutHead_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sep");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("rest");
    QTest::newRow("first of several") << u"a=b=c"_s << u"="_s << u"a"_s << u"b=c"_s;
    // Without a separator the whole text is the head. The rest is empty just as for "a=", so a
    // caller cannot tell the two cases apart from the results.
    QTest::newRow("not found") << u"abc"_s << u"="_s << u"abc"_s << QString();
    // An empty separator counts as not found, whereas QString::indexOf() would find it at 0 and
    // give an empty head.
    QTest::newRow("empty separator") << u"abc"_s << QString() << u"abc"_s << QString();
    QTest::newRow("long separator") << u"a::b::c"_s << u"::"_s << u"a"_s << u"b::c"_s;
    QTest::newRow("at start") << u"=a"_s << u"="_s << QString() << u"a"_s;
    QTest::newRow("at end") << u"a="_s << u"="_s << u"a"_s << QString();
    QTest::newRow("empty text") << QString() << u"="_s << QString() << QString();
}

void TestTextutil::cutHead() {
    QFETCH(QString, text);
    QFETCH(QString, sep);
    QFETCH(QString, head);
    QFETCH(QString, rest);
    // CutHead() shortens its argument in place, so the rest can only be compared after this call.
    QCOMPARE(CutHead(text, sep), head);
    QCOMPARE(text, rest);
}

// Both functions get the same input. They complement each other: one takes everything up to the
// first character of the set, the other takes the leading run of such characters.
void TestTextutil::cutHeadToAnyAndSkipAny_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("chars");
    QTest::addColumn<QString>("head");     // CutHeadToAny's result
    QTest::addColumn<QString>("headRest"); // and what it leaves
    QTest::addColumn<QString>("skipped");  // SkipAny's result
    QTest::addColumn<QString>("skipRest"); // and what it leaves
    // Unlike with CutHead(), the delimiter stays at the front of the rest.
    QTest::newRow("delimiter kept")
        << u"ab;c"_s << u";"_s << u"ab"_s << u";c"_s << QString() << u"ab;c"_s;
    QTest::newRow("leading run") << u";;c"_s << u";"_s << QString() << u";;c"_s << u";;"_s
                                 << u"c"_s;
    // The characters form a set, not a sequence: ";," cuts at the comma of ",;" although the order
    // differs.
    QTest::newRow("set of several")
        << u"ab,;c"_s << u";,"_s << u"ab"_s << u",;c"_s << QString() << u"ab,;c"_s;
    QTest::newRow("no delimiter") << u"abc"_s << u";"_s << u"abc"_s << QString() << QString()
                                  << u"abc"_s;
    QTest::newRow("delimiters only")
        << u";;"_s << u";"_s << QString() << u";;"_s << u";;"_s << QString();
    // With an empty set nothing is a delimiter, so the head is the whole text and nothing is
    // skipped.
    QTest::newRow("empty set") << u"a;b"_s << QString() << u"a;b"_s << QString() << QString()
                               << u"a;b"_s;
}

void TestTextutil::cutHeadToAnyAndSkipAny() {
    QFETCH(QString, text);
    QFETCH(QString, chars);
    QString Cut = text;
    QTEST(CutHeadToAny(Cut, chars), "head");
    QTEST(Cut, "headRest");
    // The first call has changed Cut, so the second starts from a fresh copy.
    QString Skip = text;
    QTEST(SkipAny(Skip, chars), "skipped");
    QTEST(Skip, "skipRest");
}

void TestTextutil::nextToken_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("chars");
    QTest::addColumn<QStringList>("tokens");
    // The text is not empty, so the loop in nextToken() runs once. That call uses up all
    // delimiters, finds no token behind them and returns an empty string, which callers must
    // expect.
    QTest::newRow("delimiters only") << u";;;"_s << u";"_s << QStringList{QString()};
    // The last ";" has to go together with "b"; left in the text, it would cause another round and
    // an empty third token.
    QTest::newRow("runs and edges") << u";;a;b;"_s << u";"_s << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("mixed delimiters")
        << u"cite web;,cite book,"_s << u";,"_s << QStringList{u"cite web"_s, u"cite book"_s};
    QTest::newRow("no delimiter") << u"abc"_s << u";"_s << QStringList{u"abc"_s};
    // The loop does not run at all, hence an empty list and not a list with one empty string.
    QTest::newRow("empty") << QString() << u";"_s << QStringList();
}

// Drives NextToken the way the template reader does: until the text is used up.
void TestTextutil::nextToken() {
    QFETCH(QString, text);
    QFETCH(QString, chars);
    QStringList Tokens;
    // A NextToken() that leaves the text as it is would loop forever. The rows need two rounds at
    // most, so 100 is out of reach for a working one.
    for (int Guard = 0; !text.isEmpty(); ++Guard) {
        QVERIFY2(Guard < 100, "NextToken does not consume the text");
        Tokens << NextToken(text, chars);
    }
    QTEST(Tokens, "tokens");
    QCOMPARE(NextToken(text, chars), QString());
}

// TrimLeadSpaces() takes only the space character and only from the front. TrimBlanks() takes
// spaces and control characters from both ends.
void TestTextutil::trimming_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("leadSpaces"); // TrimLeadSpaces
    QTest::addColumn<QString>("blanks");     // TrimBlanks
    QTest::newRow("inner space kept") << u"  a b"_s << u"a b"_s << u"a b"_s;
    QTest::newRow("spaces only") << u"   "_s << QString() << QString();
    // The leading tab stops TrimLeadSpaces() at once, so the space behind it stays too.
    QTest::newRow("tab is not a space") << u"\t a "_s << u"\t a "_s << u"a"_s;
    QTest::newRow("trailing") << u"a \r\n"_s << u"a \r\n"_s << u"a"_s;
    QTest::newRow("controls only") << u"\x01\x1f"_s << u"\x01\x1f"_s << QString();
    QTest::newRow("no-break space kept")
        << u"\u00a0a\u00a0"_s << u"\u00a0a\u00a0"_s << u"\u00a0a\u00a0"_s;
    QTest::newRow("empty") << QString() << QString() << QString();
}

void TestTextutil::trimming() {
    QFETCH(QString, text);
    QTEST(TrimLeadSpaces(text), "leadSpaces");
    QTEST(TrimBlanks(text), "blanks");
    // TrimBlanksView() has no column of its own; it is held to the result of TrimBlanks() in each
    // row.
    QCOMPARE(TrimBlanksView(text), TrimBlanks(text));
}

// There is no column for the result: QString::indexOf() supplies it, so a new row only needs its
// input.
void TestTextutil::findText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<qsizetype>("from");
    // The column is of type qsizetype and a plain 0 would be an int, which Qt Test rejects as a
    // type mismatch.
    QTest::newRow("at the start") << u"{{cite"_s << u"{{"_s << qsizetype(0);
    // At 0 the first two letters match and the third does not. The search must go on at 1, where
    // the match is, and not behind the letters already compared.
    QTest::newRow("after a partial match") << u"aaab"_s << u"aab"_s << qsizetype(0);
    QTest::newRow("at the very end") << u"x</ref>"_s << u"</ref>"_s << qsizetype(0);
    // All but the last character match, so a search that does not check the remaining length would
    // read past the end. The result is -1.
    QTest::newRow("cut off at the end") << u"x</ref"_s << u"</ref>"_s << qsizetype(0);
    QTest::newRow("longer than the text") << u"ab"_s << u"abc"_s << qsizetype(0);
    QTest::newRow("from skips a match") << u"|a|b"_s << u"|"_s << qsizetype(1);
    // Starting right at the end is allowed; only an empty search text could be found there.
    QTest::newRow("from at the end") << u"ab"_s << u"b"_s << qsizetype(2);
    QTest::newRow("from beyond the end") << u"ab"_s << u"b"_s << qsizetype(3);
    // An empty search text is found at the starting position itself, here 1.
    QTest::newRow("empty text found at from") << u"ab"_s << QString() << qsizetype(1);
    QTest::newRow("empty in empty") << QString() << QString() << qsizetype(0);
    // Positions count UTF-16 units: the match starts at 1 and its first character takes two units.
    QTest::newRow("surrogates") << u"a\U0001F600b"_s << u"\U0001F600b"_s << qsizetype(0);
}

void TestTextutil::findText() {
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(qsizetype, from);
    QCOMPARE(FindText(text, find, from), text.indexOf(find, from));
}

void TestTextutil::joinNonEmpty_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("joined");
    QTest::newRow("A empty") << QString() << u"x"_s << u"x"_s;
    QTest::newRow("B empty") << u"x"_s << QString() << u"x"_s;
    QTest::newRow("both") << u"x"_s << u"y"_s << u"x+y"_s;
    QTest::newRow("neither") << QString() << QString() << QString();
}

void TestTextutil::joinNonEmpty() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    // The separator appears only between two non-empty parts, so "x" alone does not become "x+" or
    // "+x".
    QTEST(JoinNonEmpty(a, b, u"+"_s), "joined");
}

void TestTextutil::replaceAll_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("result");
    // The match at 0 uses up two letters and the search goes on at 2, where a single "a" is left
    // and copied. The result is the replacement "a" plus that "a".
    QTest::newRow("no overlap") << u"aaa"_s << u"aa"_s << u"a"_s << u"aa"_s;
    QTest::newRow("line break") << u"a\r\nb"_s << u"\r\n"_s << u" "_s << u"a b"_s;
    QTest::newRow("lone CR and LF stay") << u"a\rb\nc"_s << u"\r\n"_s << u" "_s << u"a\rb\nc"_s;
    // QString::replace() would insert the replacement around each character here; ReplaceAll() has
    // to leave the text alone.
    QTest::newRow("empty find") << u"abc"_s << QString() << u"x"_s << u"abc"_s;
    // The replacement contains the search text, so scanning it again would never come to an end.
    QTest::newRow("replacement not rescanned") << u"aba"_s << u"a"_s << u"aa"_s << u"aabaa"_s;
    QTest::newRow("empty replacement") << u"a-b-c"_s << u"-"_s << QString() << u"abc"_s;
    QTest::newRow("case-sensitive") << u"aA"_s << u"a"_s << u"b"_s << u"bA"_s;
}

void TestTextutil::replaceAll() {
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QTEST(ReplaceAll(text, find, replacement), "result");
}

void TestTextutil::stripAmpersands_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("accelerator") << u"&File"_s << u"File"_s;
    // The first mark is followed by another mark and stays; the second is followed by "B" and
    // goes.
    QTest::newRow("escaped") << u"A&&B"_s << u"A&B"_s;
    QTest::newRow("last") << u"A&"_s << u"A"_s;
    // Each mark is judged by its right neighbour alone, so runs are not paired up.
    QTest::newRow("three") << u"&&&"_s << u"&&"_s;
    // Only the last mark of a run is dropped, so four give three. Reading them as escaped pairs
    // would give two.
    QTest::newRow("four") << u"&&&&"_s << u"&&&"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestTextutil::stripAmpersands() {
    QFETCH(QString, text);
    QTEST(StripAmpersands(text), "result");
}

void TestTextutil::properCase_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("eachWord");
    QTest::addColumn<bool>("underscoreToSpace");
    QTest::addColumn<QString>("result");
    // The first letter of a word is raised and the others are lowered, so "jEAN-paul" also loses
    // its inner capitals, while the "p" after the hyphen stays small.
    QTest::newRow("hyphen and apostrophe are inside words")
        << u"jEAN-paul o'neil"_s << true << false << u"Jean-paul O'neil"_s;
    QTest::newRow("underscore separates and becomes space")
        << u"a_b c"_s << true << true << u"A B C"_s;
    // With eachWord off, "b" is not raised, yet the underscore is still replaced: the two flags
    // work independently.
    QTest::newRow("first word only") << u"a_b"_s << false << true << u"A b"_s;
    // The "B" stays a capital because the underscore separates words even when it is not replaced.
    QTest::newRow("underscore kept") << u"A_B"_s << true << false << u"A_B"_s;
    QTest::newRow("double space") << u"a  b"_s << true << false << u"A  B"_s;
    // Special mappings would change the length: dotted capital I lowers to "i"
    // plus a combining dot, sharp s uppers to "SS". Without a one-unit mapping the
    // character stays as it is.
    QTest::newRow("dotted capital I") << u"\u0130STANBUL"_s << false << false << u"\u0130stanbul"_s;
    // The sharp s uses up the start of the word although it cannot be raised; the "a" behind it
    // does not take its place.
    QTest::newRow("sharp s") << u"\u00dfa \u00dfb"_s << true << false << u"\u00dfa \u00dfb"_s;
    QTest::newRow("Cyrillic") << u"\u041c\u041e\u0421\u041a\u0412\u0410"_s << false << false
                              << u"\u041c\u043e\u0441\u043a\u0432\u0430"_s;
    QTest::newRow("empty") << QString() << true << true << QString();
}

void TestTextutil::properCase() {
    QFETCH(QString, text);
    QFETCH(bool, eachWord);
    QFETCH(bool, underscoreToSpace);
    QTEST(ProperCase(text, eachWord, underscoreToSpace), "result");
}

// One short word is enough, wherever it stands: a lone letter, or a letter with its period. Words
// are split at spaces only.
void TestTextutil::hasInitials_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("result");
    QTest::newRow("initials first") << u"J. R. Smith"_s << true;
    QTest::newRow("three-character word") << u"Smith Jr."_s << false;
    QTest::newRow("single letter") << u"A"_s << true;
    QTest::newRow("abbreviation") << u"St. John"_s << false;
    QTest::newRow("initial last") << u"Smith J"_s << true;
    // Without a space "J.R." is a single word of four characters, too long for an initial.
    QTest::newRow("joined initials") << u"J.R. Smith"_s << false;
    // The double space and the trailing one produce words of length 0, which must not pass as
    // short ones.
    QTest::newRow("empty words do not count") << u"Smith  Jones "_s << false;
    QTest::newRow("empty") << QString() << false;
}

void TestTextutil::hasInitials() {
    QFETCH(QString, text);
    QTEST(HasInitials(text), "result");
}

// The rows on either side of the range catch an off-by-one at its ends.
void TestTextutil::isDigitChar_data() {
    QTest::addColumn<QChar>("ch");
    QTest::addColumn<bool>("result");
    QTest::newRow("0") << QChar(u'0') << true;
    QTest::newRow("9") << QChar(u'9') << true;
    QTest::newRow("before 0") << QChar(u'/') << false;
    QTest::newRow("after 9") << QChar(u':') << false;
    // QChar::isDigit() accepts this character and the fullwidth five below; IsDigitChar() must
    // take ASCII digits only.
    QTest::newRow("Arabic-Indic zero") << QChar(u'\u0660') << false;
    QTest::newRow("fullwidth five") << QChar(u'\uff15') << false;
}

void TestTextutil::isDigitChar() {
    QFETCH(QChar, ch);
    QTEST(IsDigitChar(ch), "result");
}

// Limits of 5 per line, 3 lines and 12 in all.
void TestTextutil::shortForMessage_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // CR LF counts as one line end, and the original line ends are kept in the output.
    QTest::newRow("short text as it is") << u"ab\r\ncd\n"_s << u"ab\r\ncd\n"_s;
    // The cut applies to each line separately: the ellipsis replaces "fgh" and the next line is
    // still shown.
    QTest::newRow("long line cut") << u"abcdefgh\nxy"_s << u"abcde…\nxy"_s;
    // After three lines a lone ellipsis stands for all the others.
    QTest::newRow("lines beyond the limit") << u"a\nb\nc\nd\ne"_s << u"a\nb\nc\n…"_s;
    // The first two lines take 4 + 1 and 4 + 2 units with their line ends, 11 in all. That leaves
    // 1 of the 12 for the third line.
    QTest::newRow("line ends count to the total")
        << u"abcd\rabcd\r\nabcd"_s << u"abcd\rabcd\r\na…"_s;
    // Two lines with their line feeds take 10 units, leaving 2 for "ab". The ellipsis itself is
    // not counted, so the result can be longer than the limit.
    QTest::newRow("total passed within a line") << u"abcd\nabcd\nabcde"_s << u"abcd\nabcd\nab…"_s;
    // The fifth unit would be the first half of the pair, so the cut moves back to four.
    QTest::newRow("surrogate pair kept whole") << u"abcd\U0001F600x"_s << u"abcd…"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestTextutil::shortForMessage() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(ShortForMessage(text, 5, 3, 12), shown);
}

QTEST_GUILESS_MAIN(TestTextutil)
#include "tst_textutil.moc"
