// The changes at the model root: enclosure resizes with and without the contents, the
// sub-model boundary (outlets removed, plates on its faces turned into wall patches, every
// other object kept) and the replacement of the model root.
#include "EditTestSupport.h"

#include "document/IGridEditing.h"

#include "model/looks/CVisualProps.h"
#include "model/props/CModelProps.h"
#include "model/tree/CSmBoundaryData.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include <string>

namespace
{
// Allowance for boxes and placements that are composed through several frames.
constexpr double kTight = 1e-12;

/// Keeps the grid shifts it is asked for.
class CShiftDoc : public CQuietDoc
{
public:
    IGridShift* GetGridShift() const override { return &shifts; }

    struct CShifts : IGridShift
    {
        // The vectors are kept in call order, so a test can check both how many shifts were asked
        // for and by how much.
        void ShiftGrids(const TPoint3D& vector) override { seen.push_back(vector); }
        std::vector<TPoint3D> seen;
    };
    // Mutable because the getter is const but hands out a pointer through which the shifts are
    // recorded.
    mutable CShifts shifts;
};

// Helpers for models with flat objects on known planes. The model starts as a unit cube with the
// block at (0.1, 0.2, 0.3), and the results are compared in the root's frame, where objects of the
// interior and of the sides can be measured alike.
class CSorvikDocEnclosureTest : public CEditTestBase
{
protected:
    /// A rectangle of the kind, placed and sized, appended to the group.
    static CCompObj* AddRect(CGroupObj* parent, int kind, const char* name,
                             const CTransform& placement, double sx, double sy)
    {
        ObjRefHolder<CCompObj> made = CreateComponent(kind, 0);
        // Not an ASSERT, because that returns without a value and this function has to return a
        // pointer.
        EXPECT_TRUE(made) << kind;
        made->SetName(name);
        made->SetSize(TPoint3D(sx, sy, 0.0));
        made->SetTransform(placement);
        parent->AddChild(made.Get());
        // The pointer stays usable after the local holder lets go because the parent holds the
        // object.
        return made.Get();
    }
    static CTransform At(double x, double y, double z)
    {
        return CTransform(TPoint3D(x, y, z), TAxesOrientation());
    }
    CESideObj* Side(int index) const
    {
        // The sides go in pairs, the minimum before the maximum: 0 and 1 for x, 2 and 3 for y, 4
        // and 5 for z.
        return doc.GetPackageRoot()->GetEnclosure()->GetSide(index);
    }
    /// The node's box in the model root's frame.
    TBox3D BoxInModel(const CNodeObj* node) const
    {
        // The transform gathers the frames between the node and the root, so a patch on a side and
        // a plate in the interior give comparable boxes.
        CTransform placement;
        EXPECT_TRUE(GetRelativeTransform(placement, node, doc.GetPackageRoot()));
        TBox3D box;
        node->GetBoundingBox(box, placement);
        return box;
    }
};

void ExpectBox(const TBox3D& box, const TPoint3D& min, const TPoint3D& max)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(box.min[axis], min[axis], kTight) << axis;
        EXPECT_NEAR(box.max[axis], max[axis], kTight) << axis;
    }
}
} // namespace

TEST_F(CSorvikDocEnclosureTest, TheDefaultMaskChangesOnlyTheEnclosure)
{
    CCompObj* vent = AddRect(Side(2), 8, "Vent", At(0.2, 0.3, 0.0), 0.1, 0.1);
    const int records = doc.GetUndo().GetRecordCount();
    // With no mask no axis carries its contents: the cube grows, but the block and the vent keep
    // their translations.
    EXPECT_EQ(doc.ResizeEnclosure(TPoint3D(2.0, 1.5, 1.0), nullptr, false), 1);
    EXPECT_EQ(doc.GetPackageRoot()->GetSize(), TPoint3D(2.0, 1.5, 1.0));
    EXPECT_EQ(block->GetTransform().GetTranslation(), TPoint3D(0.1, 0.2, 0.3));
    EXPECT_EQ(vent->GetTransform().GetTranslation(), TPoint3D(0.2, 0.3, 0.0));
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(recorder.Last(), 0x22000u);

    // A test changes nothing.
    EXPECT_EQ(doc.ResizeEnclosure(TPoint3D(3.0, 3.0, 3.0), nullptr, true), 1);
    EXPECT_EQ(doc.GetPackageRoot()->GetSize(), TPoint3D(2.0, 1.5, 1.0));

    doc.GetUndo().OnEditUndo();
    // One step leads straight back to the unit cube, so the test call above cannot have left a
    // record of its own.
    EXPECT_EQ(doc.GetPackageRoot()->GetSize(), TPoint3D(1.0, 1.0, 1.0));
}

// Built without the fixture, since the document has to be the one that records grid shifts. The
// undo host is registered before the document is made, and as locals are destroyed in reverse the
// document goes first.
TEST(CSorvikDocEnclosureShiftTest, TheMaskedAxesCarryTheContentsAndTheGrids)
{
    CFolderUndoHost undoHost;
    const TScopedRegistration<const IUndoHost> registration(undoHost);
    CShiftDoc doc;
    doc.InitNewDocument();
    CPackageObj* package = doc.GetPackageRoot();
    package->SetSize(TPoint3D(1.0, 1.0, 1.0));
    CInteriorObj* interior = package->GetInterior();
    ObjRefHolder<CCompObj> block = CreateComponent(0, 1);
    block->GetTransform().SetTranslation(TPoint3D(0.1, 0.2, 0.3));
    interior->AddChild(block.Get());
    // On the y-min side the x direction lies in the side's plane; on the x-max side it is the
    // normal, which mounted objects do not follow.
    CEnclosureObj* enclosure = package->GetEnclosure();
    ObjRefHolder<CCompObj> onY = CreateComponent(8, 0);
    onY->GetTransform().SetTranslation(TPoint3D(0.2, 0.3, 0.0));
    enclosure->GetSide(2)->AddChild(onY.Get());
    ObjRefHolder<CCompObj> onX = CreateComponent(8, 0);
    onX->GetTransform().SetTranslation(TPoint3D(0.2, 0.3, 0.0));
    enclosure->GetSide(1)->AddChild(onX.Get());

    // The enclosure grows by 0.5 in x and by 1.0 in y, but x alone is masked. The block's x goes
    // from 0.1 to 0.6 while its y stays at 0.2.
    const int mask[3] = {1, 0, 0};
    EXPECT_EQ(doc.ResizeEnclosure(TPoint3D(1.5, 2.0, 1.0), mask, false), 1);
    EXPECT_EQ(package->GetSize(), TPoint3D(1.5, 2.0, 1.0));
    EXPECT_EQ(block->GetTransform().GetTranslation(), TPoint3D(0.6, 0.2, 0.3));
    CTransform placement;
    ASSERT_TRUE(GetRelativeTransform(placement, onY.Get(), package));
    // The side's x runs along the root's x, so the object moves with the contents from 0.2 to 0.7.
    EXPECT_NEAR(placement.GetTranslation().x, 0.7, kTight);
    ASSERT_TRUE(GetRelativeTransform(placement, onX.Get(), package));
    // The face itself goes from 1.0 to 1.5 and takes the object along; its translation within the
    // side must not change as well, or the shift would count twice.
    EXPECT_NEAR(placement.GetTranslation().x, 1.5, kTight) << "stays on the moved face";
    EXPECT_EQ(onX->GetTransform().GetTranslation(), TPoint3D(0.2, 0.3, 0.0));
    ASSERT_EQ(doc.shifts.seen.size(), 1u);
    // The unmasked growth in y appears as zero, so the grids follow the same vector as the
    // contents.
    EXPECT_EQ(doc.shifts.seen[0], TPoint3D(0.5, 0.0, 0.0));
}

TEST_F(CSorvikDocEnclosureTest, ABoundaryTurnsPlatesIntoWallPatchesAndKeepsEveryOtherObject)
{
    CInteriorObj* interior = doc.GetPackageRoot()->GetInterior();
    // The positions and sizes of this test are multiples of 1/8, which float and double hold
    // exactly. The box coordinates are floats, so other values could miss the faces by rounding
    // and break the exact comparisons.
    block->GetTransform().SetTranslation(TPoint3D(0.25, 0.25, 0.25));
    block->SetSize(TPoint3D(0.125, 0.125, 0.125));
    // Lies at z 0.5, the top of the box set below, and spans 0.25 to 0.5 in x and 0.25 to 0.625 in
    // y, inside that face.
    CCompObj* top = AddRect(interior, 3, "Top plate", At(0.25, 0.25, 0.5), 0.25, 0.375);
    CTransform upright(TPoint3D(0.125, 0.25, 0.375), TAxesOrientation::QuarterTurn(1, 1));
    // The turn about y points the plate's local x down the root's z. It stands at x 0.125, the
    // box's minimum, and covers y 0.25 to 0.5 and z 0.25 to 0.375.
    AddRect(interior, 3, "Side plate", upright, 0.125, 0.25);
    CCompObj* disabled = AddRect(interior, 3, "Off plate", At(0.625, 0.625, 0.5), 0.125, 0.125);
    // This plate also lies on the top plane, so being disabled is what keeps it from becoming a
    // patch.
    disabled->ModifyFlags(NODE_DISABLED, 0);
    // The resistance lies on the bottom plane, the fan and the source on the top one. They touch
    // faces as the plates do but are of other kinds, so they must stay objects of the interior.
    AddRect(interior, 4, "Resistance", At(0.25, 0.25, 0.125), 0.25, 0.25);
    AddRect(interior, 5, "Fan", At(0.5, 0.5, 0.5), 0.125, 0.125);
    AddRect(interior, 16, "Source", At(0.25, 0.5, 0.5), 0.125, 0.125);
    // Two outlets side by side in one group, one loose.
    ObjRefHolder<CGroupObj> holder(new CGroupObj);
    holder->SetName("Outlets");
    interior->AddChild(holder.Get());
    for (const char* name : {"Out 1", "Out 2"})
    {
        ObjRefHolder<CCompObj> outlet = CreateComponent(15, 1);
        outlet->SetName(name);
        outlet->SetSize(TPoint3D(0.125, 0.125, 0.125));
        outlet->GetTransform().SetTranslation(TPoint3D(0.5, 0.25, 0.25));
        holder->AddChild(outlet.Get());
    }
    ObjRefHolder<CCompObj> loose = CreateComponent(15, 1);
    loose->SetName("Out 3");
    loose->SetSize(TPoint3D(0.125, 0.125, 0.125));
    loose->GetTransform().SetTranslation(TPoint3D(0.25, 0.5, 0.25));
    interior->AddChild(loose.Get());
    // The plate that is about to leave the interior is made current, so that the cleared current
    // object below has something to prove.
    ASSERT_EQ(doc.SetCurrentObject(top, true, true, true), 1);
    // Taken before the change, since the plate is replaced by a new object that must keep the same
    // class of look.
    const CRuntimeClass* topLook = top->GetVisualProps()->GetRuntimeClass();

    ObjRefHolder<CSmBoundaryData> data(new CSmBoundaryData);
    // The first and last coordinate bound the box and the middle one is an inner division: 0.125
    // to 0.875 gives 0.75 in x and y, and 0.125 to 0.5 gives 0.375 in z.
    for (const float value : {0.125f, 0.5f, 0.875f})
    {
        data->GetCoordinates(0).Add(value);
        data->GetCoordinates(1).Add(value);
    }
    for (const float value : {0.125f, 0.25f, 0.5f})
        data->GetCoordinates(2).Add(value);
    doc.SetEnclosureBox(data.Get());

    EXPECT_EQ(doc.GetCurrentObject(), nullptr);
    EXPECT_EQ(doc.GetPackageRoot()->GetSize(), TPoint3D(0.75, 0.75, 0.375));
    // Every outlet has gone; the plates on the faces are now wall patches.
    for (const char* name : {"Out 3", "Top plate", "Side plate"})
        EXPECT_EQ(Interior(name), nullptr) << name;
    // Everything else stayed, moved with the box's minimum corner to the origin.
    struct TKept
    {
        const char* name;
        TPoint3D origin;
    } const kept[] = {
        {"Block", {0.125, 0.125, 0.125}},    {"Off plate", {0.5, 0.5, 0.375}},
        {"Resistance", {0.125, 0.125, 0.0}}, {"Fan", {0.375, 0.375, 0.375}},
        {"Source", {0.125, 0.375, 0.375}},
    };
    // The expected origins are the old ones less 0.125 on each axis: the disabled plate goes from
    // (0.625, 0.625, 0.5) to (0.5, 0.5, 0.375).
    for (const TKept& k : kept)
    {
        SCOPED_TRACE(k.name);
        const CNodeObj* node = Interior(k.name);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetTransform().GetTranslation(), k.origin);
    }

    // A side has one child from the start, as the untouched sides below show, so the patch is the
    // second, at index 1.
    ASSERT_EQ(Side(5)->GetChildCount(), 2);
    const CCompObj* patch = Side(5)->GetChild(1)->AsCompObj();
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(patch->GetName(), "Top plate");
    EXPECT_EQ(patch->GetProps()->GetTypeCode(), 7);
    ASSERT_NE(patch->GetVisualProps(), nullptr);
    EXPECT_EQ(patch->GetVisualProps()->GetRuntimeClass(), topLook);
    // Given in the side's own frame: 0.25 less 0.125 in the plane, and zero along the normal.
    EXPECT_EQ(patch->GetTransform().GetTranslation(), TPoint3D(0.125, 0.125, 0.0));
    ExpectBox(BoxInModel(patch), {0.125, 0.125, 0.375}, {0.375, 0.5, 0.375});

    ASSERT_EQ(Side(0)->GetChildCount(), 2);
    const CNodeObj* sidePatch = Side(0)->GetChild(1);
    EXPECT_EQ(sidePatch->GetName(), "Side plate");
    // The upright plate's box less 0.125 on each axis: x falls to 0, y to 0.125 to 0.375 and z to
    // 0.125 to 0.25.
    ExpectBox(BoxInModel(sidePatch), {0.0, 0.125, 0.125}, {0.0, 0.375, 0.25});
    for (const int k : {1, 2, 3, 4})
        EXPECT_EQ(Side(k)->GetChildCount(), 1) << k;

    // One undo step takes it all back.
    doc.GetUndo().OnEditUndo();
    EXPECT_NE(Interior("Top plate"), nullptr);
    EXPECT_NE(Interior("Out 3"), nullptr);
    EXPECT_EQ(Interior("Block")->GetTransform().GetTranslation(), TPoint3D(0.25, 0.25, 0.25));
}

// The plate lies on the top face of the unit cube, where a boundary could claim it. Passing null
// must neither turn it into a patch nor move the block.
TEST_F(CSorvikDocEnclosureTest, DroppingTheBoundaryKeepsTheModel)
{
    AddRect(doc.GetPackageRoot()->GetInterior(), 3, "Plate", At(0.0, 0.0, 1.0), 0.5, 0.5);
    doc.SetEnclosureBox(nullptr);
    EXPECT_NE(Interior("Plate"), nullptr);
    EXPECT_EQ(GetSubmodelBoundary(doc.GetPackageRoot()), nullptr);
    EXPECT_EQ(Interior("Block")->GetTransform().GetTranslation(), TPoint3D(0.1, 0.2, 0.3));
}

TEST_F(CSorvikDocEnclosureTest, ReplacingTheModelShowsTheNewRootWithNothingCurrent)
{
    // Something has to be current first, or the cleared current object and selection anchor would
    // show nothing.
    ASSERT_EQ(doc.SetCurrentObject(block, true, true, true), 1);
    ObjRefHolder<CPackageObj> other(new CPackageObj);
    other->Build(TPoint3D(3.0, 2.0, 1.0));
    doc.ReplaceModel(other.Get());
    EXPECT_EQ(doc.GetPackageRoot(), other.Get());
    EXPECT_EQ(doc.GetShownRoot(), other.Get());
    EXPECT_EQ(doc.GetCurrentObject(), nullptr);
    EXPECT_EQ(doc.GetSelection().GetSelectionAnchor(), nullptr);
    EXPECT_EQ(recorder.Last(), 0x400u);
    // The root itself again: nothing happens.
    const std::size_t heard = recorder.hints.size();
    doc.ReplaceModel(other.Get());
    // The count of hints is compared, not the last hint, because a repeated equal hint would
    // otherwise go unnoticed.
    EXPECT_EQ(recorder.hints.size(), heard);
}
