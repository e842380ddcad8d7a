// Data names: relative map names are looked up in the working directory, then
// in the data folders, in a fixed order; the first existing file wins.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/data_path.h"
#include "platform/gdi.h"
#include "tests/fixtures/bitmap_files.h"

namespace {

namespace fs = std::filesystem;

// Runs each test in an empty working directory inside a temporary folder and
// restores the old one afterwards.
class DataPath : public testing::Test {
  protected:
    void SetUp() override {
        unsetenv("BRASSEL_DATA_DIR");
        previous = fs::current_path();
        fs::create_directories(Path("work"));
        fs::current_path(Path("work"));
    }
    void TearDown() override {
        fs::current_path(previous);
        unsetenv("BRASSEL_DATA_DIR");
    }

    std::string Path(const std::string& name) const { return folder.File(name); }
    // Makes the file (and its folders) under the temporary folder.
    void Make(const std::string& name) const {
        fs::create_directories(fs::path(Path(name)).parent_path());
        WriteBytes(Path(name), "x");
    }

    TempFolder folder;
    fs::path previous;
};

TEST_F(DataPath, TheFirstFolderHoldingTheFileWins) {
    struct Case {
        const char* what;
        std::vector<std::string> files; // under the temporary folder
        std::string name;
        std::string expected; // under the temporary folder; "=" for the name itself
    };
    const Case cases[] = {
        {"found nowhere: the name as it is, for the error message", {}, "images/a.bmp", "="},
        {"in the working directory: the name as it is",
         {"work/images/a.bmp", "env/images/a.bmp"},
         "images/a.bmp",
         "="},
        {"the environment's folder before the installed one",
         {"env/images/a.bmp", "installed/images/a.bmp"},
         "images/a.bmp",
         "env/images/a.bmp"},
        {"the installed folder before the one beside the executable",
         {"installed/images/a.bmp", "prefix/share/brassel/images/a.bmp"},
         "images/a.bmp",
         "installed/images/a.bmp"},
        {"a relocated install: the data folder beside the executable's folder",
         {"prefix/share/brassel/images/a.bmp", "images/a.bmp"},
         "images/a.bmp",
         "prefix/share/brassel/images/a.bmp"},
        {"a build tree: the first folder above the executable holding the name",
         {"prefix/images/a.bmp", "images/a.bmp"},
         "images/a.bmp",
         "prefix/images/a.bmp"},
        {"a folder of that name is no file", {"env/images/a.bmp/inner"}, "images/a.bmp", "="},
        {"a plain name without a folder", {"installed/a.bmp"}, "a.bmp", "installed/a.bmp"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        TempFolder scratch;
        // Each case gets fresh folders: the fixture's "work" stays the
        // working directory, the rest lives under a new temporary folder.
        fs::remove_all(Path("work/images"));
        for (const std::string& file : test.files) {
            const fs::path path =
                file.starts_with("work/") ? fs::path(Path(file)) : fs::path(scratch.File(file));
            fs::create_directories(path.parent_path());
            WriteBytes(path.string(), "x");
        }
        DataFolders folders;
        folders.environment = scratch.File("env");
        folders.installed = scratch.File("installed");
        folders.executable = scratch.File("prefix/bin/brassel-cli");
        folders.fromExecutable = "../share/brassel";
        const std::string expected = test.expected == "=" ? test.name : scratch.File(test.expected);
        EXPECT_EQ(ResolveDataPath(test.name.c_str(), folders), expected);
    }
}

TEST_F(DataPath, AbsoluteEmptyAndMissingNamesAreLeftAlone) {
    Make("env/images/a.bmp");
    DataFolders folders;
    folders.environment = Path("env");
    const std::string absolute = Path("elsewhere/images/a.bmp");
    EXPECT_EQ(ResolveDataPath(absolute.c_str(), folders), absolute);
    EXPECT_EQ(ResolveDataPath("", folders), "");
    EXPECT_EQ(ResolveDataPath(nullptr, folders), "");
    // No executable path: only the named folders are searched.
    EXPECT_EQ(ResolveDataPath("images/b.bmp", folders), "images/b.bmp");
}

// The process's own folders: this test runs from a build tree inside the
// checkout, so the shipped maps are found above the executable (unless this
// build's install folder holds them, which comes first), and BRASSEL_DATA_DIR
// comes before both.
TEST_F(DataPath, TheProgramFindsItsMapsFromAnyFolder) {
    const fs::path installed = fs::path(ProcessDataFolders().installed) / "images/hittest0.bmp";
    const fs::path shipped =
        fs::exists(installed) ? installed : fs::path(BRASSEL_SOURCE_DIR) / "images/hittest0.bmp";
    EXPECT_EQ(fs::canonical(ResolveDataPath("images/hittest0.bmp")), fs::canonical(shipped));
    HGDIOBJ bitmap =
        LoadImageA(nullptr, "images/hittest0.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    EXPECT_NE(bitmap, nullptr) << GetLastImageLoadError();
    DeleteObject(bitmap);

    Make("data/images/hittest0.bmp");
    setenv("BRASSEL_DATA_DIR", Path("data").c_str(), 1);
    EXPECT_EQ(ResolveDataPath("images/hittest0.bmp"), Path("data/images/hittest0.bmp"));
    // The environment's file is no bitmap, so loading it fails: it was the one read.
    EXPECT_EQ(LoadImageA(nullptr, "images/hittest0.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE),
              nullptr);
}

} // namespace

// Only the program's own map names are looked up; a user's name is opened as
// given, so a file of that name in a data folder is never read instead.
TEST_F(DataPath, OnlyTheShippedMapsAreLookedUp) {
    Make("data/images/hittest2.bmp");
    Make("data/images/mine.bmp");
    Make("data/hittest2.bmp");
    setenv("BRASSEL_DATA_DIR", Path("data").c_str(), 1);
    struct Case {
        const char* name;
        std::string expected;
    };
    const Case cases[] = {
        {"images/hittest2.bmp", Path("data/images/hittest2.bmp")},
        {"images/mine.bmp", "images/mine.bmp"},
        {"hittest2.bmp", "hittest2.bmp"},
        {"./images/hittest2.bmp", "./images/hittest2.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DataFilePath(c.name), c.expected);
    }
    EXPECT_EQ(LoadImageA(nullptr, "images/mine.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_STREQ(GetLastImageLoadError(), "No such file or directory");
}
