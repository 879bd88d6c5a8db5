// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// Finding citation calls in wikitext: extents, nesting, what hides a call and
// what unbalanced markup may and may not do. Each case runs on UTF-16 and on
// UTF-8 bytes, which must agree.
#include <QTest>

#include "citation/TemplateSet.h"
#include "convert/CitationFinder.h"
#include "files/TypedIniFile.h"
#include "support/BuiltInSet.h"

using namespace Qt::StringLiterals;

namespace {

// The calls as the text they cover, each with the index of its holder.
QStringList Describe(const QString& Text, const QList<CitationCall>& Calls) {
    // Parent is an index into the same list of calls, or negative when no citation holds the call.
    // The inner call of a nested pair reads "{{cite news|title=N}} in 0" when its holder is first
    // in the list.
    QStringList Out;
    for (const CitationCall& C : Calls)
        Out.append(Text.mid(C.Start, C.End - C.Start) +
                   (C.Parent >= 0 ? u" in "_s + QString::number(C.Parent) : QString()));
    return Out;
}

// Offsets count bytes here, so the bytes are cut first and decoded afterwards. Cutting the QString
// with them would go wrong after the first character that takes more than one byte.
QStringList DescribeUtf8(const QByteArray& Bytes, const QList<CitationCall>& Calls) {
    QStringList Out;
    for (const CitationCall& C : Calls)
        Out.append(QString::fromUtf8(Bytes.mid(C.Start, C.End - C.Start)) +
                   (C.Parent >= 0 ? u" in "_s + QString::number(C.Parent) : QString()));
    return Out;
}

} // namespace

// The rows of find_data serve two tests: find compares the calls with the expected list, and
// partsAgreeWithWhole cuts the same texts at every byte. A row added there is therefore tried both
// ways, which is a reason to keep its text short.
class TestCitationfinder : public QObject {
    Q_OBJECT

private slots:
    void find_data();
    void find();
    void partsAgreeWithWhole_data();
    void partsAgreeWithWhole();
    void names();
    void namespacePrefixes();
    void hostileInput_data();
    void hostileInput();
    void progressCanStop();
    void linearWalk_data();
    void linearWalk();
};

void TestCitationfinder::find_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("calls");

    const QString Web = u"{{cite web|url=u}}"_s;
    const QString Book = u"{{cite book|title=T}}"_s;

    QTest::newRow("call in a reference")
        << u"a<ref name=\"x\">"_s + Web + u"</ref>b"_s << QStringList{Web};
    QTest::newRow("every language and kind, any letter case")
        << u"{{Internetquelle|url=u}} {{CITA LIBRO|título=t}} {{Lien web|url=u}} "
           u"{{Citar notícia|título=t}}"_s
        << QStringList{u"{{Internetquelle|url=u}}"_s, u"{{CITA LIBRO|título=t}}"_s,
                       u"{{Lien web|url=u}}"_s, u"{{Citar notícia|título=t}}"_s};
    QTest::newRow("name padded with blanks and line breaks, no parameters")
        << u"x {{ cite web \n}} {{cite news}}"_s
        << QStringList{u"{{ cite web \n}}"_s, u"{{cite news}}"_s};
    // The whole name has to match. A walk that accepted a known name as a beginning would take
    // "cite webs" or "cite web2" for a citation.
    QTest::newRow("other templates and longer names are not citations")
        << u"{{lang|fr|x}} {{citation needed}} {{cite webs|x}} {{cite web2}} {{cite webbing}}"_s
        << QStringList{};
    // The name is normalised only for the comparison. The extent still covers the call as written,
    // with its comment, blanks and direction mark.
    QTest::newRow("names as the wiki reads them")
        << u"{{ Cite_web |url=u}} {{Template:Cite web|url=u}} {{cite web<!-- c -->|url=u}} "
           u"{{cite  \t web\n|url=u}} {{ template : cite_web }} {{\u200ECite web}}"_s
        << QStringList{u"{{ Cite_web |url=u}}"_s,         u"{{Template:Cite web|url=u}}"_s,
                       u"{{cite web<!-- c -->|url=u}}"_s, u"{{cite  \t web\n|url=u}}"_s,
                       u"{{ template : cite_web }}"_s,    u"{{\u200ECite web}}"_s};
    // The bar and brace in the comment must not end the name or the call. In the second call the
    // comment joins its neighbours to "citeweb", which no citation is called, so one call is
    // expected.
    QTest::newRow("a bar or braces in a comment of the name")
        << u"{{cite web<!-- |x}} -->|url=u}} {{cite<!-- -->web}}"_s
        << QStringList{u"{{cite web<!-- |x}} -->|url=u}}"_s};
    // A leading colon, an unknown namespace, a tag, a line break between words, or a template
    // inside the name each stops it from being a citation name, although "cite web" can be read in
    // most of them.
    QTest::newRow("names no citation has")
        << u"{{:cite web}} {{Foo:cite web}} {{cite web<nowiki/>|x}} {{cite\nweb}} "
           u"{{Template:}} {{cite web{{!}}x}} {{{{{1}}}|cite web}}"_s
        << QStringList{};
    // The template around the book citation is not a citation, so the expected text has no "in"
    // part. Parent names only holders that are themselves in the list.
    QTest::newRow("inside another template, a list and a table")
        << u"* {{efn|note "_s + Book + u"}}\n{|\n| "_s + Web + u" || x\n|}"_s
        << QStringList{Book, Web};
    // The list is in order of start, so a holder comes before the calls inside it and its index is
    // already fixed when they refer to it.
    QTest::newRow("citation inside a citation")
        << u"{{cite web|title={{cite news|title=N}}|url=u}} "_s + Book
        << QStringList{u"{{cite web|title={{cite news|title=N}}|url=u}}"_s,
                       u"{{cite news|title=N}} in 0"_s, Book};
    // The link, the parameter and the outer link close among themselves, so the closing braces of
    // the parameter do not end the citation early.
    QTest::newRow("links and parameters pair on their own")
        << u"{{cite web|title=[[A|b]] {{{1|x}}}|url=[http://e.org e]}}"_s
        << QStringList{u"{{cite web|title=[[A|b]] {{{1|x}}}|url=[http://e.org e]}}"_s};
    QTest::newRow("three braces are a parameter, not a call")
        << u"{{{cite web}}} {{{{cite web}}}}"_s << QStringList{};
    // Of the five opening braces, three belong to the parameter and two to the template around it.
    // That template has no fixed name and is passed over, and the walk goes on to find the call
    // after it.
    QTest::newRow("a parameter as the template name")
        << u"{{{{{1}}}|x}} "_s + Web << QStringList{Web};
    QTest::newRow("comment hides")
        << u"<!-- "_s + Web + u" -->"_s + Book + u"<!---->"_s << QStringList{Book};
    // The braces in the comment do not close the call. Its extent runs to the pair after the
    // comment and includes the comment.
    QTest::newRow("comment inside a call stays in it")
        << u"{{cite web|url=u<!-- }} -->}}"_s << QStringList{u"{{cite web|url=u<!-- }} -->}}"_s};
    // The closing tag may differ from the opening one in letter case and may hold a blank before
    // its bracket, as the MATH pair shows. If either were missed, the element would count as
    // unclosed and its call would be found.
    QTest::newRow("verbatim tags hide, with attributes and in any letter case")
        << u"<nowiki>"_s + Web + u"</nowiki><pre>"_s + Web + u"</pre><MATH>"_s + Web +
               u"</math ><syntaxhighlight lang=\"text\">"_s + Web + u"</syntaxhighlight>"_s +
               u"<source>"_s + Web + u"</source><code>"_s + Web + u"</code>"_s + Book
        << QStringList{Book};
    // In the last call the braces inside the ce element are hidden, so the call continues to the
    // pair after url=u.
    QTest::newRow("extension tags hide as the splitter hides")
        << u"<chem>"_s + Web + u"</chem><score>"_s + Web + u"</score>"_s +
               u"{{cite web|title=<ce>}}</ce>|url=u}}"_s
        << QStringList{u"{{cite web|title=<ce>}}</ce>|url=u}}"_s};
    QTest::newRow("empty verbatim element hides nothing")
        << u"<nowiki/>"_s + Web + u"<nowiki />"_s + Book << QStringList{Web, Book};
    // A tag name must match to its end: "preface" begins with "pre" and "codex" with "code", and
    // neither hides its content.
    QTest::newRow("tags that only begin like a known one")
        << u"<preface>"_s + Web + u"</preface><codex>"_s + Book + u"</codex>"_s
        << QStringList{Web, Book};
    // An open verbatim tag and an open comment are treated in opposite ways: the tag becomes plain
    // text and its call is found, while the comment in the next row hides everything up to the
    // end.
    QTest::newRow("verbatim tag never closed is text") << u"<nowiki>"_s + Web << QStringList{Web};
    QTest::newRow("comment never closed runs to the end")
        << Web + u"<!-- "_s + Book << QStringList{Web};
    // The unclosed outer call is dropped, and the book citation inside it is reported without a
    // parent. A dropped holder must leave no index behind.
    QTest::newRow("call never closed takes nothing with it")
        << u"{{cite web|url=u "_s + Book + u" rest\n\n"_s + Web << QStringList{Book, Web};
    QTest::newRow("stray closing braces") << u"}} ]] "_s + Web + u" }}}"_s << QStringList{Web};
    // The braces after the closing ref tag may not close a call opened inside the reference. That
    // call stays unclosed and is dropped, and the citation after it is still found.
    QTest::newRow("a reference pairs apart from the text around it")
        << u"<ref>{{cite web|url=u</ref>}} "_s + Book << QStringList{Book};
    QTest::newRow("a reference never closed is text")
        << u"<ref>{{cite web|url=u}}"_s << QStringList{Web};
    QTest::newRow("references list with named references")
        << u"<references>\n<ref name=a>"_s + Web + u"</ref>\n<ref name=b/>\n</references>"_s
        << QStringList{Web};
    // While the link is open, the closing braces cannot pair with the braces before it, so the web
    // citation is lost. The damage must not reach the book citation that follows.
    QTest::newRow("unclosed link hides the closing braces")
        << u"{{cite web|title=[[A|url=u}} "_s + Book << QStringList{Book};
    QTest::newRow("CRLF line ends") << u"<ref>{{cite web\r\n|url=u\r\n|title=T\r\n}}</ref>\r\n"_s
                                    << QStringList{u"{{cite web\r\n|url=u\r\n|title=T\r\n}}"_s};
    QTest::newRow("empty text") << QString() << QStringList{};
}

void TestCitationfinder::find() {
    QFETCH(QString, text);
    QFETCH(QStringList, calls);
    const CitationFinder Finder(BuiltInSet());
    QCOMPARE(Describe(text, Finder.Find(QStringView(text))), calls);
    // The expected texts are the same for both encodings, though the offsets differ as soon as the
    // text holds a character outside ASCII.
    const QByteArray Utf8 = text.toUtf8();
    QCOMPARE(DescribeUtf8(Utf8, Finder.Find(QByteArrayView(Utf8))), calls);
}

void TestCitationfinder::partsAgreeWithWhole_data() {
    // This call also declares the two columns, so the rows added below must fill calls although
    // their empty lists are not expectations.
    find_data();
    const QString Web = u"{{cite web|url=u}}"_s;
    QTest::newRow("brace left open before calls")
        << u"{{ open\n"_s + Web + u"\nx}}\n"_s + Web << QStringList{};
    QTest::newRow("reference never closed") << u"<ref>\n"_s + Web + u"\n"_s << QStringList{};
    QTest::newRow("comment never closed") << u"a\n<!-- "_s + Web << QStringList{};
    // Until the closing tag is seen, the call after the opening tag could be either hidden or
    // plain text. The twenty lines in between give many cuts at which this is undecided and the
    // call must not be settled as found.
    QTest::newRow("verbatim tag closed far on")
        << u"<nowiki>\n"_s + Web + u"\n"_s + u"text\n"_s.repeated(20) + u"</nowiki>"_s + Web
        << QStringList{};
    QTest::newRow("runs of braces and brackets")
        << u"{{{{{1}}}}} [[a|"_s + Web + u"]] {{{p|"_s + Web + u"}}} ]] }}"_s << QStringList{};
    QTest::newRow("tags and names at the end")
        << Web + u"<ref name=a>"_s + Web + u"</ref><references/><!-- x -->"_s << QStringList{};
}

// The part of a prefix that the finder calls settled holds the calls the whole
// text has there, whatever the cut; the calls column is not used here.
void TestCitationfinder::partsAgreeWithWhole() {
    QFETCH(QString, text);
    const CitationFinder Finder(BuiltInSet());
    const QByteArray Utf8 = text.toUtf8();
    const QList<CitationCall> Whole = Finder.Find(QByteArrayView(Utf8));
    // The cut passes through every byte position, including 0, the full length and places inside a
    // multi-byte character. FindPart must cope with half a character at the end of its input.
    for (qsizetype Cut = 0; Cut <= Utf8.size(); ++Cut) {
        QList<CitationCall> Calls;
        const qsizetype Settled = Finder.FindPart(QByteArrayView(Utf8).first(Cut), Calls);
        // The settled part can be empty but can never reach past what was handed in.
        QVERIFY(Settled >= 0 && Settled <= Cut);
        QStringList Expected;
        for (const CitationCall& C : Whole)
            if (C.Start < Settled) {
                // No call may lie across the settled border. A caller that drops the settled part
                // and continues after it would otherwise split that call.
                QVERIFY2(C.End <= Settled, qPrintable(u"cut at "_s + QString::number(Cut)));
                Expected.append(DescribeUtf8(Utf8, {C}));
            }
        QStringList Found;
        for (const CitationCall& C : Calls)
            Found.append(DescribeUtf8(Utf8, {C}));
        // The equal lists also bound the loop below: Calls is then no longer than Whole, so the
        // same index is valid in both.
        QVERIFY2(Found == Expected, qPrintable(u"cut at "_s + QString::number(Cut)));
        // Parents too: the settled calls come first in the whole text's list.
        for (qsizetype K = 0; K < Calls.size(); ++K)
            QCOMPARE(Calls.at(K).Parent, Whole.at(K).Parent);
    }
    // The whole text, when nothing is left open, is settled to its end.
    QList<CitationCall> Calls;
    // With markup left open the settled part may end before the text does, and then fewer calls
    // are allowed. Only a fully settled text must give the full number.
    if (Finder.FindPart(QByteArrayView(Utf8), Calls) == Utf8.size())
        QCOMPARE(Calls.size(), Whole.size());
}

void TestCitationfinder::names() {
    const CitationFinder Finder(BuiltInSet());
    // The é before the call and the ó in the name make the two encodings differ: the name starts
    // at 6 with length 16 in UTF-16 units, and at 7 with length 17 in bytes. Offsets taken from
    // the wrong encoding would cut the name wrongly.
    const QString Text = u"é {{  Cita publicación \n | título=x}}"_s;
    const QList<CitationCall> Calls = Finder.Find(QStringView(Text));
    QCOMPARE(Calls.size(), 1);
    QCOMPARE(Text.mid(Calls[0].NameStart, Calls[0].NameLength), u"Cita publicación"_s);
    const QByteArray Utf8 = Text.toUtf8();
    const QList<CitationCall> Bytes = Finder.Find(QByteArrayView(Utf8));
    QCOMPARE(Bytes.size(), 1);
    QCOMPARE(QString::fromUtf8(Utf8.mid(Bytes[0].NameStart, Bytes[0].NameLength)),
             u"Cita publicación"_s);
    // IsCiteName takes the bare name without braces and follows the rules of the walk: letter
    // case, prefix, repeated underscores and comments do not matter, but a longer name or an empty
    // one is refused.
    QVERIFY(Finder.IsCiteName(u"CITE JOURNAL"));
    QVERIFY(Finder.IsCiteName(u"Template:cite__journal <!-- x -->"));
    QVERIFY(!Finder.IsCiteName(u"cite journals"));
    QVERIFY(!Finder.IsCiteName(u""));

    // The name as written, comments included, trimmed.
    const QString Commented = u"{{ cite web <!-- a | b -->\n |url=u}}"_s;
    // The bar in the comment does not end the name, so the name runs to the end of the comment.
    // Only the blank and the line break before the real bar are trimmed.
    const QList<CitationCall> Found = Finder.Find(QStringView(Commented));
    QCOMPARE(Found.size(), 1);
    QCOMPARE(Commented.mid(Found[0].NameStart, Found[0].NameLength), u"cite web <!-- a | b -->"_s);
}

// The local names of the template namespace that the template file gives.
void TestCitationfinder::namespacePrefixes() {
    TypedIniFile Ini{QString()};
    Ini.SetText(u"[Languages]\nLangsCount=2\nLangs0=de:Deutsch\nLangs1=fr:Français\n"
                u"[Edition-de]\nprefixes=Vorlage;Template\n"
                u"[CiteWeb-de]\nini=Internetquelle\n[CiteWeb-fr]\nini=Lien web\n"_s);
    TemplateSet Set;
    Set.Load(Ini);
    const CitationFinder Finder(Set);
    // The German prefix also works for the French template name, since prefixes are not tied to
    // one language. Modèle is not listed in this file and so is no prefix, and of the doubled
    // prefix only one is removed, which leaves no known name.
    const QString Text = u"{{Vorlage:Internetquelle|url=u}} {{ vorlage : lien_web }} "
                         u"{{Modèle:Lien web}} {{Vorlage:Vorlage:Lien web}}"_s;
    const QStringList Calls{u"{{Vorlage:Internetquelle|url=u}}"_s, u"{{ vorlage : lien_web }}"_s};
    QCOMPARE(Describe(Text, Finder.Find(QStringView(Text))), Calls);
    const QByteArray Utf8 = Text.toUtf8();
    QCOMPARE(DescribeUtf8(Utf8, Finder.Find(QByteArrayView(Utf8))), Calls);
}

// Inputs built to break a careless walk: deep nesting, runs of openers, tags
// without ends. Each must end, keep the call it can find and find no other.
void TestCitationfinder::hostileInput_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("calls");
    const QString Web = u"{{cite web|url=u}}"_s;
    // Every level is closed, so all 20000 calls count. A walk that called itself once per level
    // could run out of stack here.
    QTest::newRow("deeply nested citations")
        << u"{{cite web|title="_s.repeated(20000) + u"x"_s + u"}}"_s.repeated(20000) << 20000;
    QTest::newRow("runs of opening braces and brackets")
        << u"{{"_s.repeated(50000) + u"[["_s.repeated(50000) + Web << 1;
    // The piece before the citation is one dash short of opening a comment, so it hides nothing.
    // The open ref and nowiki tags are plain text, and the call at the end must be found.
    QTest::newRow("many unclosed tags")
        << u"<ref>"_s.repeated(20000) + u"<nowiki>"_s.repeated(20000) + u"<!-"_s + Web << 1;
    // There is no closing angle bracket anywhere in this text, so a search for the end of a tag
    // runs to the end without success. Repeating that search for each tag would take quadratic
    // time.
    QTest::newRow("tags without an end") << u"<ref "_s.repeated(20000) + Web << 1;
    QTest::newRow("only closers") << u"}}]]</ref></nowiki>-->"_s.repeated(20000) << 0;
}

void TestCitationfinder::hostileInput() {
    QFETCH(QString, text);
    QFETCH(int, calls);
    const CitationFinder Finder(BuiltInSet());
    // Only the number of calls is compared. Describe would copy the nested text once per level,
    // nearly four thousand million characters for the first row.
    QCOMPARE(Finder.Find(QStringView(text)).size(), calls);
    const QByteArray Utf8 = text.toUtf8();
    QCOMPARE(Finder.Find(QByteArrayView(Utf8)).size(), calls);
}

void TestCitationfinder::progressCanStop() {
    const CitationFinder Finder(BuiltInSet());
    // One repetition is 31 characters, so the text has 6.2 million. It must be long enough for
    // progress to be reported more than once.
    const QString Text = u"{{cite web|url=u}} filler text "_s.repeated(200000);
    QList<CitationCall> Calls;
    qsizetype Last = 0;
    int Reports = 0;
    // Returning true lets the walk continue. The callback returns false if Total is not the text's
    // length, so a wrong total stops the walk and fails this check.
    QVERIFY(Finder.Find(QStringView(Text), Calls, [&](qsizetype Done, qsizetype Total) {
        ++Reports;
        Last = Done;
        return Total == Text.size();
    }));
    QVERIFY(Reports > 1);
    // The last report has to be the full length, or a progress display would stop short of its
    // end.
    QCOMPARE(Last, Text.size());
    QCOMPARE(Calls.size(), 200000);
    // A callback that refuses at its first report makes Find return false, which is how a caller
    // tells a stopped walk from a finished one.
    QVERIFY(!Finder.Find(QStringView(Text), Calls, [](qsizetype, qsizetype) { return false; }));
}

// Whatever the text holds, the walk reads each unit a bounded number of times:
// the units it reads on a text three times as long are about three times as
// many, never the ninefold of a walk that reads a run again at every step.
void TestCitationfinder::linearWalk_data() {
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("closing");
    QTest::newRow("braces") << u"{"_s << u"}"_s;
    QTest::newRow("brackets") << u"["_s << u"]"_s;
    QTest::newRow("nested citations") << u"{{cite web|title="_s << u"}}"_s;
    QTest::newRow("parameters") << u"{{{"_s << u"}}}"_s;
    QTest::newRow("nested references") << u"<ref>{{cite web|t="_s << u"}}</ref>"_s;
    // Each reference opens a call it never closes, so open braces are left behind at every level.
    // Searching through them again at each closing tag would make the walk quadratic.
    QTest::newRow("references with unclosed calls") << u"<ref>{{"_s << u"</ref>"_s;
    QTest::newRow("comments in names") << u"{{cite<!-- c -->web|"_s << u"}}"_s;
    QTest::newRow("unclosed tags and comments") << u"<ref><nowiki a><!--"_s << u"-->"_s;
}

void TestCitationfinder::linearWalk() {
    QFETCH(QString, opening);
    QFETCH(QString, closing);
    const CitationFinder Finder(BuiltInSet());
    // Builds the text for one repeat count and returns the units the walk read along with the
    // text's length. The reading count comes from the last argument of Find, and the empty
    // argument before it means that no progress is reported.
    const auto Reads = [&](int Count, bool Utf8) {
        const QString Text = opening.repeated(Count) + closing.repeated(Count);
        QList<CitationCall> Calls;
        qsizetype Read = 0;
        if (Utf8) {
            const QByteArray Bytes = Text.toUtf8();
            Finder.Find(QByteArrayView(Bytes), Calls, {}, &Read);
        } else {
            Finder.Find(QStringView(Text), Calls, {}, &Read);
        }
        // The length is in UTF-16 units for both encodings. It equals the byte count because the
        // rows hold only ASCII, and a row with other characters would shift the second limit
        // below.
        return std::pair{Read, Text.size()};
    };
    for (const bool Utf8 : {false, true}) {
        const auto [Small, SmallSize] = Reads(3000, Utf8);
        const auto [Large, LargeSize] = Reads(9000, Utf8);
        // Three times the text should cost about three times the reads, and a quadratic walk would
        // cost nine. The factor 4 lies between the two, and the 100 allows for small fixed costs.
        QVERIFY2(Large <= 4 * Small + 100,
                 qPrintable(u"%1 reads, then %2"_s.arg(Small).arg(Large)));
        // The ratio alone would pass a walk that reads every unit a hundred times at both sizes.
        // This limits the reads themselves: 9000 pairs of single braces are 18000 units and allow
        // 144000 reads.
        QVERIFY2(Large <= 8 * LargeSize, qPrintable(u"%1 reads of %2"_s.arg(Large).arg(LargeSize)));
    }
}

QTEST_GUILESS_MAIN(TestCitationfinder)
#include "tst_citationfinder.moc"
