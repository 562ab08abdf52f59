/*
 * Exercises makeFolders and folderExists inside a fresh temporary folder that each test gets from
 * SetUp and loses in TearDown. The checks cover creating every missing parent, calling again on
 * folders that exist, accepting doubled and trailing separators, and failing with errno ENOTDIR
 * when a plain file stands anywhere on the path.
 */
#include "engine/core/PosixFolders.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class PosixFoldersTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "posix_folders_XXXXXX";
        // mkdtemp replaces the XXXXXX in place, so the writable buffer of pattern then holds the
        // created path.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + root + "'").c_str()); }

    std::string root;
};

TEST_F(PosixFoldersTest, MakesEveryMissingParent) {
    const std::string deep = root + "/a/b/c";
    EXPECT_FALSE(folderExists(deep.c_str()));
    EXPECT_TRUE(makeFolders(deep.c_str()));
    EXPECT_TRUE(folderExists((root + "/a").c_str()));
    EXPECT_TRUE(folderExists(deep.c_str()));
    // Existing folders, doubled and trailing separators.
    EXPECT_TRUE(makeFolders(deep.c_str()));
    EXPECT_TRUE(makeFolders((root + "//a//d///e/").c_str()));
    EXPECT_TRUE(folderExists((root + "/a/d/e").c_str()));
}

// A file in the way is the cause a caller reports, wherever it stands on the path.
TEST_F(PosixFoldersTest, FilesAreNotFolders) {
    const std::string file = root + "/file";
    std::fclose(std::fopen(file.c_str(), "w"));
    EXPECT_FALSE(folderExists(file.c_str()));
    for (const std::string& path : {file, file + "/below", file + "/below/deeper"}) {
        // Cleared first so the ENOTDIR checked below can only have come from makeFolders.
        errno = 0;
        EXPECT_FALSE(makeFolders(path.c_str())) << path;
        EXPECT_EQ(errno, ENOTDIR) << path;
    }
    EXPECT_FALSE(folderExists(nullptr));
    EXPECT_FALSE(makeFolders(nullptr));
    EXPECT_FALSE(makeFolders(""));
}

} // namespace
