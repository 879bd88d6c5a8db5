// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// A local HTTP server on 127.0.0.1 that answers each path with a recorded or
// made-up answer, for tests of what the program fetches.
class ReplayServer : public QObject {
    Q_OBJECT

public:
    enum class Way {
        Answer,  // writes the answer and closes
        Silent,  // takes the request and never answers
        Endless, // writes the answer's head, then body bytes for ever
    };
    struct Route {
        Way How = Way::Answer;
        QByteArray Response; // the whole answer: status line, headers, body
    };

    explicit ReplayServer(QObject* Parent = nullptr);

    // The base address, "http://127.0.0.1:<port>".
    QString Base() const;
    QUrl Url(const QString& PathAndQuery) const;

    // Answers GET PathAndQuery (the request target as sent) with Status and
    // Body, or with Headers and Body made into one answer.
    void Serve(const QByteArray& PathAndQuery, int Status, const QByteArray& Body,
               const QByteArray& ContentType = "text/html; charset=utf-8",
               const QList<QByteArray>& Headers = {});
    void ServeRaw(const QByteArray& PathAndQuery, const QByteArray& Response);
    void ServeSilently(const QByteArray& PathAndQuery);
    void ServeEndlessly(const QByteArray& PathAndQuery);
    // A recorded answer: File's body and File.headers ("HTTP 200 OK" first,
    // then headers; lines starting with "#" left out).
    void ServeFile(const QByteArray& PathAndQuery, const QString& File);

    // The requests received so far: request line and headers.
    QList<QByteArray> Requests;

private:
    void Answer(QTcpSocket* Socket);

    QTcpServer FServer;
    QHash<QByteArray, Route> FRoutes;
};
