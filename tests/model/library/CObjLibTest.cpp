// CObjLib: the objects library file (content name in the file and after loading, old files
// marked modified), saving through a temporary file that keeps the old file on failure, and
// the undo history over its two files (the two-file rotation, undo and redo, the selection
// kept in snapshots).
#include "tests/model/FakeLibraryHost.h"
#include "tests/model/LibraryTestSupport.h"
#include "tests/model/ModelTestSupport.h"

#include "model/tree/CContainerObj.h"
#include "model/tree/CGroupObj.h"
#include "model/library/CObjLib.h"
#include "model/tree/NodeTree.h"

#include "platform/CArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace
{
/// A node that cannot be written: stands for a disk that fails in the middle of a save.
class CUnwritableNode : public CNodeObj
{
    DECLARE_SERIAL(CUnwritableNode)

public:
    CNodeObj* Clone() const override { return new CUnwritableNode(*this); }
    void Serialize(CArchive& ar) override
    {
        // Storing throws before the base class writes the node's data, so the save breaks off
        // inside the content; loading takes the normal path.
        if (ar.IsStoring())
            ar.ThrowException(CArchiveException::genericException);
        CNodeObj::Serialize(ar);
    }
};
IMPLEMENT_SERIAL(CUnwritableNode, CNodeObj, 1)

class CObjLibTest : public ::testing::Test
{
protected:
    // New comes first because it makes the content tree that the host is then given.
    void SetUp() override
    {
        m_lib.New();
        m_host.libraryContent = m_lib.GetContent();
    }

    /// One committed edit: adds a named node to the content.
    void AddNode(const char* name)
    {
        // The order matters: the step opens before the change, so the snapshot holds the state
        // without the node, and SetModified runs inside the step. EndUndoStep(true) keeps the
        // snapshot.
        m_lib.BeginUndoStep();
        m_lib.GetContent()->AddChild(MakeNode<CTestBoxNode>(name));
        m_lib.SetModified();
        m_lib.EndUndoStep(true);
    }

    // Names come in child order, so comparing the lists checks the order of the nodes as well as
    // their presence.
    std::vector<std::string> ChildNames() const
    {
        std::vector<std::string> names;
        const CContainerObj* content = m_lib.GetContent();
        for (int i = 0; i < content->GetChildCount(); ++i)
            names.push_back(content->GetChild(i)->GetName().str());
        return names;
    }

    // Members are destroyed in reverse order, so the library goes first, while the host whose
    // address it holds still exists.
    CActiveFakeDocument m_document;
    CFakeLibraryHost m_host;
    CObjLib m_lib{&m_host};
};

using Names = std::vector<std::string>;

TEST_F(CObjLibTest, NewLibraryIsUntitledAndNamedWithEmptyBrackets)
{
    EXPECT_TRUE(m_lib.IsUntitled());
    EXPECT_FALSE(m_lib.IsModified());
    EXPECT_EQ(m_lib.GetContent()->GetName(), CString("Library Objects - []"));
    EXPECT_EQ(m_lib.GetName(), m_lib.GetContent()->GetName());
    // Both history files are there as soon as New has run, before any undo step is opened.
    EXPECT_TRUE(std::filesystem::exists(m_host.PathOf("~undolib-0.dat")));
    EXPECT_TRUE(std::filesystem::exists(m_host.PathOf("~undolib-1.dat")));
}

TEST_F(CObjLibTest, SavedLibraryOpensEqualAndIsNamedAfterItsFile)
{
    CGroupObj* group = MakeNode<CGroupObj>("Fan tray");
    group->AddChild(MakeNode<CTestBoxNode>("Fan", TPoint3D(1, 2, 3)));
    m_lib.GetContent()->AddChild(group);
    m_lib.GetContent()->AddChild(MakeNode<CTestBoxNode>("Block"));
    m_lib.SetModified();

    const std::string path = m_host.PathOf("Fans.hdb");
    ASSERT_TRUE(m_lib.Save(path.c_str()));
    EXPECT_FALSE(m_lib.IsModified());
    EXPECT_FALSE(m_lib.IsUntitled());
    EXPECT_EQ(m_lib.GetContent()->GetName(), CString("Library Objects - [Fans.hdb]"));
    EXPECT_EQ(m_lib.GetName(), CString("Library Objects - [Fans.hdb]"));
    // The file keeps the name with empty brackets.
    const Bytes bytes = ReadFileBytes(path);
    // The file name is put between the brackets in memory alone. Storing it would leave a wrong
    // name in the content once the file is renamed or copied.
    EXPECT_TRUE(Contains(bytes, Text("Library Objects - []")));
    EXPECT_FALSE(Contains(bytes, Chars("[Fans.hdb]")));

    CObjLib reopened(&m_host);
    ASSERT_TRUE(reopened.Open(path.c_str()));
    EXPECT_FALSE(reopened.IsModified());
    // 21.00.0100 packed as 0x15 for 21, 0x00 for the minor number and 0x0064 for 100.
    EXPECT_EQ(reopened.GetFileVersion(), 0x15000064u);
    EXPECT_EQ(reopened.GetName(), CString("Library Objects - [Fans.hdb]"));
    ExpectSameTree(m_lib.GetContent(), reopened.GetContent());
}

TEST_F(CObjLibTest, FilesBeforeVersionSevenAreMarkedModified)
{
    m_lib.GetContent()->AddChild(MakeNode<CTestBoxNode>("Block"));
    const std::string path = m_host.PathOf("old.hdp");
    ASSERT_TRUE(m_lib.Save(path.c_str()));
    // The content as written, behind a header of an older version (which has no versions text).
    const Bytes written = ReadFileBytes(path);
    // The header's fixed part is 20 + 12 = 32 bytes, and the versions text after it ends at the
    // first closing parenthesis. What follows is the content, which can be put behind another
    // header.
    const auto close = std::find(written.begin() + 32, written.end(), ')');
    ASSERT_NE(close, written.end());
    const Bytes content(close + 1, written.end());
    struct Case
    {
        const char* version;
        bool modified;
    };
    // The two versions lie on either side of the limit: 6.99.0999 is marked modified, 7.00.0000 is
    // not.
    for (const Case& c : {Case{" 6.99.0999", true}, Case{" 7.00.0000", false}})
    {
        SCOPED_TRACE(c.version);
        WriteFileBytes(path,
                       Cat({Chars("Sorvik Library File "), VersionField(c.version), content}));
        CObjLib reopened(&m_host);
        ASSERT_TRUE(reopened.Open(path.c_str()));
        EXPECT_EQ(reopened.IsModified(), c.modified);
        EXPECT_EQ(reopened.GetName(), CString("Library Objects - [old.hdp]"));
        EXPECT_EQ(reopened.GetContent()->GetChildCount(), 1);
    }
}

TEST_F(CObjLibTest, FailedSaveKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    m_lib.GetContent()->AddChild(MakeNode<CTestBoxNode>("Kept"));
    const std::string path = m_host.PathOf("lib.hdb");
    ASSERT_TRUE(m_lib.Save(path.c_str()));
    const Bytes before = ReadFileBytes(path);

    // Added after "Kept", so the save meets the failing node when the archive has already been
    // started.
    m_lib.GetContent()->AddChild(MakeNode<CUnwritableNode>("Bad"));
    m_lib.SetModified();
    EXPECT_FALSE(m_lib.Save(path.c_str()));
    EXPECT_TRUE(m_lib.IsModified());
    EXPECT_EQ(ReadFileBytes(path), before);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_host.Folder()))
    {
        const std::string name = entry.path().filename().string();
        // The two history files belong in this folder while the library lives, so they are not
        // counted; lib.hdb is the one file that may remain.
        if (name.rfind("~undolib-", 0) != 0)
            ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(CObjLibTest, SaveIntoMissingFolderFails)
{
    EXPECT_FALSE(m_lib.Save(m_host.PathOf("no/such/folder/lib.hdb").c_str()));
    // A failed save must not give the library the path it could not write.
    EXPECT_TRUE(m_lib.IsUntitled());
}

TEST_F(CObjLibTest, UndoAndRedoAfterOneEdit)
{
    AddNode("A");
    // With true the call just asks whether a step is available and changes nothing; with false it
    // carries the step out. The restore count of 1 below shows that the two questions did not
    // reach the host.
    EXPECT_TRUE(m_lib.Undo(true));
    EXPECT_FALSE(m_lib.Redo(true));
    ASSERT_TRUE(m_lib.Undo(false));
    EXPECT_EQ(ChildNames(), Names{});
    // The modified flag travels with the state: the one before the edit was unmodified, and the
    // redo below brings the flag back together with "A".
    EXPECT_FALSE(m_lib.IsModified());
    EXPECT_EQ(m_lib.GetName(), CString("Library Objects - []"));
    EXPECT_EQ(m_host.restoreCount, 1);
    EXPECT_FALSE(m_lib.Undo(true));

    // The edit stored the state before it, so the state holding "A" has to be kept by the undo
    // itself for this redo to find it.
    ASSERT_TRUE(m_lib.Redo(false));
    EXPECT_EQ(ChildNames(), Names{"A"});
    EXPECT_TRUE(m_lib.IsModified());
    EXPECT_FALSE(m_lib.Redo(true));
    ASSERT_TRUE(m_lib.Undo(false));
    EXPECT_EQ(ChildNames(), Names{});
}

TEST_F(CObjLibTest, HistoryKeepsTwiceTheMaximumInTwoFiles)
{
    m_host.maxUndoLevels = 2;
    for (const char* name : {"1", "2", "3", "4", "5"})
        AddNode(name);
    // With two snapshots to a file, edits 1 to 4 fill both files. The fifth needs room, so the
    // older file with the states before edits 1 and 2 is given up, leaving 2 + 1 = 3 snapshots.
    EXPECT_EQ(m_lib.GetUndoPosition(), 3);
    EXPECT_EQ(m_lib.GetSnapshotCount(0), 2);
    EXPECT_EQ(m_lib.GetSnapshotCount(1), 1);

    // Back through the states before edits 5, 4 and 3; the first two are gone.
    const Names expected[] = {{"1", "2", "3", "4"}, {"1", "2", "3"}, {"1", "2"}};
    for (const Names& names : expected)
    {
        ASSERT_TRUE(m_lib.Undo(false));
        EXPECT_EQ(ChildNames(), names);
    }
    // The state reached is the one before edit 3, the oldest snapshot left, although the tree
    // still holds "1" and "2".
    EXPECT_FALSE(m_lib.Undo(true));
}

TEST_F(CObjLibTest, EditAfterUndoDropsTheRedoBranch)
{
    AddNode("A");
    AddNode("B");
    ASSERT_TRUE(m_lib.Undo(false));
    EXPECT_EQ(ChildNames(), Names{"A"});
    // Editing from the state with "A" replaces the undone "B", so the history is now empty, then
    // A, then A and C.
    AddNode("C");
    EXPECT_FALSE(m_lib.Redo(true));
    ASSERT_TRUE(m_lib.Undo(false));
    EXPECT_EQ(ChildNames(), Names{"A"});
    // The snapshot from before the branch point is still usable; dropping the redo part must not
    // touch older steps.
    ASSERT_TRUE(m_lib.Undo(false));
    EXPECT_EQ(ChildNames(), Names{});
}

TEST_F(CObjLibTest, NestedAndDroppedStepsKeepNoSnapshot)
{
    m_lib.BeginUndoStep();
    m_lib.BeginUndoStep();
    m_lib.GetContent()->AddChild(MakeNode<CTestBoxNode>("A"));
    // This closes the inner step, and the position stays 0 although true was passed; the snapshot
    // counts once the outermost step ends.
    m_lib.EndUndoStep(true);
    EXPECT_EQ(m_lib.GetUndoPosition(), 0);
    m_lib.EndUndoStep(true);
    EXPECT_EQ(m_lib.GetUndoPosition(), 1);

    m_lib.BeginUndoStep();
    // With false the step is dropped, so the position stays at 1.
    m_lib.EndUndoStep(false);
    EXPECT_EQ(m_lib.GetUndoPosition(), 1);
}

TEST_F(CObjLibTest, NoHistoryWhileUndoIsDisabled)
{
    // AddNode still opens and closes its step, but no snapshot results and there is nothing to
    // undo.
    m_host.undoEnabled = false;
    AddNode("A");
    EXPECT_FALSE(m_lib.Undo(true));
}

TEST_F(CObjLibTest, SnapshotsKeepTheSelectionInsideTheLibrary)
{
    CGroupObj* group = MakeNode<CGroupObj>("G");
    group->AddChild(MakeNode<CTestBoxNode>("Inner"));
    m_lib.GetContent()->AddChild(group);
    CTestBoxNode outside;
    outside.SetName("Outside");
    // One selected node lies inside the library, the other outside it, and the third entry is left
    // unset, so all three outcomes are covered by one snapshot.
    m_host.selection[kSelCurrentObject] = group->GetChild(0);
    m_host.selection[kSelWorkingRoot] = &outside;
    AddNode("B");

    ASSERT_TRUE(m_lib.Undo(false));
    ASSERT_EQ(m_host.restored.size(), 3u);
    const TLibSelectionRef& current = m_host.restored[kSelCurrentObject];
    // The path starts below the content root, whose own name is not part of it: group "G", then
    // its child "Inner".
    EXPECT_EQ(current.path, CString("/G/Inner"));
    EXPECT_EQ(current.treeCode, kTreeLibrary);
    ASSERT_NE(current.node, nullptr);
    EXPECT_EQ(current.node->GetName(), CString("Inner"));
    // The restored node must hang under the content the library holds now, which shows that the
    // path was resolved in the tree after the undo.
    EXPECT_EQ(FindAncestorOfClass(current.node, RUNTIME_CLASS(CContainerObj)), m_lib.GetContent());
    // A node outside the library has no path in the snapshot, so the entry comes back empty
    // instead of pointing to `outside`.
    EXPECT_EQ(m_host.restored[kSelWorkingRoot].path, CString());
    EXPECT_EQ(m_host.restored[kSelWorkingRoot].node, nullptr);
    EXPECT_EQ(m_host.restored[kSelComponentsNode].treeCode, 0);
}
} // namespace
