// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// Rendering a value record as a template call in one language's vocabulary.
#include <QTest>
#include <latch>
#include <thread>
#include <vector>

#include "base/CitomatError.h"
#include "citation/AuthorTable.h"
#include "citation/CitationRecord.h"
#include "citation/WebRecord.h"
#include "files/TypedIniFile.h"

using namespace Qt::StringLiterals;

namespace {

// A language whose parameter names are the labels themselves.
const QString PlainLanguage = u"[CiteWeb-en]\n"
                              "ini=cite web;Cite web\n"
                              "url=url\ntitle=title\naccessdate=accessdate;access-date\n"
                              "coauthors=coauthors\neditor=editor\npublisher=publisher\n"
                              "booktitle=work\ndoi=doi\ndate=date\nmonth=month\nyear=year\n"
                              "quote=quote\npage=page\npages=pages\nlocation=location\n"
                              "first=first\nlast=last;surname\nauthor=author\n"
                              "authorlink=authorlink\nlast_num=9\nauthor_num=9\n"
                              "[CiteJournal-en]\nini=cite journal\n"
                              "title=title\ndate=date\nmonth=month\nyear=year\njournal=journal\n"
                              "volume=volume\nissue=issue\npage=page\npages=pages\n"
                              "publisher=publisher\nlocation=location\nissn=issn\ndoi=doi\n"
                              "url=url\ncoauthors=coauthors\n"
                              "[CiteBook-en]\nini=cite book\n"
                              "title=title\ndate=date\nmonth=month\nyear=year\nedition=edition\n"
                              "volume=volume\npage=page\npages=pages\npublisher=publisher\n"
                              "location=location\nisbn=isbn\ndoi=doi\nurl=url\nchapter=chapter\n"
                              "coauthors=coauthors\n"
                              "[CiteNew-en]\nini=cite news\n"
                              "url=url\ntitle=title\ncoauthors=coauthors\nagency=agency\n"
                              "publisher=publisher\ndate=date\naccessdate=accessdate\ndoi=doi\n"
                              "page=page\npages=pages\n"
                              "[CiteWeb-xx]\nurl=url\n"_s;

// Builds a language record through the real loader, so the tests also depend on how Load reads
// sections. The file object is local and gone on return; the record must not need it afterwards.
std::unique_ptr<CitationRecord> LanguageRecord(CiteKind Kind, const QString& Code = u"en"_s,
                                               const QString& Text = PlainLanguage) {
    TypedIniFile Ini{QString()};
    Ini.SetText(Text);
    auto Rec = NewRecord(Kind);
    // KindPrefix supplies the section's prefix, so kind and section cannot disagree: ckNews with
    // "en" reads [CiteNew-en].
    Rec->Load(Ini, KindPrefix(Kind), Code);
    return Rec;
}

// Appends one finished row. The arguments follow the order of the table's parts, and a row of
// empty texts is still a row, which matters for the numbering.
void AddAuthor(AuthorTable& T, const QString& First, const QString& Last,
               const QString& Author = QString(), const QString& Link = QString()) {
    T.Append();
    T.SetField(laFirst, First);
    T.SetField(laLast, Last);
    T.SetField(laAuthor, Author);
    T.SetField(laLink, Link);
    T.Post();
}

} // namespace

// Each rendering joins two records: the language record holds parameter names under the labels,
// and the value record holds the texts under the same labels. Whole strings are compared, so order
// and spacing are part of what is checked. An author table is attached by pointer and has to live
// until the last Render that uses it.
class TestRendering : public QObject {
    Q_OBJECT

private slots:
    void workedExample();
    void orderPerKind_data();
    void orderPerKind();
    void emptyAndUnwritten();
    void authorNumbering();
    void numberedNamesAndAddedFields();
    void oneParameterForAllAuthors();
    void languageSwitchChangesOnlyNames();
    void escapedValues_data();
    void escapedValues();
    void escapedAuthorsAndRows();
    void noTemplateName();
    void sharedLanguageRecord();
};

void TestRendering::workedExample() {
    auto Lang = LanguageRecord(ckWeb);
    WebRecord Values;
    AuthorTable Authors;
    // The table is still empty here. Its rows are read when Render runs, so authors added later
    // are included.
    Values.SetDataSet(&Authors);
    Values.SetVal(u"url"_s, u"U"_s);
    Values.SetVal(u"title"_s, u"T"_s);
    Values.SetVal(u"accessdate"_s, u"D"_s);
    AddAuthor(Authors, u"John"_s, u"Smith"_s);
    AddAuthor(Authors, u"Jane"_s, u"Doe"_s);
    // The first author's names carry no number, the second's take 2. The authors stand between
    // title and accessdate although they were added last.
    QCOMPARE(Lang->Render(Values),
             u"{{cite web |url=U |title=T |first=John |last=Smith |first2=Jane |last2=Doe "
             u"|accessdate=D }}"_s);
}

// Every label filled with its own name shows the order and which labels a kind
// never writes. Web writes its location and pages, news its pages: boxes the
// form offers are never dropped.
void TestRendering::orderPerKind_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    // Since each value is its label's name, "work=booktitle" shows the label booktitle written
    // under the parameter name "work".
    QTest::newRow("web") << int(ckWeb)
                         << u"{{cite web |url=url |title=title |author=A |accessdate=accessdate "
                            u"|coauthors=coauthors |editor=editor |publisher=publisher "
                            u"|location=location |work=booktitle |doi=doi |date=date "
                            u"|month=month |year=year |page=page |pages=pages |quote=quote }}"_s;
    // The journal and book sections do name coauthors, but these kinds do not write it. The author
    // A is missing for another reason: neither section has an author parameter.
    QTest::newRow("journal") << int(ckJournal)
                             << u"{{cite journal |title=title |date=date |month=month |year=year "
                                u"|journal=journal |volume=volume |issue=issue |page=page "
                                u"|pages=pages |publisher=publisher |location=location "
                                u"|issn=issn |doi=doi |url=url }}"_s;
    QTest::newRow("book") << int(ckBook)
                          << u"{{cite book |title=title |date=date |month=month |year=year "
                             u"|edition=edition |volume=volume |page=page |pages=pages "
                             u"|publisher=publisher |location=location |isbn=isbn |doi=doi "
                             u"|url=url |chapter=chapter }}"_s;
    // News does write coauthors, right after the title. Its section names no author parameter
    // either, so A is left out here too.
    QTest::newRow("news") << int(ckNews)
                          << u"{{cite news |url=url |title=title |coauthors=coauthors "
                             u"|agency=agency |publisher=publisher |date=date "
                             u"|accessdate=accessdate |page=page |pages=pages |doi=doi }}"_s;
}

void TestRendering::orderPerKind() {
    QFETCH(int, kind);
    QFETCH(QString, expected);
    auto Lang = LanguageRecord(CiteKind(kind));
    auto Values = NewRecord(CiteKind(kind));
    // This fills the added labels as well. PlainLanguage has no parameter names for those, so they
    // do not show up in the result.
    for (const QString& Lab : Values->Labels())
        Values->SetVal(Lab, Lab);
    AuthorTable Authors;
    // A single author cell is enough to mark where the author block stands in the order.
    AddAuthor(Authors, QString(), QString(), u"A"_s);
    Values->SetDataSet(&Authors);
    QCOMPARE(Lang->Render(*Values), expected);
}

void TestRendering::emptyAndUnwritten() {
    auto Lang = LanguageRecord(ckWeb);
    WebRecord Values;
    AuthorTable Authors;
    Values.SetDataSet(&Authors);
    // With nothing to write, the call still consists of the template name, one space and the
    // closing braces.
    QCOMPARE(Lang->Render(Values), u"{{cite web }}"_s);

    // Spaces only: not written. Values are trimmed of blanks and controls; inner
    // line breaks go out unchanged, bars and stray braces escaped.
    Values.SetVal(u"title"_s, u"   "_s);
    // The bar in an address becomes %7C, which keeps the address usable, while the quote below
    // gets character references for its braces.
    Values.SetVal(u"url"_s, u" \t http://a.b/?x=1|y \r\n"_s);
    Values.SetVal(u"quote"_s, u"a }} b\r\nc"_s);
    QCOMPARE(Lang->Render(Values),
             u"{{cite web |url=http://a.b/?x=1%7Cy |quote=a &#125;&#125; b\r\nc }}"_s);

    // A label without a parameter name in the language is not written, even with text.
    auto Other = LanguageRecord(ckWeb, u"xx"_s);
    // The xx section has only a url key, so Render throws instead of writing a call without a
    // name.
    QVERIFY_THROWS_EXCEPTION(IndexError, Other->Render(Values)); // xx has no "ini"

    // An author cell of spaces is written as it stands; an empty first alternative
    // is never written.
    auto Semi =
        LanguageRecord(ckWeb, u"en"_s, u"[CiteWeb-en]\nini=cite web\nurl=;url\nlast=last\n"_s);
    // The values still hold url and quote from above. Neither is written: the first alternative of
    // url is empty, and this section has no quote key.
    AddAuthor(Authors, QString(), u"  "_s);
    // The three spaces are the two from the cell and the one that precedes the closing braces.
    QCOMPARE(Semi->Render(Values), u"{{cite web |last=   }}"_s);
}

void TestRendering::authorNumbering() {
    auto Lang = LanguageRecord(ckWeb);
    WebRecord Values;
    AuthorTable Authors;
    Values.SetDataSet(&Authors);
    AddAuthor(Authors, u"Ada"_s, u"Lovelace"_s, QString(), u"Ada Lovelace"_s);
    AddAuthor(Authors, QString(), QString()); // an empty row still counts
    AddAuthor(Authors, QString(), QString(), u"Homer"_s);
    AddAuthor(Authors, u"Jane"_s, u"Doe"_s);
    // The number is the row's position, not a count of the authors written: row 2 is blank, so
    // Homer is 3 and Doe is 4, and no 2 appears.
    QCOMPARE(Lang->Render(Values),
             u"{{cite web |first=Ada |last=Lovelace |authorlink=Ada Lovelace |author3=Homer "
             u"|first4=Jane |last4=Doe }}"_s);
}

// A "#" in a name takes the row number; the fields added to the kinds are
// written after its own, and rows of a numbered field after its first.
void TestRendering::numberedNamesAndAddedFields() {
    auto Lang = LanguageRecord(
        ckWeb, u"en"_s,
        u"[CiteWeb-en]\nini=cite web\ntitle=title\nlast=last#\nauthorlink=author#-link\n"
        u"editorlast=editor#-last;editor-last#\npmid=pmid\nlast_num=unlimited\n"_s);
    // The word "unlimited" is read as NoLimit instead of falling back to 1 like other text that is
    // not a number.
    QCOMPARE(Lang->last_num, CitationRecord::NoLimit);
    WebRecord Values;
    AuthorTable Authors;
    Values.SetDataSet(&Authors);
    Values.SetVal(u"title"_s, u"T"_s);
    Values.SetVal(u"pmid"_s, u"123"_s);
    // Row values are addressed by label index, so the label has to be looked up first.
    const int Editor = Values.LabelIndex(u"editorlast"_s);
    Values.SetRowValue(Editor, 1, u"Roe"_s);
    // The rows may have gaps. Only rows 1 and 12 hold text, and each keeps its own number.
    Values.SetRowValue(Editor, 12, u"Poe"_s);
    AddAuthor(Authors, QString(), u"Doe"_s, QString(), u"John Doe"_s);
    // Together with Doe this makes eleven authors, which takes the numbering into two digits.
    for (int Row = 2; Row <= 11; ++Row)
        AddAuthor(Authors, QString(), u"L"_s + QString::number(Row));
    // In row 1 the "#" vanishes: "author#-link" becomes "author-link". In row 12 "editor#-last"
    // becomes "editor12-last"; the second alternative, "editor-last#", is never written. Although
    // pmid was set before the editors, it follows them, because the order comes from the kind and
    // not from the calls.
    QCOMPARE(Lang->Render(Values),
             u"{{cite web |title=T |last=Doe |author-link=John Doe |last2=L2 |last3=L3 |last4=L4 "
             u"|last5=L5 |last6=L6 |last7=L7 |last8=L8 |last9=L9 |last10=L10 |last11=L11 "
             u"|editor-last=Roe |editor12-last=Poe |pmid=123 }}"_s);
}

// A template with one parameter for every author gets each row's name, linked
// where the row names the author's article.
void TestRendering::oneParameterForAllAuthors() {
    auto Lang = LanguageRecord(ckWeb, u"de"_s,
                               u"[CiteWeb-de]\nini=Internetquelle\ntitle=titel\nauthor=autor\n"
                               u"last_num=0\nauthor_num=1\n"_s);
    WebRecord Values;
    AuthorTable Authors;
    Values.SetDataSet(&Authors);
    // The three rows cover the three forms: first and last with a link, an author cell alone, and
    // first and last without a link.
    AddAuthor(Authors, u"Ada"_s, u"Lovelace"_s, QString(), u"Ada Lovelace"_s);
    AddAuthor(Authors, QString(), QString(), u"Royal Society"_s);
    AddAuthor(Authors, u"Jane"_s, u"Doe"_s);
    // Here last_num is 0, author_num is 1 and author is the only author name given. Render then
    // puts all rows into one parameter, separated by a comma and a space, and does not number
    // them.
    QVERIFY(Lang->JoinsAuthors());
    QCOMPARE(
        Lang->Render(Values),
        u"{{Internetquelle |autor=[[Ada Lovelace|Ada Lovelace]], Royal Society, Jane Doe }}"_s);
}

void TestRendering::languageSwitchChangesOnlyNames() {
    const QString Two = PlainLanguage + u"[CiteWeb-fr]\nini=Lien web\nurl=url\ntitle=titre\n"
                                        u"accessdate=consulté le\nlast=nom\n"_s;
    // Both records come from the same text, so they differ only in the section that was loaded.
    auto En = LanguageRecord(ckWeb, u"en"_s, Two);
    auto Fr = LanguageRecord(ckWeb, u"fr"_s, Two);
    WebRecord Values;
    AuthorTable Authors;
    Values.SetDataSet(&Authors);
    Values.SetVal(u"title"_s, u"T"_s);
    Values.SetVal(u"accessdate"_s, u"D"_s);
    Values.SetVal(u"quote"_s, u"Q"_s);
    AddAuthor(Authors, QString(), u"Smith"_s);
    // French has no name for quote and leaves it out. Rendering English afterwards from the same
    // values shows that the text was skipped, not lost.
    QCOMPARE(Fr->Render(Values), u"{{Lien web |titre=T |nom=Smith |consulté le=D }}"_s);
    QCOMPARE(En->Render(Values), u"{{cite web |title=T |last=Smith |accessdate=D |quote=Q }}"_s);
    QCOMPARE(Values.GetVal(u"quote"_s), u"Q"_s);
}

// A bar or stray braces in a value cannot break the call: values, numbered
// rows and author cells are escaped, addresses as addresses; nested calls and
// links stay as written.
void TestRendering::escapedValues_data() {
    // The written column holds the parameter name together with the escaped value; the test adds
    // the rest of the call around it.
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("written");
    QTest::newRow("title with a bar") << u"title"_s << u"Climate report | The Guardian"_s
                                      << u"|title=Climate report {{!}} The Guardian"_s;
    // The bars inside the balanced call separate its own arguments and stay. Only the bar after it
    // is escaped.
    QTest::newRow("nested template kept")
        << u"title"_s << u"{{lang|fr|Le Monde}} | x"_s << u"|title={{lang|fr|Le Monde}} {{!}} x"_s;
    QTest::newRow("link kept") << u"publisher"_s << u"[[Paris|the city]]"_s
                               << u"|publisher=[[Paris|the city]]"_s;
    // The closing pair comes before the opening pair, so the two do not form a call and all four
    // braces are escaped.
    QTest::newRow("stray braces") << u"quote"_s << u"a }} b {{ c"_s
                                  << u"|quote=a &#125;&#125; b &#123;&#123; c"_s;
    // Address escaping differs from text escaping: single braces are encoded as well, and the bar
    // becomes %7C.
    QTest::newRow("address") << u"url"_s << u"http://a.b/{x}?q=1|2"_s
                             << u"|url=http://a.b/%7Bx%7D?q=1%7C2"_s;
}

void TestRendering::escapedValues() {
    QFETCH(QString, label);
    QFETCH(QString, value);
    QFETCH(QString, written);
    auto Lang = LanguageRecord(ckWeb);
    WebRecord Values;
    AuthorTable Authors;
    Values.SetDataSet(&Authors);
    // One label is filled for each data row, so the result is just the template name and that one
    // parameter.
    Values.SetVal(label, value);
    QCOMPARE(Lang->Render(Values), u"{{cite web "_s + written + u" }}"_s);
}

// Author cells and the rows of a numbered field are escaped like values; a
// wiki link in a cell stays a link.
void TestRendering::escapedAuthorsAndRows() {
    WebRecord People;
    AuthorTable Authors;
    People.SetDataSet(&Authors);
    // The first name tests a bar, the last name stray braces, and the link cell a complete wiki
    // link that has to stay as it is.
    AddAuthor(Authors, u"J | K"_s, u"Smith }}"_s, QString(), u"[[John Smith|J]]"_s);
    auto Numbered = LanguageRecord(ckWeb, u"en"_s,
                                   u"[CiteWeb-en]\nini=cite web\nfirst=first\nlast=last\n"
                                   u"authorlink=authorlink\neditor=editor#\n"_s);
    // Only row 2 of editor has text, so it is written as editor2 with no plain editor before it.
    People.SetRowValue(People.LabelIndex(u"editor"_s), 2, u"A | B"_s);
    QCOMPARE(Numbered->Render(People), u"{{cite web |first=J {{!}} K |last=Smith &#125;&#125; "
                                       u"|authorlink=[[John Smith|J]] |editor2=A {{!}} B }}"_s);

    // One parameter for all authors: each name escaped, the row's link kept.
    auto Joined = LanguageRecord(ckWeb, u"de"_s,
                                 u"[CiteWeb-de]\nini=Internetquelle\nauthor=autor\n"
                                 u"last_num=0\nauthor_num=1\n"_s);
    AuthorTable Two;
    // Attaching the second table replaces the first for the next Render. The editor row stays in
    // People, but the German section has no name for it.
    People.SetDataSet(&Two);
    AddAuthor(Two, QString(), QString(), u"A | B"_s, u"Lk"_s);
    AddAuthor(Two, QString(), QString(), u"C | D"_s);
    // Inside the link built for row 1 the bar of "A | B" stays plain. Row 2 has no link, so its
    // bar is escaped.
    QCOMPARE(Joined->Render(People), u"{{Internetquelle |autor=[[Lk|A | B]], C {{!}} D }}"_s);
}

void TestRendering::noTemplateName() {
    auto Lang = LanguageRecord(ckWeb, u"xx"_s);
    WebRecord Values;
    Values.SetVal(u"url"_s, u"U"_s);
    // The message is checked as well as the type, so the exception is caught here. QFAIL is
    // reached only if Render returns normally.
    try {
        Lang->Render(Values);
        QFAIL("rendering without a template name must fail");
    } catch (const IndexError& E) {
        QCOMPARE(E.Message(),
                 u"The template file gives no template name for this kind in language xx"_s);
    }
}

// Article conversion renders with one language record on several threads at
// once, each with its own values: the language record must only be read.
void TestRendering::sharedLanguageRecord() {
    // The const protects the pointer, not the record it points to, so the compiler would not stop
    // a change to the shared record.
    const auto Lang = LanguageRecord(ckWeb);
    constexpr int Threads = 4;
    constexpr int Rounds = 2000;
    std::vector<std::unique_ptr<CitationRecord>> Values;
    std::vector<std::unique_ptr<AuthorTable>> Authors;
    QStringList Expected;
    // All values, tables and expected texts are ready before the first thread starts. The thread's
    // number is part of every text, so data that strays from one thread to another shows up as a
    // mismatch.
    for (int T = 0; T < Threads; ++T) {
        Values.push_back(NewRecord(ckWeb));
        Authors.push_back(std::make_unique<AuthorTable>());
        const QString N = QString::number(T);
        Values[T]->SetVal(u"url"_s, u"http://example.org/"_s + N);
        Values[T]->SetVal(u"title"_s, u"Title "_s + N);
        AddAuthor(*Authors[T], u"First"_s + N, u"Last"_s + N);
        AddAuthor(*Authors[T], QString(), QString(), u"Author"_s + N);
        // The tables are held by pointer, so they stay at their addresses when the vector grows,
        // and the pointer stored here remains valid.
        Values[T]->SetDataSet(Authors[T].get());
        Expected << u"{{cite web |url=http://example.org/"_s + N + u" |title=Title "_s + N +
                        u" |first=First"_s + N + u" |last=Last"_s + N + u" |author2=Author"_s + N +
                        u" }}"_s;
    }

    // Each worker writes only its own element, so no lock is needed. The workers count mismatches
    // because QCOMPARE would merely return from the lambda it stands in.
    std::vector<int> Wrong(Threads, 0);
    std::vector<std::thread> Workers;
    std::latch Start(Threads); // all render at the same time, not one after another
    // T is captured by value because the loop changes it while the workers run. Everything else is
    // captured by reference and has to outlive the joins below.
    for (int T = 0; T < Threads; ++T)
        Workers.emplace_back([&, T] {
            // Each arrival lowers the latch from 4, and all are released together at 0. Otherwise
            // an early thread could finish its rounds before the last one had started.
            Start.arrive_and_wait();
            // Expected is read with at(), which never detaches the shared list; a non-const
            // operator[] could.
            for (int R = 0; R < Rounds; ++R)
                Wrong[T] += Lang->Render(*Values[T]) != Expected.at(T);
        });
    // Join all workers before any comparison: it makes their counts readable here, and a failed
    // QCOMPARE returns at once, which would destroy threads still joinable and end the program.
    for (std::thread& W : Workers)
        W.join();
    for (int T = 0; T < Threads; ++T)
        QCOMPARE(Wrong[T], 0);
}

QTEST_GUILESS_MAIN(TestRendering)
#include "tst_rendering.moc"
