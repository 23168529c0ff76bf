// File, Export, STEP File in the running program: the save chooser shows the unit list alone
// below its own controls, and the converter library writes the file in the unit chosen there.
// The chooser is saved as a picture (kept in the folder SORVIK_SCREENSHOT names, when set).
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"
#include "tests/platform/wx/WxFileChooserDriver.h"

#include "document/CSorvikDoc.h"

#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CommandIds.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/wx.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#ifdef TARROW_LIBRARY
namespace
{
// Walks the tree below parent depth first and appends each match to out, which is not cleared;
// parent itself is not tested. The dynamic_cast also accepts classes derived from T.
template <class T> void CollectStepWindows(wxWindow* parent, std::vector<T*>& out)
{
    for (wxWindow* child : parent->GetChildren())
    {
        if (auto* found = dynamic_cast<T*>(child))
            out.push_back(found);
        CollectStepWindows(child, out);
    }
}
} // namespace

TEST(ExportStepGuiTest, TheChooserAsksForTheUnitAndTheFileIsWrittenInIt)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("export-step-gui");
    const std::filesystem::path folder = testFolder.Path();
    CMainFrameGuiSession session;
    session.Start(folder);
    if (!session.IsUp())
        return;
    CSorvikDoc* doc = session.GetApp()->GetCurrentDocument();
    ASSERT_NE(doc, nullptr);
    ObjRefHolder<CCompObj> block = CreateComponent(0, 1);
    block->SetName("Block1");
    // Lengths are in metres, so each side of 0.0254 is exactly one inch.
    block->GetGeometry()->SetSize(TPoint3D{0.0254, 0.0254, 0.0254});
    doc->GetPackageRoot()->GetInterior()->AddChild(block.Get());
    // Told as an insert tells it: the exported model is made from the tree the document knows.
    doc->NotifyUpdate(nullptr, kHintTreeChanged, nullptr);
    CWxMainFrame* frame = session.GetFrame();
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    // The enabled state of a menu item is refreshed by update events; without these two calls
    // IsEnabled below could read a stale state.
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    bar->UpdateMenus();
    const int item = frame->WxIdOf(ID_FILE_EXPORT_STEP);
    ASSERT_TRUE(bar->IsEnabled(item)) << "the converter library is beside the program";

    const TChooserDriver driver;
    ASSERT_NE(driver.setName, nullptr);
    CFileDialogHook hook;
    std::size_t choiceCount = 0;
    std::size_t checkCount = 0;
    bool answered = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // A std::function and not auto, because the body names itself to queue another try. It tries
    // again until the chooser exists and is mapped, or until GaveUpOn ends the wait.
    std::function<void()> answer = [&]
    {
        if (!hook.dialog || !driver.isMapped(hook.dialog->GetHandle()))
        {
            if (!GaveUpOn(hook, deadline))
                wxTheApp->CallAfter(answer);
            return;
        }
        std::vector<wxChoice*> choices;
        std::vector<wxCheckBox*> checks;
        if (wxWindow* extra = hook.dialog->GetExtraControl())
        {
            CollectStepWindows(extra, choices);
            CollectStepWindows(extra, checks);
        }
        // The counts are kept outside the lambda so that they can be checked once the chooser has
        // closed.
        choiceCount = choices.size();
        checkCount = checks.size();
        // With any other count nothing is indexed or selected; the chooser is still answered, and
        // the check on choiceCount reports the mismatch.
        if (choices.size() == 1)
            choices[0]->SetStringSelection("in");
        // Lets the new selection be drawn before the screen is captured.
        Pump();
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        CaptureScreen(wxGetClientDisplayRect())
            .SaveFile(ScreenshotPath(folder, "export-step.png").string(), wxBITMAP_TYPE_PNG);
        driver.setFolder(hook.dialog->GetHandle(), folder.c_str());
        driver.setName(hook.dialog->GetHandle(), "model.step");
        driver.respond(hook.dialog->GetHandle(), TChooserDriver::kAccept);
        answered = true;
    };
    // Queued before the command, because ChooseCommand does not return while the chooser is open:
    // the answer has to run from the chooser's own event loop.
    wxTheApp->CallAfter(answer);
    ChooseCommand(*frame, item);
    EXPECT_TRUE(answered);
    EXPECT_EQ(choiceCount, 1u) << "the unit list alone";
    EXPECT_EQ(checkCount, 0u);
    std::ifstream in(folder / "model.step");
    std::stringstream text;
    text << in.rdbuf();
    // Searching backwards from position 0 can match only at the start of the text. A file that was
    // not written gives empty text, so this yields npos and the check fails.
    EXPECT_EQ(text.str().rfind("ISO-10303-21;", 0), 0u);
    // The unit name shows that the "in" picked in the chooser reached the written file.
    EXPECT_NE(text.str().find("'INCH'"), std::string::npos);
    EXPECT_NE(text.str().find("Block1"), std::string::npos);
    session.Finish();
}
#endif
