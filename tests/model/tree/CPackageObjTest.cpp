// The model root: a new model with its enclosure, six sides and interior; sizing both parts
// together (and the room step), the size parameters, the content box, placements and shifts
// of the content, the submodel boundary, the enclosure properties dialog, and the archive and
// JSON forms with older schemas and damaged roots.
#include "model/tree/CPackageObj.h"

#include "tests/model/EnclosureTestSupport.h"

#include "model/tree/CCompObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/props/CProps_EVT.h"
#include "model/tree/CSmBoundaryData.h"
#include "model/IEnclosureDialogs.h"
#include "model/props/PropsKindTable.h"

#include "platform/CArchiveException.h"
#include "platform/IUiService.h"
#include "platform/window/CDialog.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cfloat>
#include <functional>
#include <memory>

namespace
{
// Makes the model that most tests here start from. The constructor alone gives no usable size or
// parts; Build supplies them. The holder keeps the package alive for the test, which then reaches
// the enclosure, sides and interior through raw pointers read from it.
ObjRefHolder<CPackageObj> NewModel(const TPoint3D& size)
{
    ObjRefHolder<CPackageObj> package(new CPackageObj);
    package->Build(size);
    return package;
}

/// Where the side's origin lies in the model.
TPoint3D SideOrigin(const CPackageObj& package, int k)
{
    return package.GetEnclosure()->GetSide(k)->GetTransform().GetTranslation();
}

TEST(CPackageObjTest, BuildMakesTheEnclosureSixSidesAndTheInterior)
{
    // The factory has to be registered before NewModel runs, because the object grid is asked for
    // while the model is made. The count further down checks that one model takes one grid.
    CTestGridFactory grids;
    const TScopedRegistration<IObjectGridFactory> registration(grids);
    const ObjRefHolder<CPackageObj> package = NewModel({0.3, 0.2, 0.1});

    EXPECT_EQ(package->GetName(), "Package");
    EXPECT_EQ(package->GetFlags(), 0x7FC0u);
    EXPECT_EQ(package->GetImageIndex(), 15);
    EXPECT_EQ(package->GetKindNameId(), 677);
    ASSERT_EQ(package->GetChildCount(), 2);
    EXPECT_EQ(package->GetFixedCount(), 2);
    CEnclosureObj* enclosure = package->GetEnclosure();
    CInteriorObj* interior = package->GetInterior();
    ASSERT_NE(enclosure, nullptr);
    ASSERT_NE(interior, nullptr);
    EXPECT_EQ(package->GetChild(0), enclosure);
    EXPECT_EQ(package->GetChild(1), interior);
    EXPECT_EQ(enclosure->GetName(), "Enclosure");
    EXPECT_EQ(interior->GetName(), "Interior");
    EXPECT_EQ(interior->GetFlags(), 0x77E0u);
    EXPECT_EQ(package->GetSize(), TPoint3D(0.3, 0.2, 0.1));
    EXPECT_EQ(interior->GetSize(), TPoint3D(0.3, 0.2, 0.1));

    const char* const names[] = {"X min", "X max", "Y min", "Y max", "Z min", "Z max"};
    // Three different lengths make swapped axes visible. For a model of (0.3, 0.2, 0.1) the X
    // sides measure z by y, so (0.1, 0.2), the Y sides x by z, and the Z sides x by y.
    const TPoint3D faceSizes[] = {{0.1, 0.2, 0}, {0.1, 0.2, 0}, {0.3, 0.1, 0},
                                  {0.3, 0.1, 0}, {0.3, 0.2, 0}, {0.3, 0.2, 0}};
    for (int k = 0; k < 6; ++k)
    {
        SCOPED_TRACE(names[k]);
        const CESideObj* side = enclosure->GetSide(k);
        ASSERT_NE(side, nullptr);
        EXPECT_EQ(side->GetName(), names[k]);
        EXPECT_EQ(side->GetFlags(), 0x77E0u);
        ASSERT_NE(side->GetSideComponent(), nullptr);
        EXPECT_EQ(side->GetSideComponent()->GetName(), "[Enclosure Wall Patch]");
        EXPECT_EQ(side->GetSideComponent()->GetSize(), faceSizes[k]);
    }
    // Only the max sides are displaced, each along its own axis by the full size of the model.
    EXPECT_EQ(SideOrigin(*package, 1), TPoint3D(0.3, 0.0, 0.0));
    EXPECT_EQ(SideOrigin(*package, 3), TPoint3D(0.0, 0.2, 0.0));
    EXPECT_EQ(SideOrigin(*package, 5), TPoint3D(0.0, 0.0, 0.1));

    ASSERT_NE(package->GetObjectGrid(), nullptr);
    EXPECT_EQ(package->GetObjectGrid()->GetZoneKind(), 0);
    EXPECT_EQ(grids.m_nCreated, 1);

    // Building again replaces everything.
    interior->AddChild(MakeNode<CTestBoxNode>("Block"));
    package->Build({1.0, 1.0, 1.0});
    // The parts are fetched again, since pointers from the first build must not be used after the
    // second. No children means that Block went with the old interior, and a count of two means
    // that the new parts did not pile up beside the old ones.
    EXPECT_NE(package->GetInterior(), nullptr);
    EXPECT_EQ(package->GetInterior()->GetChildCount(), 0);
    EXPECT_EQ(package->GetChildCount(), 2);
}

// Unlike a second Build, SetSize must keep the side and wall objects themselves, because mounted
// objects hang below them. The pointers taken before the resize are therefore compared with those
// found after it.
TEST(CPackageObjTest, ResizingKeepsTheSidesAndMovesTheirFaces)
{
    const ObjRefHolder<CPackageObj> package = NewModel({0.3, 0.2, 0.1});
    CEnclosureObj* enclosure = package->GetEnclosure();
    CESideObj* const xMax = enclosure->GetSide(1);
    CCompObj* const wall = xMax->GetSideComponent();
    xMax->AddChild(MakeNode<CTestBoxNode>("Fan", {0.02, 0.03, 0.0}));

    ASSERT_TRUE(package->IsSizeValid({0.5, 0.4, 0.3}));
    // One zero component is enough to make a size invalid.
    EXPECT_FALSE(package->IsSizeValid({0.5, 0.0, 0.3}));
    package->SetSize({0.5, 0.4, 0.3});
    EXPECT_EQ(enclosure->GetSide(1), xMax);
    EXPECT_EQ(xMax->GetSideComponent(), wall);
    EXPECT_EQ(SideOrigin(*package, 1), TPoint3D(0.5, 0.0, 0.0));
    EXPECT_EQ(SideOrigin(*package, 3), TPoint3D(0.0, 0.4, 0.0));
    EXPECT_EQ(SideOrigin(*package, 5), TPoint3D(0.0, 0.0, 0.3));
    // The wall of an X side takes z and y of the new size (0.5, 0.4, 0.3), which gives (0.3, 0.4).
    EXPECT_EQ(wall->GetSize(), TPoint3D(0.3, 0.4, 0.0));
    // The fan is child 1 because the wall patch comes before it. Its position is in the side's own
    // axes, so it stays the same although the face moved from x = 0.3 to x = 0.5.
    EXPECT_EQ(xMax->GetChild(1)->GetTransform().GetTranslation(), TPoint3D(0.02, 0.03, 0.0));
    EXPECT_EQ(package->GetInterior()->GetSize(), TPoint3D(0.5, 0.4, 0.3));
}

TEST(CPackageObjTest, SizeParametersChangeOneComponent)
{
    const ObjRefHolder<CPackageObj> package = NewModel({0.3, 0.2, 0.1});
    const double expected[] = {0.3, 0.2, 0.1};
    // The range reaches past the size parameters, so the refusal of other types is checked in the
    // same loop.
    for (int type = 0; type <= 7; ++type)
    {
        SCOPED_TRACE(type);
        const bool size = type >= PARAM_SIZE_X && type <= PARAM_SIZE_Z;
        EXPECT_EQ(package->IsParamSupported(type), size);
        // Starting from a value that no size can have exposes a getter that reports success
        // without writing.
        double value = -1.0;
        EXPECT_EQ(package->GetParamValue(type, value), size);
        if (size)
        {
            // The index relies on the size parameters being consecutive in the order x, y, z.
            EXPECT_EQ(value, expected[type - PARAM_SIZE_X]);
        }
    }
    // Setting one component has to go through to the interior and the side faces as SetSize does,
    // and must leave x and z as they were.
    ASSERT_TRUE(package->SetParamValue(PARAM_SIZE_Y, 0.7));
    EXPECT_EQ(package->GetSize(), TPoint3D(0.3, 0.7, 0.1));
    EXPECT_EQ(package->GetInterior()->GetSize(), TPoint3D(0.3, 0.7, 0.1));
    EXPECT_EQ(SideOrigin(*package, 3), TPoint3D(0.0, 0.7, 0.0));
    EXPECT_FALSE(package->SetParamValue(PARAM_POS_X, 1.0));
    // A package that was never built has no parts to resize, so even a supported parameter is
    // refused.
    EXPECT_FALSE(CPackageObj().SetParamValue(PARAM_SIZE_X, 1.0));
}

// The room is rebuilt only if SetSize is called on the document's root and the document is a room
// model. The steps change one condition at a time, and the running count shows the effect: 0
// before the package is the root, 1 after SetSize, and still 1 after the parameter change and
// after the room flag is cleared.
TEST(CPackageObjTest, RoomModelsRemakeFloorAndCeilingOnResize)
{
    CActiveFakeDocument document;
    document.m_bRoomModel = true;
    const ObjRefHolder<CPackageObj> package = NewModel({1.0, 1.0, 1.0});
    EXPECT_EQ(document.m_nRoomRebuilds, 0) << "not the document's model yet";
    document.m_pModelRoot = package.Get();
    package->SetSize({2.0, 2.0, 2.0});
    EXPECT_EQ(document.m_nRoomRebuilds, 1);
    package->SetParamValue(PARAM_SIZE_X, 3.0);
    EXPECT_EQ(document.m_nRoomRebuilds, 1) << "the parameter leaves the room alone";
    document.m_bRoomModel = false;
    package->SetSize({2.0, 2.0, 2.0});
    EXPECT_EQ(document.m_nRoomRebuilds, 1);
}

TEST(CPackageObjTest, StoreAndReloadEqual)
{
    const ObjRefHolder<CPackageObj> package = NewModel({0.3, 0.2, 0.1});
    CESideObj* side = package->GetEnclosure()->GetSide(2);
    // The side gets a kind, a changed value and a mounted object, so that a reader which merely
    // rebuilds a default model would fail the comparison.
    side->SetSideKind(PROPS_EVT);
    DynamicDowncast<CProps_EVT>(side->FindSideProps(PROPS_EVT))->Values().extraCode = 9;
    side->AddChild(MakeNode<CTestBoxNode>("Fan", {0.01, 0.02, 0.0}));
    package->GetInterior()->AddChild(MakeNode<CTestBoxNode>("Block", {0.1, 0.1, 0.05}));

    const ObjRefHolder<CPackageObj> read = LoadObject<CPackageObj>(StoreObject(package.Get()));
    ASSERT_TRUE(read);
    ExpectSameTree(package.Get(), read.Get());
    ASSERT_NE(read->GetEnclosure(), nullptr);
    ASSERT_NE(read->GetInterior(), nullptr);
    // The enclosure and interior are also reachable through their own getters. After loading,
    // these must lead to the children just read and not to separate objects.
    EXPECT_EQ(read->GetEnclosure(), read->GetChild(0));
    EXPECT_EQ(read->GetInterior(), read->GetChild(1));
    EXPECT_EQ(read->GetSize(), package->GetSize());
    const CESideObj* readSide = read->GetEnclosure()->GetSide(2);
    EXPECT_EQ(readSide->GetSideKind(), PROPS_EVT);
    // A side holds a property set for each of these kinds, not just for the chosen one, so the
    // sets that are not in use have to survive as well.
    for (int kind : CSidePropsSets::kKinds)
        EXPECT_TRUE(readSide->FindSideProps(kind)->IsEqual(*side->FindSideProps(kind))) << kind;

    const ObjRefHolder<CNodeObj> copy(package->Clone());
    ExpectSameTree(package.Get(), copy.Get());
    // A clone must refer to its own children. If it kept the source's pointers, a change to the
    // copy would reach into the original.
    EXPECT_EQ(copy->AsPackageObj()->GetEnclosure(), copy->AsGroupObj()->GetChild(0));
    EXPECT_EQ(copy->AsPackageObj()->GetInterior(), copy->AsGroupObj()->GetChild(1));
}

/// A package by hand: its class tag of the given schema, the group part (schema 2) with an
/// enclosure of schema 0 and an empty interior of schema 0, and a null grid.
Bytes HandBuiltPackage(std::uint16_t schema, bool swapped = false)
{
    // Indexes: 1 package class, 2 package, 3 group class, 4 node class, then the enclosure's
    // eight from 5; the interior's class follows at 13 (or comes first when swapped).
    const Bytes interior =
        Cat({NewClass("CInteriorObj", 0), OldNodePart("Interior", 0x77E0), Int(0)});
    // Archive indexes go to classes and objects in the order they are met, so the enclosure must
    // know its first one. With the interior in front, that one's class and object take 5 and 6,
    // and the enclosure starts at 7.
    const Bytes enclosure = OldEnclosure(swapped ? 7 : 5, {0.3, 0.2, 0.1});
    // The parts must be joined in reading order. Int(2) is the number of children that follow, and
    // the closing null word stands for the grid.
    return Cat({NewClass("CPackageObj", schema), NewClass("CGroupObj", 2), NewClass("CNodeObj", 3),
                NodePart("Package", 0x7FC0), Int(2), swapped ? interior : enclosure,
                swapped ? enclosure : interior, Word(0)});
}

// Both schemas read the same content, but only schema 1 makes a new grid through the factory.
// Schema 2 takes the stored grid as it is, so a stored null stays null.
TEST(CPackageObjTest, OlderSchemasGetANewObjectGrid)
{
    CTestGridFactory grids;
    const TScopedRegistration<IObjectGridFactory> registration(grids);
    for (std::uint16_t schema = 1; schema <= 2; ++schema)
    {
        SCOPED_TRACE(schema);
        // One factory serves both rounds, so its count has to start again for each schema.
        grids.m_nCreated = 0;
        const ObjRefHolder<CPackageObj> read = LoadObject<CPackageObj>(HandBuiltPackage(schema));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetName(), "Package");
        ASSERT_NE(read->GetEnclosure(), nullptr);
        ASSERT_NE(read->GetInterior(), nullptr);
        // Only the enclosure's bytes were given a size, so the package's size has to come from
        // there.
        EXPECT_EQ(read->GetSize(), TPoint3D(0.3, 0.2, 0.1));
        EXPECT_EQ(read->GetObjectGrid() != nullptr, schema == 1);
        EXPECT_EQ(grids.m_nCreated, schema == 1 ? 1 : 0);
    }
}

TEST(CPackageObjTest, ReadsSchemaZeroAndRefusesDamagedRoots)
{
    // Schema 0 has the node part directly after the package's tag, without tags for the group and
    // node classes. Only the package class and the package take indexes before the enclosure,
    // which therefore starts at 3 and not at 5.
    const Bytes old = Cat({NewClass("CPackageObj", 0), OldNodePart("Old", 0x7FC0), Int(2),
                           OldEnclosure(3, {1.0, 1.0, 1.0}), NewClass("CInteriorObj", 0),
                           OldNodePart("Interior", 0x77E0), Int(0)});
    const ObjRefHolder<CPackageObj> read = LoadObject<CPackageObj>(old);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetName(), "Old");
    EXPECT_NE(read->GetEnclosure(), nullptr);
    EXPECT_NE(read->GetInterior(), nullptr);

    // The children are valid in themselves but stand in the wrong order, and the reader reports
    // that as a wrong class.
    EXPECT_EQ(ReadFailure<CPackageObj>(HandBuiltPackage(2, true)), CArchiveException::badClass);
    // Schema 2 is the newest one accepted. The class tag alone is enough input here, since the
    // refusal comes before any content is needed.
    EXPECT_EQ(ReadFailure<CPackageObj>(NewClass("CPackageObj", 3)), CArchiveException::badSchema);
}

TEST(CPackageObjTest, JsonFormFindsItsPartsAgain)
{
    const ObjRefHolder<CPackageObj> package = NewModel({0.3, 0.2, 0.1});
    package->GetInterior()->AddChild(MakeNode<CTestBoxNode>("Block"));
    nlohmann::json json;
    package->ToJson(json);
    // Build is not called on this package, so the parts found below can only come from the JSON.
    const ObjRefHolder<CPackageObj> read(new CPackageObj);
    read->FromJson(json);
    ASSERT_NE(read->GetEnclosure(), nullptr);
    ASSERT_NE(read->GetInterior(), nullptr);
    EXPECT_EQ(read->GetSize(), TPoint3D(0.3, 0.2, 0.1));
    EXPECT_EQ(read->GetInterior()->GetChildCount(), 1);
    // The sides must be reachable by index again, not merely be present as children of the
    // enclosure.
    for (int k = 0; k < 6; ++k)
        EXPECT_NE(read->GetEnclosure()->GetSide(k), nullptr) << k;
}

TEST(CPackageObjTest, SubmodelBoundaryPrunesAndMovesTheInterior)
{
    const ObjRefHolder<CPackageObj> package = NewModel({1.0, 1.0, 1.0});
    CInteriorObj* interior = package->GetInterior();
    // The box runs from 0.125 to 0.625 on every axis: objects may stick out by 5e-6.
    const auto box = [](const char* name, double at, double size)
    {
        // Only x varies between the boxes. In y and z each runs from 0.25 to 0.375, well inside
        // the boundary, so x alone decides what is kept.
        auto* node = MakeNode<CTestBoxNode>(name, {at, 0.25, 0.25});
        node->SetSize({size, 0.125, 0.125});
        return node;
    };
    interior->AddChild(box("Inside", 0.25, 0.125));
    // This box ends at 0.625 + 3e-6, which is less than 5e-6 past the limit, so it stays. The next
    // one ends 1e-5 past it and is removed.
    interior->AddChild(box("Within tolerance", 0.5, 0.125 + 3e-6));
    interior->AddChild(box("Beyond tolerance", 0.5, 0.125 + 1e-5));
    // Pruning goes into groups: Mixed loses its outer box and stays with one child, while Outside
    // would be left empty and is removed itself.
    auto* mixed = MakeNode<CGroupObj>("Mixed");
    mixed->AddChild(box("In", 0.25, 0.125));
    mixed->AddChild(box("Out", 0.75, 0.125));
    interior->AddChild(mixed);
    auto* outside = MakeNode<CGroupObj>("Outside");
    outside->AddChild(box("Out", 0.75, 0.125));
    interior->AddChild(outside);

    ObjRefHolder<CSmBoundaryData> data(new CSmBoundaryData);
    for (int axis = 0; axis < 3; ++axis)
    {
        // Both limits are exact in binary, also as floats, so the size of 0.5 and the shifted
        // positions can be compared without a tolerance.
        data->GetCoordinates(axis).Add(0.125f);
        data->GetCoordinates(axis).Add(0.625f);
    }
    package->SetSubmodelBoundary(data.Get());

    EXPECT_EQ(GetSubmodelBoundary(package.Get()), data.Get());
    EXPECT_EQ(package->GetSize(), TPoint3D(0.5, 0.5, 0.5));
    // The boundary now determines the size, so the package is locked against resizing; the lock is
    // not set on the enclosure.
    EXPECT_TRUE(package->HasFlags(NODE_SIZE_LOCKED));
    EXPECT_FALSE(package->GetEnclosure()->HasFlags(NODE_SIZE_LOCKED));
    ASSERT_EQ(interior->GetChildCount(), 3);
    EXPECT_EQ(interior->GetChild(0)->GetName(), "Inside");
    EXPECT_EQ(interior->GetChild(1)->GetName(), "Within tolerance");
    EXPECT_EQ(interior->GetChild(2)->GetName(), "Mixed");
    EXPECT_EQ(interior->GetChild(2)->AsGroupObj()->GetChildCount(), 1);
    // The interior moves by minus the lower corner of the boundary, so that the corner becomes the
    // origin: 0.25 - 0.125 = 0.125.
    EXPECT_EQ(interior->GetChild(0)->GetTransform().GetTranslation(),
              TPoint3D(0.125, 0.125, 0.125));

    package->SetSubmodelBoundary(nullptr);
    EXPECT_EQ(GetSubmodelBoundary(package.Get()), nullptr);
    // Taking the boundary away is no undo: the removed objects do not come back.
    EXPECT_EQ(interior->GetChildCount(), 3);
    // The lookup takes any node, so null and a node that is not a package both have to give null.
    EXPECT_EQ(GetSubmodelBoundary(nullptr), nullptr);
    EXPECT_EQ(GetSubmodelBoundary(interior), nullptr);
}

TEST(CPackageObjTest, ContentBoxCountsMountedObjectsInTheirPlaneOnly)
{
    const ObjRefHolder<CPackageObj> package = NewModel({1.0, 1.0, 1.0});
    TBox3D box;
    // The wall patches do not count as content, so a newly built model has no content box.
    EXPECT_FALSE(package->GetContentBox(box));

    // On X min the side's x runs along the model's z and its y along the model's y.
    CESideObj* xMin = package->GetEnclosure()->GetSide(0);
    auto* fan = MakeNode<CTestBoxNode>("Fan", {0.2, 0.3, 0.0});
    fan->SetSize({0.1, 0.05, 0.02});
    xMin->AddChild(fan);
    ASSERT_TRUE(package->GetContentBox(box));
    // An object on an X side says nothing about x, so that axis keeps its empty start values with
    // min above max. A caller must expect this even when the result is true.
    EXPECT_EQ(box.min.x, DBL_MAX);
    EXPECT_EQ(box.max.x, -DBL_MAX);
    // The fan's side position (0.2, 0.3) and size (0.1, 0.05) become z from 0.2 to 0.3 and y from
    // 0.3 to 0.35.
    EXPECT_NEAR(box.min.y, 0.3, 1e-12);
    EXPECT_NEAR(box.max.y, 0.35, 1e-12);
    EXPECT_NEAR(box.min.z, 0.2, 1e-12);
    EXPECT_NEAR(box.max.z, 0.3, 1e-12);

    auto* block = MakeNode<CTestBoxNode>("Block", {0.5, 0.1, 0.4});
    block->SetSize({0.1, 0.1, 0.1});
    package->GetInterior()->AddChild(block);
    ASSERT_TRUE(package->GetContentBox(box));
    // The block fills the x range that was still empty and widens the others: min y drops from 0.3
    // to 0.1, and max z rises from 0.3 to 0.4 + 0.1 = 0.5.
    EXPECT_NEAR(box.min.x, 0.5, 1e-12);
    EXPECT_NEAR(box.max.x, 0.6, 1e-12);
    EXPECT_NEAR(box.min.y, 0.1, 1e-12);
    EXPECT_NEAR(box.max.z, 0.5, 1e-12);
}

TEST(CPackageObjTest, PlacementsAndShiftsOfTheContent)
{
    const ObjRefHolder<CPackageObj> package = NewModel({1.0, 1.0, 1.0});
    CESideObj* xMin = package->GetEnclosure()->GetSide(0);
    CESideObj* zMax = package->GetEnclosure()->GetSide(5);
    xMin->AddChild(MakeNode<CTestBoxNode>("A", {0.1, 0.1, 0.0}));
    zMax->AddChild(MakeNode<CTestBoxNode>("B", {0.2, 0.2, 0.0}));
    package->GetInterior()->AddChild(MakeNode<CTestBoxNode>("C", {0.3, 0.3, 0.3}));

    Array<CTransform> placements;
    package->GetPlacements(placements);
    // The order is that of the sides and then the interior, without the wall patches.
    // SetPlacements relies on the same order to give each transform back to its object.
    ASSERT_EQ(placements.GetCount(), 3);
    EXPECT_EQ(placements[0].GetTranslation(), TPoint3D(0.1, 0.1, 0.0));
    EXPECT_EQ(placements[1].GetTranslation(), TPoint3D(0.2, 0.2, 0.0));
    EXPECT_EQ(placements[2].GetTranslation(), TPoint3D(0.3, 0.3, 0.3));

    // In the X min side's axes the model's (1, 2, 3) is (3, 2, -1): the in-plane part moves.
    package->ShiftContent({1.0, 2.0, 3.0});
    // The fan-like object A goes from (0.1, 0.1) to (0.1 + 3, 0.1 + 2). The -1 across the face is
    // dropped, which keeps the object on its side.
    EXPECT_EQ(xMin->GetChild(1)->GetTransform().GetTranslation(), TPoint3D(3.1, 2.1, 0.0));
    EXPECT_EQ(zMax->GetChild(1)->GetTransform().GetTranslation(), TPoint3D(1.2, 2.2, 0.0));
    EXPECT_EQ(package->GetInterior()->GetChild(0)->GetTransform().GetTranslation(),
              TPoint3D(1.3, 2.3, 3.3));
    // The wall patch belongs to the side and not to the content, so it must not move.
    EXPECT_EQ(xMin->GetSideComponent()->GetTransform().GetTranslation(), TPoint3D());

    // Placements are absolute, so setting the saved list undoes the shift without knowing its
    // amount, and the result can be compared exactly.
    ASSERT_TRUE(package->SetPlacements(placements));
    Array<CTransform> restored;
    package->GetPlacements(restored);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(restored[i] == placements[i]) << i;

    // A list of another length is not applied at all.
    placements.RemoveAll();
    // One entry against three objects. The far position would show up in A if the list were
    // applied as far as it goes.
    placements.Add(CTransform({9.0, 9.0, 9.0}, TAxesOrientation()));
    EXPECT_FALSE(package->SetPlacements(placements));
    EXPECT_EQ(xMin->GetChild(1)->GetTransform().GetTranslation(), TPoint3D(0.1, 0.1, 0.0));
}

/// A dialog whose modal run is the test's function; counts the dialogs alive.
class CFakeEnclosureDialog : public CDialog
{
public:
    // The counter is held by reference and belongs to the factory below, so the factory must
    // outlive the dialogs it makes.
    CFakeEnclosureDialog(std::function<INT_PTR()> run, int& alive)
        : m_run(std::move(run)), m_alive(alive)
    {
        ++m_alive;
    }
    ~CFakeEnclosureDialog() override { --m_alive; }
    // Calling an empty std::function throws, so a dialog without a run counts as cancelled.
    INT_PTR DoModal() override { return m_run ? m_run() : IDCANCEL; }

private:
    std::function<INT_PTR()> m_run;
    int& m_alive;
};

class CFakeEnclosureDialogs : public IEnclosureDialogs
{
public:
    CDialog* NewEnclosureDialog(IModelDocument&, CWnd*) override
    {
        // The run is copied into the dialog here. It must be set before the dialog is made, and
        // replacing it later does not affect dialogs that already exist.
        return new CFakeEnclosureDialog(m_run, m_nAlive);
    }
    bool CreateModeless(CDialog&) override { return m_bCreates; }

    std::function<INT_PTR()> m_run;
    // False plays a dialog object whose window could not be created.
    bool m_bCreates = true;
    int m_nAlive = 0;
};

TEST(CPackageObjTest, EnclosureDialogRunsForTheDocumentsRootOnly)
{
    CFakeEnclosureDialogs dialogs;
    const TScopedRegistration<IEnclosureDialogs> registration(dialogs);
    CFakeModelDocument document;
    const ObjRefHolder<CPackageObj> package = NewModel({1.0, 1.0, 1.0});
    EXPECT_TRUE(package->HasPropertiesDialog());
    EXPECT_TRUE(package->GetEnclosure()->HasPropertiesDialog());
    EXPECT_TRUE(package->GetEnclosure()->GetSide(0)->HasPropertiesDialog());

    // The run answers OK, so a result of 0 in the next calls can only mean that the dialog was
    // refused, not that it was cancelled.
    dialogs.m_run = [] { return static_cast<INT_PTR>(IDOK); };
    EXPECT_EQ(package->EditProperties(nullptr, nullptr), 0);
    EXPECT_EQ(package->EditProperties(&document, nullptr), 0) << "another document's root";
    EXPECT_EQ(package->CreatePropertiesDialog(&document, nullptr), nullptr);
    document.m_pModelRoot = package.Get();

    // While the modal dialog runs, asking again shows it and makes no second one.
    int nested = -1;
    // A null result here would also be left over if the run never took place; the start value -1
    // of the nested result rules that out.
    CDialog* nestedModeless = nullptr;
    int aliveDuringRun = 0;
    dialogs.m_run = [&]
    {
        aliveDuringRun = dialogs.m_nAlive;
        // The second request comes through a side and not through the package, which shows that
        // the guard covers the model's parts together.
        nested = package->GetEnclosure()->GetSide(2)->EditProperties(&document, nullptr);
        nestedModeless = package->CreatePropertiesDialog(&document, nullptr);
        return static_cast<INT_PTR>(IDOK);
    };
    // EditProperties gives 1 when the dialog ends with OK, and 0 for cancel as well as for a
    // refusal.
    EXPECT_EQ(package->EditProperties(&document, nullptr), 1);
    EXPECT_EQ(aliveDuringRun, 1);
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(nestedModeless, nullptr);
    EXPECT_EQ(dialogs.m_nAlive, 0) << "the modal dialog is deleted";

    dialogs.m_run = [] { return static_cast<INT_PTR>(IDCANCEL); };
    EXPECT_EQ(package->GetEnclosure()->EditProperties(&document, nullptr), 0);

    // Modeless: the caller owns a dialog that was created; one that failed is deleted.
    const std::unique_ptr<CDialog> modeless(package->CreatePropertiesDialog(&document, nullptr));
    // The holder is declared after the factory, so it deletes the dialog while the counter that
    // the destructor lowers still exists.
    EXPECT_NE(modeless, nullptr);
    EXPECT_EQ(dialogs.m_nAlive, 1);
    dialogs.m_bCreates = false;
    EXPECT_EQ(package->CreatePropertiesDialog(&document, nullptr), nullptr);
    // The one dialog left is the first modeless one, still held above; the failed one has lowered
    // the count again.
    EXPECT_EQ(dialogs.m_nAlive, 1);
}

// The package is the document's root here, so nothing but the unregistered dialog factory can
// cause the refusal. Both ways of asking must then give their empty result instead of failing.
TEST(CPackageObjTest, HeadlessThereIsNoEnclosureDialog)
{
    CFakeModelDocument document;
    const ObjRefHolder<CPackageObj> package = NewModel({1.0, 1.0, 1.0});
    document.m_pModelRoot = package.Get();
    EXPECT_EQ(package->EditProperties(&document, nullptr), 0);
    EXPECT_EQ(package->CreatePropertiesDialog(&document, nullptr), nullptr);
}
} // namespace
