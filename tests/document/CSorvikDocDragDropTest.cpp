// Drag and drop in the objects manager: which drops are refused, copied or moved (a table over
// the model and the project-objects tree), and what a performed drop does: the receiving group
// and index, the kept world position, the closed edit, the current object and the hint.
#include "DocCommandTestSupport.h"

#include "grid/CObjectGridFactory.h"

#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"

#include "foundation/IUpdateListener.h"

#include "platform/CStringTable.h"
#include "platform/TRegistry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
class HintRecorder : public IUpdateListener
{
public:
    std::uint64_t hints = 0;
    void OnUpdate(const void*, std::uint64_t bits, CObject*) override { hints |= bits; }
};

/// A new project holding, in the interior, blocks A (at x 0.1) and B, a closed group G at
/// (0.5, 0.5, 0.5) with block G1, and an open group O; on side 0 an enclosure fan F; and in
/// the project-objects tree a block C and a grid zone Z.
class CSorvikDocDragDropTest : public testing::Test
{
protected:
    void SetUp() override
    {
        host.levels = 100;
        doc.InitNewDocument();
        CInteriorObj* interior = doc.GetPackageRoot()->GetInterior();
        a = Add(interior, Block("A"));
        a->SetTransform(At(0.1, 0, 0));
        b = Add(interior, Block("B"));
        g = Add(interior, Group("G"));
        g->SetTransform(At(0.5, 0.5, 0.5));
        g1 = Add(g, Block("G1"));
        o = Add(interior, Group("O"));
        o->ModifyFlags(0, NODE_COLLAPSED);
        side = doc.GetPackageRoot()->GetEnclosure()->GetSide(0);
        ObjRefHolder<CCompObj> fan = CreateComponent(PROPS_EFN, 0);
        fan->SetName("F");
        f = Add(side, fan.Get());
        c = Add(doc.GetComponentsRoot(), Block("C"));
        c->SetTransform(At(0.2, 0.3, 0.4));
        ObjRefHolder<CGroupObj> zone = Group("Z");
        {
            const TScopedRegistration<IObjectGridFactory> registration(grids);
            ASSERT_NE(CreateObjectGrid(zone.Get(), 0), nullptr);
        }
        z = Add(doc.GetComponentsRoot(), zone.Get());
        doc.AddListener(&recorder);
        doc.SetModifiedFlag(FALSE);
    }
    void TearDown() override { doc.RemoveListener(&recorder); }

    static CTransform At(double x, double y, double zz)
    {
        return CTransform(TPoint3D{x, y, zz}, TAxesOrientation());
    }
    static ObjRefHolder<CCompObj> Block(const char* name)
    {
        ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, 1);
        block->SetName(name);
        return block;
    }
    static ObjRefHolder<CGroupObj> Group(const char* name)
    {
        ObjRefHolder<CGroupObj> group(new CGroupObj);
        group->SetName(name);
        return group;
    }
    template <class T> static T* Add(CGroupObj* parent, const ObjRefHolder<T>& node)
    {
        parent->AddChild(node.Get());
        return node.Get();
    }
    template <class T> static T* Add(CGroupObj* parent, T* node)
    {
        parent->AddChild(node);
        return node;
    }

    /// Performs a drop inside an open edit, as the objects manager does.
    int Drop(CNodeObj* node, CNodeObj* target, bool ctrl)
    {
        doc.BeginUndoableEdit(1);
        const int result = doc.MoveOrCopyNode(node, target, false, ctrl);
        if (result == 0)
            doc.EndUndoableEdit(0);
        return result;
    }

    CObjectGridFactory grids;
    // Undo files in a folder of the test's own, so that committed edits become records.
    CFolderUndoHost host;
    TScopedRegistration<const IUndoHost> hostRegistration{host};
    CQuietDoc doc;
    HintRecorder recorder;
    CCompObj* a = nullptr;
    CCompObj* b = nullptr;
    CGroupObj* g = nullptr;
    CCompObj* g1 = nullptr;
    CGroupObj* o = nullptr;
    CESideObj* side = nullptr;
    CCompObj* f = nullptr;
    CCompObj* c = nullptr;
    CGroupObj* z = nullptr;
};

TEST_F(CSorvikDocDragDropTest, AnswersRefuseCopyOrMove)
{
    CPackageObj* root = doc.GetPackageRoot();
    CInteriorObj* interior = root->GetInterior();
    CNodeObj* wall = side->GetChild(0);
    struct Case
    {
        const char* what;
        CNodeObj* node;
        CNodeObj* target;
        bool ctrl;
        int answer;
    };
    const Case cases[] = {
        {"onto itself", a, a, false, 0},
        {"into its own part", g, g1, false, 0},
        {"onto a grid zone's no-drop mark", a, z, false, 0},
        {"into the open interior", a, interior, false, 2},
        {"after a sibling", a, b, false, 2},
        {"after a closed group", a, g, false, 2},
        {"into an open group", b, o, false, 2},
        {"into a closed group's part's place", a, g1, false, 2},
        {"the model root's fixed place", a, root, false, 0},
        {"a side's fixed component", wall, interior, false, 0},
        {"a side kind into a user's group", f, o, false, 0},
        {"a block after a side's component", a, wall, false, 0},
        {"a side kind into the interior", f, interior, false, 0},
        {"to the project objects", a, doc.GetComponentsRoot(), false, 1},
        {"to the project objects with Ctrl", a, doc.GetComponentsRoot(), true, 2},
        {"from the project objects", c, interior, false, 1},
        {"from the project objects with Ctrl", c, interior, true, 2},
        {"a grid zone within the project objects (test only)", z, c, false, 2},
        {"a grid zone to the model (test only)", z, interior, false, 1},
        {"a node without a tree's root", doc.GetComponentsRoot(), interior, true, 0},
    };
    // The grid zone's no-drop mark.
    z->ModifyFlags(NODE_NO_INSERT, 0);
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(doc.MoveOrCopyNode(k.node, k.target, true, k.ctrl), k.answer);
    }
    // Asking changes nothing.
    EXPECT_EQ(interior->GetChild(0), a);
    EXPECT_EQ(doc.GetComponentsRoot()->GetChildCount(), 2);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(recorder.hints, 0u);
}

TEST_F(CSorvikDocDragDropTest, AMoveKeepsTheWorldPositionAndClosesTheEdit)
{
    ASSERT_EQ(Drop(a, o, false), 2);
    EXPECT_EQ(a->GetParent(), o);
    EXPECT_EQ(o->GetChildCount(), 1);
    EXPECT_EQ(a->GetTransform().GetTranslation(), (TPoint3D{0.1, 0, 0}));

    ASSERT_EQ(Drop(a, g1, false), 2);
    EXPECT_EQ(a->GetParent(), g);
    EXPECT_EQ(g->IndexOfChild(a), 1);
    // G lies at (0.5, 0.5, 0.5): the block stays where it was in the model.
    EXPECT_EQ(a->GetTransform().GetTranslation(), (TPoint3D{0.1 - 0.5, -0.5, -0.5}));

    // Each drop closed its edit with a record.
    EXPECT_EQ(doc.GetUndo().GetDepth(), 0);
    EXPECT_EQ(doc.GetUndo().GetIndex(), 2);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetCurrentObject(), a);
    EXPECT_TRUE(recorder.hints & kHintTreeChanged);
}

TEST_F(CSorvikDocDragDropTest, AMoveAfterALaterSiblingLandsRightAfterIt)
{
    CInteriorObj* interior = doc.GetPackageRoot()->GetInterior();
    ASSERT_EQ(Drop(a, b, false), 2);
    EXPECT_EQ(interior->GetChild(0), b);
    EXPECT_EQ(interior->GetChild(1), a);
    ASSERT_EQ(Drop(o, b, false), 2);
    EXPECT_EQ(interior->GetChild(1), o);
    EXPECT_EQ(interior->GetChild(2), a);
}

TEST_F(CSorvikDocDragDropTest, CopiesAcrossTreesKeepTheOriginal)
{
    // Into the project objects: the copy keeps the model position.
    ASSERT_EQ(Drop(g, doc.GetComponentsRoot(), false), 1);
    CNodeObj* copy = doc.GetComponentsRoot()->GetChild(0);
    EXPECT_NE(copy, g);
    EXPECT_EQ(copy->GetName(), "G");
    EXPECT_EQ(g->GetParent(), doc.GetPackageRoot()->GetInterior());
    EXPECT_EQ(copy->GetTransform().GetTranslation(), (TPoint3D{0.5, 0.5, 0.5}));
    EXPECT_EQ(doc.GetCurrentObject(), copy);

    // Into the model: the copy keeps its own placement.
    ASSERT_EQ(Drop(c, o, false), 1);
    ASSERT_EQ(o->GetChildCount(), 1);
    EXPECT_EQ(o->GetChild(0)->GetTransform().GetTranslation(), (TPoint3D{0.2, 0.3, 0.4}));
    EXPECT_EQ(c->GetParent(), doc.GetComponentsRoot());
    EXPECT_EQ(doc.GetUndo().GetIndex(), 2);
}

TEST_F(CSorvikDocDragDropTest, ObjectsLeavingTheirSideKeepTheirPlacement)
{
    f->SetTransform(At(0.3, 0.4, 0));
    CESideObj* side1 = doc.GetPackageRoot()->GetEnclosure()->GetSide(1);
    ASSERT_EQ(Drop(f, side1->GetChild(0), false), 2);
    EXPECT_EQ(f->GetParent(), side1);
    EXPECT_EQ(f->GetTransform().GetTranslation(), (TPoint3D{0.3, 0.4, 0}));
}

TEST_F(CSorvikDocDragDropTest, GridZonesStayOutOfTheProjectObjects)
{
    // Z (a grid zone) moved into the model is allowed; a group holding one may not go back.
    ASSERT_EQ(Drop(z, doc.GetPackageRoot()->GetInterior(), true), 2);
    EXPECT_EQ(z->GetParent(), doc.GetPackageRoot()->GetInterior());
    const std::size_t shown = doc.messages.size();
    EXPECT_EQ(Drop(z, doc.GetComponentsRoot(), false), 0);
    ASSERT_EQ(doc.messages.size(), shown + 1);
    EXPECT_EQ(doc.messages.back(), LoadResString(1559));
    EXPECT_EQ(z->GetParent(), doc.GetPackageRoot()->GetInterior());
    // The refused drop's edit was closed by the caller without a record.
    EXPECT_EQ(doc.GetUndo().GetDepth(), 0);
    EXPECT_EQ(doc.GetUndo().GetIndex(), 1);
}

TEST(CSorvikDocDragTest, OnlyNodesWithAParentAndWithoutTheNoDragMarkAreDragged)
{
    CQuietDoc doc;
    doc.InitNewDocument();
    CInteriorObj* interior = doc.GetPackageRoot()->GetInterior();
    EXPECT_FALSE(doc.CanDragNode(nullptr));
    EXPECT_FALSE(doc.CanDragNode(doc.GetPackageRoot()));
    EXPECT_FALSE(doc.CanDragNode(interior));
    ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, 1);
    EXPECT_FALSE(doc.CanDragNode(block.Get()));
    interior->AddChild(block.Get());
    EXPECT_TRUE(doc.CanDragNode(block.Get()));
    block->ModifyFlags(NODE_NO_DRAG, 0);
    EXPECT_FALSE(doc.CanDragNode(block.Get()));
}
} // namespace
