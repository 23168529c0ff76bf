// The document's undo history: records kept in the two undo files with their roles swapped,
// Undo and Redo giving back exactly the states before and after an edit, nested and
// cancelled edits, undo switched off, and the states in which Undo must not step back twice.
#include "DocCommandTestSupport.h"

#include "document/CProjectSettings.h"
#include "document/CRefPoints.h"

#include "ui/CTestEnableCmdUI.h"

#include "model/tree/CContainerObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using FileBytes = std::vector<char>;

// Notes each hint a document sends together with the undo flag at that moment. The two vectors
// grow in step, so an entry in one belongs to the entry at the same position in the other.
class RecordingListener : public IUpdateListener
{
public:
    explicit RecordingListener(const CSorvikDoc& doc) : m_doc(doc) {}
    std::vector<std::uint64_t> hints;
    std::vector<bool> inUndoRedo;
    void OnUpdate(const void*, std::uint64_t hint, CObject*) override
    {
        hints.push_back(hint);
        // Read during the notice because the flag is down again once OnEditUndo has returned.
        inUndoRedo.push_back(m_doc.GetUndo().IsInUndoRedo());
    }

private:
    const CSorvikDoc& m_doc;
};

// Stream buffer iterators copy raw bytes without skipping white space. A file that cannot be
// opened gives an empty vector, not an error.
FileBytes ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return FileBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs one of the two update handlers on a test UI object and reports what it set. The member
// pointer lets CanUndo and CanRedo share this code.
bool IsEnabled(CSorvikDoc& doc, void (CDocUndo::*update)(CCmdUI*) const)
{
    CTestEnableCmdUI ui;
    (doc.GetUndo().*update)(&ui);
    return ui.m_bEnabled != 0;
}

class CSorvikDocUndoTest : public ::testing::Test
{
protected:
    // High enough that no test keeping this value loses records to a swap of the files.
    CSorvikDocUndoTest() { m_host.levels = 100; }

    /// One committed edit: a group named "edit-<n>" joins the model's interior.
    static void Edit(CSorvikDoc& doc, int n)
    {
        doc.BeginUndoableEdit(0);
        AddGroup(doc, n);
        doc.EndUndoableEdit(1);
    }
    static void AddGroup(CSorvikDoc& doc, int n)
    {
        auto* group = new CGroupObj;
        group->SetName(CString("edit-" + std::to_string(n)));
        doc.GetPackageRoot()->GetInterior()->AddChild(group);
    }
    static int GroupCount(const CSorvikDoc& doc)
    {
        // Counts all children of the interior. This equals the number of groups because a new
        // document's interior starts empty.
        return doc.GetPackageRoot()->GetInterior()->GetChildCount();
    }
    /// The project as its file holds it.
    FileBytes Saved(CSorvikDoc& doc)
    {
        const fs::path path = m_folder / "state.hcc";
        // Two failed writes could compare as equal bytes, so the result is checked here. EXPECT is
        // needed because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(doc.WriteToFile(path.string().c_str()), 1);
        return ReadAll(path);
    }
    static bool CanUndo(CSorvikDoc& doc) { return IsEnabled(doc, &CDocUndo::OnUpdateEditUndo); }
    static bool CanRedo(CSorvikDoc& doc) { return IsEnabled(doc, &CDocUndo::OnUpdateEditRedo); }

    CFolderUndoHost m_host;
    // Declared after the host, so it is destroyed first and the host outlives its registration.
    // Documents are locals of the test bodies and are gone before either.
    TScopedRegistration<const IUndoHost> m_registration{m_host};
    const fs::path& m_folder = m_host.folder.Path();
};

TEST_F(CSorvikDocUndoTest, TwoLevelsKeepTheNewestRecordsAfterFiveEdits)
{
    // Set before the document is created. Edits 1 and 2 fill one file, 3 and 4 the other; edit 5
    // empties the older file and goes there, leaving two records plus one.
    m_host.levels = 2;
    CSorvikDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    EXPECT_TRUE(fs::exists(m_folder / "~undo-0.dat"));
    EXPECT_TRUE(fs::exists(m_folder / "~undo-1.dat"));
    for (int n = 1; n <= 5; ++n)
        Edit(doc, n);
    // The records of edits 1 and 2 went when the files swapped roles.
    EXPECT_EQ(doc.GetUndo().GetFileCount(0), 2);
    EXPECT_EQ(doc.GetUndo().GetFileCount(1), 1);
    // The index equals the record count, 2 + 1, so it stands behind the last record: the present
    // state is not stored yet.
    EXPECT_EQ(doc.GetUndo().GetIndex(), 3);
    EXPECT_TRUE(doc.GetUndo().HasTail());

    // Each record is the state before its edit: back through edits 5, 4 and 3, then no more.
    for (const int groups : {4, 3, 2})
    {
        SCOPED_TRACE(groups);
        ASSERT_TRUE(CanUndo(doc));
        doc.GetUndo().OnEditUndo();
        EXPECT_EQ(GroupCount(doc), groups);
    }
    EXPECT_FALSE(CanUndo(doc));
    for (const int groups : {3, 4, 5})
    {
        SCOPED_TRACE(groups);
        ASSERT_TRUE(CanRedo(doc));
        doc.GetUndo().OnEditRedo();
        EXPECT_EQ(GroupCount(doc), groups);
    }
    EXPECT_FALSE(CanRedo(doc));
}

TEST_F(CSorvikDocUndoTest, UndoAndRedoGiveBackTheStatesBeforeAndAfterAnEdit)
{
    CSorvikDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    Edit(doc, 1);
    const FileBytes before = Saved(doc);
    doc.BeginUndoableEdit(0);
    AddGroup(doc, 2);
    doc.GetProjectSettings()->m_fMinObjectSize = 2e-6;
    doc.EndUndoableEdit(1);
    const FileBytes after = Saved(doc);
    // Guards the comparisons below, which would prove nothing if the edit left the saved bytes
    // unchanged.
    ASSERT_NE(before, after);
    EXPECT_FALSE(CanRedo(doc));

    // The first Undo stores the present state first, so that Redo comes back to it.
    doc.GetUndo().OnEditUndo();
    EXPECT_EQ(Saved(doc), before);
    // Two edits gave two records and the stored present state is the third. Undo then restores
    // record 1, the state before the second edit, and record 2 waits for Redo.
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), 3);
    EXPECT_EQ(doc.GetUndo().GetIndex(), 1);
    EXPECT_FALSE(doc.GetUndo().HasTail());
    EXPECT_EQ(doc.GetCurrentObject(), doc.GetPackageRoot());
    EXPECT_EQ(doc.GetShownRoot(), doc.GetPackageRoot());

    ASSERT_TRUE(CanRedo(doc));
    doc.GetUndo().OnEditRedo();
    EXPECT_EQ(Saved(doc), after);
    EXPECT_FALSE(CanRedo(doc));

    doc.GetUndo().OnEditUndo();
    EXPECT_EQ(Saved(doc), before);
    // Still three: the present state came from record 2, so this Undo has nothing new to store.
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), 3);
}

TEST_F(CSorvikDocUndoTest, RestoreAnnouncesItselfOnceInsideTheUndo)
{
    CSorvikDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    Edit(doc, 1);
    RecordingListener listener(doc);
    doc.AddListener(&listener);
    doc.GetUndo().OnEditUndo();
    // Removed before the assertions, because a failing ASSERT leaves the test at once and the
    // listener is destroyed before the document.
    doc.RemoveListener(&listener);
    EXPECT_FALSE(doc.GetUndo().IsInUndoRedo());
    EXPECT_EQ(doc.GetOpenBatchLevels(), 0);
    ASSERT_FALSE(listener.hints.empty());
    EXPECT_EQ(listener.hints.back(), kHintUndoRestored);
    EXPECT_TRUE(listener.inUndoRedo.back());
    // The old tree's nodes go quietly inside the batch: nothing but their destruction notices
    // comes before the one announcement.
    for (std::size_t i = 0; i + 1 < listener.hints.size(); ++i)
        EXPECT_NE(listener.hints[i] & 0xFFFFFFFFu, kHintUndoRestored);
}

TEST_F(CSorvikDocUndoTest, AMoveBetweenTheTreesComesBackWithBoth)
{
    CSorvikDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    auto* loose = new CGroupObj;
    loose->SetName("loose");
    doc.GetComponentsRoot()->AddChild(loose);
    const FileBytes before = Saved(doc);

    // Both trees must be stored. With the package tree alone, Undo would take the node out of the
    // interior without putting it back among the components.
    doc.BeginUndoableEdit(1);
    ObjRefHolder<CNodeObj> moved = doc.GetComponentsRoot()->RemoveChild(loose);
    doc.GetPackageRoot()->GetInterior()->AddChild(moved.Get());
    // The holder carries the node from one parent to the other and lets go of it before the edit
    // is committed.
    moved.Clear();
    doc.EndUndoableEdit(1);
    const FileBytes after = Saved(doc);

    doc.GetUndo().OnEditUndo();
    EXPECT_EQ(Saved(doc), before);
    ASSERT_EQ(doc.GetComponentsRoot()->GetChildCount(), 1);
    EXPECT_EQ(doc.GetComponentsRoot()->GetChild(0)->GetName(), "loose");
    // The node must come back in one place, not stay in the interior as a second copy.
    EXPECT_EQ(GroupCount(doc), 0);
    doc.GetUndo().OnEditRedo();
    EXPECT_EQ(Saved(doc), after);
}

TEST_F(CSorvikDocUndoTest, RestoredPointersStayInsideTheTrees)
{
    CSorvikDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    Edit(doc, 1);
    CNodeObj* const group = doc.GetPackageRoot()->GetInterior()->GetChild(0);
    CRefPoints& measure = *doc.GetRefPoints();
    measure.m_bKeepStart = 0;
    measure.PickPoint(group, 2, TPoint3D{1.0, 2.0, 3.0});
    // The current object lies in the tree this edit does not store.
    auto* loose = new CGroupObj;
    doc.GetComponentsRoot()->AddChild(loose);
    doc.SetCurrentObject(loose);
    Edit(doc, 2);
    // Clears the measure after the edit, so the values checked below can come only from the
    // record.
    measure.ResetMeasure();

    doc.GetUndo().OnEditUndo();
    EXPECT_EQ(GroupCount(doc), 1);
    // The measure end is bound again, to the restored node of the same place.
    CNodeObj* const restored = doc.GetPackageRoot()->GetInterior()->GetChild(0);
    // The node is looked up again after Undo because the package tree was rebuilt; the pointer
    // taken before the edit must not be used here.
    EXPECT_EQ(doc.GetRefPoints()->m_pEndObject, restored);
    EXPECT_EQ(doc.GetRefPoints()->m_nEndIndex, 2);
    EXPECT_EQ(doc.GetRefPoints()->m_measureEnd.y, 2.0);
    EXPECT_EQ(doc.GetRefPoints()->m_bKeepStart, 0);
    // The stored copy of a node outside the restored tree is no node of the document.
    EXPECT_EQ(doc.GetCurrentObject(), nullptr);
    EXPECT_EQ(doc.GetShownRoot(), doc.GetPackageRoot());
    // The same pointer as before: this tree was not stored, so its nodes were left in place.
    EXPECT_EQ(doc.GetComponentsRoot()->GetChild(0), loose);
}

TEST_F(CSorvikDocUndoTest, OnlyTheOutermostEditStores)
{
    CSorvikDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    const FileBytes before = Saved(doc);
    doc.BeginUndoableEdit(0);
    AddGroup(doc, 1);
    doc.BeginUndoableEdit(1);
    AddGroup(doc, 2);
    EXPECT_EQ(doc.GetUndo().GetDepth(), 2);
    // An inner end without commit does not drop the outer snapshot.
    doc.EndUndoableEdit(0);
    // The depth went from 2 to 1, so the outer edit is still open and nothing is written yet. The
    // outer commit then stores one record covering both groups.
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), 0);
    doc.EndUndoableEdit(1);
    EXPECT_EQ(doc.GetUndo().GetDepth(), 0);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), 1);
    EXPECT_EQ(doc.GetUndo().GetIndex(), 1);

    doc.GetUndo().OnEditUndo();
    EXPECT_EQ(Saved(doc), before);

    // An end with no edit open closes nothing and stores nothing.
    const int records = doc.GetUndo().GetRecordCount();
    doc.EndUndoableEdit(1);
    // The depth stays at 0 instead of going negative, which would upset the pairing of the next
    // edit.
    EXPECT_EQ(doc.GetUndo().GetDepth(), 0);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records);
}

TEST_F(CSorvikDocUndoTest, CancelledEditLeavesTheHistoryAlone)
{
    CSorvikDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    Edit(doc, 1);
    doc.GetUndo().OnEditUndo();
    ASSERT_TRUE(CanRedo(doc));
    // After one edit and one Undo there are two records and the index is 0. Opening an edit must
    // not cut off the redo record; that may happen only on commit.
    const int index = doc.GetUndo().GetIndex();
    const int records = doc.GetUndo().GetRecordCount();

    doc.BeginUndoableEdit(0);
    doc.EndUndoableEdit(0);
    EXPECT_EQ(doc.GetUndo().GetIndex(), index);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records);
    EXPECT_FALSE(doc.GetUndo().HasTail());
    EXPECT_TRUE(CanRedo(doc));
}

TEST_F(CSorvikDocUndoTest, NoLevelsNoHistory)
{
    m_host.levels = 0;
    CSorvikDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    doc.BeginUndoableEdit(0);
    // With no levels, opening an edit does not raise the depth, so the matching end finds nothing
    // to close.
    EXPECT_EQ(doc.GetUndo().GetDepth(), 0);
    AddGroup(doc, 1);
    doc.EndUndoableEdit(1);
    EXPECT_EQ(doc.GetUndo().GetDepth(), 0);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), 0);
    EXPECT_FALSE(CanUndo(doc));
    // Called although the command is disabled: the handler itself must leave the document alone.
    doc.GetUndo().OnEditUndo();
    EXPECT_EQ(GroupCount(doc), 1);
}

TEST_F(CSorvikDocUndoTest, WithoutAPrivateFolderThereIsNoHistory)
{
    // The levels stay at 100, so the empty folder name alone switches the history off.
    m_host.folderName.Empty();
    CSorvikDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    Edit(doc, 1);
    EXPECT_EQ(doc.GetUndo().GetDepth(), 0);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), 0);
    EXPECT_FALSE(CanUndo(doc));
}

TEST_F(CSorvikDocUndoTest, ANewEditAfterUndoDropsTheRedoHistory)
{
    CSorvikDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    for (int n = 1; n <= 3; ++n)
        Edit(doc, n);
    doc.GetUndo().OnEditUndo();
    doc.GetUndo().OnEditUndo();
    EXPECT_EQ(GroupCount(doc), 1);
    // The first Undo made four records and moved the index to 2, the second moved it to 1. The
    // states with two and three groups are still ahead.
    ASSERT_TRUE(CanRedo(doc));

    Edit(doc, 4);
    EXPECT_FALSE(CanRedo(doc));
    EXPECT_EQ(doc.GetUndo().GetIndex(), doc.GetUndo().GetRecordCount());
    EXPECT_TRUE(doc.GetUndo().HasTail());
    // Must do nothing. Bringing back a dropped record would show one, two or three groups under
    // the names of the old edits.
    doc.GetUndo().OnEditRedo();
    EXPECT_EQ(GroupCount(doc), 2);
    doc.GetUndo().OnEditUndo();
    EXPECT_EQ(GroupCount(doc), 1);
}

TEST_F(CSorvikDocUndoTest, UndoWithLevelsSwitchedOffStepsBackOnlyOnce)
{
    CSorvikDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    Edit(doc, 1);
    Edit(doc, 2);
    // The profile's value changes; the records stay until the contents are deleted.
    m_host.levels = 0;
    ASSERT_TRUE(CanUndo(doc));
    doc.GetUndo().OnEditUndo();
    EXPECT_EQ(GroupCount(doc), 1);
    // Two records, index 2: Undo restores record 1, one group. Redo would need record 2, which was
    // not stored. The next Undo reaches record 0, and then record 1 lies ahead for Redo.
    EXPECT_EQ(doc.GetUndo().GetIndex(), 1);
    // The present state was not stored, so there is nothing to come back to.
    EXPECT_FALSE(CanRedo(doc));
    doc.GetUndo().OnEditUndo();
    EXPECT_EQ(GroupCount(doc), 0);
    ASSERT_TRUE(CanRedo(doc));
    doc.GetUndo().OnEditRedo();
    EXPECT_EQ(GroupCount(doc), 1);
}

TEST_F(CSorvikDocUndoTest, UndoAndRedoWaitForAnOpenEdit)
{
    CSorvikDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    Edit(doc, 1);
    Edit(doc, 2);
    doc.GetUndo().OnEditUndo();
    ASSERT_TRUE(CanUndo(doc));
    ASSERT_TRUE(CanRedo(doc));

    doc.BeginUndoableEdit(0);
    AddGroup(doc, 3);
    EXPECT_FALSE(CanUndo(doc));
    EXPECT_FALSE(CanRedo(doc));
    const int index = doc.GetUndo().GetIndex();
    // Direct calls check the handlers' own guard. Restoring now would replace the tree in the
    // middle of the edit and lose group 3.
    doc.GetUndo().OnEditUndo();
    doc.GetUndo().OnEditRedo();
    EXPECT_EQ(doc.GetUndo().GetIndex(), index);
    EXPECT_EQ(GroupCount(doc), 2);
    doc.EndUndoableEdit(1);
    EXPECT_TRUE(CanUndo(doc));

    // An open property dialog disables both as well.
    doc.SetObjectEditOpen(true);
    EXPECT_FALSE(CanUndo(doc));
    doc.GetUndo().OnEditUndo();
    EXPECT_EQ(GroupCount(doc), 2);
    doc.SetObjectEditOpen(false);
}

TEST_F(CSorvikDocUndoTest, DeletingTheContentsEmptiesTheHistory)
{
    CSorvikDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    Edit(doc, 1);
    Edit(doc, 2);
    doc.GetUndo().OnEditUndo();
    // Left open on purpose: the new document must also reset the depth, or later edits would count
    // as nested and store nothing.
    doc.BeginUndoableEdit(0);
    ASSERT_TRUE(doc.NewDocument());
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), 0);
    EXPECT_EQ(doc.GetUndo().GetIndex(), 0);
    EXPECT_EQ(doc.GetUndo().GetDepth(), 0);
    EXPECT_TRUE(doc.GetUndo().HasTail());
    EXPECT_FALSE(CanUndo(doc));
    EXPECT_FALSE(CanRedo(doc));
    Edit(doc, 3);
    doc.GetUndo().OnEditUndo();
    // The history works again from empty: the one record is the new document's state before edit
    // 3.
    EXPECT_EQ(GroupCount(doc), 0);
}

TEST_F(CSorvikDocUndoTest, ASecondDocumentLeavesTheFirstOnesFilesAlone)
{
    CSorvikDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    Edit(doc, 1);
    {
        // Uses the same host and folder while the first document is alive, and gets no history of
        // its own. The inner block destroys it before the Undo below, so its destruction must
        // spare the files too.
        CSorvikDoc runCopy;
        ASSERT_TRUE(runCopy.NewDocument());
        Edit(runCopy, 1);
        EXPECT_EQ(runCopy.GetUndo().GetRecordCount(), 0);
    }
    doc.GetUndo().OnEditUndo();
    EXPECT_EQ(GroupCount(doc), 0);
}
} // namespace
