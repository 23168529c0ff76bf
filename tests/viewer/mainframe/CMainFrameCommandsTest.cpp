// Tests of the viewer main frame's own commands and of how it passes the document's updates on:
// the order in which the variables toolbar and the bars hear of each hint, the table's enable
// and check rules over results of one and three steps, with a section or none and with the
// measure dialog or without it, and what the bar commands do.
#include "viewer/mainframe/CMainFrame.h"

#include "viewer/mainframe/CPlotDocVariableSource.h"
#include "viewer/mainframe/CToolBar_Variables.h"
#include "viewer/mainframe/IFrameUpdateTarget.h"
#include "viewer/mainframe/IViewerFrameHost.h"

#include "viewer/document/CPlot3DDoc.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/mainframe/FloatingWindowsForTests.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "viewer/settings/CFrameLayout.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace
{

// The toolkit's side for the commands: bars that are shown or not, panes, and one log for
// everything the frame does to them.
class CBarsHost : public IViewerFrameHost
{
public:
    // The log belongs to the caller and is shared with the bars, so the frame's calls and the
    // hints heard can be compared as one sequence.
    explicit CBarsHost(std::vector<std::string>& log) : m_log(log) {}

    bool CreatePart(EMainFramePart part) override
    {
        // Recorded before the answer is given, so the part that fails is in the list too. An empty
        // m_failing equals no part, so by default each one succeeds.
        m_parts.push_back(part);
        return part != m_failing;
    }

    IFloatingFrameWindow* CreateFloatingWindow(CFloatingFrame& frame, const CString&) override
    {
        // The host owns the window, and the map gives each frame one slot: a second request for
        // the same frame replaces the first window. The returned pointer lasts until then or until
        // the frame's window is destroyed.
        auto& window = m_windows[&frame];
        window = std::make_unique<CRecordedFrameWindow>();
        return window.get();
    }
    void DestroyFloatingWindow(CFloatingFrame& frame) override { m_windows.erase(&frame); }
    // The empty overrides from here on leave no log entry, so tests that compare whole logs are
    // not disturbed by them.
    void HideFloatingWindows() override {}
    CRect GetMainFrameRect() const override { return {0, 0, 600, 90}; }
    void MoveMainFrame(CPoint) override {}
    void ActivateMainFrame() override {}
    void RaiseMainFrame() override {}
    void SetMainFrameTopmost() override {}
    void SendMainFrameToBottom() override {}
    std::vector<CRect> GetScreens() const override { return {CRect(CPoint(0, 0), kTestScreen)}; }
    std::optional<CSize> GetBarSize(EDialogBar bar) const override
    {
        // No size means that the bar has no window at all, which is different from a bar that
        // exists but is hidden.
        return m_missing.count(bar) ? std::optional<CSize>() : CSize(200, 100);
    }
    void MoveBar(EDialogBar, CPoint) override {}
    void ShowBar(EDialogBar bar, bool show) override
    {
        m_shown[bar] = show;
        m_log.push_back(std::string(show ? "show " : "hide ") + Name(bar));
    }
    // A bar that was never shown or hidden counts as hidden. The count comes first because at()
    // throws for a missing key.
    bool IsBarShown(EDialogBar bar) const override { return m_shown.count(bar) && m_shown.at(bar); }
    void FocusBar(EDialogBar bar) override { m_log.push_back(std::string("focus ") + Name(bar)); }
    void FocusMainFrame() override { m_log.push_back("focus main"); }
    bool IsPaneShown(UINT id) const override { return m_panes.count(id) && m_panes.at(id); }
    void ShowPane(UINT id, bool show) override { m_panes[id] = show; }
    void PressToolButton(UINT command, bool pressed) override
    {
        m_log.push_back((pressed ? "press " : "release ") + std::to_string(command));
    }
    // Without a scripted dialog the answer is false, as if the user had cancelled.
    bool RunUnitsSetup() override { return m_unitsDialog ? m_unitsDialog() : false; }
    void SaveUnitsTable() override { m_log.push_back("save units"); }
    void PostFrameCommand(UINT command) override
    {
        m_log.push_back("post " + std::to_string(command));
    }
    void MakeUpdateBars() override
    {
        // Calling an empty std::function throws, so the default of doing nothing needs this check.
        if (m_makeBars)
            m_makeBars();
    }

    static const char* Name(EDialogBar bar)
    {
        // Indexed by the enum's numeric value, so the names have to stand in the order of
        // EDialogBar.
        static constexpr const char* kNames[] = {"info",  "section", "transient",
                                                 "probe", "visual",  "measure"};
        return kNames[static_cast<int>(bar)];
    }

    std::vector<std::string>& m_log;
    std::vector<EMainFramePart> m_parts;
    /// The part that cannot be made; none by default.
    std::optional<EMainFramePart> m_failing;
    std::set<EDialogBar> m_missing;
    std::map<EDialogBar, bool> m_shown;
    std::map<UINT, bool> m_panes;
    /// The units dialog: what the user does in it, and the answer.
    std::function<bool()> m_unitsDialog;
    /// What making the bars that follow the document does; nothing by default.
    std::function<void()> m_makeBars;
    std::map<const CFloatingFrame*, std::unique_ptr<CRecordedFrameWindow>> m_windows;
};

// A bar that logs the hints it hears.
class CLoggedBar : public IFrameUpdateTarget
{
public:
    // Only the pointer to the name is kept; the tests pass string literals or elements of an array
    // of literals, which outlive the bar.
    CLoggedBar(std::vector<std::string>& log, const char* name) : m_log(log), m_name(name) {}
    void OnDocumentUpdate(IPlotUpdateReceiver*, std::uint32_t flags) override
    {
        char text[32];
        // The flags are written in hexadecimal without a prefix, so the hint 0x8000 reaches the
        // measure bar's log as "measure 8000".
        std::snprintf(text, sizeof text, "%s %x", m_name, flags);
        m_log.push_back(text);
    }
    std::vector<std::string>& m_log;
    const char* m_name;
};

// The variables toolbar's source, logging a refill (which shows the palette's variable) and a
// selection (which reads the current section).
class CLoggedSource : public CPlotDocVariableSource
{
public:
    CLoggedSource(CPlot3DDoc& doc, std::vector<std::string>& log)
        : CPlotDocVariableSource(doc), m_log(log)
    {
    }
    // Logs the question and then answers it as the base class does, so the toolbar works on the
    // document's real section. The method can be const because m_log is a reference to a log kept
    // elsewhere.
    CPlotSection* GetCurrentSection() const override
    {
        m_log.push_back("select");
        return CPlotDocVariableSource::GetCurrentSection();
    }
    // Only the fact of the call is kept; the variable is not passed to the base class.
    void ShowVariableInPalette(const CSVarDescriptor*) override { m_log.push_back("refill"); }
    std::vector<std::string>& m_log;
};

class CMainFrameCommandsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override
    {
        m_folder = m_temp.Path();
        m_frame.SetDocument(&m_doc);
    }
    // Disconnects the frame while both it and the document are still alive, before the members are
    // destroyed.
    void TearDown() override { m_frame.SetDocument(nullptr); }

    // The same file name is used each time, so a second call in a test overwrites the file and
    // opens it in the same document. The frame is already connected, so what opening does to the
    // bars ends up in m_log.
    void Open(int steps)
    {
        const std::string path = (m_folder / "case.plt").string();
        std::string cause;
        ASSERT_TRUE(CPlotFileWriter::Write(path, plotfile_test::RichModel(steps), cause));
        ASSERT_TRUE(m_doc.OpenDocumentFile(path.c_str()));
    }

    TempFolder m_temp{"mainframe-commands"};
    std::filesystem::path m_folder;
    CScriptedUiService m_ui;
    TScopedRegistration<IUiService> m_uiRegistration{m_ui};
    std::vector<std::string> m_log;
    // The log is declared above the host that refers to it, and the host, layout and document
    // above the frame that uses them, so the frame is destroyed first.
    CBarsHost m_host{m_log};
    CFrameLayout m_layout;
    CPlot3DDoc m_doc;
    CMainFrame m_frame{m_host, m_layout};
};

TEST_F(CMainFrameCommandsTest, UpdatesReachTheToolbarThenTheBarsInOrder)
{
    CLoggedSource source(m_doc, m_log);
    CToolBar_Variables variables(source);
    m_frame.SetVariablesToolBar(&variables);
    m_host.m_makeBars = [this] { m_log.push_back("make bars"); };
    const char* names[] = {"info", "section", "transient", "probe", "visual", "measure"};
    std::vector<std::unique_ptr<CLoggedBar>> bars;
    // Registered in a different order from the one expected below, so the order heard must come
    // from the frame. The probe bar is left without a target and must simply be skipped.
    for (const EDialogBar bar : {EDialogBar::Visual, EDialogBar::Measure, EDialogBar::Info,
                                 EDialogBar::Transient, EDialogBar::Section})
    {
        bars.push_back(std::make_unique<CLoggedBar>(m_log, names[static_cast<int>(bar)]));
        m_frame.SetUpdateTarget(bar, bars.back().get());
    }
    // The measure bar hears before the visual bar, although the name array, which follows the
    // enum, has them the other way round.
    const auto barsHear = [](const char* hint)
    {
        std::vector<std::string> heard;
        for (const char* bar : {"info", "section", "transient", "measure", "visual"})
            heard.push_back(std::string(bar) + " " + hint);
        return heard;
    };
    // The first list is taken by value, so the bars' entries can be appended without touching the
    // caller's.
    const auto with = [](std::vector<std::string> first, const std::vector<std::string>& then)
    {
        first.insert(first.end(), then.begin(), then.end());
        return first;
    };
    // The hints differ in what comes before the bars. 0x8000, 0x1000, 0x40 and 0x8 both select and
    // refill, 0x10000 and 0x1 only select, and 0x2 leaves the toolbar alone. 0x8000 also hides the
    // measure dialog, before the bars hear of it.
    const struct
    {
        std::uint32_t hint;
        std::vector<std::string> expected;
    } cases[] = {
        // The host makes the bars it has not made yet before anything hears the update.
        {0x8000, with({"make bars", "select", "refill", "hide measure"}, barsHear("8000"))},
        {0x1000, with({"make bars", "select", "refill"}, barsHear("1000"))},
        {0x40, with({"make bars", "select", "refill"}, barsHear("40"))},
        {0x8, with({"make bars", "select", "refill"}, barsHear("8"))},
        {0x10000, with({"make bars", "select"}, barsHear("10000"))},
        {0x1, with({"make bars", "select"}, barsHear("1"))},
        {0x2, with({"make bars"}, barsHear("2"))},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.hint);
        // Removes what the previous case logged, and for the first case anything logged while the
        // toolbar and the bars were being connected.
        m_log.clear();
        m_frame.OnUpdate(nullptr, c.hint);
        EXPECT_EQ(m_log, c.expected);
    }
    // A bar taken away hears nothing more.
    m_frame.SetUpdateTarget(EDialogBar::Measure, nullptr);
    m_frame.SetVariablesToolBar(nullptr);
    m_log.clear();
    m_frame.OnUpdate(nullptr, 0x2);
    EXPECT_EQ(m_log, (std::vector<std::string>{"make bars", "info 2", "section 2", "transient 2",
                                               "visual 2"}));
    // A bar the host makes for an update hears that update in its place.
    CLoggedBar late(m_log, "measure");
    // The bar is registered from inside OnUpdate. The frame must therefore look up its targets
    // after MakeUpdateBars returns; a list taken earlier would miss this bar.
    m_host.m_makeBars = [&]
    {
        m_log.push_back("make bars");
        m_frame.SetUpdateTarget(EDialogBar::Measure, &late);
    };
    m_log.clear();
    m_frame.OnUpdate(nullptr, 0x2);
    EXPECT_EQ(m_log, (std::vector<std::string>{"make bars", "info 2", "section 2", "transient 2",
                                               "measure 2", "visual 2"}));
    m_frame.SetUpdateTarget(EDialogBar::Measure, nullptr);
    // The function captures locals of this test by reference, so it must not stay behind in the
    // host.
    m_host.m_makeBars = nullptr;
}

TEST_F(CMainFrameCommandsTest, EnableAndCheckRulesFollowTheResultAndTheBars)
{
    // Each position here matches the same position in a case's expected array, so the two have to
    // be changed together.
    const UINT ids[] = {33179, 33170, 33058, 33048, 33072, 33096, 33097, 33211};
    const struct
    {
        const char* what;
        int steps; // 0: no result
        bool section;
        bool measure;
        // Each pair is enabled, then checked. The step count decides the first entry, 33179: the
        // transient bar's window is shown in all five cases, yet the command is enabled and
        // checked only with three steps.
        TCommandState expected[8];
    } cases[] = {
        {"no result",
         0,
         false,
         true,
         {{false, false},
          {true, true},
          {true, true},
          {false, false},
          {false, false},
          {false, false},
          {false, false},
          {true, false}}},
        {"one step",
         1,
         false,
         true,
         {{false, false},
          {true, true},
          {true, true},
          {true, false},
          {false, false},
          {true, false},
          {false, false},
          {true, false}}},
        {"three steps",
         3,
         false,
         true,
         {{true, true},
          {true, true},
          {true, true},
          {true, false},
          {false, false},
          {true, false},
          {false, false},
          {true, false}}},
        {"three steps and a section frame",
         3,
         true,
         true,
         {{true, true},
          {true, true},
          {true, true},
          {true, false},
          {true, false},
          {true, false},
          {false, false},
          {true, false}}},
        {"no measure dialog",
         3,
         true,
         false,
         {{true, true},
          {false, false},
          {true, true},
          {true, false},
          {true, false},
          {true, false},
          {false, false},
          {true, false}}},
    };
    // Each case builds its own log, host, frame and document, so shown bars and open frames do not
    // carry over. Only the layout is shared.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<std::string> log;
        CBarsHost host(log);
        CMainFrame frame(host, m_layout);
        CPlot3DDoc doc;
        frame.SetDocument(&doc);
        // Zero steps leaves the document without a file, and then no model frame is made either.
        if (c.steps)
        {
            const std::string path = (m_folder / "rules.plt").string();
            std::string cause;
            ASSERT_TRUE(CPlotFileWriter::Write(path, plotfile_test::RichModel(c.steps), cause));
            ASSERT_TRUE(doc.OpenDocumentFile(path.c_str()));
            frame.CreateModelFrame();
        }
        // The section frame changes one entry compared with the case before: 33072 becomes
        // enabled.
        if (c.section)
            frame.CreateSectionFrame();
        // The measure bar is still marked as shown below, so the last case proves that a bar
        // without a window is neither enabled nor checked, whatever the shown flag says.
        if (!c.measure)
            host.m_missing.insert(EDialogBar::Measure);
        // Every bar's window is shown, the transient bar's too.
        for (const EDialogBar bar : {EDialogBar::Info, EDialogBar::Transient, EDialogBar::Measure})
            host.m_shown[bar] = true;
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(frame.GetCommandState(ids[i]), c.expected[i]) << ids[i];
        // The document is declared after the frame and so is destroyed before it; the frame has to
        // let go of it first.
        frame.SetDocument(nullptr);
    }
}

TEST_F(CMainFrameCommandsTest, BarCommandsToggleTheirBars)
{
    Open(1);
    // The new file hid the measure dialog.
    EXPECT_EQ(m_log, (std::vector<std::string>{"hide measure"}));
    m_log.clear();
    // One step: the Transient Bar command changes nothing.
    EXPECT_TRUE(m_frame.OnCommand(33179));
    EXPECT_TRUE(m_log.empty());
    // The log is compared once after these three commands, which fixes the order of the entries
    // across them as well as within each.
    EXPECT_TRUE(m_frame.OnCommand(33168));
    EXPECT_TRUE(m_frame.OnCommand(33167));
    EXPECT_TRUE(m_frame.OnCommand(33067));
    EXPECT_EQ(m_log, (std::vector<std::string>{"show section", "focus section", "hide section",
                                               "show probe", "focus main"}));
    // The measure dialog: toggled, then every bar hears the measure hint.
    CLoggedBar measure(m_log, "measure");
    // Only this bar is registered, so the hint appears once in the log. The dialog was hidden when
    // the file was opened, so the toggle shows it.
    m_frame.SetUpdateTarget(EDialogBar::Measure, &measure);
    m_log.clear();
    EXPECT_TRUE(m_frame.OnCommand(33170));
    EXPECT_EQ(m_log, (std::vector<std::string>{"show measure", "measure 8000000"}));
    // Without its window the command does nothing.
    m_host.m_missing.insert(EDialogBar::Measure);
    m_log.clear();
    // The command still counts as handled when it has nothing to act on; only the empty log shows
    // that nothing happened.
    EXPECT_TRUE(m_frame.OnCommand(33170));
    EXPECT_TRUE(m_log.empty());
    // Toolbars.
    EXPECT_TRUE(m_frame.OnCommand(33080));
    EXPECT_TRUE(m_host.IsPaneShown(33080));
    EXPECT_TRUE(m_frame.GetCommandState(33080).checked);
    // False means that the frame does not take this id as its own, unlike the commands above that
    // return true without doing anything.
    EXPECT_FALSE(m_frame.OnCommand(57601));

    Open(3);
    m_log.clear();
    // The command that changed nothing with one step now shows the bar. The log is cleared first
    // because opening a file writes to it.
    EXPECT_TRUE(m_frame.OnCommand(33179));
    EXPECT_EQ(m_log, (std::vector<std::string>{"show transient"}));
}

TEST_F(CMainFrameCommandsTest, UnitsRunWithTheButtonPressedAndOnlyAConfirmedChoiceGoesOn)
{
    CLoggedBar info(m_log, "info");
    m_frame.SetUpdateTarget(EDialogBar::Info, &info);
    for (const bool confirm : {false, true})
    {
        SCOPED_TRACE(confirm);
        m_log.clear();
        // Runs inside RunUnitsSetup, so it sees the frame's state at the moment the dialog is
        // open.
        m_host.m_unitsDialog = [this, confirm]
        {
            m_log.push_back(m_frame.GetCommandState(33079).checked ? "dialog, pressed" : "dialog");
            // The command again while the dialog runs opens no second one.
            EXPECT_TRUE(m_frame.OnCommand(33079));
            return confirm;
        };
        EXPECT_TRUE(m_frame.OnCommand(33079));
        // The button is released before the choice is passed on. After a confirmed dialog the bars
        // hear hint 0x1000 first and the table is saved last; a cancelled one ends with the
        // release.
        std::vector<std::string> expected = {"press 33079", "dialog, pressed", "release 33079"};
        if (confirm)
            expected.insert(expected.end(), {"info 1000", "save units"});
        EXPECT_EQ(m_log, expected);
        // The command is enabled and unchecked again whichever way the dialog ended.
        EXPECT_EQ(m_frame.GetCommandState(33079), (TCommandState{true, false}));
    }
}

TEST_F(CMainFrameCommandsTest, PartsAreMadeInOrderAndTheFirstFailureEndsTheCreation)
{
    // Both halves of the test use this sequence: complete for the successful creation, and cut
    // short after the failing part for the others.
    const std::vector<EMainFramePart> order = {
        EMainFramePart::Frame,
        EMainFramePart::StandardToolBar,
        EMainFramePart::StatusBar,
        EMainFramePart::InfoBar,
        EMainFramePart::SectionBar,
        EMainFramePart::TransientBar,
        EMainFramePart::VariablesToolBar,
        EMainFramePart::ToolsToolBar,
        EMainFramePart::Placeholder,
        EMainFramePart::ProbeBar,
        EMainFramePart::VisualBar,
        EMainFramePart::Layout,
        EMainFramePart::OwnerWindow,
        EMainFramePart::MeasureDialog,
    };
    EXPECT_TRUE(m_frame.Create());
    EXPECT_EQ(m_host.m_parts, order);
    // Each part takes its turn to fail, with a new host and frame so that the recorded parts begin
    // empty.
    for (std::size_t failing = 0; failing < order.size(); ++failing)
    {
        SCOPED_TRACE(failing);
        std::vector<std::string> log;
        CBarsHost host(log);
        host.m_failing = order[failing];
        CMainFrame frame(host, m_layout);
        EXPECT_FALSE(frame.Create());
        // The failing part itself was asked for, hence the + 1. If the status bar at index 2
        // fails, three parts are recorded and nothing after it is tried; for the last index the
        // range is the whole list.
        EXPECT_EQ(host.m_parts,
                  std::vector<EMainFramePart>(order.begin(), order.begin() + failing + 1));
    }
}

} // namespace
