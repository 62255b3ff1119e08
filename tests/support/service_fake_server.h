/*
 * A scripted HTTP/1.1 server on the loopback address for tests. The constructor wires each new
 * connection to accept(). accept() buffers bytes per socket, and receive() waits until the header
 * block and any Content-Length body have arrived, then parses them. It records the Request in
 * requests and passes it to the handler. answer() then writes the handler's Reply in one go, byte
 * by byte on a timer, as an endless-looking chunked stream, or not at all. Only the first complete
 * request on a connection is guaranteed an answer.
 */
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>

// A minimal HTTP/1.1 server on the loopback address whose answers a test scripts: any status,
// headers and bytes, or no answer at all. One request per connection.
class FakeHttpServer
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray target;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };
    struct Reply
    {
        int status = 200;
        QByteArray body;
        QList<QByteArray> headers;  // extra header lines
        bool hang = false;          // read the request, never answer
        int trickleMs = 0;          // send the body one byte at a time, this far apart
        qint64 chunkedBytes = 0;    // instead of the body: this many bytes, chunked, no length
        qint64 declaredLength = -1; // a Content-Length other than the body's
    };
    using Handler = std::function<Reply(const Request &)>;

    // With no handler, every request gets a default Reply: status 200 with an empty body and
    // Content-Length 0.
    explicit FakeHttpServer(Handler handler = {}) : handle(std::move(handler))
    {
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] { accept(); });
    }

    quint16 listen()
    {
        // Port 0 lets the system pick a free port. If listening fails, serverPort() returns 0,
        // which callers can check.
        server.listen(QHostAddress::LocalHost, 0);
        return server.serverPort();
    }
    QByteArray baseUrl() const
    {
        // Uses the same loopback address that listen() binds, so the URL reaches this server.
        return "http://127.0.0.1:" + QByteArray::number(server.serverPort());
    }
    void setHandler(Handler handler) { handle = std::move(handler); }

    // Every fully received request, in arrival order, for tests to inspect after the fact.
    QList<Request> requests;

private:
    struct Connection
    {
        // Guarded pointer, since the socket deletes itself later on disconnect.
        QPointer<QTcpSocket> socket;
        // Bytes received so far that do not yet form a whole request.
        QByteArray buffer;
    };

    void accept()
    {
        // Drains all pending sockets, because one newConnection signal can stand for several
        // connections.
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            // The shared_ptr is owned by the readyRead lambda, so the buffer lives exactly as long
            // as that connection's socket.
            auto connection = std::make_shared<Connection>();
            connection->socket = socket;
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [this, connection] { receive(*connection); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void receive(Connection &connection)
    {
        connection.buffer += connection.socket->readAll();
        const qsizetype headerEnd = connection.buffer.indexOf("\r\n\r\n");
        // The head is incomplete; wait for the next readyRead.
        if (headerEnd < 0)
            return;
        Request request = parseHead(connection.buffer.left(headerEnd));
        // A missing Content-Length counts as an empty body.
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        // Example: if the head ends at index 50 and length is 10, the body is complete once 50 + 4
        // + 10 = 64 bytes are buffered.
        if (connection.buffer.size() < headerEnd + 4 + length)
            return;
        request.body = connection.buffer.mid(headerEnd + 4, length);
        // Clearing drops anything after this request, so at most one request per connection is
        // answered.
        connection.buffer.clear();
        requests.append(request);
        answer(*connection.socket, handle ? handle(request) : Reply{});
    }

    static Request parseHead(const QByteArray &head)
    {
        // Lines are split on '\n' alone; trimmed() then removes the trailing '\r'.
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        Request request{requestLine.value(0), requestLine.value(1), {}, {}};
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            // A line with no colon, or with a colon at position 0, is skipped. A repeated header
            // name keeps its last value.
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                       lines[i].mid(colon + 1).trimmed());
        }
        return request;
    }

    static void answer(QTcpSocket &socket, const Reply &reply)
    {
        // A hanging reply writes nothing and leaves the socket open, so the client waits until its
        // own timeout.
        if (reply.hang)
            return;
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\n";
        if (reply.chunkedBytes > 0)
            out += "Transfer-Encoding: chunked\r\n";
        else
            out += "Content-Length: " +
                   QByteArray::number(reply.declaredLength >= 0 ? reply.declaredLength
                                                                : reply.body.size()) +
                   "\r\n";
        out += "Connection: close\r\n";
        for (const QByteArray &header : reply.headers)
            out += header + "\r\n";
        out += "\r\n";
        if (reply.chunkedBytes > 0) {
            socket.write(out);
            stream(&socket, reply.chunkedBytes);
            return;
        }
        if (reply.trickleMs > 0) {
            socket.write(out);
            trickle(&socket, reply.body, reply.trickleMs);
            return;
        }
        socket.write(out + reply.body);
        socket.disconnectFromHost();
    }

    // Writes as the peer takes it, so the server's own memory stays small however much it sends.
    static void stream(QPointer<QTcpSocket> socket, qint64 total)
    {
        auto left = std::make_shared<qint64>(total);
        const auto more = [socket, left] {
            // "10000" is the hexadecimal chunk size, 0x10000 = 65536 bytes. A total that is not a
            // whole multiple is rounded up: 100000 sends two chunks, 131072 bytes.
            static const QByteArray chunk = "10000\r\n" + QByteArray(0x10000, 'x') + "\r\n";
            // Keeps at most about four chunks queued. Each bytesWritten signal tops the queue up
            // again, and a deleted socket ends the loop.
            while (socket && *left > 0 && socket->bytesToWrite() < 4 * chunk.size()) {
                socket->write(chunk);
                *left -= 0x10000;
                if (*left <= 0)
                    socket->write("0\r\n\r\n");
            }
        };
        // The connection is made before the first call, so refills continue as soon as the first
        // bytes leave.
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more();
    }

    static void trickle(QPointer<QTcpSocket> socket, QByteArray rest, int intervalMs)
    {
        // Each step copies the remaining bytes into the next timer's lambda and checks that the
        // socket still exists. The socket is disconnected after the last byte. An empty body just
        // disconnects after one interval.
        QTimer::singleShot(intervalMs, [socket, rest, intervalMs] {
            if (!socket)
                return;
            socket->write(rest.left(1));
            if (rest.size() > 1)
                trickle(socket, rest.mid(1), intervalMs);
            else
                socket->disconnectFromHost();
        });
    }

    QTcpServer server;
    Handler handle;
};
