// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ReplayServer.h"

#include <QFile>
#include <QTcpSocket>
#include <QTimer>

using namespace Qt::StringLiterals;

ReplayServer::ReplayServer(QObject* Parent) : QObject(Parent) {
    // With no port given, the system picks a free one, which Base() reads back.
    FServer.listen(QHostAddress::LocalHost);
    connect(&FServer, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so the loop drains them all.
        while (QTcpSocket* Socket = FServer.nextPendingConnection()) {
            connect(Socket, &QTcpSocket::readyRead, this, [this, Socket] { Answer(Socket); });
            connect(Socket, &QTcpSocket::disconnected, Socket, &QObject::deleteLater);
        }
    });
}

QString ReplayServer::Base() const {
    return u"http://127.0.0.1:%1"_s.arg(FServer.serverPort());
}

QUrl ReplayServer::Url(const QString& PathAndQuery) const {
    return QUrl(Base() + PathAndQuery);
}

void ReplayServer::Serve(const QByteArray& PathAndQuery, int Status, const QByteArray& Body,
                         const QByteArray& ContentType, const QList<QByteArray>& Headers) {
    QByteArray R = "HTTP/1.1 " + QByteArray::number(Status) + " X\r\n";
    if (!ContentType.isEmpty())
        R += "Content-Type: " + ContentType + "\r\n";
    for (const QByteArray& H : Headers)
        R += H + "\r\n";
    // The length is counted in bytes from Body; "Connection: close" matches Answer(), which hangs
    // up after one response.
    R += "Content-Length: " + QByteArray::number(Body.size()) + "\r\nConnection: close\r\n\r\n";
    ServeRaw(PathAndQuery, R + Body);
}

void ReplayServer::ServeRaw(const QByteArray& PathAndQuery, const QByteArray& Response) {
    // Serving the same target again replaces its earlier route.
    FRoutes.insert(PathAndQuery, {Way::Answer, Response});
}

void ReplayServer::ServeSilently(const QByteArray& PathAndQuery) {
    FRoutes.insert(PathAndQuery, {Way::Silent, {}});
}

void ReplayServer::ServeEndlessly(const QByteArray& PathAndQuery) {
    // No Content-Length is sent, so a client can't tell where the body ends while the connection
    // stays open.
    FRoutes.insert(PathAndQuery, {Way::Endless, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                                                "Connection: close\r\n\r\n"});
}

void ReplayServer::ServeFile(const QByteArray& PathAndQuery, const QString& File) {
    QFile Body(File);
    Body.open(QIODevice::ReadOnly);
    QFile Head(File + u".headers"_s);
    int Status = 200;
    QList<QByteArray> Headers;
    QByteArray ContentType;
    // The headers file is optional: without it the status stays 200 and no Content-Type is sent.
    if (Head.open(QIODevice::ReadOnly)) {
        for (QByteArray Line : Head.readAll().split('\n')) {
            // Also strips the "\r" left by CRLF line ends.
            Line = Line.trimmed();
            if (Line.isEmpty() || Line.startsWith('#'))
                continue;
            if (Line.startsWith("HTTP ")) {
                Status = Line.split(' ').value(1).toInt();
            } else if (Line.toLower().startsWith("content-type:")) {
                // 13 is the length of "content-type:".
                ContentType = Line.mid(13).trimmed();
            } else if (!Line.toLower().startsWith("content-length:") &&
                       !Line.toLower().startsWith("content-encoding:")) {
                // Serve() computes its own length, and a kept Content-Encoding would make the
                // client decode the body.
                Headers << Line;
            }
        }
    }
    Serve(PathAndQuery, Status, Body.readAll(), ContentType, Headers);
}

void ReplayServer::Answer(QTcpSocket* Socket) {
    // A request may arrive in pieces, so the bytes so far are kept on the socket between calls.
    QByteArray Seen = Socket->property("request").toByteArray() + Socket->readAll();
    Socket->setProperty("request", Seen);
    const qsizetype End = Seen.indexOf("\r\n\r\n");
    // Waits for the blank line that ends the headers, and answers once per connection.
    if (End < 0 || Socket->property("answered").toBool())
        return;
    Socket->setProperty("answered", true);
    const QByteArray Head = Seen.left(End);
    Requests << Head;
    // "GET /a?b=1 HTTP/1.1" gives "/a?b=1", which must equal a route's key byte for byte;
    // otherwise the 404 below is sent.
    const QByteArray Target = Head.left(Head.indexOf("\r\n")).split(' ').value(1);
    const Route R =
        FRoutes.value(Target, {Way::Answer, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n"
                                            "Connection: close\r\n\r\n"});
    switch (R.How) {
    case Way::Answer:
        Socket->write(R.Response);
        // Closes only after the pending bytes are written.
        Socket->disconnectFromHost();
        break;
    case Way::Silent:
        break;
    case Way::Endless: {
        Socket->write(R.Response);
        // The socket owns the timer, so the pump ends when the socket is deleted.
        auto* Pump = new QTimer(Socket);
        connect(Pump, &QTimer::timeout, Socket, [Socket] {
            // Tops up only while under 1 MiB is waiting, so a slow reader doesn't make the buffer
            // grow without limit.
            if (Socket->bytesToWrite() < 1 << 20)
                Socket->write(QByteArray(64 * 1024, 'x'));
        });
        Pump->start(1);
        break;
    }
    }
}
