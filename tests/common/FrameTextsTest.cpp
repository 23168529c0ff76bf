// The main window's title and the File menu's recent-file items: numbers, names of files in
// the current folder, shortened long paths and literal ampersands.
#include "common/FrameTexts.h"

#include <gtest/gtest.h>

namespace
{
TEST(FrameTextsTest, TitleNamesTheProjectBeforeTheProgram)
{
    EXPECT_EQ(MakeFrameTitle("Untitled", "Sorvik"), "Untitled - Sorvik");
    EXPECT_EQ(MakeFrameTitle("Fan", "Sorvik"), "Fan - Sorvik");
    EXPECT_EQ(MakeFrameTitle("", "Sorvik"), "Sorvik");
}

TEST(FrameTextsTest, LongPathsLoseTheirLeadingFolders)
{
    const struct
    {
        const char* path;
        int length;
        const char* shown;
    } cases[] = {
        {"/home/ana/Fan.hcc", 30, "/home/ana/Fan.hcc"},                      // fits
        {"/home/ana/projects/deep/Fan.hcc", 30, "/.../ana/projects/deep/Fan.hcc"}, // 31 long
        {"/home/ana/projects/deep/Fan.hcc", 12, "/.../Fan.hcc"},
        {"/home/ana/projects/deep/Fan.hcc", 11, "Fan.hcc"}, // not even "/.../" fits
        {"/home/ana/a-very-long-project-name-indeed.hcc", 30,
         "a-very-long-project-name-indeed.hcc"}, // the name alone, even too long
        {"relative/folder/and/a/File.hcc", 20, "/.../and/a/File.hcc"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(AbbreviatePath(c.path, c.length), c.shown);
    }
}

TEST(FrameTextsTest, RecentFileItemsAreNumberedAndShortened)
{
    const struct
    {
        int index;
        const char* path;
        const char* folder;
        const char* text;
    } cases[] = {
        {0, "/home/ana/work/Fan.hcc", "/home/ana/work", "&1 Fan.hcc"}, // in the current folder
        {0, "/home/ana/work/Fan.hcc", "/home/ana/work/", "&1 Fan.hcc"},
        {1, "/home/ana/work/Fan.hcc", "/home/ana", "&2 /home/ana/work/Fan.hcc"},
        {2, "/home/ana/projects/boards/rack/Fan.hcc", "/tmp", "&3 /.../boards/rack/Fan.hcc"},
        {9, "/p/R&D.hcc", "/tmp", "&0 /p/R&&D.hcc"}, // the tenth is 0; & stays an ampersand
        {0, "/home/ana/work/sub/Fan.hcc", "/home/ana/work", "&1 /home/ana/work/sub/Fan.hcc"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(MakeRecentFileMenuText(c.index, c.path, c.folder), c.text);
    }
}
} // namespace
