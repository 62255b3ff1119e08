#pragma once

#include "Engine/kstring.h"

#include <QNetworkAccessManager>
#include <QtGlobal>

#include <vector>

class QNetworkCookieJar;
class QNetworkReply;
class QNetworkRequest;

// Blocking HTTP requests with one cookie store for the whole run. While a request waits, a
// local event loop keeps the application's events flowing, so windows stay responsive and
// timers fire; a handler may start another request inside that wait.
//
// Failures: no connection, refused, reset, unknown host, no byte within the time-out, no whole
// answer within the deadline or an address that is not http(s) raise ESocketError; a status of
// 400 or more, or a redirect to another scheme, host or port, raises EHttpError; an answer over
// the size limit raises EResponseTooLarge, naming the limit; `cancelRunning` raises ECancel in
// every request still waiting.
//
// Memory stays within a small multiple of the size limit whatever the server sends: the
// toolkit reads ahead only a bounded buffer, and a declared length over the limit is refused
// before a byte of the body is read.
class HttpClient
{
public:
    static constexpr int defaultTimeoutMs = 30000;
    static constexpr qint64 defaultMaxResponseBytes = 16 * 1024 * 1024;
    // A whole exchange, however it trickles: a document's download, and also a live poll, whose
    // interval is this long too.
    static constexpr int defaultDeadlineMs = 60000;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    // The response body, byte for byte.
    kstring get(const kstring &url);
    // Posts the fields ("name=value", already encoded) as an HTML form, joined by "&".
    kstring postForm(const kstring &url, const std::vector<kstring> &fields);

    kstring userAgent() const { return agent; }
    void setUserAgent(const kstring &text) { agent = text; }

    // The exchange ends when no byte moved for this long (an inactivity limit, not a limit on
    // the whole exchange).
    int timeoutMs() const { return timeout; }
    void setTimeoutMs(int milliseconds) { timeout = milliseconds; }

    int deadlineMs() const { return deadline; }
    void setDeadlineMs(int milliseconds) { deadline = milliseconds; }

    // Ends every request that is waiting now; each raises ECancel.
    void cancelRunning();
    bool running() const { return !waiting.empty(); }

    qint64 maxResponseBytes() const { return maxBytes; }
    void setMaxResponseBytes(qint64 bytes) { maxBytes = bytes; }

    // Keeps the cookies the service sets and sends them with every later request.
    QNetworkCookieJar *cookieManager() const { return cookies; }

private:
    QNetworkRequest request(const kstring &url) const;
    kstring await(QNetworkReply *reply, const kstring &url);
    struct Wait;

    QNetworkAccessManager manager;
    QNetworkCookieJar *cookies;
    kstring agent = "StrikoraKey";
    int timeout = defaultTimeoutMs;
    int deadline = defaultDeadlineMs;
    // The requests waiting now, innermost last: a handler may start one inside another's wait.
    std::vector<Wait *> waiting;
    qint64 maxBytes = defaultMaxResponseBytes;
};
