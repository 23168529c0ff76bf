// The main window names the open project: a project given on the command line opens with the
// window titled after it and listed first among the recent files of the File menu; a new
// project makes the title "Untitled - Sorvik" again; the toolkit reports no GTK criticals or
// warnings while the window is made, shown and closed.
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"
#include "tests/platform/wx/CCapturedStderr.h"

#include "common/FrameTexts.h"

#include "document/CSorvikDoc.h"

#include "foundation/CommandIds.h"

#include <gtest/gtest.h>

#include <wx/wx.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

/// Lets the application and the window run their idle passes.
void Idle(CAppObj& app, CWxMainFrame& frame)
{
    app.OnIdle(0);
    wxIdleEvent idle;
    frame.ProcessWindowEvent(idle);
    Pump();
}

TEST(FrameTitleGuiTest, TheWindowAndTheRecentFilesNameTheProject)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("frame-title-gui");
    const fs::path folder = testFolder.Path();
    const fs::path project = folder / "Given.hcc";
    {
        CSorvikDoc doc;
        ASSERT_TRUE(doc.NewDocument());
        ASSERT_TRUE(doc.OnSaveDocument(project.c_str()));
    }
    CCapturedStderr captured(folder / "stderr.txt");
    RunSession(
        folder,
        [&](CAppObj& app, CWxMainFrame& frame)
        {
            Idle(app, frame);
            EXPECT_EQ(frame.GetTitle(), "Given - Sorvik");
            wxMenuBar* bar = frame.GetMenuBar();
            ASSERT_NE(bar, nullptr);
            const int first = frame.WxIdOf(ID_FILE_MRU_FILE1);
            ASSERT_NE(first, wxID_NONE);
            wxMenuItem* item = bar->FindItem(first);
            ASSERT_NE(item, nullptr);
            const wxString expected =
                "1 " +
                wxString(MakeRecentFileMenuText(0, project.c_str(), fs::current_path().c_str())
                             .Mid(3)
                             .GetString());
            EXPECT_EQ(item->GetItemLabelText(), expected);
            EXPECT_TRUE(item->GetItemLabelText().Contains("Given.hcc"));
            frame.UpdateWindowUI(wxUPDATE_UI_RECURSE);
            bar->UpdateMenus();
            EXPECT_TRUE(bar->IsEnabled(first));

            // File/New: the window's title follows.
            app.GetCommandRoute().OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
            Idle(app, frame);
            EXPECT_EQ(frame.GetTitle(), "Untitled - Sorvik");
        },
        [&](TAppObjOptions& options) { options.arguments = {CString(project.c_str())}; });
    const std::string errors = captured.Restore();
    EXPECT_EQ(errors.find("Gtk-CRITICAL"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("Gtk-WARNING"), std::string::npos) << errors;
}

TEST(FrameTitleGuiTest, WithoutRecentFilesTheMenuShowsTheGreyedPlaceholder)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("frame-title-empty-gui");
    const fs::path folder = testFolder.Path();
    RunSession(folder,
               [&](CAppObj& app, CWxMainFrame& frame)
               {
                   Idle(app, frame);
                   EXPECT_EQ(frame.GetTitle(), "Untitled - Sorvik");
                   wxMenuBar* bar = frame.GetMenuBar();
                   const int first = frame.WxIdOf(ID_FILE_MRU_FILE1);
                   ASSERT_NE(bar->FindItem(first), nullptr);
                   EXPECT_EQ(bar->FindItem(first)->GetItemLabelText(), "Recent File");
                   EXPECT_EQ(bar->FindItem(frame.WxIdOf(ID_FILE_MRU_FILE1 + 1)), nullptr);
                   frame.UpdateWindowUI(wxUPDATE_UI_RECURSE);
                   bar->UpdateMenus();
                   EXPECT_FALSE(bar->IsEnabled(first));
               });
}

TEST(FrameTitleGuiTest, ANameThatIsNoUtf8ShowsWithReplacementCharacters)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("frame-title-bytes-gui");
    const fs::path folder = testFolder.Path();
    // A project copied from an older system: its name is in the Windows code page.
    const fs::path project = folder / "Caf\xE9.hcc";
    {
        CSorvikDoc doc;
        ASSERT_TRUE(doc.NewDocument());
        ASSERT_TRUE(doc.OnSaveDocument(project.c_str()));
    }
    CCapturedStderr captured(folder / "stderr.txt");
    RunSession(
        folder,
        [&](CAppObj& app, CWxMainFrame& frame)
        {
            Idle(app, frame);
            EXPECT_EQ(frame.GetTitle(), wxString::FromUTF8("Caf\uFFFD - Sorvik"));
            wxMenuItem* item = frame.GetMenuBar()->FindItem(frame.WxIdOf(ID_FILE_MRU_FILE1));
            ASSERT_NE(item, nullptr);
            EXPECT_TRUE(item->GetItemLabelText().Contains(wxString::FromUTF8("Caf\uFFFD.hcc")))
                << item->GetItemLabelText();
            // The entry still opens the file under its own name.
            ASSERT_GT(app.GetRecentFileList().GetCount(), 0);
            EXPECT_EQ(app.GetRecentFileList().Get(0).str(), project.string());
        },
        [&](TAppObjOptions& options) { options.arguments = {CString(project.c_str())}; });
    const std::string errors = captured.Restore();
    EXPECT_EQ(errors.find("Gtk-CRITICAL"), std::string::npos) << errors;
    fs::remove_all(folder);
}
} // namespace
