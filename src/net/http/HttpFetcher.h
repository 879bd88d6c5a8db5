// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;

// What one fetch brought back.
struct FetchResult {
    enum Outcome {
        Ok,               // a 2xx answer, whole
        NotFound,         // 404 or 410
        HttpError,        // another answer that is not 2xx
        Offline,          // no connection to the host (refused, unknown host, no network)
        TimedOut,         // no whole answer within the time-out
        TooLarge,         // the answer grew past the size limit
        BadRedirect,      // a redirect to another scheme than http(s), or without an address
        TooManyRedirects, // more redirects than allowed (a loop, too)
        Cancelled,        // Cancel() was called
        Failed,           // any other network or TLS error
    };
    Outcome State = Failed;
    int Status = 0;         // the HTTP status of the last answer, 0 without one
    QByteArray Body;        // the answer's body (only for Ok and HttpError/NotFound)
    QByteArray ContentType; // its Content-Type header
    QUrl FinalUrl;          // the address the answer came from, after redirects
    QString Detail;         // the network layer's own words, for logs

    bool IsOk() const { return State == Ok; }
};

// Fetches one address at a time with the manners and limits a program that asks
// public services on its user's behalf should keep: a User-Agent naming the
// program, a time-out, a cap on the answer's size, only http and https (also
// after redirects, which are followed by hand and counted), TLS certificates
// verified, and no cookies kept. Successful answers are kept in memory for the
// session (shared by all fetchers), so asking twice asks the network once.
class HttpFetcher : public QObject {
    Q_OBJECT

public:
    static constexpr int DefaultTimeoutMs = 15000;
    static constexpr qint64 DefaultMaxBytes = 5 * 1024 * 1024;
    static constexpr int MaxRedirects = 5;

    explicit HttpFetcher(QObject* Parent = nullptr);
    ~HttpFetcher() override;

    void SetTimeoutMs(int Ms) { FTimeoutMs = Ms; }
    void SetMaxBytes(qint64 Bytes) { FMaxBytes = Bytes; }
    // An address to name in the User-Agent, as some services ask of programs.
    void SetContact(const QString& Contact) { FContact = Contact; }
    QByteArray UserAgent() const;

    // Starts fetching Url with Accept as the accepted types; Finished follows
    // once, also for an address refused at once. A fetch still running is
    // cancelled first.
    void Get(const QUrl& Url, const QByteArray& Accept = QByteArray());
    // Ends the running fetch: Finished comes at once with Cancelled.
    void Cancel();
    bool IsBusy() const { return FReply != nullptr; }

    // Get, waiting in a local event loop for the result (the command line).
    FetchResult GetAndWait(const QUrl& Url, const QByteArray& Accept = QByteArray());

    // Forgets the answers kept for the session.
    static void ClearCache();

signals:
    void Finished(const FetchResult& Result);

private:
    void Start(const QUrl& Url);
    void OnReadyRead();
    void OnFinished();
    void OnTimeout();
    void Finish(FetchResult Result);
    QString CacheKey(const QUrl& Url) const;

    QNetworkAccessManager* FManager;
    QPointer<QNetworkReply> FReply;
    QTimer FTimer;
    QUrl FFirstUrl;
    QByteArray FAccept;
    QByteArray FBody;
    int FRedirects = 0;
    int FTimeoutMs = DefaultTimeoutMs;
    qint64 FMaxBytes = DefaultMaxBytes;
    QString FContact;
    FetchResult::Outcome FAbortReason = FetchResult::Failed;
};
