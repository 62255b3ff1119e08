/*
 * Decides which server addresses the program may talk to and words them for users.
 * refusedRecommendation checks a recommended server against the main address through sharedDomain
 * and sameOrUnder. shownAddress strips the query, fragment and user data before any address is
 * shown, including inside redirectRefusal.
 */
#include "service/server_address.h"

#include "qt_text/qt_text.h"

#include <QHostAddress>
#include <QUrl>

namespace {

// The domain whose hosts may serve: "example.org" of "www.example.org" and of "example.org".
// An address in numbers, or a one-label name, allows only itself.
QString sharedDomain(const QString &host)
{
    if (!QHostAddress(host).isNull())
        return {};
    const qsizetype labels = host.count('.') + 1;
    if (labels < 2)
        return {};
    // Drops the first label: "www83.example.org" gives "example.org", while a two-label host is
    // its own domain.
    return labels == 2 ? host : host.mid(host.indexOf('.') + 1);
}

bool sameOrUnder(const QString &host, const QString &mainHost)
{
    if (host == mainHost)
        return true;
    const QString domain = sharedDomain(mainHost);
    // The leading "." keeps a host such as "myexample.org" from counting as under "example.org".
    return !domain.isEmpty() && (host == domain || host.endsWith("." + domain));
}

} // namespace

kstring refusedRecommendation(const QString &mainUrl, const kstring &recommended)
{
    const QUrl main(mainUrl);
    const QUrl offered(toQString(recommended), QUrl::StrictMode);
    // Both hosts are compared lowercased in fully encoded form, so letter case and encoding cannot
    // make one host look like another.
    const QString mainHost = main.host(QUrl::FullyEncoded).toLower();
    const QString host = offered.host(QUrl::FullyEncoded).toLower();
    const QString scheme = offered.scheme().toLower();
    const kstring shown = shownAddress(recommended, QUrl::RemovePath);
    if (!offered.isValid() || host.isEmpty() || (scheme != "http" && scheme != "https"))
        return "The service recommends the server \"" + toKstring(toQString(recommended).left(80)) +
               "\", which is not a web address; the login was not sent.";
    // Only a step down from https is refused; an https server under an http main address passes.
    if (main.scheme().toLower() == "https" && scheme != "https")
        return "The service recommends the server " + shown +
               " without encryption, though its main address uses https; the login was not "
               "sent.";
    if (!sameOrUnder(host, mainHost))
        return "The service recommends the server " + shown + ", which is not under " +
               toKstring(sharedDomain(mainHost).isEmpty() ? mainHost : sharedDomain(mainHost)) +
               "; the login was not sent.";
    return {};
}

kstring shownAddress(const kstring &url, QUrl::FormattingOptions alsoLeave)
{
    const QUrl parsed(toQString(url), QUrl::TolerantMode);
    return toKstring(parsed.toString(QUrl::RemoveQuery | QUrl::RemoveFragment |
                                     QUrl::RemoveUserInfo | alsoLeave));
}

kstring redirectRefusal(const QUrl &requested, const QByteArray &location)
{
    // Location may be relative, so it is resolved against the requested address before it is
    // named.
    const QUrl target = requested.resolved(QUrl::fromEncoded(location));
    return "The server " +
           shownAddress(toKstring(requested.toString(QUrl::FullyEncoded)), QUrl::RemovePath) +
           " redirected the request to " +
           shownAddress(toKstring(target.toString(QUrl::FullyEncoded))) +
           ", which is not the same server; the request was not sent there.";
}
