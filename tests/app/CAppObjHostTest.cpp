// CAppObj on the headless window host: the type menus pop up through the window layer with
// their items' states and give 0 for the current item; the colour and texture commands put the
// choice at the head of the recently used paintings; the units set-up tells everyone on OK only.
#include "AppTestSupport.h"

#include "app/frame/CComboBoxPainting.h"
#include "common/textures/CTexturesLibsContainer.h"
#include "common/textures/CTexturesManagerDlg.h"
#include "views/CMruPainting.h"

#include "tests/common/textures/TexturesTestSupport.h"
#include "tests/platform/TempFolder.h"
#include "tests/platform/window/CProbeCmdUI.h"

#include "foundation/CommandIds.h"
#include "foundation/dialogs/WindowUtils.h"

#include "platform/window/CDialog.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/CTreeCtrl.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
namespace fs = std::filesystem;

// Each test starts a CAppObj in its own temporary folder and scripts the user through the headless
// host. A handler for the menu, colour box or dialog is registered first, then the command runs
// and calls it before returning, so the result can be checked straight away. The checks read the
// profile, the recent paintings, the host's record of menus, or the hints that the listener
// collected.
class CUnitsRecorder : public IUpdateListener
{
public:
    void OnUpdate(const void*, std::uint64_t hints, CObject*) override { m_hints.push_back(hints); }
    std::vector<std::uint64_t> m_hints;
};

class CAppObjHostTest : public ::testing::Test
{
protected:
    // The host is installed before the application is created and removed after it is destroyed,
    // so start-up and shutdown both run on it.
    void SetUp() override
    {
        m_host.Install();
        m_folder = m_testFolder.Path();
        m_app = std::make_unique<CAppObj>(TestAppOptions(m_folder));
        ASSERT_TRUE(m_app->InitInstance());
    }
    // Runs even when the ASSERT in SetUp fails; m_app is already set by then, so the call to
    // ExitInstance has an object.
    void TearDown() override
    {
        m_app->ExitInstance();
        m_app.reset();
        m_host.Uninstall();
    }

    // Answers the next pop-up with the item at `position`, or 0 for none.
    void ChooseItem(int position)
    {
        m_host.OnPopupMenu(
            [position](const std::vector<CMenuItemInfo>& items) -> UINT
            {
                // The range test comes before the cast, because -1 as size_t would be a huge
                // index. Positions count from 0, so 1 picks the second item.
                return position >= 0 && position < static_cast<int>(items.size())
                           ? items[static_cast<std::size_t>(position)].id
                           : 0;
            });
    }

    CHeadlessHost m_host;
    TempFolder m_testFolder{"app-host"};
    fs::path m_folder;
    std::unique_ptr<CAppObj> m_app;
};

TEST_F(CAppObjHostTest, TypeMenusPopUpWithTheirRules)
{
    // The first argument is the current item's position: picking 1 while 0 is current returns that
    // item's id, but picking 1 while 1 is current returns 0. A caller therefore can't tell an
    // unchanged choice from a dismissed menu.
    ChooseItem(1);
    EXPECT_EQ(m_app->GetMenus().TrackPowerTypeMenu(0, 0, nullptr), 33035u);
    ChooseItem(1);
    // The current item: no change.
    EXPECT_EQ(m_app->GetMenus().TrackPowerTypeMenu(1, 0, nullptr), 0u);
    ChooseItem(-1);
    EXPECT_EQ(m_app->GetMenus().TrackHtcTypeMenu(0, 1, nullptr), 0u); // dismissed
    ChooseItem(0);
    EXPECT_EQ(m_app->GetMenus().TrackFlowRateTypeMenu(2, 2, nullptr), 33075u);

    // The host records dismissed menus too, so the four calls above give four entries and the flow
    // rate menu is at index 3.
    const auto& menus = m_host.GetPopupMenus();
    ASSERT_EQ(menus.size(), 4u);
    const std::vector<CMenuItemInfo>& flow = menus[3].items;
    ASSERT_EQ(flow.size(), 4u);
    EXPECT_FALSE(flow[0].grayed);
    EXPECT_TRUE(flow[1].grayed); // dP Curve
    EXPECT_FALSE(flow[2].grayed);
    EXPECT_TRUE(flow[3].grayed); // Transient
    EXPECT_TRUE(flow[2].checked);
    EXPECT_FALSE(flow[0].checked);
    EXPECT_EQ(flow[1].text, "dP Curve");
}

TEST_F(CAppObjHostTest, SelectColorRemembersTheChoiceFirst)
{
    // A reference into the profile, so the later checks see what the command wrote there.
    std::vector<int>& recent = m_app->GetProfile().m_lastPaintingColors;
    // 5 is already in the list, in second place. Choosing it must give {5, 7}, not {5, 7, 5}.
    recent = {7, 5};
    // The paintings are read from the profile's two parallel lists at start-up; colour entries
    // have empty texture names.
    m_app->GetProfile().m_lastPaintingTextures = {CString(), CString()};
    m_app->GetMruPainting()->Load();
    m_host.OnColorDialog(
        [](CColorDialogRequest& request)
        {
            request.color = 5;
            return true;
        });
    EXPECT_TRUE(m_app->OnCmdMsg(ID_PAINT_SELECT_COLOR, CN_COMMAND, nullptr, nullptr));
    // The entry moved to the front without leaving a duplicate.
    EXPECT_EQ(recent, (std::vector<int>{5, 7}));
    // Cancelled: nothing changes.
    m_host.OnColorDialog([](CColorDialogRequest&) { return false; });
    // The command still returns true after a cancel: it reports that the command was handled, not
    // that a colour was chosen.
    EXPECT_TRUE(m_app->OnCmdMsg(ID_PAINT_SELECT_COLOR, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(recent, (std::vector<int>{5, 7}));
}

TEST_F(CAppObjHostTest, SelectTextureRemembersTheSelectedTexturesFirst)
{
    CTexturesLibsContainer& textures = *m_app->GetTextures().GetContainer();
    const textures_test::CScratchFolder scratch;
    const std::string path = scratch.Path("Mine.txl");
    textures_test::WriteLibraryFile(textures, scratch, path, {"Oak", "Pine", "Ash"});
    CTexturesLib* const mine = textures.OpenLibrary(path.c_str(), false, false, false);
    ASSERT_TRUE(mine);
    CTexture* const oak = textures.FindLibraryTexture("Mine/Oak");
    CTexture* const ash = textures.FindLibraryTexture("Mine/Ash");
    // Added before the textures, so it must end up last: {5}, then {Oak, 5}, then {Ash, Oak, 5}.
    m_app->GetMruPainting()->AddColor(5);
    // Built before the command runs, so the checks below cover a combo box that already exists
    // when the list changes.
    CComboBoxPainting combo(*m_app);
    EXPECT_TRUE(ProbeCommand(*m_app, ID_PAINT_SELECT_TEXTURE).m_enabled);

    m_host.OnModal(
        [&](CDialog& dialog)
        {
            auto& manager = static_cast<CTexturesManagerDlg&>(dialog);
            // Nothing is preselected.
            EXPECT_TRUE(manager.GetSelection().empty());
            // The library's node is found by the library pointer stored as its item data, not by
            // its label.
            CHeadlessHost::SelectNode(
                dialog, 10809,
                TreeFindItemByData(manager.GetTree().m_hWnd, reinterpret_cast<DWORD_PTR>(mine)));
            CHeadlessHost::Focus(dialog, 10868);
            CListCtrl& list = manager.GetList();
            // A failure here leaves only the lambda; the test body still continues after OnCmdMsg.
            ASSERT_EQ(list.GetItemCount(), 3);
            // The mask limits the change to the selected state. Row 1, Pine, is skipped so that
            // the selection has a gap.
            list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED); // Oak
            list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED); // Ash
            CHeadlessHost::Click(dialog, IDOK);
        });
    EXPECT_TRUE(m_app->OnCmdMsg(ID_PAINT_SELECT_TEXTURE, CN_COMMAND, nullptr, nullptr));

    // Added in selection order, each to the front: the last selected comes first.
    const CMruPainting& paintings = *m_app->GetMruPainting();
    ASSERT_EQ(paintings.GetCount(), 3);
    EXPECT_EQ(paintings.GetTexture(0), ash);
    EXPECT_EQ(paintings.GetTexture(1), oak);
    EXPECT_EQ(paintings.GetColor(2), 5u);
    ASSERT_EQ(combo.GetCount(), 3);
    // The combo box gives the bare texture name, while the lookup above needed "Mine/Ash".
    EXPECT_EQ(combo.DescribeItem(0).textureName, CString("Ash"));
    EXPECT_EQ(combo.DescribeItem(1).textureName, CString("Oak"));

    // Closed without choosing: nothing changes.
    m_host.OnModal([](CDialog& dialog) { CHeadlessHost::Click(dialog, IDCANCEL); });
    EXPECT_TRUE(m_app->OnCmdMsg(ID_PAINT_SELECT_TEXTURE, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(paintings.GetCount(), 3);
    EXPECT_EQ(paintings.GetTexture(0), ash);
}

TEST_F(CAppObjHostTest, UnitsSetupAnnouncesOnlyConfirmedChanges)
{
    CUnitsRecorder listener;
    m_app->AddUpdateListener(&listener);
    // Ends the dialog without touching a control, so only the result code differs between the two
    // runs.
    m_host.OnModal([](CDialog& dialog) { dialog.EndDialog(IDCANCEL); });
    EXPECT_FALSE(m_app->RunUnitsSetup(nullptr));
    EXPECT_TRUE(listener.m_hints.empty());
    m_host.OnModal([](CDialog& dialog) { dialog.EndDialog(IDOK); });
    EXPECT_TRUE(m_app->RunUnitsSetup(nullptr));
    // Exactly one call, with hints 2, although no unit was edited: OK alone triggers it.
    EXPECT_EQ(listener.m_hints, std::vector<std::uint64_t>{2});
    // The listener is a local and the application lives until TearDown, so it must be unregistered
    // before it goes out of scope.
    m_app->RemoveUpdateListener(&listener);
}
} // namespace
