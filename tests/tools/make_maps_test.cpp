// brassel-make-maps writes the shipped maps through the tools' one writer:
// beside the old file and renamed over it, with the reason when it cannot.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/fixtures/bitmap_files.h"
#include "tests/fixtures/cli_run.h"

namespace {

CliRun RunMakeMaps(const std::string& folder, const TempFolder& scratch) {
    const std::string errFile = scratch.File("stderr.txt");
    FILE* pipe =
        popen((std::string(BRASSEL_MAKE_MAPS) + " " + folder + " 2>" + errFile).c_str(), "r");
    std::string out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, n);
    }
    const int status = pclose(pipe);
    std::ifstream err(errFile);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out,
            std::string(std::istreambuf_iterator<char>(err), {})};
}

} // namespace

TEST(MakeMaps, ALinkInTheWayIsReplacedAndItsTargetKept) {
    TempFolder scratch;
    std::filesystem::create_directories(scratch.File("images"));
    WriteBytes(scratch.File("target"), "keep me");
    std::filesystem::create_symlink(scratch.File("target"), scratch.File("images/hittest0.bmp"));
    const CliRun run = RunMakeMaps(scratch.File("images"), scratch);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::ifstream kept(scratch.File("target"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me");
    for (int i = 0; i < 4; i++) {
        const std::string map = scratch.File("images/hittest" + std::to_string(i) + ".bmp");
        SCOPED_TRACE(map);
        EXPECT_FALSE(std::filesystem::is_symlink(map));
        std::ifstream file(map, std::ios::binary);
        std::string head(2, '\0');
        file.read(head.data(), 2);
        EXPECT_EQ(head, "BM");
    }
}

TEST(MakeMaps, AFolderThatCannotBeWrittenGivesOneLineWithTheReason) {
    TempFolder scratch;
    const CliRun run = RunMakeMaps(scratch.File("missing"), scratch);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot write " + scratch.File("missing") +
                           "/hittest0.bmp: No such file or directory"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}
