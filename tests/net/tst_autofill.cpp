// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// Autofill from identifiers against a local server replaying recorded answers
// of the DOI resolver, the Crossref API, Open Library and the E-utilities
// (tests/data/autofill, see its SOURCES.md and EXPECTED.md): what each record
// gives, the identifiers recognised, not found, server errors, unreadable
// answers, time-outs, offline and Cancel.
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTest>

#include "TestConfig.h"
#include "autofill/Autofill.h"
#include "autofill/FoundText.h"
#include "autofill/Identifier.h"
#include "autofill/IsbnSource.h"
#include "autofill/PubMedSource.h"
#include "http/HttpFetcher.h"
#include "support/ReplayServer.h"

using namespace Qt::StringLiterals;

namespace {

// The macro has to expand to a string literal, because it is joined to "/autofill/" at compile
// time. Name is therefore relative to that directory, subdirectory included, such as
// "pmid/esummary_9ids.json".
QString Fixture(const QString& Name) {
    return QStringLiteral(CITOMAT_TEST_DATA_DIR "/autofill/") + Name;
}

QByteArray FixtureBytes(const QString& Name) {
    // Serve takes the body as bytes next to a status and a content type, so a recorded answer that
    // must go out under a particular type is read here instead of being named to ServeFile.
    QFile File(Fixture(Name));
    File.open(QIODevice::ReadOnly);
    return File.readAll();
}

// All four services share one base address, so only the path tells them apart: "/10..." is the
// resolver, "/works/..." Crossref, "/api/books" and "/isbn/" Open Library, "/entrez/..." the
// E-utilities. Contact keeps its default, which contactOnlyWhenSet relies on for its first lookup.
ServiceAddresses AddressesOf(const ReplayServer& Server) {
    ServiceAddresses A;
    A.DoiResolver = A.CrossrefApi = A.OpenLibraryApi = A.EutilsApi = Server.Base();
    return A;
}

// Names as "Last, First" or "[Whole]", joined by "; ".
QString NamesText(const QList<FoundName>& Names) {
    QStringList Parts;
    // Both arms are turned into QString explicitly so that the conditional has one type even if +
    // yields a string builder. A suffix has no part of its own here: "Hall, H. K., Jr." comes out
    // only if the suffix already stands within one of the two parts. An empty list gives an empty
    // string.
    for (const FoundName& N : Names)
        Parts.append(N.IsWhole() ? QString(u'[' + N.Whole + u']')
                                 : QString(N.Last + u", "_s + N.First));
    return Parts.join(u"; "_s);
}

// Each "label=value" of Facts holds in C; "label=" means no value.
void CheckFacts(const FoundCitation& C, const QStringList& Facts) {
    // Splits at the first "=" and keeps everything after it, so a value may itself contain "=".
    // For "url=" the expected text is empty, and since QString compares null and empty as equal, a
    // label that was not set passes.
    for (const QString& Fact : Facts) {
        const QString Label = Fact.section(u'=', 0, 0);
        const QString Expected = Fact.section(u'=', 1);
        // The label is printed first because QCOMPARE reports the expression and the two values,
        // not which fact was being checked, and leaves this function on a mismatch.
        if (C.Get(Label) != Expected)
            qWarning().noquote() << "label" << Label;
        QCOMPARE(C.Get(Label), Expected);
    }
}

// The cache is static and outlives each Autofill, so it is emptied first. Several rows ask for the
// same identifier while the server plays a different part, and a cached answer would hide that. A
// TimeoutMs of 0 leaves Autofill's own limit in place.
AutofillOutcome Lookup(const ReplayServer& Server, const QString& Text, int TimeoutMs = 0) {
    HttpFetcher::ClearCache();
    Autofill A(AddressesOf(Server));
    if (TimeoutMs > 0)
        A.SetTimeoutMs(TimeoutMs);
    return A.FindAndWait(Text);
}

} // namespace

// Qt Test runs the private slots in declared order and calls a slot once for each row of its
// "_data" namesake. The record and failure tests build a ReplayServer per row, register the paths,
// run Lookup and compare the outcome. The fetcher's cache is the state that could leak between
// them. The identifier, tidying and JSON tests call the parsing code directly and need no server.
class TestAutofill : public QObject {
    Q_OBJECT

private slots:
    void identifier_data();
    void identifier();
    void doiRecords_data();
    void doiRecords();
    void pubmedRecords_data();
    void pubmedRecords();
    void isbnRecords_data();
    void isbnRecords();
    void failures_data();
    void failures();
    void offlineAndCancel();
    void contactOnlyWhenSet();
    void tidying_data();
    void tidying();
    void jsonRoundTrip();
};

// Values must be streamed in the order the columns are added. The kind travels as an int, and
// identifier() casts the parsed kind to match.
void TestAutofill::identifier_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("value");
    QTest::newRow("bare DOI") << u"10.1038/ng.3834"_s << int(Identifier::Doi)
                              << u"10.1038/ng.3834"_s;
    QTest::newRow("doi: prefix") << u"doi:10.1038/ng.3834"_s << int(Identifier::Doi)
                                 << u"10.1038/ng.3834"_s;
    // The value is the decoded form: %2F becomes the slash between prefix and suffix.
    QTest::newRow("https doi.org, encoded slash")
        << u"https://doi.org/10.1126%2Fscience.169.3946.635"_s << int(Identifier::Doi)
        << u"10.1126/science.169.3946.635"_s;
    // The blanks around the address are part of the case: they must be trimmed before the host is
    // recognised.
    QTest::newRow("http dx.doi.org") << u" http://dx.doi.org/10.1017/9781108348843 "_s
                                     << int(Identifier::Doi) << u"10.1017/9781108348843"_s;
    // Only the escapes change: %3C and %3E become < and >, while the brackets, colons and
    // semicolon of the suffix are kept as they stand.
    QTest::newRow("www.doi.org, escaped")
        << u"https://www.doi.org/10.1002/(SICI)1097-4636(199707)36:1%3C1::AID-JBM1%3E3.0.CO;2-H"_s
        << int(Identifier::Doi) << u"10.1002/(SICI)1097-4636(199707)36:1<1::AID-JBM1>3.0.CO;2-H"_s;
    // Two digits after "10." are too few here; the accepted DOIs in this table have at least four.
    QTest::newRow("not a DOI") << u"10.12/x"_s << int(Identifier::None) << QString();
    // The check digit holds: with weights 1 and 3 in turn, the first twelve digits give 79, and
    // the final 1 makes 80, a multiple of ten. The hyphens are dropped from the value.
    QTest::newRow("ISBN-13 with hyphens")
        << u"978-0-316-03057-1"_s << int(Identifier::Isbn) << u"9780316030571"_s;
    QTest::newRow("ISBN prefix, spaces")
        << u"ISBN 978 0 316 38731 6"_s << int(Identifier::Isbn) << u"9780316387316"_s;
    // A final x stands for ten and is raised to a capital. With weights 10 down to 1 the sum is
    // 187, which is 11 times 17.
    QTest::newRow("ISBN-10 with X") << u"046503912x"_s << int(Identifier::Isbn) << u"046503912X"_s;
    QTest::newRow("ISBN-10 digits") << u"0316030570"_s << int(Identifier::Isbn) << u"0316030570"_s;
    // One more than the right digit: the weighted sum becomes 81, not a multiple of ten, so
    // nothing is recognised.
    QTest::newRow("wrong check digit")
        << u"978-0-316-03057-2"_s << int(Identifier::None) << QString();
    // The same digits ending in 0 sum to 121, or 11 times 11. Ending in 1 they give 122, and the
    // ISBN prefix does not rescue them.
    QTest::newRow("ISBN prefix, wrong digit")
        << u"ISBN 0316030571"_s << int(Identifier::None) << QString();
    // The weighted sum is 210, which leaves 1 when divided by 11. A failed ISBN-10 must not fall
    // through to being read as a PMID, although it consists of digits only.
    QTest::newRow("ten digits, not an ISBN")
        << u"1234567890"_s << int(Identifier::None) << QString();
    QTest::newRow("PMID digits") << u"22323294"_s << int(Identifier::Pmid) << u"22323294"_s;
    QTest::newRow("PMID prefix") << u"PMID 22323294"_s << int(Identifier::Pmid) << u"22323294"_s;
    // With the prefix a single digit is enough.
    QTest::newRow("pmid:") << u"pmid:9"_s << int(Identifier::Pmid) << u"9"_s;
    // The letter beyond ASCII must come back as typed, not percent-encoded.
    QTest::newRow("address with letters beyond ASCII")
        << u"https://de.wikipedia.org/wiki/Bär"_s << int(Identifier::WebAddress)
        << u"https://de.wikipedia.org/wiki/Bär"_s;
    QTest::newRow("web address") << u"https://example.org/a?b=c"_s << int(Identifier::WebAddress)
                                 << u"https://example.org/a?b=c"_s;
    // Having a scheme is not enough to count as a web address: a local file is turned down.
    QTest::newRow("file address") << u"file:///etc/passwd"_s << int(Identifier::None) << QString();
    QTest::newRow("words") << u"the great gatsby"_s << int(Identifier::None) << QString();
    // Blank input counts as unrecognised too, so the test expects a problem text for it as well.
    QTest::newRow("empty") << u"  "_s << int(Identifier::None) << QString();
}

void TestAutofill::identifier() {
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, value);
    const Identifier Id = Identifier::Parse(text);
    QCOMPARE(int(Id.Kind), kind);
    QCOMPARE(Id.Value, value);
    // Ties the two results together: a problem text is there exactly when no kind was recognised.
    // A recognised identifier with a leftover problem fails just as a silent refusal does.
    QCOMPARE(Id.Problem.isEmpty(), kind != Identifier::None);
}

void TestAutofill::doiRecords_data() {
    QTest::addColumn<QString>("doi");
    QTest::addColumn<QString>("file"); // served by Crossref, or "csl:" by the resolver
    QTest::addColumn<QString>("kind");
    // This is the full count, needed because the names column is compared only as the beginning of
    // the list. Together they catch lost or added authors without spelling out all 28.
    QTest::addColumn<int>("authors");
    QTest::addColumn<QString>("names"); // the first names, in order
    QTest::addColumn<QStringList>("facts");

    // The organisation is one whole name, shown in square brackets, and keeps both its first place
    // and its no-break space. The month-only date stays "2018-04" with no day made up, and "url="
    // and "pages=" require that nothing was filled in.
    QTest::newRow("journal, 28 authors, organisation first")
        << u"10.2903/j.efsa.2018.5239"_s << u"crossref_10.2903-j.efsa.2018.5239.json"_s
        << u"journal"_s << 28
        << u"[EFSA Panel\u00a0on Food Additives and Nutrient Sources added to Food (ANS)]; "
           u"Younes, Maged; Aggett, Peter"_s
        << QStringList{u"title=Scientific opinion on the safety of green tea catechins"_s,
                       u"journal=EFSA Journal"_s,
                       u"date=2018-04"_s,
                       u"volume=16"_s,
                       u"issue=4"_s,
                       u"publisher=Wiley"_s,
                       u"issn=1831-4732"_s,
                       u"doi=10.2903/j.efsa.2018.5239"_s,
                       u"url="_s,
                       u"pages="_s};
    // A group author must keep its place between two people, not be moved to either end of the
    // list. The page range is expected with an en dash.
    QTest::newRow("journal, group author second")
        << u"10.1038/ng.3834"_s << u"crossref_10.1038-ng.3834.json"_s << u"journal"_s << 14
        << u"Chiang, Colby; [GTEx Consortium]; Scott, Alexandra J"_s
        << QStringList{u"title=The impact of structural variation on human gene expression"_s,
                       u"journal=Nature Genetics"_s,
                       u"date=2017-04-03"_s,
                       u"volume=49"_s,
                       u"issue=5"_s,
                       u"pages=692\u2013699"_s,
                       u"publisher=Springer Science and Business Media LLC"_s,
                       u"language=en"_s,
                       u"issn=1061-4036"_s};
    QTest::newRow("monograph") << u"10.1017/9781108348843"_s
                               << u"crossref_10.1017-9781108348843.json"_s << u"book"_s << 1
                               << u"Leung, Vincent S."_s
                               << QStringList{u"title=The Politics of the Past in Early China"_s,
                                              u"date=2019-07-01"_s,
                                              u"publisher=Cambridge University Press"_s,
                                              u"isbn=9781108425728"_s,
                                              u"location="_s,
                                              u"series="_s};
    // For a part of a book, title is the containing book and chapter is the part that the DOI
    // names. The kind is therefore "book", as it is for the conference paper below.
    QTest::newRow("book chapter") << u"10.1007/978-3-662-46370-3_13"_s
                                  << u"crossref_10.1007-978-3-662-46370-3_13.json"_s << u"book"_s
                                  << 2 << u"Diercks, Ronald L.; Ludvigsen, Tom Clement"_s
                                  << QStringList{
                                         u"title=Shoulder Stiffness"_s,
                                         u"chapter=Clinical Symptoms and Physical Examinations"_s,
                                         u"date=2015"_s,
                                         u"pages=155\u2013158"_s,
                                         u"publisher=Springer Berlin Heidelberg"_s,
                                         u"location=Berlin, Heidelberg"_s,
                                         u"isbn=9783662463697"_s};
    QTest::newRow("conference paper")
        << u"10.1109/iccv.2007.4408927"_s << u"crossref_10.1109-iccv.2007.4408927.json"_s
        << u"book"_s << 2 << u"Sinop, Ali Kemal; Grady, Leo"_s
        << QStringList{u"title=2007 IEEE 11th International Conference on Computer Vision"_s,
                       u"chapter=A Seeded Image Segmentation Framework Unifying Graph Cuts And "
                       u"Random Walker Which Yields A New Algorithm"_s,
                       u"date=2007"_s, u"pages=1\u20138"_s, u"publisher=IEEE"_s};
    // A missing date stays empty instead of being filled from some other field. The archive goes
    // to booktitle, and publisher is expected to be empty.
    QTest::newRow("dataset, no date")
        << u"10.2737/rds-2018-0001"_s << u"crossref_10.2737-rds-2018-0001.json"_s << u"web"_s << 4
        << u"Ribic, Christine A.; Pietz, Pamela J."_s
        << QStringList{u"title=Fledging times of grassland birds"_s,
                       u"booktitle=Forest Service Research Data Archive"_s,
                       u"publisher="_s,
                       u"date="_s,
                       u"location=Fort Collins, CO"_s,
                       u"doi=10.2737/rds-2018-0001"_s};
    // What follows the colon is expected inside title here, whereas the redirect row below expects
    // its second title under the subtitle label.
    QTest::newRow("German article, subtitle")
        << u"10.1007/s00120-007-1345-2"_s << u"crossref_10.1007-s00120-007-1345-2.json"_s
        << u"journal"_s << 1 << u"Lehsnau, M."_s
        << QStringList{u"title=Penisverletzung durch eine Moulinette: Folge einer "
                       u"autoerotischen Selbstverstümmelung"_s,
                       u"journal=Der Urologe"_s,
                       u"date=2007-07"_s,
                       u"pages=776\u2013779"_s,
                       u"language=de"_s,
                       u"issn=0340-2592"_s};
    QTest::newRow("markup escaped twice, preprint")
        << u"10.5194/cp-2020-95"_s << u"crossref_10.5194-cp-2020-95.json"_s << u"journal"_s << 6
        << u"Shao, Jun; Stott, Lowell D"_s
        << QStringList{u"title=The Atmospheric Bridge Communicated the \u03b413C Decline during "
                       u"the Last Deglaciation to the Global Upper Ocean"_s,
                       u"date=2020-07-28"_s, u"publisher=Copernicus GmbH"_s};
    // An empty names value matches any list, so the count of 0 is what proves that the editors
    // were not taken for authors. The editors themselves are compared in doiRecords, under this
    // DOI.
    QTest::newRow("editors only, et al.")
        << u"10.2973/odp.proc.ir.180.2000"_s << u"crossref_10.2973-odp.proc.ir.180.2000.json"_s
        << u"book"_s << 0 << QString()
        << QStringList{u"title=Proceedings of the Ocean Drilling Program, 180 Initial Reports"_s,
                       u"series=Proceedings of the Ocean Drilling Program"_s, u"date=2000-02-04"_s,
                       u"publisher=Ocean Drilling Program"_s};
    QTest::newRow("CSL-JSON after the resolver's redirect")
        << u"10.1126/science.169.3946.635"_s << u"redirect"_s << u"journal"_s << 1
        << u"Frank, Henry S."_s
        << QStringList{u"title=The Structure of Ordinary Water"_s,
                       u"subtitle=New data and interpretations are yielding new insights into "
                       u"this fascinating substance."_s,
                       u"journal=Science"_s,
                       u"date=1970-08-14"_s,
                       u"volume=169"_s,
                       u"issue=3946"_s,
                       u"pages=635\u2013641"_s,
                       u"issn=0036-8075"_s,
                       u"language=en"_s};
    // The suffix goes last, after the initials.
    QTest::newRow("CSL-JSON, footnote and suffix")
        << u"10.1021/ja01577a030"_s << u"csl:csl_10.1021-ja01577a030.reserialized.json"_s
        << u"journal"_s << 1 << u"Hall, H. K., Jr."_s
        << QStringList{u"title=Correlation of the Base Strengths of Amines"_s,
                       u"journal=Journal of the American Chemical Society"_s, u"date=1957-10"_s,
                       u"pages=5441\u20135444"_s};
    // The DOI is typed in capitals and served under that spelling; the later comparison ignores
    // case. Here the record also gives a url, which the first journal row requires to be empty.
    QTest::newRow("CSL-JSON from DataCite")
        << u"10.5281/ZENODO.8242099"_s << u"csl:csl_10.5281-zenodo.8242099.reserialized.json"_s
        << u"journal"_s << 2 << u"Willighagen, Lars; Puchkov, Vasily Georgievich"_s
        << QStringList{u"title=Shield bugs (nymphs)"_s, u"date=2023-08-12"_s, u"publisher=Zenodo"_s,
                       u"language=en"_s, u"url=https://zenodo.org/record/8242099"_s};
    QTest::newRow("CSL-JSON preprint, particle as given")
        << u"10.1101/2021.08.15.21262067"_s
        << u"csl:csl_10.1101-2021.08.15.21262067.reserialized.json"_s << u"journal"_s << 17
        << u"Canaday, David H.; Oyebanji, Oladayo A."_s
        << QStringList{u"journal=medRxiv"_s, u"date=2021-08-18"_s,
                       u"publisher=Cold Spring Harbor Laboratory"_s};
    // A blog post comes out under the "journal" kind, as the preprints above do.
    QTest::newRow("CSL-JSON blog post")
        << u"10.59350/hhtcn-zah03"_s << u"csl:csl_10.59350-hhtcn-zah03.reserialized.json"_s
        << u"journal"_s << 1 << u"Willighagen, Egon"_s
        << QStringList{u"title=The Bioclipse Workshop is in progress"_s, u"date=2006-11-01"_s,
                       u"publisher=Front Matter"_s};
}

// The file column decides how the server is set up: a redirect to CSL-JSON, CSL-JSON straight from
// the resolver, or a refusal there that sends the lookup on to Crossref. The checks after that are
// shared, apart from the origin, which must name the service that answered.
void TestAutofill::doiRecords() {
    QFETCH(QString, doi);
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(int, authors);
    QFETCH(QString, names);
    QFETCH(QStringList, facts);
    ReplayServer Server;
    const QByteArray Path = '/' + doi.toUtf8();
    if (file == u"redirect"_s) {
        // The resolver's recorded redirect, to this server instead of Crossref's.
        const QByteArray Target = "/v1/works/10.1126%2Fscience.169.3946.635/transform";
        // The Location is absolute and built from this server's own base, so following it never
        // leaves the machine. Its %2F stays encoded, and the target below is registered with the
        // very same bytes.
        Server.Serve(Path, 302, {}, "text/html;charset=utf-8",
                     {"Location: " + Server.Base().toUtf8() + Target});
        Server.ServeFile(Target, Fixture(u"doi/csl_10.1126-science.169.3946.635.json"_s));
    } else if (file.startsWith(u"csl:"_s)) {
        // The body is sent with the CSL content type given explicitly, as the resolver does when
        // it can honour the request.
        Server.Serve(Path, 200, FixtureBytes(u"doi/"_s + file.mid(4)),
                     "application/vnd.citationstyles.csl+json");
    } else {
        // The resolver cannot give CSL-JSON; the Crossref API answers.
        Server.Serve(Path, 406, "Not Acceptable", "text/plain");
        // Crossref's path is "/works" followed by the resolver's path, for example
        // "/works/10.1038/ng.3834", with the slash inside the DOI not encoded.
        Server.ServeFile("/works" + Path, Fixture(u"doi/"_s + file));
    }
    const AutofillOutcome Outcome = Lookup(Server, doi);
    // Checked first, because the comparisons below mean nothing unless a record was found.
    QCOMPARE(int(Outcome.Result), int(AutofillOutcome::Found));
    const FoundCitation& C = Outcome.Citation;
    QCOMPARE(KindName(C.Kind), kind);
    QCOMPARE(C.Authors.size(), authors);
    // A plain QVERIFY would say only that the condition was false; the message shows the names
    // that were really found.
    QVERIFY2(NamesText(C.Authors).startsWith(names), qPrintable(NamesText(C.Authors)));
    // DOIs are case-insensitive, and a record may spell its DOI differently from the text that was
    // looked up.
    QCOMPARE(C.Get(u"doi"_s).toLower(), doi.toLower());
    CheckFacts(C, facts);
    // The one row with editors and no authors, so they are checked here rather than through a
    // column that would be empty elsewhere.
    if (doi == u"10.2973/odp.proc.ir.180.2000"_s) {
        QCOMPARE(NamesText(C.Editors), u"Taylor, B.; Huchon, P.; Klaus, A."_s);
        QVERIFY(C.EditorsEtAl);
    }
    // The first request is the one to the resolver, and it must ask for CSL-JSON there, since the
    // same address gives other forms to other clients. The request is lowered before the search
    // because header names are case-insensitive.
    if (file.startsWith(u"csl:"_s) || file == u"redirect"_s) {
        QCOMPARE(C.OriginOf(u"doi"_s), u"CSL-JSON: DOI"_s);
        QVERIFY(Server.Requests.first().toLower().contains(
            "accept: application/vnd.citationstyles.csl+json"));
    } else {
        QCOMPARE(C.OriginOf(u"doi"_s), u"Crossref: DOI"_s);
    }
}

void TestAutofill::pubmedRecords_data() {
    QTest::addColumn<QString>("pmid");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QStringList>("facts");
    // Initials are spaced and dotted, and the pmc value is the bare number without its letters.
    QTest::newRow("single record")
        << u"22323294"_s << u"pmid/esummary_22323294.json"_s
        << u"Ydenberg, C. A.; Stein, R. A.; Rose, M. D."_s
        << QStringList{u"title=Cdc42p and Fus2p act together late in yeast cell fusion"_s,
                       u"journal=Molecular Biology of the Cell"_s,
                       u"date=2012-04"_s,
                       u"volume=23"_s,
                       u"issue=7"_s,
                       u"pages=1208\u20131218"_s,
                       u"issn=1059-1524"_s,
                       u"doi=10.1091/mbc.E11-08-0723"_s,
                       u"pmid=22323294"_s,
                       u"pmc=3315798"_s,
                       u"language=en"_s};
    // The served file holds several records, so the right one has to be picked by its id. The
    // missing issue stays empty, and a single page, "7202", is not turned into a range.
    QTest::newRow("picked from nine, no issue, no ISSN")
        << u"25995115"_s << u"pmid/esummary_9ids.json"_s
        << u"Jansen, S.; Collins, A.; Chin, S. M."_s
        << QStringList{u"journal=Nature Communications"_s,
                       u"date=2015-05-21"_s,
                       u"volume=6"_s,
                       u"issue="_s,
                       u"pages=7202"_s,
                       u"issn=2041-1723"_s,
                       u"doi=10.1038/ncomms8202"_s};
    QTest::newRow("place and abbreviation dropped from the journal")
        << u"23727094"_s << u"pmid/esummary_9ids.json"_s << u"Ydenberg, C. A.; Padrick, S. B."_s
        << QStringList{u"title=GMF severs actin-Arp2/3 complex branch junctions by a "
                       u"cofilin-like mechanism"_s,
                       u"journal=Current Biology"_s, u"date=2013-06-17"_s,
                       u"pages=1037\u20131045"_s};
    // Only the year is known, so the date is "2008" with no month added. The test expects the
    // journal kind even for a book series.
    QTest::newRow("book series as a journal, year only")
        << u"18979235"_s << u"pmid/esummary_9ids.json"_s << u"Ydenberg, C. A.; Rose, M. D."_s
        << QStringList{u"journal=Methods in Molecular Biology"_s, u"date=2008"_s, u"volume=475"_s,
                       u"pages=3\u201320"_s};
    // The text after the colon remains part of title.
    QTest::newRow("title with a colon, The Journal of")
        << u"22002930"_s << u"pmid/esummary_9ids.json"_s << u"Ydenberg, C. A."_s
        << QStringList{u"title=Cease-fire at the leading edge: new perspectives on actin "
                       u"filament branching, debranching, and cross-linking"_s,
                       u"journal=Cytoskeleton"_s, u"date=2011-11"_s, u"pages=596\u2013602"_s};
    // Guards the other side of journal tidying: here the leading "The" and the capitals belong to
    // the name and must survive.
    QTest::newRow("The Journal of Cell Biology")
        << u"19188495"_s << u"pmid/esummary_9ids.json"_s << u"Ydenberg, C. A.; Rose, M. D."_s
        << QStringList{u"journal=The Journal of Cell Biology"_s, u"date=2009-02-09"_s,
                       u"pages=409\u2013422"_s, u"issn=0021-9525"_s};
}

void TestAutofill::pubmedRecords() {
    QFETCH(QString, pmid);
    QFETCH(QString, file);
    QFETCH(QString, names);
    QFETCH(QStringList, facts);
    ReplayServer Server;
    // The registered path includes the whole query, so the order of the parameters matters as much
    // as their values.
    Server.ServeFile("/entrez/eutils/esummary.fcgi?db=pubmed&id=" + pmid.toUtf8() + "&retmode=json",
                     Fixture(file));
    // The prefix settles the kind, so this test does not depend on how bare digits are read;
    // failures() covers those.
    const AutofillOutcome Outcome = Lookup(Server, u"PMID "_s + pmid);
    QCOMPARE(int(Outcome.Result), int(AutofillOutcome::Found));
    QCOMPARE(Outcome.Citation.Kind, ckJournal);
    QVERIFY2(NamesText(Outcome.Citation.Authors).startsWith(names),
             qPrintable(NamesText(Outcome.Citation.Authors)));
    CheckFacts(Outcome.Citation, facts);
}

void TestAutofill::isbnRecords_data() {
    QTest::addColumn<QString>("isbn");
    QTest::addColumn<QString>("books");   // the Books API answer, empty: not served (404)
    QTest::addColumn<QString>("edition"); // the edition record, empty: not served
    QTest::addColumn<QString>("names");
    QTest::addColumn<QStringList>("facts");
    // The record's number of pages goes to totalpages. The pages label is for a cited range and
    // must stay empty. The edition record is not served, which must not spoil what the Books API
    // gave.
    QTest::newRow("Books API only")
        << u"9780316030571"_s
        << u"isbn/openlibrary_api-books_jscmd-data_9780316030571.reformatted.json"_s << QString()
        << u"Banks, Iain M."_s
        << QStringList{u"title=Use of Weapons"_s, u"date=2008-07-28"_s, u"publisher=Orbit"_s,
                       u"totalpages=480"_s,       u"pages="_s,          u"isbn=9780316030571"_s};
    // The author is expected in "Last, First" form although the source is a statement of
    // responsibility, which NamesOfStatement takes apart. The publisher is expected to be empty.
    QTest::newRow("edition record, author from the statement")
        << u"9780316387316"_s << QString()
        << u"isbn/openlibrary_isbn_9780316387316.reserialized.json"_s << u"Abercrombie, Joe"_s
        << QStringList{u"title=The blade itself"_s,
                       u"edition=First Orbit"_s,
                       u"series=First law trilogy -- book one"_s,
                       u"date=2015"_s,
                       u"publisher="_s,
                       u"totalpages=542"_s,
                       u"language=en"_s,
                       u"oclc=908838780"_s,
                       u"isbn=9780316387316"_s};
    // The names are compared in full for ISBNs, so a translator slipping in as a second author
    // would fail this row. The ten-digit ISBN is kept as typed, not converted to thirteen digits.
    QTest::newRow("Danish edition, translator left out")
        << u"8790136292"_s << QString() << u"works"_s << u"Gibson, William"_s
        << QStringList{u"title=Neuromantiker: roman"_s,
                       u"language=da"_s,
                       u"publisher=Per Kof"_s,
                       u"location=Copenhagen"_s,
                       u"date=1995"_s,
                       u"totalpages=322"_s,
                       u"edition=2. udg./1. opl."_s,
                       u"series=Cyberspace trilogien"_s,
                       u"isbn=8790136292"_s};
    // The edition text is kept in the book's own language, while language is given as a two-letter
    // code.
    QTest::newRow("German edition")
        << u"3453313895"_s << QString() << u"works"_s << u"Gibson, William"_s
        << QStringList{u"title=Neuromancer: Science Fiction Roman"_s, u"language=de"_s,
                       u"location=München"_s, u"date=1989"_s, u"edition=3. Aufl."_s};
    // The language and publisher are still required when the record yields no edition text.
    QTest::newRow("French edition")
        << u"2277223255"_s << QString() << u"works"_s << u"Gibson, William"_s
        << QStringList{u"title=Neuromancien"_s, u"language=fr"_s, u"publisher=Éditions J'ai lu"_s,
                       u"date=1988"_s, u"edition="_s};
    QTest::newRow("Spanish edition")
        << u"8445072897"_s << QString() << u"works"_s << u"Gibson, William"_s
        << QStringList{u"title=Neuromante"_s, u"language=es"_s, u"publisher=Minotauro"_s,
                       u"edition=1a ed. en bolsillo."_s};
    // This record is reached only if the redirect is followed, so the title alone already proves
    // that step.
    QTest::newRow("edition record through a redirect")
        << u"9780743273565"_s << QString() << u"redirect"_s << u"Fitzgerald, F. Scott"_s
        << QStringList{u"title=The Great Gatsby"_s, u"date=2004"_s,
                       u"publisher=Scribner"_s,     u"location=New York, New York, USA"_s,
                       u"totalpages=180"_s,         u"language=en"_s};
}

void TestAutofill::isbnRecords() {
    QFETCH(QString, isbn);
    QFETCH(QString, books);
    QFETCH(QString, edition);
    QFETCH(QString, names);
    QFETCH(QStringList, facts);
    ReplayServer Server;
    const QByteArray Books = "/api/books?bibkeys=ISBN:" + isbn.toUtf8() + "&format=json&jscmd=data";
    // An empty books column still gets a successful answer, only with no entries. The rows with
    // just an edition record thus show that the lookup goes on after it.
    if (books.isEmpty())
        Server.Serve(Books, 200, "{}", "application/json"); // the API's "not known"
    else
        Server.ServeFile(Books, Fixture(books));
    const QByteArray Edition = "/isbn/" + isbn.toUtf8() + ".json";
    if (edition == u"redirect"_s) {
        // Open Library answers /isbn/ with a redirect to the edition's record.
        Server.Serve(Edition, 302, {}, {}, {"Location: /books/OL23109860M.json"});
        // Unlike the DOI redirect, this Location has no host, so it must be resolved against the
        // server that sent it before this path is asked for.
        Server.ServeFile("/books/OL23109860M.json",
                         Fixture(u"isbn/openlibrary_books_OL23109860M.json"_s));
    } else if (edition == u"works"_s) {
        // The edition's record as it stands among the recorded editions of its work.
        QFile Works(Fixture(u"isbn/openlibrary_works_OL27258W_editions.reformatted.json"_s));
        // QVERIFY leaves the whole test at this point, since it stands in the slot itself and not
        // in a helper.
        QVERIFY(Works.open(QIODevice::ReadOnly));
        const QJsonArray Entries =
            QJsonDocument::fromJson(Works.readAll()).object().value(u"entries"_s).toArray();
        // Entries are matched on "isbn_10", so rows using "works" need a ten-digit ISBN. The
        // matching entry is served alone, as if it were the whole answer; with no match the path
        // stays unserved.
        for (const QJsonValue& Entry : Entries)
            if (Entry.toObject().value(u"isbn_10"_s).toArray().contains(isbn))
                Server.Serve(Edition, 200, QJsonDocument(Entry.toObject()).toJson(),
                             "application/json");
    } else if (!edition.isEmpty()) {
        Server.ServeFile(Edition, Fixture(edition));
    }
    const AutofillOutcome Outcome = Lookup(Server, isbn);
    QCOMPARE(int(Outcome.Result), int(AutofillOutcome::Found));
    QCOMPARE(Outcome.Citation.Kind, ckBook);
    // Compares the whole list, where the DOI and PubMed tests compare only its beginning.
    QCOMPARE(NamesText(Outcome.Citation.Authors), names);
    CheckFacts(Outcome.Citation, facts);
}

// The rows keep four outcomes apart: a service that does not know the identifier, one that breaks
// or sends unreadable data, one that never answers, and text refused for its check digit. Telling
// a user "not found" when a server was down would be wrong, hence NotFound and Failed are
// separate.
void TestAutofill::failures_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("serve"); // how the services answer
    QTest::addColumn<int>("result");
    QTest::newRow("DOI unknown to both (recorded 404s)")
        << u"10.7554/elife.01567x"_s << u"doi-404"_s << int(AutofillOutcome::NotFound);
    QTest::newRow("DOI: resolver 404 page, Crossref text 404")
        << u"10.1126/foo"_s << u"doi-404-html"_s << int(AutofillOutcome::NotFound);
    QTest::newRow("DOI: 500 from both")
        << u"10.1038/ng.3834"_s << u"500"_s << int(AutofillOutcome::Failed);
    QTest::newRow("DOI: malformed JSON")
        << u"10.1038/ng.3834"_s << u"malformed"_s << int(AutofillOutcome::Failed);
    QTest::newRow("DOI: no answer")
        << u"10.1038/ng.3834"_s << u"silent"_s << int(AutofillOutcome::TimedOut);
    QTest::newRow("ISBN unknown to both")
        << u"9780316030571"_s << u"isbn-unknown"_s << int(AutofillOutcome::NotFound);
    QTest::newRow("ISBN: 500 from both")
        << u"9780316030571"_s << u"500"_s << int(AutofillOutcome::Failed);
    QTest::newRow("PMID unknown") << u"99999999"_s << u"pmid-unknown"_s
                                  << int(AutofillOutcome::NotFound);
    QTest::newRow("PMID: malformed JSON")
        << u"22323294"_s << u"malformed"_s << int(AutofillOutcome::Failed);
    QTest::newRow("PMID: no answer")
        << u"22323294"_s << u"silent"_s << int(AutofillOutcome::TimedOut);
    // An empty serve value marks the row in which the text itself is at fault. Its outcome is
    // Failed, not NotFound, and its message is checked differently below.
    QTest::newRow("invalid identifier")
        << u"978-0-316-03057-2"_s << QString() << int(AutofillOutcome::Failed);
}

void TestAutofill::failures() {
    QFETCH(QString, text);
    QFETCH(QString, serve);
    QFETCH(int, result);
    ReplayServer Server;
    // The first two paths belong to one DOI, the next two to one ISBN and the last to one PMID.
    // The order matters: the "isbn-unknown" branch picks the Books API by its index, 2.
    const QList<QByteArray> Paths{
        "/10.1038/ng.3834", "/works/10.1038/ng.3834",
        "/api/books?bibkeys=ISBN:9780316030571&format=json&jscmd=data", "/isbn/9780316030571.json",
        "/entrez/eutils/esummary.fcgi?db=pubmed&id=22323294&retmode=json"};
    // The three general modes apply to all services at once, and the row's text decides which are
    // asked. Other modes pass through without registering anything here and get their own paths
    // below.
    for (const QByteArray& Path : Paths) {
        if (serve == u"500"_s)
            Server.Serve(Path, 500, "Internal Server Error", "text/plain");
        else if (serve == u"malformed"_s)
            Server.Serve(Path, 200, "{\"message\": {\"title\": [", "application/json");
        else if (serve == u"silent"_s)
            Server.ServeSilently(Path);
    }
    // Only Crossref's answer is registered, so the resolver's path is left to the server's
    // treatment of unknown paths.
    if (serve == u"doi-404"_s) {
        Server.ServeFile("/works/10.7554/elife.01567x",
                         Fixture(u"doi/crossref_notfound_10.7554-elife.01567x.json"_s));
    } else if (serve == u"doi-404-html"_s) {
        // The two services refuse in different formats, a web page and plain text. Neither may be
        // reported as unreadable data: the outcome must still be NotFound.
        Server.ServeFile("/10.1126/foo", Fixture(u"doi/doi-org_notfound_10.1126-foo.html"_s));
        Server.ServeFile("/works/10.1126/foo",
                         Fixture(u"doi/crossref_notfound_10.1371-notarealdoi.txt"_s));
    } else if (serve == u"isbn-unknown"_s) {
        // Not recorded: the Books API's {} and the edition record's 404.
        Server.Serve(Paths.at(2), 200, "{}", "application/json");
    } else if (serve == u"pmid-unknown"_s) {
        // Hand-made in esummary's form for an id it does not know.
        Server.Serve("/entrez/eutils/esummary.fcgi?db=pubmed&id=99999999&retmode=json", 200,
                     R"({"header":{"type":"esummary","version":"0.3"},"result":{"uids":)"
                     R"(["99999999"],"99999999":{"uid":"99999999","error":"cannot get )"
                     R"(document summary"}}})",
                     "application/json");
    }
    // The short limit keeps the "silent" rows quick. They end as TimedOut only because it runs
    // out.
    const AutofillOutcome Outcome = Lookup(Server, text, 800);
    QCOMPARE(int(Outcome.Result), result);
    // No failure may leave a half-filled citation behind.
    QVERIFY(Outcome.Citation.IsEmpty());
    const QString Message = Autofill::Message(Outcome, text);
    QVERIFY(!Message.isEmpty());
    // The message has to fit on one line, even when the service sent a whole page as its error.
    QVERIFY(!Message.contains(u'\n'));
    // When a service was involved the message names its host, so the user can see who failed. For
    // the invalid ISBN it points at the check digit instead.
    if (!serve.isEmpty())
        QVERIFY2(Message.contains(u"127.0.0.1"_s), qPrintable(Message));
    else
        QVERIFY(Message.contains(u"check digit"_s));
}

// No server answering: offline, told in plain words; Cancel answers before
// the call returns.
void TestAutofill::offlineAndCancel() {
    // Listening for a moment obtains a port that was free. The port must be read before close(),
    // because afterwards serverPort() gives 0. With nobody listening there, connections are
    // refused.
    QTcpServer Closed;
    Closed.listen(QHostAddress::LocalHost);
    ServiceAddresses A;
    A.DoiResolver = A.CrossrefApi = A.OpenLibraryApi = A.EutilsApi =
        u"http://127.0.0.1:%1"_s.arg(Closed.serverPort());
    Closed.close();
    // One text for each kind of identifier, so every source has to report being offline in the
    // same words. The message names the host without the port.
    for (const QString& Text : {u"10.1038/ng.3834"_s, u"0316030570"_s, u"22323294"_s}) {
        HttpFetcher::ClearCache();
        Autofill Lookup(A);
        const AutofillOutcome Outcome = Lookup.FindAndWait(Text);
        QCOMPARE(int(Outcome.Result), int(AutofillOutcome::Offline));
        QCOMPARE(Autofill::Message(Outcome, Text),
                 u"Cannot reach 127.0.0.1: the computer seems to be offline"_s);
    }

    // The silent server keeps the lookup pending, so Cancel meets it while it is still running.
    ReplayServer Server;
    Server.ServeSilently("/10.1038/ng.3834");
    Autofill Lookup(AddressesOf(Server));
    QList<int> Results;
    // Outcomes are collected in a list rather than a flag, so a second Finished signal would show
    // up in the comparison below.
    connect(&Lookup, &Autofill::Finished, this,
            [&](const AutofillOutcome& Outcome) { Results.append(Outcome.Result); });
    // Start only begins the work and returns. The object must already count as busy before any
    // event is processed.
    Lookup.Start(u"10.1038/ng.3834"_s);
    QVERIFY(Lookup.IsBusy());
    Lookup.Cancel();
    // No event loop runs between Cancel and this line, so the signal must have been sent from
    // within Cancel itself, exactly once.
    QCOMPARE(Results, QList<int>{AutofillOutcome::Cancelled});
    QVERIFY(!Lookup.IsBusy());
    // A new lookup after the cancelled one works as the first would.
    Server.ServeFile("/works/10.1038/ng.3834", Fixture(u"doi/crossref_10.1038-ng.3834.json"_s));
    Server.Serve("/10.1038/ng.3834", 406, "Not Acceptable", "text/plain");
    // This test works on its own Autofill, not through the helper that clears the cache, so it has
    // to do so itself before the second lookup.
    HttpFetcher::ClearCache();
    QCOMPARE(int(Lookup.FindAndWait(u"doi:10.1038/ng.3834"_s).Result), int(AutofillOutcome::Found));
}

// The contact address goes only where the user has set one.
void TestAutofill::contactOnlyWhenSet() {
    ReplayServer Server;
    // The address without contact details. The second one only adds parameters at its end, so both
    // forms are served and the recorded request shows which was used.
    const QByteArray Plain = "/entrez/eutils/esummary.fcgi?db=pubmed&id=22323294&retmode=json";
    Server.ServeFile(Plain, Fixture(u"pmid/esummary_22323294.json"_s));
    Server.ServeFile(Plain + "&tool=citomat&email=editor@example.org",
                     Fixture(u"pmid/esummary_22323294.json"_s));
    QCOMPARE(int(Lookup(Server, u"22323294"_s).Result), int(AutofillOutcome::Found));
    // Looks at the whole request, so neither the query nor a header may carry the address.
    QVERIFY(!Server.Requests.last().contains("example.org"));
    ServiceAddresses A = AddressesOf(Server);
    A.Contact = u"editor@example.org"_s;
    // The same PMID was fetched just above. Without this, a cached answer could stand in for the
    // request examined below.
    HttpFetcher::ClearCache();
    Autofill WithContact(A);
    QCOMPARE(int(WithContact.FindAndWait(u"22323294"_s).Result), int(AutofillOutcome::Found));
    const QByteArray Request = Server.Requests.last();
    QVERIFY2(Request.contains("&tool=citomat&email=editor@example.org"), Request.constData());
    QVERIFY(Request.toLower().contains("user-agent: citomat/"));
    // The closing bracket makes this check differ from the query check above: it finds the address
    // at the end of a bracketed part, as in a User-Agent comment, not in the request line.
    QVERIFY(Request.contains("editor@example.org)"));
}

void TestAutofill::tidying_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    // Tags vanish without leaving a space of their own, and each run of blanks, a line break
    // included, shrinks to one space.
    QTest::newRow("title tags") << u"title"_s << u"The <i>lac</i>  operon\n in <b>E. coli</b>"_s
                                << u"The lac operon in E. coli"_s;
    // Covers the three ways to write an entity: by name, by decimal number (8211 is U+2013, the en
    // dash) and by hexadecimal number (27 is the apostrophe).
    QTest::newRow("title entity") << u"title"_s
                                  << u"Smith &amp; Wesson &#8211; a &#x27;story&#x27;"_s
                                  << u"Smith & Wesson \u2013 a 'story'"_s;
    // A "<" followed by a blank opens no tag, so the text up to the ">" must not be removed.
    QTest::newRow("title not a tag")
        << u"title"_s << u"When a < b and c > d"_s << u"When a < b and c > d"_s;
    // The particle moves with the last name, so "van" leads the result. The next row requires the
    // same of two particles in a row.
    QTest::newRow("name with particle")
        << u"name"_s << u"Ludwig van Beethoven"_s << u"van Beethoven, Ludwig"_s;
    QTest::newRow("name with two particles")
        << u"name"_s << u"Charles de la Vallée"_s << u"de la Vallée, Charles"_s;
    // "Jr." must not be mistaken for the last name: it is set aside, "King" is taken, and the
    // suffix returns at the end.
    QTest::newRow("name with suffix")
        << u"name"_s << u"Martin Luther King Jr."_s << u"King, Martin Luther, Jr."_s;
    // A single word cannot be split, so it is kept as a whole name, hence the brackets.
    QTest::newRow("one word") << u"name"_s << u"Elba"_s << u"[Elba]"_s;
    // Only the part before the semicolon names the author; the translator after it is dropped.
    QTest::newRow("statement with translator")
        << u"statement"_s << u"William Gibson ; traduit de l'américain par Jean Bonnefoy."_s
        << u"Gibson, William"_s;
    // The leading "by" and the final full stop are not part of a name, and "and" separates two
    // people.
    QTest::newRow("statement of two")
        << u"statement"_s << u"by Jane Doe and John Smith."_s << u"Doe, Jane; Smith, John"_s;
    // In PubMed's form the initials come last and run together: "JH" becomes "J. H.", and all that
    // precedes it is the last name.
    QTest::newRow("PubMed name with particle")
        << u"pubmed"_s << u"van der Berg JH"_s << u"van der Berg, J. H."_s;
    QTest::newRow("PubMed name with suffix")
        << u"pubmed"_s << u"Smith J Jr"_s << u"Smith, J., Jr."_s;
    // The short end borrows the missing leading digits from the start: 61 after 349 becomes 361.
    QTest::newRow("pages abbreviated") << u"pages"_s << u"349-61"_s << u"349\u2013361"_s;
    // The letter is carried over as well, so 41 after D36 becomes D41.
    QTest::newRow("pages with letters") << u"pages"_s << u"D36-41"_s << u"D36\u2013D41"_s;
    // The part after the hyphen is no number, so the text is returned unchanged, hyphen included.
    QTest::newRow("pages not a range") << u"pages"_s << u"e1002-ff"_s << u"e1002-ff"_s;
}

void TestAutofill::tidying() {
    QFETCH(QString, what);
    QFETCH(QString, in);
    QFETCH(QString, out);
    // The what column selects the function under test, and the last branch takes "pages". Results
    // that are names go through NamesText, so every case can be compared as plain text.
    QString Got;
    if (what == u"title"_s)
        Got = CleanTitle(in);
    else if (what == u"name"_s)
        Got = NamesText({SplitDisplayName(in)});
    else if (what == u"statement"_s)
        Got = NamesText(IsbnSource::NamesOfStatement(in));
    else if (what == u"pubmed"_s)
        Got = NamesText({PubMedSource::NameOfAuthor(in)});
    else
        Got = PageRange(in);
    QCOMPARE(Got, out);
}

// What --json gives is read back as it was, order included.
void TestAutofill::jsonRoundTrip() {
    FoundCitation C;
    C.Kind = ckBook;
    C.Set(u"title"_s, u"Zeta"_s, u"Crossref: title"_s);
    C.Set(u"chapter"_s, u"Alpha"_s, u"Crossref: container-title"_s);
    // The first value given for a label wins: title must still be "Zeta" afterwards. This lets a
    // later source fill gaps without overwriting.
    C.Set(u"title"_s, u"ignored"_s, u"x"_s);
    // A value of blanks counts as none, so date stays unset.
    C.Set(u"date"_s, u"  "_s, u"x"_s);
    C.Authors = {FoundName{u"van Gogh"_s, u"Vincent"_s, {}}, FoundName{{}, {}, u"ACME"_s}};
    C.Editors = {FoundName{u"Doe"_s, u"J."_s, {}}};
    C.EditorsEtAl = true;
    // Authors are a list and not a labelled field, so their origin is added directly instead of
    // through Set.
    C.Origins.append({u"authors"_s, u"Crossref: author"_s});
    QCOMPARE(C.Get(u"title"_s), u"Zeta"_s);
    QCOMPARE(C.Get(u"date"_s), QString());
    // Goes through JSON text and back, not just through the object. QJsonObject sorts its keys,
    // which would put chapter before title, so the order in which the fields were set has to be
    // written in some other way to survive.
    const FoundCitation Back = FoundCitation::FromJson(
        QJsonDocument::fromJson(QJsonDocument(C.ToJson()).toJson()).object());
    QCOMPARE(Back.Kind, C.Kind);
    QCOMPARE(Back.Fields, C.Fields);
    QCOMPARE(Back.Authors, C.Authors);
    QCOMPARE(Back.Editors, C.Editors);
    QCOMPARE(Back.EditorsEtAl, true);
    // Origins must survive too, both one recorded by Set and one appended by hand.
    QCOMPARE(Back.OriginOf(u"chapter"_s), u"Crossref: container-title"_s);
    QCOMPARE(Back.OriginOf(u"authors"_s), u"Crossref: author"_s);
}

// The lookups need an event loop for their sockets, which QCoreApplication provides, but no
// display.
QTEST_GUILESS_MAIN(TestAutofill)
#include "tst_autofill.moc"
