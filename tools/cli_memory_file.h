#pragma once
// A file that lives only in memory (an anonymous memory file), reachable by a
// path of this process alone, for handing bytes to code that reads files
// without a temporary file anyone else could name or replace.

#include <cstddef>
#include <string>

class MemoryFile {
  public:
    // Throws std::runtime_error when the system gives no memory file.
    MemoryFile();
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Appends the bytes; throws std::runtime_error with the reason when any is not written.
    void Write(const void* bytes, size_t size);
    // Every byte of the file, read from its start.
    std::string ReadAll() const;
    // A path that opens this file, for this process only.
    std::string Path() const;

  private:
    int fd_ = -1;
};
