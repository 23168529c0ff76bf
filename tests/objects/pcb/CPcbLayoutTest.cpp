// The older parametric PCB: the build of its board, cut-outs and placed components against
// hand computations, its small-part radiation, its copies and its archive forms.
#include "objects/pcb/CPcbLayout.h"

#include "objects/pcb/CPcbCompsContainer.h"
#include "objects/pcb/CPcbObj.h"

#include "model/props/CProps_HSx.h"
#include "model/props/CProps_SBL.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include "foundation/ObjRefHolder.h"
#include "foundation/TBox3D.h"

#include "platform/CArchive.h"

#include "tests/platform/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Absolute and in metres. Sums such as 0.05 + 0.004 need not land on the same double as the
// literal 0.054, so boxes are not compared exactly.
constexpr double kTol = 1e-12;

class CPcbLayoutTest : public ::testing::Test
{
protected:
    // SetDefaults has to leave the board and component groups built, because the default-board
    // test reads them without a call of Regenerate.
    CPcbLayoutTest()
    {
        m_object->SetDefaults(nullptr);
    }

    CPcbLayout& Layout() { return *m_object->GetPcbLayout(); }
    CGroupObj* Group(int index) const { return m_object->GetChild(index)->AsGroupObj(); }
    // Gives null when the group has no child of that name, which is how the tests show that a gap
    // part was not built. The tests look parts up again after each Regenerate instead of keeping
    // the pointer.
    CCompObj* Part(int group, const char* name) const
    {
        CNodeObj* node = Group(group)->FindChildByName(name);
        return node ? node->AsCompObj() : nullptr;
    }
    // Passing the node's own transform gives the box where the part has been placed and turned,
    // not the box in its local axes.
    static TBox3D BoxOf(const CNodeObj& node)
    {
        TBox3D box;
        node.GetBoundingBox(box, node.GetTransform());
        return box;
    }
    static void ExpectBox(const TBox3D& box, const TPoint3D& min, const TPoint3D& max)
    {
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(box.min[i], min[i], kTol) << "axis " << i;
            EXPECT_NEAR(box.max[i], max[i], kTol) << "axis " << i;
        }
    }
    /// A type with a box from (0, 0, 0) to (4, 2, 1) mm of the kind, 0.25 W.
    CPcbComp_Box* Place(int kind, int side, int rotation, int gapKind)
    {
        // This holder keeps the new type alive until the placement has taken its reference. After
        // the return only the placement holds the type, so the raw pointer handed back is good
        // only while that placement stays in the layout.
        ObjRefHolder<CPcbComp_Box> type(new CPcbComp_Box);
        type->Name = "T";
        type->Type = kind;
        type->Max[0] = 0.004;
        type->Max[1] = 0.002;
        type->Max[2] = 0.001;
        type->Power = 0.25;
        auto placement = std::make_unique<CPcbCompInstance>();
        placement->SetCompType(type.Get());
        placement->Name = "U1";
        placement->X = 0.05;
        placement->Y = 0.04;
        placement->Side = side;
        placement->Rotation = rotation;
        placement->Gap->Kind = gapKind;
        // This changes the layout alone. A test that looks at built parts has to call Regenerate
        // afterwards.
        Layout().Placements.push_back(std::move(placement));
        return type.Get();
    }

    ObjRefHolder<CPcbObj> m_object{new CPcbObj};
};

TEST_F(CPcbLayoutTest, DefaultBoardIsAPlateBelowTheTopFace)
{
    // The order of the two groups matters to the whole fixture: Group(0) is the board with its
    // cut-outs, Group(1) the placed components.
    ASSERT_EQ(m_object->GetGeneratedCount(), 2);
    EXPECT_EQ(Group(0)->GetName(), CString("Board"));
    EXPECT_EQ(Group(1)->GetName(), CString("Components"));
    EXPECT_EQ(Group(1)->GetChildCount(), 0);
    const CCompObj* plate = Part(0, "Plate");
    ASSERT_NE(plate, nullptr);
    // The top face lies at z = 0 and the thickness of 2 mm goes downwards, so components on top
    // start at zero and those on the bottom at -0.002.
    ExpectBox(BoxOf(*plate), {0, 0, -0.002}, {0.1, 0.1, 0});
    const auto* props = dynamic_cast<const CProps_SBL*>(plate->GetProps());
    ASSERT_NE(props, nullptr);
    EXPECT_DOUBLE_EQ(props->GetEmissivity(), 0.9);
    EXPECT_EQ(props->GetEmissivityEnabled(), 1);
    // The pointers are compared: the plate shares the look of the board's properties and has no
    // copy of it.
    EXPECT_EQ(plate->GetVisualProps(), Layout().Board->Props->GetVisualProps());
}

TEST_F(CPcbLayoutTest, CutoutIsABoxThroughTheBoard)
{
    auto cutout = std::make_unique<CPcbBoardCutout_Rect>();
    cutout->Name = "Hole";
    cutout->MinX = 0.01;
    cutout->MinY = 0.01;
    cutout->MaxX = 0.02;
    cutout->MaxY = 0.03;
    Layout().Board->Geom->Cutouts.push_back(std::move(cutout));
    m_object->Regenerate();
    const CCompObj* hole = Part(0, "Hole");
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->GetProps()->GetTypeCode(), 12);
    // The cut-out itself gives only x and y. Its z range, -0.002 to 0, comes from the board and so
    // covers the full thickness.
    ExpectBox(BoxOf(*hole), {0.01, 0.01, -0.002}, {0.02, 0.03, 0});
}

TEST_F(CPcbLayoutTest, PlacedComponentsAgainstHandComputations)
{
    struct Case
    {
        const char* name;
        int kind;
        int side;
        int rotation;
        int gap;
        TPoint3D min;
        TPoint3D max;
        /// The "-gap" part, when one is built.
        bool gapPart;
        TPoint3D gapMin;
        TPoint3D gapMax;
    };
    // A quarter turn takes (x, y) to (-y, x), so the 4 x 2 mm box spans -2 to 0 in x and 0 to 4 in
    // y, then moves to (50, 40). On the bottom, turning over first gives x from -4 to 0 and z from
    // -1 to 0; the quarter turn then gives y from -4 to 0, hence 36 to 40, and z hangs from the
    // lower face at -2, hence -3 to -2. The lifted cases show a gap height of 1 mm.
    const Case cases[] = {
        {"top, unturned, no gap", 0, 0, 0, 0, {0.05, 0.04, 0}, {0.054, 0.042, 0.001}, false, {}, {}},
        {"top, quarter turn", 0, 0, 1, 0, {0.048, 0.04, 0}, {0.05, 0.044, 0.001}, false, {}, {}},
        // Turned over about y (x and z change sign), then a quarter turn about z.
        {"bottom, quarter turn", 0, 1, 1, 0, {0.048, 0.036, -0.003}, {0.05, 0.04, -0.002}, false,
         {}, {}},
        {"air gap lifts it", 0, 0, 0, 1, {0.05, 0.04, 0.001}, {0.054, 0.042, 0.002}, false, {}, {}},
        {"solid gap lifts it and is built", 3, 0, 0, 2, {0.05, 0.04, 0.001}, {0.054, 0.042, 0.002},
         true, {0.05, 0.04, 0}, {0.054, 0.042, 0.001}},
        {"heat source sinks into the board, gap ignored", 2, 0, 0, 2, {0.05, 0.04, -0.001},
         {0.054, 0.042, 0}, false, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this the part of the case before would still be there under the same name, and
        // the child count below would be wrong.
        Layout().Placements.clear();
        Place(c.kind, c.side, c.rotation, c.gap);
        m_object->Regenerate();
        const CCompObj* part = Part(1, "U1");
        ASSERT_NE(part, nullptr);
        ExpectBox(BoxOf(*part), c.min, c.max);
        const CCompObj* gap = Part(1, "U1-gap");
        EXPECT_EQ(gap != nullptr, c.gapPart);
        // The count also catches an extra part built under some other name.
        EXPECT_EQ(Group(1)->GetChildCount(), c.gapPart ? 2 : 1);
        if (gap)
            ExpectBox(BoxOf(*gap), c.gapMin, c.gapMax);
    }
}

TEST_F(CPcbLayoutTest, PowerFollowsTheTypeUnlessTheComponentHasItsOwn)
{
    CPcbComp_Box* type = Place(CPcbComp_Box::kHeatSource, 0, 0, 0);
    // The reference is to the instance behind the unique_ptr and lasts as long as the placement
    // stays in the vector.
    CPcbCompInstance& placement = *Layout().Placements.back();
    struct Case
    {
        int ownSwitch;
        double expected;
    };
    for (const Case& c : {Case{0, 0.25}, Case{1, 0.75}})
    {
        SCOPED_TRACE(c.ownSwitch);
        placement.OwnPowerEnabled = c.ownSwitch;
        // The own power is set in both rounds, so with the switch at 0 the 0.75 has to be ignored
        // in favour of the type's 0.25.
        placement.OwnPower = 0.75;
        EXPECT_DOUBLE_EQ(placement.GetPower(), c.expected);
        // The power is checked twice, in the placement and in the built part, since only
        // Regenerate carries it into the source's properties.
        m_object->Regenerate();
        auto* source = dynamic_cast<CProps_HSx*>(Part(1, "U1")->GetProps());
        ASSERT_NE(source, nullptr);
        EXPECT_DOUBLE_EQ(source->GetPowerInUse().GetIndependentValue(), c.expected);
    }
    // Two rebuilds must not leave references to the type behind: the placement's own is the only
    // one.
    EXPECT_EQ(type->GetRefCount(), 1);
}

TEST_F(CPcbLayoutTest, SmallPartsLoseTheirRadiation)
{
    // The default board measures 0.1 m along x and y, below 0.2 and above 0.003, so without
    // components the two thresholds give opposite answers.
    const double threshold = 0.2;
    // The board's size alone decides, whatever its own switch says.
    Layout().Board->Props->EmissivityEnabled = 0;
    EXPECT_TRUE(Layout().IsSmallRadiatingBody(&threshold));

    const double small = 0.003;
    EXPECT_FALSE(Layout().IsSmallRadiatingBody(&small));
    CPcbComp_Box* type = Place(CPcbComp_Box::kSolidBlock, 0, 0, 0);
    // 5 mm lies above the longest edge of the part, 4 mm, and below the 100 mm of the board, so
    // only the component can make the answer true.
    const double between = 0.005;
    EXPECT_TRUE(Layout().IsSmallRadiatingBody(&between));
    // A copy shares its types: switching them off shows in both layouts.
    const ObjRefHolder<CObjLayout> copy(Layout().Clone());
    // The copy has to exist before this call: the point is that a change made through one layout
    // reaches a type held by both.
    Layout().SwitchOffSmallBodyRadiation(&between);
    EXPECT_EQ(type->EmissivityEnabled, 0);
    EXPECT_EQ(static_cast<CPcbLayout*>(copy.Get())->Placements[0]->GetCompType(), type);
    // For a component the switch does count, unlike for the board: once its emissivity is off it
    // is no longer reported, though its size is the same.
    EXPECT_FALSE(Layout().IsSmallRadiatingBody(&between));
}

TEST_F(CPcbLayoutTest, ObjectRoundTripKeepsBoardAndPlacements)
{
    Place(CPcbComp_Box::kPlate, 1, 2, 3);
    Layout().Board->Props->Layers.push_back(std::make_unique<CPcbBoardLayer>());
    Layout().Board->Props->Layers.back()->Thickness = 0.0015;
    m_object->Regenerate();
    const Bytes bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(m_object.Get()); });
    ObjRefHolder<CPcbObj> read;
    // The holder takes the object inside the callback and keeps it once the archive is gone.
    LoadBytes(bytes, [&](CArchive& ar)
              { read.Assign(static_cast<CPcbObj*>(ar.ReadObject(RUNTIME_CLASS(CPcbObj)))); });
    ASSERT_TRUE(read);
    const CPcbLayout* layout = read->GetPcbLayout();
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->Placements.size(), 1u);
    EXPECT_EQ(layout->Placements[0]->Rotation, 2);
    EXPECT_EQ(layout->Placements[0]->Gap->Kind, 3);
    EXPECT_EQ(layout->Placements[0]->GetCompType()->Type, CPcbComp_Box::kPlate);
    ASSERT_EQ(layout->Board->Props->Layers.size(), 1u);
    EXPECT_DOUBLE_EQ(layout->Board->Props->Layers[0]->Thickness, 0.0015);
    EXPECT_EQ(read->GetGeneratedCount(), 2);
}

/// Bytes of a layout record of the schema holding the default board and the placements.
Bytes LayoutBytes(std::uint16_t schema, const Bytes& placements, std::int32_t count)
{
    CByteBuilder b;
    b.NewClass("CPcbLayout", schema);
    // From schema 2 on, a tag of the base class stands before the board; records of schema 0 and 1
    // go straight to it.
    if (schema >= 2)
        b.NewClass("CObjLayout", 0);
    b.NewClass("CPcbBoard", 1);
    b.NewClass("CPcbBoardGeom", 1).Double(0.002);
    b.NewClass("CPcbBoardOutline_Rect", 1).Doubles({0, 0, 0.1, 0.1}).Int(0);
    // Board material of schema 1: it ends after the power.
    b.NewClass("CPcbBoardProps", 1).Int(0).Doubles({0.3, 17.0}).Int(0).Double(2.0);
    // The count is passed apart from the placement bytes so that a test can claim more records
    // than follow, or a negative number.
    b.Int(count).Append(placements);
    return b.Get();
}

/// A placement of schema 1 (no look) with a null gap and the given type record.
Bytes PlacementBytes(const Bytes& type)
{
    CByteBuilder b;
    // The first integer after the position is the rotation, 1 here. The gap is stored as a null
    // object and the type record comes last.
    b.NewClass("CPcbCompInstance", 1).String("U7").Doubles({0.01, 0.02}).Int(1).Int(0).Int(0);
    b.Double(0.0).Append(Null()).Append(type);
    return b.Get();
}

ObjRefHolder<CPcbLayout> LoadLayout(const Bytes& bytes)
{
    ObjRefHolder<CPcbLayout> layout;
    LoadBytes(bytes, [&](CArchive& ar)
              { layout.Assign(static_cast<CPcbLayout*>(ar.ReadObject(RUNTIME_CLASS(CPcbLayout)))); });
    return layout;
}

TEST(CPcbLayoutArchiveTest, OlderFormsFromBytes)
{
    CByteBuilder type;
    // The integer after the name is the kind; 3 has to come back as kCylinder.
    type.NewClass("CPcbComp_Box", 0).String("R").Int(3);
    type.Doubles({0, 0, 0, 0.002, 0.002, 0.004, 0.1}).Int(1).Double(5.0).Doubles({0, 0});
    // Only the head of the layout record differs between the rounds, so each schema must lead to
    // the same board and placement.
    for (std::uint16_t schema : {0, 1, 2})
    {
        SCOPED_TRACE(schema);
        const auto layout = LoadLayout(LayoutBytes(schema, PlacementBytes(type.Get()), 1));
        ASSERT_TRUE(layout->Board && layout->Board->Props);
        EXPECT_DOUBLE_EQ(layout->Board->Props->KInPlane, 17.0);
        EXPECT_DOUBLE_EQ(layout->Board->Props->Power, 2.0);
        // The bytes hold no emissivity, as the board record ends after the power, so 0.9 can only
        // be the default. The looks checked below are not in the bytes either and have to be
        // supplied on reading.
        EXPECT_DOUBLE_EQ(layout->Board->Props->Emissivity, 0.9);
        EXPECT_NE(layout->Board->Props->GetVisualProps(), nullptr);
        ASSERT_EQ(layout->Placements.size(), 1u);
        const CPcbCompInstance& placement = *layout->Placements[0];
        EXPECT_EQ(placement.Name, CString("U7"));
        EXPECT_EQ(placement.Rotation, 1);
        EXPECT_EQ(placement.GetCompType()->Type, CPcbComp_Box::kCylinder);
        EXPECT_NE(placement.GetVisualProps(), nullptr);
    }
}

TEST(CPcbLayoutArchiveTest, DamagedInputIsRefusedOrDropped)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
    };
    const Case refused[] = {
        {"placement count beyond the data", LayoutBytes(2, {}, 100000)},
        {"negative placement count", LayoutBytes(2, {}, -1)},
        {"layout of a newer schema", LayoutBytes(3, {}, 0)},
        {"schema 2 without the base tag", [] {
             // A schema 1 record has no base tag. Marked as schema 2 it makes the reader look for
             // CObjLayout where the record of CPcbBoard stands.
             Bytes b = LayoutBytes(1, {}, 0);
             b[2] = 2; // the stored schema, after the new-class tag
             return b;
         }()},
    };
    for (const Case& c : refused)
    {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(LoadLayout(c.bytes), CArchiveException);
    }
    // A placement without a type is dropped, not kept to be dereferenced.
    const auto layout = LoadLayout(LayoutBytes(2, PlacementBytes(Null()), 1));
    // The record counts one placement and is read without an exception, yet the list ends up
    // empty.
    EXPECT_TRUE(layout->Placements.empty());
}
} // namespace
