// A stored players document read from a disk that may fail at any read: the first byte picks
// the read that fails (0: none) and how, the second the size of each read; the rest is the
// file. A failure is an answer in words, never another exception, and a read that did not fail
// gives exactly the file.
#include "Engine/file_read.h"
#include "fuzz_support.h"
#include "players/players_document.h"

#include <algorithm>
#include <ios>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const unsigned failAt = data[0] & 0x3F;
    const bool throws = data[0] & 0x40;
    const std::size_t step = std::size_t(data[1]) + 1;
    const std::string_view file = fuzz::text(data + 2, size - 2);
    std::size_t offset = 0;
    unsigned reads = 0;
    const ReadChunk read = [&](char *buffer, std::size_t room, std::string &why) -> long long {
        if (++reads == failAt) {
            if (throws)
                throw std::ios_base::failure("basic_filebuf::underflow error reading the file");
            why = "Input/output error";
            return -1;
        }
        const std::size_t n = std::min({room, step, file.size() - offset});
        std::copy_n(file.data() + offset, n, buffer);
        offset += n;
        return (long long)n;
    };
    std::string bytes;
    if (!fuzz::readerAccepts([&] { bytes = readAllChunks(read, largestPlayersDocument); })) {
        fuzz::check(failAt != 0 || file.size() > largestPlayersDocument, "a read failed alone");
        return 0;
    }
    fuzz::check(bytes == file, "the bytes read differ from the file");
    fuzz::readerAccepts([&] { readPlayersDocument(bytes); });
    return 0;
}
