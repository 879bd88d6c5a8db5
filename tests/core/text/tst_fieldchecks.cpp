// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// The checks of field values: what is flagged, with which reason, and what the
// wiki accepts and so is never flagged.
#include <QTest>

#include "citation/CiteKind.h"
#include "text/FieldChecks.h"
#include "text/WikiDate.h"

using namespace Qt::StringLiterals;

namespace {

// The date reader shared by the date and field tests, built on the first call and kept after that.
// Each list holds twelve month names in calendar order, in English, German and Spanish, so a
// name's place in its list tells the month.
const DateReader& Reader() {
    static const DateReader R(
        {u"January;February;March;April;May;June;July;August;September;October;November;"
         u"December"_s.split(u';'),
         u"Januar;Februar;März;April;Mai;Juni;Juli;August;September;Oktober;November;"
         u"Dezember"_s.split(u';'),
         u"enero;febrero;marzo;abril;mayo;junio;julio;agosto;septiembre;octubre;noviembre;"
         u"diciembre"_s.split(u';')});
    return R;
}

// The reasons, as the program gives them without a catalogue.
const QString BadIsbnChar = u"An ISBN has only digits, hyphens and spaces"_s;
const QString IsbnX = u"Only the last character of an ISBN-10 may be X"_s;
const QString IsbnLength = u"An ISBN has 10 or 13 digits"_s;
const QString IsbnPrefix = u"An ISBN-13 begins with 978 or 979"_s;
const QString IsbnCheck = u"The ISBN's check digit is wrong"_s;
const QString IssnForm = u"An ISSN has eight digits, such as 2049-3630"_s;
const QString IssnCheck = u"The ISSN's check digit is wrong"_s;
const QString DoiSpaces = u"A DOI has no spaces"_s;
const QString DoiStart = u"A DOI begins with 10., four to nine digits and a slash"_s;
const QString DoiNoSuffix = u"The DOI has nothing after the slash"_s;
const QString DoiEnd = u"A DOI does not end with a full stop or a comma"_s;
const QString DoiAlone = u"Write the DOI alone, without doi.org or doi:"_s;
const QString DoiEscapes = u"Write the DOI without percent escapes such as %2F"_s;
const QString NoSuchDate = u"No such date"_s;
const QString NoScheme = u"The address lacks http:// or https://"_s;
const QString OtherScheme = u"An address begins with http://, https:// or ftp://"_s;
const QString NoHost = u"The address has no host"_s;
const QString UrlSpaces = u"An address has no spaces"_s;

} // namespace

// Qt Test calls a slot ending in _data first and then runs the slot of the same name once for each
// row. The two names must stay in step, or the test finds no rows.
class TestFieldChecks : public QObject {
    Q_OBJECT

private slots:
    void isbn_data();
    void isbn();
    void issn_data();
    void issn();
    void doi_data();
    void doi();
    void normalizeDoi_data();
    void normalizeDoi();
    void date_data();
    void date();
    void url_data();
    void url();
    void field_data();
    void field();
    void everyKindsFieldsAreChecked();
};

// An empty problem means that the value is accepted. The cells of a row must follow the order of
// the columns added here.
void TestFieldChecks::isbn_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("problem");
    // The digits count 1 and 3 by turns: 9+21+8+0+3+0+6+12+0+18+1+15 is 93, and the check digit 7
    // makes it 100, a multiple of 10.
    QTest::newRow("ISBN-13") << u"978-0-306-40615-7"_s << QString();
    QTest::newRow("ISBN-13, digits only") << u"9780306406157"_s << QString();
    QTest::newRow("ISBN-13, spaces") << u"978 0 306 40615 7"_s << QString();
    QTest::newRow("ISBN-13, 979") << u"979-10-90636-07-1"_s << QString();
    // The digits count 10 down to 1: 27+42+24+24+3+10 is 130, and the check digit 2 makes it 132,
    // which is 12 times 11.
    QTest::newRow("ISBN-10") << u"0-306-40615-2"_s << QString();
    QTest::newRow("ISBN-10, digits only") << u"0306406152"_s << QString();
    // X stands for 10 as a check digit: the first nine digits give 199, and 199+10 is 209, or 19
    // times 11.
    QTest::newRow("ISBN-10, X") << u"0-8044-2957-X"_s << QString();
    QTest::newRow("ISBN-10, small x") << u"080442957x"_s << QString();
    QTest::newRow("blanks around") << u"  0-306-40615-2 "_s << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("blank") << u"   "_s << QString();
    QTest::newRow("ISBN-13, check digit") << u"978-0-306-40615-8"_s << IsbnCheck;
    QTest::newRow("ISBN-10, check digit") << u"0-306-40615-3"_s << IsbnCheck;
    // An X in last place is well formed, so the sum decides: 130+10 is 140, no multiple of 11.
    QTest::newRow("ISBN-10, X where 2 is") << u"0-306-40615-X"_s << IsbnCheck;
    // The check digit is wrong too, as the sum is 99, but the prefix is the reason given.
    QTest::newRow("ISBN-13, other prefix") << u"977-0-306-40615-7"_s << IsbnPrefix;
    QTest::newRow("11 digits") << u"0-306-40615-23"_s << IsbnLength;
    QTest::newRow("9 digits") << u"0-306-40615"_s << IsbnLength;
    QTest::newRow("X first") << u"X-306-40615-2"_s << IsbnX;
    // The X is last here, yet an ISBN-13 cannot have one, and that is reported rather than the
    // length or the check digit.
    QTest::newRow("ISBN-13 ending in X") << u"978-0-306-40615-X"_s << IsbnX;
    QTest::newRow("ISBN written before") << u"ISBN 978-0-306-40615-7"_s << BadIsbnChar;
    // The separators are en dashes, which do not count as hyphens although they look much alike.
    QTest::newRow("en dash") << u"978–0–306–40615–7"_s << BadIsbnChar;
    // A capital letter O stands where the digit 0 belongs.
    QTest::newRow("letter") << u"978-0-306-4O615-7"_s << BadIsbnChar;
}

void TestFieldChecks::isbn() {
    QFETCH(QString, value);
    QFETCH(QString, problem);
    QCOMPARE(IsbnProblem(value), problem);
}

void TestFieldChecks::issn_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("problem");
    // The first seven digits count 8 down to 2: 21+6+35+32+12+14 is 120, and the check digit 1
    // makes it 121, or 11 times 11. The 2 and the X in the check digit rows below give 122 and
    // 130, which 11 does not divide.
    QTest::newRow("0317-8471") << u"0317-8471"_s << QString();
    QTest::newRow("2049-3630, check digit 0") << u"2049-3630"_s << QString();
    QTest::newRow("Nature") << u"0028-0836"_s << QString();
    // The first seven digits give 122, and X as 10 makes it 132, or 12 times 11.
    QTest::newRow("check digit X") << u"2434-561X"_s << QString();
    QTest::newRow("check digit small x") << u"2434-561x"_s << QString();
    QTest::newRow("space in the middle") << u"0317 8471"_s << QString();
    QTest::newRow("no separator") << u"03178471"_s << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("check digit") << u"0317-8472"_s << IssnCheck;
    QTest::newRow("X where 1 is") << u"0317-847X"_s << IssnCheck;
    QTest::newRow("seven digits") << u"0317-847"_s << IssnForm;
    QTest::newRow("nine digits") << u"0317-84710"_s << IssnForm;
    // Unlike an ISBN, an ISSN has no reason of its own for a misplaced X: it simply lacks the
    // right form.
    QTest::newRow("X not last") << u"031X-8471"_s << IssnForm;
    QTest::newRow("ISSN written before") << u"ISSN 0317-8471"_s << IssnForm;
}

void TestFieldChecks::issn() {
    QFETCH(QString, value);
    QFETCH(QString, problem);
    QCOMPARE(IssnProblem(value), problem);
}

void TestFieldChecks::doi_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("problem");
    QTest::newRow("DOI handbook") << u"10.1000/182"_s << QString();
    QTest::newRow("Nature Physics") << u"10.1038/nphys1170"_s << QString();
    QTest::newRow("suffix with slashes and dots") << u"10.1016/j.cell.2009.01.002"_s << QString();
    // Nine digits are the most allowed after "10."; the rows with three and ten digits below lie
    // just outside the range of four to nine.
    QTest::newRow("nine-digit registrant") << u"10.123456789/x"_s << QString();
    // Further groups may follow the registrant after a dot, but none may be empty, as
    // "10.1000./182" further down shows.
    QTest::newRow("subdivided registrant") << u"10.1000.10/123456"_s << QString();
    QTest::newRow("suffix with brackets")
        << u"10.1002/(SICI)1097-4571(199806)49:8<693::AID-ASI4>3.0.CO;2-0"_s << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("three-digit registrant") << u"10.100/182"_s << DoiStart;
    QTest::newRow("ten-digit registrant") << u"10.1234567890/x"_s << DoiStart;
    QTest::newRow("no 10.") << u"11.1000/182"_s << DoiStart;
    QTest::newRow("no slash") << u"10.1000"_s << DoiStart;
    QTest::newRow("letters in the registrant") << u"10.10ab/182"_s << DoiStart;
    QTest::newRow("empty subdivision") << u"10.1000./182"_s << DoiStart;
    QTest::newRow("nothing after the slash") << u"10.1000/"_s << DoiNoSuffix;
    QTest::newRow("space") << u"10.1000/18 2"_s << DoiSpaces;
    QTest::newRow("full stop at the end") << u"10.1038/nphys1170."_s << DoiEnd;
    QTest::newRow("comma at the end") << u"10.1038/nphys1170,"_s << DoiEnd;
    QTest::newRow("doi.org address") << u"https://doi.org/10.1038/nphys1170"_s << DoiAlone;
    QTest::newRow("doi: prefix") << u"doi:10.1038/nphys1170"_s << DoiAlone;
    // Taking off the address would still leave no DOI, so the reason names the bad start and not
    // the address around it.
    QTest::newRow("doi.org address of a bad DOI") << u"https://doi.org/10.10/x"_s << DoiStart;
    QTest::newRow("escaped slash") << u"10.1038%2Fnphys1170"_s << DoiEscapes;
    // With both a prefix and an escape, the prefix is the reason given.
    QTest::newRow("doi: and escaped slash") << u"doi:10.1038%2Fnphys1170"_s << DoiAlone;
    // Decoding %20 would put a space into the DOI, which no DOI may have, so the percent sign is
    // taken as part of it and nothing is flagged.
    QTest::newRow("% that decodes to a space") << u"10.1000/a%20b"_s << QString();
    QTest::newRow("doi.org and % that decodes to a space")
        << u"https://doi.org/10.1000/a%20b"_s << DoiAlone;
    // Decoded, this is "10.1038/nphys1170.", still no good DOI because of the full stop. So the
    // reason is the ending and not the escape.
    QTest::newRow("escaped slash, full stop at the end") << u"10.1038%2Fnphys1170."_s << DoiEnd;
    // An address on another host is not taken off, so the value fails for not starting with "10.".
    QTest::newRow("other address") << u"https://example.org/10.1000/182"_s << DoiStart;
}

void TestFieldChecks::doi() {
    QFETCH(QString, value);
    QFETCH(QString, problem);
    QCOMPARE(DoiProblem(value), problem);
}

void TestFieldChecks::normalizeDoi_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("normalized");
    const QString Doi = u"10.1038/nphys1170"_s;
    QTest::newRow("bare") << Doi << Doi;
    QTest::newRow("https://doi.org/") << u"https://doi.org/10.1038/nphys1170"_s << Doi;
    QTest::newRow("http://doi.org/") << u"http://doi.org/10.1038/nphys1170"_s << Doi;
    QTest::newRow("http://dx.doi.org/") << u"http://dx.doi.org/10.1038/nphys1170"_s << Doi;
    QTest::newRow("https://dx.doi.org/") << u"https://dx.doi.org/10.1038/nphys1170"_s << Doi;
    QTest::newRow("https://www.doi.org/") << u"https://www.doi.org/10.1038/nphys1170"_s << Doi;
    QTest::newRow("doi.org/") << u"doi.org/10.1038/nphys1170"_s << Doi;
    QTest::newRow("letter case") << u"HTTPS://DOI.ORG/10.1038/nphys1170"_s << Doi;
    QTest::newRow("doi:") << u"doi:10.1038/nphys1170"_s << Doi;
    QTest::newRow("DOI: and a blank") << u"DOI: 10.1038/nphys1170"_s << Doi;
    QTest::newRow("blanks around") << u" 10.1038/nphys1170 "_s << Doi;
    // Both steps are needed here: the address is taken off, then %2F becomes the slash.
    QTest::newRow("%2F") << u"https://doi.org/10.1038%2Fnphys1170"_s << Doi;
    QTest::newRow("%2f, no prefix") << u"10.1038%2fnphys1170"_s << Doi;
    QTest::newRow("escaped brackets")
        << u"doi:10.1002/%28SICI%291097-4571"_s << u"10.1002/(SICI)1097-4571"_s;
    // %C3%A9 is two bytes but one character in UTF-8, so the bytes must be decoded together to
    // give "é".
    QTest::newRow("escaped UTF-8") << u"10.1000/caf%C3%A9"_s << u"10.1000/café"_s;
    // No two hex digits follow the percent sign, so it stays as it is.
    QTest::newRow("% that escapes nothing") << u"10.1000/50%"_s << u"10.1000/50%"_s;
    QTest::newRow("not a DOI URL")
        << u"https://example.org/10.1038/nphys1170"_s << u"https://example.org/10.1038/nphys1170"_s;
    // "10.10" has too few digits for a registrant, so the result would be no DOI and the value
    // comes back whole, with its address.
    QTest::newRow("doi.org address of a bad DOI")
        << u"https://doi.org/10.10/x"_s << u"https://doi.org/10.10/x"_s;
    // %20 would give a space: the % is the DOI's own.
    QTest::newRow("escaped space") << u"doi:10.1000/a%20b"_s << u"10.1000/a%20b"_s;
    QTest::newRow("escaped space, bare") << u"10.1000/a%20b"_s << u"10.1000/a%20b"_s;
    // Nothing would be left after the prefix, so the value stays rather than becoming empty.
    QTest::newRow("prefix alone") << u"https://doi.org/"_s << u"https://doi.org/"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestFieldChecks::normalizeDoi() {
    QFETCH(QString, value);
    QFETCH(QString, normalized);
    QCOMPARE(NormalizeDoi(value), normalized);
    // What it gives is either fine or the value as it was.
    if (normalized != value)
        QCOMPARE(DoiProblem(normalized), QString());
}

// Only a value that reads as a full date and names a day that does not exist is flagged. Years,
// seasons, ranges and "n.d." pass.
void TestFieldChecks::date_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("problem");
    QTest::newRow("ISO") << u"2026-02-28"_s << QString();
    QTest::newRow("day month year") << u"15 December 2026"_s << QString();
    QTest::newRow("month day, year") << u"December 15, 2026"_s << QString();
    QTest::newRow("29 February, leap year") << u"2024-02-29"_s << QString();
    // 2000 is a leap year because 400 divides it. 1900, in a row below, is none: 100 divides it
    // but 400 does not.
    QTest::newRow("29 February 2000") << u"29 February 2000"_s << QString();
    QTest::newRow("de") << u"29. Februar 2024"_s << QString();
    QTest::newRow("month, year") << u"June 2007"_s << QString();
    QTest::newRow("year") << u"2007"_s << QString();
    QTest::newRow("circa") << u"c. 1900"_s << QString();
    QTest::newRow("season") << u"Spring 2001"_s << QString();
    QTest::newRow("range of years") << u"2001–2003"_s << QString();
    QTest::newRow("range of years, hyphen, short") << u"1998-99"_s << QString();
    // Passes although April has 30 days, since the days of a range are not checked; the single
    // date "31 April 2026" below is flagged.
    QTest::newRow("range of days") << u"30–31 April 2026"_s << QString();
    QTest::newRow("n.d.") << u"n.d."_s << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("30 February") << u"2026-02-30"_s << NoSuchDate;
    QTest::newRow("29 February, no leap year") << u"29 February 2026"_s << NoSuchDate;
    QTest::newRow("29 February 1900") << u"1900-02-29"_s << NoSuchDate;
    QTest::newRow("31 April") << u"31 April 2026"_s << NoSuchDate;
    QTest::newRow("April 31") << u"April 31, 2026"_s << NoSuchDate;
    QTest::newRow("month 13") << u"2026-13-01"_s << NoSuchDate;
    QTest::newRow("day 32, digits with dots") << u"32.01.2026"_s << NoSuchDate;
    // Found through the Spanish month list in Reader(): "junio" is month 6, which has 30 days.
    QTest::newRow("es, 31 de junio") << u"31 de junio de 2026"_s << NoSuchDate;
    QTest::newRow("day 0") << u"2026-01-00"_s << NoSuchDate;
}

void TestFieldChecks::date() {
    QFETCH(QString, value);
    QFETCH(QString, problem);
    QCOMPARE(DateProblem(value, Reader()), problem);
}

void TestFieldChecks::url_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("problem");
    QTest::newRow("https") << u"https://example.org/page"_s << QString();
    QTest::newRow("http, host only") << u"http://example.org"_s << QString();
    QTest::newRow("ftp") << u"ftp://ftp.example.org/file.txt"_s << QString();
    QTest::newRow("scheme in capitals") << u"HTTPS://EXAMPLE.ORG/"_s << QString();
    // An address may leave out the scheme if it begins with two slashes and a host follows.
    QTest::newRow("protocol-relative") << u"//example.org/x"_s << QString();
    QTest::newRow("port, user, query, fragment")
        << u"https://user@example.org:8080/a?b=c#d"_s << QString();
    QTest::newRow("IPv6 host") << u"http://[2001:db8::1]/x"_s << QString();
    QTest::newRow("international host") << u"https://bücher.example/"_s << QString();
    QTest::newRow("blanks around") << u" https://example.org/ "_s << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("no scheme") << u"www.example.org/page"_s << NoScheme;
    // The text before the colon could pass for a scheme, but what follows is a port, so the reason
    // is the missing scheme and not a wrong one.
    QTest::newRow("host and port, no scheme") << u"example.org:8080/page"_s << NoScheme;
    // Has spaces as well, but the missing scheme is the reason given.
    QTest::newRow("plain text") << u"see the site"_s << NoScheme;
    // The host would stand between the second and the third slash, and there is nothing there.
    QTest::newRow("no host") << u"http:///x"_s << NoHost;
    QTest::newRow("scheme alone") << u"https://"_s << NoHost;
    QTest::newRow("protocol-relative, no host") << u"///x"_s << NoHost;
    QTest::newRow("port alone") << u"http://:80/x"_s << NoHost;
    QTest::newRow("one slash") << u"http:/example.org/x"_s << OtherScheme;
    QTest::newRow("mailto") << u"mailto:someone@example.org"_s << OtherScheme;
    QTest::newRow("javascript") << u"javascript:alert(1)"_s << OtherScheme;
    QTest::newRow("gopher") << u"gopher://example.org/"_s << OtherScheme;
    // A blank inside the address is flagged, while blanks around it, as in a row above, are not.
    QTest::newRow("space") << u"https://example.org/a page"_s << UrlSpaces;
}

void TestFieldChecks::url() {
    QFETCH(QString, value);
    QFETCH(QString, problem);
    QCOMPARE(UrlProblem(value), problem);
}

// Shows which check a label leads to, so one bad value per label is enough; the checks themselves
// have their own tests.
void TestFieldChecks::field_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("problem");
    QTest::newRow("isbn") << u"isbn"_s << u"0-306-40615-3"_s << IsbnCheck;
    QTest::newRow("issn") << u"issn"_s << u"0317-8472"_s << IssnCheck;
    QTest::newRow("doi") << u"doi"_s << u"doi:10.1000/182"_s << DoiAlone;
    QTest::newRow("url") << u"url"_s << u"www.example.org/page"_s << NoScheme;
    QTest::newRow("archiveurl") << u"archiveurl"_s << u"http:///x"_s << NoHost;
    // Labels are known with and without the hyphen, and both spellings must give the same result.
    QTest::newRow("archive-url") << u"archive-url"_s << u"http:///x"_s << NoHost;
    QTest::newRow("chapterurl") << u"chapterurl"_s << u"example.org"_s << NoScheme;
    QTest::newRow("date") << u"date"_s << u"2026-02-30"_s << NoSuchDate;
    QTest::newRow("accessdate") << u"accessdate"_s << u"31 April 2026"_s << NoSuchDate;
    QTest::newRow("access-date") << u"access-date"_s << u"31 April 2026"_s << NoSuchDate;
    QTest::newRow("archivedate") << u"archivedate"_s << u"2026-13-01"_s << NoSuchDate;
    QTest::newRow("publicationdate") << u"publicationdate"_s << u"2026-02-30"_s << NoSuchDate;
    QTest::newRow("origdate") << u"origdate"_s << u"1900-02-29"_s << NoSuchDate;
    QTest::newRow("letter case") << u"ISBN"_s << u"0-306-40615-3"_s << IsbnCheck;
    QTest::newRow("good url") << u"url"_s << u"https://example.org/"_s << QString();
    QTest::newRow("good date") << u"date"_s << u"c. 1900"_s << QString();
    QTest::newRow("empty isbn") << u"isbn"_s << QString() << QString();
    // Fields without a check take anything.
    QTest::newRow("title") << u"title"_s << u"http:///x"_s << QString();
    QTest::newRow("titlelink is an article") << u"titlelink"_s << u"Example"_s << QString();
    // This label and the next begin with "url" but hold a keyword, so looking for "url" anywhere
    // in the label would flag good values.
    QTest::newRow("urlstatus") << u"urlstatus"_s << u"dead"_s << QString();
    QTest::newRow("urlaccess") << u"urlaccess"_s << u"subscription"_s << QString();
    QTest::newRow("doiaccess") << u"doiaccess"_s << u"free"_s << QString();
    // The impossible date is let through because this label gets no date check.
    QTest::newRow("year") << u"year"_s << u"2026-02-30"_s << QString();
    QTest::newRow("unknown") << u"nonsense"_s << u"0-306-40615-3"_s << QString();
}

void TestFieldChecks::field() {
    QFETCH(QString, label);
    QFETCH(QString, value);
    QFETCH(QString, problem);
    QCOMPARE(FieldProblem(label, value, Reader()), problem);
}

// Every label of every kind whose value is a date or an address gets its check,
// and so do the identifiers: a label added to CiteKind is not forgotten here.
void TestFieldChecks::everyKindsFieldsAreChecked() {
    for (int K = 0; K < CiteKindCount; ++K) {
        for (const QString& Label : KindLabels(CiteKind(K))) {
            // Names the kind and the label in a failure message, as the loops have no data rows to
            // tell which one failed. It is a variable because the macros need the bytes as a C
            // string.
            const QByteArray Where = (KindName(CiteKind(K)) + u": "_s + Label).toUtf8();
            // A date that can be read but does not exist: a label that IsDateLabel accepts and
            // FieldProblem does not check would give no reason and fail here.
            if (IsDateLabel(Label))
                QVERIFY2(!FieldProblem(Label, u"2026-02-30"_s, Reader()).isEmpty(), Where);
            // The single letter "x" is no good ISBN, ISSN or DOI, so one value serves for all
            // three.
            const bool Identifier = Label == u"isbn"_s || Label == u"issn"_s || Label == u"doi"_s;
            if (Identifier)
                QVERIFY2(!FieldProblem(Label, u"x"_s, Reader()).isEmpty(), Where);
            // The ending decides: "archiveurl" is an address, "urlstatus" is not. A new address
            // label that ends otherwise would be tested here as a field without an address check.
            const bool Address = Label.endsWith(u"url"_s);
            // Works both ways. An address label must be flagged for the missing scheme, and any
            // other label, dates included, must accept the same text. The identifiers are left out
            // because they flag it for reasons of their own.
            if (!Identifier)
                QVERIFY2(FieldProblem(Label, u"www.example.org"_s, Reader()).isEmpty() != Address,
                         Where);
        }
    }
}

QTEST_GUILESS_MAIN(TestFieldChecks)
#include "tst_fieldchecks.moc"
