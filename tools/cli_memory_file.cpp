/*
 * Owns one anonymous memory file descriptor (memfd_create) from construction to destruction. Write
 * appends through the descriptor's own file offset. ReadAll uses pread from offset 0, which leaves
 * that offset alone, so writes and reads can alternate. Path gives a /proc/self/fd path that code
 * in this process can open. Copying is deleted so the descriptor is closed exactly once.
 */
#include "tools/cli_memory_file.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>

MemoryFile::MemoryFile() {
    fd_ = ::memfd_create("brassel-cli", MFD_CLOEXEC);
    if (fd_ < 0) {
        throw std::runtime_error(std::string("cannot make a file in memory: ") +
                                 std::strerror(errno));
    }
}

MemoryFile::~MemoryFile() {
    ::close(fd_);
}

void MemoryFile::Write(const void* bytes, size_t size) {
    const char* at = static_cast<const char*>(bytes);
    while (size > 0) {
        ssize_t n = ::write(fd_, at, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A write that returns 0 would loop forever, so it is reported as EIO.
        if (n <= 0) {
            throw std::runtime_error(std::string("cannot write a file in memory: ") +
                                     std::strerror(n < 0 ? errno : EIO));
        }
        at += n;
        size -= size_t(n);
    }
}

std::string MemoryFile::ReadAll() const {
    std::string bytes;
    char buffer[1 << 16];
    for (off_t offset = 0;;) {
        ssize_t n = ::pread(fd_, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            throw std::runtime_error(std::string("cannot read a file in memory: ") +
                                     std::strerror(errno));
        }
        if (n == 0) {
            return bytes;
        }
        bytes.append(buffer, size_t(n));
        offset += n;
    }
}

std::string MemoryFile::Path() const {
    return "/proc/self/fd/" + std::to_string(fd_);
}
