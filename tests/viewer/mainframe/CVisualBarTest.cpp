// Tests of the visualization bar on the headless host over a channel of the shared writer: the
// rotation's step and axis, the rotation timer with a recorded 3-D view (no axis, reversed,
// hidden bar, no view), the sliders that write the settings and tell the document, the number
// slider's release, the type radios and a stored type out of range, and the animation and film
// buttons with and without a 3-D view.
#include "viewer/mainframe/bars/CVisualBar.h"

#include "viewer/mainframe/CMainFrame.h"
#include "viewer/mainframe/IViewerFrameHost.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/document/ChannelModel.h"

#include "viewer/document/CPlot3DDoc.h"
#include "viewer/document/IPlotSceneView.h"
#include "viewer/document/IPlotUpdateReceiver.h"

#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/settings/CFrameLayout.h"
#include "viewer/settings/CModelViewSettings.h"
#include "viewer/settings/CStreamtraceSettings.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CSliderCtrl.h"
#include "platform/window/CWndPeer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace
{

// Radians in one degree: the tables below give degrees, while the bar's steps and the view's
// angles are in radians.
constexpr double kDegree = std::numbers::pi / 180.0;

// The main frame's side: only the commands the bar queues are kept.
class CCommandHost : public IViewerFrameHost
{
public:
    bool CreatePart(EMainFramePart) override { return true; }
    IFloatingFrameWindow* CreateFloatingWindow(CFloatingFrame&, const CString&) override
    {
        return nullptr;
    }
    void DestroyFloatingWindow(CFloatingFrame&) override {}
    void HideFloatingWindows() override {}
    CRect GetMainFrameRect() const override { return CRect(0, 0, 600, 90); }
    void MoveMainFrame(CPoint) override {}
    void ActivateMainFrame() override {}
    void RaiseMainFrame() override {}
    void SetMainFrameTopmost() override {}
    void SendMainFrameToBottom() override {}
    std::vector<CRect> GetScreens() const override { return {CRect(0, 0, 1280, 1024)}; }
    std::optional<CSize> GetBarSize(EDialogBar) const override { return std::nullopt; }
    void MoveBar(EDialogBar, CPoint) override {}
    void ShowBar(EDialogBar, bool) override {}
    bool IsBarShown(EDialogBar) const override { return false; }
    void FocusBar(EDialogBar) override {}
    void FocusMainFrame() override {}
    bool IsPaneShown(UINT) const override { return false; }
    void ShowPane(UINT, bool) override {}
    void PressToolButton(UINT, bool) override {}
    bool RunUnitsSetup() override { return false; }
    void SaveUnitsTable() override {}
    // Commands are kept in order and not carried out, so a test sees just what the bar asked for.
    void PostFrameCommand(UINT command) override { posted.push_back(command); }

    std::vector<UINT> posted;
};

// The 3-D view: its camera's rotation and every turn asked of it.
class CTurnedView : public IPlotSceneView
{
public:
    // Holds its own copy of the axis, since RotateSceneBy receives a pointer to the caller's
    // array.
    struct TTurn
    {
        double axis[3];
        double angle;
    };
    CSVarDescriptor* GetLegendVariable() const override { return nullptr; }
    CSVarDescriptor* GetPaletteVariable() const override { return nullptr; }
    CSVarDescriptor* GetCurrentScalarVar() const override { return nullptr; }
    void ToggleFogMode() override {}
    bool GetSceneClientSize(int&, int&) const override { return false; }
    void RedrawScene() override {}
    bool FitSceneToNode(const CObjManNode*) override { return false; }
    // Counts the request and leaves `animating` alone; a test sets that flag itself when it needs
    // a running animation.
    void PostStartAnimation() override { ++starts; }
    void GetStreamlineTransform(TStreamTransform&) const override {}
    bool IsStreamlineAnimationRunning() const override { return animating; }
    void GetSceneRotation(double out[16]) const override
    {
        for (int i = 0; i < 16; ++i)
            out[i] = rotation[i];
    }
    void RotateSceneBy(const double axis[3], double angle) override
    {
        turns.push_back({{axis[0], axis[1], axis[2]}, angle});
    }

    // The identity: the model's axes lie along the screen's, so a chosen model axis reaches
    // RotateSceneBy unchanged.
    double rotation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::vector<TTurn> turns;
    bool animating = false;
    int starts = 0;
};

// Keeps the hints whole, because the tests compare the last one with the exact constant. They
// clear the list first where an earlier hint could be mistaken for the new one.
class CVisualHintRecorder : public IPlotUpdateReceiver
{
public:
    void OnUpdate(IPlotUpdateReceiver*, std::uint32_t hint) override { hints.push_back(hint); }
    std::vector<std::uint32_t> hints;
};

TEST(VisualBarRotation, StepPerTickFollowsTheSpeed)
{
    // The values lie on 0.005 * (speed + 1) degrees a tick: 0.01 at 1, 0.255 at 50 and 0.505 at
    // 100. Reversing changes the sign alone.
    const struct
    {
        int speed;
        bool reverse;
        double degrees;
    } cases[] = {
        {1, false, 0.01},
        {50, false, 0.255},
        {100, false, 0.505},
        {100, true, -0.505},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.speed);
        EXPECT_NEAR(CVisualBar::RotationStep(c.speed, c.reverse), c.degrees * kDegree, 1e-15);
    }
    // 0.25 degree a second at the slowest speed, one tick each 40 ms.
    EXPECT_NEAR(CVisualBar::RotationStep(1, false) * 1000.0 / CVisualBar::kRotationPeriod,
                0.25 * kDegree, 1e-15);
}

TEST(VisualBarRotation, AxisIsTheSumOfTheChosenModelAxes)
{
    // A camera turned 90 degrees about the screen's Z: the model's X points up the screen,
    // its Y to the left.
    const double turned[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The first three numbers are where the model's X points, the next row its Y and the third its
    // Z, so the chosen axes are sums of rows.
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The sum is not brought to unit length: X and Z give (1, 0, 1), and all three give (1, 1, 1).
    // In the turned camera the model's X comes out as (0, 1, 0).
    const struct
    {
        const char* name;
        const double* rotation;
        bool x, y, z;
        double axis[3];
    } cases[] = {
        {"X", identity, true, false, false, {1, 0, 0}},
        {"X and Z", identity, true, false, true, {1, 0, 1}},
        {"all", identity, true, true, true, {1, 1, 1}},
        {"X turned", turned, true, false, false, {0, 1, 0}},
        {"Y turned", turned, false, true, false, {-1, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts from a value no case expects, so a component left unwritten, even one that should
        // be 0, would show.
        double axis[3] = {9, 9, 9};
        ASSERT_TRUE(CVisualBar::RotationAxis(c.rotation, c.x, c.y, c.z, axis));
        // Exact comparison is possible, as the matrices hold only 0, 1 and -1.
        for (int a = 0; a < 3; ++a)
            EXPECT_EQ(axis[a], c.axis[a]) << a;
    }
    double axis[3];
    // With no axis chosen the result is false and the axis must not be used; the rotation timer
    // relies on this to skip the turn.
    EXPECT_FALSE(CVisualBar::RotationAxis(identity, false, false, false, axis));
}

// Puts the bar between a real document and a main frame whose host only records. No 3-D view is
// attached at first: a test that needs one sets m_view itself, and calls Update after changing
// settings behind the bar's back.
class CVisualBarTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    // The host and the UI service come before the bar, which creates its windows through them. The
    // document gets its view settings here because the fog slider writes nothing without them.
    void SetUp() override
    {
        m_host.Install();
        m_uiRegistration.emplace(m_ui);
        m_folder = m_temp.Path();
        m_doc.SetModelViewSettings(&m_viewSettings);
        m_doc.AddView(&m_recorder);
        m_bar = new CVisualBar(m_frame, m_doc, &m_placement);
        ASSERT_TRUE(m_bar->CreateBar(nullptr));
    }
    // The view and the recorder are declared after the document and so are destroyed before it;
    // both are detached first to leave it no dangling pointers. The bar goes while the document it
    // works on and the host are still there.
    void TearDown() override
    {
        m_doc.SetSceneView(nullptr);
        m_doc.RemoveView(&m_recorder);
        m_bar->DestroyWindow(); // deletes the bar
        m_uiRegistration.reset();
        m_host.Uninstall();
    }
    /// A channel with air along X, and one streamline in it.
    void OpenWithStreamline()
    {
        const std::string path = (m_folder / "channel.plt").string();
        std::string cause;
        ASSERT_TRUE(CPlotFileWriter::Write(path, plotfile_test::ChannelModel({}), cause)) << cause;
        m_doc.SetComponentDataFactory([] { return nullptr; });
        ASSERT_TRUE(m_doc.OpenDocumentFile(path.c_str()));
        const TPoint3D seed{0.1, 0.5, 0.5};
        // Checked for null because the button test depends on a streamline really being there:
        // with none the buttons would be off for another reason.
        ASSERT_NE(m_doc.GetStreamlinePart().CreateStreamline(nullptr, nullptr, nullptr, false,
                                                             &seed, false),
                  nullptr);
    }
    // Calls the bar directly with hint 0, since nothing in this fixture passes the document's
    // updates on to it.
    void Update() { m_bar->OnDocumentUpdate(nullptr, 0); }
    bool Enabled(int id) const { return m_bar->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    int Position(int id) const
    {
        return static_cast<CSliderCtrl*>(m_bar->GetDlgItem(id))->GetPos();
    }

    CHeadlessHost m_host;
    CScriptedUiService m_ui;
    std::optional<TScopedRegistration<IUiService>> m_uiRegistration;
    TempFolder m_temp{"visual-bar"};
    std::filesystem::path m_folder;
    // Declared before m_frame, which is built with a reference to it and must not outlive it. The
    // layout below stands before the frame for the same reason.
    CCommandHost m_frameHost;
    CFrameLayout m_layout;
    CMainFrame m_frame{m_frameHost, m_layout};
    CPlot3DDoc m_doc;
    CModelViewSettings m_viewSettings;
    CVisualHintRecorder m_recorder;
    CTurnedView m_view;
    CWndPlacement m_placement;
    // The window owns the bar and deletes it in DestroyWindow; TearDown is the last to use this
    // pointer.
    CVisualBar* m_bar = nullptr;
};

TEST_F(CVisualBarTest, RotationTurnsTheViewEachTickWhileItRuns)
{
    m_doc.SetSceneView(&m_view);
    // The top speed gives 0.505 degree a tick, and with a tick each 40 ms that is 12.625 degrees a
    // second.
    ASSERT_TRUE(CHeadlessHost::Slide(*m_bar, CVisualBar::kRotationSpeed, 100));
    EXPECT_EQ(m_bar->GetRotationSpeed(), 100);
    ASSERT_TRUE(CHeadlessHost::Click(*m_bar, CVisualBar::kRotationGo));
    EXPECT_TRUE(m_bar->IsRotating());
    EXPECT_EQ(m_bar->GetRotationGoTip(), "Stop");
    EXPECT_EQ(m_bar->GetDlgItem(CVisualBar::kRotationGo)->GetPeer()->GetToolTip(), "Stop");
    // Three whole periods, so exactly three turns: the first comes one period after the start and
    // not at once.
    m_host.AdvanceTime(3 * CVisualBar::kRotationPeriod);
    ASSERT_EQ(m_view.turns.size(), 3u);
    EXPECT_EQ(m_view.turns[0].axis[0], 1); // X is chosen at first
    EXPECT_EQ(m_view.turns[0].axis[1], 0);
    EXPECT_NEAR(m_view.turns[0].angle, 0.505 * kDegree, 1e-15);

    // Reversed, about Y alone.
    ASSERT_TRUE(CHeadlessHost::Click(*m_bar, CVisualBar::kReverse));
    // The axis boxes toggle: this one switches X off and the next switches Y on. No time passes
    // between the clicks, so no tick sees the state between them.
    ASSERT_TRUE(CHeadlessHost::Click(*m_bar, CVisualBar::kAxisX));
    ASSERT_TRUE(CHeadlessHost::Click(*m_bar, CVisualBar::kAxisY));
    // The timer was not started again: direction and axes are read at each tick, so the next turn
    // already follows the new choice.
    m_host.AdvanceTime(CVisualBar::kRotationPeriod);
    ASSERT_EQ(m_view.turns.size(), 4u);
    EXPECT_EQ(m_view.turns[3].axis[1], 1);
    EXPECT_NEAR(m_view.turns[3].angle, -0.505 * kDegree, 1e-15);

    // No axis: the timer runs, nothing turns.
    ASSERT_TRUE(CHeadlessHost::Click(*m_bar, CVisualBar::kAxisY));
    // Five ticks pass without a turn, yet the rotation still counts as running, so choosing an
    // axis is enough to make it go on.
    m_host.AdvanceTime(5 * CVisualBar::kRotationPeriod);
    EXPECT_EQ(m_view.turns.size(), 4u);
    EXPECT_TRUE(m_bar->IsRotating());

    // Hidden, the bar goes on turning the domain; stopped, it does not.
    ASSERT_TRUE(CHeadlessHost::Click(*m_bar, CVisualBar::kAxisZ));
    // Shown first, so that the next line really takes the bar from shown to hidden.
    m_bar->ShowBar(true);
    m_bar->ShowBar(false);
    m_host.AdvanceTime(CVisualBar::kRotationPeriod);
    // One more turn than before: the tick after the hiding turned the view about Z.
    EXPECT_EQ(m_view.turns.size(), 5u);
    ASSERT_TRUE(CHeadlessHost::Click(*m_bar, CVisualBar::kRotationGo));
    EXPECT_FALSE(m_bar->IsRotating());
    EXPECT_EQ(m_bar->GetRotationGoTip(), "Start");
    m_host.AdvanceTime(5 * CVisualBar::kRotationPeriod);
    EXPECT_EQ(m_view.turns.size(), 5u);
}

TEST_F(CVisualBarTest, RotationWithoutAViewDoesNothing)
{
    ASSERT_TRUE(CHeadlessHost::Click(*m_bar, CVisualBar::kRotationGo));
    m_host.AdvanceTime(4 * CVisualBar::kRotationPeriod);
    // Ticks that find no view do not end the rotation; the bar asks the document for the view
    // again at each one.
    EXPECT_TRUE(m_bar->IsRotating());
    // A view that comes later turns from the next tick on.
    m_doc.SetSceneView(&m_view);
    m_host.AdvanceTime(CVisualBar::kRotationPeriod);
    EXPECT_EQ(m_view.turns.size(), 1u);
}

TEST_F(CVisualBarTest, SlidersWriteTheSettingsAndTellTheDocument)
{
    // A reference into the document's streamline part, so what the bar writes there is seen here
    // without asking again.
    CStreamtraceSettings& settings = m_doc.GetStreamlinePart().GetStreamtraceSettings();
    ASSERT_TRUE(CHeadlessHost::Slide(*m_bar, CVisualBar::kOpacity, 100));
    EXPECT_EQ(settings.m_opacity, 100);
    ASSERT_FALSE(m_recorder.hints.empty());
    EXPECT_EQ(m_recorder.hints.back(), CVisualBar::kStreamlineHint);

    const struct
    {
        // The scale is logarithmic and runs downwards: 10 to the power 1 - 2 * position /
        // kSpeedRange. The left end gives 10, the middle 1 and the right end 0.1.
        int position;
        double speed;
    } speeds[] = {{0, 10.0}, {CVisualBar::kSpeedRange / 2, 1.0}, {CVisualBar::kSpeedRange, 0.1}};
    for (const auto& s : speeds)
    {
        SCOPED_TRACE(s.position);
        ASSERT_TRUE(CHeadlessHost::Slide(*m_bar, CVisualBar::kAnimationSpeed, s.position));
        EXPECT_NEAR(settings.m_animationSpeed, s.speed, 1e-9);
    }

    // Cleared so that the checks below see the fog slider's hint and not one left by the
    // streamline sliders.
    m_recorder.hints.clear();
    ASSERT_TRUE(CHeadlessHost::Slide(*m_bar, CVisualBar::kFog, 15));
    EXPECT_EQ(m_viewSettings.m_fogOpacity, 15);
    ASSERT_FALSE(m_recorder.hints.empty());
    EXPECT_EQ(m_recorder.hints.back(), CVisualBar::kViewSettingsHint);

    // Without 3-D view settings the fog slider writes nothing.
    m_doc.SetModelViewSettings(nullptr);
    m_recorder.hints.clear();
    ASSERT_TRUE(CHeadlessHost::Slide(*m_bar, CVisualBar::kFog, 3));
    // Still the 15 written above: the slider moved to 3, but with no settings attached the value
    // went nowhere and no hint was sent.
    EXPECT_EQ(m_viewSettings.m_fogOpacity, 15);
    EXPECT_TRUE(m_recorder.hints.empty());
}

TEST_F(CVisualBarTest, UpdatesShowTheSettings)
{
    CStreamtraceSettings& settings = m_doc.GetStreamlinePart().GetStreamtraceSettings();
    // Written straight into the settings, past the bar, so its controls can follow only through
    // Update.
    settings.m_opacity = 77;
    settings.m_autoGridSize = 7;
    settings.m_streamlineType = 2;
    m_viewSettings.m_fogOpacity = 4;
    settings.m_animationSpeed = 0.1;
    Update();
    EXPECT_EQ(Position(CVisualBar::kOpacity), 77);
    EXPECT_EQ(Position(CVisualBar::kStreamlineCount), 7);
    EXPECT_EQ(Position(CVisualBar::kFog), 4);
    // The speed scale read backwards: the smallest value, 0.1, belongs to the far end of the
    // slider.
    EXPECT_EQ(Position(CVisualBar::kAnimationSpeed), CVisualBar::kSpeedRange);
    // The type is the radio's place in the row from kLine to kRod: 0 is Line, 1 Ribbon and 2 Rod.
    EXPECT_EQ(m_bar->GetCheckedRadioButton(CVisualBar::kLine, CVisualBar::kRod), CVisualBar::kRod);

    // A type the bar does not know is set back to Line.
    settings.m_streamlineType = 5;
    Update();
    // The update corrects the stored value as well as the radios, so an update can write to the
    // settings.
    EXPECT_EQ(settings.m_streamlineType, 0);
    EXPECT_EQ(m_bar->GetCheckedRadioButton(CVisualBar::kLine, CVisualBar::kRod), CVisualBar::kLine);

    m_recorder.hints.clear();
    ASSERT_TRUE(CHeadlessHost::Click(*m_bar, CVisualBar::kRibbon));
    EXPECT_EQ(settings.m_streamlineType, 1);
    ASSERT_FALSE(m_recorder.hints.empty());
    EXPECT_EQ(m_recorder.hints.back(), CVisualBar::kStreamlineHint);
}

TEST_F(CVisualBarTest, NumberSliderBuildsAgainOnlyForANewNumber)
{
    CStreamtraceSettings& settings = m_doc.GetStreamlinePart().GetStreamtraceSettings();
    // The stored number is the one a slider release is compared with.
    settings.m_autoGridSize = 5;
    Update();
    ASSERT_TRUE(CHeadlessHost::Slide(*m_bar, CVisualBar::kStreamlineCount, 5));
    // Released on 5 while 5 is stored: nothing is queued, which spares building the streamlines
    // again for no change.
    EXPECT_TRUE(m_frameHost.posted.empty());
    ASSERT_TRUE(CHeadlessHost::Slide(*m_bar, CVisualBar::kStreamlineCount, 8));
    EXPECT_EQ(settings.m_autoGridSize, 8);
    // The new number is stored and one command is queued; the building itself is left to whoever
    // carries the command out.
    EXPECT_EQ(m_frameHost.posted, std::vector<UINT>{kAnimateRibbonsCommand});
}

TEST_F(CVisualBarTest, AnimationButtonsNeedAViewAndStreamlines)
{
    OpenWithStreamline();
    // No 3-D view: neither the animation nor its film can start.
    Update();
    EXPECT_FALSE(Enabled(CVisualBar::kStreamlineGo));
    // The film button's control id is the command's own id, so the same constant finds the button
    // here and names the queued command below.
    EXPECT_FALSE(Enabled(kAviParticlesCommand));

    m_doc.SetSceneView(&m_view);
    // The bar looks at the view again on an update, so attaching one needs this call before the
    // buttons are checked.
    Update();
    EXPECT_TRUE(Enabled(CVisualBar::kStreamlineGo));
    EXPECT_TRUE(Enabled(kAviParticlesCommand));
    EXPECT_TRUE(Enabled(CVisualBar::kStreamlineCount));
    EXPECT_EQ(m_bar->GetStreamlineGoTip(), "Start");
    ASSERT_TRUE(CHeadlessHost::Click(*m_bar, CVisualBar::kStreamlineGo));
    // The start goes straight to the view. It is not queued as a frame command, which is why the
    // list of posted commands below holds the film's alone.
    EXPECT_EQ(m_view.starts, 1);
    ASSERT_TRUE(CHeadlessHost::Click(*m_bar, kAviParticlesCommand));
    EXPECT_EQ(m_frameHost.posted, std::vector<UINT>{kAviParticlesCommand});

    // While the animation runs the number of its streamlines stays.
    m_view.animating = true;
    Update();
    EXPECT_EQ(m_bar->GetStreamlineGoTip(), "Stop");
    EXPECT_EQ(m_bar->GetDlgItem(CVisualBar::kStreamlineGo)->GetPeer()->GetToolTip(), "Stop");
    EXPECT_FALSE(Enabled(CVisualBar::kStreamlineCount));

    // Without streamlines there is nothing to animate.
    m_view.animating = false;
    m_doc.GetStreamlinePart().DeleteStreamlineGroup(m_doc.GetStreamlines());
    Update();
    EXPECT_FALSE(Enabled(CVisualBar::kStreamlineGo));
    EXPECT_FALSE(Enabled(kAviParticlesCommand));
}

TEST_F(CVisualBarTest, HidingKeepsThePlace)
{
    // Shown first, since the place is to be kept when a visible bar is hidden.
    m_bar->ShowBar(true);
    m_bar->MoveWindow(120, 140, 200, 300);
    m_bar->ShowBar(false);
    EXPECT_FALSE(m_bar->IsWindowVisible());
    // State 0 records that the bar was hidden, next to the corner it had.
    EXPECT_EQ(m_placement.m_state, 0);
    EXPECT_EQ(m_placement.m_left, 120);
    EXPECT_EQ(m_placement.m_top, 140);

    // A new bar comes up where the last one was.
    auto* again = new CVisualBar(m_frame, m_doc, &m_placement);
    ASSERT_TRUE(again->CreateBar(nullptr));
    CRect rect;
    again->GetWindowRect(&rect);
    EXPECT_EQ(rect.left, 120);
    EXPECT_EQ(rect.top, 140);
    // The window deletes this bar, so the pointer ends here. TearDown destroys only m_bar.
    again->DestroyWindow();
}

} // namespace
