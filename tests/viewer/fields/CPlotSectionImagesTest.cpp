// Tests of a section's images: the palette-index image against direct sampling, children over
// their parents, and the vector pixel rasters with their footprints.
#include "viewer/fields/CPlotSection.h"

#include "SectionTestSupport.h"

#include "viewer/fields/PaletteScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{

// Renders a plane cut through nested grids into pixel arrays and compares each pixel with a value
// worked out independently. Tests fill the source's fields, cut a section with MakeSection, then
// call RenderScalarImage for palette bytes or ResampleVectors for components and colours. Giving
// the child other values than its parent shows which grid a pixel was read from. Output arrays are
// often filled with a marker first, so that pixels left unwritten, or padding written by mistake,
// show up. The order matters: fields, flags and parts are set before the cut.
class CPlotSectionImagesTest : public ::testing::Test
{
protected:
    // The fill starts at the root block and reaches its children too, so a difference between
    // child and root has to be applied afterwards.
    void FillScalar(const std::function<double(const TPoint3D&)>& f)
    {
        FillBlockWith(source.m_fields->GetOrCreateField(&source.m_temperature)->GetRootBlock(),
                      f);
    }
    // Component i at point p becomes f(p, i), with i = 0, 1, 2 for the world's X, Y and Z,
    // whatever plane is cut later.
    void FillVector(const std::function<double(const TPoint3D&, int)>& f)
    {
        for (int i = 0; i < 3; ++i)
            FillBlockWith(
                source.m_fields->GetOrCreateField(source.m_components[i].get())->GetRootBlock(),
                [&](const TPoint3D& p) { return f(p, i); });
    }
    /// The child's blocks of every field get `offset` added (the child's values differ).
    void OffsetChild(const CSVarDescriptor* variable, double offset)
    {
        // Takes the first child, so the source must have one. The offset is added to what the
        // nodes hold: filling the field afterwards would wipe it out, and a second call would add
        // it again.
        CScalarFieldBlock& block =
            *source.m_fields->GetOrCreateField(variable)->GetRootBlock().GetChildren()[0];
        const CGrid& g = block.GetGrid();
        for (int k = 0; k < g.GetLineCount(2); ++k)
            for (int j = 0; j < g.GetLineCount(1); ++j)
                for (int i = 0; i < g.GetLineCount(0); ++i)
                    block.At(i, j, k) += offset;
    }

    TSectionSource source;
};

TEST_F(CPlotSectionImagesTest, TheIndexImageOfALinearFieldEqualsDirectSampling)
{
    // Normal 0 is the Z axis, with u along X and v along Y. The plane's far corner (6, 3) has the
    // value 16 + 12 + 9 = 37, the palette's upper end.
    auto section = MakeSection(source, 0, 3.0);
    // 16 + 2u + 3v on the plane; the palette spans the section's values.
    source.m_temperature.m_paletteMin = 16.0;
    source.m_temperature.m_paletteMax = 37.0;
    struct Case
    {
        const char* name;
        double window[4];
        bool transpose;
        int width, height, gap;
    };
    // Windows are given as u low, u high, v low, v high. The transposed row also swaps width and
    // height, so its pixel steps equal those of the zoomed row, 3.5 / 49 in u and 1.9 / 39 in v.
    const Case cases[] = {
        {"whole section", {0, 6, 0, 3}, false, 61, 31, 0},
        {"zoomed across the child", {0.5, 4.0, 0.7, 2.6}, false, 50, 40, 3},
        {"transposed", {0.5, 4.0, 0.7, 2.6}, true, 40, 50, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The gap is padding at the end of each row, so row y starts at y * stride and not at y *
        // width.
        const int stride = c.width + c.gap;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stride * c.height), 0xAB);
        ASSERT_EQ(section->RenderScalarImage(c.window[0], c.window[1], c.window[2], c.window[3],
                                             true, c.transpose, c.width, c.height, c.gap,
                                             bytes.data()),
                  1);
        // The first and last pixels lie on the window's ends, so n pixels make n - 1 steps: 61
        // over a width of 6 gives 0.1. When transposed, u runs down the image and takes its step
        // from the height.
        const double du = (c.window[1] - c.window[0]) / ((c.transpose ? c.height : c.width) - 1);
        const double dv = (c.window[3] - c.window[2]) / ((c.transpose ? c.width : c.height) - 1);
        for (int y = 0; y < c.height; ++y)
        {
            for (int x = 0; x < c.width; ++x)
            {
                const double u = c.window[0] + (c.transpose ? y : x) * du;
                const double v = c.window[2] + (c.transpose ? x : y) * dv;
                double s = 0.0;
                section->ValueAt(u, v, &s, nullptr, nullptr);
                const int expected = PaletteIndex(s, 16.0, 37.0);
                const int got = bytes[static_cast<std::size_t>(y * stride + x)];
                // Rounding in the interpolation may move a value across an index boundary, so one
                // index of difference is let through here; the check below demands equality away
                // from the boundaries.
                ASSERT_LE(std::abs(got - expected), 1) << "pixel " << x << ", " << y;
                // Only a value on an index boundary may round the other way.
                const double index = (s - 16.0) * 255.0 / 21.0;
                if (std::fabs(index - std::round(index)) > 1e-6)
                {
                    ASSERT_EQ(got, expected) << "pixel " << x << ", " << y;
                }
            }
            // The padding must still hold the fill byte, which shows that no row was written past
            // its width.
            for (int g = 0; g < c.gap; ++g)
                ASSERT_EQ(bytes[static_cast<std::size_t>(y * stride + c.width + g)], 0xAB);
        }
    }
}

TEST_F(CPlotSectionImagesTest, ChildPixelsComeFromTheChildAndANarrowChildLeavesTheParents)
{
    // The child's values are 100 above the root's: its pixels are told apart by index.
    FillScalar([](const TPoint3D&) { return 0.0; });
    // Root pixels stay at 0. The child's 150 lies above the palette's end of 100 and is clamped to
    // index 255; on the domain range 0 to 300 it gives 150 * 255 / 300 = 127.5, cut to 127.
    OffsetChild(&source.m_temperature, 150.0);
    auto section = MakeSection(source, 0, 3.0);
    source.m_temperature.m_paletteMin = 0.0;
    source.m_temperature.m_paletteMax = 100.0;
    source.m_temperature.m_domainMin = 0.0;
    source.m_temperature.m_domainMax = 300.0;
    struct Case
    {
        const char* name;
        double window[4];
        bool paletteRange;
        int width, height;
        int childIndex;
    };
    // The child covers u 1 .. 6, v 0 .. 2.
    const Case cases[] = {
        {"wide", {0, 6, 0, 3}, true, 13, 7, 255},
        {"domain range", {0, 6, 0, 3}, false, 13, 7, 127},
        // Pixels at u = 0 and 1.2 only: no whole column over the child's cells 1 .. 3 except
        // the one at 1.2.
        {"one column", {0, 1.2, 0, 3}, true, 2, 7, 255},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // 77 is none of the expected indices, so a pixel that was never written fails the
        // comparison.
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(c.width * c.height), 77);
        section->RenderScalarImage(c.window[0], c.window[1], c.window[2], c.window[3],
                                   c.paletteRange, false, c.width, c.height, 0, bytes.data());
        const double du = (c.window[1] - c.window[0]) / (c.width - 1);
        const double dv = (c.window[3] - c.window[2]) / (c.height - 1);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
            {
                const double u = c.window[0] + x * du;
                const double v = c.window[2] + y * dv;
                // Pixels on the child's outer lines belong to the root's runs below them.
                // ... and pixels on the v line 2 to the child's run below it.
                const bool inChild = u > 1.0 + 1e-9 && v < 2.0 + 1e-9;
                const int expected = inChild && c.childIndex >= 0 ? c.childIndex : 0;
                EXPECT_EQ(bytes[static_cast<std::size_t>(y * c.width + x)], expected)
                    << "pixel " << x << ", " << y;
            }
    }
}

/// Root u 0 .. 10 in steps of 1, v 0 1 2; a child over the root cell u 6 .. 7 only. T is 0
/// on the root and 100 on the child.
class TNarrowChildSource : public TSectionSource
{
public:
    TNarrowChildSource()
    {
        // The container was built on the old root grid, so it goes before that grid is replaced.
        // The new one is made after the child is attached, so that its fields get a block for the
        // child.
        m_fields.reset();
        m_root = MakeGrid({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {0, 1, 2}, {0, 1});
        m_child = Attach(*m_root, MakeGrid({6, 6.5, 7}, {0, 0.5, 1, 1.5, 2}, {0, 1}));
        m_fields = std::make_unique<CScalarFieldContainer>(*m_root);
        CScalarFieldBlock& block = m_fields->GetOrCreateField(&m_temperature)->GetRootBlock();
        FillBlockWith(block, [](const TPoint3D&) { return 0.0; });
        // Must follow the root's fill, which covers the children as well and would set these nodes
        // back to 0.
        FillBlockWith(*block.GetChildren()[0], [](const TPoint3D&) { return 150.0; });
        m_temperature.m_paletteMin = 0.0;
        m_temperature.m_paletteMax = 100.0;
    }
};

TEST(CPlotSectionNarrowChildTest, AChildWithoutAWholePixelColumnLeavesTheParentsPixels)
{
    TNarrowChildSource source;
    ASSERT_NE(source.m_child, nullptr);
    auto section = MakeSection(source, 0, 0.5);
    struct Case
    {
        int width;
        /// Pixel columns expected from the child (255).
        std::vector<int> childColumns;
    };
    // The child's lower line belongs to the root and its upper line to the child: at width 21,
    // column 12 (u = 6) stays 0 while column 14 (u = 7) is 255.
    const Case cases[] = {
        // Pixels at u = 0, 5, 10: none in the child's cell; at 0, 3.33, 6.67, 10: one.
        {3, {}},
        {4, {2}},
        // Steps of 0.5: pixels at 6.5 and 7 lie in the child's cell (7 counts below its line).
        {21, {13, 14}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        // Three rows fall on v = 0, 1 and 2, all within the child's extent, so the expected value
        // depends on the column alone.
        const int height = 3;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(c.width * height), 77);
        section->RenderScalarImage(0, 10, 0, 2, true, false, c.width, height, 0, bytes.data());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < c.width; ++x)
            {
                const bool child = std::find(c.childColumns.begin(), c.childColumns.end(), x) !=
                                   c.childColumns.end();
                EXPECT_EQ(bytes[static_cast<std::size_t>(y * c.width + x)], child ? 255 : 0)
                    << "pixel " << x << ", " << y;
            }
    }
}

TEST_F(CPlotSectionImagesTest, NoScalarVariableRendersNothing)
{
    auto section = MakeSection(source, 0, 3.0);
    // With no variable the call must report 0 and leave the caller's buffer as it was.
    section->SetScalarVariable(nullptr, true);
    std::uint8_t bytes[4] = {9, 9, 9, 9};
    EXPECT_EQ(section->RenderScalarImage(0, 6, 0, 3, true, false, 2, 2, 0, bytes), 0);
    EXPECT_EQ(bytes[0], 9);
}

TEST_F(CPlotSectionImagesTest, VectorPixelsOfAUniformFieldInEitherComponentOrder)
{
    FillVector([](const TPoint3D&, int i) { return 1.0 + i; });
    // Y normal: u = X, v = Z, normal Y.
    auto section = MakeSection(source, 1, 1.0);
    struct Case
    {
        const char* name;
        bool planeOrder;
        bool normalise;
        int components;
        double expected[3];
    };
    // The length is taken over the components asked for. Three give 1 + 9 + 4 = 14; two leave out
    // the normal's 2 and give 1 + 9 = 10.
    const double n3 = std::sqrt(14.0);
    const double n2 = std::sqrt(10.0);
    // World order is X, Y, Z. Plane order is u, v, normal, which for this cut means X, Z, Y and
    // turns (1, 2, 3) into (1, 3, 2).
    const Case cases[] = {
        {"world order", false, false, 3, {1, 2, 3}},
        {"plane order", true, false, 3, {1, 3, 2}},
        {"normalised", true, true, 3, {1 / n3, 3 / n3, 2 / n3}},
        {"two components normalised", true, true, 2, {1 / n2, 3 / n2, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TArray3D<double> vectors;
        // The number of components is passed through the array's third size. Allocate takes
        // columns before rows, whereas Resize below takes rows first; both are read with the
        // column first.
        vectors.Allocate(9, 5, c.components);
        vectors.Fill(-7.0);
        TArray2D<double> colours;
        colours.Resize(5, 9);
        colours.Fill(-7.0);
        ASSERT_EQ(section->ResampleVectors(0.5, 5.5, 0.5, 3.5, vectors, colours, c.planeOrder,
                                           c.normalise),
                  1);
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 9; ++col)
            {
                for (int k = 0; k < c.components; ++k)
                    ASSERT_NEAR(vectors.At(col, r, k), c.expected[k], 1e-6);
                // Without a colour variable no pixel has a colour.
                ASSERT_EQ(colours.At(col, r), -DBL_MAX);
            }
    }
    section->SetVectorVariable(nullptr, true);
    TArray3D<double> vectors;
    vectors.Allocate(2, 2, 3);
    TArray2D<double> colours;
    EXPECT_EQ(section->ResampleVectors(0, 1, 0, 1, vectors, colours, true, false), 0);
}

TEST_F(CPlotSectionImagesTest, VectorPixelsOverTheChildComeFromTheChild)
{
    // Vx = x everywhere, 100 more in the child; Vy = y; Vz = z.
    OffsetChild(source.m_components[0].get(), 100.0);
    auto section = MakeSection(source, 0, 3.0);
    TArray3D<double> vectors;
    vectors.Allocate(13, 7, 3);
    TArray2D<double> colours;
    // This call takes no window and covers the whole section, so 13 x 7 pixels over 6 x 3 lie 0.5
    // apart.
    section->ResampleVectorsAll(vectors, colours, false, false);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 13; ++c)
        {
            const double u = c * 0.5;
            const double v = r * 0.5;
            // Here the child's own outline counts as the child's on every side, also at u = 1,
            // which the scalar image gives to the root. Multiples of 0.5 are exact in a double, so
            // no slack is needed: pixel (2, 4) at u = 1, v = 2 expects 101.
            const bool inChild = u >= 1.0 && v <= 2.0;
            EXPECT_NEAR(vectors.At(c, r, 0), u + (inChild ? 100.0 : 0.0), 1e-4)
                << "pixel " << c << ", " << r;
            EXPECT_NEAR(vectors.At(c, r, 1), v, 1e-5);
            EXPECT_NEAR(vectors.At(c, r, 2), 3.0, 1e-5);
        }
}

TEST_F(CPlotSectionImagesTest, FootprintsBlankTheVectorWhereItHasNoValues)
{
    FillVector([](const TPoint3D&, int i) { return 1.0 + i; });
    // A block over root nodes X 0..1, Y 0..1, Z 1..3: u 0 .. 1, v 0 .. 2 on the plane z = 3.
    const int box[6] = {0, 1, 0, 1, 1, 3};
    ASSERT_NE(source.AddPart(CPlotComponent::kSolidBlock, 0, box), nullptr);
    struct Case
    {
        const char* name;
        std::uint32_t flags;
        bool blankInside;
        bool blankOutside;
    };
    // A flag names where values exist, so the other region is blanked: with only the outside flag
    // the block's pixels lose their vector, with only the inside flag all the others do.
    const Case cases[] = {
        {"values everywhere", CVarBase::kOutsideComponents | CVarBase::kInsideSolids, false,
         false},
        {"only outside the components", CVarBase::kOutsideComponents, true, false},
        {"only inside solids", CVarBase::kInsideSolids, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The components and the vector carry flags of their own, so they are set alike, and
        // before the section is cut.
        for (const auto& component : source.m_components)
            component->m_flags = c.flags;
        source.m_vector.m_flags = c.flags;
        auto section = MakeSection(source, 0, 2.5);
        // Confirms that the plane at 2.5 really passes through the block; otherwise the pixel
        // checks would say nothing about footprints.
        ASSERT_EQ(section->GetFootprintCount(), 1);
        TArray3D<double> vectors;
        vectors.Allocate(13, 7, 2);
        TArray2D<double> colours;
        ASSERT_EQ(section->ResampleVectors(0, 6, 0, 3, vectors, colours, true, false), 1);
        for (int r = 0; r < 7; ++r)
            for (int col = 0; col < 13; ++col)
            {
                // The footprint includes its edges: columns 0 to 2 and rows 0 to 4, 15 pixels in
                // all. A blanked vector is 0 in both components, unlike a missing colour, which
                // has its own marker.
                const bool inside = col * 0.5 <= 1.0 && r * 0.5 <= 2.0;
                const bool blank = inside ? c.blankInside : c.blankOutside;
                EXPECT_NEAR(vectors.At(col, r, 0), blank ? 0.0 : 1.0, 1e-6)
                    << "pixel " << col << ", " << r;
                EXPECT_NEAR(vectors.At(col, r, 1), blank ? 0.0 : 2.0, 1e-6);
            }
    }
}

} // namespace
