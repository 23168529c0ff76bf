// The result files' disk usage per file system: which root a path counts under, the limit of
// three roots, and the shortage rule with both sizes in MiB.
#include "document/DiskUsageByDrive.h"

#include "foundation/FileUtils.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

TEST(DiskUsageByDriveTest, PathsCountUnderTheirRootsUpToThree)
{
    const struct
    {
        const char* name;
        std::vector<std::pair<const char*, long long>> files;
        std::vector<std::pair<const char*, long long>> entries;
    } cases[] = {
        {"drive letters ignore case", {{"C:\\run\\a.fld", 3}, {"c:/run/a.plt", 4}}, {{"C:/", 7}}},
        {"a network share is a root",
         {{"\\\\server\\share\\a.fld", 2}, {"//SERVER/share/b.lst", 5}},
         {{"//server/share/", 7}}},
        {"a relative path is not counted", {{"a.fld", 9}, {"D:\\a.plt", 1}}, {{"D:/", 1}}},
        {"a fourth root is ignored",
         {{"C:\\a", 1}, {"D:\\a", 2}, {"E:\\a", 3}, {"F:\\a", 4}, {"d:\\b", 5}},
         {{"C:/", 1}, {"D:/", 7}, {"E:/", 3}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DiskUsageByDrive usage;
        for (const auto& [path, estimate] : c.files)
            usage.AddFile(path, estimate);
        ASSERT_EQ(usage.GetEntries().size(), c.entries.size());
        for (std::size_t i = 0; i < c.entries.size(); ++i)
        {
            EXPECT_EQ(usage.GetEntries()[i].root.CompareNoCase(c.entries[i].first), 0)
                << usage.GetEntries()[i].root.GetString();
            EXPECT_EQ(usage.GetEntries()[i].estimate, c.entries[i].second);
        }
    }
}

TEST(DiskUsageByDriveTest, LocalPathsCountUnderTheMountPointOfTheirFileSystem)
{
    TempFolder folder;
    const std::filesystem::path existing = folder.Path() / "run";
    std::filesystem::create_directories(existing);
    DiskUsageByDrive usage;
    // A file not written yet, and one in a folder not made yet: both count where they will go.
    usage.AddFile((existing / "a.fld").c_str(), 2);
    usage.AddFile((existing / "later" / "a.plt").c_str(), 3);
    ASSERT_EQ(usage.GetEntries().size(), 1u);
    const std::string root = usage.GetEntries()[0].root.GetString();
    EXPECT_EQ(usage.GetEntries()[0].estimate, 5);
    // The mount point lies on the path, and its file system answers the free space.
    EXPECT_EQ(existing.string().rfind(root == "/" ? "/" : root + "/", 0), 0u) << root;
    std::uint64_t kb = 0;
    EXPECT_TRUE(GetFreeDiskSpaceKB(root.c_str(), kb));
}

TEST(DiskUsageByDriveTest, ShortagesCompareInOneUnitAndSkipUnreadableDrives)
{
    // Required MiB per drive; free space in KiB per drive, absent when it cannot be read.
    const struct
    {
        const char* name;
        long long required;
        std::optional<std::uint64_t> freeKB;
        bool short_;
        long long available;
    } cases[] = {
        {"exactly enough", 5, 5 * 1024, false, 0},
        {"one KiB too little shows whole MiB", 5, 5 * 1024 - 1, true, 4},
        {"large free space in KiB", 2000, 2u * 1024 * 1024, false, 0},
        // Compared as KiB against MiB, 10240 would seem to hold 300: it holds 10 MiB.
        {"far too little", 300, 10 * 1024, true, 10},
        {"free space unknown", 300, std::nullopt, false, 0},
        {"nothing required", 0, 0, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DiskUsageByDrive usage;
        usage.AddFile("Q:\\result.fld", c.required);
        const auto shortages = usage.FindShortages(
            [&](const char* root, std::uint64_t& kb)
            {
                EXPECT_STREQ(root, "Q:/");
                if (!c.freeKB)
                    return false;
                kb = *c.freeKB;
                return true;
            });
        ASSERT_EQ(shortages.size(), c.short_ ? 1u : 0u);
        if (c.short_)
        {
            EXPECT_EQ(shortages[0].root, "Q:/");
            EXPECT_EQ(shortages[0].required, c.required);
            EXPECT_EQ(shortages[0].available, c.available);
        }
    }
}
