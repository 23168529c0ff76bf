// The components and objects arrays: their grids against hand computations, counts of 0,
// planar kinds following dz, resizing in place, the design-study parameters, arrays around a
// group and around a parametric object, and the archive forms.
#include "objects/parametric/CCompArrayLayout.h"
#include "objects/parametric/CCompArrayObj.h"
#include "objects/parametric/CObjArrayLayout.h"
#include "objects/parametric/CObjArrayObj.h"
#include "objects/parametric/CRadialHeatSinkLayout.h"
#include "objects/parametric/CRadialHeatSinkObj.h"

#include "tests/objects/parametric/ParametricKindTestSupport.h"

#include "model/props/CProps_PLT.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CGroupObj.h"

#include "platform/CArchiveException.h"

#include "tests/model/ObjectArchiveBytes.h"
#include "tests/platform/ArchiveBytes.h"

#include <gtest/gtest.h>

namespace
{
// Absolute tolerance for lengths that come from sums: 0.12 + 0.1 need not equal 0.22 to the last
// bit in binary. Values that are stored and read back unchanged are compared with EXPECT_DOUBLE_EQ
// instead.
constexpr double kArrTol = 1e-12;

// SetDefaults also builds the parts, so the tests below read the children without calling
// Regenerate first.
ObjRefHolder<CCompArrayObj> MakeCompArray()
{
    ObjRefHolder<CCompArrayObj> array(new CCompArrayObj);
    array->SetName("Array");
    array->SetDefaults(nullptr);
    return array;
}

/// A solid block cube of 0.1 m.
ObjRefHolder<CCompObj> MakeCube()
{
    ObjRefHolder<CCompObj> cube = CreateComponent(0, GEOM_BOX);
    cube->SetName("Cube");
    cube->SetSize({0.1, 0.1, 0.1});
    return cube;
}

// The copies are built here, inside SetDefaults, so a caller finishes its source (name, size,
// children) before the call. The array's name stays "Cube-1" whatever the source is.
ObjRefHolder<CObjArrayObj> MakeObjArray(CNodeObj* source)
{
    ObjRefHolder<CObjArrayObj> array(new CObjArrayObj(source));
    array->SetName("Cube-1");
    array->SetDefaults(nullptr);
    return array;
}

/// The minimum corner of every generated child, in order.
std::vector<TPoint3D> Corners(const CParametricObj& object)
{
    // Keeps the build order, in which x runs fastest, then y, then z; the expected lists depend on
    // it.
    std::vector<TPoint3D> corners;
    for (const TChildRecord& child : GeneratedChildren(object))
        corners.push_back(child.box.min);
    return corners;
}

// The order counts: corner i is compared with expected corner i. A failed ASSERT here leaves only
// this helper, and the calling test goes on.
void ExpectCorners(const CParametricObj& object, const std::vector<TPoint3D>& expected)
{
    const std::vector<TPoint3D> corners = Corners(object);
    // Must come before the loop, which indexes both lists by the same i.
    ASSERT_EQ(corners.size(), expected.size());
    for (std::size_t i = 0; i < corners.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(corners[i].x, expected[i].x, kArrTol);
        EXPECT_NEAR(corners[i].y, expected[i].y, kArrTol);
        EXPECT_NEAR(corners[i].z, expected[i].z, kArrTol);
    }
}

// Names count from 1 and give layer, row and column. With the default counts of 2, 2 and 1, the
// part at index 2 is z1-y2-x1.
const std::vector<std::string> kFourNames = {"z1-y1-x1", "z1-y1-x2", "z1-y2-x1", "z1-y2-x2"};
// The pitch runs from corner to corner, not from gap to gap: 0.1 of part and 0.02 of gap make
// 0.12.
const std::vector<TPoint3D> kFourCorners = {
    {0, 0, 0}, {0.12, 0, 0}, {0, 0.12, 0}, {0.12, 0.12, 0}};
} // namespace

TEST(CCompArrayObjTest, DefaultsGiveFourBoxesNamedByLayerRowColumn)
{
    ObjRefHolder<CCompArrayObj> array = MakeCompArray();
    EXPECT_EQ(GeneratedNames(*array), kFourNames);
    ExpectCorners(*array, kFourCorners);
    for (const TChildRecord& child : GeneratedChildren(*array))
    {
        EXPECT_NEAR(child.box.max.x - child.box.min.x, 0.1, kArrTol);
        EXPECT_NEAR(child.box.max.z - child.box.min.z, 0.1, kArrTol);
        ASSERT_NE(child.props, nullptr);
        EXPECT_EQ(child.props->GetTypeCode(), 0);
        // Each component has its own set.
        EXPECT_NE(child.props, array->GetArrayLayout()->Props.Get());
    }
    // An extent is (count - 1) * pitch + part size: 1 * 0.12 + 0.1 = 0.22 along x. With a count of
    // 1 along z the pitch drops out and 0.1 remains.
    const TPoint3D size = array->GetSize();
    EXPECT_NEAR(size.x, 0.22, kArrTol);
    EXPECT_NEAR(size.z, 0.1, kArrTol);
    EXPECT_EQ(array->GetKindNameId(), 667);
}

TEST(CCompArrayObjTest, CountOfZeroBuildsNothingAndKeepsUserChildren)
{
    // One zero is enough to empty the array: the other two counts keep their defaults, yet no part
    // is built.
    for (int axis = 0; axis < 3; ++axis)
    {
        SCOPED_TRACE(axis);
        ObjRefHolder<CCompArrayObj> array = MakeCompArray();
        // The temporary holder is gone at the end of this statement, so the cube lives on only
        // through the array's own hold on it.
        array->AddChild(MakeCube().Get());
        // The count is written straight into the layout, because SetParamValue refuses counts
        // below 1. Nothing is rebuilt until Regenerate runs.
        CCompArrayLayout& layout = *array->GetArrayLayout();
        (axis == 0 ? layout.CountX : axis == 1 ? layout.CountY : layout.CountZ) = 0;
        array->Regenerate();
        EXPECT_EQ(array->GetGeneratedCount(), 0);
        // The four default parts are gone and the user's cube has moved up to index 0, so a
        // rebuild removes generated children only.
        ASSERT_EQ(array->GetChildCount(), 1);
        EXPECT_EQ(array->GetChild(0)->GetName(), CString("Cube"));
    }
}

TEST(CCompArrayObjTest, PlanarKindThicknessFollowsDz)
{
    ObjRefHolder<CCompArrayObj> array = MakeCompArray();
    CCompArrayLayout& layout = *array->GetArrayLayout();
    // The set and the geometry code have to fit each other, so both change before the one
    // Regenerate that builds from them.
    layout.Props.Assign(CreateModelProps(3));
    layout.GeomCode = GEOM_RECT;
    layout.ElementSize.z = 0.004;
    array->Regenerate();
    ASSERT_EQ(array->GetGeneratedCount(), 4);
    // Regenerate writes ElementSize.z into the layout's own set as well as into the set of each
    // part. The cast to a reference throws if the set is of another kind, which fails the test.
    EXPECT_DOUBLE_EQ(dynamic_cast<CProps_PLT&>(*layout.Props).GetThickness(), 0.004);
    for (const TChildRecord& child : GeneratedChildren(*array))
        EXPECT_DOUBLE_EQ(dynamic_cast<const CProps_PLT*>(child.props)->GetThickness(), 0.004);
}

// SetSize keeps the part size and the counts. On an axis it can stretch, it spreads the difference
// in extent over the count - 1 steps between parts.
TEST(CCompArrayObjTest, ResizingMovesPartsAndChangesThePitch)
{
    struct Case
    {
        const char* what;
        int counts[3];
        TPoint3D pitch;
        TPoint3D size;
        TPoint3D pitchAfter;
    };
    // Second case: three parts of 0.1 need 0.3, so 0.25 is refused and the pitch stays. Third: the
    // negative x pitch ends the resize, so y keeps 0.12 although 0.5 would give 0.4. Fourth: x
    // gains 0.3 - 0.22 = 0.08 and y gains 0.4 - 0.22 = 0.18, each over one step; z has a single
    // layer, hence no step to stretch.
    const Case cases[] = {
        // delta = 0.5 - 0.34 = 0.16 over two steps: 0.08 each, pitch 0.2.
        {"three along x", {3, 1, 1}, {0.12, 0.12, 0.12}, {0.5, 0.3, 0.3}, {0.2, 0.12, 0.12}},
        {"below the minimum on x", {3, 1, 1}, {0.12, 0.12, 0.12}, {0.25, 0.3, 0.3},
         {0.12, 0.12, 0.12}},
        {"negative pitch on x stops before y", {2, 2, 1}, {-0.12, 0.12, 0.12},
         {0.5, 0.5, 0.1}, {-0.12, 0.12, 0.12}},
        {"x and y", {2, 2, 1}, {0.12, 0.12, 0.12}, {0.3, 0.4, 0.5}, {0.2, 0.3, 0.12}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ObjRefHolder<CCompArrayObj> array = MakeCompArray();
        CCompArrayLayout& layout = *array->GetArrayLayout();
        layout.CountX = c.counts[0];
        layout.CountY = c.counts[1];
        layout.CountZ = c.counts[2];
        layout.Pitch = c.pitch;
        // SetSize works from the current extent, so the parts must first match the counts and
        // pitch just written.
        array->Regenerate();
        array->SetSize(c.size);
        EXPECT_NEAR(layout.Pitch.x, c.pitchAfter.x, kArrTol);
        EXPECT_NEAR(layout.Pitch.y, c.pitchAfter.y, kArrTol);
        EXPECT_NEAR(layout.Pitch.z, c.pitchAfter.z, kArrTol);
        // The parts moved where a rebuild puts them.
        const std::vector<TPoint3D> moved = Corners(*array);
        // The corners after SetSize are already saved. This rebuild starts from the new pitch
        // alone, so a match shows that moving the parts in place and building them afresh agree.
        array->Regenerate();
        const std::vector<TPoint3D> rebuilt = Corners(*array);
        ASSERT_EQ(moved.size(), rebuilt.size());
        for (std::size_t i = 0; i < moved.size(); ++i)
        {
            EXPECT_NEAR(moved[i].x, rebuilt[i].x, kArrTol);
            EXPECT_NEAR(moved[i].y, rebuilt[i].y, kArrTol);
        }
    }
}

// SetParamValue rebuilds by itself when it accepts a value, and leaves both the value and the
// parts as they were when it refuses.
TEST(CCompArrayObjTest, DesignStudyParameters)
{
    struct Case
    {
        int type;
        double value;
        bool accepted;
        int parts;
    };
    // Type 53 at 3 gives 3 * 2 * 1 = 6 parts and type 55 at 2 gives 2 * 2 * 2 = 8. Part size and
    // pitch limit each other, and equality is allowed: 56 may reach the pitch of 0.12 but not
    // 0.13, and 59 may drop to the part's 0.1 but not 0.09. The negative value for 61 is refused,
    // and 62 is no parameter of this array.
    const Case cases[] = {
        {53, 3.0, true, 6},  {53, 0.5, false, 4}, {55, 2.0, true, 8},
        {56, 0.12, true, 4}, {56, 0.13, false, 4}, {56, 0.0, false, 4},
        {59, 0.1, true, 4},  {59, 0.09, false, 4}, {61, -0.2, false, 4},
        {62, 1.0, false, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.type << " = " << c.value);
        ObjRefHolder<CCompArrayObj> array = MakeCompArray();
        // Starts at 0, like `after` below, so the final comparison is also defined for type 62,
        // where the getter reports failure.
        double before = 0.0;
        const bool known = array->GetParamValue(c.type, before);
        EXPECT_EQ(known, c.type != 62);
        EXPECT_EQ(array->SetParamValue(c.type, c.value), c.accepted);
        EXPECT_EQ(array->GetGeneratedCount(), c.parts);
        double after = 0.0;
        array->GetParamValue(c.type, after);
        EXPECT_DOUBLE_EQ(after, c.accepted ? c.value : before);
    }
}

TEST(CCompArrayObjTest, ArchiveFormAndOlderSchemas)
{
    ObjRefHolder<CCompArrayObj> array = MakeCompArray();
    const Bytes stored = StoreObject(array.Get());
    const ObjRefHolder<CCompArrayObj> read = LoadObject<CCompArrayObj>(stored);
    ASSERT_TRUE(read && read->GetArrayLayout());
    EXPECT_TRUE(read->GetArrayLayout()->IsEqual(*array->GetArrayLayout()));
    // Comparing bytes also covers whatever IsEqual might not look at.
    EXPECT_EQ(StoreObject(read.Get()), stored);

    // Schema 3 differs from 4 only in marking arrays of kinds that are no longer built: the
    // same record under schema 3 marks a 2-D heat source, under 4 it does not.
    CCompArrayLayout heatSources;
    heatSources.SetDefaults(nullptr);
    heatSources.Props.Assign(CreateModelProps(6));
    ASSERT_TRUE(heatSources.Props);
    Bytes record = StoreObject(&heatSources);
    // The record opens with a two-byte class tag followed by the schema, low byte first, so byte 2
    // is the schema number. The check makes sure that the patch below changes that byte and
    // nothing else.
    ASSERT_EQ(record[2], 4);
    EXPECT_EQ(LoadObject<CCompArrayLayout>(record)->LegacyFlag, 0);
    record[2] = 3;
    const ObjRefHolder<CCompArrayLayout> legacy = LoadObject<CCompArrayLayout>(record);
    EXPECT_EQ(legacy->LegacyFlag, 1);
    EXPECT_TRUE(legacy->IsInvalid());

    // Schema 0 by hand: no base tag, no geometry code, no list; without a set the shape is a
    // box.
    CByteBuilder bytes;
    // The zero word is a null object reference in the place of the property set; the three part
    // sizes follow.
    bytes.NewClass("CCompArrayLayout", 0).Word(0).Doubles({0.01, 0.02, 0.03});
    bytes.Int(3).Int(1).Int(1).Doubles({0.05, 0.05, 0.05});
    const ObjRefHolder<CCompArrayLayout> old = LoadObject<CCompArrayLayout>(bytes.Get());
    ASSERT_TRUE(old);
    EXPECT_EQ(old->GeomCode, GEOM_BOX);
    EXPECT_EQ(old->CountX, 3);
    // The z pitch is the last value in the record, so a field skipped or read twice before it
    // would show up here.
    EXPECT_DOUBLE_EQ(old->Pitch.z, 0.05);

    // Schema 3 with a list of dropped values, one of them missing: the reader refuses.
    CByteBuilder listed;
    listed.NewClass("CCompArrayLayout", 3).NewClass("CObjLayout", 0).Word(0);
    // Four integers stand here against three in schema 0: the geometry code comes on top of the
    // three counts.
    listed.Doubles({0.01, 0.02, 0.03}).Int(1).Int(1).Int(1).Int(1).Doubles({0.05, 0.05, 0.05});
    // The list announces two values but only one follows, so the reader runs out of data.
    listed.Int(2).Int(7);
    EXPECT_NE(ReadFailure<CCompArrayLayout>(listed.Get()), CArchiveException::none);
    // Appended to the same builder, the second value completes the record, and the same bytes now
    // load.
    listed.Int(8);
    EXPECT_EQ(ReadFailure<CCompArrayLayout>(listed.Get()), CArchiveException::none);
}

TEST(CObjArrayObjTest, ArrayOfACubeAgainstHandValues)
{
    ObjRefHolder<CCompObj> cube = MakeCube();
    ObjRefHolder<CObjArrayObj> array = MakeObjArray(cube.Get());
    EXPECT_EQ(array->GetSourceObject(), cube.Get());
    EXPECT_EQ(GeneratedNames(*array), kFourNames);
    ExpectCorners(*array, kFourCorners);
    double x = 0, y = 0, z = 0;
    // The call answers false yet still fills in the sizes: count times the cube's 0.1, without
    // gaps, which gives 0.2, 0.2 and 0.1.
    EXPECT_FALSE(array->GetArrayLayout()->GetMinSize(x, y, z));
    EXPECT_NEAR(x, 0.2, kArrTol);
    EXPECT_NEAR(y, 0.2, kArrTol);
    EXPECT_NEAR(z, 0.1, kArrTol);
    for (int i = 0; i < array->GetGeneratedCount(); ++i)
    {
        const CNodeObj* copy = array->GetChild(i);
        EXPECT_NE(copy, cube.Get());
        // Masking and comparing with the whole mask demands that all of its bits are set, not just
        // one.
        EXPECT_EQ(copy->GetFlags() & CObjArrayLayout::kCopyFlags, CObjArrayLayout::kCopyFlags);
    }
    // The source itself stays unmarked and outside the tree.
    EXPECT_EQ(cube->GetFlags() & NODE_NO_PAINT, 0u);
    // The array refers to its source without adopting it as a child; only the copies hang in the
    // tree.
    EXPECT_EQ(cube->GetParent(), nullptr);
}

TEST(CObjArrayObjTest, PitchesResizingAndParameters)
{
    ObjRefHolder<CCompObj> cube = MakeCube();
    {
        SCOPED_TRACE("negative pitch");
        ObjRefHolder<CObjArrayObj> array = MakeObjArray(cube.Get());
        // Unlike the components array, this one takes a negative pitch, as long as its magnitude
        // clears the source's 0.1. The second column then lies on the negative side of the first.
        EXPECT_TRUE(array->SetParamValue(59, -0.12));
        ExpectCorners(*array, {{0, 0, 0}, {-0.12, 0, 0}, {0, 0.12, 0}, {-0.12, 0.12, 0}});
        // x cannot be stretched because its pitch is negative, z because it has one layer only.
        EXPECT_FALSE(array->GetArrayLayout()->IsAxisResizable(0));
        EXPECT_TRUE(array->GetArrayLayout()->IsAxisResizable(1));
        EXPECT_FALSE(array->GetArrayLayout()->IsAxisResizable(2));
    }
    {
        SCOPED_TRACE("resize to 0.5 in x");
        ObjRefHolder<CObjArrayObj> array = MakeObjArray(cube.Get());
        // y and z ask for the present extents and stay. x grows by 0.5 - 0.22 = 0.28 over its one
        // step, so the pitch becomes 0.12 + 0.28 = 0.4.
        array->SetSize({0.5, 0.22, 0.1});
        ExpectCorners(*array, {{0, 0, 0}, {0.4, 0, 0}, {0, 0.12, 0}, {0.4, 0.12, 0}});
        EXPECT_NEAR(array->GetArrayLayout()->Pitch.x, 0.4, kArrTol);
        EXPECT_NEAR(array->GetSize().x, 0.5, kArrTol);
    }
    struct Case
    {
        int type;
        double value;
        bool accepted;
    };
    // The magnitude of the pitch counts: -0.1 just clears the cube, 0.05 does not. The limit holds
    // on z too, even with a single layer. Counts below 1 are refused, and so is 56, which the
    // components array accepts: here the source sets the size of a copy.
    const Case cases[] = {{59, 0.05, false}, {59, -0.1, true}, {60, 0.1, true},
                          {61, 0.099, false}, {53, 3.0, true}, {54, 0.0, false},
                          {55, 0.9, false}, {56, 0.1, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.type << " = " << c.value);
        ObjRefHolder<CObjArrayObj> array = MakeObjArray(cube.Get());
        EXPECT_EQ(array->SetParamValue(c.type, c.value), c.accepted);
        double read = 0.0;
        if (c.accepted)
        {
            EXPECT_TRUE(array->GetParamValue(c.type, read));
            EXPECT_DOUBLE_EQ(read, c.value);
        }
    }
}

TEST(CObjArrayObjTest, ArraysAroundAGroupAndAroundAParametricObject)
{
    // A group of two cubes side by side: 0.25 wide.
    ObjRefHolder<CGroupObj> group(new CGroupObj);
    group->SetName("Pair");
    ObjRefHolder<CCompObj> left = MakeCube();
    ObjRefHolder<CCompObj> right = MakeCube();
    right->SetName("Right");
    // The right cube starts at 0.15 and is 0.1 wide, so the group ends at 0.25 and leaves 0.05
    // between the cubes.
    right->GetTransform().SetTranslation({0.15, 0, 0});
    group->AddChild(left.Get());
    group->AddChild(right.Get());
    ObjRefHolder<CObjArrayObj> pairs = MakeObjArray(group.Get());
    EXPECT_TRUE(pairs->SetParamValue(59, 0.3));
    ASSERT_EQ(pairs->GetGeneratedCount(), 4);
    const std::vector<TChildRecord> copies = GeneratedChildren(*pairs);
    // Index 1 is the second column, one pitch along x; it ends at 0.3 + 0.25 = 0.55.
    EXPECT_NEAR(copies[1].box.min.x, 0.3, kArrTol);
    EXPECT_NEAR(copies[1].box.max.x, 0.55, kArrTol);
    EXPECT_EQ(pairs->GetChild(1)->AsGroupObj()->GetChildCount(), 2);
    // Every part of every copy is marked as generated.
    const CNodeObj* inner = pairs->GetChild(3)->AsGroupObj()->GetChild(1);
    // The flags have to reach the nodes inside a copied group, not just the group itself.
    EXPECT_EQ(inner->GetFlags() & CObjArrayLayout::kCopyFlags, CObjArrayLayout::kCopyFlags);
    // The pitch must clear the group's 0.25 extent.
    EXPECT_FALSE(pairs->SetParamValue(59, 0.2));
    // A pitch equal to the extent is accepted: the copies then touch without overlapping.
    EXPECT_TRUE(pairs->SetParamValue(59, 0.25));

    // Around a radial heat sink: each copy is a heat sink with its own parts; equal layouts
    // compare equal, a changed source layout does not.
    ObjRefHolder<CRadialHeatSinkObj> sink(new CRadialHeatSinkObj);
    sink->SetName("Radial");
    sink->SetDefaults(nullptr);
    ObjRefHolder<CObjArrayObj> sinks = MakeObjArray(sink.Get());
    EXPECT_FALSE(sinks->SetParamValue(59, 0.1));
    ASSERT_EQ(sinks->GetGeneratedCount(), 4);
    const CParametricObj* copy = sinks->GetChild(2)->AsParametricObj();
    ASSERT_NE(copy, nullptr);
    // Each copy is a working parametric object with generated parts of its own, not a flat list of
    // shapes.
    EXPECT_EQ(copy->GetGeneratedCount(), 12);
    // Index 2 is the first column of the second row, so its corner lies one y pitch up.
    EXPECT_NEAR(GeneratedChildren(*sinks)[2].box.min.y, 0.12, kArrTol);

    const ObjRefHolder<CObjLayout> clone = CloneLayout(sinks->GetLayout());
    EXPECT_TRUE(clone->IsEqual(*sinks->GetLayout()));
    auto* cloned = dynamic_cast<CObjArrayLayout*>(clone.Get());
    ASSERT_NE(cloned, nullptr);
    // The clone owns a copy of the source. Without that, the edit below would change the original
    // heat sink too, and both layouts would still compare equal.
    EXPECT_NE(cloned->SourceObject.Get(), sink.Get());
    // Only the fin count in the cloned source's layout changes, with no rebuild, so IsEqual must
    // look into the source's layout to see the difference.
    dynamic_cast<CRadialHeatSinkObj&>(*cloned->SourceObject).GetRadialLayout()->FinCount = 5;
    EXPECT_FALSE(clone->IsEqual(*sinks->GetLayout()));
}

TEST(CObjArrayObjTest, ArchiveFormKeepsTheSource)
{
    ObjRefHolder<CCompObj> cube = MakeCube();
    ObjRefHolder<CObjArrayObj> array = MakeObjArray(cube.Get());
    // Moves the array off its defaults, so the 8 copies counted after loading (2 * 2 * 2) can only
    // come from the stored count.
    array->SetParamValue(55, 2.0);
    const Bytes stored = StoreObject(array.Get());
    const ObjRefHolder<CObjArrayObj> read = LoadObject<CObjArrayObj>(stored);
    ASSERT_TRUE(read && read->GetSourceObject());
    EXPECT_EQ(read->GetSourceObject()->GetName(), CString("Cube"));
    EXPECT_TRUE(read->GetArrayLayout()->IsEqual(*array->GetArrayLayout()));
    EXPECT_EQ(read->GetGeneratedCount(), 8);
    EXPECT_EQ(StoreObject(read.Get()), stored);

    CByteBuilder wrong;
    // A group's class tag follows directly after the layout's own, where the reader does not
    // accept one. No fields come after it, so badClass shows that the class check itself refuses
    // the record.
    wrong.NewClass("CObjArrayLayout", 0).NewClass("CGroupObj", 0);
    EXPECT_EQ(ReadFailure<CObjArrayLayout>(wrong.Get()), CArchiveException::badClass);
}
