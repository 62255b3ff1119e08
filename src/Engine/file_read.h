#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

// Reading a stored file whole, whatever the disk, the share or a cloud-synced folder does: a
// failure is an Exception whose message says why ("it cannot be read (Input/output error)"),
// never another kind of exception and never a hang.

// One read of at most `size` bytes into `buffer`: the count read, 0 at the end, or -1 with the
// reason in `why`.
using ReadChunk = std::function<long long(char *buffer, std::size_t size, std::string &why)>;

// Every byte `read` gives until its end. More than `limit` bytes is an error: a file may grow
// between the size check and the reading.
std::string readAllChunks(const ReadChunk &read, std::size_t limit);

// Opens only a regular file (a FIFO, a device or a folder is refused before a byte is read,
// and opening never blocks) and reads it whole. `checkSize`, when given, sees the file's size
// before a byte is read and may refuse it by throwing. `limit` as above.
std::string readRegularFile(const std::filesystem::path &path, std::size_t limit,
                            const std::function<void(std::uintmax_t size)> &checkSize = {});

// Paths from and to UTF-8 names, the same on every platform (a narrow string would be taken in
// the system's code page on Windows).
std::filesystem::path pathFromUtf8(const std::string &name);
std::string utf8Name(const std::filesystem::path &path);
