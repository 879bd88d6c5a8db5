// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// Fetching with limits and manners, against a local server: answers, errors,
// redirects, time-outs, size caps, cookies, the session cache and Cancel; and
// the service addresses from the settings and the environment.
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include "files/UserIniFile.h"
#include "http/HttpFetcher.h"
#include "http/ServiceAddresses.h"
#include "support/ReplayServer.h"

using namespace Qt::StringLiterals;

class TestHttpFetcher : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. Without it an answer cached
    // by an earlier row could stand in for a request that a later row counts.
    void init() { HttpFetcher::ClearCache(); }
    void outcomes_data();
    void outcomes();
    void offline();
    void mannersAndCache();
    void cancelAnswersAtOnce();
    void serviceAddresses();
};

// The column status holds the status of the last answer received, also when the fetch fails after
// it, and 0 when no answer came at all.
void TestHttpFetcher::outcomes_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("200") << QByteArray("/ok") << int(FetchResult::Ok) << 200
                         << QByteArray("<title>T</title>");
    QTest::newRow("404") << QByteArray("/missing") << int(FetchResult::NotFound) << 404
                         << QByteArray();
    QTest::newRow("500") << QByteArray("/broken") << int(FetchResult::HttpError) << 500
                         << QByteArray("oops");
    // The way is /r1, then /r2 by a full address, then /ok by a relative one, with a 302 and a 307
    // on the way.
    QTest::newRow("two redirects, one relative")
        << QByteArray("/r1") << int(FetchResult::Ok) << 200 << QByteArray("<title>T</title>");
    QTest::newRow("redirect loop")
        << QByteArray("/loop") << int(FetchResult::TooManyRedirects) << 302 << QByteArray();
    QTest::newRow("redirect to file:")
        << QByteArray("/tofile") << int(FetchResult::BadRedirect) << 301 << QByteArray();
    // The status line has arrived before the size cap ends the fetch, so the status is 200
    // although the outcome is a failure.
    QTest::newRow("endless body") << QByteArray("/endless") << int(FetchResult::TooLarge) << 200
                                  << QByteArray();
    // The announced length of 900000000 is far above the cap of 1048576 bytes, while only two
    // bytes of body are sent. The fetch has to stop on the header, as the body never reaches the
    // cap.
    QTest::newRow("announced too large")
        << QByteArray("/big") << int(FetchResult::TooLarge) << 200 << QByteArray();
    QTest::newRow("no answer") << QByteArray("/silent") << int(FetchResult::TimedOut) << 0
                               << QByteArray();
}

void TestHttpFetcher::outcomes() {
    QFETCH(QByteArray, path);
    QFETCH(int, outcome);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    ReplayServer Server;
    Server.Serve("/ok", 200, "<title>T</title>");
    Server.Serve("/broken", 500, "oops");
    Server.Serve("/r1", 302, {}, {}, {"Location: " + Server.Base().toUtf8() + "/r2"});
    // Resolved against /r2, the relative address ok becomes /ok.
    Server.Serve("/r2", 307, {}, {}, {"Location: ok"});
    Server.Serve("/loop", 302, {}, {}, {"Location: /loop"});
    Server.Serve("/tofile", 301, {}, {}, {"Location: file:///etc/passwd"});
    Server.ServeEndlessly("/endless");
    Server.ServeRaw("/big", "HTTP/1.1 200 OK\r\nContent-Length: 900000000\r\n\r\nxx");
    Server.ServeSilently("/silent");
    HttpFetcher Fetcher;
    // Short enough for the silent row to end soon, yet ample for a server on the same machine.
    Fetcher.SetTimeoutMs(1500);
    Fetcher.SetMaxBytes(1 << 20);
    const FetchResult R = Fetcher.GetAndWait(Server.Url(QString::fromLatin1(path)));
    QCOMPARE(int(R.State), outcome);
    QCOMPARE(R.Status, status);
    // Rows that fail with an empty body column leave open what the result's body holds. The 500
    // row does fix it: the body of an error answer is kept.
    if (outcome == FetchResult::Ok || !body.isEmpty())
        QCOMPARE(R.Body, body);
    if (path == "/r1") {
        QCOMPARE(R.FinalUrl, Server.Url(u"/ok"_s));
        QCOMPARE(Server.Requests.size(), 3);
    }
    // The first request and one for each redirect allowed; the redirect after that is refused
    // without being asked for.
    if (path == "/loop")
        QCOMPARE(Server.Requests.size(), HttpFetcher::MaxRedirects + 1);
    QVERIFY(!Fetcher.IsBusy());
}

// The system picks a free port, and closing the listener makes a connection to it be refused. That
// is Offline, whereas an address that is not a web address gives Failed.
void TestHttpFetcher::offline() {
    QTcpServer Closed; // a port nobody listens on any more
    Closed.listen(QHostAddress::LocalHost);
    const quint16 Port = Closed.serverPort();
    Closed.close();
    HttpFetcher Fetcher;
    const FetchResult R = Fetcher.GetAndWait(QUrl(u"http://127.0.0.1:%1/x"_s.arg(Port)));
    QCOMPARE(int(R.State), int(FetchResult::Offline));
    for (const char* Address : {"file:///etc/passwd", "ftp://127.0.0.1/x", "data:text/plain,x"})
        QCOMPARE(int(Fetcher.GetAndWait(QUrl(QString::fromLatin1(Address))).State),
                 int(FetchResult::Failed));
}

// The program names itself, keeps no cookie, sends the accepted types and asks
// the network once for the same address in a session.
void TestHttpFetcher::mannersAndCache() {
    ReplayServer Server;
    // The cookie is offered with the first answer, so the request for /b is the first that could
    // send it back.
    Server.Serve("/a", 200, "{}", "application/json", {"Set-Cookie: session=secret"});
    Server.Serve("/b", 200, "{}", "application/json");
    HttpFetcher Fetcher;
    Fetcher.SetContact(u"editor@example.org"_s);
    QVERIFY(Fetcher.GetAndWait(Server.Url(u"/a"_s), "application/json").IsOk());
    QVERIFY(Fetcher.GetAndWait(Server.Url(u"/b"_s), "application/json").IsOk());
    // The third fetch repeats the first address and accepted type. It must come from the cache
    // with its content type intact, which is why the server has still seen two requests.
    const FetchResult Again = Fetcher.GetAndWait(Server.Url(u"/a"_s), "application/json");
    QVERIFY(Again.IsOk());
    QCOMPARE(Again.ContentType, QByteArray("application/json"));
    QCOMPARE(Server.Requests.size(), 2);
    // Header names may be written in either case, so the request is lowered before the search.
    const QByteArray First = Server.Requests.at(0).toLower();
    QVERIFY(First.contains("user-agent: citomat/" CITOMAT_VERSION));
    QVERIFY(First.contains("editor@example.org"));
    QVERIFY(First.contains("accept: application/json"));
    QVERIFY(!Server.Requests.at(1).toLower().contains("cookie"));
}

void TestHttpFetcher::cancelAnswersAtOnce() {
    ReplayServer Server;
    Server.ServeSilently("/slow");
    HttpFetcher Fetcher;
    QList<FetchResult> Seen;
    // The signal is handled directly in the same thread, so an answer given inside Cancel is in
    // the list when Cancel returns.
    connect(&Fetcher, &HttpFetcher::Finished, this, [&](const FetchResult& R) { Seen << R; });
    Fetcher.Get(Server.Url(u"/slow"_s));
    // Waits until the request has reached the server, so that Cancel meets a fetch under way and
    // not one still being set up.
    QTRY_COMPARE(Server.Requests.size(), 1);
    Fetcher.Cancel();
    QCOMPARE(Seen.size(), 1); // before the call returned
    QCOMPARE(int(Seen.first().State), int(FetchResult::Cancelled));
    QVERIFY(!Fetcher.IsBusy());
    // Runs the event loop a little longer, so that a late second answer from the aborted request
    // would be seen.
    QTest::qWait(50);
    QCOMPARE(Seen.size(), 1);
}

void TestHttpFetcher::serviceAddresses() {
    QTemporaryDir Dir;
    UserIniFile Ini(Dir.filePath(u"citomat.ini"_s));
    Ini.WriteString(u"Services"_s, u"CrossrefApi"_s, u"http://mirror.example/crossref/"_s);
    Ini.WriteString(u"Services"_s, u"EutilsApi"_s, u"file:///tmp/x"_s);
    Ini.WriteString(u"Services"_s, u"DoiResolver"_s, u"http://settings.example"_s);
    // Set only around the one Read and removed before the first comparison, so a failing check
    // cannot leave it behind for other tests.
    qputenv("CITOMAT_DOI_RESOLVER", "http://127.0.0.1:9/");
    const ServiceAddresses A = ServiceAddresses::Read(&Ini);
    qunsetenv("CITOMAT_DOI_RESOLVER");
    // The slash at the end is dropped, here and for the address from the settings.
    QCOMPARE(A.DoiResolver, u"http://127.0.0.1:9"_s);             // the environment wins
    QCOMPARE(A.CrossrefApi, u"http://mirror.example/crossref"_s); // from the settings
    QCOMPARE(A.EutilsApi, u"https://eutils.ncbi.nlm.nih.gov"_s);  // not a web address
    QCOMPARE(A.OpenLibraryApi, u"https://openlibrary.org"_s);     // the default
    QCOMPARE(A.Contact, QString());                               // none unless set

    // The contact address: one e-mail address, from the settings or the
    // environment; anything that could add a header or a parameter is ignored.
    Ini.WriteString(u"Services"_s, u"Contact"_s, u" editor@example.org "_s);
    QCOMPARE(ServiceAddresses::Read(&Ini).Contact, u"editor@example.org"_s);
    // In turn: a line break that would start a new header, a blank inside the address, no @ sign,
    // and an ampersand that would start a new parameter.
    for (const QString& Bad : {u"editor@example.org\r\nX-Evil: 1"_s, u"a b@example.org"_s,
                               u"nobody"_s, u"a@b.org&tool=x"_s}) {
        Ini.WriteString(u"Services"_s, u"Contact"_s, Bad);
        QVERIFY2(ServiceAddresses::Read(&Ini).Contact.isEmpty(), qPrintable(Bad));
    }
    // The settings still hold the last refused value here, so the environment supplies the contact
    // in its place.
    qputenv("CITOMAT_CONTACT", "other@example.org");
    QCOMPARE(ServiceAddresses::Read(&Ini).Contact, u"other@example.org"_s);
    qunsetenv("CITOMAT_CONTACT");
}

QTEST_GUILESS_MAIN(TestHttpFetcher)
#include "tst_httpfetcher.moc"
