// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// Escaping values so that they cannot break the template call they stand in,
// and reading them back: the forms written, the round trips, and that the call
// splitter reads every escaped value back as one parameter holding it.
#include <QRandomGenerator>
#include <QTest>

#include "import/CallSplitter.h"
#include "text/TextUtil.h"
#include "text/WikiEscape.h"

using namespace Qt::StringLiterals;

namespace {

// The parameters of "{{x |v=Value }}" as the call splitter reads them; empty
// when the text is no whole call.
QStringList ReadBack(const QString& Value) {
    // The blank before the closing braces keeps them apart from the value. Without it a value
    // ending in "}" would form "}}}" with them, and the splitter could end the call one brace
    // early.
    const QString Call = u"{{x |v="_s + Value + u" }}"_s;
    CallLayout Layout;
    if (!SplitCall(Call, Layout))
        return {};
    QStringList Values;
    // Every parameter found is returned, so a bar that was not escaped shows up as an extra entry
    // and the comparison with a one-entry list fails.
    for (const CallPart& P : Layout.Params)
        Values.append(Call.mid(P.ValueStart, P.ValueEnd - P.ValueStart));
    return Values;
}

// True when Text holds a form UnescapeValue reads.
bool HoldsForm(const QString& Text) {
    return Text.contains(u"{{!}}"_s) || Text.contains(u"&#124;"_s) ||
           Text.contains(u"&#123;&#123;"_s) || Text.contains(u"&#125;&#125;"_s) ||
           Text.contains(u"&#91;&#91;"_s);
}

} // namespace

// The two tables pin the exact text written and read, roundTrip() checks that the functions undo
// each other, and randomValues() checks the same rules on combinations no table lists.
class TestWikiEscape : public QObject {
    Q_OBJECT

private slots:
    void escape_data();
    void escape();
    void unescape_data();
    void unescape();
    void roundTrip_data();
    void roundTrip();
    void plainTextIsShared();
    void randomValues();
};

// With isUrl set, the special characters become percent codes, which keep an address usable;
// otherwise they become {{!}} or numeric entities.
void TestWikiEscape::escape_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("isUrl");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << u"Climate report"_s << false << u"Climate report"_s;
    QTest::newRow("empty") << QString() << false << QString();
    QTest::newRow("bar") << u"Climate report | The Guardian"_s << false
                         << u"Climate report {{!}} The Guardian"_s;
    QTest::newRow("bars in a row") << u"a||b"_s << false << u"a{{!}}{{!}}b"_s;
    // Bars inside a paired call separate that call's own parameters, so they must stay. The same
    // holds for paired links and template parameters below.
    QTest::newRow("nested template kept")
        << u"{{lang|fr|Le Monde}} x"_s << false << u"{{lang|fr|Le Monde}} x"_s;
    QTest::newRow("nested calls kept") << u"{{x|{{y|z}}}}"_s << false << u"{{x|{{y|z}}}}"_s;
    QTest::newRow("template parameter kept") << u"{{{1|x}}}"_s << false << u"{{{1|x}}}"_s;
    QTest::newRow("magic word kept") << u"A {{!}} B"_s << false << u"A {{!}} B"_s;
    QTest::newRow("link kept") << u"[[Paris|the city]]"_s << false << u"[[Paris|the city]]"_s;
    QTest::newRow("link, then a bar")
        << u"[[Paris|the city]] | more"_s << false << u"[[Paris|the city]] {{!}} more"_s;
    QTest::newRow("stray }}") << u"a }} b"_s << false << u"a &#125;&#125; b"_s;
    // The first two closing braces pair with the opening ones, and just the two left over are
    // escaped.
    QTest::newRow("stray }} after a call") << u"{{x}}}} b"_s << false << u"{{x}}&#125;&#125; b"_s;
    // Of three stray closing braces the first two form the pair to escape. The last stays, since a
    // single brace closes nothing.
    QTest::newRow("stray }}}") << u"a }}} b"_s << false << u"a &#125;&#125;} b"_s;
    QTest::newRow("stray {{") << u"a {{ b"_s << false << u"a &#123;&#123; b"_s;
    // An opening pair that is never closed does not protect what follows it, so the bar is escaped
    // as well.
    QTest::newRow("stray {{, then a bar")
        << u"a {{ b | c"_s << false << u"a &#123;&#123; b {{!}} c"_s;
    // In a stray opening run the last two braces are escaped and the odd one stays in front, the
    // mirror of the closing case.
    QTest::newRow("stray {{{") << u"{{{ a"_s << false << u"{&#123;&#123; a"_s;
    // Five braces open and three close: the inner three pair up as a template parameter, and the
    // outer two are stray.
    QTest::newRow("opening run partly paired")
        << u"{{{{{1}}} x"_s << false << u"&#123;&#123;{{{1}}} x"_s;
    QTest::newRow("stray {{ before a paired call")
        << u"{{ a {{b}} c"_s << false << u"&#123;&#123; a {{b}} c"_s;
    QTest::newRow("unclosed link") << u"a [[b | c"_s << false << u"a &#91;&#91;b {{!}} c"_s;
    QTest::newRow("closing braces in an unclosed link")
        << u"[[a }} b"_s << false << u"&#91;&#91;a &#125;&#125; b"_s;
    QTest::newRow("single braces stay") << u"f(x) = {x} { }"_s << false << u"f(x) = {x} { }"_s;
    QTest::newRow("single brackets stay") << u"a [b] ] [ c"_s << false << u"a [b] ] [ c"_s;
    // Here {{!}} would merge with its neighbours into "{{{!}}}", which reads as a template
    // parameter, so the entity is used instead.
    QTest::newRow("bar next to braces") << u"{|}"_s << false << u"{&#124;}"_s;
    // Markup inside a comment or nowiki is not read as markup, so it cannot break the call and is
    // left alone.
    QTest::newRow("comment kept") << u"a <!-- | }} {{ --> b"_s << false
                                  << u"a <!-- | }} {{ --> b"_s;
    QTest::newRow("nowiki kept") << u"<nowiki>a | {{ b</nowiki>"_s << false
                                 << u"<nowiki>a | {{ b</nowiki>"_s;
    QTest::newRow("bar beside nowiki")
        << u"x | <nowiki>|</nowiki>"_s << false << u"x {{!}} <nowiki>|</nowiki>"_s;
    QTest::newRow("line breaks stay") << u"a\r\n| b"_s << false << u"a\r\n{{!}} b"_s;

    // An address that is already encoded must not be encoded again: %7C does not turn into %257C.
    QTest::newRow("url: plain") << u"https://example.org/a%7Cb"_s << true
                                << u"https://example.org/a%7Cb"_s;
    QTest::newRow("url: bar") << u"http://a.b/?x=1|y"_s << true << u"http://a.b/?x=1%7Cy"_s;
    // In an address even single braces are encoded, while in plain text "{x}" stays.
    QTest::newRow("url: braces") << u"http://a.b/{id}/{{x"_s << true
                                 << u"http://a.b/%7Bid%7D/%7B%7Bx"_s;
    QTest::newRow("url: closing braces") << u"http://a.b/}}"_s << true << u"http://a.b/%7D%7D"_s;
    // Real citations write some addresses with a template: it stays.
    QTest::newRow("url: paired template kept")
        << u"{{Google books|id=x|page=3}}"_s << true << u"{{Google books|id=x|page=3}}"_s;
}

void TestWikiEscape::escape() {
    QFETCH(QString, value);
    QFETCH(bool, isUrl);
    QFETCH(QString, expected);
    QCOMPARE(EscapeValue(value, isUrl), expected);
    // The overload for views and the appending form must agree with the QString one.
    QCOMPARE(EscapeValue(QStringView(value), isUrl), expected);
    // The text already in Out shows that appending keeps what stood before.
    QString Out = u"x="_s;
    AppendEscapedValue(Out, value, isUrl);
    QCOMPARE(Out, u"x="_s + expected);
    // Escaping twice changes nothing more.
    QCOMPARE(EscapeValue(expected, isUrl), expected);
    // In a call, the value is one parameter and comes back as written.
    if (!expected.isEmpty())
        QCOMPARE(ReadBack(expected), QStringList{TrimBlanks(expected)});
}

void TestWikiEscape::unescape_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << u"Climate report"_s << u"Climate report"_s;
    QTest::newRow("magic word") << u"A {{!}} B"_s << u"A | B"_s;
    QTest::newRow("entity bar") << u"A&#124;B"_s << u"A|B"_s;
    QTest::newRow("entity braces") << u"&#123;&#123;x&#125;&#125;"_s << u"{{x}}"_s;
    QTest::newRow("entity brackets") << u"&#91;&#91;x"_s << u"[[x"_s;
    // Braces are escaped in pairs, so a lone brace entity cannot come from EscapeValue() and is
    // left as the user's own text.
    QTest::newRow("lone brace entity stays") << u"&#123; &#125;"_s << u"&#123; &#125;"_s;
    // &#x7C; is a bar too, but in a spelling that EscapeValue() does not write, so it is not read
    // back.
    QTest::newRow("other entities stay")
        << u"&amp; &#x7C; &nbsp; &#39;"_s << u"&amp; &#x7C; &nbsp; &#39;"_s;
    QTest::newRow("percent forms stay") << u"http://a.b/?x=1%7Cy"_s << u"http://a.b/?x=1%7Cy"_s;
    // Turned into a plain bar, the form would split the nested call's parameter in two.
    QTest::newRow("inside a nested call it stays")
        << u"{{lang|fr|a {{!}} b &#124; c}}"_s << u"{{lang|fr|a {{!}} b &#124; c}}"_s;
    QTest::newRow("inside a link it stays") << u"[[a|b &#124; c]]"_s << u"[[a|b &#124; c]]"_s;
    QTest::newRow("inside a comment it stays") << u"<!-- {{!}} -->"_s << u"<!-- {{!}} -->"_s;
    // The protection ends with the closing tag: the first {{!}} stays and the second becomes a
    // bar.
    QTest::newRow("inside nowiki it stays")
        << u"<nowiki>{{!}}</nowiki> {{!}}"_s << u"<nowiki>{{!}}</nowiki> |"_s;
}

void TestWikiEscape::unescape() {
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(UnescapeValue(value), expected);
    QCOMPARE(UnescapeValue(QStringView(value)), expected);
}

// Text a user types: Unescape(Escape(x)) == x, and Escape(Unescape(y)) == y
// for the y written.
void TestWikiEscape::roundTrip_data() {
    // No row contains a form that UnescapeValue() reads. A typed {{!}} is kept by escaping but
    // comes back as "|", so it could not make the round trip.
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << u"Climate report"_s;
    QTest::newRow("bar") << u"Climate report | The Guardian"_s;
    QTest::newRow("bars") << u"a || b |"_s;
    QTest::newRow("stray closing") << u"a }} b }}}"_s;
    QTest::newRow("stray opening") << u"{{ a {{{"_s;
    QTest::newRow("unclosed link") << u"a [[ b | c"_s;
    QTest::newRow("bar between braces") << u"{|}"_s;
    QTest::newRow("both ways") << u"x}}}}|{{{{y"_s;
    QTest::newRow("single braces") << u"f(x) = {x}"_s;
    QTest::newRow("markup and strays")
        << u"[[Paris|the city]] | {{lang|fr|x}} }} <!-- | --> <nowiki>|</nowiki>"_s;
    QTest::newRow("empty") << QString();
}

void TestWikiEscape::roundTrip() {
    QFETCH(QString, text);
    const QString Written = EscapeValue(text, false);
    QCOMPARE(UnescapeValue(Written), text);
    QCOMPARE(EscapeValue(UnescapeValue(Written), false), Written);
}

// The plain path hands the value back without a copy.
void TestWikiEscape::plainTextIsShared() {
    const QString Plain = u"Climate report, The Guardian"_s;
    // Comparing the data pointers proves the sharing, since a copy with equal text would have
    // another buffer.
    QCOMPARE(EscapeValue(Plain, false).constData(), Plain.constData());
    QCOMPARE(EscapeValue(Plain, true).constData(), Plain.constData());
    QCOMPARE(UnescapeValue(Plain).constData(), Plain.constData());
    const QString Nested = u"{{lang|fr|x}} [[a|b]]"_s;
    QCOMPARE(EscapeValue(Nested, false).constData(), Nested.constData());
    // The text has an ampersand and a {{!}}, yet nothing to change because the form is inside a
    // call. Even then the original buffer must come back.
    const QString Entity = u"&amp; {{lang|fr|{{!}}}}"_s;
    QCOMPARE(UnescapeValue(Entity).constData(), Entity.constData());
}

// Values put together from pieces of markup at random: an escaped value is
// always one parameter holding it, escaping twice changes nothing more, the
// text comes back, and a value that was one whole parameter already is left
// as it was.
void TestWikiEscape::randomValues() {
    // The pieces, separated by "~".
    static const QStringList Pieces =
        u"a~ ~|~{~}~{{~}}~[~]~[[~]]~=~!~<!-- | -->~<nowiki>~</nowiki>~<ref>~</ref>~{{!}}~"
        u"&#124;~&#123;~&#125;&#125;~<br/>~<~x=y"_s.split(u'~');
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    QRandomGenerator Random(20260101);
    int Valid = 0;
    for (int Round = 0; Round < 40000; ++Round) {
        QString Text;
        // bounded(14) yields 0 to 13 pieces, so empty texts occur too.
        const int Length = int(Random.bounded(14));
        for (int K = 0; K < Length; ++K)
            Text += Pieces.at(int(Random.bounded(int(Pieces.size()))));
        // The splitter leaves out blanks around a value, so a value with outer blanks could not be
        // read back equal.
        const QString Trimmed = TrimBlanks(Text);
        for (const bool IsUrl : {false, true}) {
            const QString Written = EscapeValue(Trimmed, IsUrl);
            // These rounds have no row names, so the message has to carry the text and its escaped
            // form.
            const QString Where = u"'"_s + Trimmed + u"' -> '"_s + Written + u"'"_s;
            QVERIFY2(EscapeValue(Written, IsUrl) == Written, qPrintable(Where));
            if (!Written.isEmpty())
                QVERIFY2(ReadBack(Written) == QStringList{Written}, qPrintable(Where));
            // Texts with entities are left out because their origin can be lost. "&#123;{{" is
            // written as three brace entities in a row, and reading cannot tell which two belong
            // together.
            if (!IsUrl && !Trimmed.contains(u"&#"_s) && !HoldsForm(Trimmed))
                QVERIFY2(UnescapeValue(Written) == Trimmed, qPrintable(Where));
        }
        if (!Trimmed.isEmpty() && ReadBack(Trimmed) == QStringList{Trimmed}) {
            ++Valid;
            QVERIFY2(EscapeValue(Trimmed, false) == Trimmed, qPrintable(Trimmed));
        }
    }
    // Guards the check above against passing because it hardly ran: more than 1000 of the 40000
    // texts must have been whole parameters already.
    QVERIFY(Valid > 1000);
}

QTEST_GUILESS_MAIN(TestWikiEscape)
#include "tst_wikiescape.moc"
