// Streamlines in the real program on a result of the stand-in solver: a heated block in a
// closed box of air, with gravity, whose plume rises over the block. A streamline seeded just
// above the block's top face goes up and never enters the block; Ins makes one at the 3-D
// cursor that shows in the 3-D frame and the Objects Manager, "Start Animation" moves its
// particles, Delete removes it and Ctrl+Z brings it back.
// The toolkit's frames (with the GL surface's names) before the X server's header.
#include "CAppObj.h"
#include "CWxFloatingFrame.h"
#include "CWxMainFrame.h"

#include "tests/external/solver/SolverTestModels.h"
#include "tests/programs/quenvale/ViewerGuiSupport.h"

#include "viewer/views/objman/CObjectsManagerView.h"
#include "viewer/views/scene3d/CPlot3DViewScene.h"
#include "viewer/views/scene3d/CSceneStreamtrace.h"

#include "viewer/mainframe/CFloatingFrame.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/CObjManStreamtrace.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/fields/CPlotStreamtrace.h"
#include "viewer/settings/CStreamtraceSettings.h"

#include "external/solver/exchange/SolverStatus.h"
#include "external/solver/run/TSolverRun.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/uiaction.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <vector>

namespace streamline_gui
{
using namespace quenvale_gui;

/// The block's box (m): cells 4 to 8 of the grid below on every axis.
constexpr double kBlockLow = 0.4;
constexpr double kBlockHigh = 0.6;

using solver::test::HeatedBlockInABox;

class CStreamlineGuiTest : public CViewerGuiTest
{
protected:
    /// Runs the case as the solver program does (single precision); the plot file's path.
    std::string Solve(const solver::TSolverCase& c)
    {
        const std::filesystem::path folder = m_folder.Path() / "run";
        std::filesystem::create_directories(folder);
        const solver::TRunList paths = solver::test::RunFilesIn(folder);
        std::ostringstream console;
        solver::TSolverRun<float> run(c, paths, console);
        const auto begun = std::chrono::steady_clock::now();
        EXPECT_EQ(run.Run(), solver::ERunStatus::Converged) << console.str();
        std::cout << "solved in "
                  << std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count()
                  << " s\n";
        return paths[solver::kPlotFile];
    }
    void StartOnFile(const std::string& path)
    {
        quenvale::TAppObjOptions options;
        options.configFolder = m_folder.Path() / "config";
        options.crashDataFolder = m_folder.Path() / "data";
        options.installCrashHandlers = false;
        options.socketPath = m_folder.Path() / "quenvale";
        m_viewer = std::make_unique<quenvale::CAppObj>(std::move(options));
        ASSERT_TRUE(m_viewer->InitInstance());
        m_frame = new quenvale::CWxMainFrame(*m_viewer);
        m_frame->Show();
        ASSERT_TRUE(m_viewer->OpenDocumentFile(path.c_str()));
        m_frame->GetFrame().CloseFloatingFrames();
    }
    quenvale::CWxFloatingFrame* FrameOf(EFloatingFrameKind kind) const
    {
        for (CFloatingFrame* frame : m_frame->GetFrame().GetFrames().GetCreationOrder())
            if (frame->GetKind() == kind)
                return dynamic_cast<quenvale::CWxFloatingFrame*>(frame->GetWindow());
        return nullptr;
    }
    static void Settle()
    {
        for (int i = 0; i < 20; ++i)
        {
            wxYield();
            wxMilliSleep(10);
        }
    }
    /// The canvas's pixels after it painted again.
    static std::vector<std::uint32_t> Grab(wxWindow& canvas)
    {
        canvas.Refresh();
        canvas.Update();
        Settle();
        return GrabScreen(wxRect(canvas.GetScreenPosition(), canvas.GetSize()));
    }
    static int Changed(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
    {
        int changed = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            changed += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
        return changed;
    }
    static void Press(wxUIActionSimulator& input, int key, int modifiers = wxMOD_NONE)
    {
        input.Char(key, modifiers);
        Settle();
    }
};

TEST_F(CStreamlineGuiTest, ThePlumeOverAHeatedBlockInTheRealProgram)
{
    const std::string plot = Solve(HeatedBlockInABox());
    ASSERT_TRUE(std::filesystem::exists(plot));
    ASSERT_NO_FATAL_FAILURE(StartOnFile(plot));
    CPlot3DDoc* doc = m_viewer->GetDocument();
    ASSERT_TRUE(doc && doc->GetTracingContext());

    // Seeded just above the block's top face, off its middle: the streamline rises first and
    // never enters the block.
    const TPoint3D seed{0.47, kBlockHigh + 0.02, 0.52};
    CPlotStreamtrace* above =
        doc->GetStreamlinePart().CreateStreamline(nullptr, nullptr, nullptr, false, &seed, false);
    ASSERT_TRUE(above);
    (void)above->Update(TStreamTransform()); // (traced already when a view drew it)
    const std::vector<TStreamtracePoint>& points = above->GetPoints();
    ASSERT_GE(points.size(), 6u);
    for (std::size_t i = 1; i < 6; ++i)
        EXPECT_GT(points[i].position[1], seed.y) << i;
    for (const TStreamtracePoint& p : points)
    {
        bool inside = true;
        for (double x : p.position)
            inside = inside && x > kBlockLow + 1e-9 && x < kBlockHigh - 1e-9;
        EXPECT_FALSE(inside) << p.position[0] << " " << p.position[1] << " " << p.position[2];
    }
    doc->GetStreamlinePart().DeleteStreamline(
        dynamic_cast<CObjManStreamtrace*>(doc->GetStreamlines()->GetChild(0)));
    ASSERT_EQ(doc->GetStreamlines()->CountLeaves(), 0);

    // The 3-D frame and the Objects Manager side by side.
    ASSERT_TRUE(m_frame->GetFrame().CreateModelFrame());
    quenvale::CWxFloatingFrame* model = FrameOf(EFloatingFrameKind::Model);
    ASSERT_TRUE(model && model->GetSceneView());
    CPlot3DViewScene* scene = model->GetSceneView();
    wxWindow* canvas = model->GetChildren().empty() ? nullptr : model->GetChildren().front();
    ASSERT_TRUE(canvas);
    model->SetSize(0, 60, 640, 560);
    ASSERT_TRUE(m_frame->RunCommand(33062));
    quenvale::CWxFloatingFrame* manager = FrameOf(EFloatingFrameKind::ObjectsManager);
    ASSERT_TRUE(manager && manager->GetObjectsManagerView());
    manager->SetSize(660, 60, 400, 560);
    ASSERT_TRUE(WaitFor(
        [&]
        {
            wxYield();
            return canvas->IsShownOnScreen() && canvas->GetSize().x > 100 && scene->HasScene();
        },
        10));
    // The section the file opens with out of the way; rods, easy to see.
    if (doc->GetSections())
        for (int i = 0; i < doc->GetSections()->GetChildCount(); ++i)
            doc->SetObjectHidden(doc->GetSections()->GetChild(i), true);
    CStreamtraceSettings& settings = doc->GetStreamlinePart().GetStreamtraceSettings();
    settings.m_streamlineType = CSceneStreamtrace::kRod;
    settings.m_rodDiameter = 1.0;
    settings.m_ribbonRodLength = 1.0;
    settings.m_bUnlimitedCount = 1;
    doc->SetCurrentObject(nullptr);
    const std::vector<std::uint32_t> empty = Grab(*canvas);

    // Ins in the main window: a streamline at the 3-D cursor, selected.
    doc->GetStreamlinePart().SetCursorPoint({0.47, kBlockHigh + 0.02, 0.52});
    wxUIActionSimulator input;
    m_frame->Raise();
    m_frame->SetFocus();
    Settle();
    Press(input, WXK_INSERT);
    ASSERT_TRUE(WaitFor(
        [&]
        {
            wxYield();
            return doc->GetStreamlines()->CountLeaves() == 1;
        },
        5));
    CObjManNode* made = doc->GetStreamlines()->GetChild(0);
    CPlotStreamtrace* line = doc->GetStreamlinePart().GetCurrentStreamline();
    ASSERT_TRUE(line);
    EXPECT_DOUBLE_EQ(line->GetSeedPoint()[1], kBlockHigh + 0.02);
    EXPECT_EQ(scene->GetStreamlineObjects().size(), 1u);
    EXPECT_NE(manager->GetObjectsManagerView()->FindItem(made), nullptr);
    const std::vector<std::uint32_t> drawn = Grab(*canvas);
    EXPECT_GT(Changed(empty, drawn), 100);
    SaveWholeScreen(ScreenshotPath(m_folder.Path(), "streamline-inserted.ppm").string());

    // Start Animation: the particles move; two pictures a second apart differ.
    ASSERT_TRUE(m_frame->RunCommand(kStartAnimationCommand));
    ASSERT_TRUE(WaitFor(
        [&]
        {
            wxYield();
            return scene->IsAnimating();
        },
        5));
    wxMilliSleep(300);
    const std::vector<std::uint32_t> first = Grab(*canvas);
    SaveWholeScreen(ScreenshotPath(m_folder.Path(), "streamline-particles-1.ppm").string());
    const wxLongLong start = wxGetLocalTimeMillis();
    while (wxGetLocalTimeMillis() - start < 1000)
    {
        wxYield();
        wxMilliSleep(20);
    }
    const std::vector<std::uint32_t> second = Grab(*canvas);
    SaveWholeScreen(ScreenshotPath(m_folder.Path(), "streamline-particles-2.ppm").string());
    EXPECT_GT(Changed(first, second), 20);
    ASSERT_TRUE(m_frame->RunCommand(kStartAnimationCommand));
    EXPECT_FALSE(scene->IsAnimating());

    // Delete in the 3-D frame removes the current streamline; Ctrl+Z brings it back.
    model->Raise();
    canvas->SetFocus();
    Settle();
    Press(input, WXK_DELETE);
    EXPECT_EQ(doc->GetStreamlines()->CountLeaves(), 0);
    EXPECT_TRUE(scene->GetStreamlineObjects().empty());
    Press(input, 'Z', wxMOD_CONTROL);
    EXPECT_EQ(doc->GetStreamlines()->CountLeaves(), 1);
    EXPECT_EQ(scene->GetStreamlineObjects().size(), 1u);
}

} // namespace streamline_gui
