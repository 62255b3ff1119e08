#include "Engine/file_read.h"

#include "Engine/errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

std::string systemReason(int error)
{
    return std::generic_category().message(error);
}

// Closes the descriptor however the reading ends.
struct Descriptor
{
    int fd;
    ~Descriptor()
    {
#ifdef _WIN32
        _close(fd);
#else
        ::close(fd);
#endif
    }
};

int openForReading(const std::filesystem::path &path)
{
#ifdef _WIN32
    // The wide name: a user folder may hold letters outside the system's code page.
    return _wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
#else
    // Non-blocking, so a FIFO opens at once and is refused by its type below.
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
#endif
}

// The size of an open regular file; -1 for anything else.
long long regularSize(int fd)
{
#ifdef _WIN32
    struct _stat64 info
    {
    };
    const bool regular = _fstat64(fd, &info) == 0 && (info.st_mode & _S_IFMT) == _S_IFREG;
#else
    struct stat info
    {
    };
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
#endif
    return regular ? (long long)info.st_size : -1;
}

long long readSome(int fd, char *buffer, std::size_t size, std::string &why)
{
    for (;;) {
#ifdef _WIN32
        const long long got = _read(fd, buffer, unsigned(std::min<std::size_t>(size, 1u << 30)));
#else
        const long long got = ::read(fd, buffer, size);
#endif
        if (got >= 0)
            return got;
        if (errno == EINTR)
            continue;
        why = systemReason(errno);
        return -1;
    }
}

} // namespace

std::string readAllChunks(const ReadChunk &read, std::size_t limit)
{
    std::string bytes;
    std::string why;
    char buffer[64 * 1024];
    for (;;) {
        long long got = 0;
        try {
            got = read(buffer, sizeof buffer, why);
        } catch (const std::exception &error) {
            why = error.what();
            got = -1;
        }
        if (got < 0)
            throw Exception("it cannot be read (" + why + ")");
        if (got == 0)
            return bytes;
        if (bytes.size() + std::size_t(got) > limit)
            throw Exception("it grew past " + std::to_string(limit) + " bytes while it was read");
        bytes.append(buffer, std::size_t(got));
    }
}

std::string readRegularFile(const std::filesystem::path &path, std::size_t limit,
                            const std::function<void(std::uintmax_t size)> &checkSize)
{
    std::error_code error;
    // Before opening: opening a device or a FIFO may itself wait or act.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error)
        throw Exception("it cannot be opened (" + error.message() + ")");
    if (!std::filesystem::is_regular_file(status))
        throw Exception("it is not a regular file");
    const int fd = openForReading(path);
    if (fd < 0)
        throw Exception("it cannot be opened (" + systemReason(errno) + ")");
    const Descriptor open{fd};
    // It may have been replaced between the look and the opening.
    const long long size = regularSize(fd);
    if (size < 0)
        throw Exception("it is not a regular file");
    if (checkSize)
        checkSize(std::uintmax_t(size));
    return readAllChunks([fd](char *buffer, std::size_t size,
                              std::string &why) { return readSome(fd, buffer, size, why); },
                         limit);
}

std::filesystem::path pathFromUtf8(const std::string &name)
{
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::string utf8Name(const std::filesystem::path &path)
{
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}
