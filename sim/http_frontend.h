#pragma once

#include "sim/routes.h"

#include <functional>

#ifdef Q_OS_WIN
#include <QTcpServer>
#else
#include <QAbstractHttpServer>
#endif

class QTcpSocket;

namespace sim {

#ifdef Q_OS_WIN

// Qt's HTTP server is not built for Windows here: the requests the simulator understands
// (a request line, headers, a body of Content-Length bytes, several on one connection) are
// read by hand. The answers go out as everywhere else.
class HttpFrontend : public QObject
{
public:
    using Handler = std::function<void(const Request &, QTcpSocket *)>;

    explicit HttpFrontend(Handler handler, QObject *parent = nullptr);
    // The port listened on, 0 when none could be had.
    quint16 listen(const QHostAddress &address, quint16 port);

private:
    void accept();
    void receive(QTcpSocket *socket);

    QTcpServer server;
    Handler handler;
};

#else

// Qt's HTTP server parses the requests; the answers are written to the socket directly, so a
// fault can also close the connection, stay silent, or send a body of any length.
class HttpFrontend : public QAbstractHttpServer
{
public:
    using Handler = std::function<void(const Request &, QTcpSocket *)>;

    explicit HttpFrontend(Handler handler, QObject *parent = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {}

private:
    Handler handler;
};

#endif

namespace wire {

void writeResponse(QTcpSocket *socket, const Response &response, bool keepAlive);
// A well-formed document of exactly `size` bytes, streamed so it never sits in memory whole.
void writeHugeDocument(QTcpSocket *socket, qint64 size, bool keepAlive);

} // namespace wire

} // namespace sim
