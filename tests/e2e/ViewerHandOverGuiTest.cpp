// The hand-over between the two programs on the test's display: a viewer program runs, and the
// modeller's application (started headless in the test) offers it plot files one after the
// other. The running viewer opens each (its window's title follows), opening a file again
// reads it anew, and no second viewer is started; a study case's result reaches it from the
// optimiser sheet's View Plot.
#include "tests/app/AppTestSupport.h"
#include "tests/e2e/GuiProgramRun.h"
#include "tests/platform/CScopedEnvironment.h"
#include "tests/platform/TempFolder.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "app/CAppObj.h"

#include "studies/dialogs/COptCenterDlg.h"
#include "studies/dialogs/COptCenterTaskPage.h"

#include "studies/COptCenter.h"
#include "studies/COptCenterCase.h"

#include "document/CSorvikDoc.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CHandOverServer.h"
#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace program_run;
namespace fs = std::filesystem;

TEST(ViewerHandOverGuiTest, ModellerHandsEveryPlotFileToTheRunningViewer)
{
    const CDisplayHold display;
    ASSERT_TRUE(display.Answers()) << "the test's display does not answer";
    const TempFolder scratch;
    const fs::path& folder = scratch.Path();
    const fs::path results = folder / "results of the run";
    fs::create_directories(results);
    const auto write = [&results](const TPlotFileModel& model, const char* name)
    {
        const fs::path path = results / name;
        std::string cause;
        EXPECT_TRUE(CPlotFileWriter::Write(path.string(), model, cause)) << cause;
        return path.string();
    };
    const std::string first = write(plotfile_test::RichModel(2), "box.plt");
    const std::string second = write(plotfile_test::SmallModel(), "fan tray.plt");
    {
        CGuiProgramRun viewer(QUENVALE_PROGRAM, {}, folder / "viewer");
        ASSERT_TRUE(viewer.Started());
        ASSERT_TRUE(viewer.WaitForWindow("Quenvale", false, 60)) << viewer.Describe();
        ASSERT_TRUE(PollFor([&] { return fs::exists(viewer.Runtime() / "quenvale"); }, 10))
            << viewer.Describe();

        // The modeller in the same session: the viewer's socket is the one it looks for.
        CScopedEnvironment runtime("XDG_RUNTIME_DIR", viewer.Runtime().c_str());
        SetCurrentStringTable("sorvik");
        CHeadlessHost host;
        host.Install();
        {
            fs::create_directories(folder / "modeller");
            CAppObj modeller(TestAppOptions(folder / "modeller"));
            ASSERT_TRUE(modeller.InitInstance());
            struct TStep
            {
                const std::string& path;
                const char* title;
            };
            // The first file, another one, and the first again (read anew).
            for (const TStep& step :
                 {TStep{first, "box.plt - Quenvale"}, TStep{second, "fan tray.plt - Quenvale"},
                  TStep{first, "box.plt - Quenvale"}})
            {
                SCOPED_TRACE(step.path);
                EXPECT_TRUE(modeller.GetPrograms().StartViewer(step.path.c_str()));
                EXPECT_TRUE(viewer.WaitForWindow(step.title, false, 20)) << viewer.Describe();
            }
            EXPECT_EQ(OtherViewers(viewer.Pid()), "");

            // The optimiser sheet's View Plot hands a finished case's result to the same viewer.
            CSorvikDoc* doc = modeller.GetCurrentDocument();
            ASSERT_NE(doc, nullptr);
            doc->SetPathName((folder / "study one.hcc").c_str(), FALSE);
            auto* study = dynamic_cast<COptCenter*>(doc->GetOptCenter());
            ASSERT_NE(study, nullptr);
            auto item = std::make_unique<COptCenterCase>();
            item->name = "Case-1";
            item->status = COptCenterCase::kFinished;
            (void)study->AddCase(std::move(item));
            const fs::path runFolder(study->GetRunFolder().GetString());
            fs::create_directories(runFolder);
            std::string cause;
            ASSERT_TRUE(CPlotFileWriter::Write(
                (runFolder / (COptCenter::MakeCaseFileName("Case-1") + ".plt").GetString())
                    .string(),
                plotfile_test::SmallModel(), cause))
                << cause;
            COptCenterDlg::SetLastPage(COptCenterDlg::kCaseMapPage);
            auto* sheet = new COptCenterDlg(*doc, nullptr);
            ASSERT_TRUE(sheet->Create(nullptr));
            COptCenterTaskPage& page = sheet->GetTaskPage();
            ASSERT_TRUE(CHeadlessHost::ClickItem(page, COptCenterTaskPage::IDC_LIST, 0));
            page.UpdateViewButtons();
            EXPECT_TRUE(page.GetDlgItem(COptCenterTaskPage::IDC_VIEW_PLOT)->IsWindowEnabled());
            ASSERT_TRUE(CHeadlessHost::Click(page, COptCenterTaskPage::IDC_VIEW_PLOT));
            EXPECT_TRUE(viewer.WaitForWindow("Case-1.plt - Quenvale", false, 20))
                << viewer.Describe();
            EXPECT_EQ(OtherViewers(viewer.Pid()), "");
            sheet->OnClose();
            modeller.ExitInstance();
        }
        host.Uninstall();

        ASSERT_EQ(::kill(viewer.Pid(), SIGTERM), 0);
        ASSERT_TRUE(PollFor([&] { return viewer.Ended(); }, 20)) << viewer.Describe();
        EXPECT_TRUE(WIFEXITED(viewer.WaitStatus()) && WEXITSTATUS(viewer.WaitStatus()) == 0)
            << viewer.Describe();
        EXPECT_FALSE(fs::exists(viewer.Runtime() / "quenvale")) << "the socket stayed";
    }
}
