// Object grids and the groups that carry them: the first size from the model root, the size
// rules, the group's size, image, kind and box through its grid, copies, the settings they
// carry, the lines they keep of solver grids and old files, and the archive and JSON forms
// (by hand-built bytes, round trips and damaged input).
#include "grid/lines/CObjectGrid.h"

#include "grid/CObjectGridFactory.h"
#include "grid/approximation/CAnchorGridNode.h"
#include "grid/lines/CGridNodesArray.h"
#include "grid/lines/CGridPersistentData.h"
#include "grid/lines/CObjectGridAxis.h"

#include "tests/grid/LiveAllocations.h"
#include "tests/model/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace
{
using nlohmann::json;

/// A model root that measures 2 x 0.3 x 1.
class CSizedRoot : public CGroupObj
{
public:
    TPoint3D GetSize() const override { return {2, -0.3, 1}; }
};

class CObjectGridTest : public ::testing::Test
{
protected:
    CObjectGridFactory m_factory;
    TScopedRegistration<IObjectGridFactory> m_registration{m_factory};
};

TEST_F(CObjectGridTest, FirstSizeIsATenthOfTheModelRoot)
{
    const CObjectGrid alone(nullptr, GRID_ZONE);
    EXPECT_TRUE(alone.GetGridSize() == TPoint3D({0.05, 0.05, 0.05}));
    EXPECT_TRUE(alone.GetGridBox() == TBox3D({0, 0, 0}, {0, 0, 0}));

    CActiveFakeDocument document;
    const CObjectGrid noRoot(nullptr, GRID_ZONE);
    EXPECT_TRUE(noRoot.GetGridSize() == TPoint3D({0.05, 0.05, 0.05}));

    const ObjRefHolder<CGroupObj> root(new CSizedRoot);
    document.m_pModelRoot = root.Get();
    const CObjectGrid grid(nullptr, GRID_ZONE_HTC);
    EXPECT_DOUBLE_EQ(grid.GetGridSize().x, 0.03);
    EXPECT_TRUE(grid.GetGridSize().x == grid.GetGridSize().z);
    EXPECT_EQ(grid.GetZoneKind(), GRID_ZONE_HTC);
}

TEST_F(CObjectGridTest, SizeIsAtLeastTheMinimumObjectSize)
{
    CActiveFakeDocument document;
    document.m_minObjectSize = 1e-3;
    CObjectGrid grid(nullptr, GRID_ZONE);
    grid.SetGridSize({0.5, 1e-4, -1});
    EXPECT_TRUE(grid.GetGridSize() == TPoint3D({0.5, 1e-3, 1e-3}));
    EXPECT_TRUE(grid.IsGridSizeValid({1e-3, 1, 1}));
    EXPECT_FALSE(grid.IsGridSizeValid({1, 9e-4, 1}));

    document.m_bHasProjectSettings = false; // then the built-in minimum
    EXPECT_TRUE(grid.IsGridSizeValid({1e-6, 1, 1}));
}

TEST_F(CObjectGridTest, GroupAnswersThroughItsGrid)
{
    const ObjRefHolder<CGroupObj> zone(MakeNode<CGroupObj>("Zone"));
    IObjectGrid* grid = CreateObjectGrid(zone.Get(), GRID_ZONE);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetOwner(), zone.Get());
    EXPECT_EQ(CreateObjectGrid(zone.Get(), GRID_ZONE), nullptr) << "one grid per group";
    EXPECT_TRUE(ContainsObjectGrid(zone.Get()));

    zone->SetSize({1, 2, 3});
    EXPECT_TRUE(zone->GetSize() == TPoint3D({1, 2, 3}));
    EXPECT_TRUE(zone->IsSizeValid({1, 1, 1}));
    EXPECT_EQ(zone->GetImageIndex(), 34);
    EXPECT_EQ(zone->GetKindNameId(), 1511);

    // An empty zone's box runs from its origin to its size.
    CTransform at;
    at.SetTranslation({10, 0, 0});
    at.RotateQuarterTurns(2, 1);
    TBox3D box;
    zone->GetBoundingBox(box, at);
    EXPECT_TRUE(box == TBox3D({8, 0, 0}, {10, 1, 3}));
    zone->GetVisibleBoundingBox(box, at);
    EXPECT_TRUE(box == TBox3D({8, 0, 0}, {10, 1, 3}));

    const ObjRefHolder<CGroupObj> htc(new CGroupObj);
    CreateObjectGrid(htc.Get(), GRID_ZONE_HTC);
    EXPECT_EQ(htc->GetImageIndex(), 45);
    EXPECT_EQ(htc->GetKindNameId(), 1512);

    const ObjRefHolder<CGroupObj> outer(new CGroupObj);
    outer->AddChild(new CGroupObj);
    EXPECT_FALSE(ContainsObjectGrid(outer.Get()));
    outer->GetChild(0)->AsGroupObj()->SetObjectGrid(
        std::unique_ptr<IObjectGrid>(m_factory.CreateObjectGrid(nullptr, GRID_ZONE)));
    EXPECT_TRUE(ContainsObjectGrid(outer.Get()));
    EXPECT_EQ(outer->GetChild(0)->AsGroupObj()->GetObjectGrid()->GetOwner(), outer->GetChild(0));
}

TEST(CObjectGridNoFactoryTest, GroupsHaveNoGridWithoutTheFactory)
{
    const ObjRefHolder<CGroupObj> group(new CGroupObj);
    EXPECT_EQ(CreateObjectGrid(group.Get(), GRID_ZONE), nullptr);
}

/// A zone with size (1, 2, 3), lines on x and z, bounds set and the HTC kind.
ObjRefHolder<CGroupObj> MakeZone()
{
    ObjRefHolder<CGroupObj> zone(MakeNode<CGroupObj>("Zone"));
    auto* grid = static_cast<CObjectGrid*>(CreateObjectGrid(zone.Get(), GRID_ZONE_HTC));
    grid->SetGridSize({1, 2, 3});
    grid->GetAxis(0).AddLine(0.25);
    grid->GetAxis(0).AddLine(0.75);
    grid->GetAxis(2).AddLine(-1.5);
    grid->SetBounds(TBox3D({-1, -2, -3}, {4, 5, 6}));
    zone->AddChild(MakeNode<CNodeObj>("Inside"));
    return zone;
}

const CObjectGrid& GridOf(const CNodeObj* node)
{
    return static_cast<const CObjectGrid&>(node->AsGroupObj()->GetObjectGrid()->GetObject());
}

TEST_F(CObjectGridTest, CopiedGroupGetsItsOwnGridWithoutBounds)
{
    const ObjRefHolder<CGroupObj> zone = MakeZone();
    const ObjRefHolder<CNodeObj> copy(zone->Clone());
    const CObjectGrid& grid = GridOf(copy.Get());
    EXPECT_NE(&grid, &GridOf(zone.Get()));
    EXPECT_EQ(grid.GetOwner(), copy.Get());
    EXPECT_TRUE(grid.GetGridSize() == TPoint3D({1, 2, 3}));
    EXPECT_EQ(grid.GetZoneKind(), GRID_ZONE_HTC);
    EXPECT_EQ(grid.GetAxis(0).GetLines(), std::vector<double>({0.25, 0.75}));
    EXPECT_EQ(grid.GetAxis(1).GetLineCount(), 0);
    EXPECT_EQ(grid.GetAxis(2).GetLines(), std::vector<double>({-1.5}));
    EXPECT_TRUE(grid.GetGridBox() == TBox3D({0, 0, 0}, {0, 0, 0}));
    ExpectSameTree(zone.Get(), copy.Get());
}

TEST_F(CObjectGridTest, ArchiveRoundTripKeepsLinesSizeAndBounds)
{
    const ObjRefHolder<CGroupObj> zone = MakeZone();
    const ObjRefHolder<CGroupObj> read = LoadObject<CGroupObj>(StoreObject(zone.Get()));
    ExpectSameTree(zone.Get(), read.Get());
    const CObjectGrid& grid = GridOf(read.Get());
    EXPECT_EQ(grid.GetOwner(), read.Get());
    EXPECT_TRUE(grid.GetGridSize() == TPoint3D({1, 2, 3}));
    EXPECT_TRUE(grid.GetGridBox() == TBox3D({-1, -2, -3}, {4, 5, 6}));
    EXPECT_EQ(grid.GetAxis(0).GetLines(), std::vector<double>({0.25, 0.75}));
    EXPECT_EQ(grid.GetAxis(2).GetLines(), std::vector<double>({-1.5}));
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(grid.GetAxis(i).GetOwner(), &grid);
        EXPECT_EQ(grid.GetAxis(i).GetAxisIndex(), i);
    }
}

Bytes Points(std::initializer_list<double> values)
{
    Bytes bytes;
    for (const double value : values)
        bytes = Cat({bytes, Dbl(value)});
    return bytes;
}

/// The stored form of default grid generation settings (schema 11, everything isotropic).
Bytes DefaultSettingsBytes()
{
    return Cat({NewClass("CGridGenSettings", 11), Int(1), Int(1), Int(1), Points({100}),
                   Int(1), Points({1e-6}), Int(1), Int(1), Points({1.2, 20, 0.5, 500}),
                   Int(1), Int(1), Int(0), Int(1), Points({5}), Int(1), Int(1),
                   Points({0.001})});
}

/// A group "Z" without children whose grid has size (1, 2, 3), bounds 0..1 and one x line at
/// 0.5, the given y axis, the z axis, and the settings (by default the null object, as grids
/// were once stored). Object indexes: 1 CGroupObj, 2 the group, 3 CNodeObj, 4 CObjectGrid,
/// 5 the grid, 6 CObjectGridAxis, 7 the x axis, 8 CObjectGridNode, 9 the line, 10 the y axis,
/// 11 the z axis.
Bytes HandBuiltZone(const Bytes& yAxis, const Bytes& settings = Word(0))
{
    return Cat({NewClass("CGroupObj", 2),
                   NewClass("CNodeObj", 3),
                   Text("Z"),
                   Int(0x30),
                   PlacementBytes(0, 0, 0, kIdentityWord),
                   Word(0),
                   Bytes(16, 0),
                   Text(""),
                   Int(0),
                   NewClass("CObjectGrid", 0),
                   Word(2),
                   Points({0, 0, 0, 1, 1, 1}),
                   NewClass("CObjectGridAxis", 0),
                   Int(0),
                   Word(5),
                   Int(1),
                   NewClass("CObjectGridNode", 0),
                   Points({0.5}),
                   Word(7),
                   yAxis,
                   Word(0x8006),
                   Int(2),
                   Word(5),
                   Int(0),
                   settings,
                   Points({1, 2, 3})});
}

TEST_F(CObjectGridTest, StoresTheHandBuiltForm)
{
    const ObjRefHolder<CGroupObj> zone(MakeNode<CGroupObj>("Z"));
    auto* grid = static_cast<CObjectGrid*>(CreateObjectGrid(zone.Get(), GRID_ZONE));
    grid->SetGridSize({1, 2, 3});
    grid->SetBounds(TBox3D({0, 0, 0}, {1, 1, 1}));
    grid->GetAxis(0).AddLine(0.5);
    const Bytes yAxis = Cat({Word(0x8006), Int(1), Word(5), Int(0)});
    EXPECT_EQ(StoreObject(zone.Get()), HandBuiltZone(yAxis, DefaultSettingsBytes()));

    // Read back, and from the form without settings, which keeps a grid's own defaults.
    for (const bool withSettings : {true, false})
    {
        const ObjRefHolder<CGroupObj> read = LoadObject<CGroupObj>(
            HandBuiltZone(yAxis, withSettings ? DefaultSettingsBytes() : Word(0)));
        const CObjectGrid& grid = GridOf(read.Get());
        EXPECT_TRUE(grid.GetSettings().HasSameValues(CGridGenSettings()));
        EXPECT_EQ(grid.GetAxis(0).GetLines(), std::vector<double>({0.5}));
        EXPECT_TRUE(grid.GetGridSize() == TPoint3D({1, 2, 3}));
    }
}

/// Reading the bytes as a group fails with `cause` and leaves nothing allocated: the second of
/// two reads (the first sets up what the program keeps for good) ends with as many blocks in
/// use as it began with.
void ExpectRefusedWithoutLeak(const Bytes& bytes, int cause)
{
    const int first = ReadFailure<CGroupObj>(bytes);
    const std::int64_t before = LiveAllocations();
    const int second = ReadFailure<CGroupObj>(bytes);
    const std::int64_t after = LiveAllocations();
    EXPECT_EQ(first, cause);
    EXPECT_EQ(second, cause);
    EXPECT_EQ(after, before) << "blocks left behind by a refused read";
}

TEST_F(CObjectGridTest, RefusesAxesAndLinesThatBelongElsewhere)
{
    const struct
    {
        const char* what;
        Bytes yAxis;
        int cause;
    } cases[] = {
        {"the x axis again", Word(7), CArchiveException::badIndex},
        {"an axis index out of range", Cat({Word(0x8006), Int(5)}),
         CArchiveException::genericException},
        {"an axis in the wrong place", Cat({Word(0x8006), Int(2), Word(5), Int(0)}),
         CArchiveException::badIndex},
        {"a negative line count", Cat({Word(0x8006), Int(1), Word(5), Int(-1)}),
         CArchiveException::genericException},
        {"the x axis's line", Cat({Word(0x8006), Int(1), Word(5), Int(1), Word(9)}),
         CArchiveException::badIndex},
        {"a null line", Cat({Word(0x8006), Int(1), Word(5), Int(1), Word(0)}),
         CArchiveException::badIndex},
        {"a new line of the x axis",
         Cat({Word(0x8006), Int(1), Word(5), Int(1), Word(0x8008), Points({0.25}), Word(7)}),
         CArchiveException::badIndex},
        {"a line whose owner is a new axis",
         Cat({Word(0x8006), Int(1), Word(5), Int(1), Word(0x8008), Points({0.25}), Word(0x8006),
              Int(2), Word(5), Int(0)}),
         CArchiveException::badIndex},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ExpectRefusedWithoutLeak(HandBuiltZone(c.yAxis), c.cause);
    }
}

TEST_F(CObjectGridTest, RefusesAGridHeldByAnotherGroup)
{
    // Outer has a child zone whose grid is object 6; Outer's own grid refers back to it.
    const ObjRefHolder<CGroupObj> outer(MakeNode<CGroupObj>("Outer"));
    const ObjRefHolder<CGroupObj> zone(MakeNode<CGroupObj>("Zone"));
    CreateObjectGrid(zone.Get(), GRID_ZONE);
    outer->AddChild(zone.Get());
    Bytes bytes = StoreObject(outer.Get());
    // The stored form ends with Outer's null grid tag: put the zone's grid there instead.
    ASSERT_EQ(bytes.back(), 0);
    ASSERT_EQ(bytes[bytes.size() - 2], 0);
    bytes.resize(bytes.size() - 2);
    const Bytes reference = Word(6);
    bytes.insert(bytes.end(), reference.begin(), reference.end());
    EXPECT_EQ(ReadFailure<CGroupObj>(bytes), CArchiveException::badIndex);
}

TEST_F(CObjectGridTest, RefusesANewGridNamingAnotherOwner)
{
    // Outer's own grid, stored whole, names the zone inside it as its owner.
    const ObjRefHolder<CGroupObj> outer(MakeNode<CGroupObj>("Outer"));
    const ObjRefHolder<CGroupObj> zone(MakeNode<CGroupObj>("Zone"));
    outer->AddChild(zone.Get());
    IObjectGrid* grid = CreateObjectGrid(outer.Get(), GRID_ZONE);
    static_cast<CObjectGrid&>(grid->GetObject()).GetAxis(1).AddLine(0.5);
    grid->SetOwner(zone.Get());
    const Bytes bytes = StoreObject(outer.Get());
    grid->SetOwner(outer.Get());
    ExpectRefusedWithoutLeak(bytes, CArchiveException::badIndex);
}

TEST_F(CObjectGridTest, JsonFormAndBack)
{
    const ObjRefHolder<CGroupObj> zone = MakeZone();
    json value = json::object();
    zone->ToJson(value);
    const json& grid = value["pGrid"];
    EXPECT_EQ(grid["Type"], "CObjectGrid");
    EXPECT_EQ(grid["GridBoundsMin"], json({-1.0, -2.0, -3.0}));
    EXPECT_EQ(grid["GridBoundsMax"], json({4.0, 5.0, 6.0}));
    EXPECT_EQ(grid["GridSize"], json({1.0, 2.0, 3.0}));
    for (const char* axis : {"AxesX", "AxesY", "AxesZ"})
        EXPECT_EQ(grid[axis], json({{"Type", "CObjectGridAxis"}})) << axis;
    EXPECT_EQ(grid["pGridGenSettings"]["Type"], "CGridGenSettings");
    EXPECT_EQ(grid["pGridGenSettings"]["GrdType"], 1);

    CGroupObj read;
    read.FromJson(json::parse(value.dump()));
    ExpectSameTree(zone.Get(), &read);
    ASSERT_NE(read.GetObjectGrid(), nullptr);
    EXPECT_EQ(read.GetObjectGrid()->GetOwner(), &read);
    EXPECT_TRUE(read.GetSize() == TPoint3D({1, 2, 3}));
    EXPECT_TRUE(read.GetObjectGrid()->GetGridBox() == TBox3D({-1, -2, -3}, {4, 5, 6}));
    EXPECT_EQ(read.GetObjectGrid()->GetZoneKind(), GRID_ZONE_HTC) << "JSON keeps the kind";
    EXPECT_TRUE(GridOf(&read).GetSettings().HasSameValues(GridOf(zone.Get()).GetSettings()));

    // Mistyped elements keep their values; a grid of another type is not taken.
    CObjectGrid kept(nullptr, GRID_ZONE);
    kept.SetGridSize({1, 1, 1});
    kept.FromJson({{"GridSize", {2, "x", 3.5}}});
    EXPECT_TRUE(kept.GetGridSize() == TPoint3D({1, 1, 3.5}));
    CGroupObj noGrid;
    noGrid.FromJson({{"pGrid", {{"Type", "CNodeObj"}}}});
    EXPECT_EQ(noGrid.GetObjectGrid(), nullptr);
}

TEST_F(CObjectGridTest, SettingsTravelWithTheGrid)
{
    const ObjRefHolder<CGroupObj> zone = MakeZone();
    CGridGenSettings& settings = GridOf(zone.Get()).GetSettings();
    EXPECT_EQ(settings.GrdType, 1);
    settings.MaxStretchRatio = 3.5;
    settings.NodesDistrib.Isotropic = 0;
    settings.NodesDistrib.Data[2].CellSize = 44;
    settings.MinGCSRecalc = 0;
    settings.IsDefaultMaxAspectRatio = 0;

    // A copy takes all but the recalculation flag and the aspect-ratio default.
    const ObjRefHolder<CNodeObj> copy(zone->Clone());
    CGridGenSettings expected;
    expected = settings;
    expected.MinGCSRecalc = 1;
    expected.IsDefaultMaxAspectRatio = 1;
    EXPECT_TRUE(GridOf(copy.Get()).GetSettings().HasSameValues(expected));
    EXPECT_NE(&GridOf(copy.Get()).GetSettings(), &settings);

    // The archive keeps every field but the zone kind, which comes back a plain zone.
    const ObjRefHolder<CGroupObj> read = LoadObject<CGroupObj>(StoreObject(zone.Get()));
    expected = settings;
    expected.GrdType = 0;
    EXPECT_TRUE(GridOf(read.Get()).GetSettings().HasSameValues(expected));
    EXPECT_EQ(read->GetObjectGrid()->GetZoneKind(), GRID_ZONE);
}

TEST_F(CObjectGridTest, RefusesSettingsHeldByAnotherGrid)
{
    // Outer holds a zone whose grid is object 6 and whose settings are object 12 (5 and 11
    // their classes, 7 the axis class, 8 to 10 the axes). Outer's own grid, stored where its
    // null grid tag was, refers to the zone's settings.
    const ObjRefHolder<CGroupObj> outer(MakeNode<CGroupObj>("Outer"));
    const ObjRefHolder<CGroupObj> zone(MakeNode<CGroupObj>("Zone"));
    CreateObjectGrid(zone.Get(), GRID_ZONE);
    outer->AddChild(zone.Get());
    Bytes bytes = StoreObject(outer.Get());
    ASSERT_EQ(bytes.back(), 0);
    ASSERT_EQ(bytes[bytes.size() - 2], 0);
    bytes.resize(bytes.size() - 2);
    Bytes ownGrid = Cat({Word(0x8005), Word(2), Points({0, 0, 0, 1, 1, 1})});
    for (int axis = 0; axis < 3; ++axis)
        ownGrid = Cat({ownGrid, Word(0x8007), Int(axis), Word(13), Int(0)});
    const auto withSettings = [&](const Bytes& settings) {
        return Cat({bytes, ownGrid, settings, Points({1, 1, 1})});
    };

    const ObjRefHolder<CGroupObj> fine = LoadObject<CGroupObj>(withSettings(Word(0)));
    ASSERT_NE(fine->GetObjectGrid(), nullptr) << "the form itself reads";
    EXPECT_EQ(ReadFailure<CGroupObj>(withSettings(Word(12))), CArchiveException::badIndex);
}

TEST_F(CObjectGridTest, StoresTheEditableLinesOfItsSolverGridInItsOwnFrame)
{
    // The zone lies rotated a quarter turn about z: its local x along world y, its local y
    // along world -x, and placed at (10, 20, 0).
    CTransform placement;
    TAxesOrientation orientation;
    orientation.entry[0] = {1, -1};
    orientation.entry[1] = {0, 1};
    placement.SetOrientation(orientation);
    placement.SetTranslation({10, 20, 0});

    CGridNodesArray x(nullptr, 0), y(nullptr, 1), z(nullptr, 2);
    x.InsertAt(0, std::make_unique<CEditableGridNode>(5));
    x.InsertAt(1, std::make_unique<CFixedGridNode>(6));
    y.InsertAt(0, std::make_unique<CEditableGridNode>(21));
    y.InsertAt(1, std::make_unique<CAnchorGridNode>(22));
    y.InsertAt(2, std::make_unique<CEditableGridNode>(23));
    z.InsertAt(0, std::make_unique<CEditableGridNode>(-1));
    const CGridNodesArray* const axes[3] = {&x, &y, &z};

    CObjectGrid grid(nullptr, GRID_ZONE);
    grid.GetAxis(0).AddLine(99);
    grid.StoreSolverGridLines(true, placement, axes);
    EXPECT_EQ(grid.GetAxis(0).GetLines(), std::vector<double>({1, 3})) << "from world y";
    EXPECT_EQ(grid.GetAxis(1).GetLines(), std::vector<double>({5})) << "from world x";
    EXPECT_EQ(grid.GetAxis(2).GetLines(), std::vector<double>({-1}));

    // An automatic grid keeps no lines.
    grid.StoreSolverGridLines(false, placement, axes);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(grid.GetAxis(i).GetLineCount(), 0) << i;
}

TEST_F(CObjectGridTest, AppliesTheStoredGridOfAnOldFile)
{
    CObjectGrid grid(nullptr, GRID_ZONE_HTC);
    grid.GetAxis(1).AddLine(42);
    CGridGenSettings& own = grid.GetSettings();
    own.MinGCSRecalc = 0;
    own.IsDefaultMaxAspectRatio = 0;
    own.GenType = 2;

    CGridPersistentData data;
    data.SetFromLines({0.5, 1.5}, {}, {2});
    CGridGenSettings& stored = data.GetSettings();
    stored.MaxStretchRatio = 3;
    stored.IsDefaultMaxStretchRatio = 0;
    stored.MaxAspectRatio = 40;
    stored.MinCellsInChannels = 2;
    stored.MinCellsInSolids = 3;
    stored.NodesDistrib.Isotropic = 0;
    stored.NodesDistrib.Data[1].CellSize = 33;
    stored.ATolerance = {{1e-5, 2e-5, 3e-5}, 0};
    stored.ETolerance = {{0.01, 0.01, 0.01}, 1};
    stored.PreserveChannels = 0;
    stored.MinGCSRecalc = 1;
    stored.IsDefaultMaxAspectRatio = 1;
    stored.GenType = 0;
    grid.ApplyPersistentData(data);

    EXPECT_EQ(grid.GetAxis(0).GetLines(), std::vector<double>({0.5, 1.5}));
    EXPECT_EQ(grid.GetAxis(1).GetLineCount(), 0);
    EXPECT_EQ(grid.GetAxis(2).GetLines(), std::vector<double>({2}));
    CGridGenSettings expected;
    expected = stored;
    expected.MinGCSRecalc = 0;
    expected.IsDefaultMaxAspectRatio = 0;
    expected.GenType = 2;
    expected.GrdType = 1;
    EXPECT_TRUE(grid.GetSettings().HasSameValues(expected));
    EXPECT_EQ(expected.AutomaticGrid, 0);

    // A record without settings or lines applies defaults and empty lists.
    CGridPersistentData empty;
    grid.ApplyPersistentData(empty);
    EXPECT_EQ(grid.GetAxis(0).GetLineCount(), 0);
    EXPECT_EQ(grid.GetSettings().AutomaticGrid, 1);
    EXPECT_EQ(grid.GetSettings().MaxAspectRatio, 100);

    // Through the model root, which gets a grid when it has none.
    const ObjRefHolder<CGroupObj> root(new CGroupObj);
    EXPECT_TRUE(ApplyGridPersistentData(*root, data));
    ASSERT_NE(root->GetObjectGrid(), nullptr);
    EXPECT_EQ(GridOf(root.Get()).GetAxis(0).GetLines(), std::vector<double>({0.5, 1.5}));
    EXPECT_EQ(GridOf(root.Get()).GetSettings().AutomaticGrid, 0);
}

TEST(CObjectGridNoFactoryTest, OldGridNeedsTheGridLibrary)
{
    const ObjRefHolder<CGroupObj> root(new CGroupObj);
    CGridPersistentData data;
    EXPECT_FALSE(ApplyGridPersistentData(*root, data));
}
} // namespace
