// Tests of the main frame's handling of the floating frames without a display: first places
// from an empty profile, saved places coming back, frames whose window cannot be made, Reset
// All, Minimize and Restore All, Ctrl+Tab, the window list's commands and the stacking rules
// when the program becomes active or inactive.
#include "viewer/mainframe/CMainFrame.h"

#include "viewer/mainframe/CFloatingFrame.h"
#include "viewer/mainframe/FramePlacement.h"
#include "viewer/mainframe/IViewerFrameHost.h"

#include "tests/viewer/mainframe/FloatingWindowsForTests.h"

#include "viewer/settings/CFrameLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace
{

// The toolkit's side without a display: each frame gets a recorded window; the main frame's
// place and the calls on it are kept; the bars have fixed sizes.
class CHeadlessViewerHost : public IViewerFrameHost
{
public:
    // Bars, panes and the main frame live as plain records in this class, so creating a part has
    // nothing to do but succeed. A false here would be a failed start, which these tests do not
    // cover.
    bool CreatePart(EMainFramePart) override { return true; }
    IFloatingFrameWindow* CreateFloatingWindow(CFloatingFrame& frame, const CString& title) override
    {
        // The failure is good for one call: the flag clears itself before the null return, so a
        // test can ask for a failed frame and then create the next one normally without resetting
        // anything.
        if (m_failNext)
        {
            m_failNext = false;
            return nullptr;
        }
        // The frame's address is the key, and the host owns the window while the caller gets a
        // bare pointer. That pointer, and any reference to its m_calls, dies when
        // DestroyFloatingWindow erases the entry.
        auto& window = m_windows[&frame];
        // The fixed document name in front lets tests see the full title: a frame titled "3D" gets
        // the window title "a.plt - 3D".
        window = std::make_unique<CRecordedFrameWindow>(CString("a.plt - ") + title);
        return window.get();
    }
    void DestroyFloatingWindow(CFloatingFrame& frame) override { m_windows.erase(&frame); }
    void HideFloatingWindows() override { m_mainCalls.push_back("hide frames"); }
    CRect GetMainFrameRect() const override { return m_mainRect; }
    // Only the corner changes. Moving the 600 x 90 main frame to (1, 1) gives (1, 1, 601, 91), and
    // the frames lined up below it depend on that bottom edge.
    void MoveMainFrame(CPoint topLeft) override { m_mainRect = CRect(topLeft, m_mainRect.Size()); }
    void ActivateMainFrame() override { m_mainCalls.push_back("activate"); }
    void RaiseMainFrame() override { m_mainCalls.push_back("raise"); }
    void SetMainFrameTopmost() override { m_mainCalls.push_back("topmost"); }
    void SendMainFrameToBottom() override { m_mainCalls.push_back("bottom"); }
    // One screen with its corner at the origin. The saved rectangles that begin at x = 3000 count
    // as unreachable because they lie outside it.
    std::vector<CRect> GetScreens() const override { return {CRect(CPoint(0, 0), kTestScreen)}; }
    std::optional<CSize> GetBarSize(EDialogBar bar) const override
    {
        // No size comes back in two different cases: the bar does not exist at all, or it exists
        // but has not been made yet. HasBar tells them apart, since it looks at m_missing only.
        if (m_missing.count(bar) || (m_barsMadeWhenNeeded && !m_barsMade.count(bar)))
            return std::nullopt;
        return CSize(200, 100);
    }
    // Unlike GetBarSize, this makes the bar first, so m_barsMade records which bars the main frame
    // had to measure. A missing bar is not made and still yields no size.
    std::optional<CSize> NeedBarSize(EDialogBar bar) override
    {
        if (!m_missing.count(bar))
            m_barsMade.insert(bar);
        return GetBarSize(bar);
    }
    bool HasBar(EDialogBar bar) const override { return !m_missing.count(bar); }
    // Just the last place per bar is kept, and a bar that was never moved has no entry. Tests rely
    // on this: they clear the map, act, and read its keys as the set of bars that were moved.
    void MoveBar(EDialogBar bar, CPoint topLeft) override { m_barPlaces[bar] = topLeft; }
    void ShowBar(EDialogBar bar, bool show) override
    {
        // Showing a bar makes it, as measuring does, so a shown bar also turns up in m_barsMade.
        // Hiding a bar makes nothing.
        if (show && !m_missing.count(bar))
            m_barsMade.insert(bar);
        m_barsShown[bar] = show;
        if (m_log)
            m_log->push_back(std::string(show ? "show " : "hide ") + kBarNames[int(bar)]);
    }
    bool IsBarShown(EDialogBar bar) const override
    {
        // A bar that was neither shown nor hidden has no entry and counts as hidden. Using find
        // keeps this const query from adding one.
        const auto found = m_barsShown.find(bar);
        return found != m_barsShown.end() && found->second;
    }
    void FocusBar(EDialogBar bar) override
    {
        m_mainCalls.push_back(std::string("focus ") + kBarNames[int(bar)]);
    }
    void FocusMainFrame() override { m_mainCalls.push_back("focus main"); }
    // The count check comes first because at() throws for a pane that has not been set; such a
    // pane counts as hidden.
    bool IsPaneShown(UINT id) const override { return m_panes.count(id) && m_panes.at(id); }
    void ShowPane(UINT id, bool show) override { m_panes[id] = show; }
    void PressToolButton(UINT, bool) override {}
    bool RunUnitsSetup() override { return false; }
    void SaveUnitsTable() override {}
    void PostFrameCommand(UINT) override {}

    // Indexed by the numeric value of EDialogBar, so the order must follow the enumerators, and a
    // new bar needs its name at the matching position.
    static constexpr const char* kBarNames[] = {"info",  "section", "transient",
                                                "probe", "visual",  "measure"};

    // Null for a frame without a window, for instance after it was destroyed. The tests
    // dereference the result directly, so they must call this only for frames whose creation
    // succeeded.
    CRecordedFrameWindow* Window(const CFloatingFrame* frame) const
    {
        const auto found = m_windows.find(frame);
        return found == m_windows.end() ? nullptr : found->second.get();
    }

    bool m_failNext = false;
    // Left, top, right, bottom: a frame of 600 x 90. The expected first places follow from it, as
    // the 3-D frame's corner (100, 140) is this rectangle's lower left corner.
    CRect m_mainRect{100, 50, 700, 140};
    std::vector<std::string> m_mainCalls;
    std::map<EDialogBar, CPoint> m_barPlaces;
    std::map<EDialogBar, bool> m_barsShown;
    std::set<EDialogBar> m_missing;
    /// Bars made only when first shown or measured: until then they are there without a size.
    bool m_barsMadeWhenNeeded = false;
    // Filled by NeedBarSize and ShowBar even when m_barsMadeWhenNeeded is off; in that case it has
    // no effect on the sizes reported.
    std::set<EDialogBar> m_barsMade;
    std::map<UINT, bool> m_panes;
    /// Where shown and hidden bars are logged, when set.
    std::vector<std::string>* m_log = nullptr;

private:
    std::map<const CFloatingFrame*, std::unique_ptr<CRecordedFrameWindow>> m_windows;
};

// The main frame holds on to the host and the layout, so both are declared before it: members are
// built in this order and destroyed in reverse, which keeps them alive for as long as the main
// frame. Reordering them would hand it objects not yet constructed.
struct TViewer
{
    CHeadlessViewerHost host;
    CFrameLayout layout;
    CMainFrame frame{host, layout};

    // Needs a frame that still has a window, because the lookup is not checked for null.
    CRect RectOf(const CFloatingFrame* f) const { return host.Window(f)->GetWindowRect(); }
};

// Fills a placement as a saved profile would. The tests use state 0 for normal, 1 for maximised, 2
// for minimised and -1 for a placement that was never set.
void SetPlacement(CWndPlacement& placement, int state, const CRect& rect)
{
    placement.m_state = state;
    placement.m_left = rect.left;
    placement.m_top = rect.top;
    placement.m_right = rect.right;
    placement.m_bottom = rect.bottom;
}

TEST(CMainFrameTest, AnEmptyProfilePutsFramesBelowAndBesideTheMainFrame)
{
    TViewer viewer;
    CFloatingFrame* model = viewer.frame.CreateModelFrame();
    CFloatingFrame* section = viewer.frame.CreateSectionFrame();
    CFloatingFrame* palette = viewer.frame.CreatePaletteFrame();
    CFloatingFrame* objects = viewer.frame.CreateObjectsManagerFrame();
    CFloatingFrame* xy = viewer.frame.CreateXyPlotFrame();
    ASSERT_TRUE(model && section && palette && objects && xy);

    // The row can be followed by its widths. The 3-D frame starts at the main frame's left and
    // bottom, (100, 140), and is 465 wide, so the section frame starts at 565 and the palette at
    // 1030. The palette is smaller, 134 x 400, which gives its right edge 1164 and bottom 540.
    EXPECT_EQ(viewer.RectOf(model), CRect(100, 140, 565, 964));
    EXPECT_EQ(viewer.RectOf(section), CRect(565, 140, 1030, 964));
    EXPECT_EQ(viewer.RectOf(palette), CRect(1030, 140, 1164, 540));
    // The objects manager and the XY plot do not join the row; both get the same rectangle, also
    // 465 x 824. It does not depend on the main frame's position, as Reset All yields it again
    // after moving the main frame.
    EXPECT_EQ(viewer.RectOf(objects), CRect(407, 100, 872, 924));
    EXPECT_EQ(viewer.RectOf(xy), CRect(407, 100, 872, 924));
    EXPECT_EQ(viewer.host.Window(model)->GetWindowTitle(), "a.plt - 3D");

    // Only the palette and the objects manager stay above other programs' windows.
    for (const CFloatingFrame* f : {model, section, palette, objects, xy})
    {
        const std::vector<std::string>& calls = viewer.host.Window(f)->m_calls;
        // Exactly one call is expected, not at least one, so making a window topmost twice fails
        // as well.
        const bool topmost = f == palette || f == objects;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "topmost"), topmost ? 1 : 0);
    }
    // The bars beside the new palette, and the bars the frames bring up.
    EXPECT_EQ(viewer.host.m_barPlaces[EDialogBar::Probe], CPoint(1033, 546));
    // The column starts 12 right of the palette's right edge and 6 below its top: 1164 + 12 = 1176
    // and 140 + 6 = 146. Each further row is one bar height plus a gap of 10 lower, hence 256 and
    // 366.
    EXPECT_EQ(viewer.host.m_barPlaces[EDialogBar::Section], CPoint(1176, 146));
    EXPECT_EQ(viewer.host.m_barPlaces[EDialogBar::Visual], CPoint(1176, 256));
    EXPECT_EQ(viewer.host.m_barPlaces[EDialogBar::Transient], CPoint(1176, 366));
    // Reading a bar that was never shown through operator[] inserts false, so the check fails
    // normally instead of throwing.
    EXPECT_TRUE(viewer.host.m_barsShown[EDialogBar::Visual]);
    EXPECT_TRUE(viewer.host.m_barsShown[EDialogBar::Probe]);
    EXPECT_TRUE(viewer.host.m_barsShown[EDialogBar::Section]);
}

TEST(CMainFrameTest, BarsWithoutAPlaceOfTheirOwnGoBesideAPaletteWithOne)
{
    // The palette keeps its place (600, 300); beside it the probe bar goes below, the others in
    // a column to its right (the bars are 200 x 100).
    const CRect palette(600, 300, 734, 700);
    // From the palette (600, 300, 734, 700): the probe bar is at 600 + 3 and 700 + 6, the column
    // at 734 + 12 = 746, with rows at 300 + 6 = 306, then 416 and 526.
    const std::map<EDialogBar, CPoint> beside = {{EDialogBar::Probe, CPoint(603, 706)},
                                                 {EDialogBar::Section, CPoint(746, 306)},
                                                 {EDialogBar::Visual, CPoint(746, 416)},
                                                 {EDialogBar::Transient, CPoint(746, 526)}};
    struct TCase
    {
        const char* name;
        bool sectionBarKept; // the profile keeps a rectangle for the section bar
        bool paletteFirst;   // the palette comes up before the 3-D and section frames
        // The bars the main frame is expected to position. One with a rectangle in the profile
        // must be absent, and yet it does not close the gap: the bars below it keep their rows.
        std::set<EDialogBar> moved;
    };
    const TCase cases[] = {
        {"none kept, palette last",
         false,
         false,
         {EDialogBar::Probe, EDialogBar::Section, EDialogBar::Visual, EDialogBar::Transient}},
        {"none kept, palette first",
         false,
         true,
         {EDialogBar::Probe, EDialogBar::Section, EDialogBar::Visual, EDialogBar::Transient}},
        {"the section bar's kept",
         true,
         false,
         {EDialogBar::Probe, EDialogBar::Visual, EDialogBar::Transient}},
        {"the section bar's kept, palette first",
         true,
         true,
         {EDialogBar::Probe, EDialogBar::Visual, EDialogBar::Transient}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TViewer viewer;
        // A normal state with a real rectangle makes the palette come back at this place instead
        // of joining the row of fresh frames.
        SetPlacement(*viewer.layout.GetPaletteFramePlacement(), 0, palette);
        if (c.sectionBarKept)
            SetPlacement(*viewer.layout.GetSectionInfoBarPlacement(), 0, CRect(5, 5, 205, 105));
        // Both orders must end in the same places: the frames that bring up bars may come before
        // there is a palette to place them by, or after it.
        if (c.paletteFirst)
        {
            ASSERT_TRUE(viewer.frame.CreatePaletteFrame());
        }
        ASSERT_TRUE(viewer.frame.CreateModelFrame());
        ASSERT_TRUE(viewer.frame.CreateSectionFrame());
        if (!c.paletteFirst)
        {
            ASSERT_TRUE(viewer.frame.CreatePaletteFrame());
        }
        std::set<EDialogBar> moved;
        for (const auto& [bar, place] : viewer.host.m_barPlaces)
        {
            moved.insert(bar);
            // A bar outside the table would make at() throw, which fails the test too.
            EXPECT_EQ(place, beside.at(bar)) << int(bar);
        }
        EXPECT_EQ(moved, c.moved);
        EXPECT_TRUE(viewer.host.m_barsShown[EDialogBar::Section]);

        // A shown bar stays where the user has put it when the next section frame comes up.
        viewer.host.m_barPlaces.clear();
        // The map was cleared just before, so a single entry afterwards would mean that the second
        // section frame had moved a bar already on show.
        ASSERT_TRUE(viewer.frame.CreateSectionFrame());
        EXPECT_TRUE(viewer.host.m_barPlaces.empty());
        // Shown again after hiding, a bar without a place kept goes beside the palette again.
        viewer.host.m_barsShown[EDialogBar::Probe] = false;
        // The probe bar was marked hidden directly in the host's record, without a call to the
        // main frame. Bringing up a section frame shows the bar again, and that is when it is
        // placed.
        ASSERT_TRUE(viewer.frame.CreateSectionFrame());
        EXPECT_EQ(viewer.host.m_barPlaces.count(EDialogBar::Probe), 1u);
    }
}

TEST(CMainFrameTest, BarsMadeWhenFirstNeededAreMeasuredOnlyToPlaceTheBarsBelowThem)
{
    // A palette with a place of its own puts each bar without one beside it: the probe bar
    // below, the others in a column whose rows need the heights of the bars above. Bars made
    // when first needed go where bars made at start would go, and only those whose height
    // places another bar are made for it.
    const CRect palette(600, 300, 734, 700);
    const struct
    {
        const char* name;
        std::set<EDialogBar> missing;
        // A height matters only if some bar stands below. With four bars, the section bar's height
        // places the visualization bar and both heights place the time-step bar, whose own height
        // places nothing. Without the time-step bar the visualization bar is no longer measured,
        // and the probe bar hangs from the palette's bottom edge, so it needs no measuring in any
        // case.
        std::set<EDialogBar> made;
    } cases[] = {
        {"every bar", {}, {EDialogBar::Section, EDialogBar::Visual}},
        {"no time-step bar", {EDialogBar::Transient}, {EDialogBar::Section}},
        {"no visualization or time-step bar", {EDialogBar::Visual, EDialogBar::Transient}, {}},
        {"no section bar", {EDialogBar::Section}, {EDialogBar::Visual}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TViewer viewer;
        // Has to be set before any frame is created; otherwise GetBarSize would report sizes at
        // once and the test could not tell which bars were needed.
        viewer.host.m_barsMadeWhenNeeded = true;
        viewer.host.m_missing = c.missing;
        SetPlacement(*viewer.layout.GetPaletteFramePlacement(), 0, palette);
        // Only the palette is created, because the 3-D and section frames show bars, and ShowBar
        // would add those to m_barsMade and blur the count of measured bars.
        ASSERT_TRUE(viewer.frame.CreatePaletteFrame());
        EXPECT_EQ(viewer.host.m_barsMade, c.made);

        // The expected places come from PlaceBarsBesidePalette with the sizes of all existing bars
        // known up front. Equal results prove that leaving some bars unmade does not shift the
        // others.
        TPaletteBars made;
        const auto size = [&c](EDialogBar bar)
        { return c.missing.count(bar) ? std::optional<CSize>() : CSize(200, 100); };
        made.probe = size(EDialogBar::Probe);
        made.section = size(EDialogBar::Section);
        made.visual = size(EDialogBar::Visual);
        made.transient = size(EDialogBar::Transient);
        const TPaletteBarPlaces places = PlaceBarsBesidePalette(palette, made, kTestScreen.cx);
        std::map<EDialogBar, CPoint> expected;
        for (const auto& [bar, place] : {std::pair{EDialogBar::Probe, places.probe},
                                         std::pair{EDialogBar::Section, places.section},
                                         std::pair{EDialogBar::Visual, places.visual},
                                         std::pair{EDialogBar::Transient, places.transient}})
            if (place)
                expected[bar] = *place;
        // Whole maps are compared, so a move of a bar that has no expected place fails just as a
        // wrong place does.
        EXPECT_EQ(viewer.host.m_barPlaces, expected);
    }

    // Shown later while the palette is up, a bar without a place of its own goes beside it;
    // only the bars above it in the column are made to measure.
    const struct
    {
        EDialogBar shown;
        CPoint place;
        // Includes the bar itself, since showing it makes it. For the visualization bar the
        // section bar is needed as well: its row is 306 + 100 + 10 = 416.
        std::set<EDialogBar> made;
    } shown[] = {
        {EDialogBar::Probe, CPoint(603, 706), {EDialogBar::Probe}},
        {EDialogBar::Section, CPoint(746, 306), {EDialogBar::Section}},
        {EDialogBar::Visual, CPoint(746, 416), {EDialogBar::Section, EDialogBar::Visual}},
    };
    for (const auto& c : shown)
    {
        SCOPED_TRACE(int(c.shown));
        TViewer viewer;
        viewer.host.m_barsMadeWhenNeeded = true;
        SetPlacement(*viewer.layout.GetPaletteFramePlacement(), 0, palette);
        ASSERT_TRUE(viewer.frame.CreatePaletteFrame());
        // Creating the palette has already measured the section and visualization bars. Forgetting
        // that makes GetBarSize answer with no size again, so the bars counted below are those
        // needed for this one showing.
        viewer.host.m_barsMade.clear();
        viewer.host.m_barPlaces.clear();
        if (c.shown == EDialogBar::Probe)
            viewer.frame.ShowProbeBar(true);
        else if (c.shown == EDialogBar::Visual)
            viewer.frame.ShowVisualBar(true);
        else
            (void)viewer.frame.OnCommand(kSectionBarCommand);
        EXPECT_EQ(viewer.host.m_barsMade, c.made);
        EXPECT_EQ(viewer.host.m_barPlaces, (std::map<EDialogBar, CPoint>{{c.shown, c.place}}));
    }
}

TEST(CMainFrameTest, TheMainFrameStartsAtItsSavedCornerOrAtOneOne)
{
    const struct
    {
        const char* what;
        int state;
        CRect rect;
        // The corner to start at, or empty when the main frame should not choose one. An unusable
        // rectangle is not the same as an empty answer: it leads to (1, 1).
        std::optional<CPoint> expected;
    } cases[] = {
        {"unset", -1, {-1, -1, -1, -1}, CPoint(1, 1)},
        {"normal", 0, {300, 200, 900, 290}, CPoint(300, 200)},
        // The toolkit's own place for the others.
        {"maximised", 1, {300, 200, 900, 290}, std::nullopt},
        {"minimised", 2, {300, 200, 900, 290}, std::nullopt},
        {"off every screen", 0, {3000, 200, 3600, 290}, CPoint(1, 1)},
        {"zero size", 0, {300, 200, 300, 290}, CPoint(1, 1)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TViewer viewer;
        SetPlacement(*viewer.layout.GetMainFramePlacement(), c.state, c.rect);
        // Asked before the window exists, so the result is a position for creating it; the host's
        // own rectangle plays no part.
        EXPECT_EQ(viewer.frame.PreCreateWindow(), c.expected);
    }
}

TEST(CMainFrameTest, SavedPlacesComeBackAndUnreachableOnesStartAfresh)
{
    const struct
    {
        const char* what;
        int state;
        CRect rect;
        // The first call recorded on the new window. It tells a restored place ("place normal" or
        // "place maximized") from a fresh one, which is merely shown.
        std::string call;
        CRect expected;
    } cases[] = {
        {"normal", 0, {20, 30, 420, 630}, "place normal", {20, 30, 420, 630}},
        {"minimised comes back normal", 2, {20, 30, 420, 630}, "place normal", {20, 30, 420, 630}},
        {"maximised", 1, {20, 30, 420, 630}, "place maximized", {20, 30, 420, 630}},
        {"off the screen", 0, {3000, 30, 3400, 630}, "show", {100, 140, 565, 964}},
        {"zero size", 0, {20, 30, 20, 630}, "show", {100, 140, 565, 964}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TViewer viewer;
        SetPlacement(*viewer.layout.GetModelFramePlacement(), c.state, c.rect);
        CFloatingFrame* model = viewer.frame.CreateModelFrame();
        ASSERT_NE(model, nullptr);
        const CRecordedFrameWindow* window = viewer.host.Window(model);
        // The first call is compared because others may follow it while the frame is being set up;
        // how the window first appears is what matters here.
        EXPECT_EQ(window->m_calls.front(), c.call);
        EXPECT_EQ(window->GetWindowRect(), c.expected);
        EXPECT_FALSE(window->IsMinimized());
    }
}

TEST(CMainFrameTest, AFrameWhoseWindowCannotBeMadeLeavesNoTrace)
{
    TViewer viewer;
    CFloatingFrame* first = viewer.frame.CreateSectionFrame();
    viewer.host.m_failNext = true;
    EXPECT_EQ(viewer.frame.CreateSectionFrame(), nullptr);
    // The failed frame must be gone from both lists. One left behind would have no window, and
    // commands that walk the frames would reach it.
    EXPECT_EQ(viewer.frame.GetFrames().GetCreationOrder(), (std::vector<CFloatingFrame*>{first}));
    EXPECT_EQ(viewer.frame.GetFrames().GetZOrder(), (std::vector<CFloatingFrame*>{first}));
    // Its section placement went back to the pool: the next frame takes it.
    EXPECT_EQ(viewer.layout.GetSectionFramePlacementCount(), 2);
    // The count is 2 before and after: the failed attempt added the second placement and gave it
    // back, so this frame reuses it. Had it leaked, the count would now be 3.
    CFloatingFrame* next = viewer.frame.CreateSectionFrame();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(viewer.layout.GetSectionFramePlacementCount(), 2);
    // The visualization bar comes up even when the 3-D frame fails.
    viewer.host.m_failNext = true;
    EXPECT_EQ(viewer.frame.CreateModelFrame(), nullptr);
    EXPECT_TRUE(viewer.host.m_barsShown[EDialogBar::Visual]);
}

TEST(CMainFrameTest, ResetAllLinesTheFramesUpAgainAndMakesThePalette)
{
    for (const bool withPalette : {false, true})
    {
        SCOPED_TRACE(withPalette);
        TViewer viewer;
        CFloatingFrame* model = viewer.frame.CreateModelFrame();
        CFloatingFrame* objects = viewer.frame.CreateObjectsManagerFrame();
        if (withPalette)
            viewer.frame.CreatePaletteFrame();
        // The window is moved and minimised behind the main frame's back, as a user would do it,
        // so Reset All has real work: it must restore the window before its new rectangle means
        // anything.
        viewer.host.Window(model)->m_rect = CRect(500, 500, 600, 600);
        viewer.host.Window(model)->m_minimized = true;
        viewer.host.m_barPlaces.clear();

        viewer.frame.ResetAll();
        const std::vector<CFloatingFrame*>& created = viewer.frame.GetFrames().GetCreationOrder();
        // Three frames in both rounds, with the palette last: it was either created third above or
        // added by Reset All itself.
        ASSERT_EQ(created.size(), 3u);
        CFloatingFrame* palette = created[2];
        EXPECT_EQ(palette->GetKind(), EFloatingFrameKind::Palette);
        EXPECT_EQ(viewer.host.m_mainRect, CRect(1, 1, 601, 91));
        EXPECT_FALSE(viewer.host.Window(model)->IsMinimized());
        // Directly below the moved main frame: left 1, top 91, and the usual 465 x 824 gives 466
        // and 915.
        EXPECT_EQ(viewer.RectOf(model), CRect(1, 91, 466, 915));
        EXPECT_EQ(viewer.RectOf(objects), CRect(407, 100, 872, 924));
        // Beside the objects manager, the frame before it.
        EXPECT_EQ(viewer.RectOf(palette), CRect(872, 100, 1006, 500));
        // The bars follow the palette's new rectangle (872, 100, 1006, 500): 872 + 3 and 500 + 6
        // for the probe bar, 1006 + 12 and 100 + 6 for the section bar.
        EXPECT_EQ(viewer.host.m_barPlaces[EDialogBar::Probe], CPoint(875, 506));
        EXPECT_EQ(viewer.host.m_barPlaces[EDialogBar::Section], CPoint(1018, 106));
    }
}

TEST(CMainFrameTest, ResetAllNearTheRightEdgeMovesOnlyTheProbeBar)
{
    // Frames of 465 pixels from x = 1: the palette comes third at 931 with room to its right,
    // or fourth at 1396, where the bars' column would start past the screen's edge.
    for (const int sections : {1, 2})
    {
        SCOPED_TRACE(sections);
        TViewer viewer;
        viewer.frame.CreateModelFrame();
        for (int i = 0; i < sections; ++i)
            viewer.frame.CreateSectionFrame();
        viewer.host.m_barPlaces.clear();
        viewer.frame.ResetAll();
        // No palette was created above, so Reset All adds it and it is the last in creation order.
        const CFloatingFrame* palette = viewer.frame.GetFrames().GetCreationOrder().back();
        // Each frame before it takes 465 pixels: 1 + 2 x 465 = 931 and 1 + 3 x 465 = 1396. The
        // column would start at 931 + 134 + 12 = 1077 in the first case and at 1542 in the second.
        EXPECT_EQ(viewer.RectOf(palette).left, sections == 1 ? 931 : 1396);
        EXPECT_EQ(viewer.host.m_barPlaces.size(), sections == 1 ? 4u : 1u);
        EXPECT_EQ(viewer.host.m_barPlaces.count(EDialogBar::Probe), 1u);
    }
}

TEST(CMainFrameTest, CtrlTabActivatesAndRestoresAndClosingTheReachedFrameGoesHome)
{
    TViewer viewer;
    CFloatingFrame* model = viewer.frame.CreateModelFrame();
    CFloatingFrame* section = viewer.frame.CreateSectionFrame();
    viewer.host.Window(section)->m_minimized = true;
    // With no frame reached yet, the first step goes to the first frame created.
    viewer.frame.CycleFrames(true);
    EXPECT_EQ(viewer.host.Window(model)->m_calls.back(), "activate");
    // The recorded window only notes "activate" and sends nothing back, so the test delivers the
    // notification that a real window would cause. The next step continues from there.
    viewer.frame.OnFloatingFrameActivated(model);
    viewer.frame.CycleFrames(true);
    const std::vector<std::string>& calls = viewer.host.Window(section)->m_calls;
    // Guards the subtraction below, since size() - 2 would wrap around for a shorter list.
    ASSERT_GE(calls.size(), 2u);
    // Restore has to come before activate, so that the frame is visible again by the time it gets
    // the activation.
    EXPECT_EQ(calls[calls.size() - 2], "restore");
    EXPECT_EQ(calls.back(), "activate");
    viewer.frame.OnFloatingFrameActivated(section);

    viewer.host.m_mainCalls.clear();
    // Destroys the window that calls refers to, so that reference must not be used from here on.
    viewer.frame.DestroyFloatingFrame(section);
    EXPECT_EQ(viewer.host.m_mainCalls, (std::vector<std::string>{"activate"}));
    // -1 stands for no frame reached, the state in which closing the 3-D frame below does not
    // activate the main frame.
    EXPECT_EQ(viewer.frame.GetFrames().GetCycleIndex(), -1);
    // Closing another frame leaves the activation alone.
    viewer.host.m_mainCalls.clear();
    viewer.frame.DestroyFloatingFrame(model);
    EXPECT_TRUE(viewer.host.m_mainCalls.empty());
}

TEST(CMainFrameTest, WindowCommandsActivateTheirWindowOrDoNothing)
{
    TViewer viewer;
    CFloatingFrame* model = viewer.frame.CreateModelFrame();
    CFloatingFrame* section = viewer.frame.CreateSectionFrame();
    EXPECT_TRUE(viewer.frame.OnWindowCommand(33085));
    EXPECT_EQ(viewer.host.Window(section)->m_calls.back(), "activate");
    // Two ids lead to the main frame, 33083 and 33095, which is why two activations are expected.
    EXPECT_TRUE(viewer.frame.OnWindowCommand(33083));
    EXPECT_TRUE(viewer.frame.OnWindowCommand(33095));
    EXPECT_EQ(viewer.host.m_mainCalls, (std::vector<std::string>{"activate", "activate"}));
    // The 3-D frame is gone: its command is swallowed.
    viewer.frame.DestroyFloatingFrame(model);
    viewer.host.m_mainCalls.clear();
    // The return value says that the id belongs to the window list, not that a window was
    // activated. It is true here although nothing happens, while 33096 is refused and left to
    // other handlers.
    EXPECT_TRUE(viewer.frame.OnWindowCommand(33085));
    EXPECT_TRUE(viewer.host.m_mainCalls.empty());
    EXPECT_FALSE(viewer.frame.OnWindowCommand(33096));
}

TEST(CMainFrameTest, MinimizeAllAndRestoreAllKeepTheZOrder)
{
    TViewer viewer;
    CFloatingFrame* model = viewer.frame.CreateModelFrame();
    CFloatingFrame* section = viewer.frame.CreateSectionFrame();
    CFloatingFrame* palette = viewer.frame.CreatePaletteFrame();
    // Activating the frame created first makes the z-order differ from the creation order, so the
    // comparison after Restore All could not pass by luck with creation order.
    viewer.frame.OnFloatingFrameActivated(model);
    const std::vector<CFloatingFrame*> order = viewer.frame.GetFrames().GetZOrder();

    viewer.frame.MinimizeAll();
    for (const CFloatingFrame* f : {model, section, palette})
        EXPECT_TRUE(viewer.host.Window(f)->IsMinimized());
    // The main frame is activated after the frames are minimised, so the program keeps an active
    // window.
    EXPECT_EQ(viewer.host.m_mainCalls.back(), "activate");
    EXPECT_TRUE(viewer.frame.GetFrames().CanRestoreAll());
    EXPECT_FALSE(viewer.frame.GetFrames().CanMinimizeAll());

    // Restoring raises the windows last first; the z-order is as it was.
    viewer.frame.RestoreAll();
    for (const CFloatingFrame* f : {model, section, palette})
        EXPECT_FALSE(viewer.host.Window(f)->IsMinimized());
    // Raising windows changes the z-order by itself, so comparing with the copy taken before
    // Minimize All shows that both steps together leave it unchanged.
    EXPECT_EQ(viewer.frame.GetFrames().GetZOrder(), order);
    EXPECT_EQ(viewer.host.m_mainCalls.back(), "activate");
    EXPECT_FALSE(viewer.frame.GetFrames().CanRestoreAll());
}

TEST(CMainFrameTest, WhileInactiveOnlyThePaletteAndObjectsManagerStayOnTop)
{
    TViewer viewer;
    CFloatingFrame* model = viewer.frame.CreateModelFrame();
    CFloatingFrame* palette = viewer.frame.CreatePaletteFrame();
    CFloatingFrame* objects = viewer.frame.CreateObjectsManagerFrame();
    CFloatingFrame* xy = viewer.frame.CreateXyPlotFrame();
    // Creation leaves calls of its own, "topmost" among them for the palette and the objects
    // manager. Clearing them lets the lists below be compared exactly.
    for (const CFloatingFrame* f : {model, palette, objects, xy})
        viewer.host.Window(f)->m_calls.clear();

    viewer.frame.OnActivateApp(false);
    EXPECT_EQ(viewer.host.m_mainCalls, (std::vector<std::string>{"bottom"}));
    for (const CFloatingFrame* f : {model, xy})
        EXPECT_EQ(viewer.host.Window(f)->m_calls, (std::vector<std::string>{"bottom"}));
    for (const CFloatingFrame* f : {palette, objects})
        EXPECT_TRUE(viewer.host.Window(f)->m_calls.empty());

    for (const CFloatingFrame* f : {model, palette, objects, xy})
        viewer.host.Window(f)->m_calls.clear();
    viewer.host.m_mainCalls.clear();
    // The two directions are not mirror images: going inactive sends the ordinary frames down,
    // while coming back only makes the main frame, the palette and the objects manager topmost.
    // The ordinary frames wait for the next activation of the main frame.
    viewer.frame.OnActivateApp(true);
    EXPECT_EQ(viewer.host.m_mainCalls, (std::vector<std::string>{"topmost"}));
    for (const CFloatingFrame* f : {palette, objects})
        EXPECT_EQ(viewer.host.Window(f)->m_calls, (std::vector<std::string>{"topmost"}));
    for (const CFloatingFrame* f : {model, xy})
        EXPECT_TRUE(viewer.host.Window(f)->m_calls.empty());

    // Becoming active makes the next activation of the main frame raise every frame, once.
    viewer.frame.OnMainFrameActivated();
    for (const CFloatingFrame* f : {model, palette, objects, xy})
        EXPECT_EQ(viewer.host.Window(f)->m_calls.back(), "raise");
    viewer.host.Window(model)->m_calls.clear();
    // The first activation used up the request to raise the frames. Without that, each click on
    // the main frame would pull the floating frames up again.
    viewer.frame.OnMainFrameActivated();
    EXPECT_TRUE(viewer.host.Window(model)->m_calls.empty());
}

TEST(CMainFrameTest, AMovedFrameKeepsItsPlacementAndRaisesTheMainFrame)
{
    TViewer viewer;
    CFloatingFrame* objects = viewer.frame.CreateObjectsManagerFrame();
    viewer.host.Window(objects)->m_rect = CRect(10, 20, 510, 620);
    viewer.host.Window(objects)->m_maximized = true;
    viewer.host.m_mainCalls.clear();
    // The window is changed first and reported afterwards, because the handler reads the rectangle
    // and state from the window itself.
    viewer.frame.OnFloatingFramePlaced(objects);
    EXPECT_EQ(viewer.host.m_mainCalls, (std::vector<std::string>{"raise"}));
    const CWndPlacement* placement = viewer.layout.GetObjectsManagerPlacement();
    // Maximised is saved as state 1 together with the window's rectangle, the same pair that
    // SavedPlacesComeBackAndUnreachableOnesStartAfresh restores as "place maximized".
    EXPECT_EQ(placement->m_state, 1);
    EXPECT_EQ(placement->m_left, 10);
    EXPECT_EQ(placement->m_bottom, 620);
}

TEST(CMainFrameTest, TitlesAndPromptsOfTheFrames)
{
    TViewer viewer;
    CFloatingFrame* model = viewer.frame.CreateModelFrame();
    CFloatingFrame* palette = viewer.frame.CreatePaletteFrame();
    // Replaces the title by one without a document name in front; UpdateTitles must leave it as it
    // is while it renames the 3-D frame.
    viewer.host.Window(palette)->m_title = "Palette";
    viewer.frame.UpdateTitles("b.plt");
    EXPECT_EQ(viewer.host.Window(model)->GetWindowTitle(), "b.plt - 3D");
    EXPECT_EQ(viewer.host.Window(palette)->GetWindowTitle(), "Palette");
    // An empty document name becomes "Untitled", so a title never begins with the bare separator.
    viewer.frame.UpdateTitles("");
    EXPECT_EQ(viewer.host.Window(model)->GetWindowTitle(), "Untitled - 3D");
    // The main frame and the two frames have the window list's prompt.
    for (const UINT id : {33083u, 33084u, 33085u})
        EXPECT_EQ(viewer.frame.GetMessageString(id), "Activates this window") << id;
    // 33086 would be a third frame, and there are two. 33095 has no prompt either, although
    // OnWindowCommand accepts it.
    for (const UINT id : {33082u, 33086u, 33095u})
        EXPECT_EQ(viewer.frame.GetMessageString(id), "") << id;
}

} // namespace
