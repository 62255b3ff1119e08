// Kept free of the toolkit: the name is made of what the service sends.
#include "service/document_name.h"

#include "Engine/convert.h"
#include "Engine/errors.h"

#include <string>

namespace {

bool allowedInFileName(unsigned char c)
{
    static const std::string forbidden = "/\\:*?\"<>|";
    return c >= 0x20 && c != 0x7F && forbidden.find(char(c)) == std::string::npos;
}

// The length of a UTF-8 sequence at `at` that a name must not show: a C1 control (U+0080 to
// U+009F) or a mark that turns the text's direction (U+061C, U+200E/F, U+202A to U+202E,
// U+2066 to U+2069), which would make "players_1_lmx.xml" look like another file; 0 for none.
std::size_t hiddenMarkAt(const kstring &name, std::size_t at)
{
    const auto byte = [&](std::size_t i) {
        return i < name.size() ? static_cast<unsigned char>(name[i]) : 0u;
    };
    const unsigned first = byte(at), second = byte(at + 1), third = byte(at + 2);
    if (first == 0xC2 && second >= 0x80 && second <= 0x9F)
        return 2;
    if (first == 0xD8 && second == 0x9C)
        return 2;
    if (first == 0xE2 && second == 0x80 &&
        (third == 0x8E || third == 0x8F || (third >= 0xAA && third <= 0xAE)))
        return 3;
    if (first == 0xE2 && second == 0x81 && third >= 0xA6 && third <= 0xA9)
        return 3;
    return 0;
}

// The parts come from the service: nothing in them may lead out of the folder or disguise it.
kstring safeFileName(const kstring &name)
{
    kstring safe;
    safe.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        if (const std::size_t hidden = hiddenMarkAt(name, i)) {
            safe += '_';
            i += hidden;
            continue;
        }
        const auto c = static_cast<unsigned char>(name[i++]);
        safe += allowedInFileName(c) ? char(c) : '_';
    }
    return safe;
}

kstring childText(const pugi::xml_node &parent, const char *name)
{
    return parent.child(name).text().get();
}

} // namespace

kstring documentFileNameOf(const pugi::xml_node &document)
{
    const kstring fileName = childText(document, "FileName");
    const kstring userText = childText(document, "UserID");
    if (userText.empty())
        throw EConvertError("The document \"" + fileName.substr(0, 60) +
                            "\" names no user: its UserID is missing or empty.");
    const int userId = toInt(userText);
    kstring fetchedDate = childText(document, "FetchedDate");
    fetchedDate.replaceSubstr(":", "-");
    return safeFileName(documentKindOf(document) + "_" + std::to_string(userId) + "_" +
                        fetchedDate + ".xml");
}

kstring documentKindOf(const pugi::xml_node &document)
{
    const kstring fileName = childText(document, "FileName");
    return fileName.substr(0, fileName.find('.'));
}
