#include "tools/output_file.h"

#include <filesystem>
#include <unistd.h>

#include "tools/cli_options.h"

void CheckOutputFile(const std::string& path, const std::string& option) {
    const std::filesystem::path file(path);
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    std::error_code error;
    if (path.empty() || !std::filesystem::is_directory(folder, error)) {
        throw UsageError(option + ": no folder " + folder.string() + " for " + path);
    }
    if (std::filesystem::is_directory(file, error)) {
        throw UsageError(option + ": " + path + " is a folder");
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        throw UsageError(option + ": cannot write into " + folder.string());
    }
}
