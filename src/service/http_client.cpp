#include "service/http_client.h"

#include "Engine/errors.h"
#include "qt_text/qt_text.h"
#include "service/server_address.h"

#include <QEventLoop>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <string>

namespace {

QByteArray toBytes(const kstring &text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

// Only web addresses: an address taken from a service answer must never reach local files
// or other schemes the network layer happens to support.
QUrl webUrl(const kstring &url)
{
    const QUrl parsed(toQString(url), QUrl::TolerantMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || parsed.host().isEmpty() || (scheme != "http" && scheme != "https"))
        throw ESocketError("Not a web address: \"" + shownAddress(url) + "\".");
    return parsed;
}

kstring bodyText(const QByteArray &bytes)
{
    kstring text;
    text.assign(bytes.constData(), std::size_t(bytes.size()));
    return text;
}

// The kind of failure in words a user can act on.
kstring failureKind(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return "the server refused the connection (is it running?)";
    case QNetworkReply::HostNotFoundError:
        return "the server's name was not found";
    case QNetworkReply::RemoteHostClosedError:
        return "the server closed the connection before it answered";
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
        return "the network is not available";
    default:
        return "the connection failed";
    }
}

kstring waitText(int milliseconds)
{
    if (milliseconds == 1000)
        return "1 second";
    if (milliseconds % 1000 == 0)
        return std::to_string(milliseconds / 1000) + " seconds";
    return std::to_string(milliseconds) + " ms";
}

kstring cannotReach(const kstring &url, const kstring &why)
{
    return "Cannot reach the server " + shownAddress(url, QUrl::RemovePath) + ": " + why + ".";
}

[[noreturn]] void raiseTooLarge(const kstring &url, qint64 limit)
{
    throw EResponseTooLarge("The answer from " + shownAddress(url) + " exceeds " +
                            std::to_string(limit) + " bytes.");
}

// A redirect elsewhere would carry the session's cookie and the login's code to another host.
void raiseForRedirect(const QNetworkReply &reply)
{
    throw EHttpError(redirectRefusal(reply.url(), reply.rawHeader("Location")));
}

void raiseForStatus(const QNetworkReply &reply, const kstring &url)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || status.toInt() < 400)
        return;
    const QByteArray reason =
        reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    kstring message = "The server answered HTTP " + std::to_string(status.toInt());
    if (!reason.isEmpty())
        message += " " + reason.toStdString();
    throw EHttpError(message + " for " + shownAddress(url) + ".");
}

} // namespace

HttpClient::HttpClient() : cookies(new QNetworkCookieJar(&manager))
{
    manager.setCookieJar(cookies);
    manager.setProxy(QNetworkProxy::NoProxy);
}

HttpClient::~HttpClient() = default;

kstring HttpClient::get(const kstring &url)
{
    return await(manager.get(request(url)), url);
}

kstring HttpClient::postForm(const kstring &url, const std::vector<kstring> &fields)
{
    QNetworkRequest form = request(url);
    form.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QByteArray body;
    for (const kstring &field : fields) {
        if (!body.isEmpty())
            body += '&';
        body += toBytes(field);
    }
    return await(manager.post(form, body), url);
}

QNetworkRequest HttpClient::request(const kstring &url) const
{
    QNetworkRequest request(webUrl(url));
    request.setRawHeader("Accept", "text/html, */*");
    request.setHeader(QNetworkRequest::UserAgentHeader, toBytes(agent));
    // No byte for this long ends the exchange; the deadline limits a slow answer that moves.
    request.setTransferTimeout(timeout);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    return request;
}

// One request waiting for its answer, and how its wait ended early.
struct HttpClient::Wait
{
    QNetworkReply *reply;
    bool tooLarge = false;
    bool pastDeadline = false;
    bool cancelled = false;
};

void HttpClient::cancelRunning()
{
    // A reply that has finished is an answer, even while its wait has not returned yet.
    for (Wait *wait : std::vector<Wait *>(waiting)) {
        if (wait->reply->isFinished())
            continue;
        wait->cancelled = true;
        wait->reply->abort();
    }
}

kstring HttpClient::await(QNetworkReply *started, const kstring &url)
{
    const std::unique_ptr<QNetworkReply> reply(started);
    // The toolkit stops reading from the socket while this much waits to be taken.
    reply->setReadBufferSize(std::min<qint64>(maxBytes, 1024 * 1024) + 1);
    Wait wait{reply.get()};
    waiting.push_back(&wait);
    const struct Unlist
    {
        std::vector<Wait *> &waiting;
        ~Unlist() { waiting.pop_back(); }
    } unlist{waiting};

    QByteArray body;
    const auto refuseTooLarge = [&] {
        if (wait.tooLarge)
            return;
        wait.tooLarge = true;
        // Aborting makes the reply finish at once, which ends the wait.
        reply->abort();
    };
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
        if (declared.isValid() && declared.toLongLong() > maxBytes)
            refuseTooLarge();
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        if (wait.tooLarge)
            return;
        body += reply->read(maxBytes + 1 - body.size());
        if (body.size() > maxBytes)
            refuseTooLarge();
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadlineTimer;
    deadlineTimer.setSingleShot(true);
    QObject::connect(&deadlineTimer, &QTimer::timeout, &loop, [&] {
        // A modal loop inside this wait may outlast the deadline after the answer came.
        if (reply->isFinished())
            return;
        wait.pastDeadline = true;
        reply->abort();
    });
    deadlineTimer.start(deadline);
    // A modal loop run by a handler inside this wait may outlast the quit above: the loop
    // then ends as soon as that handler returns, and the finished reply is what counts.
    if (!reply->isFinished())
        loop.exec();
    deadlineTimer.stop();

    if (wait.cancelled)
        throw ECancel();
    if (wait.tooLarge)
        raiseTooLarge(url, maxBytes);
    if (wait.pastDeadline)
        throw ESocketError(cannotReach(url, "no whole answer within " + waitText(deadline)));
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::InsecureRedirectError ||
        error == QNetworkReply::TooManyRedirectsError)
        raiseForRedirect(*reply);
    raiseForStatus(*reply, url);
    // The transfer time-out aborts the reply, which reports a cancelled operation.
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        throw ESocketError(cannotReach(url, "no answer within " + waitText(timeout)));
    if (error != QNetworkReply::NoError)
        throw ESocketError(cannotReach(url, failureKind(error)));
    body += reply->read(maxBytes + 1 - body.size());
    if (body.size() > maxBytes || reply->bytesAvailable() > 0)
        raiseTooLarge(url, maxBytes);
    return bodyText(body);
}
