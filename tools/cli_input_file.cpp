/*
 * Opens input files named on the command line, accepting only regular files, and reads them whole
 * under a byte cap. Every refusal becomes a UsageError of the form "WHAT PATH: reason".
 * CheckInputFile only opens the file and closes it again. ReadInputFile opens the file, checks the
 * size that fstat reports against the cap, then reads to the end while still counting bytes, so a
 * file that grows after fstat is also stopped at the cap. Standard input skips the regular-file
 * check and relies on the read-time cap alone.
 */
#include "tools/cli_input_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/cli_options.h"

namespace {

[[noreturn]] void Refuse(const std::string& what, const std::string& path,
                         const std::string& reason) {
    throw UsageError(what + " " + path + ": " + reason);
}

std::string SizeText(size_t bytes) {
    // Whole mebibytes, rounded down: the 16 MiB cap (16 << 20 bytes) prints as "16 MiB".
    return std::to_string(bytes >> 20) + " MiB";
}

// Reads fd to its end, refusing more than maxBytes.
std::string ReadAll(int fd, const std::string& what, const std::string& path, size_t maxBytes) {
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is retried rather than reported as a failure.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            Refuse(what, path, std::strerror(errno));
        }
        if (n == 0) {
            return text;
        }
        // Checked before appending, so text never holds more than maxBytes; a file of exactly
        // maxBytes is accepted.
        if (text.size() + size_t(n) > maxBytes) {
            Refuse(what, path, "larger than " + SizeText(maxBytes));
        }
        text.append(buffer, size_t(n));
    }
}

// A descriptor of a regular file, opened so that a FIFO never blocks the
// open; the file's size in size.
int OpenRegular(const std::string& path, const std::string& what, off_t& size) {
    // O_NONBLOCK keeps open from waiting for a writer on a FIFO; the type check below then refuses
    // the FIFO.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Refuse(what, path, std::strerror(errno));
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        int error = errno;
        ::close(fd);
        Refuse(what, path, std::strerror(error));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        Refuse(what, path, S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "not a regular file");
    }
    size = status.st_size;
    return fd;
}

} // namespace

void CheckInputFile(const std::string& path, const std::string& what) {
    off_t size = 0;
    ::close(OpenRegular(path, what, size));
}

std::string ReadInputFile(const std::string& path, const std::string& what, size_t maxBytes,
                          bool allowStdin) {
    if (allowStdin && path == "-") {
        return ReadAll(STDIN_FILENO, what, "(standard input)", maxBytes);
    }
    off_t size = 0;
    int fd = OpenRegular(path, what, size);
    // A reported size of 0 skips this early check; ReadAll still enforces the cap while reading.
    if (size > 0 && size_t(size) > maxBytes) {
        ::close(fd);
        Refuse(what, path, "larger than " + SizeText(maxBytes));
    }
    try {
        std::string text = ReadAll(fd, what, path, maxBytes);
        ::close(fd);
        return text;
    } catch (...) {
        ::close(fd);
        throw;
    }
}
