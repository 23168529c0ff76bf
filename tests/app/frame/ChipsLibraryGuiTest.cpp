// The IC packages libraries in the running program: a library the profile lists is open after
// start-up, and once a package was added to it, File > Exit asks to save it; Cancel keeps the
// program running and the library as it was.
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"

#include "objects/packages/CChipObjLayout_Dip.h"
#include "objects/packages/CChipObjLayout_Qfp.h"
#include "objects/packages/CChipsManager.h"

#include "platform/IUiService.h"

#include <gtest/gtest.h>

#include <wx/wx.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

/// Answers message boxes in order and keeps their texts.
class CQueuedAnswers : public IUiService
{
public:
    int MessageBox(const CString& text, const CString&, unsigned int type) override
    {
        texts.push_back(text.GetString());
        if (answers.empty())
            return DefaultMessageBoxAnswer(type);
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<int> answers;
    std::vector<std::string> texts;
};

TEST(ChipsLibraryGuiTest, ExitAsksToSaveAnEditedLibraryAndCancelKeepsTheProgram)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("chips-library-gui");
    const fs::path folder = testFolder.Path();
    const CString path((folder / "user packages.scl").string().c_str());
    {
        CChipsLib library("user packages", -1, 0);
        library.AddFolder("IC Packages 1");
        library.AddPackage(new CChipObjLayout_Dip);
        ASSERT_TRUE(library.SaveFile(&path));
    }
    {
        // A run that leaves the library in the profile's list.
        CAppObj run(TestAppOptions(folder));
        ASSERT_TRUE(run.InitInstance());
        run.GetProfile().m_icPackagesLibraries = {path};
        run.ExitInstance();
    }

    CMainFrameGuiSession session;
    session.Start(folder);
    if (!session.IsUp())
        return;
    CAppObj& app = *session.GetApp();
    CWxMainFrame* frame = session.GetFrame();
    CChipsManager* manager = app.GetChipsManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->GetLibraryCount(), 2);
    CChipsLib* library = manager->GetLibrary(1);
    EXPECT_EQ(library->LibraryName, path);
    EXPECT_EQ(library->GetFolderCount(), 1);
    EXPECT_EQ(library->GetPackageCount(), 1);
    EXPECT_EQ(library->Modified, 0);

    // What the library browser does when the user adds a package.
    ASSERT_NE(library->AddPackage(new CChipObjLayout_Qfp), nullptr);
    library->Modified = 1;

    CQueuedAnswers ui;
    TScopedRegistration<IUiService> registration(ui);
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const int exitItem = bar->FindMenuItem("File", "Exit");
    ASSERT_NE(exitItem, wxNOT_FOUND);
    ui.answers = {IDCANCEL};
    ChooseCommand(*frame, exitItem);
    Pump();
    const std::string question = "IC Packages Library " + std::string(path.GetString()) +
                                 " is not saved. Would you like to save it?";
    EXPECT_EQ(ui.texts, std::vector<std::string>{question});
    EXPECT_TRUE(frame->IsShown());
    if (const auto shot = KeptPicturePath("chips-library-exit-cancelled.png"))
        SaveScreenshot(*frame, shot->c_str());
    ASSERT_EQ(manager->FindLibrary(path), library);
    EXPECT_EQ(library->Modified, 1);
    EXPECT_EQ(library->GetPackageCount(), 2);

    // No at the end: the file stays as it was.
    ui.texts.clear();
    ui.answers = {IDNO};
    session.Finish();
    EXPECT_EQ(ui.texts, std::vector<std::string>{question});
    CChipsLib reread("x", -1, 0);
    ASSERT_TRUE(reread.LoadFile(path));
    EXPECT_EQ(reread.GetPackageCount(), 1);
}
} // namespace
