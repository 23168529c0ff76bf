// The recent-file list: its order and capacity, and its entries in the profile store, which
// both programs use (each in its own store).
#include "platform/CRecentFileList.h"

#include "tests/platform/TempFolder.h"

#include "platform/CProfileStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

// Exercises the list once purely in memory and once through a profile store on disk. The first
// test puts every table row through the same steps: add the paths, remove one index, then read the
// list back by index. The second fills the slots by hand, loads and shortens the list, saves it,
// and reads the result through a second store opened on the same folder.
TEST(CRecentFileList, NewestFirstEachOnceAtMostItsCapacity)
{
    const struct
    {
        const char* what;
        std::vector<const char*> added;
        // Counted in the finished list, newest first: a, b, c is listed as c, b, a, so index 1
        // takes out b.
        int removed; // index removed afterwards, -1 none
        std::vector<CString> expected;
    } cases[] = {
        {"newest first", {"a", "b", "c"}, -1, {"c", "b", "a"}},
        {"a repeat moves up", {"a", "b", "c", "a"}, -1, {"a", "c", "b"}},
        {"letter case counts", {"a", "A"}, -1, {"A", "a"}},
        {"empty paths are not listed", {"a", "", "b"}, -1, {"b", "a"}},
        {"the oldest falls off",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
         -1,
         {"9", "8", "7", "6", "5", "4", "3", "2"}},
        {"remove keeps the others' order", {"a", "b", "c"}, 1, {"c", "a"}},
        {"remove outside does nothing", {"a", "b"}, 2, {"b", "a"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CRecentFileList list;
        for (const char* path : c.added)
            list.Add(path);
        // Also runs for -1, so those rows require Remove to ignore a negative index.
        list.Remove(c.removed);
        std::vector<CString> paths;
        for (int i = 0; i < list.GetCount(); ++i)
            paths.push_back(list.Get(i));
        EXPECT_EQ(paths, c.expected);
        // One past the end and -1 both give an empty text instead of failing.
        EXPECT_EQ(list.Get(list.GetCount()), "");
        EXPECT_EQ(list.Get(-1), "");
    }
}

TEST(CRecentFileList, StoredInTheProfilesRecentFileSection)
{
    const TempFolder temp;
    const std::filesystem::path& folder = temp.Path();
    {
        // Lives in its own block, so it is destroyed before the second store opens the same
        // folder.
        CProfileStore store("Sorvik", CProfileStore::EAccess::ReadWrite, folder);
        ASSERT_TRUE(store.WriteProfileString("Recent File List", "File1", "/p/one.hcc"));
        ASSERT_TRUE(store.WriteProfileString("Recent File List", "File2", ""));
        ASSERT_TRUE(store.WriteProfileString("Recent File List", "File3", "/p/two.hcc"));
        ASSERT_TRUE(store.WriteProfileString("Recent File List", "File4", "/p/one.hcc"));
        ASSERT_TRUE(store.WriteProfileString("Recent File List", "File8", "/p/three.hcc"));
        // Of the six slots three load: File2 is empty, File4 repeats File1, and File9 lies beyond
        // the capacity of eight.
        ASSERT_TRUE(store.WriteProfileString("Recent File List", "File9", "/p/beyond.hcc"));
        CRecentFileList list;
        list.Load(store);
        ASSERT_EQ(list.GetCount(), 3);
        EXPECT_EQ(list.Get(0), "/p/one.hcc");
        EXPECT_EQ(list.Get(1), "/p/two.hcc");
        EXPECT_EQ(list.Get(2), "/p/three.hcc");

        // The two remaining entries move up to File1 and File2 on saving, so the slots filled
        // above must be blanked or they would come back at the next Load.
        list.Remove(0);
        ASSERT_TRUE(list.Save(store));
    }
    CProfileStore again("Sorvik", CProfileStore::EAccess::ReadWrite, folder);
    EXPECT_EQ(again.GetProfileString("Recent File List", "File1"), "/p/two.hcc");
    EXPECT_EQ(again.GetProfileString("Recent File List", "File2"), "/p/three.hcc");
    // No slot keeps an older entry.
    for (const char* entry : {"File3", "File4", "File8"})
        EXPECT_EQ(again.GetProfileString("Recent File List", entry, "stale"), "") << entry;
}
