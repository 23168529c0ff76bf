// Configuration files in the real program: a moved section, an XY plot and a zoomed 3-D camera
// saved with File/Save Configuration File As through the file chooser, taken away, brought back
// with File/Open Configuration File, and brought back again by reopening the plot file (from
// its automatic configuration file); the 3-D and section windows show what they showed.
// The program's windows before the X headers, whose macros clash with their names.
#include "CWxFloatingFrame.h"

#include "viewer/views/scene3d/CPlot3DViewScene.h"
#include "viewer/views/section/CSectionViewWnd.h"

#include "viewer/mainframe/CFloatingFrame.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/xyplotdata/CXyPlotMultipleGraphs.h"

#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/fields/CPlotSection.h"

#include "tests/platform/wx/WxFileChooserDriver.h"
#include "tests/programs/quenvale/ViewerGuiSupport.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/timer.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace configuration_file_gui
{
using namespace quenvale_gui;

class CConfigurationFileGuiTest : public CViewerGuiTest
{
protected:
    void Start()
    {
        ASSERT_NO_FATAL_FAILURE(StartOn(BlockModel()));
        m_doc = m_viewer->GetDocument();
        ASSERT_NO_FATAL_FAILURE(ShowViews());
    }
    /// The 3-D and section windows, and the XY plot window, each drawn once.
    void ShowViews()
    {
        m_scene = nullptr;
        m_section = nullptr;
        for (CFloatingFrame* frame : m_frame->GetFrame().GetFrames().GetCreationOrder())
            if (auto* window = dynamic_cast<quenvale::CWxFloatingFrame*>(frame->GetWindow()))
            {
                if (window->GetSceneView())
                    m_scene = window;
                if (window->GetSectionView())
                    m_section = window;
            }
        if (!m_scene)
            m_scene = dynamic_cast<quenvale::CWxFloatingFrame*>(
                m_frame->GetFrame().CreateModelFrame()->GetWindow());
        if (!m_section)
            m_section = dynamic_cast<quenvale::CWxFloatingFrame*>(
                m_frame->GetFrame().CreateSectionFrame()->GetWindow());
        ASSERT_TRUE(m_scene && m_section);
        ASSERT_TRUE(WaitFor(
            [&]
            {
                wxYield();
                CPlot3DViewScene* view = m_scene->GetSceneView();
                return view && view->HasScene() && view->GetClientWidth() > 100;
            },
            10));
        Settle();
    }
    void Settle()
    {
        for (int i = 0; i < 20; ++i)
        {
            m_scene->Refresh();
            m_section->Refresh();
            wxYield();
            wxMilliSleep(20);
        }
    }
    /// What the 3-D view draws: its canvas, without the frame's scroll bars (their thumbs
    /// follow how the camera got where it is).
    std::vector<std::uint32_t> Pictures()
    {
        Settle();
        const wxWindow* canvas =
            m_scene->GetChildren().empty() ? m_scene : m_scene->GetChildren().front();
        return GrabScreen(canvas->GetScreenRect());
    }
    /// The share of the pixels in which two pictures of the view differ (1 for other sizes).
    static double Differing(const std::vector<std::uint32_t>& a,
                            const std::vector<std::uint32_t>& b)
    {
        if (a.size() != b.size() || a.empty())
            return 1.0;
        std::size_t differing = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            differing += a[i] != b[i];
        return static_cast<double>(differing) / static_cast<double>(a.size());
    }
    /// The view's picture once two grabs in a row agree (at most ten seconds).
    std::vector<std::uint32_t> SettledPictures()
    {
        std::vector<std::uint32_t> last = Pictures();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline)
        {
            std::vector<std::uint32_t> next = Pictures();
            if (next == last)
                break;
            last = std::move(next);
        }
        return last;
    }
    /// The share of the pixels in which the view's picture differs from `expected` once it
    /// matches within `share`, or the last share seen after ten seconds: under load the view
    /// can draw its last frame after a fixed wait.
    double DifferingOnceDrawn(const std::vector<std::uint32_t>& expected, double share)
    {
        double last = 1.0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do
        {
            last = Differing(Pictures(), expected);
            if (last < share)
                break;
        } while (std::chrono::steady_clock::now() < deadline);
        return last;
    }
    CPlotSection* Section() const
    {
        auto* node = dynamic_cast<CObjManSection*>(m_doc->GetSections()->GetChild(0));
        return node ? node->GetSection() : nullptr;
    }
    /// Runs `command` while the chooser it opens is answered with `name` in the test's folder.
    bool RunWithChooser(UINT command, const char* name, bool open)
    {
        const TChooserDriver driver;
        if (!driver.setName || !driver.setFilename)
            return false;
        CFileDialogHook hook;
        bool answered = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        const std::string path = (m_folder.Path() / name).string();
        wxTimer accept;
        accept.Bind(wxEVT_TIMER,
                    [&](wxTimerEvent&)
                    {
                        if (hook.dialog)
                        {
                            driver.setFilename(hook.dialog->GetHandle(), path.c_str());
                            driver.respond(hook.dialog->GetHandle(), TChooserDriver::kAccept);
                        }
                    });
        std::function<void()> answer = [&]
        {
            if (!hook.dialog || !driver.isMapped(hook.dialog->GetHandle()))
            {
                if (!GaveUpOn(hook, deadline))
                    wxTheApp->CallAfter(answer);
                return;
            }
            if (open)
            {
                // The chooser goes to the file's folder by itself, and takes the choice once
                // it lists it: the answer follows a moment later.
                driver.setFilename(hook.dialog->GetHandle(), path.c_str());
                accept.StartOnce(700);
            }
            else
            {
                driver.setFolder(hook.dialog->GetHandle(), m_folder.Path().c_str());
                driver.setName(hook.dialog->GetHandle(), name);
                driver.respond(hook.dialog->GetHandle(), TChooserDriver::kAccept);
            }
            answered = true;
        };
        // A chooser that did not take the answer is ended at the deadline, not waited for.
        wxTimer watch;
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&)
                   { (void)GaveUpOn(hook, deadline, "the file chooser did not take the choice"); });
        watch.Start(500);
        wxTheApp->CallAfter(answer);
        // GTK forgets the chooser's filter when a name is set from outside, and the toolkit
        // asserts on the filter index then; the filter is not what this test is about.
        const wxAssertHandler_t previous = wxSetAssertHandler(nullptr);
        (void)m_frame->RunCommand(command);
        wxSetAssertHandler(previous);
        watch.Stop();
        return answered;
    }

    CPlot3DDoc* m_doc = nullptr;
    quenvale::CWxFloatingFrame* m_scene = nullptr;
    quenvale::CWxFloatingFrame* m_section = nullptr;
};

TEST_F(CConfigurationFileGuiTest, SavedOpenedAndReopenedWithThePlotFile)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(Section());
    const std::vector<std::uint32_t> opened = SettledPictures();
    // The user's changes: the section turned and moved, an XY plot, the camera zoomed.
    m_doc->GetSectionPart().SetSectionPlane(1, 1.25, Section());
    ASSERT_TRUE(m_doc->GetXyPlotPart().CreateXyPlot(nullptr, nullptr, true));
    m_scene->GetSceneView()->SetZoom(2.0);
    const std::vector<std::uint32_t> changed = SettledPictures();
    ASSERT_GT(Differing(changed, opened), 0.05);
    SaveWholeScreen(ScreenshotPath(m_folder.Path(), "changed.ppm").string());

    ASSERT_TRUE(RunWithChooser(kSaveConfigurationAsCommand, "saved.pcf", false));
    ASSERT_TRUE(std::filesystem::exists(m_folder.Path() / "saved.pcf"));

    // Taken away.
    m_doc->GetSectionPart().SetSectionPlane(2, 1.5, Section());
    ASSERT_TRUE(m_doc->GetXyPlotPart().DeleteAllXyPlots());
    m_scene->GetSceneView()->SetZoom(0.8);
    ASSERT_GT(Differing(Pictures(), changed), 0.05);

    // Brought back by File/Open Configuration File.
    ASSERT_TRUE(RunWithChooser(kOpenConfigurationCommand, "saved.pcf", true));
    EXPECT_EQ(Section()->GetNormal(), 1);
    EXPECT_DOUBLE_EQ(Section()->GetPosition(), 1.25);
    EXPECT_EQ(m_doc->GetXyPlots()->GetChildCount(), 1);
    EXPECT_DOUBLE_EQ(m_scene->GetSceneView()->GetZoom(), 2.0);
    // The same picture, up to the edges the camera's way there leaves (well under 1 %).
    EXPECT_LT(DifferingOnceDrawn(changed, 0.01), 0.01);

    // Reopening the plot file keeps it: its automatic configuration file is written as the
    // file goes and read as it comes.
    const std::string plot = (m_folder.Path() / "block.plt").string();
    ASSERT_TRUE(m_viewer->OpenDocumentFile(plot.c_str()));
    EXPECT_TRUE(std::filesystem::exists(m_folder.Path() / "block.autosave.pcf"));
    m_doc = m_viewer->GetDocument();
    ASSERT_NO_FATAL_FAILURE(ShowViews());
    ASSERT_TRUE(Section());
    EXPECT_EQ(Section()->GetNormal(), 1);
    EXPECT_DOUBLE_EQ(Section()->GetPosition(), 1.25);
    EXPECT_EQ(m_doc->GetXyPlots()->GetChildCount(), 1);
    EXPECT_DOUBLE_EQ(m_scene->GetSceneView()->GetZoom(), 2.0);
    // The same picture, up to the edges the camera's way there leaves (well under 1 %).
    EXPECT_LT(DifferingOnceDrawn(changed, 0.01), 0.01);
    SaveWholeScreen(ScreenshotPath(m_folder.Path(), "reopened.ppm").string());
}

} // namespace configuration_file_gui
