#pragma once

#include "Engine/kstring.h"

#include <QString>

// Whether the server that the service's menu recommends may receive the login and the session:
// the main address's own host or one under the same domain ("www83.example.org" for the main
// address "www.example.org" or "example.org"), and never plain http when the main address is
// https. The empty text when it may; otherwise why not, in words.
kstring refusedRecommendation(const QString &mainUrl, const kstring &recommended);
