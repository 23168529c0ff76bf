// The viewer on a transient result of the stand-in solver: the real program opens the plot
// file a transient run wrote and steps through its output times, each step showing the
// temperatures the run had then (a lumped block cooling as exp(-t / tau)).
// The scene's headers before the X server's, whose macros (None) they would meet.
#include "CWxFloatingFrame.h"

#include "viewer/document/CPlot3DDoc.h"
#include "viewer/fields/CScalarFieldBlock.h"
#include "viewer/fields/CScalarFieldContainer.h"
#include "viewer/mainframe/CFloatingFrame.h"
#include "viewer/reader/CPlotFileData.h"
#include "viewer/views/scene3d/CPlot3DViewScene.h"

#include "external/solver/exchange/SolverStatus.h"
#include "external/solver/run/TSolverRun.h"

#include "tests/external/solver/SolverTestModels.h"
#include "tests/programs/quenvale/ViewerGuiSupport.h"

#include <cmath>
#include <filesystem>
#include <sstream>

namespace transient_gui
{
using namespace quenvale_gui;

/// A 1 cm cube of high conductivity at 100 degrees cooled through one face by 100 W/m2 K to
/// 0 degrees: rho c V / (h A) = 100 s, Biot number 1e-3.
constexpr double kTau = 100.0;

solver::TSolverCase CoolingBlock(const std::vector<double>& outputs, double end)
{
    using namespace solver;
    TBlockModel model;
    model.lines = {test::Uniform(3, 0.01), test::Uniform(3, 0.01), test::Uniform(3, 0.01)};
    TMaterial solid = TMaterial::Isotropic(1000.0);
    solid.density = 1000.0;
    solid.heatCapacity = 1000.0;
    model.materials = {solid};
    model.ambient = 100.0;
    model.patches = {test::Wall(model, EFace::XHigh, EPatchKind::HeatTransfer, 100.0, 0.0)};
    TSolverCase c;
    c.blocks = {model};
    c.parents = {-1};
    c.outerLayers = {{}};
    c.task.onlyHeat = true;
    c.task.steady = false;
    c.task.convergencePrecision = 1e-6;
    c.task.timeInterval = end;
    c.task.timeStep = {{0.0, 2.0}};
    c.task.outputTimes = outputs;
    c.task.saveFrequency = 0;
    c.components = {{"block", 0, {{0, 0, 0}, {3, 3, 3}}, 7, 0, 0.0, 0, {}}};
    return c;
}

class CTransientResultGuiTest : public CViewerGuiTest
{
protected:
    /// Runs the case as the solver program does (single precision) into the test's folder;
    /// the plot file's path.
    std::string Solve(const solver::TSolverCase& c)
    {
        const std::filesystem::path folder = m_folder.Path() / "run";
        std::filesystem::create_directories(folder);
        const solver::TRunList paths = solver::test::RunFilesIn(folder);
        std::ostringstream console;
        solver::TSolverRun<float> run(c, paths, console);
        EXPECT_EQ(run.Run(), solver::ERunStatus::TimeReached) << console.str();
        return paths[solver::kPlotFile];
    }
    /// Starts the program with its main frame and opens the file at `path`.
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
    }
};

TEST_F(CTransientResultGuiTest, TheViewerStepsThroughTheOutputTimes)
{
    const std::string plot = Solve(CoolingBlock({20.0, 50.0, 90.0}, 100.0));
    ASSERT_TRUE(std::filesystem::exists(plot));
    ASSERT_NO_FATAL_FAILURE(StartOnFile(plot));
    CPlot3DDoc* doc = m_viewer->GetDocument();
    ASSERT_NE(doc, nullptr);
    // The output times and the run's end, which is none of them.
    const double times[] = {20.0, 50.0, 90.0, 100.0};
    ASSERT_EQ(doc->GetTimeStepCount(), 4);
    m_frame->GetFrame().CloseFloatingFrames();
    CPlot3DViewScene* view = quenvale_gui::CreateModelFrame(*m_frame).view;
    ASSERT_TRUE(view);
    double before = 1e9;
    for (int step = 0; step < 4; ++step)
    {
        SCOPED_TRACE(step);
        ASSERT_TRUE(doc->GetTimeStepPart().LoadTimeStep(step));
        EXPECT_EQ(doc->GetCurrentTimeStep(), step);
        EXPECT_DOUBLE_EQ(doc->GetXyStepTime(step), times[step]);
        // The block is one lump: its middle node holds the lump's temperature, within the
        // first-order error of steps of 2 s (about 1 %).
        const CPlotFileData& data = doc->GetData();
        const CSVarDescriptor* t = data.FindScalarVariable("T");
        ASSERT_NE(t, nullptr);
        const CScalarFieldBlock* field = data.m_fields->FindBlock(t, data.m_rootGrid.get());
        ASSERT_NE(field, nullptr);
        const double middle = field->At(1, 1, 1);
        const double exact = 100.0 * std::exp(-times[step] / kTau);
        EXPECT_NEAR(middle, exact, 0.02 * exact);
        EXPECT_LT(middle, before);
        before = middle;
        ASSERT_TRUE(WaitFor(
            [&]
            {
                wxYield();
                return view->HasScene() && view->GetClientWidth() > 100;
            },
            10));
    }
    SaveWholeScreen(ScreenshotPath(m_folder.Path(), "transient-last-step.ppm").string());
}
} // namespace transient_gui
