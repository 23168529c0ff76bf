// The viewer's stand-in main window on the toolkit: its File menu lists the recent files,
// newest first, between Open... and Exit (a disabled "Recent File" while there are none), and
// choosing an entry opens that file.
#include "tests/platform/TempFolder.h"
#include "tests/platform/wx/WxTestApp.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "CAppObj.h"
#include "CWxStandInFrame.h"

#include "viewer/document/CPlot3DDoc.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CStringTable.h"

#include <gtest/gtest.h>

#include <wx/menu.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace plotfile_test;

namespace
{
/// The File menu as the user sees it: each item's text, "-" for a separator, "(off)" after a
/// disabled one.
std::vector<std::string> MenuTexts(wxMenu& menu)
{
    std::vector<std::string> texts;
    for (const wxMenuItem* item : menu.GetMenuItems())
    {
        if (item->IsSeparator())
            texts.push_back("-");
        else
            texts.push_back(item->GetItemLabel().utf8_string() +
                            (item->IsEnabled() ? "" : " (off)"));
    }
    return texts;
}
} // namespace

TEST(CWxStandInFrameGuiTest, FileMenuListsAndOpensTheRecentFiles)
{
    ASSERT_TRUE(StartWxForTests());
    SetCurrentStringTable("quenvale");
    TempFolder folder;
    const auto write = [&folder](const char* name)
    {
        const std::filesystem::path path = folder.Path() / name;
        std::string cause;
        EXPECT_TRUE(CPlotFileWriter::Write(path.string(), SmallModel(), cause)) << cause;
        return path.string();
    };
    const std::string first = write("first.plt");
    const std::string second = write("second.plt");
    quenvale::TAppObjOptions options;
    options.configFolder = folder.Path() / "config";
    options.crashDataFolder = folder.Path() / "data";
    options.installCrashHandlers = false;
    options.socketPath = folder.Path() / "quenvale";
    quenvale::CAppObj viewer(std::move(options));
    ASSERT_TRUE(viewer.InitInstance());
    // The items name the files by their names alone when they lie in the current folder.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());

    auto* frame = new quenvale::CWxStandInFrame(viewer);
    wxMenu& menu = frame->GetFileMenu();
    EXPECT_EQ(MenuTexts(menu), (std::vector<std::string>{"&Open...\tCtrl+O", "-",
                                                         "Recent File (off)", "-", "E&xit"}));
    ASSERT_TRUE(viewer.OpenDocumentFile(first.c_str()));
    ASSERT_TRUE(viewer.OpenDocumentFile(second.c_str()));
    // The menu is filled as it opens.
    wxMenuEvent open(wxEVT_MENU_OPEN, 0, &menu);
    frame->GetEventHandler()->ProcessEvent(open);
    EXPECT_EQ(MenuTexts(menu), (std::vector<std::string>{"&Open...\tCtrl+O", "-", "&1 second.plt",
                                                         "&2 first.plt", "-", "E&xit"}));

    // Choosing the second entry opens it and moves it to the head.
    wxCommandEvent choose(wxEVT_MENU, menu.FindItemByPosition(3)->GetId());
    frame->GetEventHandler()->ProcessEvent(choose);
    EXPECT_EQ(viewer.GetDocument()->GetPathName(), first.c_str());
    frame->RefreshRecentFiles();
    EXPECT_EQ(MenuTexts(menu), (std::vector<std::string>{"&Open...\tCtrl+O", "-", "&1 first.plt",
                                                         "&2 second.plt", "-", "E&xit"}));

    std::filesystem::current_path(before);
    frame->Destroy();
    WaitFor([] { return wxTopLevelWindows.IsEmpty(); }, 5);
    viewer.ExitInstance();
}
