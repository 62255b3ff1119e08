/*
 * Turns HTTP requests into the simulator's Request and hands each one, with its socket, to the
 * handler, then writes the answers to that socket by hand. On Windows a QTcpServer accepts
 * connections, and takeRequest parses the bytes that are kept in a "pending" socket property
 * between readyRead signals. Elsewhere QAbstractHttpServer parses the requests and handleRequest
 * converts them. writeResponse sends one whole answer, while writeHugeDocument sends only the head
 * and leaves a BodyStreamer to feed the body as the socket drains. Both close the connection after
 * the last byte only when keep-alive is off.
 */
#include "sim/http_frontend.h"

#ifndef Q_OS_WIN
#include <QHttpServerRequest>
#endif
#include <QTcpSocket>
#include <QUrl>

namespace sim {

namespace {

#ifdef Q_OS_WIN

// One whole request at the start of `buffer`, taken out of it; false while it is incomplete.
bool takeRequest(QByteArray &buffer, Request &request)
{
    // Until the blank line after the headers has arrived, nothing is taken and the buffer is left
    // as it is.
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    // Splitting on '\n' leaves a '\r' at the end of each line; the trimmed() calls below drop it.
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    qint64 length = 0;
    request = Request{};
    request.method = requestLine.value(0);
    // A target such as "/list?id=3" gives the path "/list" and the query "id=3".
    const QUrl url(QString::fromLatin1(requestLine.value(1)));
    request.path = url.path();
    request.query = url.query(QUrl::FullyEncoded).toUtf8();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // A line with no colon, or one that starts with a colon, is not a header and is skipped.
        if (colon <= 0)
            continue;
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        // A repeated header keeps its last value. A Content-Length that is not a number reads as
        // 0, so the body is empty.
        if (name == "content-length")
            length = value.toLongLong();
        else if (name == "cookie")
            request.cookies = value;
        else if (name == "user-agent")
            request.userAgent = value;
        else if (name == "connection")
            request.keepAlive = value.toLower() != "close";
    }
    // For example, with the head ending at 40 and a length of 10, the request needs 54 bytes. With
    // fewer, the request is parsed again from scratch on the next call.
    if (buffer.size() < headEnd + 4 + length)
        return false;
    request.body = buffer.mid(headEnd + 4, length);
    // Any following pipelined request is now at the front of the buffer for the loop in receive.
    buffer.remove(0, headEnd + 4 + length);
    return true;
}

#else

QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    // Any method other than these five is passed on as "OTHER".
    default:
        break;
    }
    return "OTHER";
}

QByteArray header(const QHttpServerRequest &request, const QByteArray &name)
{
    // The first header whose name matches, ignoring case, is used; an absent header gives an empty
    // value.
    for (const auto &[key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

Request toRequest(const QHttpServerRequest &request)
{
    Request r;
    r.method = methodName(request.method());
    r.path = request.url().path();
    r.query = request.url().query(QUrl::FullyEncoded).toUtf8();
    r.body = request.body();
    r.cookies = header(request, "Cookie");
    r.userAgent = header(request, "User-Agent");
    // The connection is kept alive unless it says close, and also when the header is missing.
    r.keepAlive = header(request, "Connection").trimmed().toLower() != "close";
    return r;
}

#endif

QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 500:
        return "Internal Server Error";
    default:
        break;
    }
    // Any status without a case above still gets a reason phrase, so the status line stays well
    // formed.
    return "Status";
}

QByteArray head(int status, const QByteArray &contentType, qint64 length, bool keepAlive)
{
    // The head ends with a single CRLF, so the caller can add its own headers before the blank
    // line.
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) +
           "\r\nServer: strikora-sim\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + QByteArray::number(length) +
           "\r\nConnection: " + (keepAlive ? "keep-alive" : "close") + "\r\n";
}

void finish(QTcpSocket *socket, bool keepAlive)
{
    // With keep-alive the socket stays open for the next request on the same connection.
    if (!keepAlive)
        socket->disconnectFromHost(); // after the pending bytes are written
}

// Keeps about a megabyte queued on the socket until the whole body is out; dies with it.
class BodyStreamer : public QObject
{
public:
    BodyStreamer(QTcpSocket *socket, qint64 size, bool keepAlive)
        : QObject(socket), socket(socket), keepAlive(keepAlive),
          remaining(size - qint64(prefix().size() + suffix().size()))
    {
        socket->write(prefix());
        connect(socket, &QTcpSocket::bytesWritten, this, &BodyStreamer::fill);
        // bytesWritten only fires after something was written, so the first fill is started here.
        fill();
    }

private:
    static QByteArray prefix() { return "<?xml version=\"1.0\"?>\n<StrikoraData><Padding>"; }
    static QByteArray suffix() { return "</Padding></StrikoraData>\n"; }

    void fill()
    {
        static const QByteArray chunk(256 * 1024, 'x');
        // Writing stops once a megabyte is queued, and every bytesWritten resumes it. With 256 KiB
        // chunks, at most about 1.25 MiB is queued.
        while (remaining > 0 && socket->bytesToWrite() < 1024 * 1024) {
            const qint64 n = std::min<qint64>(remaining, chunk.size());
            socket->write(chunk.constData(), n);
            remaining -= n;
        }
        if (remaining > 0)
            return;
        socket->write(suffix());
        // The connection is cut before the suffix is flushed, so its bytesWritten cannot call fill
        // on an object that is being deleted.
        disconnect(socket, nullptr, this, nullptr);
        finish(socket, keepAlive);
        deleteLater();
    }

    QTcpSocket *socket;
    bool keepAlive;
    qint64 remaining;
};

} // namespace

#ifdef Q_OS_WIN

HttpFrontend::HttpFrontend(Handler handler, QObject *parent)
    : QObject(parent), handler(std::move(handler))
{
    connect(&server, &QTcpServer::newConnection, this, &HttpFrontend::accept);
}

quint16 HttpFrontend::listen(const QHostAddress &address, quint16 port)
{
    return server.listen(address, port) ? server.serverPort() : 0;
}

void HttpFrontend::accept()
{
    // A single newConnection signal may stand for several connections, so every pending one is
    // taken.
    while (QTcpSocket *socket = server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { receive(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void HttpFrontend::receive(QTcpSocket *socket)
{
    // What has come in and is not yet a whole request waits on the socket itself.
    QByteArray buffer = socket->property("pending").toByteArray() + socket->readAll();
    Request request;
    // The loop stops if the handler closed the socket, and whatever is left stays in the buffer.
    while (socket->state() == QAbstractSocket::ConnectedState && takeRequest(buffer, request))
        handler(request, socket);
    socket->setProperty("pending", buffer);
}

#else

HttpFrontend::HttpFrontend(Handler handler, QObject *parent)
    : QAbstractHttpServer(parent), handler(std::move(handler))
{}

bool HttpFrontend::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    handler(toRequest(request), socket);
    // Returning true marks the request as handled, so missingHandler is not called.
    return true;
}

#endif

namespace wire {

void writeResponse(QTcpSocket *socket, const Response &response, bool keepAlive)
{
    QByteArray bytes = head(response.status, response.contentType, response.body.size(), keepAlive);
    for (const auto &[name, value] : response.headers)
        bytes += name + ": " + value + "\r\n";
    bytes += "\r\n" + response.body;
    socket->write(bytes);
    finish(socket, keepAlive);
}

void writeHugeDocument(QTcpSocket *socket, qint64 size, bool keepAlive)
{
    socket->write(head(200, "text/xml; charset=utf-8", size, keepAlive) + "\r\n");
    // The streamer is parented to the socket and deletes itself, so no pointer to it is kept.
    new BodyStreamer(socket, size, keepAlive);
}

} // namespace wire

} // namespace sim
