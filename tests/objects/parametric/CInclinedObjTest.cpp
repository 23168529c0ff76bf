// The inclined block: its staircase for whole, partial and single steps, the slant limit,
// resizing at and below the minimum, layouts from files that could never end their steps,
// and the archive form.
#include "objects/parametric/CInclinedObj.h"
#include "objects/parametric/CInclinedObjLayout.h"

#include "tests/objects/parametric/ParametricKindTestSupport.h"

#include "model/shapes/CCompGeom.h"
#include "model/tree/NodeFlags.h"

#include "platform/CArchiveException.h"

#include "tests/check/SessionLogRecorder.h"
#include "tests/model/ObjectArchiveBytes.h"
#include "tests/platform/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Slack for lengths: wide enough for rounding added up over a chain of steps, yet far below the
// 0.001 rise of the flattest sloping case.
constexpr double kSlabTol = 1e-9;

// Builds a block from a given layout. SetDefaults comes first because it would overwrite the size
// and thickness. Both are then written straight into the layout rather than through SetSize, so
// zero, negative or not-a-number values reach Regenerate as they are.
ObjRefHolder<CInclinedObj> MakeInclined(const TPoint3D& size, double thickness)
{
    ObjRefHolder<CInclinedObj> block(new CInclinedObj);
    block->SetName("Slab");
    block->SetDefaults(nullptr);
    CInclinedObjLayout& layout = *block->GetInclinedLayout();
    layout.Size = size;
    layout.Thickness = thickness;
    block->Regenerate();
    return block;
}

/// The generated segments' geometry codes in order.
std::vector<int> Shapes(const CParametricObj& object)
{
    std::vector<int> codes;
    // Generated children sit at the front of the child list, so the indexes below
    // GetGeneratedCount() are the segments.
    for (int i = 0; i < object.GetGeneratedCount(); ++i)
        codes.push_back(GeomCodeOf(object.GetChild(i)));
    return codes;
}

// Sums the volumes of the segments. A part without geometry adds nothing, so a segment left
// without a shape shows as a shortfall against width x run x thickness.
double TotalVolume(const CParametricObj& object)
{
    double volume = 0.0;
    for (int i = 0; i < object.GetGeneratedCount(); ++i)
    {
        const CCompObj* part = object.GetChild(i)->AsCompObj();
        if (part && part->GetGeometry())
            volume += part->GetGeometry()->GetVolume();
    }
    return volume;
}

/// Whether the point (y, z) lies in the slab between its lower and upper surfaces.
bool InSlab(double y, double z, const TPoint3D& size, double t)
{
    // Thickness is measured vertically, so the lower surface climbs size.z - t over the run. For a
    // height and run of 0.1 and t = 0.01, the surfaces at y = 0.05 are at 0.045 and 0.055. The run
    // must not be zero here.
    const double lower = (size.z - t) * y / size.y;
    return z >= lower - kSlabTol && z <= lower + t + kSlabTol;
}
} // namespace

// A whole step climbs by one thickness and takes two prisms. The rise is the height less the
// thickness, so the defaults give 0.09 / 0.01 = 9 steps and 18 prisms. A remainder makes one
// shorter step, which needs a box besides its two prisms.
TEST(CInclinedObjTest, StaircaseFillsTheSlab)
{
    struct Case
    {
        const char* what;
        TPoint3D size;
        double thickness;
        int prisms;
        int boxes;
    };
    // Worked counts: 0.095 / 0.01 = 9.5 makes ten steps, so 20 prisms and a box; 0.26 / 0.04 = 6.5
    // makes seven, so 14 prisms and a box. A rise of zero leaves the box alone.
    const Case cases[] = {
        {"defaults: nine whole steps", {0.1, 0.1, 0.1}, 0.01, 18, 0},
        {"a shorter tenth step", {0.1, 0.1, 0.105}, 0.01, 20, 1},
        {"level slab: one box", {0.1, 0.1, 0.01}, 0.01, 0, 1},
        {"rise of 0.001 over a run of 1: the first step is the last", {0.2, 1.0, 0.011}, 0.01,
         2, 1},
        {"steep and narrow: six whole steps and a half", {0.05, 0.02, 0.3}, 0.04, 14, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ObjRefHolder<CInclinedObj> block = MakeInclined(c.size, c.thickness);
        const std::vector<int> shapes = Shapes(*block);
        EXPECT_EQ(std::count(shapes.begin(), shapes.end(), GEOM_PRISM), c.prisms);
        EXPECT_EQ(std::count(shapes.begin(), shapes.end(), GEOM_BOX), c.boxes);
        const std::vector<std::string> names = GeneratedNames(*block);
        for (std::size_t i = 0; i < names.size(); ++i)
        {
            char expected[32];
            // Numbers start at 01 and follow the child order, whatever the shape of the segment.
            std::snprintf(expected, sizeof expected, "Segment-%02d", static_cast<int>(i + 1));
            EXPECT_EQ(names[i], expected);
        }
        // Together the segments are the slab: its volume, its extent, and every corner of
        // every segment between the two surfaces, across the whole width.
        EXPECT_NEAR(TotalVolume(*block), c.size.x * c.size.y * c.thickness, 1e-12);
        const TPoint3D extent = block->GetSize();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(extent[axis], c.size[axis], kSlabTol) << axis;
        // The right volume alone would not reveal a gap made up for by an overlap elsewhere, so
        // each segment's place is checked as well.
        for (const TChildRecord& part : GeneratedChildren(*block))
        {
            EXPECT_NEAR(part.box.min.x, 0.0, kSlabTol) << part.name;
            EXPECT_NEAR(part.box.max.x, c.size.x, kSlabTol) << part.name;
            // A sloped prism does not fill its bounding box, so a box corner may lie outside the
            // slab. One of the two corners on the low-y edge is therefore enough.
            EXPECT_TRUE(InSlab(part.box.min.y, part.box.min.z, c.size, c.thickness) ||
                        InSlab(part.box.min.y, part.box.max.z, c.size, c.thickness))
                << part.name;
        }
    }
}

TEST(CInclinedObjTest, UnbuildableSlabsMakeNoSegments)
{
    struct Case
    {
        const char* what;
        TPoint3D size;
        double thickness;
    };
    // The first slab is about 3.0 long on the slant against a limit of 250 x 0.01 = 2.5.
    // Not-a-number has its own case because a test such as run <= 0 is false for it and would let
    // it through.
    const Case cases[] = {
        {"slant over 250 thicknesses", {0.1, 3.0, 0.1}, 0.01},
        {"no run", {0.1, 0.0, 0.1}, 0.01},
        {"negative run", {0.1, -0.5, 0.1}, 0.01},
        {"no thickness", {0.1, 0.1, 0.1}, 0.0},
        {"a run of not-a-number", {0.1, std::nan(""), 0.1}, 0.01},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MakeInclined(c.size, c.thickness)->GetGeneratedCount(), 0);
    }
}

TEST(CInclinedObjTest, LayoutsFromFilesThatCouldNeverEndTheirSteps)
{
    // Built directly: a level slab, not an endless staircase.
    ObjRefHolder<CInclinedObj> block = MakeInclined({0.1, 0.1, 0.004}, 0.01);
    // The rise is 0.004 - 0.01 = -0.006. A rise that is not above zero has to count as level,
    // which gives the single box.
    EXPECT_EQ(Shapes(*block), std::vector<int>{GEOM_BOX});

    // Read back from a stored block: a height below the thickness is clamped (and said in the
    // session log); a run of 0 or below loads and builds nothing.
    struct Case
    {
        const char* what;
        TPoint3D size;
        double height;
        int segments;
        std::size_t logged;
    };
    const Case cases[] = {
        {"height below the thickness", {0.1, 0.1, 0.002}, 0.01, 1, 1},
        {"no run", {0.1, 0.0, 0.1}, 0.1, 0, 0},
        {"negative run", {0.1, -0.2, 0.1}, 0.1, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The recorder must exist before the object is loaded, since the message about the clamped
        // height is written during loading.
        CSessionLogRecorder log;
        ObjRefHolder<CInclinedObj> stored(new CInclinedObj);
        stored->SetName("Slab");
        CInclinedObjLayout& layout = *stored->GetInclinedLayout();
        // Only the layout gets defaults, and the size is then set past any check, so the stored
        // bytes hold the bad size just as a file could.
        layout.SetDefaults(nullptr);
        layout.Size = c.size;
        const ObjRefHolder<CInclinedObj> read = LoadObject<CInclinedObj>(StoreObject(stored.Get()));
        ASSERT_TRUE(read);
        // The stored height of 0.002 comes back as 0.01, the default thickness. The other heights
        // are already above it and stay 0.1.
        EXPECT_DOUBLE_EQ(read->GetInclinedLayout()->Size.z, c.height);
        EXPECT_EQ(log.lines.size(), c.logged);
        read->Regenerate();
        EXPECT_EQ(read->GetGeneratedCount(), c.segments);
        // Neither a run of -1 nor a height of 0 is usable, so a block without a run stays empty
        // and the level one keeps its single box.
        read->SetSize({0.2, -1.0, 0.0});
        EXPECT_EQ(read->GetGeneratedCount(), c.segments);
    }
}

// SetSize judges each axis by itself: a value below that axis's minimum leaves the old one in
// place while the others are still taken. For example, {0.1, 0.3, 0.005} becomes {0.1, 0.3, 0.1}.
TEST(CInclinedObjTest, ResizingRebuildsAndKeepsLooksOnlyWhenNothingIsTaken)
{
    struct Case
    {
        const char* what;
        TPoint3D size;
        TPoint3D expected;
        bool looksKept;
    };
    const Case cases[] = {
        {"every axis taken", {0.2, 0.2, 0.15}, {0.2, 0.2, 0.15}, false},
        {"height below the thickness, the run taken", {0.1, 0.3, 0.005}, {0.1, 0.3, 0.1},
         false},
        {"width below the minimum, the height taken", {0.0005, 0.1, 0.05}, {0.1, 0.1, 0.05},
         false},
        {"below the minimum on every axis", {0.0, 0.0005, 0.002}, {0.1, 0.1, 0.1}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ObjRefHolder<CInclinedObj> block = MakeInclined({0.1, 0.1, 0.1}, 0.01);
        // Kept only to compare identity after the resize. A rebuild gives the first segment new
        // visual properties, so the same pointer means that the segments were left alone.
        const CVisualProps* look = block->GetChild(0)->AsCompObj()->GetVisualProps();
        block->SetSize(c.size);
        const CInclinedObjLayout& layout = *block->GetInclinedLayout();
        EXPECT_TRUE(layout.Size == c.expected);
        ASSERT_GT(block->GetGeneratedCount(), 0);
        // SetSize has to rebuild by itself, as no Regenerate follows it. The thickness stays 0.01
        // throughout.
        EXPECT_NEAR(TotalVolume(*block), c.expected.x * c.expected.y * 0.01, 1e-12);
        EXPECT_EQ(block->GetChild(0)->AsCompObj()->GetVisualProps() == look, c.looksKept);
        // The whole mask must be set; further flags on the segment are allowed.
        EXPECT_EQ(block->GetChild(0)->GetFlags() & kGeneratedPartFlags, kGeneratedPartFlags);
    }
}

TEST(CInclinedObjTest, ArchiveForm)
{
    // The rise of 0.085 in steps of 0.02 is four whole steps and a quarter, so the stored block
    // includes a shorter step.
    ObjRefHolder<CInclinedObj> block = MakeInclined({0.1, 0.2, 0.105}, 0.02);
    const Bytes stored = StoreObject(block.Get());
    const ObjRefHolder<CInclinedObj> read = LoadObject<CInclinedObj>(stored);
    ASSERT_TRUE(read);
    ASSERT_NE(read->GetInclinedLayout(), nullptr);
    EXPECT_TRUE(read->GetInclinedLayout()->IsEqual(*block->GetInclinedLayout()));
    EXPECT_EQ(GeneratedNames(*read), GeneratedNames(*block));
    // Storing the loaded block again must give the same bytes, which also covers state that
    // IsEqual and the names do not compare.
    EXPECT_EQ(StoreObject(read.Get()), stored);
    // No dialog of its own.
    EXPECT_EQ(read->EditProperties(nullptr, nullptr), 0);
    EXPECT_EQ(read->CreatePropertiesDialog(nullptr, nullptr), nullptr);

    CByteBuilder wrong;
    // The layout's own tag is followed by a class that is not its base, so reading has to stop at
    // the base tag.
    wrong.NewClass("CInclinedObjLayout", 0).NewClass("CGroupObj", 0);
    EXPECT_EQ(ReadFailure<CInclinedObjLayout>(wrong.Get()), CArchiveException::badClass);
}
