// CAppObj's smaller services on the headless window host: the remembered choice checked when a
// drop-down menu opens, the frame the focus lies in, the project file prompt, the recent-file
// list and its commands, and the recently used paintings read at start-up.
#include "AppTestSupport.h"

#include "views/CMruPainting.h"

#include "document/CSorvikDoc.h"

#include "foundation/CommandIds.h"

#include "tests/platform/TempFolder.h"

#include "platform/CProfileStore.h"
#include "platform/CRecentFileList.h"
#include "platform/CStringTable.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CMenu.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Runs a real CAppObj on a headless window host inside a temporary folder and checks what its
// menus, focus frame, file prompt, recent files and profile report back. SetUp puts the string
// table and host in place before the application starts, and TearDown takes things down in the
// opposite order. Tests about persistence end the application, drop it and build another on the
// same folder, so the new one reads what the old one stored. File dialogs are answered by handlers
// set on m_host, and posted commands wait for RunPending.
class CAppObjServicesTest : public ::testing::Test
{
protected:
    // A failed assertion here makes gtest skip the test body, but TearDown still runs.
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        m_host.Install();
        m_folder = m_testFolder.Path();
        m_app = std::make_unique<CAppObj>(TestAppOptions(m_folder));
        ASSERT_TRUE(m_app->InitInstance());
    }
    // Needs a live m_app: a test that resets it must make a new one before it ends.
    void TearDown() override
    {
        m_app->ExitInstance();
        m_app.reset();
        m_host.Uninstall();
    }
    // Only builds the path; no file is created.
    std::string PathOf(const char* name) const { return (m_folder / name).string(); }

    // Members are destroyed in reverse order, so the host and the folder outlive the application
    // even without TearDown.
    CHeadlessHost m_host;
    TempFolder m_testFolder{"app-services"};
    fs::path m_folder;
    std::unique_ptr<CAppObj> m_app;
};

// Indices do not follow menu order: position 6 maps to 5, position 7 to 4 and position 9 to 0. The
// table is sized by kSubMenus, so raising that constant without adding entries would fill the rest
// with 0, which is a valid index, not with -1.
TEST_F(CAppObjServicesTest, CheckLastMenuChoiceByMenuPosition)
{
    // Sub-menu position -> remembered-choice index; -1 for the menus without one.
    const int expected[CAppMenus::kSubMenus] = {-1, -1, -1, 1, 2,  3, 5,  4, -1,
                                                0,  -1, 6,  7, -1, 8, -1, -1};
    for (int position = 0; position < CAppMenus::kSubMenus; ++position)
    {
        SCOPED_TRACE(position);
        EXPECT_EQ(CAppMenus::MenuIndexOfSubMenu(position), expected[position]);
    }
    // Positions just outside the seventeen listed ones must also answer -1.
    EXPECT_EQ(CAppMenus::MenuIndexOfSubMenu(-1), -1);
    EXPECT_EQ(CAppMenus::MenuIndexOfSubMenu(17), -1);

    // The fan menu (position 5, index 3) remembers Crossflow Fan; its first item was checked.
    const auto makeFanMenu = [](CMenu& menu)
    {
        menu.CreatePopupMenu();
        // This stale check mark means the test passes only if the old mark is cleared as well as
        // the new one set.
        menu.AppendMenu(MF_STRING | MF_CHECKED, 32828, "Axial Fan");
        menu.AppendMenu(MF_STRING, 32829, "Flow Source");
        menu.AppendMenu(MF_STRING, 32993, "Crossflow Fan");
    };
    const auto checked = [](const CMenu& menu)
    {
        std::vector<bool> states;
        for (const CMenuItemInfo& item : menu.GetItems())
            states.push_back(item.checked);
        return states;
    };
    // The choice is stored under index 3 as a command id, while the menu is registered by its
    // position, 5; the table above links the two.
    m_app->GetProfile().SetLastMenuChoice(3, 32993);
    CMenu fans;
    makeFanMenu(fans);
    m_app->GetMenus().SetSubMenu(5, &fans);
    m_app->GetMenus().CheckLastMenuChoice(&fans);
    EXPECT_EQ(checked(fans), (std::vector<bool>{false, false, true}));

    // The same menu at a position without a remembered choice, or not handed in: untouched.
    CMenu other;
    makeFanMenu(other);
    // Position 8 maps to -1, so there is no choice to look up. The stranger below has the same
    // items as the fan menu, which shows that a menu is recognised by its registration and not by
    // its contents.
    m_app->GetMenus().SetSubMenu(8, &other);
    m_app->GetMenus().CheckLastMenuChoice(&other);
    CMenu stranger;
    makeFanMenu(stranger);
    m_app->GetMenus().CheckLastMenuChoice(&stranger);
    m_app->GetMenus().CheckLastMenuChoice(nullptr);
    EXPECT_EQ(checked(other), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(checked(stranger), (std::vector<bool>{true, false, false}));
    // The menus are locals and the application lives on until TearDown, so their registrations are
    // withdrawn before they go.
    m_app->GetMenus().SetSubMenu(5, nullptr);
    m_app->GetMenus().SetSubMenu(8, nullptr);
}

TEST_F(CAppObjServicesTest, FocusFrameIsTheSecondWindowOnlyWhileTheFocusIsInside)
{
    const CDialogTemplate tpl = CDialogTemplate::Parse(
        R"({"id": 9200, "controls": [{"id": 10, "kind": "edit"}]})", "focus test");
    CDialog mainWindow;
    CDialog secondWindow;
    ASSERT_TRUE(mainWindow.CreateIndirect(tpl));
    ASSERT_TRUE(secondWindow.CreateIndirect(tpl));

    // No main window yet (headless start).
    EXPECT_EQ(m_app->GetFocusFrameWnd(), nullptr);
    m_app->m_pMainWnd = &mainWindow;
    EXPECT_EQ(m_app->GetFocusFrameWnd(), &mainWindow);

    // The focus goes to a control, not to the window itself, so the frame must be found from the
    // window that contains it.
    secondWindow.GetDlgItem(10)->SetFocus();
    // Without a second window registered the focus decides nothing.
    EXPECT_EQ(m_app->GetFocusFrameWnd(), &mainWindow);
    m_app->SetSecondWindow(&secondWindow);
    EXPECT_EQ(m_app->GetFocusFrameWnd(), &secondWindow);
    mainWindow.GetDlgItem(10)->SetFocus();
    EXPECT_EQ(m_app->GetFocusFrameWnd(), &mainWindow);

    // Both pointers are cleared before the windows go, so the application's exit in TearDown does
    // not meet them.
    m_app->SetSecondWindow(nullptr);
    m_app->m_pMainWnd = nullptr;
    mainWindow.DestroyWindow();
    secondWindow.DestroyWindow();
}

TEST_F(CAppObjServicesTest, ProjectPromptUsesTheProjectFiltersAndExtension)
{
    const struct
    {
        BOOL open;
        std::vector<CString> patterns;
    } cases[] = {
        {TRUE, {"*.hcc;*.hccs", "*.hcb;*.hcbs", "*.hcd;*.hcds", "*.*"}},
        {FALSE, {"*.hcc", "*.*"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.open);
        CFileDialogRequest seen;
        m_host.OnFileDialog(
            [this, &seen](CFileDialogRequest& request)
            {
                // Copied before the path is filled in, so it holds what the document manager asked
                // for.
                seen = request;
                request.paths = {CString(PathOf("model").c_str())};
                return true;
            });
        // The name works both ways: it goes in as the proposed file name and comes back as the
        // chosen path.
        CString name = "start";
        EXPECT_TRUE(m_app->GetDocManager().DoPromptFileName(name, 0, 0, c.open));
        EXPECT_EQ(seen.open, c.open != FALSE);
        EXPECT_EQ(seen.fileName, "start");
        std::vector<CString> patterns;
        for (const auto& filter : seen.filters)
            patterns.push_back(filter.second);
        EXPECT_EQ(patterns, c.patterns);
        // A name typed without extension gets the project extension.
        EXPECT_EQ(name, CString(PathOf("model.hcc").c_str()));

        // A cancelled dialog must leave the name alone. This handler also replaces the one that
        // refers to `seen`, which ends with this pass of the loop.
        m_host.OnFileDialog([](CFileDialogRequest&) { return false; });
        CString kept = "kept";
        EXPECT_FALSE(m_app->GetDocManager().DoPromptFileName(kept, 0, 0, c.open));
        EXPECT_EQ(kept, "kept");
    }
}

TEST_F(CAppObjServicesTest, RecentFileCommandsOpenThroughTheDocument)
{
    const auto enabled = [this](UINT id) { return ProbeCommand(*m_app, id).m_enabled; };
    CRecentFileList& recent = m_app->GetRecentFileList();
    // A project file to open, and one that is gone.
    const CString project = PathOf("saved.hcc").c_str();
    ASSERT_TRUE(m_app->GetDocument()->DoSave(project.GetString()));
    // Saving has already listed the project, so the list is emptied to start from a known order.
    // The newest entry comes first: the project takes slot 0 and the missing file slot 1.
    recent = CRecentFileList();
    recent.Add(PathOf("gone.hcc").c_str());
    recent.Add(project);

    EXPECT_TRUE(enabled(ID_FILE_MRU_FILE1));
    EXPECT_TRUE(enabled(ID_FILE_MRU_FILE1 + 1));
    EXPECT_FALSE(enabled(ID_FILE_MRU_FILE1 + 2)); // an empty slot
    EXPECT_FALSE(enabled(ID_FILE_MRU_FILE1 + 15));
    m_app->GetDocument()->SetObjectEditOpen(true);
    EXPECT_FALSE(enabled(ID_FILE_MRU_FILE1)); // busy
    // While busy the command still counts as handled, but it opens nothing and the list keeps both
    // entries.
    EXPECT_TRUE(m_app->OnCmdMsg(ID_FILE_MRU_FILE1, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(recent.GetCount(), 2);
    m_app->GetDocument()->SetObjectEditOpen(false);

    // The file that is gone is reported by the document and leaves the list.
    m_app->GetDocument()->SetModifiedFlag(FALSE);
    // The command is handled even though the open fails; only the missing entry is dropped, so the
    // project keeps slot 0.
    EXPECT_TRUE(m_app->OnCmdMsg(ID_FILE_MRU_FILE1 + 1, CN_COMMAND, nullptr, nullptr));
    ASSERT_EQ(recent.GetCount(), 1);
    EXPECT_EQ(recent.Get(0), project);

    // The project opens and stays first.
    EXPECT_TRUE(m_app->OnCmdMsg(ID_FILE_MRU_FILE1, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(CString(m_app->GetDocument()->GetPathName()), project);
    EXPECT_EQ(recent.GetCount(), 1);
}

TEST_F(CAppObjServicesTest, SavedAndOpenedProjectsJoinTheRecentFiles)
{
    CRecentFileList& recent = m_app->GetRecentFileList();
    recent = CRecentFileList();
    // A new project is not a file yet.
    ASSERT_TRUE(m_app->GetDocument()->NewDocument());
    EXPECT_EQ(recent.GetCount(), 0);
    const CString first = PathOf("first.hcc").c_str();
    const CString second = PathOf("second.hcc").c_str();
    ASSERT_TRUE(m_app->GetDocument()->DoSave(first.GetString()));
    ASSERT_TRUE(m_app->GetDocument()->DoSave(second.GetString()));
    ASSERT_EQ(recent.GetCount(), 2);
    EXPECT_EQ(recent.Get(0), second);
    // Opening a listed file moves it to the front instead of adding it twice: second, first
    // becomes first, second and the count stays 2.
    ASSERT_TRUE(m_app->GetDocument()->OpenDocumentFile(first.GetString()));
    ASSERT_EQ(recent.GetCount(), 2);
    EXPECT_EQ(recent.Get(0), first);
    EXPECT_EQ(recent.Get(1), second);
}

TEST_F(CAppObjServicesTest, OpenLastUsedProjectOpensTheFirstRecentFileOnceRunning)
{
    const CString project = PathOf("last.hcc").c_str();
    ASSERT_TRUE(m_app->GetDocument()->DoSave(project.GetString()));
    m_app->GetRecentFileList().Add(project);
    // Set before ExitInstance so that the next start finds it in the profile.
    m_app->GetProfile().m_misc.bOpenLastProject = 1;
    m_app->ExitInstance();
    m_app.reset();

    m_app = std::make_unique<CAppObj>(TestAppOptions(m_folder));
    ASSERT_TRUE(m_app->InitInstance());
    // Posted, not run during start-up.
    EXPECT_NE(CString(m_app->GetDocument()->GetPathName()), project);
    m_host.RunPending();
    EXPECT_EQ(CString(m_app->GetDocument()->GetPathName()), project);

    // With an empty list the posted command does nothing.
    m_app->GetRecentFileList() = CRecentFileList();
    // The option is not touched again; only the list differs from the first restart.
    m_app->ExitInstance();
    m_app.reset();
    m_app = std::make_unique<CAppObj>(TestAppOptions(m_folder));
    ASSERT_TRUE(m_app->InitInstance());
    m_host.RunPending();
    EXPECT_NE(CString(m_app->GetDocument()->GetPathName()), project);
    EXPECT_TRUE(m_host.GetMessageBoxes().empty());
}

TEST_F(CAppObjServicesTest, RecentFilesAndPaintingsComeBackAtTheNextStart)
{
    // This path need not exist: the list brings it back without checking the disk.
    m_app->GetRecentFileList().Add("/p/one.hcc");
    m_app->GetMruPainting()->AddColor(0x123456);
    m_app->GetMruPainting()->AddColor(0x654321);
    m_app->ExitInstance();
    m_app.reset();

    m_app = std::make_unique<CAppObj>(TestAppOptions(m_folder));
    ASSERT_TRUE(m_app->InitInstance());
    EXPECT_EQ(m_app->GetRecentFileList().Get(0), "/p/one.hcc");
    const CMruPainting& paintings = *m_app->GetMruPainting();
    // The newest colour comes first, and that order survives the restart: 0x654321 was added last
    // and returns at index 0.
    ASSERT_EQ(paintings.GetCount(), 2);
    EXPECT_EQ(paintings.GetColor(0), 0x654321u);
    EXPECT_EQ(paintings.GetColor(1), 0x123456u);
}
} // namespace
