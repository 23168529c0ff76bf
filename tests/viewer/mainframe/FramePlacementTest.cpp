// Tests of where the viewer's windows go: new frames with an empty profile, saved places no
// screen shows, the bars beside the palette, the main strip's size for every set of bars, and
// what a frame keeps of its window in its placement.
#include "viewer/mainframe/FramePlacement.h"

#include "viewer/mainframe/CFloatingFrame.h"

#include "tests/viewer/mainframe/FloatingWindowsForTests.h"

#include "viewer/settings/CFrameLayout.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// Only the first frame and the side-by-side kinds depend on the main frame. The first frame takes
// the main frame's left and bottom as its corner, the section and palette frames start at the
// previous frame's right edge and top, and the objects and XY plot frames are centred on the
// screen once any frame exists.
TEST(FramePlacementTest, NewFramesLineUpBelowAndBesideTheMainFrameOrSitCentred)
{
    const CRect mainFrame(1, 1, 500, 90);
    const CModelFrame model(kTestScreen);
    const CSectionFrame section(kTestScreen);
    const CPaletteFrame palette(kTestScreen);
    const quenvale::CObjectsManagerFrame objects(kTestScreen);
    const CXyPlotFrame xy(kTestScreen);
    // (1280 - 350) / 2 by 1024 - 200.
    EXPECT_EQ(model.GetDefaultSize(), CSize(465, 824));
    EXPECT_EQ(palette.GetDefaultSize(), CSize(134, 400));

    // A null previous rectangle marks the first frame. Its corner is (1, 90), and the size 465 by
    // 824 gives 1 + 465 = 466 and 90 + 824 = 914.
    const CRect first = FirstFrameRect(model, mainFrame, nullptr, kTestScreen);
    EXPECT_EQ(first, CRect(1, 90, 466, 914));
    const CRect second = FirstFrameRect(section, mainFrame, &first, kTestScreen);
    EXPECT_EQ(second, CRect(466, 90, 931, 914));
    EXPECT_EQ(FirstFrameRect(palette, mainFrame, &second, kTestScreen), CRect(931, 90, 1065, 490));
    // Centring rounds down: (1280 - 465) / 2 = 407 and (1024 - 824) / 2 = 100. The previous
    // frame's rectangle has no influence here.
    EXPECT_EQ(FirstFrameRect(objects, mainFrame, &second, kTestScreen), CRect(407, 100, 872, 924));
    EXPECT_EQ(FirstFrameRect(xy, mainFrame, &second, kTestScreen), CRect(407, 100, 872, 924));
    // Even a centred kind goes below the main frame when it is the first.
    EXPECT_EQ(FirstFrameRect(objects, mainFrame, nullptr, kTestScreen), CRect(1, 90, 466, 914));
}

// A place is forgotten when its rectangle is empty, inverted or meets no screen. Forgetting resets
// state and corners to -1 but leaves the splitter size alone. An unset place, with state -1,
// returns false because there is nothing to forget.
TEST(FramePlacementTest, PlacesNoScreenShowsAreForgotten)
{
    const CRect screens[] = {{0, 0, 1280, 1024}, {1280, 0, 2560, 1024}};
    const struct
    {
        const char* what;
        int state;
        CRect rect;
        bool forgotten;
    } cases[] = {
        {"unset", -1, {-1, -1, -1, -1}, false},
        {"normal on the first screen", 0, {10, 10, 400, 400}, false},
        {"minimised on the second screen", 2, {1300, 10, 1700, 400}, false},
        {"maximised, partly off the screens", 1, {-100, -100, 50, 50}, false},
        {"zero size", 0, {10, 10, 10, 400}, true},
        {"turned inside out", 0, {400, 400, 10, 10}, true},
        {"left of every screen", 0, {-900, 10, -100, 400}, true},
        {"below every screen", 2, {10, 1024, 400, 1400}, true},
    };
    // Touching is not enough to be reachable: a top of 1024 equals the screens' bottom edge, which
    // is exclusive, so that place is lost. The maximised one still covers 0 to 50 of the first
    // screen and stays.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CWndPlacement placement;
        placement.m_state = c.state;
        placement.m_left = c.rect.left;
        placement.m_top = c.rect.top;
        placement.m_right = c.rect.right;
        placement.m_bottom = c.rect.bottom;
        placement.m_splitterSize = 120;
        EXPECT_EQ(ForgetUnreachablePlacement(placement, screens), c.forgotten);
        EXPECT_EQ(placement.m_state, c.forgotten ? -1 : c.state);
        EXPECT_EQ(placement.m_left, c.forgotten ? -1 : c.rect.left);
        EXPECT_EQ(placement.m_splitterSize, 120);
    }
}

// The probe bar goes 3 right of the palette's left edge and 6 below its bottom. The others form a
// column 12 right of the palette, starting 6 below its top, with gaps of 10: 106 + 80 + 10 = 196,
// then 196 + 150 + 10 = 356.
TEST(FramePlacementTest, BarsGoUnderAndBesideThePalette)
{
    const CRect palette(900, 100, 1034, 500);
    TPaletteBars bars;
    bars.probe = CSize(300, 120);
    bars.section = CSize(200, 80);
    bars.visual = CSize(200, 150);
    bars.transient = CSize(200, 60);

    TPaletteBarPlaces expected;
    expected.probe = CPoint(903, 506);
    expected.section = CPoint(1046, 106);
    expected.visual = CPoint(1046, 196);
    expected.transient = CPoint(1046, 356);
    EXPECT_EQ(PlaceBarsBesidePalette(palette, bars, 1280), expected);

    // No room to the right: only the probe bar moves.
    TPaletteBarPlaces probeOnly;
    probeOnly.probe = expected.probe;
    // Room is judged by the column's left edge alone. At a screen width of 1046 the column would
    // start just off the screen, while at 1047 one visible pixel is enough, although the bars are
    // 200 wide.
    EXPECT_EQ(PlaceBarsBesidePalette(palette, bars, 1046), probeOnly);
    EXPECT_EQ(PlaceBarsBesidePalette(palette, bars, 1047), expected);

    // A bar without a window takes no room in the column.
    bars.visual.reset();
    expected.visual.reset();
    expected.transient = CPoint(1046, 196);
    EXPECT_EQ(PlaceBarsBesidePalette(palette, bars, 1280), expected);
}

TEST(FramePlacementTest, TheMainStripFitsEverySetOfShownBars)
{
    const CSize standard(420, 28);
    const CSize variables(610, 30);
    const CSize tools(250, 26);
    const int menu[] = {40, 50, 60};
    // The bits of `shown` choose the toolbars, so 0 to 7 gives each subset. For 5 with a status
    // bar, the first and third show: the width is 420 + 7 = 427 and the height 45 + 22 + 28 + 26 =
    // 121.
    for (int shown = 0; shown < 8; ++shown)
    {
        for (const int status : {0, 22})
        {
            SCOPED_TRACE(std::to_string(shown) + " status " + std::to_string(status));
            std::vector<CSize> toolbars;
            int width = 0;
            int height = status;
            for (int i = 0; i < 3; ++i)
            {
                if (!(shown & (1 << i)))
                    continue;
                const CSize bar = i == 0 ? standard : (i == 1 ? variables : tools);
                toolbars.push_back(bar);
                width = std::max(width, bar.cx);
                height += bar.cy;
            }
            // With no toolbar the menu sets the width: the item widths plus 19, the same number as
            // the menu height below.
            if (toolbars.empty())
                width = 40 + 50 + 60 + 19;
            TMainStripBars bars;
            bars.toolbars = toolbars;
            bars.statusHeight = status;
            bars.menuItemWidths = menu;
            bars.menuHeight = 19;
            bars.nonClientHeight = 45;
            EXPECT_EQ(MainStripSize(bars), CSize(width + 7, 45 + height));
        }
    }
}

// A frame works on the caller's placement through the pointer it is given, so StorePlacement
// changes the local `placement` directly. The splitter size reads as -1 without a placement, and
// also for a section frame whose placement holds 150.
TEST(FramePlacementTest, AFrameKeepsItsWindowsPlaceAndSplitter)
{
    CWndPlacement placement;
    placement.m_splitterSize = 150;
    quenvale::CObjectsManagerFrame objects(kTestScreen);
    objects.SetPlacement(&placement);
    EXPECT_EQ(objects.GetSplitterSize(), 150);
    CSectionFrame section(kTestScreen);
    section.SetPlacement(&placement);
    EXPECT_EQ(section.GetSplitterSize(), -1);
    objects.SetPlacement(nullptr);
    EXPECT_EQ(objects.GetSplitterSize(), -1);

    objects.SetPlacement(&placement);
    CRecordedFrameWindow window;
    objects.SetWindow(&window);
    const struct
    {
        bool minimized;
        bool maximized;
        int state;
    } cases[] = {{false, false, 0}, {true, false, 2}, {false, true, 1}};
    // The window's flags become the stored state: 0 normal, 2 minimised, 1 maximised. Fields are
    // set directly because the window's own methods would also log calls. The one placement is
    // reused, so each pass must overwrite the state of the pass before.
    for (const auto& c : cases)
    {
        window.m_rect = CRect(5, 6, 700, 800);
        window.m_minimized = c.minimized;
        window.m_maximized = c.maximized;
        objects.StorePlacement();
        EXPECT_EQ(placement.m_state, c.state);
        EXPECT_EQ(placement.m_right, 700);
        EXPECT_EQ(placement.m_bottom, 800);
    }
}

} // namespace
