// Tests of the section view's interaction: the wheel, zoom and pan drags, the scroll bars, the
// keys, the double-click areas, probe picking and insertion, the information area drawn with
// Shift+drag, the cursor values and the status text.
#include "viewer/views/section/CPlot3DViewSection.h"

#include "../../fields/SectionTestSupport.h"

#include "viewer/settings/CSectionViewSettings.h"

#include "platform/window/WindowMessages.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Drives a section view through its message handlers, without a real window, and checks the zoom,
// visible window, history, probes and information area that result. Open builds a section, makes
// it the source's current one and then updates and sizes a view over it, so the handlers have an
// image to work on. The view reaches probes and section steps through callbacks, which the fixture
// answers by writing to its own members; the tests read the outcome there. Expected positions are
// worked out by converting pixels to plane points before and after an action and comparing the
// two.
class CPlot3DViewSectionInputTest : public ::testing::Test
{
protected:
    // The source is registered process-wide but is a member of the fixture, so TearDown has to
    // clear the registration before the member is destroyed.
    void SetUp() override { IPlotSectionSource::SetProcessSource(&source); }
    void TearDown() override { IPlotSectionSource::SetProcessSource(nullptr); }

    /// A view of a section (normal, position) made current, sized 400 x 300, its probes kept
    /// in `probes` and its actions recorded.
    std::unique_ptr<CPlot3DViewSection> Open(int normal, double position = 1.5)
    {
        // Assigning here destroys the section of the previous call, to which m_current still
        // points. The next line must therefore follow at once, and before the view's first update.
        section = MakeSection(source, normal, position);
        source.m_current = section.get();
        // Each view starts from the default orientations (the commands store theirs).
        settings = CSectionViewSettings();
        infoBarShown = 0;
        auto view = std::make_unique<CPlot3DViewSection>(&source, &settings);
        view->OnUpdate(0x8000);
        view->OnSize(CRect(0, 0, 400, 300));
        // The marks are built from `probes` at each call, so a test may fill or clear the vector
        // after Open and the view sees the change when it next asks. With `current` at -1 no index
        // matches and no mark is the current one.
        view->m_collectProbes = [this](std::vector<TSectionProbeMark>& marks)
        {
            for (std::size_t i = 0; i < probes.size(); ++i)
            {
                TSectionProbeMark mark;
                for (int a = 0; a < 3; ++a)
                    mark.m_point[a] = probes[i][static_cast<std::size_t>(a)];
                mark.m_current = static_cast<int>(i) == current;
                marks.push_back(mark);
            }
        };
        // A cleared selection arrives here as index -1. The counter rises even if the index stays
        // the same, which lets a test tell a repeated request from none.
        view->m_actions.selectProbe = [this](int index)
        {
            current = index;
            ++selections;
        };
        // The new probe becomes the current one at once, so a delete that follows an insertion
        // removes it.
        view->m_actions.createProbe = [this](const double xyz[3])
        {
            probes.push_back({xyz[0], xyz[1], xyz[2]});
            current = static_cast<int>(probes.size()) - 1;
        };
        // Erasing moves the later probes down by one index. Setting `current` to -1 afterwards
        // keeps it from naming the neighbour that moved into the gap, and the check before it
        // makes a delete without a selection do nothing.
        view->m_actions.deleteCurrentProbe = [this]()
        {
            if (current >= 0)
                probes.erase(probes.begin() + current);
            current = -1;
        };
        view->m_actions.stepSection = [this](bool up, int step) { steps.emplace_back(up, step); };
        view->m_actions.showInfoBar = [this]() { ++infoBarShown; };
        return view;
    }

    /// The plane point (section axes) shown at a pixel.
    static std::pair<double, double> World(const CPlot3DViewSection& view, CPoint pixel)
    {
        double w[2];
        view.PixelToWorld(pixel, w, true);
        return {w[0], w[1]};
    }

    // Members are destroyed in reverse order, so the section goes before the source it was made
    // from. The callbacks capture the fixture, so a view must not outlive it; the tests hold their
    // views in locals.
    TSectionSource source;
    std::unique_ptr<CPlotSection> section;
    CSectionViewSettings settings;
    std::vector<std::array<double, 3>> probes;
    // Index into `probes`, or -1 for no current probe.
    int current = -1;
    int selections = 0;
    std::vector<std::pair<bool, int>> steps;
    int infoBarShown = 0;
};

/// Every orientation: swap, flip horizontal, flip vertical.
struct TInputOrientation
{
    int swap, flipH, flipV;
};
const TInputOrientation kEveryOrientation[] = {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1},
                                               {1, 0, 0}, {1, 1, 0}, {1, 0, 1}, {1, 1, 1}};

/// Turns the view of normal 0 into an orientation by its own commands.
void Orient(CPlot3DViewSection& view, const TInputOrientation& o)
{
    // The turn comes first, so that the flips below act on the swapped picture. For {1, 0, 1} the
    // turn gives swap plus vertical flip, the next call takes the flip away and the last one puts
    // it back.
    if (o.swap)
    {
        // A clockwise turn swaps and flips vertically: undo the flip to get a pure swap.
        view.Rotate(true);
        view.FlipVertical();
    }
    if (o.flipH)
        view.FlipHorizontal();
    if (o.flipV)
        view.FlipVertical();
}

TEST_F(CPlot3DViewSectionInputTest, TheWheelZoomsByItsPowerOfTwoAboutThePointerWithinTheLimits)
{
    struct TCase
    {
        double startZoom;
        int delta;
        bool reverse;
        double expected;
    };
    // The factor is 2 to the power 0.05 * delta / 120, inverted when `reverse` is set. From 2.0 a
    // delta of 120 gives about 2.071, 360 gives about 2.219 and 40 about 2.023. The last two rows
    // run into the limits: 1.0 cannot shrink, and 99999 * 2^0.5 would be about 141420 but stops at
    // 100000.
    const TCase cases[] = {
        {2.0, 120, false, 2.0 * std::pow(2.0, 0.05)},
        {2.0, -120, false, 2.0 / std::pow(2.0, 0.05)},
        {2.0, 120, true, 2.0 / std::pow(2.0, 0.05)},
        {2.0, 360, false, 2.0 * std::pow(2.0, 0.15)},
        {2.0, 40, false, 2.0 * std::pow(2.0, 0.05 / 3)},
        {1.0, -120, false, 1.0},
        {99999.0, 1200, false, 100000.0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.startZoom << " by " << c.delta);
        auto view = Open(0);
        const double centre[2] = {0.5, 0.5};
        view->SetZoom(c.startZoom, view->GetImageRect().CenterPoint(), centre);
        const CPoint pointer(view->GetImageRect().left + 40, view->GetImageRect().top + 30);
        const auto before = World(*view, pointer);
        // Plane units per pixel: the section is 6 wide and its zoomed width of n pixels has n - 1
        // intervals. The scroll position is a whole number of pixels, so the point under the
        // pointer can only be kept to within a few of them.
        const double pixel = 6.0 / (view->GetZoomedWidth() - 1);
        const int entries = view->GetHistory().GetCount();
        EXPECT_TRUE(view->OnMouseWheel(0, c.delta, pointer, c.reverse));
        EXPECT_NEAR(view->GetZoom(), c.expected, 1e-9 * c.expected);
        // A step stopped by the lower limit leaves the zoom as it was. The checks below apply only
        // to a step that changed it.
        if (view->GetZoom() == c.startZoom)
            continue;
        // One history entry per wheel step; the point under the pointer stays there.
        EXPECT_EQ(view->GetHistory().GetCount(), entries + 1);
        const auto after = World(*view, pointer);
        EXPECT_NEAR(after.first, before.first, 3 * pixel);
        EXPECT_NEAR(after.second, before.second, 3 * pixel);
    }
}

TEST_F(CPlot3DViewSectionInputTest, ZoomDragUpDoublesPerFiftyPixelsAndEscapeRecordsNothing)
{
    struct TCase
    {
        int dy;
        double expected;
    };
    // The zoom is multiplied by 2 to the power -dy / 50: 25 pixels up give 2^0.5, about 1.414.
    // Dragging 50 down would halve 1.0 to 0.5, but the lower limit holds it at 1.0.
    const TCase cases[] = {{-50, 2.0}, {-100, 4.0}, {-25, std::sqrt(2.0)}, {50, 1.0}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.dy);
        auto view = Open(0);
        view->SetMode(CPlot3DViewSection::kModeZoom);
        const CPoint start = view->GetImageRect().CenterPoint();
        view->OnLButtonDown(0, start);
        ASSERT_TRUE(view->IsDragging());
        // The 7 pixels sideways must not matter; only the vertical distance from the press sets
        // the zoom.
        view->OnMouseMove(MK_LBUTTON, CPoint(start.x + 7, start.y + c.dy));
        EXPECT_NEAR(view->GetZoom(), c.expected, 1e-9);
        view->OnLButtonUp(0, CPoint(start.x + 7, start.y + c.dy));
        EXPECT_FALSE(view->IsDragging());
        // The whole drag makes one entry on release, also in the downward case that ends at the
        // zoom it started from.
        EXPECT_EQ(view->GetHistory().GetCount(), 1);
    }
    // Escape stops the drag without an entry; a press outside the image starts none.
    auto view = Open(0);
    view->SetMode(CPlot3DViewSection::kModeZoom);
    const CPoint start = view->GetImageRect().CenterPoint();
    view->OnLButtonDown(0, start);
    view->OnMouseMove(MK_LBUTTON, CPoint(start.x, start.y - 50));
    view->OnKeyDown(VK_ESCAPE, false, false);
    EXPECT_FALSE(view->IsDragging());
    EXPECT_EQ(view->GetHistory().GetCount(), 0);
    // A drag keeps a pending entry until it ends. Escape has to drop it, or it could be recorded
    // by a later action.
    EXPECT_FALSE(view->GetHistory().HasPending());
    view->OnLButtonDown(0, CPoint(2, 2));
    EXPECT_FALSE(view->IsDragging());
}

TEST_F(CPlot3DViewSectionInputTest, APanKeepsThePointUnderThePointerInEveryOrientation)
{
    for (const TInputOrientation& o : kEveryOrientation)
    {
        SCOPED_TRACE(::testing::Message() << o.swap << o.flipH << o.flipV);
        auto view = Open(0);
        Orient(*view, o);
        const double centre[2] = {0.5, 0.5};
        view->SetZoom(6.0, view->GetImageRect().CenterPoint(), centre);
        const CRect image = view->GetImageRect();
        const CPoint start(image.left + image.Width() / 2, image.top + image.Height() / 2);
        // The two distances differ in size and sign, so mixed-up axes or a wrong direction in one
        // orientation would miss the grabbed point.
        const CPoint end(start.x + 37, start.y - 23);
        const auto grabbed = World(*view, start);
        // Counted after the orientation and zoom are set up, so only the pan itself is measured.
        const int entries = view->GetHistory().GetCount();
        view->OnMButtonDown(0, start);
        view->OnMouseMove(MK_MBUTTON, end);
        view->OnMButtonUp(0, end);
        const auto under = World(*view, end);
        // After a swap the 6-unit axis runs vertically. Dividing the longer extent by the smaller
        // pixel count gives a tolerance that is large enough for both axes in every orientation.
        const double pixel = 6.0 / (std::min(view->GetZoomedWidth(), view->GetZoomedHeight()) - 1);
        EXPECT_NEAR(under.first, grabbed.first, 2 * pixel);
        EXPECT_NEAR(under.second, grabbed.second, 2 * pixel);
        EXPECT_EQ(view->GetHistory().GetCount(), entries + 1);
    }
}

TEST_F(CPlot3DViewSectionInputTest,
       ScrollRequestsMoveByTheirStepsAndReachBothEndsInEveryOrientation)
{
    for (const TInputOrientation& o : kEveryOrientation)
    {
        SCOPED_TRACE(::testing::Message() << o.swap << o.flipH << o.flipV);
        auto view = Open(0);
        Orient(*view, o);
        const double centre[2] = {0.5, 0.5};
        view->SetZoom(10.0, view->GetImageRect().CenterPoint(), centre);
        // Both arrays hold the two minima followed by the two maxima, so `axis` picks the low end
        // and 2 + axis the high end. The pointers are taken once and read again after each scroll,
        // which relies on the view updating the visible window in place.
        const double* box = view->GetSectionBounds();
        const double* visible = view->GetVisibleWindow();
        for (const bool horizontal : {true, false})
        {
            const int axis = horizontal ? 0 : 1;
            const double pixel =
                (box[2 + axis] - box[axis]) /
                ((horizontal ? view->GetZoomedWidth() : view->GetZoomedHeight()) - 1);
            // To the start: the smallest value along the axis shows; to the end the largest.
            view->OnScroll(horizontal, horizontal ? SB_LEFT : SB_TOP, 0);
            EXPECT_NEAR(visible[axis], box[axis], pixel);
            view->OnScroll(horizontal, horizontal ? SB_RIGHT : SB_BOTTOM, 0);
            EXPECT_NEAR(visible[2 + axis], box[2 + axis], pixel);

            // A line moves a tenth of a page, a page a page, towards the screen's direction.
            view->OnScroll(horizontal, horizontal ? SB_LEFT : SB_TOP, 0);
            // The sign tells which screen direction makes the scroll position grow. The codes
            // below are chosen by it so that both moves go up from the start, where there is room
            // for them; the other direction would run into the end.
            const int sign = horizontal ? view->GetCurrentOrientation().hSign
                                        : view->GetCurrentOrientation().vSign;
            const int page =
                horizontal ? view->GetImageRect().Width() : view->GetImageRect().Height();
            const int before = horizontal ? view->GetScrollX() : view->GetScrollY();
            // Right moves the picture's content leftwards (x grows when hSign is +1); up moves
            // it downwards (y grows when vSign is +1).
            const UINT line = horizontal ? (sign > 0 ? SB_LINERIGHT : SB_LINELEFT)
                                         : (sign > 0 ? SB_LINEUP : SB_LINEDOWN);
            view->OnScroll(horizontal, line, 0);
            const int afterLine = horizontal ? view->GetScrollX() : view->GetScrollY();
            // The division is an integer one: a page of 287 pixels makes a line of 28.
            EXPECT_EQ(afterLine - before, page / 10);
            const UINT pageCode = horizontal ? (sign > 0 ? SB_PAGERIGHT : SB_PAGELEFT)
                                             : (sign > 0 ? SB_PAGEUP : SB_PAGEDOWN);
            view->OnScroll(horizontal, pageCode, 0);
            EXPECT_EQ((horizontal ? view->GetScrollX() : view->GetScrollY()) - afterLine, page);

            // The thumb's position comes back as the bar shows it.
            view->OnScroll(horizontal, SB_THUMBTRACK, 17);
            // The position is compared with the bar's own, not with GetScrollX or GetScrollY,
            // because a bar may run against the scroll position, depending on the orientation.
            EXPECT_EQ(view->GetScrollBar(horizontal).m_pos, 17);
        }
    }
}

TEST_F(CPlot3DViewSectionInputTest, PageKeysStepTheSectionByTheirModifiers)
{
    auto view = Open(0);
    struct TCase
    {
        UINT key;
        bool shift, control;
        bool up;
        int step;
    };
    // No modifier gives step 0, Shift 1 and Ctrl 2. The last row holds both keys down and expects
    // 2, so Ctrl wins over Shift.
    const TCase cases[] = {{VK_PRIOR, false, false, true, 0}, {VK_NEXT, false, false, false, 0},
                           {VK_PRIOR, true, false, true, 1},  {VK_NEXT, true, false, false, 1},
                           {VK_PRIOR, false, true, true, 2},  {VK_NEXT, true, true, false, 2}};
    for (const TCase& c : cases)
        view->OnKeyDown(c.key, c.shift, c.control);
    // The keys all go to one view and the steps are recorded in order. A missing or extra call
    // must stop the test here, before the two lists are compared by index.
    ASSERT_EQ(steps.size(), std::size(cases));
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        EXPECT_EQ(steps[i].first, cases[i].up) << i;
        EXPECT_EQ(steps[i].second, cases[i].step) << i;
    }
}

TEST_F(CPlot3DViewSectionInputTest, DoubleClicksTurnAndFlipByTheirAreaAndCentreInMoveMode)
{
    struct TCase
    {
        const char* where;
        UINT flags;
        TInputOrientation expected;
    };
    // Corner: a clockwise turn (swap + vertical flip), with Ctrl counter-clockwise (swap +
    // horizontal flip); the rulers flip their axis.
    const TCase cases[] = {{"corner", 0, {1, 0, 1}},
                           {"corner", MK_CONTROL, {1, 1, 0}},
                           {"horizontal ruler", 0, {0, 1, 0}},
                           {"vertical ruler", 0, {0, 0, 1}}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.where);
        auto view = Open(0);
        CPoint at;
        const CRect frame = view->GetFrameRect();
        // The corner is reached 10 pixels to the left of the frame and below it. The ruler points
        // lie one pixel inside the edge nearest the frame, which checks that the areas reach that
        // far.
        if (std::string(c.where) == "corner")
            at = CPoint(frame.left - 10, frame.bottom + 10);
        else if (std::string(c.where) == "horizontal ruler")
            at = CPoint(view->GetHorzRulerRect().CenterPoint().x, view->GetHorzRulerRect().top + 1);
        else
            at = CPoint(view->GetVertRulerRect().right - 1,
                        view->GetVertRulerRect().CenterPoint().y);
        EXPECT_FALSE(view->OnLButtonDblClk(c.flags, at));
        // The expected orientation is composed directly with Apply and not through the view's
        // commands, so a fault in those cannot hide itself.
        SectionOrientation expected;
        expected.Apply(c.expected.swap, c.expected.flipH, c.expected.flipV);
        EXPECT_EQ(view->GetCurrentOrientation(), expected);
        EXPECT_EQ(view->GetHistory().GetCount(), 1);
    }
    // Move mode centres the window on the pixel clicked.
    auto view = Open(0);
    const double centre[2] = {0.5, 0.5};
    // Zoomed in, the window is smaller than the picture and can move to put the clicked point in
    // its middle.
    view->SetZoom(4.0, view->GetImageRect().CenterPoint(), centre);
    const CPoint click(view->GetImageRect().left + 20, view->GetImageRect().top + 25);
    const auto clicked = World(*view, click);
    view->OnLButtonDblClk(0, click);
    const auto middle = World(*view, view->GetImageRect().CenterPoint());
    const double pixel = 6.0 / (view->GetZoomedWidth() - 1);
    EXPECT_NEAR(middle.first, clicked.first, 2 * pixel);
    EXPECT_NEAR(middle.second, clicked.second, 2 * pixel);
}

TEST_F(CPlot3DViewSectionInputTest, ProbesGoAtTheirPointAndMoveOnByAShareOfTheVisibleExtent)
{
    auto view = Open(0, 1.5); // normal Z: plane axes X, Y
    const double* visible = view->GetVisibleWindow();
    // With X 0 to 6 visible the step is 0.3, so the second probe at (2, 1) goes to X 2.3 and keeps
    // its Y.
    const double step = 0.05 * (visible[2] - visible[0]);
    ASSERT_GT(step, 0.0);

    // A free point: the probe lies there, on the plane.
    const double free[2] = {2.0, 1.0};
    view->InsertProbe(free, false);
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_DOUBLE_EQ(probes[0][0], 2.0);
    EXPECT_DOUBLE_EQ(probes[0][1], 1.0);
    EXPECT_DOUBLE_EQ(probes[0][2], 1.5);
    // The same point again: moved along X by 5 % of what is visible, also at the origin,
    // where a shift by the point's own coordinate would not move it at all.
    view->InsertProbe(free, false);
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_NEAR(probes[1][0], 2.0 + step, 1e-12);
    EXPECT_DOUBLE_EQ(probes[1][1], 1.0);
    const double origin[2] = {0.0, 0.0};
    view->InsertProbe(origin, false);
    view->InsertProbe(origin, false);
    ASSERT_EQ(probes.size(), 4u);
    EXPECT_NEAR(probes[3][0], step, 1e-12);

    // From the probe bar (no point): the centre of the window, then one step on.
    probes.clear();
    // A pair of DBL_MAX stands for no point given; the view then has to choose the place itself.
    const double none[2] = {DBL_MAX, DBL_MAX};
    view->InsertProbe(none, true);
    view->InsertProbe(none, true);
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_NEAR(probes[0][0], 0.5 * (visible[0] + visible[2]), 1e-12);
    EXPECT_NEAR(probes[0][1], 0.5 * (visible[1] + visible[3]), 1e-12);
    EXPECT_NEAR(probes[1][0], probes[0][0] + step, 1e-12);
    EXPECT_DOUBLE_EQ(probes[1][1], probes[0][1]);
}

TEST_F(CPlot3DViewSectionInputTest, APressPicksTheProbeUnderItOrClearsAndDeleteRemovesIt)
{
    auto view = Open(0, 1.5);
    probes = {{1.0, 1.0, 3.0}, {4.0, 2.0, 0.5}}; // off the plane: shown on it all the same
    double uv[2] = {4.0, 2.0};
    CPoint second;
    view->WorldToWindow(uv, second);
    // The press is 2 and 3 pixels off the probe's centre and still has to pick it.
    view->OnLButtonDown(0, CPoint(second.x + 2, second.y + 3));
    EXPECT_EQ(current, 1);
    // Pressing it again keeps it without asking anew; empty space clears.
    const int asked = selections;
    view->OnLButtonDown(0, CPoint(second.x + 1, second.y + 1));
    EXPECT_EQ(selections, asked);
    view->OnLButtonDown(0, CPoint(second.x - 20, second.y - 20));
    EXPECT_EQ(current, -1);
    // The press on empty space cleared the selection, so the probe is picked again to give the
    // delete key something to remove.
    view->OnLButtonDown(0, second);
    view->OnKeyDown(VK_DELETE, false, false);
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_DOUBLE_EQ(probes[0][0], 1.0);
}

TEST_F(CPlot3DViewSectionInputTest, ShiftDragSetsTheInformationAreaInEveryOrientation)
{
    for (const TInputOrientation& o : kEveryOrientation)
    {
        SCOPED_TRACE(::testing::Message() << o.swap << o.flipH << o.flipV);
        auto view = Open(0);
        Orient(*view, o);
        view->SetMode(CPlot3DViewSection::kModeMove);
        const CRect image = view->GetImageRect();
        const CPoint a(image.left + image.Width() / 5, image.top + image.Height() / 4);
        const CPoint b(image.left + 3 * image.Width() / 5, image.top + 3 * image.Height() / 4);
        const int entries = view->GetHistory().GetCount();
        view->OnLButtonDown(MK_SHIFT, a);
        view->OnMouseMove(MK_SHIFT | MK_LBUTTON, b);
        CRect band;
        ASSERT_TRUE(view->GetRubberBand(band));
        // The right and bottom of a CRect are exclusive, so one is added for the band to include
        // the pixel under the pointer.
        EXPECT_EQ(band, CRect(a.x, a.y, b.x + 1, b.y + 1));
        view->OnLButtonUp(MK_SHIFT, b);
        EXPECT_FALSE(view->GetRubberBand(band));
        ASSERT_TRUE(section->IsInfoAreaActive());
        EXPECT_EQ(infoBarShown, 1);
        // The corners are the two pixels' plane points in section axes, ordered.
        const auto pa = World(*view, a);
        const auto pb = World(*view, b);
        // In a flipped view the pixel at the upper left may have the larger plane coordinate, so
        // minimum and maximum are taken on each axis separately.
        EXPECT_NEAR(section->GetInfoCorner(0)[0], std::min(pa.first, pb.first), 1e-9);
        EXPECT_NEAR(section->GetInfoCorner(0)[1], std::min(pa.second, pb.second), 1e-9);
        EXPECT_NEAR(section->GetInfoCorner(1)[0], std::max(pa.first, pb.first), 1e-9);
        EXPECT_NEAR(section->GetInfoCorner(1)[1], std::max(pa.second, pb.second), 1e-9);
        EXPECT_EQ(view->GetHistory().GetCount(), entries) << "the area is no camera change";

        // A Shift+click switches it off.
        view->OnLButtonDown(MK_SHIFT, a);
        // Press and release fall on the same pixel with no move between them, which makes this a
        // click and not a new area.
        view->OnLButtonUp(MK_SHIFT, a);
        EXPECT_FALSE(section->IsInfoAreaActive());
    }
}

TEST_F(CPlot3DViewSectionInputTest, CtrlAtTheEndOfTheDragSnapsTheAreaToGridLines)
{
    auto view = Open(0); // plane X (lines 0 1 3 6 and the child's), Y (0 1 2 3 ...)
    const CRect image = view->GetImageRect();
    const CPoint a(image.left + image.Width() / 7, image.top + image.Height() / 5);
    const CPoint b(image.left + 4 * image.Width() / 7 + 3, image.top + 3 * image.Height() / 5 + 2);
    view->OnLButtonDown(MK_SHIFT, a);
    view->OnMouseMove(MK_SHIFT | MK_LBUTTON, b);
    // Ctrl is given only with the release, so the view must read it there and not at the press or
    // during the move.
    view->OnLButtonUp(MK_SHIFT | MK_CONTROL, b);
    ASSERT_TRUE(section->IsInfoAreaActive());
    double snapped[2][2];
    for (int c = 0; c < 2; ++c)
        for (int axis = 0; axis < 2; ++axis)
            snapped[c][axis] = section->GetInfoCorner(c)[axis];
    // The same corners through the section's own snapping, outwards.
    auto pa = World(*view, a);
    auto pb = World(*view, b);
    double low[2] = {std::min(pa.first, pb.first), std::min(pa.second, pb.second)};
    double high[2] = {std::max(pa.first, pb.first), std::max(pa.second, pb.second)};
    section->SnapToGridLines(low, false, false);
    section->SnapToGridLines(high, true, true);
    EXPECT_DOUBLE_EQ(snapped[0][0], low[0]);
    EXPECT_DOUBLE_EQ(snapped[0][1], low[1]);
    EXPECT_DOUBLE_EQ(snapped[1][0], high[0]);
    EXPECT_DOUBLE_EQ(snapped[1][1], high[1]);
    EXPECT_NE(snapped[1][0], std::max(pa.first, pb.first)) << "not snapped";
}

TEST_F(CPlot3DViewSectionInputTest, TheCursorCarriesTheFieldValueAndTheCrossFollowsOnlyInMoveMode)
{
    auto view = Open(1, 1.5); // normal Y
    view->SetFocused(true);
    double shown = -1.0;
    view->m_actions.showValue = [&](double v) { shown = v; };
    const CRect image = view->GetImageRect();
    for (int y = image.top + 3; y < image.bottom; y += 41)
        for (int x = image.left + 2; x < image.right; x += 53)
        {
            EXPECT_EQ(view->OnSetCursor(CPoint(x, y), 0), CPlot3DViewSection::kCursorMove);
            EXPECT_TRUE(view->IsCursorCrossShown());
            const double* uv = view->GetCursorPoint();
            double xyz[3];
            // The expected value is computed at the view's own cursor point, so rounding between
            // pixel and plane does not enter the comparison.
            section->ToWorld(uv, xyz);
            const double expected = LinearField(TPoint3D(xyz[0], xyz[1], xyz[2]));
            EXPECT_NEAR(view->GetCursorValue(), expected, 1e-9) << x << ", " << y;
            EXPECT_NEAR(shown, expected, 1e-9);
        }
    // Outside the image, in zoom mode and with Shift (the area's rubber band) no cross.
    EXPECT_EQ(view->OnSetCursor(CPoint(1, 1), 0), CPlot3DViewSection::kCursorArrow);
    EXPECT_FALSE(view->IsCursorCrossShown());
    view->OnSetCursor(image.CenterPoint(), MK_SHIFT);
    EXPECT_FALSE(view->IsCursorCrossShown());
    // With a probe as the probe bar's subject: the arrow, no cross, values still sampled.
    view->m_actions.probeBarHasSubject = [] { return true; };
    // Reset to a marker value, so that the check below can tell whether showValue was called
    // again.
    shown = -1.0;
    EXPECT_EQ(view->OnSetCursor(image.CenterPoint(), 0), CPlot3DViewSection::kCursorArrow);
    EXPECT_FALSE(view->IsCursorCrossShown());
    EXPECT_NE(shown, -1.0);
    view->SetMode(CPlot3DViewSection::kModeZoom);
    // The probe bar still has its subject here, so zoom mode takes precedence over it in the
    // choice of cursor.
    EXPECT_EQ(view->OnSetCursor(image.CenterPoint(), 0), CPlot3DViewSection::kCursorZoom);
    EXPECT_FALSE(view->IsCursorCrossShown());
}

TEST_F(CPlot3DViewSectionInputTest, WithoutAnImageOnlyTheWheelIsTakenAndNothingMoves)
{
    source.m_current = nullptr;
    // Built directly, because Open would make a section current.
    CPlot3DViewSection view(&source, &settings);
    view.OnUpdate(0x8000);
    view.OnSize(CRect(0, 0, 400, 300));
    ASSERT_FALSE(view.HasImage());
    view.SetMode(CPlot3DViewSection::kModeZoom);
    view.OnLButtonDown(0, CPoint(200, 150));
    view.OnMButtonDown(0, CPoint(200, 150));
    EXPECT_FALSE(view.IsDragging());
    // The wheel message counts as handled although there is nothing to zoom; the zoom is checked
    // further down to have stayed at 1.0.
    EXPECT_TRUE(view.OnMouseWheel(0, 120, CPoint(200, 150), false));
    view.OnScroll(true, SB_PAGERIGHT, 0);
    EXPECT_FALSE(view.OnLButtonDblClk(0, CPoint(5, 290)));
    EXPECT_EQ(view.GetZoom(), 1.0);
    EXPECT_EQ(view.GetHistory().GetCount(), 0);
    const double none[2] = {DBL_MAX, DBL_MAX};
    view.InsertProbe(none, false);
    EXPECT_TRUE(probes.empty());
}

TEST(SectionStatusTextTest, LongTextsKeepTheTypeAndTheNamesTailIn127Characters)
{
    const CString type = "Block";
    EXPECT_EQ(CSectionInput::FormatComponentText(type, "Fan-1"), "[Block] Fan-1");
    // A long name: its last characters behind "...".
    CString name;
    for (int i = 0; i < 190; ++i)
        name += static_cast<char>('a' + i % 26);
    const CString text = CSectionInput::FormatComponentText(type, name);
    // "[Block] " takes 8 characters and the dots 3, which leaves 116 for the end of the name.
    EXPECT_EQ(text.GetLength(), 127);
    EXPECT_EQ(text.Left(11), "[Block] ...");
    EXPECT_EQ(text.Right(20), name.Right(20));
    // Exactly at the limit nothing changes.
    const CString fits = name.Left(127 - 8);
    EXPECT_EQ(CSectionInput::FormatComponentText(type, fits), "[Block] " + fits);
    // A type so long that the name cannot make room: the text is cut and ends in "...".
    CString longType;
    for (int i = 0; i < 150; ++i)
        longType += 'T';
    // The type with its brackets and space already takes 153 characters. The name is lost
    // altogether, and the first 124 characters are kept in front of the dots.
    const CString cut = CSectionInput::FormatComponentText(longType, "Fan");
    EXPECT_EQ(cut.GetLength(), 127);
    EXPECT_EQ(cut.Right(3), "...");
    EXPECT_EQ(cut.Left(5), "[TTTT");
}

} // namespace
