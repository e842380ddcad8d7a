// brassel-make-icons: writes the program icon as PNG files for an install's
// icon theme, FOLDER/NxN/apps/NAME.png for every size given.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/icon_pixels.h"
#include "platform/png_file.h"

// Writes one PNG per size argument and stops at the first bad or unwritable one, so the sizes
// before it are already on disk.
int main(int argc, char** argv) {
    // Usage errors and bad sizes exit with 2 and write failures with 1.
    if (argc < 4) {
        std::fprintf(stderr, "usage: brassel-make-icons FOLDER NAME SIZE...\n");
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    const std::string name(argv[2]);
    for (int i = 3; i < argc; i++) {
        char* end = nullptr;
        // The whole argument must be a number in 1 to 1024: "" leaves end at the start, so *end is
        // '\0' but size 0 fails, and "32px" fails on *end.
        const long size = std::strtol(argv[i], &end, 10);
        const std::vector<uint32_t> pixels = *end == '\0' && size >= 1 && size <= 1024
                                                 ? ProgramIconPixels(static_cast<int>(size))
                                                 : std::vector<uint32_t>{};
        // An empty pixel vector, whether from a rejected size or from ProgramIconPixels, is
        // reported as a bad size.
        if (pixels.empty()) {
            std::fprintf(stderr, "brassel-make-icons: bad size '%s' (1 to 1024)\n", argv[i]);
            return 2;
        }
        const std::string side = std::to_string(size);
        const std::filesystem::path apps = folder / (side + "x" + side) / "apps";
        std::error_code error;
        // The error is only tested below, so a failed directory creation skips the write and is
        // reported as a write failure.
        std::filesystem::create_directories(apps, error);
        const std::string file = (apps / (name + ".png")).string();
        const auto width = static_cast<UINT>(size);
        // The pixels are 32-bit and packed, so each row is width * 4 bytes: a size of 48 gives
        // 192.
        if (error || !WritePixelsPng(pixels.data(), width, width, width * 4, file.c_str())) {
            std::fprintf(stderr, "brassel-make-icons: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
