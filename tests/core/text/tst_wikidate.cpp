// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "text/WikiDate.h"

using namespace Qt::StringLiterals;

namespace {

// Month names as a template file gives them, in the forms the editions' dates use.
const QHash<QString, QStringList> Months{
    {u"en"_s, u"January;February;March;April;May;June;July;August;September;October;"
              u"November;December"_s.split(u';')},
    {u"de"_s, u"Januar;Februar;März;April;Mai;Juni;Juli;August;September;Oktober;November;"
              u"Dezember"_s.split(u';')},
    {u"es"_s, u"enero;febrero;marzo;abril;mayo;junio;julio;agosto;septiembre;octubre;"
              u"noviembre;diciembre"_s.split(u';')},
    {u"fr"_s, u"janvier;février;mars;avril;mai;juin;juillet;août;septembre;octobre;novembre;"
              u"décembre"_s.split(u';')},
    {u"it"_s, u"gennaio;febbraio;marzo;aprile;maggio;giugno;luglio;agosto;settembre;ottobre;"
              u"novembre;dicembre"_s.split(u';')},
    {u"pt"_s, u"janeiro;fevereiro;março;abril;maio;junho;julho;agosto;setembro;outubro;"
              u"novembro;dezembro"_s.split(u';')},
    {u"ca"_s, u"gener;febrer;març;abril;maig;juny;juliol;agost;setembre;octubre;novembre;"
              u"desembre"_s.split(u';')},
    {u"pl"_s, u"stycznia;lutego;marca;kwietnia;maja;czerwca;lipca;sierpnia;września;"
              u"października;listopada;grudnia"_s.split(u';')},
    {u"ru"_s, u"января;февраля;марта;апреля;мая;июня;июля;августа;сентября;октября;ноября;"
              u"декабря"_s.split(u';')},
};

// The reader is built on the first call from the month names of all nine editions and then shared,
// so Read() is not told which language a text is in. QHash returns its values in no fixed order,
// so no expectation may depend on which edition's list comes first.
const DateReader& Reader() {
    static const DateReader R(Months.values());
    return R;
}

// Results are compared as strings so that a failing row prints both dates. A full date gives
// "2020/1/6", without padding, and a missing one gives a text that no date can produce. A plain
// WikiDate converts to a filled optional, which lets read() pass its expected value directly.
QString Show(const std::optional<WikiDate>& D) {
    if (!D)
        return u"(not read)"_s;
    return u"%1/%2/%3"_s.arg(D->Year).arg(D->Month).arg(D->Day);
}

} // namespace

// For each slot with a matching _data slot, Qt Test runs the _data slot first and then the test
// once per row, so a new case needs just a new row.
class TestWikiDate : public QObject {
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void notRead_data();
    void notRead();
    void impossible_data();
    void impossible();
    void write_data();
    void write();
    void fits_data();
    void fits();
};

void TestWikiDate::read_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<WikiDate>("date");
    const WikiDate Jan6{2020, 1, 6};
    QTest::newRow("en day first") << u"6 January 2020"_s << Jan6;
    QTest::newRow("en month first") << u"January 6, 2020"_s << Jan6;
    QTest::newRow("ISO") << u"2020-01-06"_s << Jan6;
    QTest::newRow("de day with dot") << u"6. Januar 2020"_s << Jan6;
    // Digits with dots are taken as day first. Digits with slashes are refused in notRead_data(),
    // where 01/02/2020 could be 1 February or 2 January.
    QTest::newRow("de digits, day first") << u"06.01.2020"_s << Jan6;
    QTest::newRow("es") << u"3 de febrero de 2014"_s << WikiDate{2014, 2, 3};
    // The elided article is joined to the month by a typographic apostrophe, so the month name
    // does not start at a blank.
    QTest::newRow("ca d'") << u"6 d’abril de 2020"_s << WikiDate{2020, 4, 6};
    QTest::newRow("fr accents") << u"15 décembre 2026"_s << WikiDate{2026, 12, 15};
    // The ordinal ending belongs to day 1 alone: "2er janvier 2021" is refused in notRead_data().
    QTest::newRow("fr 1er") << u"1er janvier 2021"_s << WikiDate{2021, 1, 1};
    QTest::newRow("it 1°") << u"1° gennaio 2013"_s << WikiDate{2013, 1, 1};
    QTest::newRow("pt 1º") << u"1º de junho de 2011"_s << WikiDate{2011, 6, 1};
    QTest::newRow("pl") << u"6 stycznia 2020"_s << Jan6;
    QTest::newRow("ru") << u"29 февраля 2020"_s << WikiDate{2020, 2, 29};
    QTest::newRow("ja, zh") << u"2020年1月6日"_s << Jan6;
    // One row covers outer blanks, a no-break space, upper case, the &nbsp; entity and a trailing
    // tab.
    QTest::newRow("case and blanks") << u"  6\u00a0JANUARY&nbsp;2020 \t"_s << Jan6;
    // Months holds full names, so the reader has to accept short forms by itself: here four
    // letters and a dot, in the next row three letters without one.
    QTest::newRow("Sept. and Jan") << u"Sept. 6, 2020"_s << WikiDate{2020, 9, 6};
    QTest::newRow("abbreviation, day first") << u"6 Jan 2020"_s << Jan6;
    // From here on parts are missing. The expected values leave Month or Day at their defaults,
    // and the reader must leave them the same for the strings to match.
    QTest::newRow("year") << u"2007"_s << WikiDate{2007};
    QTest::newRow("en month, year") << u"June 2007"_s << WikiDate{2007, 6};
    QTest::newRow("fr month, year") << u"Juin 2007"_s << WikiDate{2007, 6};
    QTest::newRow("ISO month, year") << u"2007-06"_s << WikiDate{2007, 6};
    QTest::newRow("es month, year") << u"junio de 2007"_s << WikiDate{2007, 6};
    QTest::newRow("ja month, year") << u"2007年6月"_s << WikiDate{2007, 6};
}

void TestWikiDate::read() {
    QFETCH(QString, text);
    QFETCH(WikiDate, date);
    QCOMPARE(Show(Reader().Read(text)), Show(date));
}

void TestWikiDate::notRead_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("range") << u"6–8 January 2020"_s;
    // The day range must not be read as its first or last day, whichever dash it is written with.
    QTest::newRow("range with hyphen") << u"6-8 January 2020"_s;
    QTest::newRow("circa") << u"circa 1900"_s;
    QTest::newRow("slashes, year first") << u"2020/01/06"_s;
    QTest::newRow("slashes, order unknown") << u"01/02/2020"_s;
    QTest::newRow("30 February") << u"30 February 2020"_s;
    // 2019 is not divisible by 4, so its February ends on the 28th; 29 February 2020 is read in
    // read_data().
    QTest::newRow("29 February, no leap year") << u"2019-02-29"_s;
    QTest::newRow("month 13") << u"2020-13"_s;
    QTest::newRow("ISO without zeros") << u"2020-1-6"_s;
    QTest::newRow("no year") << u"January 6"_s;
    QTest::newRow("two-digit year") << u"6 January 20"_s;
    QTest::newRow("text before") << u"accessed 6 January 2020"_s;
    QTest::newRow("text after") << u"6 January 2020 (archived)"_s;
    QTest::newRow("ordinal of 2") << u"2er janvier 2021"_s;
    QTest::newRow("ordinal on the year") << u"janvier 1er"_s;
    QTest::newRow("empty") << u"  "_s;
}

void TestWikiDate::notRead() {
    QFETCH(QString, text);
    QCOMPARE(Show(Reader().Read(text)), Show(std::nullopt));
}

// Separates a text that has the form of a full date but names a day the calendar lacks (true) from
// one that is a real date or no full date at all (false). Read() returns nothing for both 30
// February and "circa 1900", so it cannot tell them apart.
void TestWikiDate::impossible_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("impossible");
    QTest::newRow("30 February") << u"30 February 2020"_s << true;
    QTest::newRow("29 February, no leap year") << u"2019-02-29"_s << true;
    QTest::newRow("29 February, leap year") << u"2020-02-29"_s << false;
    QTest::newRow("31 April, month first") << u"April 31, 2026"_s << true;
    QTest::newRow("month 13, full date") << u"2026-13-01"_s << true;
    // Read day first, this is 31 April, and April has 30 days.
    QTest::newRow("digits with dots") << u"31.04.2026"_s << true;
    QTest::newRow("day 0") << u"2020-06-00"_s << true;
    QTest::newRow("month 0") << u"00.06.2020"_s << true;
    QTest::newRow("ja, day 32") << u"2020年1月32日"_s << true;
    QTest::newRow("es, 31 de junio") << u"31 de junio de 2020"_s << true;
    QTest::newRow("a date that exists") << u"6 January 2020"_s << false;
    // Without a day this is no full date, so it is unreadable but not impossible. The next row has
    // the same shape and is a range of years.
    QTest::newRow("month 13 without a day") << u"2020-13"_s << false;
    QTest::newRow("range of years") << u"1998-99"_s << false;
    QTest::newRow("circa") << u"circa 1900"_s << false;
    QTest::newRow("range of days") << u"30–31 February 2020"_s << false;
    // Three digits do not fit the form of a day, so the text counts as no date instead of a date
    // with a day out of range.
    QTest::newRow("three-digit day") << u"2020-02-300"_s << false;
    QTest::newRow("ordinal of 30") << u"30er janvier 2021"_s << false;
    QTest::newRow("empty") << QString() << false;
}

void TestWikiDate::impossible() {
    QFETCH(QString, text);
    QFETCH(bool, impossible);
    QCOMPARE(Reader().IsImpossibleDate(text), impossible);
}

void TestWikiDate::write_data() {
    QTest::addColumn<WikiDate>("date");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QString>("written");
    const WikiDate Jan6{2020, 1, 6};
    const WikiDate June{2007, 6};
    QTest::newRow("ISO") << Jan6 << u"yyyy-MM-dd"_s << u"en"_s << u"2020-01-06"_s;
    // With no day to write, the separator before it goes too: "yyyy-MM-dd" becomes "2007-06",
    // without a trailing hyphen.
    QTest::newRow("ISO, month") << June << u"yyyy-MM-dd"_s << u"en"_s << u"2007-06"_s;
    QTest::newRow("en") << Jan6 << u"MMMM d, yyyy"_s << u"en"_s << u"January 6, 2020"_s;
    // The comma follows the day in the pattern and is dropped with it.
    QTest::newRow("en, month") << June << u"MMMM d, yyyy"_s << u"en"_s << u"June 2007"_s;
    QTest::newRow("de") << Jan6 << u"d. MMMM yyyy"_s << u"de"_s << u"6. Januar 2020"_s;
    QTest::newRow("de, month") << June << u"d. MMMM yyyy"_s << u"de"_s << u"Juni 2007"_s;
    QTest::newRow("de digits") << Jan6 << u"dd.MM.yyyy"_s << u"de"_s << u"06.01.2020"_s;
    QTest::newRow("fr") << WikiDate{2026, 12, 15} << u"d MMMM yyyy"_s << u"fr"_s
                        << u"15 décembre 2026"_s;
    // Quotes mark literal text. Without them the d of "de" would stand for the day.
    QTest::newRow("es, quoted letters") << WikiDate{2014, 2, 3} << u"d 'de' MMMM 'de' yyyy"_s
                                        << u"es"_s << u"3 de febrero de 2014"_s;
    // The first 'de' goes with the day, while the second stays between month and year.
    QTest::newRow("es, month") << June << u"d 'de' MMMM 'de' yyyy"_s << u"es"_s
                               << u"junio de 2007"_s;
    // M writes the month as a number, so the names of the edition passed here do not show in the
    // result.
    QTest::newRow("ja") << Jan6 << u"yyyy年M月d日"_s << u"en"_s << u"2020年1月6日"_s;
    QTest::newRow("ja, month") << June << u"yyyy年M月d日"_s << u"en"_s << u"2007年6月"_s;
    // A year alone is written bare, with none of the pattern's quoted text.
    QTest::newRow("year") << WikiDate{2007} << u"d 'de' MMMM 'de' yyyy"_s << u"es"_s << u"2007"_s;
}

// Each written date is read back and fits its pattern.
void TestWikiDate::write() {
    QFETCH(WikiDate, date);
    QFETCH(QString, pattern);
    QFETCH(QString, edition);
    QFETCH(QString, written);
    // Months is const, so an edition missing from the table yields an empty list here and adds no
    // entry.
    QCOMPARE(WriteWikiDate(date, pattern, Months[edition]), written);
    // Writing used one edition's names, but reading back uses the reader that knows them all.
    QCOMPARE(Show(Reader().Read(written)), Show(date));
    QVERIFY(FitsDatePattern(written, pattern, Months[edition]));
}

// Fitting is stricter than reading: the text must be exactly what the pattern would write. The
// first row is a date Read() accepts, but in another form.
void TestWikiDate::fits_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("fits");
    QTest::newRow("ISO, other form") << u"6 January 2020"_s << u"yyyy-MM-dd"_s << false;
    QTest::newRow("ISO without zeros") << u"2020-1-6"_s << u"yyyy-MM-dd"_s << false;
    // A single d means no padding, so "06" is refused while "16" in the next row fits.
    QTest::newRow("day with a zero") << u"January 06, 2020"_s << u"MMMM d, yyyy"_s << false;
    QTest::newRow("two-digit day") << u"January 16, 2020"_s << u"MMMM d, yyyy"_s << true;
    // Case counts here, although the reader accepts "JANUARY".
    QTest::newRow("month name case") << u"january 6, 2020"_s << u"MMMM d, yyyy"_s << false;
    QTest::newRow("invalid day") << u"2021-02-29"_s << u"yyyy-MM-dd"_s << false;
    // A bare year fits whatever the pattern, because that is how WriteWikiDate() writes a date
    // without a month.
    QTest::newRow("year in any pattern") << u"2007"_s << u"MMMM d, yyyy"_s << true;
    QTest::newRow("year with the pattern's text") << u"2007 x"_s << u"yyyy 'x'"_s << false;
    QTest::newRow("blank around") << u" 2020-01-06"_s << u"yyyy-MM-dd"_s << false;
}

void TestWikiDate::fits() {
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    // QTEST compares with the "fits" column of the current row, so that column needs no QFETCH.
    // The rows all use English month names.
    QTEST(FitsDatePattern(text, pattern, Months[u"en"_s]), "fits");
}

// No widgets are used, so a main without a GUI application is enough and the test needs no
// display.
QTEST_GUILESS_MAIN(TestWikiDate)
#include "tst_wikidate.moc"
