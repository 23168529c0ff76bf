// The convergence monitor on the toolkit following a real run of the stand-in solver: the
// View menu's command opens it, its residual curves grow while records arrive, and the copy
// command puts the run's residuals on the clipboard. The window's picture is saved.
#include "tests/app/DrivenFlowCase.h"
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"
#include "tests/platform/paint/PaintTestCanvas.h"

#include "app/CAppObj.h"
#include "app/CAppProfile.h"
#include "app/frame/CMainFrameWnd.h"
#include "app/frame/CToolBars.h"

#include "solver/CMonitorProbeView.h"
#include "solver/CMonitorSteadyView.h"
#include "solver/CMonitorTransientView.h"
#include "solver/CMonitorWnd.h"
#include "solver/run/CIterationLogBase.h"
#include "solver/run/CMonitorData.h"
#include "solver/run/CRunPreparation.h"

#include "document/CGlobalSettings.h"
#include "document/CSolverSettings.h"

#include "model/props/CProps_MPO.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CommandIds.h"
#include "foundation/dialogs/ClipboardUtils.h"

#include "platform/CMutex.h"
#include "platform/window/CWndPeer.h"
#include "platform/window/WindowMessages.h"
#include "platform/wx/CWxHost.h"

#include "viewer/reader/CPlotFileData.h"
#include "viewer/reader/PlotFileReader.h"

#include "platform/CArchive.h"
#include "platform/CFile.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
/// The flow curves' pixels when the plot draws the data as it is now, in the curves' own
/// colours (the fast falling ones leave the plot's range first).
int DrawnFlowPixels(CMonitorData& data)
{
    PaintTestCanvas canvas(500, 400);
    CMonitorSteadyView view;
    CSingleLock lock(&data.GetMutex(), true);
    view.Draw(canvas.dc(), CRect(0, 0, 500, 400), data);
    int count = 0;
    for (const auto color : {CMonitorView::kColorPressure, CMonitorView::kColorVelocityX,
                             CMonitorView::kColorVelocityY, CMonitorView::kColorVelocityZ})
        count += canvas.Count(view.GetColor(color), view.GetPlotRect());
    return count;
}

} // namespace

TEST(MonitorWndGuiTest, FollowsAStandInRunAndCopiesItsResiduals)
{
    ASSERT_TRUE(StartWxForTests());
    // The end of the run reports on the toolkit's own message box: No to its offer of the
    // results, which would start the viewer.
    CWxBoxAnswers answers;
    answers.Queue({IDNO});
    const TempFolder testFolder("monitor-wnd-gui");
    const std::filesystem::path folder = testFolder.Path();
    RunSession(
        folder,
        [&](CAppObj& app, CWxMainFrame& wxFrame)
        {
            ASSERT_TRUE(app.GetPrograms().HasSolverPrograms());
            // The copy notice would wait for a click nobody makes.
            app.GetProfile().m_misc.bShowMonitorCopyNotice = 0;
            CMainFrameWnd& frame = wxFrame.GetMainFrameWnd();
            CSorvikDoc& doc = *app.GetCurrentDocument();
            ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, 1);
            block->SetName("Block");
            // A block of a size the model check accepts (a new one has none yet).
            block->GetGeometry()->SetSize({0.1, 0.1, 0.1});
            block->SetTransform(CTransform({0.4, 0.4, 0.4}, {}));
            doc.GetPackageRoot()->GetInterior()->AddChild(block.Get());
            // With driven air that never settles: the stand-in solves heat transfer alone in
            // two iterations and still air in a few, too quickly to follow; flow iterations
            // give curves that grow. A loaded machine may leave the window's thread waiting
            // through a few dozen of them: the run is long enough to be seen while it goes.
            MakeDrivenFlowCase(doc, *block);
            doc.GetSolverSettings()->nMaxIterations = 150;
            doc.GetSolverSettings()->nCpuCores = 1;
            // A titled project: the run saves it without asking where.
            const std::filesystem::path project = folder / "Monitor.hcc";
            ASSERT_TRUE(doc.OnSaveDocument(project.c_str()));
            doc.SetPathName(project.c_str(), FALSE);

            // The View menu's command opens the window: enabled, as the document holds
            // monitor data.
            const TToolCommandState before =
                ProbeToolCommand(app.GetCommandRoute(), ID_VIEW_MONITOR);
            EXPECT_TRUE(before.answered && before.enabled);
            EXPECT_EQ(before.check, 0);
            app.GetCommandRoute().OnCmdMsg(ID_VIEW_MONITOR, CN_COMMAND, nullptr, nullptr);
            WaitFor([&] { return frame.GetMonitorWnd() != nullptr; });
            CMonitorWnd* monitor = frame.GetMonitorWnd();
            ASSERT_NE(monitor, nullptr);
            ASSERT_NE(monitor->GetSafeHwnd(), nullptr);
            EXPECT_EQ(ProbeToolCommand(app.GetCommandRoute(), ID_VIEW_MONITOR).check, 1);
            EXPECT_EQ(monitor->GetViewKind(), CMonitorWnd::kViewEmpty);
            auto* data = dynamic_cast<CMonitorData*>(doc.GetMonitorData());
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(data->GetWindow(), monitor);

            ASSERT_EQ(CRunPreparation::RunSolver(doc, 0, nullptr), 1);
            for (const auto& box : answers.GetBoxes())
                ADD_FAILURE() << "the start asked: " << box.text.GetString();
            ASSERT_TRUE(answers.GetBoxes().empty());
            int earlyRecords = 0;
            int earlyInk = -1;
            // Each round of events looks at the records once; the solver gets the processor
            // while the round waits for the next event.
            WaitFor(
                [&]
                {
                    int records = 0;
                    {
                        CSingleLock lock(&data->GetMutex(), true);
                        records = data->GetLogCount() > 0 ? data->GetLog(0)->GetCount() : 0;
                    }
                    if (earlyInk < 0 && records >= 2 &&
                        monitor->GetViewKind() == CMonitorWnd::kViewSteady)
                    {
                        EXPECT_TRUE(
                            ProbeToolCommand(app.GetCommandRoute(), ID_VIEW_MONITOR).enabled);
                        earlyRecords = records;
                        earlyInk = DrawnFlowPixels(*data);
                    }
                    return !app.IsSolverRunning();
                },
                240);
            EXPECT_FALSE(app.IsSolverRunning());
            // The run ended as the stand-in ends a run, and the report said so.
            EXPECT_TRUE(WaitFor([&] { return !answers.GetBoxes().empty(); }, 30));
            ASSERT_EQ(answers.GetBoxes().size(), 1U);
            EXPECT_EQ(answers.GetBoxes()[0].text.Find("Solver Terminated"), -1)
                << answers.GetBoxes()[0].text;
            EXPECT_EQ(monitor->GetViewKind(), CMonitorWnd::kViewSteady);
            int finalRecords = 0;
            {
                CSingleLock lock(&data->GetMutex(), true);
                ASSERT_EQ(data->GetLogCount(), 1);
                finalRecords = data->GetLog(0)->GetCount();
            }
            EXPECT_GT(finalRecords, earlyRecords);
            EXPECT_EQ(data->GetWindow(), monitor);
            auto* steady = dynamic_cast<CMonitorSteadyView*>(monitor->GetCurrentView());
            ASSERT_NE(steady, nullptr);
            // The window drew the newest record (it draws when next painted).
            EXPECT_TRUE(WaitFor(
                [&] { return steady->GetLegend().GetValues().iteration == finalRecords; }, 30));
            EXPECT_EQ(steady->GetLegend().GetValues().iteration, finalRecords);
            // The flow curves grew with the records.
            EXPECT_GT(earlyInk, 0);
            EXPECT_GT(DrawnFlowPixels(*data), earlyInk);
            // The window's picture, to look at.
            if (wxWindow* window = CWxHost::WindowOf(monitor->GetPeer()))
            {
                WaitFor([&] { return window->IsShownOnScreen(); });
                // It leaves the main window's menu bar free: the Solver menu stays in reach.
                ASSERT_NE(wxFrame.GetMenuBar(), nullptr);
                EXPECT_FALSE(
                    window->GetScreenRect().Intersects(wxFrame.GetMenuBar()->GetScreenRect()))
                    << "the monitor covers the menu bar";
                SaveScreenshot(*window, ScreenshotPath(folder, "monitor.png").string().c_str());
            }

            // Copy: the residuals of every record of the run.
            monitor->SendMessage(WM_COMMAND, ID_MONITOR_COPY);
            ASSERT_TRUE(IsClipboardTextAvailable());
            std::vector<char> buffer(static_cast<std::size_t>(GetClipboardText(nullptr, 0)) + 1);
            GetClipboardText(buffer.data(), static_cast<int>(buffer.size()));
            const std::string text(buffer.data());
            EXPECT_EQ(text.rfind("Restart number 1\r\n", 0), 0u) << text;
            EXPECT_NE(text.find("temperature\t\r\n"), std::string::npos) << text;
            std::istringstream lines(text);
            std::string line;
            int recordLines = 0;
            while (std::getline(lines, line))
                recordLines +=
                    !line.empty() && std::isdigit(static_cast<unsigned char>(line[0])) ? 1 : 0;
            EXPECT_EQ(recordLines, finalRecords);
        });
}

TEST(MonitorWndGuiTest, FollowsATransientRunsModelTime)
{
    ASSERT_TRUE(StartWxForTests());
    CWxBoxAnswers answers;
    answers.Queue({IDNO});
    const TempFolder testFolder("monitor-wnd-transient-gui");
    const std::filesystem::path folder = testFolder.Path();
    RunSession(
        folder,
        [&](CAppObj& app, CWxMainFrame& wxFrame)
        {
            ASSERT_TRUE(app.GetPrograms().HasSolverPrograms());
            CMainFrameWnd& frame = wxFrame.GetMainFrameWnd();
            CSorvikDoc& doc = *app.GetCurrentDocument();
            ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, 1);
            block->SetName("Block");
            doc.GetPackageRoot()->GetInterior()->AddChild(block.Get());
            MakeDrivenFlowCase(doc, *block);
            // Thirty steps of 10 ms, the fields kept at two output times.
            CSolverSettings& settings = *doc.GetSolverSettings();
            settings.nTemporalMode = 1;
            settings.depTimeStep.SetLoaded(false, 0.01, nullptr);
            settings.fTimeInterval = 0.3;
            settings.OutputTimes.RemoveAll();
            settings.OutputTimes.Add(0.15);
            settings.OutputTimes.Add(0.3);
            settings.bTimeSingleFile = 1;
            settings.nCpuCores = 1;
            const std::filesystem::path project = folder / "Transient.hcc";
            ASSERT_TRUE(doc.OnSaveDocument(project.c_str()));
            doc.SetPathName(project.c_str(), FALSE);

            app.GetCommandRoute().OnCmdMsg(ID_VIEW_MONITOR, CN_COMMAND, nullptr, nullptr);
            WaitFor([&] { return frame.GetMonitorWnd() != nullptr; });
            CMonitorWnd* monitor = frame.GetMonitorWnd();
            ASSERT_NE(monitor, nullptr);
            auto* data = dynamic_cast<CMonitorData*>(doc.GetMonitorData());
            ASSERT_NE(data, nullptr);

            // The Solver menu's Start.
            app.GetCommandRoute().OnCmdMsg(ID_SOLVER_START, CN_COMMAND, nullptr, nullptr);
            for (const auto& box : answers.GetBoxes())
                ADD_FAILURE() << "the start asked: " << box.text.GetString();
            // While it runs: the transient view, its model time advancing.
            double earlyTime = -1.0;
            WaitFor(
                [&]
                {
                    if (earlyTime < 0.0 && monitor->GetViewKind() == CMonitorWnd::kViewTransient)
                    {
                        CSingleLock lock(&data->GetMutex(), true);
                        const auto values = CMonitorTransientView::Read(*data, &doc);
                        if (values.step >= 1)
                            earlyTime = values.time;
                    }
                    return !app.IsSolverRunning();
                },
                240);
            EXPECT_FALSE(app.IsSolverRunning());
            EXPECT_TRUE(WaitFor([&] { return !answers.GetBoxes().empty(); }, 30));
            ASSERT_EQ(monitor->GetViewKind(), CMonitorWnd::kViewTransient);
            ASSERT_NE(dynamic_cast<CMonitorTransientView*>(monitor->GetCurrentView()), nullptr);
            CMonitorTransientView::TValues last;
            {
                CSingleLock lock(&data->GetMutex(), true);
                last = CMonitorTransientView::Read(*data, &doc);
            }
            EXPECT_GE(earlyTime, 0.0);
            EXPECT_GT(last.time, earlyTime);
            EXPECT_NEAR(last.time, 0.3, 1e-6);
            EXPECT_NEAR(last.endTime, 0.3, 1e-6);
            EXPECT_EQ(last.step, 30);
            // The bar is full at the end.
            const CRect client(0, 0, 500, 300);
            EXPECT_EQ(CMonitorTransientView::BarFill(client, last).right,
                      CMonitorTransientView::BarFrame(client).right - 1);
            if (wxWindow* window = CWxHost::WindowOf(monitor->GetPeer()))
            {
                WaitFor([&] { return window->IsShownOnScreen(); });
                // It leaves the main window's menu bar free: the Solver menu stays in reach.
                ASSERT_NE(wxFrame.GetMenuBar(), nullptr);
                EXPECT_FALSE(
                    window->GetScreenRect().Intersects(wxFrame.GetMenuBar()->GetScreenRect()))
                    << "the monitor covers the menu bar";
                monitor->GetCurrentView()->Invalidate(FALSE);
                WaitFor([] { return false; }, 1);
                SaveScreenshot(*window,
                               ScreenshotPath(folder, "monitor-transient.png").string().c_str());
            }

            // The results hold the two output times, as the viewer reads them.
            CString plotPath;
            settings.GetPlotFilePath(plotPath);
            CFile file;
            ASSERT_TRUE(file.Open(plotPath.GetString(), CFile::modeRead, nullptr))
                << plotPath.GetString();
            CArchive archive(&file, CArchive::load);
            CPlotFileData plot;
            ReadPlotFile(plot, archive);
            ASSERT_EQ(plot.m_steps.size(), 2u);
            EXPECT_NEAR(plot.m_steps[0].m_time, 0.15, 1e-6);
            EXPECT_NEAR(plot.m_steps[1].m_time, 0.3, 1e-6);
        });
}

TEST(MonitorWndGuiTest, ShowsAMonitorProbesTemperature)
{
    ASSERT_TRUE(StartWxForTests());
    CWxBoxAnswers answers;
    answers.Queue({IDNO});
    const TempFolder testFolder("monitor-wnd-probe-gui");
    const std::filesystem::path folder = testFolder.Path();
    constexpr COLORREF kProbeColor = RGB(220, 0, 0);
    RunSession(
        folder,
        [&](CAppObj& app, CWxMainFrame& wxFrame)
        {
            ASSERT_TRUE(app.GetPrograms().HasSolverPrograms());
            CMainFrameWnd& frame = wxFrame.GetMainFrameWnd();
            CSorvikDoc& doc = *app.GetCurrentDocument();
            ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, 1);
            block->SetName("Block");
            doc.GetPackageRoot()->GetInterior()->AddChild(block.Get());
            MakeDrivenFlowCase(doc, *block);
            // A monitor probe in the air above the heated block.
            ObjRefHolder<CCompObj> probe = CreateComponent(PROPS_MPO, GEOM_POINT);
            probe->SetName("Above the block");
            const TPoint3D package = doc.GetPackageRoot()->GetSize();
            probe->SetTransform(
                CTransform(TPoint3D(0.5 * package[0], 0.6 * package[1], 0.5 * package[2]), {}));
            dynamic_cast<CProps_MPO&>(*probe->GetProps())
                .SetCurveColor(static_cast<int>(kProbeColor));
            doc.GetPackageRoot()->GetInterior()->AddChild(probe.Get());
            // Told as an insert tells it: the model the run writes is made from the tree the
            // document knows, which the start made already.
            doc.NotifyUpdate(nullptr, kHintTreeChanged, nullptr);
            doc.GetSolverSettings()->nMaxIterations = 40;
            doc.GetSolverSettings()->nCpuCores = 1;
            const std::filesystem::path project = folder / "Probe.hcc";
            ASSERT_TRUE(doc.OnSaveDocument(project.c_str()));
            doc.SetPathName(project.c_str(), FALSE);

            app.GetCommandRoute().OnCmdMsg(ID_VIEW_MONITOR, CN_COMMAND, nullptr, nullptr);
            WaitFor([&] { return frame.GetMonitorWnd() != nullptr; });
            CMonitorWnd* monitor = frame.GetMonitorWnd();
            ASSERT_NE(monitor, nullptr);
            auto* data = dynamic_cast<CMonitorData*>(doc.GetMonitorData());
            ASSERT_NE(data, nullptr);

            // The Solver menu's Start, to the end of the run.
            app.GetCommandRoute().OnCmdMsg(ID_SOLVER_START, CN_COMMAND, nullptr, nullptr);
            for (const auto& box : answers.GetBoxes())
                ADD_FAILURE() << "the start asked: " << box.text.GetString();
            WaitFor([&] { return !app.IsSolverRunning(); }, 240);
            EXPECT_FALSE(app.IsSolverRunning());
            EXPECT_TRUE(WaitFor([&] { return !answers.GetBoxes().empty(); }, 30));
            ASSERT_EQ(monitor->GetViewKind(), CMonitorWnd::kViewSteady);

            // "Temperature" in the view selector.
            CComboBox& selector = monitor->GetViewSelector();
            ASSERT_EQ(selector.GetCount(), 4);
            selector.SetCurSel(1);
            monitor->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MONITOR_COMBO, CBN_SELCHANGE),
                                 reinterpret_cast<LPARAM>(selector.GetSafeHwnd()));
            ASSERT_EQ(monitor->GetViewKind(), CMonitorWnd::kViewProbe);
            auto* view = dynamic_cast<CMonitorProbeView*>(monitor->GetCurrentView());
            ASSERT_NE(view, nullptr);
            // The probe, and the pseudo probes Min and Max of the run.
            const auto& listed = view->GetProbes();
            EXPECT_NE(std::find(listed.begin(), listed.end(), probe.Get()), listed.end());
            EXPECT_EQ(listed.size(), 3u);

            // The window paints the plot and makes the legend with a row per object.
            EXPECT_TRUE(WaitFor([&] { return view->GetLegend().GetSafeHwnd() != nullptr; }, 30));
            const auto& rows = view->GetLegend().GetRows();
            ASSERT_EQ(rows.size(), 3u);
            const auto row = std::find_if(rows.begin(), rows.end(),
                                          [&](const auto& r) { return r.node == probe.Get(); });
            ASSERT_NE(row, rows.end());
            EXPECT_EQ(row->name, "Above the block");
            EXPECT_TRUE(row->styled);
            // Above the heated block the air is warmer than it came in.
            double last = 0.0;
            {
                CSingleLock lock(&data->GetMutex(), true);
                ASSERT_TRUE(data->GetProbeValue(probe.Get(), 0, last));
            }
            EXPECT_GT(last, 293.15);

            // The probe's curve, in its colour, drawn as the window draws it.
            {
                PaintTestCanvas canvas(500, 400);
                CMonitorProbeView drawn;
                drawn.SetVariable(0);
                drawn.RebuildProbeList(*data, true);
                CSingleLock lock(&data->GetMutex(), true);
                drawn.Draw(canvas.dc(), CRect(0, 0, 500, 400), *data, &doc);
                EXPECT_GT(canvas.Count(kProbeColor, drawn.GetPlotRect()), 20);
            }
            if (wxWindow* window = CWxHost::WindowOf(monitor->GetPeer()))
            {
                WaitFor([&] { return window->IsShownOnScreen(); });
                // It leaves the main window's menu bar free: the Solver menu stays in reach.
                ASSERT_NE(wxFrame.GetMenuBar(), nullptr);
                EXPECT_FALSE(
                    window->GetScreenRect().Intersects(wxFrame.GetMenuBar()->GetScreenRect()))
                    << "the monitor covers the menu bar";
                view->Invalidate(FALSE);
                WaitFor([] { return false; }, 1);
                SaveScreenshot(*window,
                               ScreenshotPath(folder, "monitor-probe.png").string().c_str());
            }

            // Copy: the probe's column over the run's iterations.
            app.GetProfile().m_misc.bShowMonitorCopyNotice = 0;
            monitor->SendMessage(WM_COMMAND, ID_MONITOR_COPY);
            ASSERT_TRUE(IsClipboardTextAvailable());
            std::vector<char> buffer(static_cast<std::size_t>(GetClipboardText(nullptr, 0)) + 1);
            GetClipboardText(buffer.data(), static_cast<int>(buffer.size()));
            const std::string text(buffer.data());
            EXPECT_EQ(text.rfind("Restart number 1\tTemperature (", 0), 0u) << text;
            EXPECT_NE(text.find("\tAbove the block\t"), std::string::npos) << text;
        });
}
