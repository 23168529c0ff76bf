// The texture libraries dialog on the headless host over real library files: open and missing
// libraries sorted with their status, the menu of Open and Close only, what Close allows, the
// name Open proposes for a missing library (also by a double-click), and opening and closing.
#include "viewer/dialogs/CTexLibsDlg.h"

#include "tests/common/textures/TexturesTestSupport.h"

#include "common/textures/CTexturesLib.h"
#include "common/textures/CTexturesLibsContainer.h"

#include "ui/CTestEnableCmdUI.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/IWindowHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace textures_test;

// Drives the texture libraries dialog against a container filled from library files in a scratch
// folder. The constructor leaves three states side by side: Standard loaded, Mine opened by an
// explicit call, and Gone present on disk but known to the container only through a texture
// lookup. Run shows the dialog modally and calls a test's script while it is open, so rows,
// selection and commands are checked on a live window; the container itself can be checked after
// the dialog has closed.
class CTexLibsDlgTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    CTexLibsDlgTest()
    {
        host.Install();
        container.SetTempFolder(scratch.Get().c_str());
        WriteLibraryFile(container, scratch, scratch.Path("Standard.txl"), {"Metals/Steel"});
        WriteLibraryFile(container, scratch, scratch.Path("Mine.txl"), {"Woods/Oak", "Tile"});
        WriteLibraryFile(container, scratch, scratch.Path("Gone.txl"), {"Bricks/Red"});
        // Gone.txl already lies in this folder, yet the list still shows Gone as Missed
        // afterwards, so this call does not open every file it finds there.
        container.LoadLibraries(scratch.Get().c_str());
        mine = container.OpenLibrary(scratch.Path("Mine.txl").c_str(), false, false, false);
        // A look refers to a library that is not open: it stands as missing.
        (void)container.FindTexture("Gone/Bricks/Red");
    }
    ~CTexLibsDlgTest() override { host.Uninstall(); }

    // The script runs inside DoModal, from the callback given to the host, and EndDialog then lets
    // DoModal return. A failed ASSERT in a script leaves only the script's lambda, so the dialog
    // is still ended.
    void Run(const std::function<void(CTexLibsDlg&)>& script)
    {
        CTexLibsDlg dialog(container);
        host.OnModal(
            [&](CDialog&)
            {
                script(dialog);
                dialog.EndDialog(IDCANCEL);
            });
        (void)dialog.DoModal();
    }
    // Reads name and status in display order, so comparing the result with a literal list checks
    // the sorting as well as the content.
    static std::vector<std::pair<CString, CString>> Rows(CTexLibsDlg& dlg)
    {
        std::vector<std::pair<CString, CString>> rows;
        CListCtrl& list = dlg.GetList();
        for (int i = 0; i < list.GetItemCount(); ++i)
            rows.emplace_back(list.GetItemText(i, 0), list.GetItemText(i, 1));
        return rows;
    }
    // Finds a row by name at the moment of the call, because positions shift when a library is
    // closed. Gives -1 when no row has that name.
    static int RowOf(CTexLibsDlg& dlg, const char* name)
    {
        CListCtrl& list = dlg.GetList();
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i, 0) == name)
                return i;
        return -1;
    }

    // Members are destroyed in reverse order, so the container goes before the scratch folder that
    // holds its files, and the registration before the service it was made with.
    CHeadlessHost host;
    CScratchFolder scratch;
    CScriptedUiService ui;
    TScopedRegistration<IUiService> registration{ui};
    CTexturesLibsContainer container{nullptr, nullptr};
    CTexturesLib* mine = nullptr;
};

using TRows = std::vector<std::pair<CString, CString>>;

TEST_F(CTexLibsDlgTest, ListsOpenAndMissingLibrariesSortedByName)
{
    // A constructor cannot use a fatal assertion, so a failed open of Mine is caught here.
    ASSERT_NE(mine, nullptr);
    Run(
        [&](CTexLibsDlg& dlg)
        {
            // The files were written as Standard, Mine, Gone, so this order can only come from
            // sorting.
            EXPECT_EQ(Rows(dlg),
                      (TRows{{"Gone", "Missed"}, {"Mine", "Loaded"}, {"Standard", "Loaded"}}));
            EXPECT_EQ(dlg.GetSelectedRow(), nullptr);
        });
}

TEST_F(CTexLibsDlgTest, TheMenuOffersOpenAndCloseOnly)
{
    EXPECT_EQ(CTexLibsDlg::MenuCommands(),
              (std::vector<UINT>{kOpenTextureLibraryCommand, kCloseTextureLibraryCommand}));
}

TEST_F(CTexLibsDlgTest, CloseNeedsAnOpenLibraryOfTheUserAndOpenProposesAMissingOnesFile)
{
    struct TCase
    {
        const char* row; // nullptr: nothing selected
        bool canClose;
        const char* proposed;
    };
    // Standard is open but may not be closed, and Gone has no open library to close, which leaves
    // Mine. Only the missing library yields a proposal, its name plus the extension.
    const TCase cases[] = {
        {nullptr, false, ""},
        {"Standard", false, ""},
        {"Mine", true, ""},
        {"Gone", false, "Gone.txl"},
    };
    Run(
        [&](CTexLibsDlg& dlg)
        {
            for (const TCase& c : cases)
            {
                SCOPED_TRACE(c.row ? c.row : "(none)");
                // Index -1 addresses all items at once, so no selection carries over from the case
                // before.
                dlg.GetList().SetItemState(-1, 0, LVIS_SELECTED);
                if (c.row)
                {
                    ASSERT_TRUE(
                        CHeadlessHost::ClickItem(dlg, CTexLibsDlg::kList, RowOf(dlg, c.row)));
                }
                EXPECT_EQ(CTestEnableCmdUI::IsCommandEnabled(dlg, kCloseTextureLibraryCommand) !=
                              FALSE,
                          c.canClose);
                EXPECT_TRUE(CTestEnableCmdUI::IsCommandEnabled(dlg, kOpenTextureLibraryCommand));
                EXPECT_EQ(dlg.ProposedFileName(), c.proposed);
            }
        });
}

TEST_F(CTexLibsDlgTest, ADoubleClickOnAMissingLibraryOpensItsFile)
{
    std::vector<CFileDialogRequest> asked;
    host.OnFileDialog(
        [&](CFileDialogRequest& request)
        {
            asked.push_back(request);
            // Stands in for the user picking the file; returning true confirms the choice.
            request.paths = {scratch.Path("Gone.txl").c_str()};
            return true;
        });
    Run(
        [&](CTexLibsDlg& dlg)
        {
            ASSERT_TRUE(
                CHeadlessHost::ClickItem(dlg, CTexLibsDlg::kList, RowOf(dlg, "Gone"), true));
            // Lets the work left pending by the double-click finish before the request and the
            // rows are checked.
            host.RunPending();
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_TRUE(asked[0].open);
            EXPECT_TRUE(asked[0].mustExist);
            EXPECT_EQ(asked[0].fileName, "Gone.txl");
            EXPECT_EQ(Rows(dlg),
                      (TRows{{"Gone", "Loaded"}, {"Mine", "Loaded"}, {"Standard", "Loaded"}}));
        });
    // Checked after the dialog has closed: the library stays open in the container.
    EXPECT_NE(container.FindLibrary("Gone"), nullptr);
    EXPECT_FALSE(container.FindTexture("Gone/Bricks/Red")->IsMissing())
        << "the placeholder resolved";
}

TEST_F(CTexLibsDlgTest, CloseLibraryTakesTheRowAway)
{
    Run(
        [&](CTexLibsDlg& dlg)
        {
            ASSERT_TRUE(CHeadlessHost::ClickItem(dlg, CTexLibsDlg::kList, RowOf(dlg, "Mine")));
            dlg.SendMessage(WM_COMMAND, kCloseTextureLibraryCommand, 0);
            EXPECT_EQ(Rows(dlg), (TRows{{"Gone", "Missed"}, {"Standard", "Loaded"}}));
            // With nothing selected the command does nothing.
            dlg.SendMessage(WM_COMMAND, kCloseTextureLibraryCommand, 0);
            EXPECT_EQ(dlg.GetList().GetItemCount(), 2);
        });
    // The library has left the container too, not just its row the list.
    EXPECT_EQ(container.FindLibrary("Mine"), nullptr);
}
} // namespace
