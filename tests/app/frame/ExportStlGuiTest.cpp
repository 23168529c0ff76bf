// File, Export, STL File in the running program: the save chooser shows the export options
// below its own controls and "Export" on its button; the options chosen there decide the file
// written. The chooser is saved as a picture (kept in the folder SORVIK_SCREENSHOT names, when
// set).
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"
#include "tests/platform/wx/WxFileChooserDriver.h"

#include "document/CSorvikDoc.h"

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

namespace
{
template <class T> void CollectWindows(wxWindow* parent, std::vector<T*>& out)
{
    for (wxWindow* child : parent->GetChildren())
    {
        if (auto* found = dynamic_cast<T*>(child))
            out.push_back(found);
        CollectWindows(child, out);
    }
}
} // namespace

TEST(ExportStlGuiTest, TheChooserAsksForTheOptionsAndTheFileFollowsThem)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("export-stl-gui");
    const std::filesystem::path folder = testFolder.Path();
    CMainFrameGuiSession session;
    session.Start(folder);
    if (!session.IsUp())
        return;
    CSorvikDoc* doc = session.GetApp()->GetCurrentDocument();
    ASSERT_NE(doc, nullptr);
    ObjRefHolder<CCompObj> block = CreateComponent(0, 1);
    block->SetName("Block1");
    doc->GetPackageRoot()->GetInterior()->AddChild(block.Get());
    CWxMainFrame* frame = session.GetFrame();
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    bar->UpdateMenus();
    // The menu item's own id is the toolkit's.
    const int item = frame->WxIdOf(ID_FILE_EXPORT_STL);
    ASSERT_TRUE(bar->IsEnabled(item));

    const TChooserDriver driver;
    ASSERT_NE(driver.setName, nullptr);
    CFileDialogHook hook;
    std::vector<wxString> formats;
    std::string accept;
    bool answered = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::function<void()> answer = [&]
    {
        if (!hook.dialog || !driver.isMapped(hook.dialog->GetHandle()))
        {
            if (!GaveUpOn(hook, deadline))
                wxTheApp->CallAfter(answer);
            return;
        }
        // ASCII, every component in one file.
        std::vector<wxChoice*> choices;
        std::vector<wxCheckBox*> checks;
        if (wxWindow* extra = hook.dialog->GetExtraControl())
        {
            CollectWindows(extra, choices);
            CollectWindows(extra, checks);
        }
        if (choices.size() == 2 && checks.size() == 1)
        {
            for (unsigned i = 0; i < choices[1]->GetCount(); ++i)
                formats.push_back(choices[1]->GetString(i));
            choices[1]->SetSelection(1);
            checks[0]->SetValue(true);
        }
        if (void* button = driver.buttonFor(hook.dialog->GetHandle(), TChooserDriver::kAccept))
            accept = driver.getLabel(button);
        // The native chooser's window is not the toolkit's: the screen is saved.
        Pump();
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        CaptureScreen(wxGetClientDisplayRect())
            .SaveFile(ScreenshotPath(folder, "export-stl.png").string(), wxBITMAP_TYPE_PNG);
        driver.setFolder(hook.dialog->GetHandle(), folder.c_str());
        driver.setName(hook.dialog->GetHandle(), "model.stl");
        driver.respond(hook.dialog->GetHandle(), TChooserDriver::kAccept);
        answered = true;
    };
    wxTheApp->CallAfter(answer);
    ChooseCommand(*frame, item);
    EXPECT_TRUE(answered);
    EXPECT_EQ(formats, (std::vector<wxString>{"STL Binary", "STL Ascii"}));
    EXPECT_EQ(accept, "_Export");
    std::ifstream in(folder / "model.stl");
    std::string first;
    in >> first;
    EXPECT_EQ(first, "solid") << "not the ASCII form in one file";
    EXPECT_FALSE(std::filesystem::exists(folder / "model-Block1.stl"));
    session.Finish();
}
