// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// Citation records: labels, loading a language from the template file, look-ups.
#include <QTest>

#include "citation/BookRecord.h"
#include "citation/CitationRecord.h"
#include "citation/JournalRecord.h"
#include "citation/NewsRecord.h"
#include "citation/WebRecord.h"
#include "files/TypedIniFile.h"

using namespace Qt::StringLiterals;

// Checks what a citation record holds and how it is filled: the label list and starting state of
// each kind, the loading of one language's section, and the look-ups by label, template name and
// author part. The tests that load pass template text to a TypedIniFile with SetText, and Load
// then reads the section named by prefix and language code, such as CiteWeb-en. Slots ending in
// _data supply the rows for the slot of the same name. Records and files are local to each test;
// the wiki address pattern is shared by all records, so the help test restores it.
class TestCitationrecord : public QObject {
    Q_OBJECT

private slots:
    void labelsByKind_data();
    void labelsByKind();
    void load();
    void loadMissingSection();
    void limits_data();
    void limits();
    void templateNames_data();
    void templateNames();
    void cIniEqualIgnoresCase();
    void isAuthorPartName_data();
    void isAuthorPartName();
    void getSetClear();
    void help();
};

void TestCitationrecord::labelsByKind_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("labels");
    QTest::addColumn<int>("month");
    // These seven labels open every kind's list, so they have the same indexes 0 to 6 in each.
    const QString Common = u"coauthors url title date page pages doi"_s;
    // With seven common labels, location is 7, year 8 and month 9. Journal and book continue with
    // the same three.
    QTest::newRow("web") << int(ckWeb)
                         << Common + u" location year month accessdate booktitle publisher"
                                     u" editor quote"_s
                         << 9;
    QTest::newRow("journal") << int(ckJournal)
                             << Common + u" location year month publisher volume journal issue"
                                         u" issn"_s
                             << 9;
    QTest::newRow("book") << int(ckBook)
                          << Common + u" location year month publisher volume edition chapter"
                                      u" isbn"_s
                          << 9;
    // News has no month among its own labels, so the expected index is looked up in its full list
    // instead of being fixed here.
    QTest::newRow("news") << int(ckNews) << Common + u" agency publisher accessdate"_s
                          << int(KindLabels(ckNews).indexOf(u"month"_s));
}

void TestCitationrecord::labelsByKind() {
    QFETCH(int, kind);
    QFETCH(QString, labels);
    QFETCH(int, month);
    const auto Rec = NewRecord(CiteKind(kind));
    // The record has not been loaded, so the checks below describe its bare starting state.
    QCOMPARE(Rec->Kind(), CiteKind(kind));
    // The kind's own labels keep their places; the added ones follow, once each.
    QCOMPARE(Rec->Labels().first(FirstAddedLabel(CiteKind(kind))).join(u' '), labels);
    // Web and journal must lack "work" altogether. Every other added label has to occur exactly
    // once, also where a kind already had it as its own.
    for (const QString& Lab : AddedLabels())
        QVERIFY2(Rec->Labels().count(Lab) ==
                     (Lab == u"work"_s && (kind == ckWeb || kind == ckJournal) ? 0 : 1),
                 qPrintable(Lab));
    QCOMPARE(KindLabels(CiteKind(kind)), Rec->Labels());
    // Values run parallel to the labels, one text for each index.
    QCOMPARE(Rec->Values().size(), Rec->Labels().size());
    QCOMPARE(Rec->month, month);
    QVERIFY(Rec->TemplateNames().isEmpty());
    // The limits start at 0. Load replaces them, and gives 1 where the key is missing.
    QCOMPARE(Rec->last_num, quint8(0));
    QCOMPARE(Rec->author_num, quint8(0));
    QVERIFY(!Rec->OtherRec);
    QVERIFY(Rec->DataSet() == nullptr);
}

void TestCitationrecord::load() {
    TypedIniFile Ini{QString()};
    Ini.SetText(u"[CiteWeb-en]\n"
                u"ini=cite web;Cite website\n"
                u"help=Template:Cite web\n"
                u"url=url;URL\n"
                u"accessdate=accessdate;access-date\n"
                u"last=last;surname\n"
                u"first=first\n"
                u"author=author\n"
                u"authorlink=author-link;authorlink\n"
                u"last_num=9\n"
                u"[CiteWeb-de]\n"
                u"ini=Internetquelle\n"_s);
    WebRecord Rec;
    // Prefix and code select [CiteWeb-en]; nothing from the German section of the same text may
    // reach the record.
    Rec.Load(Ini, u"CiteWeb"_s, u"en"_s);
    QCOMPARE(Rec.Lang(), u"en"_s);
    // The template names are split at ";", but a label keeps its alternatives together as one
    // text, as the url check shows.
    QCOMPARE(Rec.TemplateNames(), QStringList({u"cite web"_s, u"Cite website"_s}));
    QCOMPARE(Rec.HelpPage(), u"Template:Cite web"_s);
    QCOMPARE(Rec.GetVal(u"url"_s), u"url;URL"_s);
    QCOMPARE(Rec.GetVal(u"accessdate"_s), u"accessdate;access-date"_s);
    QCOMPARE(Rec.GetVal(u"booktitle"_s), QString()); // missing key: field disabled
    QCOMPARE(Rec.AuthorNames[laLast], u"last;surname"_s);
    QCOMPARE(Rec.AuthorNames[laFirst], u"first"_s);
    QCOMPARE(Rec.AuthorNames[laAuthor], u"author"_s);
    QCOMPARE(Rec.AuthorNames[laLink], u"author-link;authorlink"_s);
    QCOMPARE(Rec.last_num, quint8(9));
    QCOMPARE(Rec.author_num, quint8(1)); // missing: one row
}

void TestCitationrecord::loadMissingSection() {
    TypedIniFile Ini{QString()};
    Ini.SetText(u"[CiteWeb-en]\nini=cite web\nurl=url\n"_s);
    NewsRecord Rec;
    // The text has no [CiteNew-en] section. Load accepts that and leaves the names and values
    // empty, with both limits at their default of 1.
    Rec.Load(Ini, u"CiteNew"_s, u"en"_s);
    QVERIFY(Rec.TemplateNames().isEmpty());
    for (const QString& V : Rec.Values())
        QVERIFY(V.isEmpty());
    QCOMPARE(Rec.last_num, quint8(1));
    QCOMPARE(Rec.author_num, quint8(1));
}

void TestCitationrecord::limits_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("zero allows none") << u"0"_s << 0;
    QTest::newRow("plain") << u"9"_s << 9;
    QTest::newRow("largest") << u"255"_s << 255;
    // Cut to 8 bits, 256 would become 0 and forbid the rows altogether; clamping keeps the largest
    // limit.
    QTest::newRow("above 8 bits is clamped, not wrapped") << u"256"_s << 255;
    QTest::newRow("huge") << u"99999999999"_s << 1; // not a 32-bit number: default
    // Wrapping would turn -3 into 253, so a negative number has to be clamped before it is
    // narrowed.
    QTest::newRow("negative is clamped to 0") << u"-3"_s << 0;
    QTest::newRow("hexadecimal") << u"0x10"_s << 16;
    QTest::newRow("not a number gives the default") << u"many"_s << 1;
}

void TestCitationrecord::limits() {
    QFETCH(QString, value);
    QFETCH(int, expected);
    TypedIniFile Ini{QString()};
    // Both keys get the same text, so the two limits are held to the same rules.
    Ini.SetText(u"[CiteBook-xx]\nlast_num="_s + value + u"\nauthor_num="_s + value + u'\n');
    BookRecord Rec;
    // The code only has to match the section's ending; "xx" works like a real language.
    Rec.Load(Ini, u"CiteBook"_s, u"xx"_s);
    QCOMPARE(int(Rec.last_num), expected);
    QCOMPARE(int(Rec.author_num), expected);
}

void TestCitationrecord::templateNames_data() {
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QStringList>("names");
    // Leading, doubled and trailing separators leave no empty names behind, so this gives two
    // names.
    QTest::newRow("runs of separators count once")
        << u";;cite web;;Cite web;"_s << QStringList{u"cite web"_s, u"Cite web"_s};
    // The space after ";" stays in the second name. Author part names differ: their look-up
    // ignores such a space.
    QTest::newRow("spaces belong to the names")
        << u"cite web; Cite web"_s << QStringList{u"cite web"_s, u" Cite web"_s};
    QTest::newRow("separators only") << u";;;"_s << QStringList{};
}

void TestCitationrecord::templateNames() {
    QFETCH(QString, ini);
    QFETCH(QStringList, names);
    TypedIniFile Ini{QString()};
    // A value keeps inner spaces; the line's own ends are trimmed by the reader.
    Ini.SetText(u"[CiteWeb-en]\nini="_s + ini + u'\n');
    WebRecord Rec;
    Rec.Load(Ini, u"CiteWeb"_s, u"en"_s);
    QCOMPARE(Rec.TemplateNames(), names);
}

void TestCitationrecord::cIniEqualIgnoresCase() {
    TypedIniFile Ini{QString()};
    Ini.SetText(u"[CiteJournal-pt]\nini=Citar periódico;Citar jornal\n"_s);
    JournalRecord Rec;
    Rec.Load(Ini, u"CiteJournal"_s, u"pt"_s);
    // Case is ignored beyond ASCII here: É matches é. IsAuthorPartName folds ASCII letters only.
    QVERIFY(Rec.HasTemplateName(u"citar PERIÓDICO"_s));
    QVERIFY(Rec.HasTemplateName(u"CITAR JORNAL"_s));
    // Names are compared whole: "Citar" begins both names but equals neither.
    QVERIFY(!Rec.HasTemplateName(u"Citar"_s));
    QVERIFY(!Rec.HasTemplateName(QString()));
}

void TestCitationrecord::isAuthorPartName_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("test");
    QTest::addColumn<bool>("matches");
    QTest::newRow("second alternative") << u"last;surname"_s << u"surname"_s << true;
    QTest::newRow("ASCII case ignored") << u"last;surname"_s << u"SURNAME"_s << true;
    QTest::newRow("alternative with a space") << u"last; surname"_s << u"surname"_s << true;
    QTest::newRow("first alternative") << u"last;surname"_s << u"Last"_s << true;
    // "name" is the end of "surname", but only a whole alternative counts as a match.
    QTest::newRow("other name") << u"last;surname"_s << u"name"_s << false;
    // An empty entry means the language has no such parameter, so even an empty name must not
    // match it.
    QTest::newRow("empty entry never matches") << QString() << QString() << false;
    QTest::newRow("empty first alternative is skipped") << u";nom"_s << u"nom"_s << true;
    QTest::newRow("non-ASCII case is not folded") << u"último"_s << u"ÚLTIMO"_s << false;
}

void TestCitationrecord::isAuthorPartName() {
    QFETCH(QString, entry);
    QFETCH(QString, test);
    QFETCH(bool, matches);
    WebRecord Rec;
    // Only the last-name entry is filled. The first-name entry stays empty and must reject every
    // test name, as the second check confirms.
    Rec.AuthorNames[laLast] = entry;
    QCOMPARE(Rec.IsAuthorPartName(laLast, test), matches);
    QVERIFY(!Rec.IsAuthorPartName(laFirst, test));
}

void TestCitationrecord::getSetClear() {
    BookRecord Rec;
    Rec.SetVal(u"ISBN"_s, u"978-3-16-148410-0"_s); // label look-up ignores case
    // An unknown label is ignored: nothing is stored, and the value list does not grow.
    Rec.SetVal(u"nonsense"_s, u"x"_s);
    QCOMPARE(Rec.GetVal(u"isbn"_s), u"978-3-16-148410-0"_s);
    QCOMPARE(Rec.GetVal(u"nonsense"_s), QString());
    QCOMPARE(Rec.Values().size(), Rec.Labels().size());

    // PreGrid is indexed by row, then by author part, and is kept apart from the label values.
    // Clear therefore does not touch it, and it needs ClearPreGrid.
    Rec.PreGrid[0][laLast] = u"Smith"_s;
    Rec.Clear();
    QCOMPARE(Rec.GetVal(u"isbn"_s), QString());
    QCOMPARE(Rec.PreGrid[0][laLast], u"Smith"_s); // staged authors survive Clear
    Rec.ClearPreGrid();
    QCOMPARE(Rec.PreGrid[0][laLast], QString());
}

void TestCitationrecord::help() {
    TypedIniFile Ini{QString()};
    Ini.SetText(u"[CiteWeb-fr]\nhelp=Modèle:Lien web\n[CiteNew-fr]\nini=Article\n"_s);
    WebRecord Web;
    Web.Load(Ini, u"CiteWeb"_s, u"fr"_s);
    // The address is made of the language code and the help page, and the page name goes in as
    // written, with its space and accent.
    QCOMPARE(Web.Help(), u"https://fr.wikipedia.org/wiki/Modèle:Lien web"_s);
    NewsRecord News;
    News.Load(Ini, u"CiteNew"_s, u"fr"_s);
    // This section has no help key, so the address ends after the fixed path, with no page name.
    QCOMPARE(News.Help(), u"https://fr.wikipedia.org/wiki/"_s);

    // The first %s takes the language code and the second the page. Web was loaded before this
    // call and still follows the new pattern, so the address is put together when Help is called.
    CitationRecord::SetWikiAddressPattern(u"http://localhost/%s/%s"_s);
    QCOMPARE(Web.Help(), u"http://localhost/fr/Modèle:Lien web"_s);
    // The pattern is static and would outlast this test, so the default goes back.
    CitationRecord::SetWikiAddressPattern(CitationRecord::DefaultWikiAddressPattern());
}

QTEST_GUILESS_MAIN(TestCitationrecord)
#include "tst_citationrecord.moc"
