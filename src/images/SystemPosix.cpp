// The POSIX side of the system seam, for native builds and tests.

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "System.h"

namespace sys {

namespace {

// Windows paths work here too: the folder and the prefix of a cut join with a backslash.
Text posixPath(Text path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

int openRetrying(const Text& path, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::open(posixPath(path).c_str(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Reads or writes until all is done, the end of the file or a failure; a signal is no failure.
template <class Byte, class Transfer>
std::size_t transferAll(Byte* at, std::size_t count, Transfer transfer)
{
    std::size_t done = 0;
    while (done < count) {
        ssize_t moved = transfer(at + done, count - done);
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved <= 0)
            break;
        done += std::size_t(moved);
    }
    return done;
}

}  // namespace

void File::close()
{
    if (isOpen())
        ::close(int(handle_));
    handle_ = invalid;
}

// A folder opens on POSIX but not as a file on Windows: refuse it like a missing file.
File File::openForReading(const Text& path)
{
    int fd = openRetrying(path, O_RDONLY);
    if (fd < 0)
        return File();
    File file(fd);
    struct stat status;
    if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode))
        return File();
    return file;
}

File File::createForWriting(const Text& path)
{
    int fd = openRetrying(path, O_RDWR | O_CREAT | O_TRUNC, 0666);
    return fd < 0 ? File() : File(fd);
}

std::int32_t File::length() const
{
    struct stat status;
    if (::fstat(int(handle_), &status) != 0)
        return 0;
    // The low 32 bits, as the Windows side counts them.
    return std::int32_t(std::uint32_t(std::uint64_t(status.st_size)));
}

std::size_t File::read(void* buffer, std::size_t count)
{
    return transferAll(static_cast<char*>(buffer), count,
                       [this](char* at, std::size_t size) { return ::read(int(handle_), at, size); });
}

std::size_t File::write(const void* data, std::size_t count)
{
    return transferAll(static_cast<const char*>(data), count,
                       [this](const char* at, std::size_t size) { return ::write(int(handle_), at, size); });
}

// There is no display natively; pieces are made as on a true-colour screen.
int systemDisplayDepth() { return 32; }

}  // namespace sys
