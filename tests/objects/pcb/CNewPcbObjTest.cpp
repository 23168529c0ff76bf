// The PCB object with its board group: the board group as first child, found again in copies
// and JSON, and the one fresh identifier the two share when they enter the objects library.
#include "objects/pcb/CNewPcbObj.h"

#include "objects/pcb/CNewPcbBoardGrp.h"
#include "objects/pcb/CPcbBoardAccess.h"

#include "model/tree/NodeTree.h"

#include "tests/model/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace
{
class CNewPcbObjTest : public ::testing::Test
{
protected:
    // Declared before the registration that is built from it: members are destroyed in reverse
    // order, so the registration ends while the access object still exists.
    CPcbBoardAccess m_access;
    TScopedRegistration<IPcbBoardAccess> m_registration{m_access};
};

TEST_F(CNewPcbObjTest, BoardGroupIsTheFirstChild)
{
    const ObjRefHolder<CNewPcbObj> pcb(new CNewPcbObj);
    // Stops the test on a wrong count, because the next line reads child 0.
    ASSERT_EQ(pcb->GetChildCount(), 1);
    EXPECT_EQ(pcb->GetChild(0), pcb->GetBoardGroup());
    EXPECT_EQ(pcb->AsNewPcbObj(), pcb.Get());
    EXPECT_EQ(pcb->GetBoardGroup()->AsNewPcbBoardGrp(), pcb->GetBoardGroup());
    EXPECT_EQ(pcb->GetFlags(), NODE_COLLAPSED | NODE_NO_DISASSEMBLE | NODE_NO_INSERT);
    EXPECT_EQ(pcb->GetBoardGroup()->GetFlags(), NODE_COLLAPSED | 0x1780u);
    EXPECT_EQ(m_access.GetBoardGroup(pcb.Get()), pcb->GetBoardGroup());
    // Asking for the board group of no PCB object is allowed and gives null.
    EXPECT_EQ(m_access.GetBoardGroup(nullptr), nullptr);
}

TEST_F(CNewPcbObjTest, ImportedViasAreDrawnOnlyWhileTheyCount)
{
    const ObjRefHolder<CNewPcbObj> pcb(new CNewPcbObj);
    // Of these four modes only kModeLayersImportedVias leaves the vias visible; kModeLayersVias,
    // close in name, suppresses them like the rest.
    const struct
    {
        int mode;
        bool suppressed;
    } cases[] = {{CNewPcbBoardGrp::kModeLayersImportedVias, false},
                 {CNewPcbBoardGrp::kModeLayersVias, true},
                 {CNewPcbBoardGrp::kModeLayers, true},
                 {CNewPcbBoardGrp::kModeManual, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        // The mode is written straight to the board group's field on one reused object, so
        // AreViasSuppressed must take its answer from the current mode; a value remembered from
        // the previous round would fail the next one.
        pcb->GetBoardGroup()->m_nConductionMode = c.mode;
        EXPECT_EQ(pcb->AreViasSuppressed(), c.suppressed);
    }
}

TEST_F(CNewPcbObjTest, CopyAndJsonFindTheBoardGroupAgain)
{
    const ObjRefHolder<CNewPcbObj> pcb(MakeNode<CNewPcbObj>("PCB"));
    // A second child makes the position of the board group matter in both the copy and the JSON.
    pcb->AddChild(MakeNode<CNodeObj>("Chip"));
    const ObjRefHolder<CNodeObj> clone(pcb->Clone());
    ASSERT_NE(clone->AsNewPcbObj(), nullptr);
    EXPECT_EQ(clone->AsNewPcbObj()->GetBoardGroup(), clone->AsGroupObj()->GetChild(0));
    // The copy must point at its own board group; a pointer copied from the source would still
    // lead into the source's tree.
    EXPECT_NE(clone->AsNewPcbObj()->GetBoardGroup(), pcb->GetBoardGroup());

    // Inside a group's JSON the PCB object keeps its class, and its board group is its own.
    const ObjRefHolder<CGroupObj> group(MakeNode<CGroupObj>("Group"));
    group->AddChild(clone.Get());
    nlohmann::json value = nlohmann::json::object();
    group->ToJson(value);
    CGroupObj read;
    // Going through text and back lets only what is really written into the JSON reach the new
    // group.
    read.FromJson(nlohmann::json::parse(value.dump()));
    ExpectSameTree(group.Get(), &read);
    const CNewPcbObj* readPcb = read.GetChild(0)->AsNewPcbObj();
    ASSERT_NE(readPcb, nullptr);
    // The two are the board group and the chip. A new CNewPcbObj already comes with a board group,
    // so reading the stored one in beside it would give three.
    ASSERT_EQ(readPcb->GetChildCount(), 2);
    EXPECT_EQ(readPcb->GetBoardGroup(), readPcb->GetChild(0));
}

TEST_F(CNewPcbObjTest, FreshIdentifierSharedWithTheBoardGroup)
{
    // Library { Group { PCB { Board } }, PCB2 { Board } }
    const ObjRefHolder<CGroupObj> library(MakeNode<CGroupObj>("Library"));
    auto* group = MakeNode<CGroupObj>("Group");
    library->AddChild(group);
    auto* pcb = MakeNode<CNewPcbObj>("PCB");
    group->AddChild(pcb);
    auto* pcb2 = MakeNode<CNewPcbObj>("PCB2");
    library->AddChild(pcb2);
    // All four nodes start from the same identifier, so any change shows. The board groups are
    // left unseeded: their later match with the PCB objects must come from AssignNewGuids.
    for (CNodeObj* node : {static_cast<CNodeObj*>(library.Get()), static_cast<CNodeObj*>(group),
                           static_cast<CNodeObj*>(pcb), static_cast<CNodeObj*>(pcb2)})
        node->SetGuid(MakeGuid(1));

    AssignNewGuids(library.Get());
    EXPECT_TRUE(library->GetGuid() == MakeGuid(1)) << "a group gets none itself";
    EXPECT_TRUE(group->GetGuid() == MakeGuid(1));
    EXPECT_FALSE(pcb->GetGuid() == MakeGuid(1));
    EXPECT_TRUE(pcb->GetBoardGroup()->GetGuid() == pcb->GetGuid());
    EXPECT_TRUE(pcb2->GetBoardGroup()->GetGuid() == pcb2->GetGuid());
    // Each PCB object draws its own identifier; one value shared by the whole call would fail
    // here.
    EXPECT_FALSE(pcb->GetGuid() == pcb2->GetGuid());

    // A PCB object handed in itself gets a fresh one too.
    const GUID before = pcb->GetGuid();
    AssignNewGuids(pcb);
    EXPECT_FALSE(pcb->GetGuid() == before);
    EXPECT_TRUE(pcb->GetBoardGroup()->GetGuid() == pcb->GetGuid());
}

TEST_F(CNewPcbObjTest, AddingToTheObjectsLibraryGivesFreshIdentifiers)
{
    // AddChild gives a fresh identifier only in tree 3, and there only while the document is not
    // setting up.
    const struct
    {
        int tree;
        bool settingUp;
        bool fresh;
    } cases[] = {{3, false, true}, {3, true, false}, {1, false, false}, {2, false, false}};
    CActiveFakeDocument document;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tree);
        document.m_nNodeTree = c.tree;
        document.m_bSettingUp = c.settingUp;
        const ObjRefHolder<CGroupObj> content(new CGroupObj);
        auto* pcb = new CNewPcbObj;
        pcb->SetGuid(MakeGuid(9));
        content->AddChild(pcb);
        EXPECT_EQ(!(pcb->GetGuid() == MakeGuid(9)), c.fresh);
        // Without a fresh identifier the PCB object keeps MakeGuid(9) while its board group still
        // holds the zero GUID: SetGuid on the PCB object does not reach the board group.
        EXPECT_TRUE(pcb->GetBoardGroup()->GetGuid() == (c.fresh ? pcb->GetGuid() : GUID()));

        auto* inserted = new CNewPcbObj;
        InsertChild(content.Get(), 0, inserted, true);
        // InsertChild with true goes by the tree alone: the second row, tree 3 while setting up,
        // gets a new identifier here although AddChild gave none.
        EXPECT_EQ(!(inserted->GetGuid() == GUID()), c.tree == 3);
        auto* kept = new CNewPcbObj;
        InsertChild(content.Get(), 0, kept, false);
        // With false the identifier stays zero in every row, tree 3 included.
        EXPECT_TRUE(kept->GetGuid() == GUID());
    }
}
} // namespace
