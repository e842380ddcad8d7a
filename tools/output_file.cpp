/*
 * Checks an output path up front and throws UsageError naming the option, and encodes a pixel
 * buffer as PNG before passing the bytes to WriteOutputFile.
 */
#include "tools/output_file.h"

#include <filesystem>
#include <stdexcept>
#include <unistd.h>

#include "platform/png_file.h"
#include "tools/cli_options.h"

void CheckOutputFile(const std::string& path, const std::string& option) {
    const std::filesystem::path file(path);
    std::filesystem::path folder = file.parent_path();
    // A bare file name has an empty parent, so it is checked against the working folder.
    if (folder.empty()) {
        folder = ".";
    }
    std::error_code error;
    // The error_code overload keeps is_directory from throwing, so a folder that cannot be queried
    // counts as missing and gives the same usage error.
    if (path.empty() || !std::filesystem::is_directory(folder, error)) {
        throw UsageError(option + ": no folder " + folder.string() + " for " + path);
    }
    if (std::filesystem::is_directory(file, error)) {
        throw UsageError(option + ": " + path + " is a folder");
    }
    // Only the folder's write permission is tested; the file itself is not created here.
    if (::access(folder.c_str(), W_OK) != 0) {
        throw UsageError(option + ": cannot write into " + folder.string());
    }
}

void WritePngFile(const std::string& path, const uint32_t* pixels, uint32_t width,
                  uint32_t height) {
    std::vector<BYTE> encoded;
    // The row stride is width times four bytes, so rows are packed with no padding; on failure
    // nothing is written.
    if (!EncodePixelsPng(pixels, width, height, width * sizeof(uint32_t), encoded)) {
        throw std::runtime_error("cannot write " + path + ": the picture (" +
                                 std::to_string(width) + " x " + std::to_string(height) +
                                 ") is too large for the PNG encoder");
    }
    WriteOutputFile(path, std::string(encoded.begin(), encoded.end()));
}
