// Pictures and films of the real program: File/Save Image As writes a PNG another reader (PIL)
// takes, of the image size; the 3-D frame's time-step film command writes a film ffprobe
// accepts, and the time step is the one shown before. The user's answers go through the
// toolkit's own file chooser.
#include "tests/platform/image/AviProbe.h"
#include "tests/platform/wx/WxFileChooserDriver.h"
#include "tests/programs/quenvale/ViewerGuiSupport.h"

#include "CWxFloatingFrame.h"

#include "viewer/views/scene3d/CPlot3DViewScene.h"

#include "viewer/mainframe/CFloatingFrame.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/app/CImageSize.h"

#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <sstream>

namespace pictures_gui
{
using namespace quenvale_gui;

class CPicturesGuiTest : public CViewerGuiTest
{
protected:
    /// The program over the block in three steps, its 3-D frame open.
    void Start()
    {
        TPlotFileModel model = BlockModel();
        for (int k = 1; k < 3; ++k)
        {
            TPlotStep step = model.steps[0];
            step.time = static_cast<float>(k);
            model.steps.push_back(step);
        }
        ASSERT_NO_FATAL_FAILURE(StartOn(model));
        CFloatingFrame* frame = m_frame->GetFrame().CreateModelFrame();
        ASSERT_TRUE(frame);
        auto* window = dynamic_cast<quenvale::CWxFloatingFrame*>(frame->GetWindow());
        ASSERT_TRUE(window);
        m_view = window->GetSceneView();
        ASSERT_TRUE(m_view);
        ASSERT_TRUE(WaitFor(
            [&]
            {
                wxYield();
                return m_view->HasScene() && m_view->GetClientWidth() > 100;
            },
            10));
    }
    /// Runs `command` while the save chooser that it opens is answered with `name` in the
    /// test's folder, and then the "Image Size" dialog, when `sizeDialog` says one follows,
    /// with OK; false when no chooser (or no such dialog) showed.
    bool RunWithChooser(UINT command, const char* name, bool sizeDialog = false)
    {
        const TChooserDriver driver;
        if (!driver.setName)
            return false;
        CFileDialogHook hook;
        bool answered = false;
        std::function<void()> pressOk;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::function<void()> answer = [&]
        {
            if (!hook.dialog || !driver.isMapped(hook.dialog->GetHandle()))
            {
                if (!GaveUpOn(hook, deadline))
                    wxTheApp->CallAfter(answer);
                return;
            }
            driver.setFolder(hook.dialog->GetHandle(), m_folder.Path().c_str());
            driver.setName(hook.dialog->GetHandle(), name);
            driver.respond(hook.dialog->GetHandle(), TChooserDriver::kAccept);
            answered = true;
            if (sizeDialog)
                wxTheApp->CallAfter(pressOk);
        };
        // The size dialog is looked for on a timer: a chain of idle calls would keep the
        // chooser from handling its own answer.
        bool sized = false;
        wxTimer sizeTimer;
        sizeTimer.Bind(wxEVT_TIMER,
                       [&](wxTimerEvent&)
                       {
                           wxDialog* open = nullptr;
                           for (wxWindow* window : wxTopLevelWindows)
                               if (auto* dialog = dynamic_cast<wxDialog*>(window);
                                   dialog && dialog->IsModal() &&
                                   dialog->GetTitle() == "Image Size")
                                   open = dialog;
                           if (!open)
                           {
                               if (std::chrono::steady_clock::now() > deadline)
                                   sizeTimer.Stop();
                               return;
                           }
                           sizeTimer.Stop();
                           wxWindow* ok = open->FindWindow(IDOK);
                           if (!ok)
                               return;
                           wxCommandEvent press(wxEVT_BUTTON, IDOK);
                           press.SetEventObject(ok);
                           ok->GetEventHandler()->ProcessEvent(press);
                           sized = true;
                       });
        pressOk = [&] { sizeTimer.Start(50); };
        wxTheApp->CallAfter(answer);
        (void)m_frame->RunCommand(command);
        return answered && (!sizeDialog || sized);
    }

    CPlot3DViewScene* m_view = nullptr;
};

TEST_F(CPicturesGuiTest, SaveImageAsWritesAPictureAndTheFilmCommandAFilm)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    CImageSize& size = *m_viewer->GetSettings().imageSize;
    size.m_sizeMode = CImageSize::kCustom;
    size.m_width = 800;
    size.m_height = 600;
    size.m_bKeepAspect = 0;
    ASSERT_TRUE(RunWithChooser(CPlot3DViewScene::kSaveImage, "picture.png", true));
    const std::string picture = m_folder / "picture.png";
    const std::string described = RunAviTool(
        "/usr/bin/python3 -c \"from PIL import Image; i = Image.open('" + picture +
        "'); print(i.format, i.size[0], i.size[1], i.getpixel((3, 3)))\"");
    EXPECT_EQ(described, "PNG 800 600 (255, 255, 255)\n");
    std::error_code ignored;
    std::filesystem::copy_file(picture, ScreenshotPath(m_folder.Path(), "saved-picture.png"),
                               std::filesystem::copy_options::overwrite_existing, ignored);

    CPlot3DDoc* doc = m_viewer->GetDocument();
    ASSERT_TRUE(doc->LoadTimeStep(1));
    ASSERT_TRUE(RunWithChooser(CPlot3DViewScene::kAviTimeSteps, "steps.avi"));
    const TAviProbe probe = ProbeAvi(m_folder / "steps.avi");
    EXPECT_TRUE(probe.ok);
    EXPECT_EQ(probe.codec, "mjpeg");
    EXPECT_GE(probe.frames, 3 + 2);
    EXPECT_EQ(doc->GetCurrentTimeStep(), 1);
    EXPECT_FALSE(m_view->IsFrozen());
    SaveWholeScreen(ScreenshotPath(m_folder.Path(), "pictures.ppm").string());
}
} // namespace pictures_gui
