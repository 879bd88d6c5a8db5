// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// Taking one call apart as the wiki does: where parameters split and where not,
// name and value extents, what is not one whole call, and the import's cutting
// agreeing with it.
#include <QTest>

#include "import/CallSplitter.h"
#include "import/CitationImport.h"

using namespace Qt::StringLiterals;

namespace {

// To is exclusive, so equal positions give an empty text. They must not be reversed: with a
// difference of -1, mid returns the whole rest of the call.
QString Text(const QString& Call, qsizetype From, qsizetype To) {
    return Call.mid(From, To - From);
}

// The layout as lines: the name, then "name=value" or "value" per parameter.
QStringList Describe(const QString& Call, const CallLayout& L) {
    // The name goes in first even when it is blank, so {{}} gives a list of one empty string,
    // never an empty list. The empty list stays free to mean "not one whole call".
    QStringList Out{Text(Call, L.NameStart, L.NameEnd)};
    // The equals sign is written back only when HasEquals is set, which keeps "b=" with no value
    // apart from an empty positional parameter.
    for (const CallPart& P : L.Params)
        Out << (P.HasEquals ? Text(Call, P.NameStart, P.NameEnd) + u'=' : QString()) +
                   Text(Call, P.ValueStart, P.ValueEnd);
    return Out;
}

} // namespace

// Qt Test runs splitCall and hugeCall once for each row that the _data slot of the same name adds.
class TestCallsplitter : public QObject {
    Q_OBJECT

private slots:
    void splitCall_data();
    void splitCall();
    void hugeCall_data();
    void hugeCall();
};

void TestCallsplitter::splitCall_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<QStringList>("layout"); // empty: not one whole call

    QTest::newRow("plain") << u"{{cite web|url=u|title=T}}"_s
                           << QStringList{u"cite web"_s, u"url=u"_s, u"title=T"_s};
    QTest::newRow("blanks and line breaks around names and values")
        << u"{{ cite web \n | url = u \n|title=\n T\r\n}}"_s
        << QStringList{u"cite web"_s, u"url=u"_s, u"title=T"_s};
    // Four parameters come out: "a", an empty one, "b=" without a value, and "=c", whose name is
    // empty but which still counts as named.
    QTest::newRow("positional, empty and without a value")
        << u"{{x|a||b=| =c}}"_s << QStringList{u"x"_s, u"a"_s, QString(), u"b="_s, u"=c"_s};
    QTest::newRow("further equals signs belong to the value")
        << u"{{x|a=b=c}}"_s << QStringList{u"x"_s, u"a=b=c"_s};
    QTest::newRow("comment hides bars and equals signs")
        << u"{{cite web|url=u<!-- a|b=c -->|t<!-- = -->=T}}"_s
        << QStringList{u"cite web"_s, u"url=u<!-- a|b=c -->"_s, u"t<!-- = -->=T"_s};
    QTest::newRow("comment after and inside the name")
        << u"{{cite<!-- | --> web <!-- x|y -->\n|url=u}}"_s
        << QStringList{u"cite<!-- | --> web <!-- x|y -->"_s, u"url=u"_s};
    // The open comment runs to the end of the text and takes the last braces with it, so nothing
    // closes the call.
    QTest::newRow("comment never closed hides the closing braces")
        << u"{{cite web|url=u<!-- |x}}"_s << QStringList{};
    QTest::newRow("nowiki hides bars and braces, in any letter case")
        << u"{{x|a=<nowiki>|}}</nowiki>|b=<NoWiki class=\"c\">|</nowiki >}}"_s
        << QStringList{u"x"_s, u"a=<nowiki>|}}</nowiki>"_s, u"b=<NoWiki class=\"c\">|</nowiki >"_s};
    QTest::newRow("nowiki never closed, or empty, hides nothing")
        << u"{{x|a=<nowiki>|b=<nowiki/>|c}}"_s
        << QStringList{u"x"_s, u"a=<nowiki>"_s, u"b=<nowiki/>"_s, u"c"_s};
    QTest::newRow("a tag that only begins like a hiding one")
        << u"{{x|a=<prefix>|</prefix>}}"_s << QStringList{u"x"_s, u"a=<prefix>"_s, u"</prefix>"_s};
    QTest::newRow("reference and preformatted text hide")
        << u"{{x|a=<ref name=\"r\">[http://e.org a|b]</ref>|b=<pre>|</pre>}}"_s
        << QStringList{u"x"_s, u"a=<ref name=\"r\">[http://e.org a|b]</ref>"_s,
                       u"b=<pre>|</pre>"_s};
    QTest::newRow("links hide bars and equals signs")
        << u"{{x|[[a|b=c]]|d=[[File:e.jpg|thumb|[[f|g]]]]}}"_s
        << QStringList{u"x"_s, u"[[a|b=c]]"_s, u"d=[[File:e.jpg|thumb|[[f|g]]]]"_s};
    QTest::newRow("a link hides closing braces")
        << u"{{x|[[a}}|b]]}}"_s << QStringList{u"x"_s, u"[[a}}|b]]"_s};
    QTest::newRow("single brackets split")
        << u"{{x|[http://e.org a|b]}}"_s << QStringList{u"x"_s, u"[http://e.org a"_s, u"b]"_s};
    QTest::newRow("nested calls hide bars and equals signs")
        << u"{{x|{{y|a=b}}|c={{z|{{w|d}}}}}}"_s
        << QStringList{u"x"_s, u"{{y|a=b}}"_s, u"c={{z|{{w|d}}}}"_s};
    // Of the five braces at the end, the first three close {{{2| and the other two close the call.
    QTest::newRow("template parameters hide bars")
        << u"{{x|a={{{1|b}}}|{{{2|}}}}}"_s << QStringList{u"x"_s, u"a={{{1|b}}}"_s, u"{{{2|}}}"_s};
    // Five opening braces are read as two for the call and three for the parameter that makes up
    // its name.
    QTest::newRow("a parameter right inside the opening braces")
        << u"{{{{{1}}}|x}}"_s << QStringList{u"{{{1}}}"_s, u"x"_s};
    QTest::newRow("a call right inside the opening braces")
        << u"{{{{x}}|y}}"_s << QStringList{u"{{x}}"_s, u"y"_s};
    // The inner three braces on each side pair up first, which leaves a single brace outside, and
    // that is no call.
    QTest::newRow("four braces pair as a parameter") << u"{{{{x}}}}"_s << QStringList{};
    QTest::newRow("no parameters") << u"{{x}}"_s << QStringList{u"x"_s};
    QTest::newRow("empty call") << u"{{}}"_s << QStringList{QString()};
    QTest::newRow("two calls") << u"{{a}}{{b}}"_s << QStringList{};
    QTest::newRow("closed early") << u"{{a|b}}}"_s << QStringList{};
    QTest::newRow("not closed") << u"{{a|{{b}}"_s << QStringList{};
    QTest::newRow("text before") << u"x{{a}}"_s << QStringList{};
    QTest::newRow("one brace") << u"{a}}"_s << QStringList{};
}

void TestCallsplitter::splitCall() {
    QFETCH(QString, call);
    QFETCH(QStringList, layout);

    CallLayout L;
    QCOMPARE(SplitCall(call, L), !layout.isEmpty());
    if (layout.isEmpty())
        return;
    QCOMPARE(Describe(call, L), layout);

    // The parameters and the bars between them make up the call between its
    // name and its closing braces.
    QStringList Parts;
    for (const CallPart& P : L.Params) {
        QVERIFY(P.Start <= P.NameStart && P.NameStart <= P.NameEnd && P.NameEnd <= P.ValueStart &&
                P.ValueStart <= P.ValueEnd && P.ValueEnd <= P.End);
        Parts << Text(call, P.Start, P.End);
    }
    // Position of the first bar, or of the closing braces when there are no parameters. In {{cite
    // web|url=u|title=T}}, 26 characters long, the first parameter starts at 11, so First is 10
    // and the compared text is the 14 characters from there.
    const qsizetype First = L.Params.isEmpty() ? call.size() - 2 : L.Params.first().Start - 1;
    QVERIFY(L.NameStart >= 2 && L.NameEnd <= First);
    if (!L.Params.isEmpty())
        QCOMPARE(call.mid(First, call.size() - 2 - First), u'|' + Parts.join(u'|'));

    // The import cuts and splits the inside the same way.
    const QString Inside =
        L.Params.isEmpty() ? QString() : call.mid(First + 1, call.size() - 3 - First);
    QStringList Cut;
    qsizetype Pos = 0;
    // The loop ends only because CutParameter moves Pos past the piece it returns.
    while (Pos < Inside.size())
        Cut << CiteImport::CutParameter(Inside, Pos);
    // For "a|" Pos already stands at the end once "a" is cut, so the loop stops before the empty
    // piece that SplitCall does report.
    if (!Parts.isEmpty() && Parts.last().isEmpty())
        Parts.removeLast(); // a trailing "|" is cut as nothing
    QCOMPARE(Cut, Parts);
    for (qsizetype K = 0; K < Cut.size(); ++K) {
        QStringView Name, Value;
        const CallPart& P = L.Params.at(K);
        // Without an equals sign the whole trimmed text is expected in Name and nothing in Value.
        // Name must come back already trimmed, whereas blanks around Value are allowed and taken
        // off before comparing.
        QCOMPARE(CiteImport::SplitParameter(Cut.at(K), Name, Value), P.HasEquals);
        QCOMPARE(Name.toString(), P.HasEquals ? Text(call, P.NameStart, P.NameEnd)
                                              : Text(call, P.ValueStart, P.ValueEnd));
        QCOMPARE(Value.trimmed().toString(),
                 P.HasEquals ? Text(call, P.ValueStart, P.ValueEnd) : QString());
    }
}

// Calls of some megabytes, full of markup, of tags never closed or nested deep,
// are taken apart whole: every parameter found, none lost to a tag.
void TestCallsplitter::hugeCall_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("params");
    QTest::addColumn<QString>("lastValue");
    // The closing </ref> is left out on purpose: a tag that hid everything after it would swallow
    // the bars of the parameters that follow, and the count would fall short of 100000.
    const QString Value = u"[[a|b]] {{c|d}} <!-- e|f --> <nowiki>|</nowiki> <ref>g"_s;
    QTest::newRow("markup and tags never closed")
        << u"{{cite web"_s + QString(u"|x="_s + Value).repeated(100000) + u"}}"_s << 100000
        << Value;
    // The outer call has one parameter, 1200001 characters long, with 200000 calls inside one
    // another. Code that called itself once per level would need as many stack frames.
    const QString Deep = u"{{b|"_s.repeated(200000) + u"x"_s + u"}}"_s.repeated(200000);
    QTest::newRow("nested deep") << u"{{a|"_s + Deep + u"}}"_s << 1 << Deep;
}

void TestCallsplitter::hugeCall() {
    QFETCH(QString, call);
    QFETCH(int, params);
    QFETCH(QString, lastValue);
    CallLayout L;
    QVERIFY(SplitCall(call, L));
    // The count shows a bar missed or split by mistake; the last value shows that positions are
    // still right at the far end.
    QCOMPARE(L.Params.size(), params);
    QCOMPARE(Text(call, L.Params.last().ValueStart, L.Params.last().ValueEnd), lastValue);
}

// The class has Q_OBJECT inside a .cpp file, so the .moc file must be included after it.
QTEST_GUILESS_MAIN(TestCallsplitter)
#include "tst_callsplitter.moc"
