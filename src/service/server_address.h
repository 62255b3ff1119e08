#pragma once

#include "Engine/kstring.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

// Whether the server that the service's menu recommends may receive the login and the session:
// the main address's own host or one under the same domain ("www83.example.org" for the main
// address "www.example.org" or "example.org"), and never plain http when the main address is
// https. The empty text when it may; otherwise why not, in words.
kstring refusedRecommendation(const QString &mainUrl, const kstring &recommended);

// What a user may be shown of an address: never its query, which can hold the security code,
// nor user data. `alsoLeave` takes more away (the path, to name only the server).
kstring shownAddress(const kstring &url, QUrl::FormattingOptions alsoLeave = QUrl::None);

// Why a redirect of a request to `requested` towards `location` (its Location header, perhaps
// relative) was not followed.
kstring redirectRefusal(const QUrl &requested, const QByteArray &location);
