// The addresses the service and any server may send: a recommended server for the login and a
// redirect's target. A recommendation that passes is the main address's host or under its
// domain, and never plain http after https; what a user is shown of a redirect never holds
// the target's query, where a security code would be.
#include "fuzz_support.h"
#include "service/server_address.h"

#include <QString>
#include <QUrl>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto pieces = fuzz::pieces(fuzz::text(data, size));
    const std::string recommended(pieces[0]);
    const QString main = pieces.size() > 1
                             ? QString::fromUtf8(pieces[1].data(), qsizetype(pieces[1].size()))
                             : QString("https://www.example.org");
    if (refusedRecommendation(main, recommended).empty()) {
        const QUrl offered(QString::fromStdString(recommended), QUrl::StrictMode);
        const QString host = offered.host(QUrl::FullyEncoded).toLower();
        const QString mainHost = QUrl(main).host(QUrl::FullyEncoded).toLower();
        const QString domain = mainHost.section('.', mainHost.count('.') > 1 ? 1 : 0);
        fuzz::check(!host.isEmpty(), "a recommendation without a host passed");
        fuzz::check(host == mainHost || host == domain || host.endsWith("." + domain),
                    "a recommendation of another domain passed");
        fuzz::check(
            !(QUrl(main).scheme().toLower() == "https" && offered.scheme().toLower() != "https"),
            "plain http passed after https");
    }
    // The code stands only in the query; an input that holds the word itself proves nothing.
    if (fuzz::text(data, size).find("SECRET") != std::string_view::npos)
        return 0;
    const QByteArray location = QByteArray::fromStdString(recommended) + "?readonlypassword=SECRET";
    const kstring said = redirectRefusal(QUrl(main), location);
    fuzz::check(said.find("SECRET") == std::string::npos, "a redirect's query was shown");
    return 0;
}
