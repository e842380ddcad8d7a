// Looks up relative data names in the working directory, then in the data
// folders: the one BRASSEL_DATA_DIR names, the installed one, the one beside a
// relocated install's executable, and the folders above the executable. Only
// the program's own maps are looked up so; a user's file is read as named.

#include "platform/data_path.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <vector>

#ifndef BRASSEL_INSTALL_DATA_DIR
#define BRASSEL_INSTALL_DATA_DIR ""
#endif
#ifndef BRASSEL_DATA_DIR_FROM_BIN
#define BRASSEL_DATA_DIR_FROM_BIN ""
#endif

namespace {

namespace fs = std::filesystem;

bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::string ExecutablePath() {
    std::vector<char> buffer(4096);
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size()) {
        return {};
    }
    return std::string(buffer.data(), static_cast<size_t>(length));
}

} // namespace

DataFolders ProcessDataFolders() {
    DataFolders folders;
    if (const char* environment = std::getenv("BRASSEL_DATA_DIR")) {
        folders.environment = environment;
    }
    folders.installed = BRASSEL_INSTALL_DATA_DIR;
    folders.executable = ExecutablePath();
    folders.fromExecutable = BRASSEL_DATA_DIR_FROM_BIN;
    return folders;
}

std::string ResolveDataPath(const char* relative, const DataFolders& folders) {
    if (relative == nullptr) {
        return {};
    }
    const fs::path name(relative);
    if (name.empty() || name.is_absolute() || IsFile(name)) {
        return relative;
    }
    std::vector<fs::path> places;
    for (const std::string* folder : {&folders.environment, &folders.installed}) {
        if (!folder->empty()) {
            places.emplace_back(*folder);
        }
    }
    const fs::path executable(folders.executable);
    if (executable.is_absolute()) {
        const fs::path bin = executable.parent_path();
        if (!folders.fromExecutable.empty()) {
            // /proc/self/exe has its links resolved, so ".." can be taken
            // away by name.
            places.push_back((bin / folders.fromExecutable).lexically_normal());
        }
        for (fs::path folder = bin;; folder = folder.parent_path()) {
            places.push_back(folder);
            if (folder == folder.root_path()) {
                break;
            }
        }
    }
    for (const fs::path& place : places) {
        const fs::path candidate = place / name;
        if (IsFile(candidate)) {
            return candidate.lexically_normal().string();
        }
    }
    return relative;
}

std::string ResolveDataPath(const char* relative) {
    return ResolveDataPath(relative, ProcessDataFolders());
}

bool IsShippedMapName(const char* name) {
    static const char* const SHIPPED[] = {"images/hittest0.bmp", "images/hittest1.bmp",
                                          "images/hittest2.bmp", "images/hittest3.bmp"};
    if (name == nullptr) {
        return false;
    }
    for (const char* shipped : SHIPPED) {
        if (std::strcmp(name, shipped) == 0) {
            return true;
        }
    }
    return false;
}

std::string DataFilePath(const char* name) {
    if (name == nullptr) {
        return {};
    }
    return IsShippedMapName(name) ? ResolveDataPath(name) : std::string(name);
}
