// Tests of the section view's geometry model (layout, zoom, scroll, orientation and the
// mappings), its sampled rasters, its hints, and its camera states with their history.
#include "viewer/views/section/CPlot3DViewSection.h"

#include "../../fields/SectionTestSupport.h"

#include "viewer/views/section/CSectViewState.h"

#include "viewer/document/CPlot3DDoc.h"
#include "viewer/document/CPlotUndoSteps.h"

#include "viewer/fields/PaletteScale.h"
#include "viewer/settings/CSectionViewSettings.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/CMemFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

// Fixture for the view tests. Its source serves both as the process-wide section source and as the
// one handed to each view. Views returned by Open() keep pointers to the source and settings
// members, so a test must let them go before the fixture does, which local variables do.
class CPlot3DViewSectionTest : public ::testing::Test
{
protected:
    void SetUp() override { IPlotSectionSource::SetProcessSource(&source); }
    // Runs before the members are destroyed, so the process-wide pointer never outlives the source
    // it points to.
    void TearDown() override { IPlotSectionSource::SetProcessSource(nullptr); }

    /// A view of a section (normal, position) made current, sized 400 x 300.
    std::unique_ptr<CPlot3DViewSection> Open(int normal, double position = 1.5)
    {
        // Frees the section of an earlier Open(), so the view made on it must be gone by now, and
        // m_current is stale until the next line resets it. The settings are not reset: an
        // orientation left by one view carries over to the next one opened in the same test.
        section = MakeSection(source, normal, position);
        source.m_current = section.get();
        // The raster test passes the same 0 .. 40 range to PaletteIndex(), so the two places must
        // change together.
        source.m_temperature.m_paletteMin = 0.0;
        source.m_temperature.m_paletteMax = 40.0;
        auto view = std::make_unique<CPlot3DViewSection>(&source, &settings);
        view->OnUpdate(0x8000);
        view->OnSize(CRect(0, 0, 400, 300));
        return view;
    }

    TSectionSource source;
    std::unique_ptr<CPlotSection> section;
    CSectionViewSettings settings;
};

/// Every orientation the commands reach: swap, flip horizontal, flip vertical.
struct TOrientationCase
{
    // Kept as integers because StateWith() copies them straight into the state's flags, in this
    // order.
    int swap, flipH, flipV;
};
// All eight combinations of the three switches, the unturned view first.
const TOrientationCase kOrientations[] = {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1},
                                          {1, 0, 0}, {1, 1, 0}, {1, 0, 1}, {1, 1, 1}};

// Builds a camera state to hand to ApplyViewState(). Only the three flags of the given normal are
// written; those of the other two planes keep the values a new state has. The centre is a fraction
// of the image, 0.5 being its middle.
std::unique_ptr<CSectViewState> StateWith(int normal, const TOrientationCase& o, double zoom,
                                          double cx = 0.5, double cy = 0.5)
{
    auto state = std::make_unique<CSectViewState>();
    state->m_zoom = zoom;
    state->m_centreX = cx;
    state->m_centreY = cy;
    state->m_flags[normal][0] = o.swap;
    state->m_flags[normal][1] = o.flipH;
    state->m_flags[normal][2] = o.flipV;
    return state;
}

// A clockwise quarter turn equals a swap plus a vertical flip. Two of them make a half turn, which
// is both flips and no swap, and two turns back return to the start.
TEST(SectionOrientationTest, QuarterTurnsAreSwapsAndFlips)
{
    SectionOrientation o;
    o.RotateClockwise();
    SectionOrientation expected;
    expected.Apply(1, 0, 1);
    EXPECT_EQ(o, expected);
    o.RotateClockwise();
    expected.Apply(0, 1, 1);
    EXPECT_EQ(o, expected);
    o.RotateCounterClockwise();
    o.RotateCounterClockwise();
    EXPECT_EQ(o, SectionOrientation());
    // Four quarter turns are a full turn, so the signs and the swap must all come back to their
    // defaults.
    for (int i = 0; i < 4; ++i)
        o.RotateCounterClockwise();
    EXPECT_EQ(o, SectionOrientation());
}

TEST_F(CPlot3DViewSectionTest, WindowImageAndWorldRoundTripInEveryOrientation)
{
    for (int normal = 0; normal < 3; ++normal)
        for (const TOrientationCase& oc : kOrientations)
        {
            SCOPED_TRACE(::testing::Message() << "normal " << normal << " swap " << oc.swap
                                              << " flips " << oc.flipH << oc.flipV);
            auto view = Open(normal);
            const CPlotSection& s = *section;
            const double* box = s.GetRootPiece()->m_box;
            // Zoom 1 shows the whole section, so the image's corners can be compared with the
            // corners of the section's box.
            view->ApplyViewState(StateWith(normal, oc, 1.0).get());
            ASSERT_TRUE(view->HasImage());
            const CRect image = view->GetImageRect();
            // At zoom 1 the top-left pixel shows the corner the orientation puts there.
            double world[2];
            view->PixelToWorld(CPoint(image.left, image.top), world, true);
            // h is the plane axis shown across the window and v the one shown upwards. Unswapped
            // they are 0 and 1; swapped, 1 and 0.
            const int h = oc.swap ? 1 : 0;
            const int v = 1 - h;
            double expected[2];
            // The box holds both low ends and then both high ends, so box[2 + h] is the far end of
            // axis h. The left edge shows the low end unless flipped.
            expected[h] = oc.flipH ? box[2 + h] : box[h];
            // Window rows count downwards while the plane's axis points up, so an unflipped top
            // edge shows the high end, the reverse of the horizontal case.
            expected[v] = oc.flipV ? box[v] : box[2 + v];
            EXPECT_NEAR(world[0], expected[0], 1e-9);
            EXPECT_NEAR(world[1], expected[1], 1e-9);

            // Zoomed in and scrolled: every pixel maps to the image and the plane and back.
            const double anchor[2] = {0.3, 0.6};
            // Puts the image point 0.3 across and 0.6 down at the given window pixel. Being off
            // centre, it makes the scroll offsets take part in the mappings below.
            view->SetZoom(3.5, CPoint(image.left + 50, image.top + 40), anchor);
            const CRect zoomed = view->GetImageRect();
            // Samples every 17th row and 13th column. The comparisons are of whole pixels without
            // tolerance, so a mapping that rounds to a neighbouring pixel fails here.
            for (int y = zoomed.top; y < zoomed.bottom; y += 17)
                for (int x = zoomed.left; x < zoomed.right; x += 13)
                {
                    CPoint img;
                    CPoint back;
                    view->WindowToImage(CPoint(x, y), img, true);
                    view->ImageToWindow(img, back, true);
                    ASSERT_EQ(back, CPoint(x, y));
                    double w[2];
                    view->PixelToWorld(CPoint(x, y), w, true);
                    view->WorldToWindow(w, back);
                    ASSERT_EQ(back, CPoint(x, y)) << "pixel " << x << ", " << y;
                }
        }
}

// Zoom is held within 1 .. 100000. A request of 0.25 at zoom 1 becomes 1 again, which is no change
// and so must not sample the raster; 1e9 becomes 100000.
TEST_F(CPlot3DViewSectionTest, ZoomLimitsAndTheAnchorStaysPut)
{
    auto view = Open(0);
    const CRect image = view->GetImageRect();
    const double centre[2] = {0.5, 0.5};
    const int samples = view->GetRasterSampleCount();
    view->SetZoom(0.25, image.CenterPoint(), centre);
    EXPECT_EQ(view->GetZoom(), 1.0);
    EXPECT_EQ(view->GetRasterSampleCount(), samples) << "an unchanged zoom resampled";
    view->SetZoom(1e9, image.CenterPoint(), centre);
    EXPECT_EQ(view->GetZoom(), 100000.0);
    view->SetZoom(4.0, image.CenterPoint(), centre);
    EXPECT_EQ(view->GetZoom(), 4.0);

    // The plane point under the anchor pixel stays under it.
    const CRect area = view->GetImageRect();
    const CPoint anchorPixel(area.left + 30, area.top + 20);
    CPoint image0;
    view->WindowToImage(anchorPixel, image0, true);
    // Turns the image pixel into the fraction SetZoom() expects. Dividing by the size less one
    // makes the first pixel 0 and the last pixel exactly 1.
    const double fraction[2] = {image0.x / double(view->GetZoomedWidth() - 1),
                                image0.y / double(view->GetZoomedHeight() - 1)};
    double before[2];
    view->PixelToWorld(anchorPixel, before, true);
    view->SetZoom(8.0, anchorPixel, fraction);
    double after[2];
    view->PixelToWorld(anchorPixel, after, true);
    // The section is 6 units wide, so this is the plane distance between neighbouring pixels at
    // zoom 8. The anchor may drift by two of them, as scroll positions and pixels are whole
    // numbers.
    const double pixelSize = 6.0 / (view->GetZoomedWidth() - 1);
    EXPECT_NEAR(after[0], before[0], 2 * pixelSize);
    EXPECT_NEAR(after[1], before[1], 2 * pixelSize);
}

TEST_F(CPlot3DViewSectionTest, AtZoomOneTheFrameShrinksToTheImageAndNothingScrolls)
{
    for (int normal = 0; normal < 3; ++normal)
    {
        SCOPED_TRACE(normal);
        auto view = Open(normal);
        const CRect image = view->GetImageRect();
        EXPECT_GE(image.Width(), 5);
        EXPECT_GE(image.Height(), 5);
        // The image rectangle is as large as the zoomed picture, so no part of the picture lies
        // outside it and no empty border is left inside.
        EXPECT_EQ(image.Width(), view->GetZoomedWidth());
        EXPECT_EQ(image.Height(), view->GetZoomedHeight());
        for (bool horizontal : {true, false})
        {
            const TSectScrollBar& bar = view->GetScrollBar(horizontal);
            // The bars stay enabled even though there is nowhere to scroll; they are disabled only
            // when there is no image, as the hints test checks.
            EXPECT_FALSE(bar.m_disabled);
            // The range includes both ends, so a page of 300 over 0 .. 299 fills it and leaves the
            // thumb no room to move.
            EXPECT_EQ(bar.m_max - bar.m_min + 1, bar.m_page);
        }
        // The rulers follow the image.
        EXPECT_EQ(view->GetHorzRulerRect().left, image.left);
        EXPECT_EQ(view->GetHorzRulerRect().right, image.right);
        EXPECT_EQ(view->GetVertRulerRect().bottom, image.bottom);
        EXPECT_GT(view->GetTickStep(0), 0.0);
    }
}

TEST_F(CPlot3DViewSectionTest, AfterAHorizontalFlipTheScrollBarCountsFromTheRight)
{
    auto view = Open(0);
    // A point 0.2 across is brought to the middle. With 0.5 the scroll would be half the free
    // range, and counting from the left or from the right would give the same number.
    const double fraction[2] = {0.2, 0.5};
    view->SetZoom(5.0, view->GetImageRect().CenterPoint(), fraction);
    const int scrollX = view->GetScrollX();
    ASSERT_GT(scrollX, 0);
    EXPECT_EQ(view->GetScrollBar(true).m_pos, scrollX);
    view->FlipHorizontal();
    const int page = view->GetImageRect().Width();
    EXPECT_EQ(view->GetScrollX(), scrollX);
    // The scroll offset itself survives the flip and only the bar's position is mirrored. With a
    // zoomed width of 2000, a page of 400 and an offset of 300, the bar stands at 2000 - 400 - 300
    // = 1300.
    EXPECT_EQ(view->GetScrollBar(true).m_pos, view->GetZoomedWidth() - page - scrollX);
    view->FlipVertical();
    EXPECT_EQ(view->GetScrollBar(false).m_pos, view->GetScrollY());
}

TEST_F(CPlot3DViewSectionTest, ZoomAndScrollResampleButMappingsDoNot)
{
    auto view = Open(0);
    // Opening the view has already sampled, so the checks below count from these values and not
    // from zero.
    const int rasters = view->GetRasterSampleCount();
    const int vectors = view->GetVectorSampleCount();
    const CRect image = view->GetImageRect();
    const double centre[2] = {0.5, 0.5};
    view->SetZoom(2.0, image.CenterPoint(), centre);
    EXPECT_EQ(view->GetRasterSampleCount(), rasters + 1);
    EXPECT_EQ(view->GetVectorSampleCount(), vectors + 1);
    // Taken after the first zoom, so a buffer that this zoom had to resize is not counted against
    // the later steps.
    const int allocations = view->GetRasterAllocationCount();
    view->CentreOn(CPoint(image.left + 10, image.top + 10));
    EXPECT_EQ(view->GetRasterSampleCount(), rasters + 2);
    // Same image size: the raster is sampled anew into the same buffer.
    view->SetZoom(3.0, image.CenterPoint(), centre);
    EXPECT_EQ(view->GetRasterAllocationCount(), allocations);
    // A cursor move only maps its pixel.
    double world[2];
    view->PixelToWorld(CPoint(image.left + 3, image.top + 4), world, true);
    double value = 0.0;
    section->ValueAt(world[0], world[1], &value, nullptr, nullptr);
    // Three samplings in all: the zoom to 2, the centring and the zoom to 3. Mapping a pixel and
    // asking the section for its value add none.
    EXPECT_EQ(view->GetRasterSampleCount(), rasters + 3);
    EXPECT_EQ(view->GetVectorSampleCount(), vectors + 3);
}

TEST_F(CPlot3DViewSectionTest, TheRasterShowsTheValueOfEveryPixelInEveryOrientation)
{
    for (const TOrientationCase& oc : kOrientations)
    {
        SCOPED_TRACE(::testing::Message()
                     << "swap " << oc.swap << " flips " << oc.flipH << oc.flipV);
        auto view = Open(1);
        // Zoom 2 with a centre off the middle in both directions, so a flip or swap applied to the
        // raster but not to the mappings, or the reverse, shows up as wrong values.
        view->ApplyViewState(StateWith(1, oc, 2.0, 0.4, 0.6).get());
        const CRect image = view->GetImageRect();
        // One sample per window pixel; the index computed below relies on it.
        ASSERT_EQ(view->GetRasterWidth(), image.Width());
        const std::vector<std::uint8_t>& raster = view->GetRaster();
        for (int y = image.top; y < image.bottom; y += 7)
            for (int x = image.left; x < image.right; x += 11)
            {
                double world[2];
                view->PixelToWorld(CPoint(x, y), world, true);
                double value = 0.0;
                section->ValueAt(world[0], world[1], &value, nullptr, nullptr);
                // The raster is stored bottom row first: the window row image.bottom - 1 is row 0.
                // Rows are a stride apart, which need not equal the width.
                const int row = image.bottom - 1 - y;
                const int got = raster[static_cast<std::size_t>(row * view->GetRasterStride() + x -
                                                                image.left)];
                // One palette step either way is accepted, since the raster and this check reach
                // the pixel's plane point by separate calculations.
                ASSERT_LE(std::abs(got - PaletteIndex(value, 0.0, 40.0)), 1)
                    << "pixel " << x << ", " << y;
            }
    }
}

TEST_F(CPlot3DViewSectionTest, ASingleArrowAlongAnAxisStandsAtTheCentre)
{
    // The counts must be set before Open(), which already samples the vectors.
    settings.m_vectorsAlongX = 1;
    settings.m_vectorsAlongY = 4;
    auto view = Open(0, 3.0);
    const TArray3D<double>& grid = view->GetVectorGrid();
    // The grid is indexed by arrow across, arrow up and vector component.
    ASSERT_TRUE(grid.HasDimensions(1, 4, 2));
    EXPECT_GE(view->GetArrowUnit(), 10);
    EXPECT_LT(view->GetArrowUnit(), 1000);
    // V = (x, y, z): component 0 is u at the arrow's place, the middle of the window.
    const double* visible = view->GetVisibleWindow();
    // The window holds its low u and v, then its high u and v. One arrow has no spacing to spread
    // over, so it stands midway: in a window of 0 .. 6 it reads 3. The four arrows of the other
    // axis reach the edge, so the last one reads the window's highest v.
    EXPECT_NEAR(grid.At(0, 0, 0), 0.5 * (visible[0] + visible[2]), 1e-4);
    EXPECT_NEAR(grid.At(0, 3, 1), visible[3], 1e-4);
}

TEST_F(CPlot3DViewSectionTest, HintsWithoutASectionOrResultsAndZeroSizes)
{
    auto view = Open(0);
    const double centre[2] = {0.5, 0.5};
    // Gives the hint a zoom to reset and a flip to keep; on a fresh view neither check would prove
    // anything.
    view->SetZoom(6.0, view->GetImageRect().CenterPoint(), centre);
    view->FlipHorizontal();
    // New results: zoom 1 again, the orientation kept.
    view->OnUpdate(0x8000);
    EXPECT_EQ(view->GetZoom(), 1.0);
    EXPECT_EQ(view->GetOrientation(0).hSign, -1);
    EXPECT_TRUE(view->HasImage());

    const CRect before = view->GetImageRect();
    // An empty size, such as a minimised window reports, leaves the layout as it was.
    view->OnSize(CRect(0, 0, 0, 0));
    EXPECT_EQ(view->GetImageRect(), before);

    EXPECT_EQ(view->GetSectionVariable(), &source.m_temperature);
    source.m_current = nullptr;
    // The variable is looked up through the source at the moment of the call, so it is gone before
    // any hint arrives.
    EXPECT_EQ(view->GetSectionVariable(), nullptr);
    view->OnUpdate(0x1);
    EXPECT_FALSE(view->HasImage());
    EXPECT_TRUE(view->GetScrollBar(true).m_disabled);
    EXPECT_TRUE(view->GetScrollBar(false).m_disabled);
    EXPECT_FALSE(view->CanPreviousView());

    // A section without a scalar variable has no raster.
    source.m_current = section.get();
    // The fixture still owns the section, so it can be made current again after the source dropped
    // it.
    section->SetScalarVariable(nullptr, true);
    view->OnUpdate(0x1);
    EXPECT_TRUE(view->HasImage());
    EXPECT_TRUE(view->GetRaster().empty());
}

// ---------------------------------------------------------------------------------------------
// States

Bytes StateRecord(std::uint16_t schema, const std::function<void(CArchive&)>& body)
{
    CMemFile file(64);
    {
        CArchive ar(&file, CArchive::store, 128);
        const char name[] = "CSectViewState";
        // Writes by hand the header an archive puts before the first object of a class: the
        // new-class tag, the schema, the name's length and the name without its terminator.
        // Storing a real object could not produce the older schemas.
        ar << std::uint16_t(0xFFFF) << schema << std::uint16_t(std::strlen(name));
        ar.Write(name, static_cast<unsigned int>(std::strlen(name)));
        body(ar);
        // Closing flushes the archive's buffer into the file; the length and bytes read below
        // would otherwise be short.
        ar.Close();
    }
    const std::uint8_t* p = file.GetBufferPtr();
    return Bytes(p, p + file.GetLength());
}

// Takes the bytes by value because the memory file works on a writable buffer, which has to live
// as long as the file and the archive reading it.
std::unique_ptr<CSectViewState> ReadState(Bytes bytes)
{
    CMemFile file(bytes.data(), static_cast<unsigned int>(bytes.size()));
    CArchive ar(&file, CArchive::load, 128);
    std::unique_ptr<CObject> object(ar.ReadObject(RUNTIME_CLASS(CSectViewState)));
    return std::unique_ptr<CSectViewState>(dynamic_cast<CSectViewState*>(object.release()));
}

TEST(CSectViewStateTest, HandBuiltRecordsOfEverySchema)
{
    auto flags = [](CArchive& ar)
    {
        // The nine flags alternate 0, 1, 0 and so on. Entry [0][1] therefore reads 1 and the last,
        // [2][2], reads 0, which shows up a reader that is one value out of step.
        for (std::int32_t i = 0; i < 9; ++i)
            ar << std::int32_t(i % 2);
    };
    struct Case
    {
        const char* name;
        std::uint16_t schema;
        std::function<void(CArchive&)> body;
        double zoom;
        // Expected value of m_flags[0][1]: 1 where the record carries flags, 0 where it has none.
        std::int32_t flag1;
    };
    // Schemas 2 and 3 start with an integer and two doubles that the reader must step over. Their
    // values -7, 99 and 98 match no expected result, so taking one for the zoom or centre fails.
    // Schema 2 also ends before the flags, which must then read as 0.
    const Case cases[] = {
        {"schema 4", 4,
         [&](CArchive& ar)
         {
             ar << 2.5 << 0.25 << 0.75;
             flags(ar);
         },
         2.5, 1},
        {"schema 3", 3,
         [&](CArchive& ar)
         {
             ar << std::int32_t(-7) << 99.0 << 98.0 << 3.0 << 0.25 << 0.75;
             flags(ar);
         },
         3.0, 1},
        {"schema 2", 2,
         [&](CArchive& ar) { ar << std::int32_t(-7) << 99.0 << 98.0 << 4.0 << 0.25 << 0.75; }, 4.0,
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto state = ReadState(StateRecord(c.schema, c.body));
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->m_zoom, c.zoom);
        EXPECT_EQ(state->m_centreX, 0.25);
        EXPECT_EQ(state->m_centreY, 0.75);
        EXPECT_EQ(state->m_flags[0][0], 0);
        EXPECT_EQ(state->m_flags[0][1], c.flag1);
        EXPECT_EQ(state->m_flags[2][2], 0);
    }
    try
    {
        // A schema above 4 must be refused with an exception and not read as far as it is
        // understood; reaching the next line means that it was accepted.
        ReadState(StateRecord(5, [](CArchive& ar) { ar << 1.0 << 0.5 << 0.5; }));
        FAIL() << "a newer record was read";
    }
    catch (const CArchiveException& e)
    {
        EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
    }
}

TEST(CSectViewStateTest, TheRecordIsZoomCentreAndNineFlags)
{
    CSectViewState state;
    state.m_zoom = 2.0;
    state.m_flags[1][2] = 1;
    CMemFile file(64);
    {
        CArchive ar(&file, CArchive::store, 128);
        // Called directly, so the record has no class header: three doubles and nine 32-bit flags,
        // 24 + 36 = 60 bytes.
        state.Serialize(ar);
        ar.Close();
    }
    ASSERT_EQ(file.GetLength(), 3u * 8u + 9u * 4u);
    const std::uint8_t* p = file.GetBufferPtr();
    double zoom = 0.0;
    std::memcpy(&zoom, p, 8);
    EXPECT_EQ(zoom, 2.0);
    // Flag [1][2] is number 1 * 3 + 2 = 5, so it starts at byte 24 + 20 = 44. Values are stored
    // low byte first, so this byte alone holds the 1.
    EXPECT_EQ(p[24 + 5 * 4], 1);
}

TEST_F(CPlot3DViewSectionTest, PreviousAndNextViewOverThreeChanges)
{
    auto view = Open(0);
    std::vector<int> undoSteps;
    // Stands in for a document: the view reports each recorded change through this callback.
    view->m_pushUndoStep = [&](int kind) { undoSteps.push_back(kind); };
    const double centre[2] = {0.5, 0.5};
    const CPoint middle = view->GetImageRect().CenterPoint();
    // One begin and end pair around the change makes one history entry; SetZoom() on its own is
    // not what the history records.
    auto zoomTo = [&](double zoom)
    {
        view->BeginRecordedChange();
        view->SetZoom(zoom, middle, centre);
        view->EndRecordedChange();
    };
    zoomTo(2.0);
    zoomTo(3.0);
    zoomTo(4.0);
    EXPECT_EQ(undoSteps, (std::vector<int>{2, 2, 2}));
    EXPECT_FALSE(view->CanNextView());
    ASSERT_TRUE(view->CanPreviousView());
    view->OnPreviousView();
    EXPECT_EQ(view->GetZoom(), 3.0);
    ASSERT_TRUE(view->CanNextView());
    view->OnPreviousView();
    EXPECT_EQ(view->GetZoom(), 2.0);
    view->OnNextView();
    EXPECT_EQ(view->GetZoom(), 3.0);
    view->OnNextView();
    EXPECT_EQ(view->GetZoom(), 4.0);
    EXPECT_FALSE(view->CanNextView());

    // A reset empties the history in both directions and is not an entry itself, so it cannot be
    // stepped back over.
    view->OnResetView();
    EXPECT_EQ(view->GetZoom(), 1.0);
    EXPECT_EQ(view->GetHistory().GetCount(), 0);
    EXPECT_FALSE(view->CanPreviousView());
}

TEST_F(CPlot3DViewSectionTest, TheDocumentsUndoAndRedoWalkTheViewsHistory)
{
    // Declared outside the block so that it outlives the view and the last check can see that the
    // view has withdrawn from it.
    CPlot3DDoc doc;
    const double centre[2] = {0.5, 0.5};
    {
        auto view = Open(0);
        view->SetUndoDocument(&doc);
        EXPECT_EQ(doc.GetHistoryPart().GetViewHistory(CPlotUndoSteps::stepSectionView), view.get());
        const CPoint middle = view->GetImageRect().CenterPoint();
        for (const double zoom : {2.0, 3.0})
        {
            view->BeginRecordedChange();
            view->SetZoom(zoom, middle, centre);
            view->EndRecordedChange();
        }
        // Needs no begin and end around it: the flip records itself and becomes the third step
        // after the two zooms.
        view->FlipHorizontal();
        ASSERT_EQ(doc.GetHistoryPart().GetUndoSteps().GetCount(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(doc.GetHistoryPart().GetUndoSteps().GetKind(i),
                      CPlotUndoSteps::stepSectionView);
        // Undo takes the flip back, then the second zoom; Redo gives them again in order.
        doc.GetHistoryPart().Undo();
        EXPECT_EQ(view->GetCurrentOrientation().hSign, 1);
        EXPECT_EQ(view->GetZoom(), 3.0);
        doc.GetHistoryPart().Undo();
        EXPECT_EQ(view->GetZoom(), 2.0);
        doc.GetHistoryPart().Redo();
        EXPECT_EQ(view->GetZoom(), 3.0);
        EXPECT_EQ(view->GetCurrentOrientation().hSign, 1);
        doc.GetHistoryPart().Redo();
        EXPECT_EQ(view->GetCurrentOrientation().hSign, -1);
        EXPECT_FALSE(doc.GetHistoryPart().CanRedo());
        // A snapshot is the view's record; another kind of object is ignored.
        const std::unique_ptr<CObject> snapshot = view->CreateViewSnapshot();
        ASSERT_NE(dynamic_cast<CSectViewState*>(snapshot.get()), nullptr);
        view->OnResetView();
        // Resetting the view also removes its steps from the document, which would otherwise offer
        // an undo with no entry behind it.
        EXPECT_EQ(doc.GetHistoryPart().GetUndoSteps().GetCount(), 0);
        CSectionViewSettings other;
        view->ApplyViewSnapshot(&other);
        EXPECT_EQ(view->GetZoom(), 1.0);
        view->ApplyViewSnapshot(snapshot.get());
        EXPECT_EQ(view->GetZoom(), 3.0);
    }
    // The view leaves the document when it goes.
    EXPECT_EQ(doc.GetHistoryPart().GetViewHistory(CPlotUndoSteps::stepSectionView), nullptr);
}

TEST_F(CPlot3DViewSectionTest, TheHistoryKeepsTheLatestHundredChanges)
{
    auto view = Open(0);
    const double centre[2] = {0.5, 0.5};
    const CPoint middle = view->GetImageRect().CenterPoint();
    // The zooms run from 2 to 106. Each entry holds the view before its change, so the entries are
    // 1, 2, 3 and so on; dropping the oldest five (1 to 5) leaves 6 as the first.
    for (int i = 0; i < 105; ++i)
    {
        view->BeginRecordedChange();
        view->SetZoom(2.0 + i, middle, centre);
        view->EndRecordedChange();
    }
    EXPECT_EQ(view->GetHistory().GetCount(), 100);
    int steps = 0;
    while (view->CanPreviousView())
    {
        view->OnPreviousView();
        ++steps;
    }
    EXPECT_EQ(steps, 100);
    // The oldest kept entry is the view before the sixth change.
    EXPECT_EQ(view->GetZoom(), 6.0);
}

TEST_F(CPlot3DViewSectionTest, AFlipIsRememberedForItsKindOfPlaneOnly)
{
    {
        // This view is gone before the next ones open, so the orientation can reach them only
        // through the shared settings.
        auto view = Open(0);
        view->FlipHorizontal();
        view->Rotate(true);
    }
    EXPECT_EQ(settings.m_orientation[0].exchanged, 1);
    for (int normal = 0; normal < 3; ++normal)
    {
        SCOPED_TRACE(normal);
        auto view = Open(normal);
        SectionOrientation expected;
        // The turns are repeated in the view's order, since a flip followed by a quarter turn
        // differs from the same two the other way round. The other two planes must still have the
        // default orientation.
        if (normal == 0)
        {
            expected.FlipHorizontal();
            expected.RotateClockwise();
        }
        EXPECT_EQ(view->GetOrientation(normal), expected);
        EXPECT_EQ(view->GetCurrentOrientation(), expected);
    }
}

} // namespace
