// The batch queue: its operations on cases and the current case, the restart file's short
// form, and the batch queue file byte for byte, with the failures of reading and writing it.
#include "solver/run/CBatchList.h"

#include "tests/platform/ArchiveBytes.h"
#include "tests/platform/TempFolder.h"

#include "platform/CFileReplacement.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// A file that cannot be opened yields an empty vector, so its absence shows up as a mismatch with
// the expected bytes, not as an error of its own.
Bytes ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates first, so a loop can reuse one name and a shorter file keeps no tail of the longer one
// before it. The stream closes on return, which puts all bytes in place before a Load.
void WriteFileBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

/// A queue of cases named "p0" .. "p<n-1>".
void Fill(CBatchList& list, int n)
{
    // Inserting at GetCount() appends, so the name's number equals the index. Each insertion also
    // marks the queue modified, which is why tests that check the flag reset it after filling.
    for (int i = 0; i < n; ++i)
        list.InsertItem(list.GetCount(), new BatchItem(CString(("p" + std::to_string(i)).c_str())));
}

std::string Order(const CBatchList& list)
{
    std::string order;
    for (int i = 0; i < list.GetCount(); ++i)
        order += (i ? " " : "") + list.GetItem(i)->projectPath.str();
    return order;
}

/// One case record as the file holds it.
Bytes Record(int state, const char* project, int restart, const char* restartFile,
             const char* message)
{
    // The order of the parts is the file format. States go in as plain numbers; the tests below
    // pair 3 with kFailed and 1 with kRunning.
    return Cat({Int(state), Text(project), Int(restart), Text(restartFile), Text(message)});
}
} // namespace

TEST(CBatchListTest, FileOfOneCaseIsTheCountTheCurrentCaseAndTheRecord)
{
    TempFolder folder;
    CBatchList list;
    auto* item = new BatchItem("/data/box.hcc");
    item->state = BatchItem::kFailed;
    item->restart = 1;
    item->restartFile = "old.fld";
    item->message = "Unable to load project";
    // Not stored.
    item->ready = 1;
    item->serverName = "ssh:srv1";
    item->runTimeMs = 12345;
    list.InsertItem(0, item);
    list.SetCurrent(0);

    const std::string path = folder / "queue.sbf";
    ASSERT_TRUE(list.Store(path.c_str()));

    // The whole file is compared, so writing any of the three unstored fields would add bytes and
    // fail here.
    EXPECT_EQ(
        ReadFileBytes(path),
        Cat({Int(1), Int(0), Record(3, "/data/box.hcc", 1, "old.fld", "Unable to load project")}));
    // A successful store makes the path the queue's own and clears the modified flag that
    // InsertItem had set.
    EXPECT_EQ(list.GetPath(), path.c_str());
    EXPECT_FALSE(list.IsModified());
}

TEST(CBatchListTest, LongPathsTakeTheLongStringForm)
{
    CBatchList list;
    // One slash and 299 letters make 300 characters, too many for a one-byte length. The archive
    // then writes 0xFF followed by a 16-bit length, here 300.
    const std::string project = "/" + std::string(299, 'a');
    list.InsertItem(0, new BatchItem(project.c_str()));
    // Serialize runs straight on an archive, without Store. No current case was set and the item
    // was given only its project, so -1, state 0, restart 0 and ".fld" are the defaults.
    const Bytes bytes = StoreBytes([&list](CArchive& ar) { list.Serialize(ar); });
    Bytes longText = Cat({Byte(0xFF), Word(300)});
    longText.insert(longText.end(), project.begin(), project.end());
    EXPECT_EQ(bytes, Cat({Int(1), Int(-1), Int(0), longText, Int(0), Text(".fld"), Text("")}));
}

TEST(CBatchListTest, LoadedCasesHaveTheUnstoredFieldsOfANewCase)
{
    TempFolder folder;
    const std::string path = folder / "queue.sbf";
    WriteFileBytes(path, Cat({Int(2), Int(1), Record(1, "/a.hcc", 1, "a.fld", ""),
                              Record(2, "/b.hcc", 0, ".fld", "m")}));
    CBatchList list;
    Fill(list, 3);
    // A leftover from the queue being replaced: if Load reused the old items instead of making new
    // ones, this name would show in the check for an empty server name.
    list.GetItem(0)->serverName = "ssh:old";

    ASSERT_EQ(list.Load(path.c_str()), 1);

    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetCurrent(), 1);
    EXPECT_EQ(list.GetPath(), path.c_str());
    EXPECT_FALSE(list.IsModified());
    const BatchItem* first = list.GetItem(0);
    EXPECT_EQ(first->state, BatchItem::kRunning);
    EXPECT_EQ(first->projectPath, "/a.hcc");
    EXPECT_EQ(first->restart, 1);
    EXPECT_EQ(first->restartFile, "a.fld");
    EXPECT_EQ(list.GetItem(1)->message, "m");
    // The first loaded case is in the running state, in which InsertItem would mark an added case
    // ready. Loading does not do so: ready stays 0 for both.
    for (int i = 0; i < 2; ++i)
    {
        const BatchItem* item = list.GetItem(i);
        EXPECT_EQ(item->ready, 0);
        EXPECT_TRUE(item->serverName.IsEmpty());
        EXPECT_EQ(item->runTimeMs, 0);
        EXPECT_EQ(item->starter, nullptr);
    }
}

TEST(CBatchListTest, ABrokenFileLeavesNoCasesAndAMissingOneLeavesTheQueue)
{
    TempFolder folder;
    struct Case
    {
        const char* name;
        Bytes bytes;
    };
    // The four files fail at different points: no count at all, a second record that ends after
    // its state, a huge count with no record behind it, and a count below zero.
    const std::vector<Case> broken = {
        {"empty", {}},
        {"cut in a record", Cat({Int(2), Int(0), Record(0, "/a.hcc", 0, ".fld", ""), Int(0)})},
        {"count beyond the data", Cat({Int(0x7FFFFFFF), Int(-1)})},
        {"negative count", Cat({Int(-1), Int(-1)})},
    };
    for (const Case& c : broken)
    {
        SCOPED_TRACE(c.name);
        const std::string path = folder / "broken.sbf";
        WriteFileBytes(path, c.bytes);
        CBatchList list;
        Fill(list, 2);
        // Set so that the check after the failed load proves the flag was left alone; only the
        // cases and the path are emptied.
        list.SetModified(true);
        EXPECT_EQ(list.Load(path.c_str()), 0);
        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_TRUE(list.GetPath().IsEmpty());
        EXPECT_TRUE(list.IsModified());
    }

    // A file that cannot be opened fails before anything is cleared, so both cases survive. The
    // return value is 0 in either failure; only the count tells them apart.
    CBatchList list;
    Fill(list, 2);
    EXPECT_EQ(list.Load((folder / "missing.sbf").c_str()), 0);
    EXPECT_EQ(list.GetCount(), 2);
}

TEST(CBatchListTest, AFailedStoreKeepsTheOldFileAndTheQueuesState)
{
    TempFolder folder;
    const std::string path = folder / "queue.sbf";
    const Bytes old = Cat({Int(0), Int(-1)});
    WriteFileBytes(path, old);
    CBatchList list;
    Fill(list, 1);
    {
        // The failure is confined to this block, so the later stores sync normally. It strikes at
        // the sync step, and the old bytes must still be under the queue's name afterwards.
        CReplacementFailurePoint full(CFileReplacement::Step::Sync, ENOSPC);
        EXPECT_FALSE(list.Store(path.c_str()));
    }
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_TRUE(list.GetPath().IsEmpty());
    EXPECT_TRUE(list.IsModified());
    EXPECT_FALSE(list.Store((folder / "no/such/folder.sbf").c_str()));
    EXPECT_TRUE(list.IsModified());

    // The next store goes through and leaves no stray file.
    ASSERT_TRUE(list.Store(path.c_str()));
    // The one entry is queue.sbf itself; a temporary file left by the failed store would raise the
    // count to two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(CBatchListTest, InsertPlacesTheCaseAndMakesItReadyWhileACaseRuns)
{
    CBatchList list;
    Fill(list, 2);
    list.SetModified(false);
    list.SetCurrent(1);
    // Indexes outside the list are clamped: -5 becomes the front and 99 the end. The list grows
    // from "p0 p1" to "first p0 p1 last", and index 2 then puts "middle" before p1.
    list.InsertItem(-5, new BatchItem("first"));
    list.InsertItem(99, new BatchItem("last"));
    list.InsertItem(2, new BatchItem("middle"));
    EXPECT_EQ(Order(list), "first p0 middle p1 last");
    // Insertion does not shift the current index: it was set on p1 and now stands at p0, since
    // "first" went in ahead of it.
    EXPECT_EQ(list.GetCurrent(), 1);
    EXPECT_TRUE(list.IsModified());
    EXPECT_EQ(list.GetItem(0)->ready, 0);

    list.GetItem(1)->state = BatchItem::kRunning;
    list.InsertItem(list.GetCount(), new BatchItem("added"));
    EXPECT_EQ(list.GetItem(5)->ready, 1);
    EXPECT_EQ(list.GetRunningCount(), 1);
    EXPECT_TRUE(list.IsRunning(1));
    EXPECT_FALSE(list.IsRunning(5));
    // Six cases occupy 0 to 5, so index 6 is past the end and answers false.
    EXPECT_FALSE(list.IsRunning(6));
}

TEST(CBatchListTest, RemovingACaseAtOrBeforeTheCurrentOneKeepsItsPlace)
{
    struct Case
    {
        int remove;
        int current;
        int expectedCurrent;
    };
    // Removing the current case leaves the runner before the case that took its place.
    const Case cases[] = {{0, 2, 1}, {2, 2, 1}, {3, 2, 2}, {0, -1, -1}};
    // Removing before the current case lowers the index by one (0 with current 2 gives 1), and
    // removing after it changes nothing. With no current case, -1 stays -1 and is not lowered to
    // -2.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.remove);
        CBatchList list;
        Fill(list, 4);
        list.SetCurrent(c.current);
        list.SetModified(false);
        list.RemoveItem(c.remove);
        EXPECT_EQ(list.GetCount(), 3);
        EXPECT_EQ(list.GetCurrent(), c.expectedCurrent);
        EXPECT_TRUE(list.IsModified());
    }
}

TEST(CBatchListTest, MoveItemPutsTheCaseBeforeTheTargetAndForgetsACurrentCaseItPasses)
{
    struct Case
    {
        int from;
        int to;
        int current;
        int expectedIndex;
        const char* expectedOrder;
        int expectedCurrent;
    };
    // The target is an index in the order before the move. Moving 1 to 4 puts p1 before p4, and as
    // p1 left a gap its new index is 3, the value returned. Target 6 means the end. A current case
    // outside the moved span keeps its index; one inside becomes -1, even for 2 to 3, where the
    // order does not change.
    const Case cases[] = {
        {1, 4, -1, 3, "p0 p2 p3 p1 p4 p5", -1}, {4, 1, -1, 1, "p0 p4 p1 p2 p3 p5", -1},
        {1, 2, 5, 1, "p0 p1 p2 p3 p4 p5", 5},   {1, 1, 5, 1, "p0 p1 p2 p3 p4 p5", 5},
        {0, 6, -1, 5, "p1 p2 p3 p4 p5 p0", -1}, {0, 3, 5, 2, "p1 p2 p0 p3 p4 p5", 5},
        {0, 3, 2, 2, "p1 p2 p0 p3 p4 p5", -1},  {3, 0, 2, 0, "p3 p0 p1 p2 p4 p5", -1},
        {2, 3, 2, 2, "p0 p1 p2 p3 p4 p5", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        CBatchList list;
        Fill(list, 6);
        list.SetCurrent(c.current);
        list.SetModified(false);
        EXPECT_EQ(list.MoveItem(c.from, c.to), c.expectedIndex);
        EXPECT_EQ(Order(list), c.expectedOrder);
        EXPECT_EQ(list.GetCurrent(), c.expectedCurrent);
        // Moves that leave the order as it was count as a change too.
        EXPECT_TRUE(list.IsModified());
    }
}

TEST(CBatchListTest, ResetClearAndDeleteLeaveWhatEachPromises)
{
    CBatchList list;
    Fill(list, 2);
    // This pointer is used again after ResetStates, which works on the cases in place and does not
    // replace them.
    BatchItem* item = list.GetItem(1);
    item->state = BatchItem::kFailed;
    item->message = "failed";
    item->restart = 1;
    item->serverName = "ssh:srv1";
    list.SetCurrent(1);
    list.SetModified(false);

    list.ResetStates();
    EXPECT_EQ(item->state, BatchItem::kWaiting);
    EXPECT_TRUE(item->message.IsEmpty());
    EXPECT_EQ(item->restart, 1);
    EXPECT_EQ(item->serverName, "ssh:srv1");
    EXPECT_EQ(list.GetCurrent(), -1);
    EXPECT_TRUE(list.IsModified());

    TempFolder folder;
    // Storing gives the queue a path and clears the modified flag, so the next checks show what
    // DeleteAllItems itself leaves untouched.
    ASSERT_TRUE(list.Store((folder / "q.sbf").c_str()));
    list.SetCurrent(1);
    list.DeleteAllItems();
    EXPECT_EQ(list.GetCount(), 0);
    // DeleteAllItems drops the cases and nothing else, so the current index can point past the end
    // of an empty list until it is set again. RemoveAll resets it as well.
    EXPECT_EQ(list.GetCurrent(), 1);
    EXPECT_FALSE(list.GetPath().IsEmpty());
    EXPECT_FALSE(list.IsModified());

    Fill(list, 1);
    list.RemoveAll();
    EXPECT_EQ(list.GetCurrent(), -1);
    EXPECT_TRUE(list.IsModified());
    EXPECT_FALSE(list.GetPath().IsEmpty());

    Fill(list, 1);
    // Clear goes furthest: it also forgets the path and leaves the queue unmodified, as a new one
    // would be.
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCurrent(), -1);
    EXPECT_TRUE(list.GetPath().IsEmpty());
    EXPECT_FALSE(list.IsModified());
}

TEST(CBatchListTest, RestartFileIsKeptShortAndCompletedFromTheProject)
{
    struct Case
    {
        const char* chosen;
        const char* stored;
        const char* full;
    };
    // A file beside the project with the same base name shrinks to its extension, another file in
    // that folder to its name, and one elsewhere keeps its full path. GetRestartPath reverses each
    // form with the help of the project's path.
    const Case cases[] = {
        {"/work/box.fld", ".fld", "/work/box.fld"},
        {"/work/other.fld", "other.fld", "/work/other.fld"},
        {"/elsewhere/box.fld", "/elsewhere/box.fld", "/elsewhere/box.fld"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        BatchItem item("/work/box.hcc");
        item.SetRestartFile(c.chosen);
        EXPECT_EQ(item.restartFile, c.stored);
        EXPECT_EQ(item.GetRestartPath(), c.full);
    }
    // A new case restarts from the project's own restart file.
    EXPECT_EQ(BatchItem("/work/box.hcc").GetRestartPath(), "/work/box.fld");
}
