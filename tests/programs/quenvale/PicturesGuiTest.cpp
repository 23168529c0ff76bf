// Pictures and films of the real program: File/Save Image As writes a PNG another reader (PIL)
// takes, of the image size; the 3-D frame's time-step film command writes a film ffprobe
// accepts, and the time step is the one shown before; the section window saves its picture,
// opens its print preview and makes its time-step film. The user's answers go through the
// toolkit's own file chooser.
#include "platform/window/FrameworkCommandIds.h"
#include "tests/platform/image/AviProbe.h"
#include "tests/platform/wx/WxFileChooserDriver.h"
#include "tests/programs/quenvale/ViewerGuiSupport.h"

#include "CWxFloatingFrame.h"

#include "viewer/commands/ViewerCommandIds.h"
#include "viewer/views/scene3d/CPlot3DViewScene.h"
#include "viewer/views/section/CSectionViewWnd.h"

#include "viewer/mainframe/bars/CTransientInfoBar.h"

#include "viewer/mainframe/CFloatingFrame.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/fields/CSVarDescriptor.h"

#include "viewer/settings/CImageSize.h"

#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/prntbase.h>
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
        m_view = CreateModelFrame(*m_frame).view;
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
    /// test's folder, and then the dialog of the title `following` (the image size or the
    /// film's settings), when one follows, with OK; false when no chooser (or no such dialog)
    /// showed.
    bool RunWithChooser(UINT command, const char* name, const char* following = nullptr)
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
            if (following)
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
                                   dialog && dialog->IsModal() && dialog->GetTitle() == following)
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
        return answered && (!following || sized);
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
    ASSERT_TRUE(RunWithChooser(kSaveImageCommand, "picture.png", "Image Size"));
    const std::string picture = m_folder / "picture.png";
    const std::string described =
        RunAviTool("/usr/bin/python3 -c \"from PIL import Image; i = Image.open('" + picture +
                   "'); print(i.format, i.size[0], i.size[1], i.getpixel((3, 3)))\"");
    EXPECT_EQ(described, "PNG 800 600 (255, 255, 255)\n");
    std::error_code ignored;
    std::filesystem::copy_file(picture, ScreenshotPath(m_folder.Path(), "saved-picture.png"),
                               std::filesystem::copy_options::overwrite_existing, ignored);

    CPlot3DDoc* doc = m_viewer->GetDocument();
    ASSERT_TRUE(doc->GetTimeStepPart().LoadTimeStep(1));
    ASSERT_TRUE(RunWithChooser(kAviTimeStepsCommand, "steps.avi", "AVI File Settings"));
    const TAviProbe probe = ProbeAvi(m_folder / "steps.avi");
    EXPECT_TRUE(probe.ok);
    EXPECT_EQ(probe.codec, "mjpeg");
    EXPECT_GE(probe.frames, 3 + 2);
    EXPECT_EQ(doc->GetCurrentTimeStep(), 1);
    EXPECT_FALSE(m_view->IsFrozen());
    SaveWholeScreen(ScreenshotPath(m_folder.Path(), "pictures.ppm").string());
}

TEST_F(CPicturesGuiTest, TheTimeStepBarPlaysTheStepsOfTheResult)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    CTransientInfoBar* bar = m_frame->GetTransientBar();
    ASSERT_TRUE(bar);
    // A result of three steps shows the bar by itself.
    ASSERT_TRUE(WaitFor([&] { return bar->IsWindowVisible() != FALSE; }, 5));
    CPlot3DDoc* doc = m_viewer->GetDocument();
    ASSERT_EQ(doc->GetCurrentTimeStep(), 0);
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(CTransientInfoBar::kGo, BN_CLICKED), 0);
    ASSERT_TRUE(bar->IsRunning());
    // At the default speed a step every 550 ms; the list follows the steps.
    std::vector<int> seen{0};
    ASSERT_TRUE(WaitFor(
        [&]
        {
            wxYield();
            if (doc->GetCurrentTimeStep() != seen.back())
                seen.push_back(doc->GetCurrentTimeStep());
            return seen.size() >= 4;
        },
        20));
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));
    // In the open, to be looked at whole.
    CRect rect;
    bar->GetWindowRect(&rect);
    bar->MoveWindow(480, 300, rect.Width(), rect.Height());
    (void)WaitFor(
        []
        {
            wxYield();
            return false;
        },
        1);
    SaveWholeScreen(ScreenshotPath(m_folder.Path(), "time-step-bar.ppm").string());
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(CTransientInfoBar::kPause, BN_CLICKED), 0);
    EXPECT_FALSE(bar->IsRunning());
    (void)WaitFor(
        []
        {
            wxYield();
            return false;
        },
        1);
    SaveWholeScreen(ScreenshotPath(m_folder.Path(), "time-step-bar-idle.ppm").string());
}
TEST_F(CPicturesGuiTest, TheSectionViewSavesAPicturePreviewsAPageAndMakesAFilm)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    CPlot3DDoc* doc = m_viewer->GetDocument();
    ASSERT_TRUE(doc->GetCurrentSection());
    ASSERT_TRUE(m_frame->RunCommand(kSectionWindowCommand));
    CSectionViewWnd* section = nullptr;
    for (CFloatingFrame* f : m_frame->GetFrame().GetFrames().GetCreationOrder())
        if (f->GetKind() == EFloatingFrameKind::Section)
            if (auto* window = dynamic_cast<quenvale::CWxFloatingFrame*>(f->GetWindow()))
                section = window->GetSectionView();
    ASSERT_TRUE(section);
    ASSERT_TRUE(WaitFor(
        [&]
        {
            wxYield();
            return section->GetView().HasImage() &&
                   section->GetView().GetClientRect().Width() > 100;
        },
        10));
    // The view with the focus is the one File/Save Image As and Print Preview act on.
    section->SetFocus();
    (void)WaitFor(
        []
        {
            wxYield();
            return false;
        },
        1);
    CImageSize& size = *m_viewer->GetSettings().imageSize;
    size.m_sizeMode = CImageSize::kCustom;
    size.m_width = 900;
    size.m_height = 700;
    size.m_bKeepAspect = 0;
    ASSERT_EQ(section->GetView().GetPictures().GetOutputRasterDivisor(), 0);
    ASSERT_TRUE(RunWithChooser(kSaveImageCommand, "section.png", "Image Size"));
    // The section view composed the picture (its raster went into it), not the 3-D view.
    EXPECT_EQ(section->GetView().GetPictures().GetOutputRasterDivisor(), 1);
    const std::string picture = m_folder / "section.png";
    // White margins; black scale marks and the picture's own colours inside.
    const std::string described =
        RunAviTool("/usr/bin/python3 -c \"from PIL import Image; i = Image.open('" + picture +
                   "').convert('RGB'); c = set(i.getdata()); print(i.size[0], "
                   "i.size[1], i.getpixel((5, 5)), (0, 0, 0) in c, len(c) > 50)\"");
    EXPECT_EQ(described, "900 700 (255, 255, 255) True True\n");
    std::error_code ignored;
    std::filesystem::copy_file(picture, ScreenshotPath(m_folder.Path(), "section-picture.png"),
                               std::filesystem::copy_options::overwrite_existing, ignored);

    const auto previewShown = []
    {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* preview = dynamic_cast<wxPreviewFrame*>(window);
                preview && preview->IsShown())
                return preview;
        return static_cast<wxPreviewFrame*>(nullptr);
    };
    ASSERT_FALSE(previewShown());
    section->SetFocus();
    ASSERT_TRUE(m_frame->RunCommand(ID_FILE_PRINT_PREVIEW));
    ASSERT_TRUE(WaitFor(
        [&]
        {
            wxYield();
            return previewShown() != nullptr;
        },
        10));
    // The page was composed with the section's raster.
    ASSERT_TRUE(WaitFor(
        [&]
        {
            wxYield();
            return section->GetView().GetPictures().GetOutputRasterDivisor() > 0;
        },
        10));
    (void)WaitFor(
        []
        {
            wxYield();
            return false;
        },
        1);
    SaveWholeScreen(ScreenshotPath(m_folder.Path(), "section-print-preview.ppm").string());
    previewShown()->Close(true);
    (void)WaitFor(
        []
        {
            wxYield();
            return false;
        },
        1);

    // The section window's time-step film, through the chooser and the film's settings.
    ASSERT_TRUE(doc->GetTimeStepPart().LoadTimeStep(2));
    section->SetFocus();
    (void)WaitFor(
        []
        {
            wxYield();
            return false;
        },
        1);
    ASSERT_TRUE(RunWithChooser(kAviTimeStepsCommand, "section-steps.avi", "AVI File Settings"));
    const TAviProbe probe = ProbeAvi(m_folder / "section-steps.avi");
    EXPECT_TRUE(probe.ok);
    EXPECT_EQ(probe.codec, "mjpeg");
    EXPECT_EQ(probe.width,
              section->GetView().GetClientRect().Width() + CSVarDescriptor::kLegendWidth);
    EXPECT_GE(probe.frames, 3 + 2);
    EXPECT_EQ(doc->GetCurrentTimeStep(), 2);
    EXPECT_FALSE(section->GetView().IsFrozen());
}
} // namespace pictures_gui
