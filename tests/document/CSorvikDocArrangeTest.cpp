// The document's arrange and structure commands: Assemble (placements, refusals, the objects
// left out), Disassemble and Convert to Complex Object of plain and parametric groups,
// priority among siblings, and the objects align and equispace hand the active view; each
// edit one undo record that Undo takes back.
#include "DocCommandTestSupport.h"

#include "document/IAlignView.h"

#include "model/props/CProps_EWP.h"
#include "model/props/CProps_SBL.h"
#include "model/shapes/CGeom_Box.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include <gtest/gtest.h>

namespace
{
/// The active view: its kind and what it was asked to align.
class CFakeAlignView : public IAlignView
{
public:
    // Returns whatever the test last put in the public field, so a test can change the view's kind
    // between two rule checks without registering a new view.
    int GetActiveViewKind() const override { return kind; }
    void AlignObjects(int mode, CNodeObj* anchor, const std::vector<CNodeObj*>& nodes) override
    {
        // Each hand-over is kept in call order, so a test can compare mode, anchor and node order,
        // and an unchanged count shows that the command stopped before reaching the view.
        calls.push_back({mode, anchor, nodes});
    }
    struct TCall
    {
        int mode;
        CNodeObj* anchor;
        std::vector<CNodeObj*> nodes;
    };
    int kind = 0;
    std::vector<TCall> calls;
};

/// A box component of the given size at the given place, appended to the group.
CCompObj* AddBox(CGroupObj* parent, const char* name, const TPoint3D& at,
                 const TPoint3D& size = TPoint3D(1, 1, 1), CModelProps* props = nullptr)
{
    auto* block = new CCompObj;
    auto* shape = new CGeom_Box;
    shape->SetSize(size);
    block->SetGeometry(shape);
    // Props decide the class of component that Assemble compares. Callers that pass none get boxes
    // that are alike in this and can be grouped together.
    block->SetProps(props ? props : new CProps_SBL);
    block->SetName(name);
    // The place is in the parent's own frame, so a box added to a moved group lies at the group's
    // offset plus this one.
    block->SetTransform(CTransform(at, TAxesOrientation()));
    parent->AddChild(block);
    return block;
}

// The type parameter lets one helper build plain and parametric groups. It returns the concrete
// type, so a caller can go on to SetFixedCount without a cast.
template <class T = CGroupObj> T* AddGroup(CGroupObj* parent, const char* name, const TPoint3D& at)
{
    auto* group = new T;
    group->SetName(name);
    group->SetTransform(CTransform(at, TAxesOrientation()));
    parent->AddChild(group);
    return group;
}

/// Where the node's origin lies in the frame of `ancestor`.
TPoint3D WorldOrigin(const CNodeObj* node, const CNodeObj* ancestor)
{
    CTransform placement;
    // The transform is accumulated up to the ancestor, so the result stays comparable when a node
    // has gained or lost a parent in between. A node that is not below the ancestor fails the test
    // here.
    EXPECT_TRUE(GetRelativeTransform(placement, node, ancestor));
    return placement.GetTranslation();
}

class CSorvikDocArrangeTest : public CDocCommandTestBase
{
protected:
    void SetUp() override
    {
        doc.InitNewDocument();
        interior = doc.GetPackageRoot()->GetInterior();
        // The assertion is fatal, so no test body runs unless the interior really is the current
        // object. Tests that need another one set it themselves.
        ASSERT_EQ(doc.SetCurrentObject(interior, false, true, true), 1);
    }

    // Adds to the selection by toggling: earlier selected nodes stay selected, and a node passed a
    // second time would drop out again. The order matters too, since the tests expect a particular
    // node to become the anchor.
    void Select(std::initializer_list<CNodeObj*> nodes)
    {
        for (CNodeObj* node : nodes)
            doc.GetSelection().ToggleNodeSelection(node, false);
        doc.OnIdle();
    }

    // True means only that the document took the command. Refused and ineffective commands return
    // true as well, so tests must check the tree, the messages and the undo records for the
    // outcome.
    bool Run(UINT id) { return doc.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr) != FALSE; }

    // Asks the rule alone, without running the command. An id for which the document has no rule
    // fails the test instead of passing as disabled.
    bool Enabled(UINT id)
    {
        bool enabled = false;
        int check = -1;
        EXPECT_TRUE(doc.EvaluateCommandRule(id, enabled, check));
        return enabled;
    }

    CQuietDoc doc;
    CGroupObj* interior = nullptr;
};
} // namespace

// ---- Assemble -------------------------------------------------------------------------------

TEST_F(CSorvikDocArrangeTest, AssemblePlacesTheGroupAtTheCornerOfTheObjectsBox)
{
    struct TCase
    {
        const char* name;
        TPoint3D a, sizeA, b, sizeB;
        TPoint3D corner;
    };
    // The expected corner is the smallest coordinate on each axis. For "apart", (1,2,3) and
    // (4,0,0) give (1,0,0), which is neither box's own corner. For "nested", B spans 1 to 2 inside
    // A's 0 to 4, so A's corner stands.
    const TCase cases[] = {
        {"apart", {1, 2, 3}, {1, 1, 1}, {4, 0, 0}, {2, 2, 2}, {1, 0, 0}},
        {"negative", {-5, -1, 0}, {1, 1, 1}, {0, 0, -2}, {1, 3, 1}, {-5, -1, -2}},
        {"nested", {0, 0, 0}, {4, 4, 4}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCompObj* a = AddBox(interior, "A", c.a, c.sizeA);
        CCompObj* b = AddBox(interior, "B", c.b, c.sizeB);
        // Takes the name "Obj-1" and stays out of the selection, so the new group has to move on
        // to "Obj-2". It also leaves the interior a child that the group must be placed after.
        AddBox(interior, "Obj-1", {9, 9, 9});
        Select({a, b});
        const int records = doc.GetUndo().GetRecordCount();
        ASSERT_TRUE(Run(32785));

        auto* group = a->GetParent();
        ASSERT_NE(group, interior);
        EXPECT_EQ(group, b->GetParent());
        EXPECT_EQ(group->GetParent(), interior);
        EXPECT_EQ(interior->GetChild(interior->GetChildCount() - 1), group);
        // The boxes' own transforms must shrink by this corner to stay in place. In "apart", A
        // goes from (1,2,3) to (0,2,3) and B from (4,0,0) to (3,0,0) inside the group.
        EXPECT_EQ(group->GetTransform().GetTranslation(), c.corner);
        EXPECT_EQ(group->GetTransform().GetOrientation(), TAxesOrientation());
        // Nothing moves in the world; the name is made unique; the group is collapsed.
        EXPECT_EQ(WorldOrigin(a, interior), c.a);
        EXPECT_EQ(WorldOrigin(b, interior), c.b);
        EXPECT_STREQ(group->GetName().GetString(), "Obj-2");
        EXPECT_EQ(group->GetFlags() & 0x30u, 0x30u);
        EXPECT_FALSE(a->HasFlags(NODE_SELECTED) || b->HasFlags(NODE_SELECTED));
        EXPECT_EQ(doc.GetCurrentObject(), group);
        // Creating the group, moving both boxes and naming the result must count as one edit, so
        // that one undo reverses them together.
        EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
        EXPECT_EQ(host.counts[32785], 1);
        // The counter would otherwise add up over the cases and the check for exactly one use
        // would fail from the second case on.
        host.counts.clear();
        // The group is current at this point. Going back to the interior first keeps the document
        // from having a current object that the next line removes.
        doc.SetCurrentObject(interior, false, true, true);
        interior->RemoveAllChildren();
    }
}

TEST_F(CSorvikDocArrangeTest, UndoTakesAnAssemblyBack)
{
    CCompObj* a = AddBox(interior, "A", {1, 0, 0});
    CCompObj* b = AddBox(interior, "B", {3, 0, 0});
    Select({a, b});
    ASSERT_TRUE(Run(32785));
    ASSERT_EQ(interior->GetChildCount(), 1);
    doc.GetUndo().OnEditUndo();
    // Fetched anew from the package root, because pointers taken before an undo need not belong to
    // the tree that it restores. The boxes are therefore recognised by name and not by address.
    CGroupObj* restored = doc.GetPackageRoot()->GetInterior();
    ASSERT_EQ(restored->GetChildCount(), 2);
    EXPECT_STREQ(restored->GetChild(0)->GetName().GetString(), "A");
    EXPECT_STREQ(restored->GetChild(1)->GetName().GetString(), "B");
}

TEST_F(CSorvikDocArrangeTest, AssembleRefusesMixedLevelsAndMixedClasses)
{
    // The empty braces put the objects at one and the same place, which is harmless here because
    // the refusals depend on parents and props, not on position.
    CGroupObj* g = AddGroup(interior, "G", {});
    CCompObj* inner = AddBox(g, "In", {});
    CCompObj* a = AddBox(interior, "A", {});
    CCompObj* patch = AddBox(interior, "Patch", {}, {1, 1, 0}, new CProps_EWP);
    // One object is a child of the interior and the other a child of G, so they have no common
    // parent that could take the new group.
    Select({a, inner});
    const int records = doc.GetUndo().GetRecordCount();
    ASSERT_TRUE(Run(32785));
    // Messages pile up over the whole test, so the second refusal is expected as entry two and not
    // as a fresh first one.
    ASSERT_EQ(doc.messages.size(), 1u);
    EXPECT_NE(doc.messages[0].find("same level"), std::string::npos);
    EXPECT_EQ(a->GetParent(), interior);
    EXPECT_EQ(inner->GetParent(), g);

    // Toggling takes the inner box out and the next line puts the patch in. The selection is now
    // on one level, which leaves the differing props as the only ground for refusal.
    doc.GetSelection().ToggleNodeSelection(inner, false);
    doc.GetSelection().ToggleNodeSelection(patch, false);
    ASSERT_TRUE(Run(32785));
    ASSERT_EQ(doc.messages.size(), 2u);
    EXPECT_NE(doc.messages[1].find("Interior and Enclosure"), std::string::npos);
    // G, A and Patch are the three children. A group created before the refusal was noticed would
    // show up as a fourth.
    EXPECT_EQ(interior->GetChildCount(), 3);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records);
    // The non-interactive form refuses without a word.
    EXPECT_EQ(doc.AssembleNodes({a, patch}, false, "Pkg", true), nullptr);
    EXPECT_EQ(doc.messages.size(), 2u);
}

TEST_F(CSorvikDocArrangeTest, AssembleLeavesNonDeletableObjectsOut)
{
    CCompObj* a = AddBox(interior, "A", {});
    CCompObj* b = AddBox(interior, "B", {2, 0, 0});
    CCompObj* fixed = AddBox(interior, "F", {5, 0, 0});
    // The first argument holds the flags to set and the second those to clear, here and in the
    // other calls of this kind.
    fixed->ModifyFlags(NODE_NO_DELETE, 0);
    Select({a, b, fixed});
    ASSERT_TRUE(Run(32785));
    EXPECT_EQ(a->GetParent(), b->GetParent());
    EXPECT_EQ(fixed->GetParent(), interior);
    // The object left out loses its selection too, so the selection does not outlive the command
    // in part.
    EXPECT_FALSE(fixed->HasFlags(NODE_SELECTED));
}

TEST_F(CSorvikDocArrangeTest, AssembleWithOnlyNonDeletableObjectsDoesNothing)
{
    CCompObj* a = AddBox(interior, "A", {});
    CCompObj* b = AddBox(interior, "B", {2, 0, 0});
    a->ModifyFlags(NODE_NO_DELETE, 0);
    b->ModifyFlags(NODE_NO_DELETE, 0);
    Select({a, b});
    const int records = doc.GetUndo().GetRecordCount();
    ASSERT_TRUE(Run(32785));
    EXPECT_EQ(interior->GetChildCount(), 2);
    EXPECT_EQ(a->GetParent(), interior);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records);
    // A depth of zero shows that no edit was left open. One left open would make later edits part
    // of it.
    EXPECT_EQ(doc.GetUndo().GetDepth(), 0);
    EXPECT_TRUE(doc.messages.empty());
    EXPECT_EQ(doc.GetCurrentObject(), interior);
    // An empty list gives null even in the interactive form, so a caller must check the result
    // before using it.
    EXPECT_EQ(doc.AssembleNodes({}, true, nullptr, false), nullptr);
}

TEST_F(CSorvikDocArrangeTest, NonInteractiveAssemblyIsNamedOpenAndLeftToTheCallersEdit)
{
    CCompObj* a = AddBox(interior, "A", {1, 1, 1});
    // The non-interactive form expects its caller to own the undoable edit, so this opens one that
    // the assembly then becomes part of.
    doc.BeginUndoableEdit();
    CGroupObj* group = doc.AssembleNodes({a}, false, "U1", true);
    ASSERT_NE(group, nullptr);
    EXPECT_STREQ(group->GetName().GetString(), "U1");
    EXPECT_FALSE(group->HasFlags(NODE_COLLAPSED));
    // Still one after the call: the assembly neither closed the caller's edit nor left a second
    // one open. The caller's own end call below brings it back to zero.
    EXPECT_EQ(doc.GetUndo().GetDepth(), 1);
    doc.EndUndoableEdit(1);
}

// ---- Disassemble and Convert to Complex Object ----------------------------------------------

TEST_F(CSorvikDocArrangeTest, DisassembleKeepsPlacesNamesAndFlagsOfAPlainGroup)
{
    AddBox(interior, "First", {});
    CGroupObj* g = AddGroup(interior, "G", {1, 2, 3});
    CCompObj* a = AddBox(g, "A", {1, 0, 0});
    // The name is free inside G but taken in the interior, so the clash arises only when the part
    // moves up. It is then renamed to "First-1".
    CCompObj* b = AddBox(g, "First", {0, 1, 0});
    b->ModifyFlags(NODE_POS_LOCKED, 0);
    AddBox(interior, "Last", {});
    // Disassemble works on the current object, so nothing needs to be selected.
    ASSERT_EQ(doc.SetCurrentObject(g, false, true, true), 1);
    const int records = doc.GetUndo().GetRecordCount();
    ASSERT_TRUE(Run(32790));

    ASSERT_EQ(interior->GetChildCount(), 4);
    // The parts take over the group's index in their old order. The children are now First, A,
    // First-1 and Last, with the ones after the group pushed back.
    EXPECT_EQ(interior->GetChild(1), a);
    EXPECT_EQ(interior->GetChild(2), b);
    // The group's offset is added to each part: (1,2,3) and (1,0,0) make (2,2,3), and for the
    // other part (1,2,3) and (0,1,0) make (1,3,3).
    EXPECT_EQ(a->GetTransform().GetTranslation(), TPoint3D(2, 2, 3));
    EXPECT_EQ(b->GetTransform().GetTranslation(), TPoint3D(1, 3, 3));
    EXPECT_STREQ(b->GetName().GetString(), "First-1");
    EXPECT_TRUE(b->HasFlags(NODE_POS_LOCKED));
    EXPECT_EQ(doc.GetCurrentObject(), a);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    doc.GetUndo().OnEditUndo();
    EXPECT_STREQ(doc.GetPackageRoot()->GetInterior()->GetChild(1)->GetName().GetString(), "G");
}

TEST_F(CSorvikDocArrangeTest, DisassemblingAParametricObjectFreesItsParts)
{
    auto* fan = AddGroup<CTestParametric>(interior, "Fan", {0, 0, 5});
    CCompObj* hub = AddBox(fan, "Hub", {1, 1, 0});
    CGroupObj* blades = AddGroup(fan, "Blades", {});
    CGroupObj* inner = AddGroup<CTestParametric>(fan, "Inner", {});
    AddBox(blades, "Blade", {});
    // The first three children count as generated: the hub, the blades and the inner object. The
    // blade lies a level deeper and is reached through its group.
    fan->SetFixedCount(3);
    // Gives the parts the restrictions that generated parts carry, through their whole subtrees,
    // so the checks below can show that disassembling lifts them.
    for (CNodeObj* part : {static_cast<CNodeObj*>(hub), static_cast<CNodeObj*>(blades),
                           static_cast<CNodeObj*>(inner)})
        ModifyFlagsTree(part, kFixedPartFlags, NODE_COLLAPSED | NODE_SIZE_LOCKED);
    ASSERT_EQ(doc.SetCurrentObject(fan, false, true, true), 1);
    ASSERT_TRUE(Run(32790));

    ASSERT_EQ(interior->GetChildCount(), 3);
    const std::uint32_t mask = kFixedPartFlags | NODE_COLLAPSED;
    EXPECT_EQ(hub->GetFlags() & mask, 0u);
    // What a freed part ends up with depends on its type. A box has none of the masked flags, a
    // plain group has those of a new group, and a parametric object is only collapsed.
    EXPECT_EQ(blades->GetFlags() & mask, kGroupInitialFlags);
    EXPECT_EQ(inner->GetFlags() & mask, std::uint32_t(NODE_COLLAPSED));
    // The blade is no direct child of the fan, so this shows that the restrictions are lifted down
    // the whole subtree.
    EXPECT_EQ(blades->GetChild(0)->GetFlags() & mask, 0u);
    EXPECT_EQ(hub->GetTransform().GetTranslation(), TPoint3D(1, 1, 5));
    EXPECT_STREQ(hub->GetName().GetString(), "Hub");
}

TEST_F(CSorvikDocArrangeTest, ConvertKeepsTheGeneratedPartsUnderAGroupOfTheSameName)
{
    AddBox(interior, "Before", {});
    auto* sink = AddGroup<CTestParametric>(interior, "Sink", {2, 0, 0});
    CCompObj* fin1 = AddBox(sink, "Fin", {0, 0, 1});
    CCompObj* fin2 = AddBox(sink, "Fin-1", {0, 0, 2});
    // Third child with a fixed count of two, hence added by hand and not generated. The conversion
    // keeps only the generated parts, so this one is gone afterwards.
    AddBox(sink, "Added", {});
    sink->SetFixedCount(2);
    ModifyFlagsTree(fin1, kFixedPartFlags, 0);
    ModifyFlagsTree(fin2, kFixedPartFlags, 0);
    // A sibling that already has the name. The converted group keeps "Sink" all the same, so
    // conversion, unlike Assemble, does not make the name unique.
    AddBox(interior, "Sink", {});
    ASSERT_EQ(doc.SetCurrentObject(sink, false, true, true), 1);
    const int records = doc.GetUndo().GetRecordCount();
    ASSERT_TRUE(Run(32795));

    ASSERT_EQ(interior->GetChildCount(), 3);
    CNodeObj* complex = interior->GetChild(1);
    ASSERT_NE(complex->AsGroupObj(), nullptr);
    EXPECT_EQ(complex->AsParametricObj(), nullptr);
    EXPECT_STREQ(complex->GetName().GetString(), "Sink");
    EXPECT_EQ(complex->GetFlags() & 0x30u, 0x30u);
    ASSERT_EQ(complex->AsGroupObj()->GetChildCount(), 2);
    // Compared by address: the generated parts themselves are moved into the new group, not copies
    // of them.
    EXPECT_EQ(complex->AsGroupObj()->GetChild(0), fin1);
    // The sink's offset has gone into the part's own transform: (2,0,0) and (0,0,2) make (2,0,2).
    EXPECT_EQ(fin2->GetTransform().GetTranslation(), TPoint3D(2, 0, 2));
    EXPECT_EQ(fin1->GetFlags() & kFixedPartFlags, 0u);
    EXPECT_EQ(doc.GetCurrentObject(), complex);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
}

// ---- Priority -------------------------------------------------------------------------------

TEST_F(CSorvikDocArrangeTest, PriorityMovesAmongSiblingsButNotIntoGeneratedParts)
{
    auto* sink = AddGroup<CTestParametric>(interior, "Sink", {});
    CCompObj* fin = AddBox(sink, "Fin", {});
    CCompObj* x = AddBox(sink, "X", {});
    CCompObj* y = AddBox(sink, "Y", {});
    // Only the fin, at index 0, is generated. X and Y at 1 and 2 may trade places, but neither may
    // come before the fin.
    sink->SetFixedCount(1);
    struct TCase
    {
        CNodeObj* current;
        UINT id;
        bool enabled;
    };
    const TCase cases[] = {
        {x, 32796, false}, // would go below the generated fin
        {x, 32797, true},  {y, 32797, false}, {fin, 32797, false}, {interior, 32796, false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.current->GetName().GetString());
        SCOPED_TRACE(c.id);
        ASSERT_EQ(doc.SetCurrentObject(c.current, false, true, true), 1);
        EXPECT_EQ(Enabled(c.id), c.enabled);
    }
    ASSERT_EQ(doc.SetCurrentObject(x, false, true, true), 1);
    // Cleared so that the modified state checked below can only come from the move.
    doc.SetModifiedFlag(FALSE);
    const int records = doc.GetUndo().GetRecordCount();
    ASSERT_TRUE(Run(32797));
    EXPECT_EQ(sink->GetChild(1), y);
    EXPECT_EQ(sink->GetChild(2), x);
    EXPECT_TRUE(doc.IsModified());
    // A priority move marks the document as modified but adds no undo record, and the host does
    // not count it either. That sets it apart from Assemble.
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records);
    EXPECT_EQ(host.counts[32797], 0);
    // Refused moves change nothing.
    ASSERT_TRUE(Run(32797));
    // X stands last at index 2 after the refused step. This step is allowed and brings it back to
    // 1; the next would need index 0, the fin's, and is refused.
    ASSERT_TRUE(Run(32796));
    ASSERT_TRUE(Run(32796));
    EXPECT_EQ(sink->GetChild(0), fin);
    EXPECT_EQ(sink->GetChild(1), x);
}

// ---- Align and equispace --------------------------------------------------------------------

TEST_F(CSorvikDocArrangeTest, AlignHandsTheMovableObjectsToTheActiveView)
{
    CFakeAlignView view;
    // Declared after the view, so it is destroyed first and the registry does not keep a view that
    // is gone.
    const TScopedRegistration<IAlignView> registered(view);
    CCompObj* anchor = AddBox(interior, "Anchor", {});
    CCompObj* a = AddBox(interior, "A", {});
    CCompObj* locked = AddBox(interior, "Locked", {});
    locked->ModifyFlags(NODE_POS_LOCKED, 0);
    CCompObj* b = AddBox(interior, "B", {});
    Select({anchor, a, locked});
    EXPECT_EQ(doc.GetSelection().GetSelectionAnchor(), anchor);
    EXPECT_TRUE(Enabled(32983));
    EXPECT_TRUE(Enabled(32990)); // three selected
    ASSERT_TRUE(Run(32988));
    ASSERT_EQ(view.calls.size(), 1u);
    EXPECT_EQ(view.calls[0].mode, 4);
    EXPECT_EQ(view.calls[0].anchor, anchor);
    // Of the three selected objects only A is handed over. The anchor travels as its own argument,
    // and the locked box is filtered out because it may not move.
    EXPECT_EQ(view.calls[0].nodes, std::vector<CNodeObj*>{a});
    // Equispace needs two movable objects besides the anchor.
    ASSERT_TRUE(Run(32989));
    EXPECT_EQ(view.calls.size(), 1u);
    ASSERT_EQ(doc.messages.size(), 1u);
    EXPECT_NE(doc.messages[0].find("Too few components"), std::string::npos);
    // Adds B to the three already selected, which raises the movable objects besides the anchor
    // from one to two, the number that equispace needs.
    Select({b});
    ASSERT_TRUE(Run(32989));
    ASSERT_EQ(view.calls.size(), 2u);
    EXPECT_EQ(view.calls[1].mode, 7);
    EXPECT_EQ(view.calls[1].nodes, (std::vector<CNodeObj*>{a, b}));

    // The 3-D view, grid mode and an open edit disable them.
    view.kind = 6;
    EXPECT_FALSE(Enabled(32983));
    view.kind = 5;
    doc.SetObjectEditOpen(true);
    EXPECT_FALSE(Enabled(32983));
    // Closed again before the mode changes, so that the last refusal is due to grid mode and not
    // to the open edit.
    doc.SetObjectEditOpen(false);
    ASSERT_TRUE(doc.SetDocumentMode(2));
    EXPECT_FALSE(Enabled(32983));
}

TEST_F(CSorvikDocArrangeTest, AlignRefusesWhenOnlyLockedObjectsWouldMove)
{
    CFakeAlignView view;
    const TScopedRegistration<IAlignView> registered(view);
    CCompObj* anchor = AddBox(interior, "Anchor", {});
    CCompObj* locked = AddBox(interior, "Locked", {});
    locked->ModifyFlags(NODE_POS_LOCKED, 0);
    Select({anchor, locked});
    ASSERT_TRUE(Run(32983));
    EXPECT_TRUE(view.calls.empty());
    // The anchor stays put and the other object is locked, so nothing is left to move. The user is
    // told so once and the view is not called.
    EXPECT_EQ(doc.messages.size(), 1u);
}

TEST_F(CSorvikDocArrangeTest, InTheProjectObjectsOnlyTheAnchorsSiblingsAlign)
{
    CFakeAlignView view;
    const TScopedRegistration<IAlignView> registered(view);
    CGroupObj* top = AddGroup(doc.GetComponentsRoot(), "Top", {});
    CCompObj* anchor = AddBox(top, "Anchor", {});
    CCompObj* sibling = AddBox(top, "Sibling", {});
    CGroupObj* other = AddGroup(doc.GetComponentsRoot(), "Other", {});
    CCompObj* far = AddBox(other, "Far", {});
    ASSERT_EQ(doc.SetCurrentObject(anchor, false, true, true), 1);
    // The last object selected alone below its parent becomes the anchor.
    Select({far, anchor, sibling});
    EXPECT_EQ(doc.GetSelection().GetSelectionAnchor(), anchor);
    EXPECT_TRUE(Enabled(32984));
    EXPECT_FALSE(Enabled(32990)); // only one more below the anchor's parent
    ASSERT_TRUE(Run(32984));
    ASSERT_EQ(view.calls.size(), 1u);
    // Far was selected as well but hangs below Other, so it is dropped without a message. Only
    // nodes with the anchor's parent are passed on.
    EXPECT_EQ(view.calls[0].nodes, std::vector<CNodeObj*>{sibling});
    // The current object outside the anchor's group disables them.
    ASSERT_EQ(doc.SetCurrentObject(far, false, true, true), 1);
    EXPECT_FALSE(Enabled(32984));
}

TEST_F(CSorvikDocArrangeTest, WithoutAnActiveViewAlignIsDisabled)
{
    CCompObj* anchor = AddBox(interior, "Anchor", {});
    CCompObj* a = AddBox(interior, "A", {});
    Select({anchor, a});
    EXPECT_FALSE(Enabled(32983));
    // Running the disabled command anyway is still taken by the document and stays silent, in
    // contrast to the refusals that report a message.
    ASSERT_TRUE(Run(32983));
    EXPECT_TRUE(doc.messages.empty());
}
