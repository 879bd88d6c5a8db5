// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "http/HttpFetcher.h"

#include <QEventLoop>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>

using namespace Qt::StringLiterals;

namespace {

// Keeps no cookie: a fetch never carries what an earlier one was given.
class NoCookies : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    // Nothing is handed out and nothing is taken in, so each request goes out without cookies from
    // this jar.
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

// Successful answers of this session, by address and accepted types. Fetchers
// live in the main thread only.
QHash<QString, FetchResult>& Cache() {
    // Built at the first call and shared by the fetchers. There is no lock, so access from a
    // second thread would be a data race.
    static QHash<QString, FetchResult> Answers;
    return Answers;
}

bool IsWebScheme(const QUrl& Url) {
    const QString Scheme = Url.scheme().toLower();
    return Scheme == u"http"_s || Scheme == u"https"_s;
}

// Other 3xx codes, such as 304, are not followed and end as HttpError.
bool IsRedirect(int Status) {
    return Status == 301 || Status == 302 || Status == 303 || Status == 307 || Status == 308;
}

// Asked only when no HTTP status came at all. Errors not listed, TLS failures among them, give
// Failed.
FetchResult::Outcome OutcomeOfError(QNetworkReply::NetworkError Error) {
    switch (Error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return FetchResult::Offline;
    case QNetworkReply::TimeoutError:
        return FetchResult::TimedOut;
    default:
        return FetchResult::Failed;
    }
}

} // namespace

HttpFetcher::HttpFetcher(QObject* Parent)
    : QObject(Parent), FManager(new QNetworkAccessManager(this)) {
    FManager->setCookieJar(new NoCookies(FManager));
    // With Qt following redirects itself, the scheme check and the count in OnFinished would be
    // passed by.
    FManager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, &HttpFetcher::OnTimeout);
}

HttpFetcher::~HttpFetcher() {
    if (FReply) {
        // abort emits finished at once. Without the disconnect, OnFinished would run and emit
        // Finished from an object being destroyed.
        FReply->disconnect(this);
        FReply->abort();
    }
}

QByteArray HttpFetcher::UserAgent() const {
    // CITOMAT_VERSION must be a string literal, as it is joined to its neighbours at compile time.
    // The parenthesis opened here is closed in the return.
    QByteArray Agent = "Citomat/" CITOMAT_VERSION " (citation templates for Wikipedia editors";
    if (!FContact.isEmpty())
        Agent += "; " + FContact.toUtf8();
    return Agent + ')';
}

// Reads FAccept, so that must be set before a key is made. The line break cannot occur in an
// encoded address and so keeps the two parts apart.
QString HttpFetcher::CacheKey(const QUrl& Url) const {
    return Url.toString(QUrl::FullyEncoded) + u'\n' + QString::fromLatin1(FAccept);
}

void HttpFetcher::ClearCache() {
    Cache().clear();
}

void HttpFetcher::Get(const QUrl& Url, const QByteArray& Accept) {
    // Comes before the members are overwritten, because Cancel may report the old FFirstUrl.
    Cancel();
    FFirstUrl = Url;
    FAccept = Accept;
    FRedirects = 0;
    if (const auto Kept = Cache().constFind(CacheKey(Url)); Kept != Cache().constEnd()) {
        // Reported as a network answer is, after the call has returned.
        const FetchResult Result = *Kept;
        QTimer::singleShot(0, this, [this, Result] { emit Finished(Result); });
        return;
    }
    // Started once for the whole chain: redirects share this time and do not get a new one each.
    FTimer.start(FTimeoutMs);
    Start(Url);
}

// Runs for the first address and again for each redirect, so both pass the same scheme and host
// check.
void HttpFetcher::Start(const QUrl& Url) {
    if (!IsWebScheme(Url) || Url.host().isEmpty()) {
        FetchResult R;
        // The count is 0 for the address given to Get, so a refusal with a higher count must come
        // from a redirect.
        R.State = FRedirects > 0 ? FetchResult::BadRedirect : FetchResult::Failed;
        R.FinalUrl = Url;
        R.Detail = u"only http and https addresses are fetched"_s;
        // Reported after the call has returned, as every other outcome is.
        FTimer.stop();
        QTimer::singleShot(0, this, [this, R] { emit Finished(R); });
        return;
    }
    QNetworkRequest Request(Url);
    Request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent());
    if (!FAccept.isEmpty())
        Request.setRawHeader("Accept", FAccept);
    Request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    Request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Drops what the previous hop sent, so that a redirect's own body does not end up in front of
    // the page.
    FBody.clear();
    FReply = FManager->get(Request);
    connect(FReply, &QNetworkReply::readyRead, this, &HttpFetcher::OnReadyRead);
    connect(FReply, &QNetworkReply::finished, this, &HttpFetcher::OnFinished);
}

void HttpFetcher::OnReadyRead() {
    if (!FReply)
        return;
    // Gives 0 when the server announces no length; the bytes received so far then decide alone.
    const qint64 Announced = FReply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    FBody += FReply->readAll();
    // An announced length over the limit ends the fetch without waiting for the rest. An answer of
    // exactly FMaxBytes still passes.
    if (Announced > FMaxBytes || FBody.size() > FMaxBytes) {
        FetchResult R;
        R.State = FetchResult::TooLarge;
        R.Status = FReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        R.FinalUrl = FReply->url();
        R.Detail = u"the answer is larger than %1 bytes"_s.arg(FMaxBytes);
        Finish(R);
    }
}

void HttpFetcher::OnTimeout() {
    FetchResult R;
    R.State = FetchResult::TimedOut;
    R.FinalUrl = FReply ? FReply->url() : FFirstUrl;
    R.Detail = u"no answer within %1 ms"_s.arg(FTimeoutMs);
    Finish(R);
}

void HttpFetcher::OnFinished() {
    if (!FReply)
        return;
    QNetworkReply* Reply = FReply;
    // Collects what arrived since the last readyRead.
    FBody += Reply->readAll();
    const int Status = Reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    FetchResult R;
    R.Status = Status;
    R.FinalUrl = Reply->url();
    R.ContentType = Reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    // Status 0 means no HTTP answer was received, so the network error decides the outcome.
    if (Status == 0) {
        R.State = OutcomeOfError(Reply->error());
        R.Detail = Reply->errorString();
        Finish(R);
        return;
    }
    if (IsRedirect(Status)) {
        const QByteArray Location = Reply->rawHeader("Location");
        // Location may be relative: "/new" keeps the scheme and host of the address that sent it.
        const QUrl Next = Reply->url().resolved(QUrl::fromEncoded(Location));
        // This hop's reply is let go here, because Start puts the next one into FReply.
        // deleteLater is needed as the code runs inside the reply's own signal.
        Reply->disconnect(this);
        Reply->deleteLater();
        FReply = nullptr;
        // An empty Location would resolve to the address just fetched, so it is tested by itself.
        if (Location.isEmpty() || !IsWebScheme(Next)) {
            R.State = FetchResult::BadRedirect;
            R.Detail = u"redirected to a non-web address"_s;
            Finish(R);
        } else if (++FRedirects > MaxRedirects) {
            // The count is raised before it is compared: with a limit of 5, the fifth redirect is
            // followed and the sixth ends here.
            R.State = FetchResult::TooManyRedirects;
            R.Detail = u"more than %1 redirects"_s.arg(MaxRedirects);
            Finish(R);
        } else {
            Start(Next);
        }
        return;
    }
    R.Body = FBody;
    if (Status >= 200 && Status < 300) {
        R.State = FetchResult::Ok;
        // Stored under the address first asked for, not the final one, so the next Get for it
        // finds the answer without repeating the redirects. Other outcomes are not stored and are
        // asked for anew.
        Cache().insert(CacheKey(FFirstUrl), R);
    } else {
        R.State = Status == 404 || Status == 410 ? FetchResult::NotFound : FetchResult::HttpError;
        R.Detail = Reply->errorString();
    }
    Finish(R);
}

void HttpFetcher::Cancel() {
    // With neither a reply nor a running timer there is nothing to end, and no Finished is sent.
    if (!FReply && !FTimer.isActive())
        return;
    FetchResult R;
    R.State = FetchResult::Cancelled;
    R.FinalUrl = FReply ? FReply->url() : FFirstUrl;
    Finish(R);
}

void HttpFetcher::Finish(FetchResult Result) {
    FTimer.stop();
    if (FReply) {
        QNetworkReply* Reply = FReply;
        // Cleared and disconnected before abort, which emits finished at once; otherwise
        // OnFinished would report a second result.
        FReply = nullptr;
        Reply->disconnect(this);
        if (Reply->isRunning())
            Reply->abort();
        Reply->deleteLater();
    }
    FBody.clear();
    // Stays last: timer, reply and body are already reset, so a slot may call Get again from
    // within this signal.
    emit Finished(Result);
}

FetchResult HttpFetcher::GetAndWait(const QUrl& Url, const QByteArray& Accept) {
    FetchResult Result;
    bool Done = false;
    QEventLoop Loop;
    const auto Link = connect(this, &HttpFetcher::Finished, &Loop, [&](const FetchResult& R) {
        Result = R;
        Done = true;
        Loop.quit();
    });
    Get(Url, Accept);
    // quit has no effect on a loop that is not yet running, so exec is entered only while the
    // result is still to come.
    if (!Done)
        Loop.exec();
    // The lambda refers to locals of this call, so the link must not outlive it.
    disconnect(Link);
    return Result;
}
