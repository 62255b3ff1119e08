// A downloaded document names its own file; whatever it says, the name stays one plain file
// name inside the XML folder.
#include "fuzz_support.h"
#include "service/document_name.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    pugi::xml_document document;
    // Input that does not parse as XML ends the case without a check.
    if (!fuzz::parse(document, fuzz::text(data, size)))
        return 0;
    kstring name;
    // Only names the reader returns without rejecting are checked.
    if (!fuzz::readerAccepts([&] { name = documentFileNameOf(document.document_element()); }))
        return 0;
    const std::string_view n(name.data(), name.size());
    // More than four bytes, so a bare ".xml" fails.
    fuzz::check(n.size() > 4 && n.substr(n.size() - 4) == ".xml", "not an .xml name");
    fuzz::check(n != "." && n != "..", "a name that is a folder");
    for (const std::string_view mark : {"\xE2\x80\xAE", "\xE2\x80\xAB", "\xE2\x81\xA7", "\xC2\x85"})
        fuzz::check(n.find(mark) == std::string_view::npos, "a direction mark or C1 control");
    for (const char c : n) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, so multi-byte UTF-8 names are allowed.
        fuzz::check(byte >= 0x20 && byte != 0x7F, "a control character in the name");
        // These are the characters Windows forbids in file names.
        fuzz::check(std::string_view("/\\:*?\"<>|").find(c) == std::string_view::npos,
                    "a character a file name cannot hold");
    }
    return 0;
}
