// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// A web address filled from the page's own metadata, against a local server:
// recorded real pages of every kind of metadata, small made-up pages for the
// charset, entity and malformed-markup cases, and the fetch outcomes.
#include <QDir>
#include <QEventLoop>
#include <QTcpServer>
#include <QTest>

#include "TestConfig.h"
#include "autofill/PageMetadata.h"
#include "autofill/WebPageSource.h"
#include "http/HttpFetcher.h"
#include "support/ReplayServer.h"

using namespace Qt::StringLiterals;

namespace {

// Ends in a slash, so a file name can be appended directly.
QString FixtureDir() {
    return QStringLiteral(CITOMAT_TEST_DATA_DIR "/autofill/html/");
}

// The authors as "Last, First" or the whole name, joined by "; ".
QString AuthorsOf(const FoundCitation& C) {
    QStringList Names;
    for (const FoundName& N : C.Authors)
        Names << (N.IsWhole() ? N.Whole : N.Last + u", "_s + N.First);
    return Names.join(u"; "_s);
}

// Asks Source for Address and waits for its one answer.
AutofillOutcome Ask(WebPageSource& Source, const QString& Address) {
    // The connection is made before Start, because a source may answer while Start is still
    // running. In that case quit() has come before the loop began and would not end it, so the
    // loop is entered only while Answers is 0. There is no time limit here: the wait ends when the
    // source sends Finished.
    AutofillOutcome Outcome;
    int Answers = 0;
    QEventLoop Loop;
    const auto Link =
        QObject::connect(&Source, &AutofillSource::Finished, &Loop, [&](const AutofillOutcome& O) {
            Outcome = O;
            ++Answers;
            Loop.quit();
        });
    Identifier Id;
    Id.Kind = Identifier::WebAddress;
    Id.Value = Address;
    Source.Start(Id);
    if (Answers == 0)
        Loop.exec();
    // The handler writes to local variables by reference, so the connection must not outlive this
    // function.
    QObject::disconnect(Link);
    return Outcome;
}

} // namespace

class TestWebPageSource : public QObject {
    Q_OBJECT

private slots:
    // Each row starts its own server, but the cache outlives a single fetcher. Clearing it makes
    // every row fetch its page anew.
    void init() { HttpFetcher::ClearCache(); }
    void recordedPages_data();
    void recordedPages();
    void madePages_data();
    void madePages();
    void fetchOutcomes_data();
    void fetchOutcomes();
    void cancelThenAskAgain();
    void names_data();
    void names();
    void dates_data();
    void dates();
    void hostilePagesEnd_data();
    void hostilePagesEnd();
};

// Every recorded page, served at the path of its real address, with the facts
// a correct reading gives. Work is the kind's work label (web booktitle,
// journal journal, news work); Other lists further label=value facts.
void TestWebPageSource::recordedPages_data() {
    // An empty string in a column is a check too: the citation must then hold nothing for that
    // fact. The column kind holds the text that KindName gives.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("authors");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("doi");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("other");

    // The expected address is on arxiv.org although the page is served locally, so it must come
    // from the page and not from the address asked.
    QTest::newRow("arXiv: citation_* with Family, Given; first version's date")
        << u"cit_arxiv.org_abs_1706.03762.html"_s << u"/abs/1706.03762"_s << u"web"_s
        << u"Attention Is All You Need"_s
        << u"Vaswani, Ashish; Shazeer, Noam; Parmar, Niki; Uszkoreit, Jakob; Jones, Llion; "
           "Gomez, Aidan N.; Kaiser, Lukasz; Polosukhin, Illia"_s
        << u"2017-06-12"_s << u"arXiv.org"_s << QString() << u"en"_s
        << QStringList{u"arxiv=1706.03762"_s, u"url=https://arxiv.org/abs/1706.03762"_s};
    // The issue is kept as text and not forced into a number, and so is the page D36. Names given
    // as "Dennis A Benson" have to end up with the family name first, and the hyphen in
    // Karsch-Mizrachi does not split it.
    QTest::newRow("PMC: citation_* with Given Family, an issue in words")
        << u"cit_pmc.ncbi.nlm.nih.gov_PMC3531190.html"_s << u"/articles/PMC3531190/"_s
        << u"journal"_s << u"GenBank"_s
        << u"Benson, Dennis A; Cavanaugh, Mark; Clark, Karen; Karsch-Mizrachi, Ilene; "
           "Lipman, David J; Ostell, James; Sayers, Eric W"_s
        << u"2012-11-26"_s << u"Nucleic Acids Research"_s << u"10.1093/nar/gks1195"_s << u"en"_s
        << QStringList{u"volume=41"_s, u"issue=Database issue"_s, u"pages=D36"_s,
                       u"pmid=23193287"_s, u"via=PubMed Central (PMC)"_s};
    // Without author tags the author list stays empty, and the page still counts as a journal
    // article.
    QTest::newRow("ScienceDirect: citation_* without authors, unquoted attributes")
        << u"cit_sciencedirect.com_S2352485522001888.html"_s
        << u"/science/article/pii/S2352485522001888"_s << u"journal"_s
        << u"Genetic monitoring of the critically endangered leatherback turtle (Dermochelys "
           "coriacea) in the South West Atlantic"_s
        << QString() << u"2022-09-01"_s << u"Regional Studies in Marine Science"_s
        << u"10.1016/j.rsma.2022.102530"_s << u"en"_s
        << QStringList{u"volume=55"_s, u"pages=102530"_s, u"issn=2352-4855"_s,
                       u"publisher=Elsevier"_s};
    // The DOI is expected bare, starting at 10., without the resolver address in front of it.
    QTest::newRow("Upstream: citation_* before DC and JSON-LD, DOI given as an address")
        << u"cit_upstream.force11.org_welcome-to-upstream.html"_s << u"/welcome-to-upstream/"_s
        << u"journal"_s
        << u"Welcome to Upstream: the new space for scholarly community discussion on all "
           "things open"_s
        << u"Chodacki, John; Hendricks, Ginny; Ferguson, Christine; Fenner, Martin"_s
        << u"2021-11-22"_s << u"Upstream"_s << u"10.54900/rckn8ey-1fm76va-qsrnf"_s << u"en"_s
        << QStringList();
    QTest::newRow("Ars Technica: NewsArticle beside a @graph")
        << u"ld_arstechnica.com_youtube-changed-my-life.html"_s
        << u"/features/2017/06/youtube-changed-my-life-a-pair-of-original-videostars-ponder-a-"
           "life-lived-online/"_s
        << u"news"_s
        << u"More than a decade later, how do original YouTube stars feel about the site?"_s
        << u"Staff, Ars"_s << u"2017-06-11"_s << u"Ars Technica"_s << QString() << u"en"_s
        << QStringList();
    // A name of one word cannot be split into family and given name, so the author stays whole and
    // equals the name of the site.
    QTest::newRow("ORCID: @graph, author by @id, entity in a JSON string")
        << u"ld_info.orcid.org_orcid-2023-annual-report.html"_s << u"/orcid-2023-annual-report/"_s
        << u"web"_s << u"Now Available: ORCID’s 2023 Annual Report"_s << u"ORCID"_s
        << u"2024-03-12"_s << u"ORCID"_s << QString() << u"en"_s << QStringList();
    // The start of this file name is what makes recordedPages() set up the redirect; renaming the
    // file would drop that part of the test without a failure.
    QTest::newRow("Front Matter: reached through a relative redirect, DOI from og:url")
        << u"ld_blog.front-matter.de_eating-your-own-dog-food.html"_s
        << u"/posts/eating-your-own-dog-food/"_s << u"web"_s << u"Eating your own Dog Food"_s
        << u"Fenner, Martin"_s << u"2016-12-20"_s << u"Front Matter"_s
        << u"10.53731/r79vxn1-97aq74v-ag58n"_s << u"en"_s << QStringList();
    // The German quotation marks belong to the title and must survive the cleaning. A NewsArticle
    // gives the kind news, while the plain Article of the next row gives web.
    QTest::newRow("ComputerBase: German NewsArticle, quotation marks kept")
        << u"ld_computerbase.de_htc-touch.html"_s
        << u"/2007-06/htc-touch-bald-bei-o2-als-xda-nova/"_s << u"news"_s
        << u"HTC Touch: Bald bei o2 als „Xda Nova“"_s << u"Becker, Christoph"_s << u"2007-06-19"_s
        << u"ComputerBase"_s << QString() << u"de"_s << QStringList();
    QTest::newRow("Zeit: German Article, publisher by @id, author tag an address")
        << u"ld_zeit.de_zugverkehr.html"_s
        << u"/mobilitaet/2020-01/"
           "zugverkehr-christian-lindner-hochgeschwindigkeitsstrecke-eu-kommission"_s
        << u"web"_s << u"Zugverkehr: Im ICE von Frankfurt nach Barcelona"_s
        << u"Schwietering, Caspar"_s << u"2020-01-14"_s << u"ZEIT ONLINE"_s << QString() << u"de"_s
        << QStringList();
    // Two people joined by the Portuguese "e" are kept as one whole name, since splitting at the
    // last word would credit a single person called Portilho. The site and its publisher are
    // separate facts here.
    QTest::newRow("UOL: broken og:title, two people in one name, site from <title>")
        << u"ld_entretenimento.uol.com.br_gabriel-diniz.html"_s
        << u"/noticias/redacao/2019/05/27/"
           "gabriel-diniz-do-hit-jenifer-se-envolve-em-acidente-de-aviao-em-sergipe.html"_s
        << u"news"_s
        << u"Gabriel Diniz, do hit \"Jenifer\", morre em acidente de avião em Sergipe"_s
        << u"Felipe Branco Cruz e Osmar Portilho"_s << u"2019-05-27"_s << u"UOL Entretenimento"_s
        << QString() << u"pt"_s << QStringList{u"publisher=UOL"_s};
    // The date stands in the body, so the reader may not stop at the end of the head.
    QTest::newRow("ZDNet: og only, site suffix stripped, date in the body's microdata")
        << u"og_zdnet.com_agari.html"_s
        << u"/article/"
           "email-security-startup-agari-raises-22-million-to-help-enterprises-fight-phishing-"
           "attacks/"_s
        << u"web"_s
        << u"Email security startup Agari raises $22 million to help enterprises fight phishing "
           "attacks"_s
        << u"Gagliordi, Natalie"_s << u"2016-05-24"_s << u"ZDNet"_s << QString() << u"en"_s
        << QStringList();
    // Neither an author nor a date is expected: a company in the author tag gives no author, and a
    // missing date stays missing.
    QTest::newRow("Süddeutsche: og only, the company as author left out")
        << u"og_sueddeutsche.de_flixtrain.html"_s
        << u"/wirtschaft/bahn-flixbus-flixtrain-deutschlandtakt-fernverkehr-1.4445845"_s
        << u"news"_s << u"Flixbus attackiert Deutsche Bahn"_s << QString() << QString()
        << u"Süddeutsche.de"_s << QString() << u"de"_s << QStringList();
    QTest::newRow("Mediapart: og only, a pseudonym, the site's full name from <title>")
        << u"og_blogs.mediapart.fr_violences.html"_s
        << u"/elba/blog/260619/violences-policieres-bombe-retardement-mediatique"_s << u"news"_s
        << u"Violences policières: bombe à retardement médiatique"_s << u"Elba"_s << QString()
        << u"Le Club de Mediapart"_s << QString() << u"fr"_s << QStringList();
    // Title and site have the same name here, and removing the site's name from the title must not
    // leave the title empty.
    QTest::newRow("Milano Città Stato: a home page has no date")
        << u"og_milanocittastato.it_home.html"_s << u"/"_s << u"web"_s << u"Milano Città Stato"_s
        << QString() << QString() << u"Milano Città Stato"_s << QString() << u"it"_s
        << QStringList();
    // The query is part of the path the server listens on, so it has to be sent along unchanged.
    QTest::newRow("Sauvons l'Université: <title> only, site named by the host")
        << u"title_sauvonsluniversite.fr_article8532.html"_s << u"/spip.php?article8532"_s
        << u"web"_s << u"Décisions de l’AG Éducation IDF du mardi 10 septembre"_s << QString()
        << QString() << u"Sauvons l'Université !"_s << QString() << u"fr"_s << QStringList();
    // The last part of the address, awk-driven-iot, has the same words as the title. That tells
    // the title from the site name, although the site name stands first in the title tag.
    QTest::newRow("Anisse Astier: <title> only, site name first, title found by the address")
        << u"title_anisse.astier.eu_awk-driven-iot.html"_s << u"/awk-driven-iot.html"_s << u"web"_s
        << u"awk driven IoT"_s << u"Astier, Anisse"_s << QString()
        << u"Linux Engineer's random thoughts"_s << QString() << u"en"_s << QStringList();
}

void TestWebPageSource::recordedPages() {
    QFETCH(QString, file);
    QFETCH(QString, path);
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(QString, authors);
    QFETCH(QString, date);
    QFETCH(QString, work);
    QFETCH(QString, doi);
    QFETCH(QString, language);
    QFETCH(QStringList, other);

    ReplayServer Server;
    const QString File = FixtureDir() + file;
    // A file with recorded headers beside it is served through ServeFile; the others are sent as
    // plain text/html without a charset.
    if (QFile::exists(File + u".headers"_s)) {
        Server.ServeFile(path.toUtf8(), File);
    } else {
        // Saved pages carry no headers: the page's own bytes name the charset.
        QFile Page(File);
        QVERIFY(Page.open(QIODevice::ReadOnly));
        Server.Serve(path.toUtf8(), 200, Page.readAll(), "text/html");
    }
    // The recorded redirect that led to the page, with its relative Location.
    const bool Redirected = file.startsWith(u"ld_blog.front-matter.de"_s);
    // The chopped character is the slash at the end, so /posts/eating-your-own-dog-food answers
    // with a redirect to the same path with the slash.
    if (Redirected)
        Server.Serve(path.chopped(1).toUtf8(), 301, {}, {}, {"Location: " + path.toUtf8()});
    const QString Asked = Redirected ? path.chopped(1) : path;

    WebPageSource Source(ServiceAddresses{});
    const AutofillOutcome Outcome = Ask(Source, Server.Base() + Asked);
    QCOMPARE(int(Outcome.Result), int(AutofillOutcome::Found));
    const FoundCitation& C = Outcome.Citation;
    QCOMPARE(KindName(C.Kind), kind);
    QCOMPARE(C.Get(u"title"_s), title);
    QCOMPARE(AuthorsOf(C), authors);
    QCOMPARE(C.Get(u"date"_s), date);
    // The label under which the work is stored depends on the kind, so the column work can be
    // compared only through this choice.
    const QString WorkLabel = C.Kind == ckJournal ? u"journal"_s
                              : C.Kind == ckNews  ? u"work"_s
                                                  : u"booktitle"_s;
    QCOMPARE(C.Get(WorkLabel), work);
    QCOMPARE(C.Get(u"doi"_s), doi);
    QCOMPARE(C.Get(u"language"_s), language);
    // Split at the first equals sign only, so a value that itself contains one, such as an address
    // with a query, stays whole.
    for (const QString& Fact : other)
        QCOMPARE(C.Get(Fact.section(u'=', 0, 0)), Fact.section(u'=', 1));
    // A label that the kind does not have could not be placed later, so the source must not hand
    // one out.
    for (const auto& [Label, Value] : C.Fields)
        QVERIFY2(KindLabels(C.Kind).contains(Label), qPrintable(Label));
    // The source leaves the access date open; the writer fills it in from the day it is given.
    QVERIFY(C.Get(u"accessdate"_s).isEmpty());
    QVERIFY(!C.Get(u"url"_s).isEmpty());
    // Each value carries a note of where it was read, and for a page that note starts with "page:
    // ".
    QVERIFY(C.OriginOf(u"title"_s).startsWith(u"page: "_s));
}

// Small pages made for the cases the recorded ones lack, served as text/html
// without a charset unless the row gives a type.
void TestWebPageSource::madePages_data() {
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("authors");
    QTest::addColumn<QString>("date");

    // The bytes 84, 93 and 80 are quotation marks and the euro sign in Windows-1252 but control
    // characters in ISO 8859-1, so the two must not be confused. The literal is broken after \xed
    // because a hex escape takes in every hex digit that follows, and the next letter is an a.
    QTest::newRow("Windows-1252 declared only in a meta tag")
        << QByteArray("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                      "charset=windows-1252\"><title>Caf\xe9 \x84"
                      "na\xefve\x93 \x80</title>"
                      "<meta name=\"author\" content=\"Jos\xe9 Mar\xed"
                      "a van der Berg\">"
                      "</head><body></body></html>")
        << QByteArray("text/html") << u"Café „naïve“ €"_s << u"van der Berg, José María"_s
        << QString();
    // The charset is unquoted and comes in the second meta tag, so the search may not end at the
    // first one.
    QTest::newRow("KOI8-R declared in a meta tag")
        << QByteArray("<head><meta name=\"description\" content=\"x\">\n<meta charset=koi8-r>"
                      "<title>\xf0\xd2\xc9\xd7\xc5\xd4</title>")
        << QByteArray("text/html") << u"Привет"_s << QString() << QString();
    // If the header won, the two bytes of each é would be read as two characters. The mark itself
    // must not show up in the title.
    QTest::newRow("a byte-order mark before the header's charset")
        << QByteArray("\xEF\xBB\xBF<title>\xC3\xA9t\xC3\xA9</title>")
        << QByteArray("text/html; charset=iso-8859-1") << u"été"_s << QString() << QString();
    // The page claims Windows-1252, but its bytes are UTF-8 as the header says. Following the page
    // would turn the ü into two characters.
    QTest::newRow("the header's charset before the page's")
        << QByteArray("<meta charset=\"windows-1252\"><title>Gr\xc3\xbc\xc3\x9f"
                      "e</title>")
        << QByteArray("text/html; charset=UTF-8") << u"Grüße"_s << QString() << QString();
    // The byte df starts a two-byte sequence in UTF-8, but the e after it cannot continue one. The
    // text is therefore not UTF-8, and df is the ß of Windows-1252.
    QTest::newRow("invalid UTF-8 without a charset reads as Windows-1252")
        << QByteArray("<title>Stra\xdf"
                      "e</title>")
        << QByteArray("text/html") << u"Straße"_s << QString() << QString();
    // The counterpart of the row before: valid two-byte sequences outweigh a single bad byte. The
    // text stays UTF-8 and only the byte ff becomes the replacement character.
    QTest::newRow("one stray byte in UTF-8 without a charset")
        << QByteArray("<title>Gr\xc3\xbc\xc3\x9f"
                      "e \xff</title>")
        << QByteArray("text/html") << u"Grüße \uFFFD"_s << QString() << QString();
    // Line breaks, tabs and the no-break space all count as blanks; a run of them becomes one, and
    // those at the ends go.
    QTest::newRow("<title> only, blanks collapsed")
        << QByteArray("<!doctype html><html><head><title>\n  A   plain\tpage&nbsp;title \n"
                      "</title></head><body><p>Text</p></body></html>")
        << QByteArray("text/html") << u"A plain page title"_s << QString() << QString();
    QTest::newRow("entities in JSON-LD strings, organisation author, array of blocks")
        << QByteArray(
               "<script type=\"application/ld+json\">\n<!--\n[{\"@type\": \"WebSite\", \"name\": "
               "\"Site\"}, {\"@type\": [\"BlogPosting\"], \"headline\": \"Caf&eacute; &amp; "
               "Bar&#8217;s &#x2d; \\u0026mdash; night\", \"author\": [{\"@type\": \"Person\", "
               "\"name\": \"Ana de la Cruz\"}, {\"@type\": \"Organization\", \"name\": \"Acme "
               "&amp; Co\"}, \"https://example.org/staff\"], \"datePublished\": "
               "\"2019-05-27T23:09:58-03:00\"}]\n-->\n</script>"
               "<script type=\"application/ld+json\">{\"broken\": </script>")
        << QByteArray("text/html") << u"Café & Bar’s - — night"_s << u"de la Cruz, Ana; Acme & Co"_s
        << u"2019-05-27"_s;
    // The quote opened at x= runs on to the first quotation mark of the next tag. The tag it
    // belongs to still gives its author, because name and content were complete before it. Tags
    // inside the comment and the script must not count, or the title would be one of those.
    QTest::newRow("malformed markup: quotes of either kind or none, comments and scripts")
        << QByteArray("<html><head><!-- <meta name=\"citation_title\" content=\"In a comment\"> "
                      "--><script>var s = \"<meta name='citation_title' content='In a "
                      "script'>\";</script><meta name=citation_title content=Plain />"
                      "<meta name='citation_author' content='Doe, Jane'>"
                      "<meta name=\"citation_author\" content=\"Peter van der Linde\" x=\"unclosed>"
                      "<meta name=\"citation_date\" content=\"2001\">")
        << QByteArray("text/html") << u"Plain"_s << u"Doe, Jane; van der Linde, Peter"_s
        << QString(); // the date's tag lies inside the unclosed quote, as browsers read it
    QTest::newRow("XHTML type is a page")
        << QByteArray("<title>X</title>") << QByteArray("application/xhtml+xml; charset=utf-8")
        << u"X"_s << QString() << QString();
}

void TestWebPageSource::madePages() {
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, type);
    QFETCH(QString, title);
    QFETCH(QString, authors);
    QFETCH(QString, date);
    ReplayServer Server;
    Server.Serve("/page", 200, page, type);
    WebPageSource Source(ServiceAddresses{});
    const AutofillOutcome Outcome = Ask(Source, Server.Base() + u"/page"_s);
    QCOMPARE(int(Outcome.Result), int(AutofillOutcome::Found));
    QCOMPARE(Outcome.Citation.Get(u"title"_s), title);
    QCOMPARE(AuthorsOf(Outcome.Citation), authors);
    QCOMPARE(Outcome.Citation.Get(u"date"_s), date);
    // These pages name no address of their own, so the one asked for is used.
    QCOMPARE(Outcome.Citation.Get(u"url"_s), Server.Base() + u"/page"_s);
    QVERIFY(Server.Requests.first().toLower().contains("accept: text/html,application/xhtml+xml"));
}

// The outcomes keep apart a page that was read but describes nothing (NotACitation), a page that
// is not there (NotFound), and a fetch that went wrong (Failed, TimedOut, Offline).
void TestWebPageSource::fetchOutcomes_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("outcome");
    QTest::newRow("no metadata at all")
        << QByteArray("/bare") << int(AutofillOutcome::NotACitation);
    QTest::newRow("an empty title") << QByteArray("/empty") << int(AutofillOutcome::NotACitation);
    QTest::newRow("a PDF") << QByteArray("/paper.pdf") << int(AutofillOutcome::NotACitation);
    QTest::newRow("an image") << QByteArray("/logo.png") << int(AutofillOutcome::NotACitation);
    // The content starts with the PDF signature and has a title tag after it. With no type sent,
    // the bytes alone have to show that this is not a page.
    QTest::newRow("PDF bytes without a type")
        << QByteArray("/untyped") << int(AutofillOutcome::NotACitation);
    QTest::newRow("404") << QByteArray("/missing") << int(AutofillOutcome::NotFound);
    QTest::newRow("500") << QByteArray("/broken") << int(AutofillOutcome::Failed);
    QTest::newRow("redirect loop") << QByteArray("/loop") << int(AutofillOutcome::Failed);
    QTest::newRow("redirect to file:") << QByteArray("/tofile") << int(AutofillOutcome::Failed);
    QTest::newRow("no answer") << QByteArray("/silent") << int(AutofillOutcome::TimedOut);
    // The empty path is a sign to fetchOutcomes() to use a closed port in place of the server.
    QTest::newRow("nobody listening") << QByteArray() << int(AutofillOutcome::Offline);
}

void TestWebPageSource::fetchOutcomes() {
    QFETCH(QByteArray, path);
    QFETCH(int, outcome);
    ReplayServer Server;
    Server.Serve("/bare", 200, "<html><body><p>Nothing about me.</p></body></html>");
    // A title of blanks and an empty og:title both count as no title.
    Server.Serve("/empty", 200, "<title> </title><meta property=\"og:title\" content=\"\">");
    Server.Serve("/paper.pdf", 200, "%PDF-1.7\n<title>Not read</title>", "application/pdf");
    Server.Serve("/logo.png", 200, "\x89PNG", "image/png");
    Server.Serve("/untyped", 200, "%PDF-1.4\n<title>Not read</title>", {});
    // The error page has a title of its own, which must not be taken for a citation.
    Server.Serve("/broken", 500, "<title>Server error</title>");
    Server.Serve("/loop", 302, {}, {}, {"Location: /loop"});
    Server.Serve("/tofile", 301, {}, {}, {"Location: file:///etc/passwd"});
    Server.ServeSilently("/silent");
    QString Address = Server.Base() + QString::fromLatin1(path);
    if (path.isEmpty()) {
        QTcpServer Closed; // a port nobody listens on any more
        Closed.listen(QHostAddress::LocalHost);
        // The port has to be read before close(), as the listener has none afterwards.
        Address = u"http://127.0.0.1:%1/x"_s.arg(Closed.serverPort());
        Closed.close();
    }
    WebPageSource Source(ServiceAddresses{});
    // Keeps the silent row short; the other rows are answered or refused at once on the same
    // machine.
    Source.Fetcher().SetTimeoutMs(500);
    const AutofillOutcome Outcome = Ask(Source, Address);
    QCOMPARE(int(Outcome.Result), outcome);
    // No row here expects a citation, so a failure must not hand over fields it had read so far.
    QVERIFY(Outcome.Citation.IsEmpty());
    // The detail text explains a failure to the user; NotFound alone may come without one, since
    // the outcome says it all.
    if (outcome != AutofillOutcome::Found)
        QVERIFY(!Outcome.Detail.isEmpty() || outcome == AutofillOutcome::NotFound);
}

// Cancel answers at once, once; the source then serves the next address.
void TestWebPageSource::cancelThenAskAgain() {
    ReplayServer Server;
    Server.ServeSilently("/slow");
    Server.Serve("/ok", 200, "<title>Second</title>");
    WebPageSource Source(ServiceAddresses{});
    QList<AutofillOutcome> Seen;
    connect(&Source, &AutofillSource::Finished, this, [&](const AutofillOutcome& O) { Seen << O; });
    Identifier Id;
    Id.Kind = Identifier::WebAddress;
    Id.Value = Server.Base() + u"/slow"_s;
    Source.Start(Id);
    // The request must have arrived, or Cancel would be tested on a fetch that had not yet begun.
    QTRY_COMPARE(Server.Requests.size(), 1);
    Source.Cancel();
    // Checked without running the event loop in between, so the answer must have come from inside
    // Cancel.
    QCOMPARE(Seen.size(), 1);
    QCOMPARE(int(Seen.first().Result), int(AutofillOutcome::Cancelled));
    Id.Value = Server.Base() + u"/ok"_s;
    // The same source object is used again, so nothing of the cancelled fetch may keep it busy or
    // reach the new answer.
    Source.Start(Id);
    QTRY_COMPARE(Seen.size(), 2);
    QCOMPARE(int(Seen.last().Result), int(AutofillOutcome::Found));
    QCOMPARE(Seen.last().Citation.Get(u"title"_s), u"Second"_s);
    // Gives the cancelled request time to answer late; a third entry would mean that it did.
    QTest::qWait(50);
    QCOMPARE(Seen.size(), 2);
}

// A name fills either last and first or whole. All three empty means that the text is not a name
// and no author should come of it.
void TestWebPageSource::names_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("whole");
    // With one comma the order is already family name first, and the part after it is taken as it
    // stands, initials included.
    QTest::newRow("Family, Given")
        << u"Gomez, Aidan N."_s << u"Gomez"_s << u"Aidan N."_s << QString();
    QTest::newRow("Given Family") << u"Dennis A Benson"_s << u"Benson"_s << u"Dennis A"_s
                                  << QString();
    // The lower-case van belongs to the family name, so the split comes before it and not at the
    // last word.
    QTest::newRow("particles stay with the family name")
        << u"Ludwig van Beethoven"_s << u"van Beethoven"_s << u"Ludwig"_s << QString();
    QTest::newRow("several particles")
        << u"Anna von der Heide"_s << u"von der Heide"_s << u"Anna"_s << QString();
    // Taking the last word would make "Jr." the family name. It moves behind the given names after
    // a comma instead.
    QTest::newRow("suffix after a comma")
        << u"Martin Luther King Jr."_s << u"King"_s << u"Martin Luther, Jr."_s << QString();
    QTest::newRow("one word stays whole") << u"Elba"_s << QString() << QString() << u"Elba"_s;
    QTest::newRow("two people stay whole") << u"Felipe Branco Cruz e Osmar Portilho"_s << QString()
                                           << QString() << u"Felipe Branco Cruz e Osmar Portilho"_s;
    // A split at the first comma would make Example GmbH a family name and the towns its given
    // names.
    QTest::newRow("a company with commas stays whole")
        << u"Example GmbH, Munich, Germany"_s << QString() << QString()
        << u"Example GmbH, Munich, Germany"_s;
    QTest::newRow("a profile address is no name")
        << u"https://twitter.com/natalienoell"_s << QString() << QString() << QString();
    QTest::newRow("a handle is no name") << u"@zeitonline"_s << QString() << QString() << QString();
}

void TestWebPageSource::names() {
    QFETCH(QString, text);
    QFETCH(QString, last);
    QFETCH(QString, first);
    QFETCH(QString, whole);
    const FoundName Name = ReadPageName(text);
    QCOMPARE(Name.Last, last);
    QCOMPARE(Name.First, first);
    QCOMPARE(Name.Whole, whole);
}

// The result is as precise as the text: a day, a month or only a year. Text that cannot be read
// gives an empty string and never a part of a date.
void TestWebPageSource::dates_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("iso");
    // The time and zone are cut off, not converted, so the day is the one the page shows.
    QTest::newRow("ISO with time and zone") << u"2017-06-11T14:00:33+00:00"_s << u"2017-06-11"_s;
    QTest::newRow("slashes") << u"2017/06/12"_s << u"2017-06-12"_s;
    QTest::newRow("year, month name, day") << u"2012 Nov 26"_s << u"2012-11-26"_s;
    QTest::newRow("HTTP style") << u"Thu, 20 Jun 2019 12:55:10 GMT"_s << u"2019-06-20"_s;
    QTest::newRow("month name first") << u"June 11, 2017"_s << u"2017-06-11"_s;
    QTest::newRow("year and month") << u"2020-06"_s << u"2020-06"_s;
    QTest::newRow("year") << u"2001"_s << u"2001"_s;
    // The form is right but February has no 30th; the month alone is not offered as a substitute.
    QTest::newRow("no such day") << u"2019-02-30"_s << QString();
    // Day and year could be read here, but the month name is not English, so the whole date is
    // given up.
    QTest::newRow("German words are not guessed")
        << u"Fr, 17 Mai 2019 13:38:23 MESZ"_s << QString();
    QTest::newRow("not a date") << u"yesterday"_s << QString();
}

void TestWebPageSource::dates() {
    QFETCH(QString, text);
    QFETCH(QString, iso);
    QCOMPARE(ReadPageDate(text), iso);
}

// Pages built to make a careless reader slow or crash: each is read to its
// end and gives what it holds.
void TestWebPageSource::hostilePagesEnd_data() {
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("title");
    // Two MiB make work that grows with the square of the length plain to see, while a single pass
    // stays quick.
    const int Size = 2 * 1024 * 1024;
    // The title is complete before the broken part begins and has to survive it; the same holds
    // for the next three rows.
    QTest::newRow("an unclosed quote")
        << QByteArray("<title>T</title><meta content=\"") + QByteArray(Size, 'a') << u"T"_s;
    QTest::newRow("an unclosed comment")
        << QByteArray("<title>T</title><!--") + QByteArray(Size, '-') << u"T"_s;
    // Each piece looks like the start of the end tag but lacks its last letter. A reader that
    // searches the rest of the page again at each one would take very long.
    QTest::newRow("a script never closed, full of end tags")
        << QByteArray("<title>T</title><script>") + QByteArray("</scrip").repeated(Size / 7)
        << u"T"_s;
    QTest::newRow("one tag with very many attributes")
        << QByteArray("<title>T</title><meta") + QByteArray(" a").repeated(Size / 2) << u"T"_s;
    // Nothing here is a tag, so no title is expected.
    QTest::newRow("only angle brackets") << QByteArray(Size, '<') << QString();
    // Number 0 and 110000, which is one past the last Unicode character, become replacement
    // characters, and the unknown name stays as written. The last two ampersands are the bare one
    // and the &amp; that starts the next round.
    QTest::newRow("many references, good and bad")
        << QByteArray("<title>") + QByteArray("&amp;&#0;&#x110000;&nosuch;&").repeated(Size / 30) +
               "</title>"
        << u"&\uFFFD\uFFFD&nosuch;&&"_s;
    // About half a million separators, and none of the parts is the site name S. The title is
    // therefore not cut, and looking for the site name must not start over at every separator.
    QTest::newRow("a title of separators")
        << QByteArray("<meta property=\"og:site_name\" content=\"S\"><title>T") +
               QByteArray(" - x").repeated(Size / 4) + "</title>"
        << u"T - x - x"_s;
    // The brackets are never closed, so the block gives nothing and the title tag has to serve. A
    // reader that calls itself for each level without a limit could run out of stack.
    QTest::newRow("JSON-LD nested deep")
        << QByteArray("<title>T</title><script type=\"application/ld+json\">") +
               QByteArray("[").repeated(100000) + "</script>"
        << u"T"_s;
}

void TestWebPageSource::hostilePagesEnd() {
    QFETCH(QByteArray, page);
    QFETCH(QString, title);
    // Read directly from memory, so neither the network nor the fetcher's size cap plays a part.
    const FoundCitation C =
        ReadPageMetadata(page, "text/html", QUrl(u"https://example.org/a/page"_s));
    // Any string starts with the empty one, so a row without a title needs a check of its own.
    if (title.isEmpty())
        QVERIFY(C.Get(u"title"_s).isEmpty());
    else
        QVERIFY2(C.Get(u"title"_s).startsWith(title), qPrintable(C.Get(u"title"_s).left(40)));
}

QTEST_GUILESS_MAIN(TestWebPageSource)
#include "tst_webpagesource.moc"
