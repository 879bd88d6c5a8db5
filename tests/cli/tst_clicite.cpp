// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// "citomat-cli cite" as a real process against a local server replaying the
// recorded answers of the services (tests/data/autofill): the citation in two
// editions, the JSON the window reads, the settings' service addresses and
// contact, and the exit statuses with their messages.
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include "TestConfig.h"
#include "support/ReplayServer.h"

using namespace Qt::StringLiterals;

namespace {

// The path is joined from adjacent string literals at compile time, so CITOMAT_TEST_DATA_DIR has
// to be a quoted literal, and Name is given relative to autofill, without a leading slash.
QString Fixture(const QString& Name) {
    return QStringLiteral(CITOMAT_TEST_DATA_DIR "/autofill/") + Name;
}

struct CiteRun {
    // Stays at -1 for a run that crashed, which no expected status (0 to 3) can equal.
    int Status = -1;
    QString Out;
    QString Err;
};

// Runs the tool while this process's event loop keeps the server answering.
CiteRun Cite(const QStringList& Args, const QString& Base, const QString& ConfigHome = QString()) {
    QProcess Cli;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    // One server plays the four services, so a request is told apart by its path alone:
    // "/works/..." for one, "/api/books?..." for another.
    for (const char* Name : {"CITOMAT_DOI_RESOLVER", "CITOMAT_CROSSREF_API",
                             "CITOMAT_OPENLIBRARY_API", "CITOMAT_EUTILS_API"}) {
        // Without a base the variables are taken out, not just left alone; values inherited from
        // the shell that runs the tests would otherwise reach the tool.
        if (Base.isEmpty())
            Env.remove(QString::fromLatin1(Name));
        else
            Env.insert(QString::fromLatin1(Name), Base);
    }
    // Points the tool at a settings folder of the test's own. Without it the inherited environment
    // decides which settings are read.
    if (!ConfigHome.isEmpty())
        Env.insert(u"XDG_CONFIG_HOME"_s, ConfigHome);
    Cli.setProcessEnvironment(Env);
    // A blocking waitForFinished() would stop this thread from serving: the tool would wait for an
    // answer and the test for the tool.
    QEventLoop Loop;
    QObject::connect(&Cli, &QProcess::finished, &Loop, &QEventLoop::quit);
    // A program that cannot be started emits no finished(), so this second signal is needed to end
    // the loop. After a crash both arrive, and a second quit() does no harm.
    QObject::connect(&Cli, &QProcess::errorOccurred, &Loop, &QEventLoop::quit);
    // The template file goes before the command name and Args after it, so a row can still give
    // options of its own to "cite", even --templates again.
    Cli.start(QStringLiteral(CITOMAT_CLI_PATH),
              QStringList{u"--templates"_s, QStringLiteral(CITOMAT_TEMPLATES_FILE), u"cite"_s} +
                  Args);
    Loop.exec();
    CiteRun R;
    // The exit code has a meaning only after a normal exit, hence the check first.
    R.Status = Cli.exitStatus() == QProcess::NormalExit ? Cli.exitCode() : -1;
    R.Out = QString::fromUtf8(Cli.readAllStandardOutput());
    R.Err = QString::fromUtf8(Cli.readAllStandardError());
    return R;
}

// Registers the answers the tests share. The resolver's path for both DOIs answers 406, so their
// records have to come from the "/works/" path. Paths must match the request to the letter, query
// included.
void ServeRecords(ReplayServer& Server) {
    Server.Serve("/10.1038/ng.3834", 406, "Not Acceptable", "text/plain");
    Server.ServeFile("/works/10.1038/ng.3834", Fixture(u"doi/crossref_10.1038-ng.3834.json"_s));
    Server.Serve("/10.1007/978-3-662-46370-3_13", 406, "Not Acceptable", "text/plain");
    Server.ServeFile("/works/10.1007/978-3-662-46370-3_13",
                     Fixture(u"doi/crossref_10.1007-978-3-662-46370-3_13.json"_s));
    // The ISBN stands here without hyphens; a row that types 978-0-316-03057-1 has to arrive at
    // this same address.
    Server.ServeFile(
        "/api/books?bibkeys=ISBN:9780316030571&format=json&jscmd=data",
        Fixture(u"isbn/openlibrary_api-books_jscmd-data_9780316030571.reformatted.json"_s));
    // The request as it looks with no contact address set; settingsGiveAddressesAndContact() adds
    // the longer form.
    Server.ServeFile("/entrez/eutils/esummary.fcgi?db=pubmed&id=22323294&retmode=json",
                     Fixture(u"pmid/esummary_22323294.json"_s));
    Server.ServeFile("/works/10.7554/elife.01567x",
                     Fixture(u"doi/crossref_notfound_10.7554-elife.01567x.json"_s));
}

} // namespace

// Each test that needs a service starts its own ReplayServer, fills it with answers and hands its
// address to Cite(), so no test depends on another's requests. A slot ending in _data fills the
// table for the slot of the same name, which Qt Test then runs once per row.
class TestCliCite : public QObject {
    Q_OBJECT

private slots:
    void cite_data();
    void cite();
    void json();
    void webPage();
    void statuses_data();
    void statuses();
    void settingsGiveAddressesAndContact();
    void help();
};

// Outputs are compared whole, so the order of parameters, the spaces, the en dash in page ranges
// and the closing line end are part of the contract.
void TestCliCite::cite_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("out");
    // The second author is a group: it gets author2 in place of a first2 and last2 pair, yet still
    // uses up its number, so the next person is first3.
    QTest::newRow("DOI, en")
        << QStringList{u"10.1038/ng.3834"_s}
        << u"{{cite journal |title=The impact of structural variation on human gene "
           u"expression |first=Colby |last=Chiang |author2=GTEx Consortium "
           u"|first3=Alexandra J |last3=Scott |first4=Joe R |last4=Davis |first5=Emily K "
           u"|last5=Tsang |first6=Xin |last6=Li |first7=Yungil |last7=Kim |first8=Tarik "
           u"|last8=Hadzic |first9=Farhan N |last9=Damani |first10=Liron |last10=Ganel "
           u"|first11=Stephen B |last11=Montgomery |first12=Alexis |last12=Battle "
           u"|first13=Donald F |last13=Conrad |first14=Ira M |last14=Hall |date=3 April "
           u"2017 |journal=Nature Genetics |volume=49 |issue=5 |pages=692–699 "
           u"|publisher=Springer Science and Business Media LLC |issn=1061-4036 "
           u"|doi=10.1038/ng.3834 |language=en }}\n"_s;
    // The DOI is taken out of a web address here. The word after --ref becomes the name of the
    // reference because an identifier still follows; compare the row where --ref is followed by
    // the PMID itself.
    QTest::newRow("DOI chapter, de, in a named ref")
        << QStringList{u"--lang"_s, u"de"_s, u"--ref"_s, u"Diercks"_s,
                       u"https://doi.org/10.1007/978-3-662-46370-3_13"_s}
        << u"<ref name=\"Diercks\">{{Literatur |Titel=Shoulder Stiffness |Autor=Ronald L. "
           u"Diercks, Tom Clement Ludvigsen |Datum=2015 |Seiten=155–158 |Verlag=Springer "
           u"Berlin Heidelberg |Ort=Berlin, Heidelberg |ISBN=9783662463697 "
           u"|DOI=10.1007/978-3-662-46370-3_13 |Kapitel=Clinical Symptoms and Physical "
           u"Examinations }}</ref>\n"_s;
    QTest::newRow("ISBN, en")
        << QStringList{u"978-0-316-03057-1"_s}
        << u"{{cite book |title=Use of Weapons |first=Iain M. |last=Banks |date=28 July "
           u"2008 |publisher=Orbit |isbn=9780316030571 }}\n"_s;
    // The attached form --lang=fr is accepted as well. The same record gives a French month name
    // and the page total of 480, which the English row does not show.
    QTest::newRow("ISBN, fr")
        << QStringList{u"--lang=fr"_s, u"9780316030571"_s}
        << u"{{Ouvrage |titre=Use of Weapons |prénom=Iain M. |nom=Banks |date=28 juillet "
           u"2008 |éditeur=Orbit |isbn=9780316030571 |pages totales=480 }}\n"_s;
    // The label and the number come as one argument with a space inside, and --ref takes neither
    // of them for a name.
    QTest::newRow("PMID, en, ref")
        << QStringList{u"--ref"_s, u"PMID 22323294"_s}
        << u"<ref>{{cite journal |title=Cdc42p and Fus2p act together late in yeast cell "
           u"fusion |first=C. A. |last=Ydenberg |first2=R. A. |last2=Stein |first3=M. D. "
           u"|last3=Rose |date=April 2012 |journal=Molecular Biology of the Cell "
           u"|volume=23 |issue=7 |pages=1208–1218 |issn=1059-1524 "
           u"|doi=10.1091/mbc.E11-08-0723 |language=en |pmid=22323294 |pmc=3315798 }}</ref>\n"_s;
    // "22323294" directly after --ref has to be read as the identifier, not as a name, or the
    // command would be left with nothing to look up.
    QTest::newRow("PMID, ref without a name before the options")
        << QStringList{u"--ref"_s, u"22323294"_s, u"--lang"_s, u"de"_s}
        << u"<ref>{{Literatur |Titel=Cdc42p and Fus2p act together late in yeast cell fusion "
           u"|Autor=C. A. Ydenberg, R. A. Stein, M. D. Rose |Datum=2012-04 "
           u"|Sammelwerk=Molecular Biology of the Cell |Band=23 |Nummer=7 "
           u"|Seiten=1208–1218 |ISSN=1059-1524 |DOI=10.1091/mbc.E11-08-0723 |Sprache=en "
           u"|PMID=22323294 |PMC=3315798 }}</ref>\n"_s;
    // A bare number is looked up as a PMID. The date that English writes as "April 2012" becomes
    // "2012-04" here.
    QTest::newRow("PMID, de")
        << QStringList{u"--lang"_s, u"de"_s, u"22323294"_s}
        << u"{{Literatur |Titel=Cdc42p and Fus2p act together late in yeast cell fusion "
           u"|Autor=C. A. Ydenberg, R. A. Stein, M. D. Rose |Datum=2012-04 "
           u"|Sammelwerk=Molecular Biology of the Cell |Band=23 |Nummer=7 "
           u"|Seiten=1208–1218 |ISSN=1059-1524 |DOI=10.1091/mbc.E11-08-0723 |Sprache=en "
           u"|PMID=22323294 |PMC=3315798 }}\n"_s;
    // --templates is also understood after the command name, and "--" ends the options, so what
    // follows is taken as the identifier.
    QTest::newRow("PMID, de, options as the window gives them")
        << QStringList{u"--lang"_s,      u"de"_s,
                       u"--templates"_s, QStringLiteral(CITOMAT_TEMPLATES_FILE),
                       u"--"_s,          u"22323294"_s}
        << u"{{Literatur |Titel=Cdc42p and Fus2p act together late in yeast cell fusion "
           u"|Autor=C. A. Ydenberg, R. A. Stein, M. D. Rose |Datum=2012-04 "
           u"|Sammelwerk=Molecular Biology of the Cell |Band=23 |Nummer=7 "
           u"|Seiten=1208–1218 |ISSN=1059-1524 |DOI=10.1091/mbc.E11-08-0723 |Sprache=en "
           u"|PMID=22323294 |PMC=3315798 }}\n"_s;
}

void TestCliCite::cite() {
    QFETCH(QStringList, args);
    QFETCH(QString, out);
    ReplayServer Server;
    ServeRecords(Server);
    const CiteRun R = Cite(args, Server.Base());
    // Compared before the status, so that a failing row shows the tool's own message and not just
    // a number.
    QCOMPARE(R.Err, QString());
    QCOMPARE(R.Status, 0);
    QCOMPARE(R.Out, out);
}

// The object the window reads: the record, the citation and what has no place.
void TestCliCite::json() {
    ReplayServer Server;
    ServeRecords(Server);
    const CiteRun R = Cite({u"--json"_s, u"--ref"_s, u"22323294"_s}, Server.Base());
    QCOMPARE(R.Status, 0);
    // Together with the next check this demands one object on one line: the single line end is the
    // last character.
    QVERIFY(R.Out.endsWith(u"}\n"_s));
    QCOMPARE(R.Out.count(u'\n'), 1);
    // Broken JSON gives an empty object here, so the comparisons below fail in an ordinary way.
    const QJsonObject O = QJsonDocument::fromJson(R.Out.toUtf8()).object();
    QCOMPARE(O.value(u"outcome"_s).toString(), u"found"_s);
    QCOMPARE(O.value(u"kind"_s).toString(), u"journal"_s);
    QCOMPARE(O.value(u"lang"_s).toString(), u"en"_s);
    QCOMPARE(O.value(u"fields"_s).toObject().value(u"pages"_s).toString(), u"1208–1218"_s);
    // A JSON object in Qt does not keep the order in which its keys were added, so the sequence of
    // the fields needs an array of its own.
    QCOMPARE(O.value(u"order"_s).toArray().first().toString(), u"title"_s);
    QCOMPARE(O.value(u"authors"_s).toArray().first().toObject(),
             (QJsonObject{{u"last"_s, u"Ydenberg"_s}, {u"first"_s, u"C. A."_s}}));
    QCOMPARE(O.value(u"origins"_s).toObject().value(u"journal"_s).toString(),
             u"PubMed: fulljournalname"_s);
    QVERIFY(O.value(u"citation"_s).toString().startsWith(u"<ref>{{cite journal |title=Cdc42p"_s));
    // isArray() is needed because toArray() would turn a missing key into an empty array and hide
    // its absence.
    QVERIFY(O.value(u"unplaced"_s).isArray());
}

// A web address is fetched from its own site and read as the window reads it.
void TestCliCite::webPage() {
    ReplayServer Server;
    // The page is the sole answer registered; the address given to the tool leads to this same
    // server, so nothing goes out to the real site.
    Server.ServeFile("/abs/1706.03762", Fixture(u"html/cit_arxiv.org_abs_1706.03762.html"_s));
    const CiteRun R = Cite(
        {u"--json"_s, u"--lang"_s, u"fr"_s, Server.Base() + u"/abs/1706.03762"_s}, Server.Base());
    QCOMPARE(R.Err, QString());
    QCOMPARE(R.Status, 0);
    const QJsonObject O = QJsonDocument::fromJson(R.Out.toUtf8()).object();
    QCOMPARE(O.value(u"fields"_s).toObject().value(u"title"_s).toString(),
             u"Attention Is All You Need"_s);
    QCOMPARE(O.value(u"authors"_s).toArray().size(), 8);
    // The month in French shows that the date read from the page is rewritten for the edition
    // chosen with --lang.
    QVERIFY2(O.value(u"citation"_s).toString().contains(u"12 juin 2017"_s),
             qPrintable(O.value(u"citation"_s).toString()));
}

// Status 1 stands for a failed lookup or unusable value, 2 for a wrong command line, 3 for an
// identifier that was not found. An empty err leaves the exact message open; statuses() still
// checks how it begins.
void TestCliCite::statuses_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QString>("outcome"); // of --json; empty: no JSON
    // The message names the host without its port, which differs from run to run, so the text can
    // be pinned.
    QTest::newRow("not found") << QStringList{u"--json"_s, u"10.7554/elife.01567x"_s} << false << 3
                               << u"citomat-cli: 10.7554/elife.01567x was not found at "
                                  u"127.0.0.1\n"_s
                               << u"not_found"_s;
    QTest::newRow("offline") << QStringList{u"--json"_s, u"10.1038/ng.3834"_s} << true << 1
                             << u"citomat-cli: Cannot reach 127.0.0.1: the computer seems to "
                                u"be offline\n"_s
                             << u"offline"_s;
    // The first twelve digits, weighted 1 and 3 in turn, add up to 79, so the check digit has to
    // be 1 to reach 80; the 2 given here is wrong.
    QTest::newRow("invalid ISBN") << QStringList{u"--json"_s, u"978-0-316-03057-2"_s} << false << 1
                                  << u"citomat-cli: 978-0-316-03057-2 is not an ISBN: The "
                                     u"ISBN's check digit is wrong\n"_s
                                  << u"invalid"_s;
    QTest::newRow("unknown language")
        << QStringList{u"--lang"_s, u"xx"_s, u"22323294"_s} << false << 1 << QString() << QString();
    // A wrong command line prints no JSON even with --json, hence the empty outcome.
    QTest::newRow("no identifier")
        << QStringList{u"--json"_s} << false << 2 << QString() << QString();
    QTest::newRow("two identifiers")
        << QStringList{u"22323294"_s, u"22323295"_s} << false << 2 << QString() << QString();
    QTest::newRow("unknown option")
        << QStringList{u"--bogus"_s, u"22323294"_s} << false << 2 << QString() << QString();
}

void TestCliCite::statuses() {
    QFETCH(QStringList, args);
    QFETCH(bool, offline);
    QFETCH(int, status);
    QFETCH(QString, err);
    QFETCH(QString, outcome);
    ReplayServer Server;
    ServeRecords(Server);
    QString Base = Server.Base();
    if (offline) {
        QTcpServer Closed; // a port nobody listens on any more
        // Listening without a port number lets the system pick a free one. The number is read
        // while the socket is open; the end of the block closes it, and connections to it are then
        // refused.
        Closed.listen(QHostAddress::LocalHost);
        Base = u"http://127.0.0.1:%1"_s.arg(Closed.serverPort());
    }
    const CiteRun R = Cite(args, Base);
    QCOMPARE(R.Status, status);
    if (!err.isEmpty())
        QCOMPARE(R.Err, err);
    QVERIFY(R.Err.startsWith(u"citomat-cli: "_s));
    // Errors in the command line end with a pointer to the help, so the user learns how to go on.
    if (status == 2)
        QVERIFY2(R.Err.endsWith(u"Try 'citomat-cli cite --help'.\n"_s), qPrintable(R.Err));
    if (outcome.isEmpty()) {
        QCOMPARE(R.Out, QString());
    } else {
        const QJsonObject O = QJsonDocument::fromJson(R.Out.toUtf8()).object();
        QCOMPARE(O.value(u"outcome"_s).toString(), outcome);
        // The JSON message and the line on standard error must be the same text, apart from the
        // prefix and the line end.
        QCOMPARE(u"citomat-cli: "_s + O.value(u"message"_s).toString() + u'\n', R.Err);
    }
}

// The window's settings file gives the addresses and the contact address.
void TestCliCite::settingsGiveAddressesAndContact() {
    // The shared answers include the address without a contact, so a contact that is not sent
    // shows in the checks of the request below and not as a failed lookup.
    ReplayServer Server;
    ServeRecords(Server);
    Server.ServeFile("/entrez/eutils/"
                     "esummary.fcgi?db=pubmed&id=22323294&retmode=json&tool=citomat&email=a@b.org",
                     Fixture(u"pmid/esummary_22323294.json"_s));
    QTemporaryDir Home;
    QVERIFY(QDir().mkpath(Home.filePath(u"citomat"_s)));
    QFile Settings(Home.filePath(u"citomat/citomat.ini"_s));
    QVERIFY(Settings.open(QIODevice::WriteOnly));
    // The address ends in a slash here, while Base() has none, so the tool has to cope with both
    // forms when it adds the path.
    Settings.write("[Services]\nEutilsApi=" + Server.Base().toUtf8() + "/\nContact=a@b.org\n");
    // Closing writes out what is still buffered; the tool would otherwise start on an empty
    // settings file.
    Settings.close();
    // The empty base removes the address variables, which leaves the settings file as the source
    // of the server's address.
    const CiteRun R = Cite({u"22323294"_s}, QString(), Home.path());
    QCOMPARE(R.Err, QString());
    QCOMPARE(R.Status, 0);
    QCOMPARE(Server.Requests.size(), 1);
    QVERIFY(Server.Requests.first().contains("email=a@b.org"));
    // No bracket follows the address in the query, so this match has to come from a second place
    // in the request.
    QVERIFY(Server.Requests.first().contains("a@b.org)"));
}

// The command's own help names its options and exit statuses.
void TestCliCite::help() {
    // No server runs and no address is set: the help has to work without either.
    const CiteRun R = Cite({u"--help"_s}, QString());
    QCOMPARE(R.Status, 0);
    for (const QString& Word : {u"IDENTIFIER"_s, u"--lang"_s, u"--ref"_s, u"--json"_s,
                                u"--templates"_s, u"nothing was found for the identifier"_s})
        QVERIFY2(R.Out.contains(Word), qPrintable(Word));
}

// Provides an application object without a GUI, which the event loop and sockets need, so the test
// runs without a display.
QTEST_GUILESS_MAIN(TestCliCite)
#include "tst_clicite.moc"
