// Tests of the time-step bar on the headless host over results of the shared writer: the
// list of step times (and its unit), showing itself for results of several steps, the
// animation (stepping, repeat, pause, stop, speed), steps that cannot be loaded, the film
// button, the hover tips and the place the bar keeps.
#include "viewer/mainframe/bars/CTransientInfoBar.h"

#include "viewer/document/CPlot3DDoc.h"
#include "viewer/document/IPlotUpdateReceiver.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "viewer/settings/CFrameLayout.h"
#include "viewer/settings/CMiscSettings.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "foundation/CUnitsTable.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/MouseTracking.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace
{

using Bar = CTransientInfoBar;

// Joins the document as a view and keeps each hint it is sent, so a test can tell how many times a
// step change was announced and not just that the step moved.
class CHintRecorder : public IPlotUpdateReceiver
{
public:
    void OnUpdate(IPlotUpdateReceiver*, std::uint32_t hint) override { hints.push_back(hint); }
    // Tests the one bit 0x20000, so a hint that carries other bits as well still counts once. The
    // tests read the result as the number of step changes the document has announced since Open
    // added the recorder.
    int StepHints() const
    {
        return static_cast<int>(
            std::count_if(hints.begin(), hints.end(), [](std::uint32_t h) { return h & 0x20000; }));
    }
    std::vector<std::uint32_t> hints;
};

// Joins a real document, a real bar and a result file on disk under the headless host, whose clock
// moves by AdvanceTime alone. A test calls Open first, and Follow as well when the bar has to see
// the document's own updates.
class CTransientInfoBarTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    // The host and the UI service have to be in place before the bar creates its windows. The bar
    // is made with new because its window deletes it; the command sink catches what the bar would
    // ask of the main frame.
    void SetUp() override
    {
        m_host.Install();
        m_uiRegistration.emplace(m_ui);
        m_units.SetDefaults();
        m_folder = m_temp.Path();
        m_bar = new Bar(&m_units, &m_misc, &m_placement);
        m_bar->SetCommandSink([this](UINT id) { m_commands.push_back(id); });
        ASSERT_TRUE(m_bar->CreateBar(nullptr));
    }
    // The recorder leaves the document first, because members are destroyed in reverse order and
    // m_recorder goes before m_doc. The bar's window is destroyed while the host is still
    // installed.
    void TearDown() override
    {
        m_doc.RemoveView(&m_recorder);
        m_bar->DestroyWindow(); // deletes the bar
        m_uiRegistration.reset();
        m_host.Uninstall();
    }
    /// A result of `steps` steps at 1, 2, 3 ... seconds, announced to the bar as a new file.
    void Open(int steps)
    {
        // The name is the same for each call, so a second Open within one test replaces the file
        // of the first.
        m_path = (m_folder / "case.plt").string();
        std::string cause;
        ASSERT_TRUE(CPlotFileWriter::Write(m_path, plotfile_test::RichModel(steps), cause))
            << cause;
        m_doc.SetComponentDataFactory([] { return nullptr; });
        ASSERT_TRUE(m_doc.OpenDocumentFile(m_path.c_str()));
        // Added after the file is opened, so the hints of opening do not enter the count and
        // StepHints starts from zero.
        m_doc.AddView(&m_recorder);
        m_bar->SetDocument(&m_doc);
        // The bar is told directly, because the document has no main frame to pass its updates on
        // until a test calls Follow.
        m_bar->OnDocumentUpdate(nullptr, CPlot3DDoc::hintDocument | 0x20000);
    }
    /// The document's update reaches the bar as the main frame hands it on.
    void Follow() { m_doc.SetMainFrame(&m_forward); }
    /// The last step's bytes are damaged (the file's time kept): that step cannot be read.
    void Spoil()
    {
        // Read before the write below, which would change it.
        const auto stamp = std::filesystem::last_write_time(m_path);
        // The step count is one past the last index: for three steps this is step 2, the one the
        // tests try to load after the damage.
        const CTimeStep* last = m_doc.GetData().GetTimeStep(m_doc.GetTimeStepCount() - 1);
        ASSERT_NE(last, nullptr);
        std::fstream file(m_path, std::ios::in | std::ios::out | std::ios::binary);
        // Opening for both in and out keeps the file's length and contents, so only the 64 bytes
        // from this step's offset change and the earlier steps can still be read.
        file.seekp(static_cast<std::streamoff>(last->m_offset));
        const std::string garbage(64, '\xff');
        file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
        file.close();
        // Set after close, since the buffered bytes may reach the file only then and would give it
        // a new time again.
        std::filesystem::last_write_time(m_path, stamp);
    }
    std::vector<CString> ComboTexts() const
    {
        auto* combo = static_cast<CComboBox*>(m_bar->GetDlgItem(Bar::kTimeCombo));
        std::vector<CString> texts;
        for (int i = 0; i < combo->GetCount(); ++i)
        {
            CString text;
            combo->GetLBText(i, text);
            texts.push_back(text);
        }
        return texts;
    }
    int ComboSelection() const
    {
        return static_cast<CComboBox*>(m_bar->GetDlgItem(Bar::kTimeCombo))->GetCurSel();
    }
    bool Enabled(int id) const { return m_bar->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    // A window counts as visible only when its parents are too, so this is false for every control
    // of a hidden bar.
    bool Shown(int id) const { return m_bar->GetDlgItem(id)->IsWindowVisible() != FALSE; }
    // Sends the hover message at once instead of waiting for the hover time. The message carries
    // no position, so the cursor has to be set first for the tip to be placed by it.
    void Hover(int id, CPoint cursor)
    {
        m_host.SetCursorScreenPos(cursor);
        m_bar->GetDlgItem(id)->SendMessage(WM_MOUSEHOVER, 0, 0);
    }

    // Stands in for the main frame: hands the document's update to the bar unchanged.
    class CForward : public IPlotUpdateReceiver
    {
    public:
        // Holds a reference to the fixture's pointer and not its value, because the pointer is
        // still null when this object is built and SetUp fills it later.
        explicit CForward(Bar*& bar) : m_bar(bar) {}
        void OnUpdate(IPlotUpdateReceiver* sender, std::uint32_t hint) override
        {
            m_bar->OnDocumentUpdate(sender, hint);
        }
        Bar*& m_bar;
    };

    CHeadlessHost m_host;
    CScriptedUiService m_ui;
    // Optional, so that the registration can start in SetUp and end in TearDown, while m_ui is
    // still alive.
    std::optional<TScopedRegistration<IUiService>> m_uiRegistration;
    CUnitsTable m_units;
    CMiscSettings m_misc;
    CWndPlacement m_placement;
    TempFolder m_temp{"transient-bar"};
    std::filesystem::path m_folder;
    std::string m_path;
    CPlot3DDoc m_doc;
    CHintRecorder m_recorder;
    // Not owned here: the window deletes the bar in DestroyWindow, so the pointer is good only
    // between SetUp and that call.
    Bar* m_bar = nullptr;
    CForward m_forward{m_bar};
    std::vector<UINT> m_commands;
};

TEST_F(CTransientInfoBarTest, ShowsItselfWithTheStepTimesOnlyForSeveralSteps)
{
    struct TCase
    {
        int steps;
        bool shown;
        std::vector<CString> times;
    };
    // A single step still fills the list with its one time; only the bar stays hidden. The
    // one-step case runs first, while the bar has not yet been shown.
    const TCase cases[] = {{1, false, {"1"}}, {3, true, {"1", "2", "3"}}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.steps);
        ASSERT_NO_FATAL_FAILURE(Open(c.steps));
        EXPECT_EQ(m_bar->IsWindowVisible() != FALSE, c.shown);
        EXPECT_EQ(ComboTexts(), c.times);
        EXPECT_EQ(ComboSelection(), 0);
        EXPECT_EQ(m_bar->GetTimeLabel().GetUnitName(), "sec");
        // Idle: GO shown and usable, PAUS hidden, STOP off.
        EXPECT_EQ(Shown(Bar::kGo), c.shown);
        EXPECT_FALSE(Shown(Bar::kPause));
        EXPECT_TRUE(Enabled(Bar::kGo));
        EXPECT_FALSE(Enabled(Bar::kStop));
        // The next Open adds the recorder again, so it is taken out here to be registered once at
        // a time.
        m_doc.RemoveView(&m_recorder);
    }
}

TEST_F(CTransientInfoBarTest, ATimeUnitChangeRewritesTheListAndKeepsTheStep)
{
    ASSERT_NO_FATAL_FAILURE(Open(3));
    Follow();
    // Indexes count from 0, so this is the third step. A choice other than the first shows whether
    // rewriting the list loses it.
    CHeadlessHost::Select(*m_bar, Bar::kTimeCombo, 2);
    ASSERT_EQ(m_doc.GetCurrentTimeStep(), 2);
    struct TCase
    {
        int index;
        std::vector<CString> times;
        const char* unit;
    };
    // The index is the unit's place in the time quantity. The file holds 1, 2 and 3 seconds: in
    // minutes 1/60 is written 0.0166667, with six significant digits, and 3/60 is 0.05 without
    // trailing zeros.
    const TCase cases[] = {{1, {"1000", "2000", "3000"}, "msec"},
                           {2, {"0.0166667", "0.0333333", "0.05"}, "min"},
                           {0, {"1", "2", "3"}, "sec"}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.unit);
        ASSERT_TRUE(m_units.GetQuantity(Bar::kTimeQuantity)->SetSelectedIndex(c.index));
        // The label's listener: the bar asks for the units update, which comes back to it.
        m_bar->OnUnitsChanged();
        EXPECT_EQ(ComboTexts(), c.times);
        EXPECT_EQ(ComboSelection(), 2);
        EXPECT_EQ(m_bar->GetTimeLabel().GetUnitName(), c.unit);
    }
}

TEST_F(CTransientInfoBarTest, ChoosingATimeLoadsItsStepOnce)
{
    ASSERT_NO_FATAL_FAILURE(Open(3));
    Follow();
    CHeadlessHost::Select(*m_bar, Bar::kTimeCombo, 1);
    EXPECT_EQ(m_doc.GetCurrentTimeStep(), 1);
    // With Follow the load's own update comes back to the bar, which sets its list. Were that
    // taken for a new choice, the step would load again and the count would be 2.
    EXPECT_EQ(m_recorder.StepHints(), 1);
    EXPECT_EQ(ComboSelection(), 1);

    // A step that cannot be read: its message, no hint, and the list back on the step shown.
    ASSERT_NO_FATAL_FAILURE(Spoil());
    // The list already stands on 2 when the load fails, so the bar has to set it back to 1 itself.
    CHeadlessHost::Select(*m_bar, Bar::kTimeCombo, 2);
    EXPECT_EQ(m_recorder.StepHints(), 1);
    EXPECT_EQ(m_ui.GetBoxes().size(), 1u);
    EXPECT_EQ(m_doc.GetCurrentTimeStep(), 1);
    EXPECT_EQ(ComboSelection(), 1);
}

TEST_F(CTransientInfoBarTest, AnimationStepsAndAtTheLastStepRepeatsOrReturnsToTheFirst)
{
    ASSERT_NO_FATAL_FAILURE(Open(3));
    Follow();
    struct TCase
    {
        bool repeat;
        std::vector<int> steps; // after each tick
        bool runningAfter;
    };
    // The third tick comes at the last step and goes to step 0 in both cases. With repeat the
    // fourth tick moves on to 1; without it the animation ended at the third, and the fourth
    // changes nothing.
    const TCase cases[] = {{true, {1, 2, 0, 1}, true}, {false, {1, 2, 0, 0}, false}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.repeat ? "repeat" : "no repeat");
        // The repeat case ends on step 1, so the next case must be put back to the first step.
        CHeadlessHost::Select(*m_bar, Bar::kTimeCombo, 0);
        // The button toggles, so it is clicked only when the state differs from the one the case
        // needs.
        if (m_bar->IsRepeat() != c.repeat)
            CHeadlessHost::Click(*m_bar, Bar::kRepeat);
        ASSERT_EQ(m_bar->IsRepeat(), c.repeat);
        CHeadlessHost::Click(*m_bar, Bar::kGo);
        ASSERT_TRUE(m_bar->IsRunning());
        // While it runs: the list and the film button are off, the slider and repeat on.
        EXPECT_FALSE(Enabled(Bar::kTimeCombo));
        EXPECT_FALSE(Enabled(Bar::kTimeLabel));
        EXPECT_FALSE(Enabled(Bar::kAvi));
        EXPECT_TRUE(Enabled(Bar::kSpeed));
        EXPECT_TRUE(Enabled(Bar::kRepeat));
        EXPECT_FALSE(Shown(Bar::kGo));
        EXPECT_TRUE(Shown(Bar::kPause));
        EXPECT_TRUE(Enabled(Bar::kStop));
        std::vector<int> steps;
        for (std::size_t i = 0; i < c.steps.size(); ++i)
        {
            // One period at the speed the bar starts with: 550 ms belongs to speed 5.
            m_host.AdvanceTime(550);
            steps.push_back(m_doc.GetCurrentTimeStep());
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(ComboSelection(), steps.back());
        EXPECT_EQ(m_bar->IsRunning(), c.runningAfter);
        // The repeat case is still running here, the other has ended by itself. After this both
        // are idle and the same checks hold for them.
        if (m_bar->IsRunning())
            CHeadlessHost::Click(*m_bar, Bar::kPause);
        EXPECT_TRUE(Enabled(Bar::kTimeCombo));
        EXPECT_TRUE(Enabled(Bar::kAvi));
        EXPECT_TRUE(Shown(Bar::kGo));
        EXPECT_FALSE(Shown(Bar::kPause));
    }
}

TEST_F(CTransientInfoBarTest, PauseKeepsTheStepAndStopReturnsToTheFirst)
{
    ASSERT_NO_FATAL_FAILURE(Open(3));
    Follow();
    for (const int button : {Bar::kPause, Bar::kStop})
    {
        SCOPED_TRACE(button);
        CHeadlessHost::Select(*m_bar, Bar::kTimeCombo, 0);
        CHeadlessHost::Click(*m_bar, Bar::kGo);
        m_host.AdvanceTime(550);
        ASSERT_EQ(m_doc.GetCurrentTimeStep(), 1);
        CHeadlessHost::Click(*m_bar, button);
        EXPECT_FALSE(m_bar->IsRunning());
        EXPECT_EQ(m_doc.GetCurrentTimeStep(), button == Bar::kPause ? 1 : 0);
        // Time for three more periods of 550 ms, in which a timer left behind would have ticked.
        m_host.AdvanceTime(2000);
        EXPECT_EQ(m_doc.GetCurrentTimeStep(), button == Bar::kPause ? 1 : 0);
    }
}

TEST_F(CTransientInfoBarTest, TheSpeedSetsTheStepPeriodAlsoWhileRunning)
{
    ASSERT_NO_FATAL_FAILURE(Open(3));
    Follow();
    struct TCase
    {
        int speed;
        UINT period;
    };
    // The period is 1050 - 100 * speed milliseconds: speed 3 gives 750, and the top speed 10 still
    // leaves 50.
    const TCase cases[] = {{0, 1050}, {3, 750}, {5, 550}, {9, 150}, {10, 50}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.speed);
        CHeadlessHost::Select(*m_bar, Bar::kTimeCombo, 0);
        CHeadlessHost::Click(*m_bar, Bar::kGo);
        // Set while running: the timer starts again with the new period.
        CHeadlessHost::Slide(*m_bar, Bar::kSpeed, c.speed);
        EXPECT_EQ(m_bar->GetSpeed(), c.speed);
        // No time passes between GO and the slider, so the whole period counts from the restart.
        // For speed 3 nothing moves up to 749 ms, and the next millisecond brings step 1.
        m_host.AdvanceTime(c.period - 1);
        EXPECT_EQ(m_doc.GetCurrentTimeStep(), 0);
        m_host.AdvanceTime(1);
        EXPECT_EQ(m_doc.GetCurrentTimeStep(), 1);
        CHeadlessHost::Click(*m_bar, Bar::kPause);
    }
}

TEST_F(CTransientInfoBarTest, AStepThatCannotBeLoadedEndsTheAnimationWithoutAHint)
{
    ASSERT_NO_FATAL_FAILURE(Open(3));
    Follow();
    CHeadlessHost::Click(*m_bar, Bar::kGo);
    m_host.AdvanceTime(550);
    ASSERT_EQ(m_recorder.StepHints(), 1);
    // Step 1 is already loaded and the damage is in step 2, so the next tick is the one that
    // fails.
    ASSERT_NO_FATAL_FAILURE(Spoil());
    m_host.AdvanceTime(550);
    EXPECT_FALSE(m_bar->IsRunning());
    EXPECT_EQ(m_recorder.StepHints(), 1);
    // One message, not one a tick.
    m_host.AdvanceTime(5000);
    EXPECT_EQ(m_ui.GetBoxes().size(), 1u);
    EXPECT_TRUE(Enabled(Bar::kTimeCombo));
}

TEST_F(CTransientInfoBarTest, TheFilmButtonStopsAndAsksForTheFilmAtTheSpeedsRate)
{
    ASSERT_NO_FATAL_FAILURE(Open(3));
    Follow();
    struct TCase
    {
        int speed;
        double fps;
    };
    // The film's rate comes from half the step period: speed 5 has 550 ms, so 1000 / 275, about
    // 3.64 frames a second, and speed 10 has 50 ms, which gives 40.
    const TCase cases[] = {{5, 1000.0 / 275}, {0, 1000.0 / 525}, {10, 1000.0 / 25}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.speed);
        CHeadlessHost::Slide(*m_bar, Bar::kSpeed, c.speed);
        CHeadlessHost::Click(*m_bar, Bar::kGo);
        m_host.AdvanceTime(1050);
        // Read and not assumed, since 1050 ms holds one period at speeds 0 and 5 but 21 at speed
        // 10. The film button must leave this step as it is, unlike STOP, which goes back to the
        // first.
        const int step = m_doc.GetCurrentTimeStep();
        m_commands.clear();
        // The button is off while running: the bar's own handler runs as the command does.
        m_bar->SendMessage(WM_COMMAND, MAKEWPARAM(Bar::kAvi, BN_CLICKED), 0);
        EXPECT_FALSE(m_bar->IsRunning());
        EXPECT_EQ(m_doc.GetCurrentTimeStep(), step);
        EXPECT_DOUBLE_EQ(m_misc.m_avi.timeStepFps, c.fps);
        EXPECT_EQ(m_commands, std::vector<UINT>{kAviTimeStepsCommand});
    }
}

TEST_F(CTransientInfoBarTest, HoverShowsTheControlsTipOnceForASecondAndAHalf)
{
    ASSERT_NO_FATAL_FAILURE(Open(3));
    CMonitorProbeTip& tip = m_bar->GetTip();
    struct TCase
    {
        int id;
        const char* text;
        bool running;
    };
    // The last column is the state in which the control is hovered. PAUS is visible only while the
    // animation runs; two controls are taken in the state that disables them, as a disabled
    // control has its tip too.
    const TCase cases[] = {
        {Bar::kGo, "Start", false},
        {Bar::kStop, "Stop", false}, // disabled while idle
        {Bar::kPause, "Pause", true},
        {Bar::kRepeat, "Repeat", false},
        {Bar::kAvi, "Export to AVI File", true}, // disabled while running
        {Bar::kTimeCombo, "Current Model Time", true},
        {Bar::kSpeed, "Speed", false},
    };
    int x = 100;
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Compared with the bar's real state, so an animation that has ended in the meantime is
        // started again.
        if (c.running != m_bar->IsRunning())
            CHeadlessHost::Click(*m_bar, c.running ? Bar::kGo : Bar::kPause);
        // Each case has its own place, because a hover at the place of the last tip shows nothing.
        x += 10;
        Hover(c.id, {x, 200});
        EXPECT_TRUE(tip.IsWindowVisible());
        EXPECT_EQ(tip.m_strText, c.text);
        // The tip lies 15 to the left of the cursor and 15 below it: a cursor at (110, 200) puts
        // it at (95, 215).
        EXPECT_EQ(tip.m_ptOrigin, CPoint(x - 15, 215));
        // Another control within the time shows nothing new.
        Hover(Bar::kSpeed, {x + 5, 200});
        EXPECT_EQ(tip.m_strText, c.text);
        m_host.AdvanceTime(1499);
        EXPECT_TRUE(tip.IsWindowVisible());
        m_host.AdvanceTime(1);
        EXPECT_FALSE(tip.IsWindowVisible());
        // At the same place again: nothing.
        Hover(c.id, {x, 200});
        EXPECT_FALSE(tip.IsWindowVisible());
    }
    // A hidden control (PAUS while idle) has no tip.
    CHeadlessHost::Click(*m_bar, Bar::kPause);
    // A place not used before, so the missing tip is due to the hidden control and not to the rule
    // about the same place.
    Hover(Bar::kPause, {500, 500});
    EXPECT_FALSE(tip.IsWindowVisible());
}

TEST_F(CTransientInfoBarTest, MovingOverAControlAsksForAHover)
{
    ASSERT_NO_FATAL_FAILURE(Open(3));
    for (const int id : {Bar::kGo, Bar::kTimeCombo, Bar::kSpeed, Bar::kRepeat})
    {
        SCOPED_TRACE(id);
        // Mouse messages go to the control under the cursor and not to the bar, so the request has
        // to be made for each control's own window.
        CWnd* control = m_bar->GetDlgItem(id);
        CHeadlessHost::MouseMove(*control, {2, 2});
        EXPECT_EQ(GetPendingHoverTime(control->GetSafeHwnd()), Bar::kHoverTime);
    }
}

TEST_F(CTransientInfoBarTest, HidingStopsTheAnimationAndKeepsThePlace)
{
    ASSERT_NO_FATAL_FAILURE(Open(3));
    Follow();
    m_bar->MoveWindow(40, 50, 200, 120);
    CHeadlessHost::Click(*m_bar, Bar::kGo);
    // Hides the window directly, so the stop and the saved place must follow from the hiding
    // itself.
    m_bar->ShowWindow(SW_HIDE);
    EXPECT_FALSE(m_bar->IsRunning());
    EXPECT_EQ(m_placement.m_left, 40);
    EXPECT_EQ(m_placement.m_top, 50);
    m_host.AdvanceTime(2000);
    // No time passed between GO and the hiding, so the step is still the first; 2000 ms would be
    // enough for several ticks.
    EXPECT_EQ(m_doc.GetCurrentTimeStep(), 0);
    // A new bar goes where the old one was.
    auto* second = new Bar(&m_units, &m_misc, &m_placement);
    ASSERT_TRUE(second->CreateBar(nullptr));
    CRect rect;
    second->GetWindowRect(&rect);
    EXPECT_EQ(rect.TopLeft(), CPoint(40, 50));
    // This bar also deletes itself. TearDown knows only m_bar, so the second one must be destroyed
    // here.
    second->DestroyWindow();
}

} // namespace
