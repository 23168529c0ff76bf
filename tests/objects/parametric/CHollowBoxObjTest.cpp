// The hollow box: its walls for every subset, common and per-wall materials, planar walls,
// the power shared by area, resizing each axis, the design-study parameters, walls thicker
// than the box, and the archive forms old and new.
#include "objects/parametric/CHollowBoxLayout.h"
#include "objects/parametric/CHollowBoxObj.h"

#include "tests/objects/parametric/ParametricKindTestSupport.h"

#include "model/props/CModelProps.h"
#include "model/props/IScalarProp.h"
#include "model/shapes/CCompGeom.h"

#include "platform/CArchiveException.h"

#include "tests/check/SessionLogRecorder.h"
#include "tests/model/ObjectArchiveBytes.h"
#include "tests/platform/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr double kBoxTol = 1e-12;
// The position in this table is the wall number used throughout: number / 2 is the axis, an odd
// number is the far side, and bit (1 << number) of the Walls mask switches the wall on. So x-max
// is wall 1 and 63 & ~2 leaves it out.
const char* const kWallNames[] = {"x-min", "x-max", "y-min", "y-max", "z-min", "z-max"};

// The box comes back with its walls already built. A test that then writes fields of the layout
// directly has to call Regenerate before it looks at the children.
ObjRefHolder<CHollowBoxObj> MakeBox()
{
    ObjRefHolder<CHollowBoxObj> box(new CHollowBoxObj);
    box->SetName("Box");
    box->SetDefaults(nullptr);
    return box;
}

// Gives the box's live layout, so a write through the reference changes the box itself. The
// pointer is not checked, so the box must already have its layout.
CHollowBoxLayout& Layout(CHollowBoxObj& box)
{
    return *box.GetHollowBoxLayout();
}

/// The expected box of a wall of thickness a in a box of size s.
TBox3D WallBox(int wall, const TPoint3D& s, double a)
{
    TBox3D box;
    box.min = {0.0, 0.0, 0.0};
    box.max = s;
    // For wall 3 of a box sized (0.1, 0.2, 0.3) with a = 0.002, the axis is 1 and the number is
    // odd, so the wall spans y from 0.198 to 0.2 and the full size in x and z. With a = 0 the
    // result is flat and lies on the face, which is the form expected of a plate.
    const int axis = wall / 2;
    if (wall % 2 == 0)
        box.max[axis] = a;
    else
        box.min[axis] = s[axis] - a;
    return box;
}

// Compares within a tolerance because a far wall starts at size minus thickness, which rounds. The
// checks do not stop the test, so one call reports each axis that is off.
void ExpectBox(const TBox3D& actual, const TBox3D& expected)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(actual.min[axis], expected.min[axis], kBoxTol) << "axis " << axis;
        EXPECT_NEAR(actual.max[axis], expected.max[axis], kBoxTol) << "axis " << axis;
    }
}

/// A set of the kind with the heat power (when it has one).
ObjRefHolder<CModelProps> PoweredProps(int code, double watts)
{
    ObjRefHolder<CModelProps> props(CreateModelProps(code));
    TObjRef<IDependentProp> power;
    // Both the result and the reference are checked before the write, so a set without a heat
    // power comes back unchanged and the watts are dropped.
    if (props->GetHeatPowerProp(power) && power)
        power->SetIndependentValue(watts);
    return props;
}

// Returns -1 for a missing set or a set without a thickness. No thickness in the tables is
// negative, so a comparison then fails with a readable value instead of reading through null.
double ThicknessOf(const CModelProps* props)
{
    TObjRef<IScalarPropConst> thickness;
    return props && props->GetThicknessProp(thickness) && thickness ? thickness->Get() : -1.0;
}
} // namespace

TEST(CHollowBoxObjTest, DefaultsMakeSixSolidWallsInsideTheCube)
{
    ObjRefHolder<CHollowBoxObj> box = MakeBox();
    const std::vector<TChildRecord> walls = GeneratedChildren(*box);
    // Stops the test here on a wrong count, because the loop below indexes six records.
    ASSERT_EQ(walls.size(), 6u);
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(kWallNames[i]);
        EXPECT_EQ(walls[i].name, kWallNames[i]);
        EXPECT_EQ(GeomCodeOf(box->GetChild(i)), GEOM_BOX);
        // The defaults are a cube of side 0.1 with walls 0.001 thick, so x-max is expected from x
        // = 0.099 to 0.1.
        ExpectBox(walls[i].box, WallBox(i, {0.1, 0.1, 0.1}, 0.001));
        // Each wall its own copy of the common set.
        EXPECT_NE(walls[i].props, Layout(*box).WallProps[6].Get());
    }
    EXPECT_NEAR(box->GetSize().x, 0.1, kBoxTol);
    EXPECT_FALSE(box->HasFlags(NODE_SIZE_LOCKED));
}

TEST(CHollowBoxObjTest, WallsFollowTheMaskMaterialsAndThicknesses)
{
    // The mask has one bit for each wall, and entry 6 of both arrays belongs to the common wall.
    // With same = 1 entry 6 applies to the walls built; with same = 0 each wall reads its own
    // entry.
    struct Case
    {
        const char* what;
        int walls;
        int same;
        /// Material code per wall and the common one; thickness per wall and the common one.
        int codes[7];
        double thickness[7];
        /// Expected names in order.
        std::vector<std::string> names;
    };
    // The entries a case should not use hold values that would show up. The first custom case has
    // a plate code and 0.05 in entry 6, so taking the common entry by mistake would give
    // rectangles and the wrong thickness.
    const Case cases[] = {
        {"no walls build nothing", 0, 1, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0.001}, {}},
        {"floor and lid", 16 | 32, 1, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0.002},
         {"z-min", "z-max"}},
        {"open front: five walls", 63 & ~2, 1, {0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 0.001}, {"x-min", "y-min", "y-max", "z-min", "z-max"}},
        {"custom: each wall its own thickness", 63, 0, {0, 0, 0, 0, 0, 0, 3},
         {0.001, 0.002, 0.003, 0.004, 0.005, 0.006, 0.05},
         {"x-min", "x-max", "y-min", "y-max", "z-min", "z-max"}},
        {"custom: plate sides around solid ends", 1 | 2 | 16, 0, {3, 3, 0, 0, 0, 0, 0},
         {0.004, 0.005, 0, 0, 0.003, 0, 0.001}, {"x-min", "x-max", "z-min"}},
        {"common plate: six rectangles", 63, 1, {0, 0, 0, 0, 0, 0, 3},
         {0, 0, 0, 0, 0, 0, 0.002}, {"x-min", "x-max", "y-min", "y-max", "z-min", "z-max"}},
    };
    // Three different sides, so that a wall placed along the wrong axis cannot match its expected
    // box.
    const TPoint3D size{0.1, 0.2, 0.3};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ObjRefHolder<CHollowBoxObj> box = MakeBox();
        CHollowBoxLayout& layout = Layout(*box);
        layout.Size = size;
        layout.Walls = c.walls;
        layout.SameWalls = c.same;
        for (int i = 0; i < 7; ++i)
        {
            layout.WallProps[i].Assign(CreateModelProps(c.codes[i]));
            layout.WallThickness[i] = c.thickness[i];
        }
        // The fields above were written straight into the layout, so until this call the children
        // are still those of the default cube.
        box->Regenerate();
        EXPECT_EQ(GeneratedNames(*box), c.names);
        for (int child = 0; child < box->GetGeneratedCount(); ++child)
        {
            int wall = 0;
            // A child's position is not its wall number once walls are left out: with the front
            // open, child 1 is y-min, which is wall 2. The search ends only if the names in the
            // table are spelled as in kWallNames.
            while (c.names[child] != kWallNames[wall])
                ++wall;
            SCOPED_TRACE(kWallNames[wall]);
            const int k = c.same ? 6 : wall;
            const double a = c.thickness[k];
            // Code 3 is the material the cases expect to turn a wall into a flat rectangle; the
            // other code used here, 0, gives a solid box.
            const bool plate = c.codes[k] == 3;
            const CCompObj* part = box->GetChild(child)->AsCompObj();
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(part->GetProps()->GetTypeCode(), c.codes[k]);
            EXPECT_EQ(GeomCodeOf(part), plate ? GEOM_RECT : GEOM_BOX);
            TBox3D placed;
            // The bounds are taken through the part's own transform, so they can be compared with
            // a wall box given in the coordinates of the hollow box.
            part->GetBoundingBox(placed, part->GetTransform());
            // A plate lies on the box's face and carries the thickness in its set.
            ExpectBox(placed, WallBox(wall, size, plate ? 0.0 : a));
            if (plate)
            {
                EXPECT_DOUBLE_EQ(ThicknessOf(part->GetProps()), a);
            }
        }
    }
}

TEST(CHollowBoxObjTest, CommonPowerIsSharedByArea)
{
    struct Case
    {
        const char* what;
        TPoint3D size;
        int walls;
        /// Expected power per built wall, in order.
        std::vector<double> powers;
    };
    // The power is divided among the walls that are built, not always by six: mask 15 keeps the x
    // and y walls, so 12 W gives 3 W each. In the unequal box the shares are about 3.27, 1.64 and
    // 1.09 W, each taken twice, which add up to 12 again.
    const Case cases[] = {
        {"cube: six equal shares", {0.1, 0.1, 0.1}, 63, {2, 2, 2, 2, 2, 2}},
        {"cube without z walls: four shares", {0.1, 0.1, 0.1}, 15, {3, 3, 3, 3}},
        // Areas: x walls 0.3 x 0.2 = 0.06, y walls 0.1 x 0.3 = 0.03, z walls 0.02; sum 0.22.
        {"box of unequal sides", {0.1, 0.2, 0.3}, 63,
         {12 * 0.06 / 0.22, 12 * 0.06 / 0.22, 12 * 0.03 / 0.22, 12 * 0.03 / 0.22,
          12 * 0.02 / 0.22, 12 * 0.02 / 0.22}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ObjRefHolder<CHollowBoxObj> box = MakeBox();
        CHollowBoxLayout& layout = Layout(*box);
        layout.Size = c.size;
        layout.Walls = c.walls;
        // Only the common entry gets power, and SameWalls is still at its default, so the walls
        // take their shares from this set.
        layout.WallProps[6] = PoweredProps(2, 12.0);
        box->Regenerate();
        const std::vector<TChildRecord> walls = GeneratedChildren(*box);
        ASSERT_EQ(walls.size(), c.powers.size());
        double total = 0.0;
        for (std::size_t i = 0; i < walls.size(); ++i)
        {
            EXPECT_NEAR(walls[i].power, c.powers[i], 1e-12) << walls[i].name;
            total += walls[i].power;
        }
        EXPECT_NEAR(total, 12.0, 1e-12);
        // The common set keeps the whole power across rebuilds.
        box->Regenerate();
        // If a share had been written back to the common set, the second build of the full cube
        // would divide 2 W instead of 12 and give about 0.33 W.
        EXPECT_NEAR(GeneratedChildren(*box)[0].power, c.powers[0], 1e-12);
    }

    // Per-wall materials keep their own powers.
    ObjRefHolder<CHollowBoxObj> box = MakeBox();
    CHollowBoxLayout& layout = Layout(*box);
    // With custom walls nothing is divided: powers of 1 to 6 W, different for each wall, must come
    // back unchanged and in wall order.
    layout.SameWalls = 0;
    for (int i = 0; i < 6; ++i)
        layout.WallProps[i] = PoweredProps(2, i + 1.0);
    box->Regenerate();
    const std::vector<TChildRecord> walls = GeneratedChildren(*box);
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(walls[i].power, i + 1.0);
}

TEST(CHollowBoxObjTest, ResizingMovesTheFarWallAndStretchesTheOthers)
{
    struct Case
    {
        const char* what;
        TPoint3D size;
        /// The size the layout ends with.
        TPoint3D expected;
    };
    // Each axis is judged by itself. A value that is too small leaves that axis at its old 0.1
    // while the others still change, so (0.0005, 0.2, 0.1) ends as (0.1, 0.2, 0.1).
    const Case cases[] = {
        {"grow x", {0.15, 0.1, 0.1}, {0.15, 0.1, 0.1}},
        {"shrink y", {0.1, 0.04, 0.1}, {0.1, 0.04, 0.1}},
        {"grow z", {0.1, 0.1, 0.2}, {0.1, 0.1, 0.2}},
        {"every axis", {0.3, 0.2, 0.05}, {0.3, 0.2, 0.05}},
        {"below the minimum on x only", {0.0005, 0.2, 0.1}, {0.1, 0.2, 0.1}},
        {"below the minimum everywhere", {0.0, -1.0, 0.0009}, {0.1, 0.1, 0.1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ObjRefHolder<CHollowBoxObj> box = MakeBox();
        box->SetSize(c.size);
        // An exact comparison: an accepted size is stored as given, and a refused one leaves the
        // old number untouched.
        EXPECT_TRUE(Layout(*box).Size == c.expected);
        // The walls edited in place match a fresh build of the new size.
        const std::vector<TChildRecord> resized = GeneratedChildren(*box);
        ASSERT_EQ(resized.size(), 6u);
        for (int i = 0; i < 6; ++i)
        {
            SCOPED_TRACE(kWallNames[i]);
            ExpectBox(resized[i].box, WallBox(i, c.expected, 0.001));
        }
    }

    // A far wall missing from the children stops the resize.
    ObjRefHolder<CHollowBoxObj> box = MakeBox();
    // Child 1 is x-max. Under another name it is no longer found, although the mask still asks for
    // it, so the size in x stays at 0.1.
    box->GetChild(1)->SetName("renamed");
    box->SetSize({0.2, 0.1, 0.1});
    EXPECT_DOUBLE_EQ(Layout(*box).Size.x, 0.1);
    // Without that far wall in the mask, the rest still resizes.
    Layout(*box).Walls = 63 & ~2;
    // The rebuild brings the children back in line with the mask, which no longer expects an x-max
    // wall.
    box->Regenerate();
    box->SetSize({0.2, 0.1, 0.1});
    EXPECT_DOUBLE_EQ(Layout(*box).Size.x, 0.2);
    // z-min is the fourth of the five walls.
    ExpectBox(GeneratedChildren(*box)[3].box, WallBox(4, {0.2, 0.1, 0.1}, 0.001));
}

TEST(CHollowBoxObjTest, DesignStudyParameters)
{
    struct Case
    {
        int type;
        double value;
        int same;
        bool accepted;
    };
    // Types 49, 50 and 51 are the sizes along x, y and z, and 52 is the common wall thickness. A
    // size of 0 and a negative thickness are refused.
    const Case cases[] = {
        {49, 0.2, 1, true}, {50, 0.3, 0, true},  {51, 0.0, 1, false},
        {52, 0.002, 1, true}, {52, 0.002, 0, false}, {52, -0.1, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.type << " = " << c.value << " same " << c.same);
        ObjRefHolder<CHollowBoxObj> box = MakeBox();
        Layout(*box).SameWalls = c.same;
        // Support depends on the type and on SameWalls but not on the value: 52 with -0.1 is
        // supported, yet setting it fails.
        EXPECT_EQ(box->IsParamSupported(c.type), c.type != 52 || c.same == 1);
        EXPECT_EQ(box->SetParamValue(c.type, c.value), c.accepted);
        double read = 0.0;
        if (!c.accepted)
            continue;
        ASSERT_TRUE(box->GetParamValue(c.type, read));
        EXPECT_DOUBLE_EQ(read, c.value);
        if (c.type == 52)
        {
            // Every wall of the rebuilt box is thicker.
            for (int i = 0; i < 6; ++i)
                ExpectBox(GeneratedChildren(*box)[i].box, WallBox(i, {0.1, 0.1, 0.1}, 0.002));
            // Setting the common thickness also fills the walls' own entries; y-max, entry 3, is
            // the sample checked here.
            EXPECT_DOUBLE_EQ(Layout(*box).WallThickness[3], 0.002);
        }
        else
        {
            EXPECT_NEAR(box->GetSize()[c.type - 49], c.value, kBoxTol);
        }
    }
}

TEST(CHollowBoxObjTest, WallThickerThanTheBoxIsLeftOutAndLogged)
{
    // The recorder is running before the box is made, so the single line expected below also means
    // that the default build logs nothing.
    CSessionLogRecorder log;
    ObjRefHolder<CHollowBoxObj> box = MakeBox();
    CHollowBoxLayout& layout = Layout(*box);
    layout.SameWalls = 0;
    layout.Size = {0.1, 0.01, 0.1};
    // The wall y-min is 0.02 thick in a box only 0.01 deep along y. Only that wall is dropped;
    // y-max on the same axis is still built.
    layout.WallThickness[2] = 0.02;
    box->Regenerate();
    EXPECT_EQ(GeneratedNames(*box),
              (std::vector<std::string>{"x-min", "x-max", "y-max", "z-min", "z-max"}));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("y-min"), std::string::npos);
}

TEST(CHollowBoxObjTest, SmallBodyRadiationLooksAtTheSetsInUse)
{
    ObjRefHolder<CHollowBoxObj> box = MakeBox();
    CHollowBoxLayout& layout = Layout(*box);
    // One limit lies below and one above the default cube's side of 0.1, and only the larger one
    // makes the box count as a small body.
    const double below = 0.05;
    const double above = 0.2;
    EXPECT_FALSE(layout.IsSmallRadiatingBody(&below));
    EXPECT_TRUE(layout.IsSmallRadiatingBody(&above));
    // A cutout (no emissivity) on an absent wall counts only with custom walls.
    layout.WallProps[1].Assign(CreateModelProps(12));
    layout.Walls = 63 & ~2;
    EXPECT_TRUE(layout.IsSmallRadiatingBody(&above));
    layout.SameWalls = 0;
    EXPECT_FALSE(layout.IsSmallRadiatingBody(&above));
}

TEST(CHollowBoxObjTest, ArchiveFormAndOlderSchemas)
{
    ObjRefHolder<CHollowBoxObj> box = MakeBox();
    CHollowBoxLayout& layout = Layout(*box);
    layout.SameWalls = 0;
    // 63 & ~8 leaves out y-max. Together with the changed thickness and the plate set it gives the
    // archive values that differ from the defaults a new box would have anyway.
    layout.Walls = 63 & ~8;
    layout.WallThickness[4] = 0.004;
    layout.WallProps[0].Assign(CreateModelProps(3));
    box->Regenerate();
    const Bytes stored = StoreObject(box.Get());
    const ObjRefHolder<CHollowBoxObj> read = LoadObject<CHollowBoxObj>(stored);
    ASSERT_TRUE(read);
    ASSERT_NE(read->GetHollowBoxLayout(), nullptr);
    EXPECT_TRUE(read->GetHollowBoxLayout()->IsEqual(layout));
    EXPECT_EQ(GeneratedNames(*read), GeneratedNames(*box));
    // Storing the loaded box again must give the same bytes, which also catches a difference that
    // IsEqual and the names would not show.
    EXPECT_EQ(StoreObject(read.Get()), stored);

    // Older layouts have only the common set and thickness (no sets here), which every wall
    // takes; schema 2 has six more numbers that are skipped; schema 0 has no base tag.
    struct Case
    {
        unsigned int schema;
        bool skipped;
        bool tagged;
    };
    for (const Case c : {Case{0, false, false}, Case{1, false, true}, Case{2, true, true}})
    {
        SCOPED_TRACE(c.schema);
        CByteBuilder bytes;
        bytes.NewClass("CHollowBoxLayout", static_cast<std::uint16_t>(c.schema));
        if (c.tagged)
            bytes.NewClass("CObjLayout", 0);
        // The fields in stored order: an empty set reference, the thickness, the size and the wall
        // mask. The mask 21 is 1 + 4 + 16, so x-min, y-min and z-min.
        bytes.Word(0).Double(0.003).Doubles({0.1, 0.2, 0.3}).Int(21);
        // None of these sevens may turn up in a field: the mask must still read 21 and SameWalls
        // 1, which is not in the stream at all.
        if (c.skipped)
            bytes.Int(7).Int(7).Int(7).Int(7).Int(7).Int(7);
        const ObjRefHolder<CHollowBoxLayout> old = LoadObject<CHollowBoxLayout>(bytes.Get());
        ASSERT_TRUE(old);
        EXPECT_EQ(old->Walls, 21);
        EXPECT_EQ(old->SameWalls, 1);
        EXPECT_TRUE(old->Size == (TPoint3D{0.1, 0.2, 0.3}));
        for (int i = 0; i < 7; ++i)
            EXPECT_DOUBLE_EQ(old->WallThickness[i], 0.003);
    }

    CByteBuilder wrong;
    // The tag where the base class CObjLayout belongs names another class, and the reader has to
    // refuse it with badClass.
    wrong.NewClass("CHollowBoxLayout", 3).NewClass("CGroupObj", 0);
    EXPECT_EQ(ReadFailure<CHollowBoxLayout>(wrong.Get()), CArchiveException::badClass);
}
