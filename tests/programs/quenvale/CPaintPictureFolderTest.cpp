// The folder of "load image into paint": a new folder of this user's alone for each viewer,
// never the shared name another user could make first (here a link planted in its place),
// and gone with the viewer.
#include "CPaintPictureFolder.h"

#include "tests/platform/TempFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

TEST(CPaintPictureFolderTest, EachViewerHasAPrivateFolderGoneWithIt)
{
    const TempFolder temp("paint-picture");
    const fs::path elsewhere = temp.Path() / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directory_symlink(elsewhere, temp.Path() / "quenvale");
    const char* before = std::getenv("TMPDIR");
    const std::string saved = before ? before : "";
    ASSERT_EQ(::setenv("TMPDIR", temp.Path().c_str(), 1), 0);
    std::string firstFolder;
    {
        CPaintPictureFolder first;
        CPaintPictureFolder second;
        EXPECT_TRUE(first.GetFolder().empty());
        const std::string picture = first.GetPicturePath();
        firstFolder = first.GetFolder();
        EXPECT_EQ(picture, firstFolder + "/picture.png");
        EXPECT_EQ(fs::path(firstFolder).parent_path(), temp.Path());
        EXPECT_EQ(first.GetPicturePath(), picture) << "one folder for the viewer's life";
        EXPECT_NE(second.GetPicturePath(), picture);
        struct stat info = {};
        ASSERT_EQ(::lstat(firstFolder.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_EQ(info.st_uid, ::geteuid());
        std::ofstream(picture) << "png";
    }
    if (before)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_FALSE(fs::exists(firstFolder));
    EXPECT_TRUE(fs::is_empty(elsewhere));
}
