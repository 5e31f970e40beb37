// Where the program looks for its pack, from where it lies.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/asset_dirs.h"
#include "tests/common/temp_dir.h"

namespace fs = std::filesystem;

// Checks the ordered list of folders to search for the pack, using throwaway install and build
// layouts, then checks the running test's own folder against the real disk.
TEST(Asset_Dirs, TheFlagFirstThenThePackBesideTheProgram) {
    vl::test::Temp_Dir dir{"velorin-dirs"};
    const fs::path root = dir.path();
    fs::create_directories(root / "usr/bin");
    fs::create_directories(root / "usr/share/velorin");  // installed
    fs::create_directories(root / "build/app");
    fs::create_directories(root / "build/assets");       // a build tree
    // Neither ../share/velorin nor ../assets exists from here, so the lookup falls to the
    // compiled-in folder.
    fs::create_directories(root / "copy");               // a program copied alone
    const std::string installed = (root / "usr/share/velorin").string(),
                      built = (root / "build/assets").string();
    const struct {
        std::string flag;
        fs::path program;
        std::vector<std::string> dirs;
    } cases[] = {
        {"", root / "usr/bin", {installed}},
        {"", root / "build/app", {built}},
        {"/my/pack", root / "usr/bin", {"/my/pack", installed}},
        {"", root / "copy", {VELORIN_ASSET_DIR}},  // the tree it was built in
        {"/my/pack", "", {"/my/pack", VELORIN_ASSET_DIR}},
    };
    // Vector equality also pins the order: a flag's folder comes first, even though nothing
    // creates /my/pack here.
    for (const auto& c : cases) EXPECT_EQ(asset_dirs(c.flag, c.program), c.dirs) << c.program;
}

TEST(Asset_Dirs, TheRunningProgramKnowsItsFolder) {
    const fs::path p = program_dir();
    ASSERT_FALSE(p.empty());
    // Tied to the test executable's file name: renaming that target breaks this check.
    EXPECT_TRUE(fs::exists(p / "app_tests")) << p;
}
