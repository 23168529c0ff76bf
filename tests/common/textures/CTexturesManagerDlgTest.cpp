// The textures manager on the headless back end, over real library files: preselection, the
// tree state kept between openings, renaming in place with F2, Enter and Escape, what a
// read-only library allows, the library menu's update rules, importing, thumbnails, the
// preview and the texture properties dialog.
#include "common/textures/CTexturesManagerDlg.h"

#include "common/textures/CTexturePropsDlg.h"

#include "tests/common/textures/TexturesTestSupport.h"

#include "ui/CBitmapPreviewDlg.h"
#include "ui/CTestEnableCmdUI.h"

#include "foundation/dialogs/DialogUtils.h"
#include "foundation/dialogs/WindowUtils.h"

#include "platform/paint/CBitmap.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/CTreeCtrl.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace textures_test;

// Control identifiers of the dialog, repeated here as plain numbers. They have to match the
// dialog's own, or the clicks and the enabled checks address a control that is not there.
constexpr int kTree = 10809;
constexpr int kList = 10868;
constexpr int kNewFolder = 10812;
constexpr int kAddTextures = 10813;
constexpr int kDelete = 10756;
constexpr int kProperties = 10815;
constexpr int kPreview = 10888;
constexpr int kLibraryMenu = 10869;

class CTexturesManagerDlgTest : public ::testing::Test
{
protected:
    // The host goes in before any dialog is opened. The tree state outlives a dialog, so it is
    // cleared here to keep one test's expanded folders out of the next. With no settings given,
    // LoadLibraries opens Standard alone, and it is GetLibraries()[0] throughout.
    CTexturesManagerDlgTest()
    {
        host.Install();
        CTexturesManagerDlg::ForgetTreeState();
        container.SetTempFolder(scratch.Get().c_str());
        WriteLibraryFile(container, scratch, scratch.Path("Standard.txl"),
                         {"Metals/Steel", "Metals/Copper"});
        WriteLibraryFile(container, scratch, scratch.Path("Mine.txl"),
                         {"Woods/Oak", "Woods/Pine", "Woods/Fine/Ash", "Tile"});
        container.LoadLibraries(scratch.Get().c_str());
    }
    // The body runs before the members are destroyed, so the host is uninstalled while it and the
    // container still exist.
    ~CTexturesManagerDlgTest() override { host.Uninstall(); }

    // Nothing is stored, as this container has no settings. A read-only opening is what the tests
    // of disabled commands need.
    CTexturesLib* OpenMine(bool readOnly = false)
    {
        return container.OpenLibrary(scratch.Path("Mine.txl").c_str(), readOnly, false, false);
    }

    /// Opens the dialog and runs the script in it; returns how it ended.
    INT_PTR Run(const std::function<void(CTexturesManagerDlg&)>& script,
                CTexture* preselected = nullptr)
    {
        CTexturesManagerDlg dlg(&container, preselected);
        // The script runs inside DoModal. The cast holds because the manager is the dialog being
        // opened; a script that opens another dialog must install its own handler first, as the
        // preview test does.
        host.OnModal([&](CDialog& d) { script(static_cast<CTexturesManagerDlg&>(d)); });
        const INT_PTR result = dlg.DoModal();
        // Copied while dlg still exists, so that tests can check the choice after the dialog has
        // ended.
        selection = dlg.GetSelection();
        return result;
    }

    // Tree items carry the address of their object, taken as a CObject. The result is null for an
    // object that has no item, such as a texture.
    static HTREEITEM Item(CTexturesManagerDlg& dlg, const CObject* object)
    {
        return TreeFindItemByData(dlg.GetTree().m_hWnd, reinterpret_cast<DWORD_PTR>(object));
    }
    // A failed ASSERT in this helper returns from the helper alone. The test is marked as failed,
    // but the calling script goes on.
    static void SelectFolder(CTexturesManagerDlg& dlg, const CObject* folder)
    {
        ASSERT_TRUE(CHeadlessHost::SelectNode(dlg, kTree, Item(dlg, folder)));
    }
    // Row of the texture in the list, or -1 when the folder shown does not contain it. Rows are
    // matched by address, so a rename does not disturb the search.
    static int Row(CTexturesManagerDlg& dlg, const CTexture* texture)
    {
        for (int i = 0; i < dlg.GetList().GetItemCount(); ++i)
            if (dlg.GetList().GetItemData(i) == reinterpret_cast<DWORD_PTR>(texture))
                return i;
        return -1;
    }
    /// Selects these rows of the list and no others, as a click and control-clicks would.
    static void SelectRows(CTexturesManagerDlg& dlg, const std::vector<int>& rows)
    {
        // The focus matters as much as the selection, since F2 and Delete act on the view that has
        // it.
        ASSERT_TRUE(CHeadlessHost::Focus(dlg, kList));
        // Row -1 stands for all rows, so this clears any earlier selection before the wanted rows
        // are set.
        dlg.GetList().SetItemState(-1, 0, LVIS_SELECTED);
        for (int row : rows)
            dlg.GetList().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED,
                                       LVIS_SELECTED | LVIS_FOCUSED);
    }
    static bool Enabled(CTexturesManagerDlg& dlg, int id) { return IsDlgItemEnabled(dlg.m_hWnd, id); }
    // Null when no open library has the texture. Unlike FindTexture it hands out no placeholder,
    // so it can be used to check that something is gone.
    CTexture* Find(const char* path) { return container.FindLibraryTexture(path); }

    CScratchFolder scratch;
    CHeadlessHost host;
    CTexturesLibsContainer container{nullptr, nullptr};
    // What the last Run ended with. It is overwritten by the next one.
    std::vector<CTexture*> selection;
};

TEST_F(CTexturesManagerDlgTest, PreselectedTextureIsSelectedInTreeAndList)
{
    OpenMine();
    CTexture* const pine = Find("Mine/Woods/Pine");
    ASSERT_TRUE(pine);
    Run(
        [&](CTexturesManagerDlg& dlg)
        {
            // The preselection has to arrive in three places that could disagree: the dialog's
            // current folder, the selected tree item and the selected row of the list.
            EXPECT_EQ(dlg.GetSelectedFolder(), pine->GetFolder());
            EXPECT_EQ(dlg.GetTree().GetSelectedItem(), Item(dlg, pine->GetFolder()));
            const int row = Row(dlg, pine);
            ASSERT_GE(row, 0);
            EXPECT_EQ(dlg.GetList().GetItemState(row, LVIS_SELECTED), LVIS_SELECTED);
            EXPECT_EQ(dlg.GetList().GetSelectedCount(), 1u);
            EXPECT_TRUE(Enabled(dlg, IDOK));
            CHeadlessHost::Click(dlg, IDOK);
        },
        pine);
    EXPECT_EQ(selection, std::vector<CTexture*>{pine});
}

TEST_F(CTexturesManagerDlgTest, PreselectedPlaceholderIsDropped)
{
    // FindTexture makes a placeholder for this path, and the dialog is then given it as its
    // preselected texture.
    CTexture* const missing = container.FindTexture("Gone/Away/Brick");
    ASSERT_TRUE(missing->IsMissing());
    Run(
        [&](CTexturesManagerDlg& dlg)
        {
            EXPECT_TRUE(dlg.GetSelection().empty());
            // OK needs a selected texture, and a placeholder belongs to no library the tree could
            // show.
            EXPECT_FALSE(Enabled(dlg, IDOK));
        },
        missing);
    EXPECT_TRUE(selection.empty());
}

TEST_F(CTexturesManagerDlgTest, SelectedAndExpandedFoldersComeBackAtTheNextOpening)
{
    CTexturesLib* const mine = OpenMine();
    CTexturesFolder* const woods = mine->FindFolder("Woods");
    CTexturesFolder* const fine = woods->FindFolder("Fine");
    CTexturesLib* const standard = container.GetLibraries()[0];
    Run(
        [&](CTexturesManagerDlg& dlg)
        {
            // Both levels are expanded one after the other, since the next opening has to restore
            // each of them and not just the path to the selected folder.
            ASSERT_TRUE(CHeadlessHost::ExpandNode(dlg, kTree, Item(dlg, mine), true));
            ASSERT_TRUE(CHeadlessHost::ExpandNode(dlg, kTree, Item(dlg, woods), true));
            SelectFolder(dlg, fine);
            // Leaving with Cancel drops the choice of texture, but the state of the tree is kept
            // all the same.
            CHeadlessHost::Click(dlg, IDCANCEL);
        });
    Run(
        [&](CTexturesManagerDlg& dlg)
        {
            // This is a new dialog object, so the folder can only have come from state kept
            // outside the first one.
            EXPECT_EQ(dlg.GetSelectedFolder(), fine);
            EXPECT_EQ(dlg.GetSelectedLibrary(), mine);
            CTreeCtrl& tree = dlg.GetTree();
            EXPECT_TRUE(tree.GetItemState(Item(dlg, mine), TVIS_EXPANDED) & TVIS_EXPANDED);
            EXPECT_TRUE(tree.GetItemState(Item(dlg, woods), TVIS_EXPANDED) & TVIS_EXPANDED);
            // Standard was not expanded before, so it must come back closed. Expanding everything
            // would fail here.
            EXPECT_FALSE(tree.GetItemState(Item(dlg, standard), TVIS_EXPANDED) & TVIS_EXPANDED);
            // The folder's texture fills the list.
            ASSERT_EQ(dlg.GetList().GetItemCount(), 1);
            EXPECT_EQ(dlg.GetList().GetItemText(0, 0), CString("Ash"));
        });
}

TEST_F(CTexturesManagerDlgTest, TreeShowsEveryLibraryWithItsFileButTheStandardOne)
{
    CTexturesLib* const mine = OpenMine();
    // A library with no file yet, to show what the brackets hold in that case.
    CTexturesLib* const fresh = container.NewLibrary();
    ASSERT_TRUE(fresh);
    Run(
        [&](CTexturesManagerDlg& dlg)
        {
            CTreeCtrl& tree = dlg.GetTree();
            EXPECT_EQ(tree.GetItemText(Item(dlg, container.GetLibraries()[0])),
                      CString("Standard"));
            // Name and file path together, for example "Mine - [path]". Standard shows its bare
            // name, and a library not yet saved has empty brackets.
            EXPECT_EQ(tree.GetItemText(Item(dlg, mine)),
                      CString(("Mine - [" + scratch.Path("Mine.txl") + "]").c_str()));
            EXPECT_EQ(tree.GetItemText(Item(dlg, fresh)), fresh->GetName() + " - []");
            // Folders are items, textures are not.
            EXPECT_TRUE(Item(dlg, mine->FindFolder("Woods")->FindFolder("Fine")));
            EXPECT_FALSE(Item(dlg, Find("Mine/Tile")));
        });
}

// ---- Renaming ------------------------------------------------------------------------------

TEST_F(CTexturesManagerDlgTest, F2RenamesTheTextureUnlessTheContainerRefuses)
{
    // label is what both the list and the texture must show afterwards. In a refused case that is
    // the old name, with one message box.
    struct TCase
    {
        const char* name;
        const char* label;
        bool refused;
    };
    // Two names are accepted, the second after its spaces are cut. Bad/Name contains a path
    // separator, and Pine is already a texture in the same folder.
    const TCase cases[] = {
        {"Birch", "Birch", false},
        // The label shows the name stored, not the text typed.
        {"  Elm ", "Elm", false},
        {"Bad/Name", "Oak", true},
        {"Pine", "Oak", true},
    };
    CTexturesLib* const mine = OpenMine();
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The texture is taken by position because its name changes from case to case. SetName
        // then puts Oak back directly, without going through the container's RenameTexture, so
        // that each case starts from the same name.
        CTexture* const oak = mine->FindFolder("Woods")->GetTextures().front();
        oak->SetName("Oak");
        host.ClearMessageBoxes();
        Run(
            [&](CTexturesManagerDlg& dlg)
            {
                SelectFolder(dlg, oak->GetFolder());
                const int row = Row(dlg, oak);
                // Also moves the focus to the list, so that F2 starts an edit there and not in the
                // tree.
                SelectRows(dlg, {row});
                ASSERT_TRUE(host.KeyDown(VK_F2));
                ASSERT_EQ(dlg.GetList().GetEditedItem(), row);
                EXPECT_TRUE(dlg.IsEditingLabel());
                const CString name(c.name);
                // Ends the edit with the given text, as if it had been typed and confirmed. The
                // dialog then asks the container, whose answer decides the label.
                dlg.GetList().GetPeer()->EndRowLabelEdit(&name);
                // The editing state must end after a refusal too, or the next Enter or Escape
                // would be taken as meant for a label.
                EXPECT_FALSE(dlg.IsEditingLabel());
                EXPECT_EQ(dlg.GetList().GetItemText(row, 0), CString(c.label));
            });
        EXPECT_EQ(oak->GetName(), CString(c.label));
        EXPECT_EQ(host.GetMessageBoxes().size(), c.refused ? 1u : 0u);
    }
}

TEST_F(CTexturesManagerDlgTest, F2RenamesAFolderButNeverALibrary)
{
    CTexturesLib* const mine = OpenMine();
    CTexturesFolder* const woods = mine->FindFolder("Woods");
    Run(
        [&](CTexturesManagerDlg& dlg)
        {
            SelectFolder(dlg, mine);
            ASSERT_TRUE(host.KeyDown(VK_F2));
            // KeyDown returns true for a library as well, so what shows the refusal is that no
            // item is being edited.
            EXPECT_FALSE(dlg.GetTree().GetEditedItem());

            SelectFolder(dlg, woods);
            ASSERT_TRUE(host.KeyDown(VK_F2));
            ASSERT_EQ(dlg.GetTree().GetEditedItem(), Item(dlg, woods));
            const CString name("Timber");
            dlg.GetTree().GetPeer()->EndNodeLabelEdit(&name);
            EXPECT_EQ(dlg.GetTree().GetItemText(Item(dlg, woods)), name);
        });
    EXPECT_EQ(woods->GetName(), CString("Timber"));
    // The path through the new name leads to Oak, so the folder itself was renamed and not just
    // its label in the tree.
    EXPECT_TRUE(Find("Mine/Timber/Oak"));
}

TEST_F(CTexturesManagerDlgTest, EscapeAndEnterWhileRenamingEndOnlyTheRenaming)
{
    CTexturesLib* const mine = OpenMine();
    CTexture* const oak = Find("Mine/Woods/Oak");
    const INT_PTR result = Run(
        [&](CTexturesManagerDlg& dlg)
        {
            SelectFolder(dlg, mine->FindFolder("Woods"));
            SelectRows(dlg, {Row(dlg, oak)});
            // Escape reaches a dialog as its Cancel command.
            ASSERT_TRUE(host.KeyDown(VK_F2));
            ASSERT_TRUE(dlg.IsEditingLabel());
            // Sent as the message of a pressed button. While a label is being edited the dialog
            // uses the command up on the edit and stays open.
            dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            EXPECT_FALSE(dlg.IsEditingLabel());
            // -1 means that no row is being edited.
            EXPECT_EQ(dlg.GetList().GetEditedItem(), -1);
            // Enter, as the default button's command.
            ASSERT_TRUE(host.KeyDown(VK_F2));
            ASSERT_TRUE(dlg.IsEditingLabel());
            // The same rule for OK: the first one ends the edit, and the next one, with no edit
            // open, closes the dialog.
            dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            EXPECT_FALSE(dlg.IsEditingLabel());
            // Still open: a later choice ends it.
            CHeadlessHost::Click(dlg, IDOK);
        });
    // Had the earlier Cancel closed the dialog, the result would be IDCANCEL.
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(oak->GetName(), CString("Oak"));
    EXPECT_EQ(selection, std::vector<CTexture*>{oak});
}

// ---- Read-only libraries --------------------------------------------------------------------

TEST_F(CTexturesManagerDlgTest, ReadOnlyLibraryTexturesCanBeSelectedAndPreviewedOnly)
{
    CTexturesLib* const mine = OpenMine(true);
    ASSERT_TRUE(mine && mine->IsReadOnly());
    CTexture* const oak = Find("Mine/Woods/Oak");
    // Counts the openings of the preview, so that a click which opens nothing cannot pass
    // unnoticed.
    int previews = 0;
    Run(
        [&](CTexturesManagerDlg& dlg)
        {
            // The library's root and an ordinary folder must behave alike. The cast gives both
            // entries one type, as the list needs.
            for (const CTexturesFolder* folder :
                 {static_cast<CTexturesFolder*>(mine), mine->FindFolder("Woods")})
            {
                SelectFolder(dlg, folder);
                EXPECT_FALSE(Enabled(dlg, kNewFolder));
                EXPECT_FALSE(Enabled(dlg, kAddTextures));
                EXPECT_FALSE(Enabled(dlg, kDelete));
                ASSERT_TRUE(host.KeyDown(VK_F2));
                EXPECT_FALSE(dlg.IsEditingLabel());
            }
            SelectRows(dlg, {Row(dlg, oak)});
            // Selecting and previewing change nothing in the library, so they stay available.
            // Properties and Delete would, so they are off.
            EXPECT_TRUE(Enabled(dlg, IDOK));
            EXPECT_TRUE(Enabled(dlg, kPreview));
            EXPECT_FALSE(Enabled(dlg, kProperties));
            EXPECT_FALSE(Enabled(dlg, kDelete));
            // These go through the command update handlers and not through the buttons, so menu
            // items must follow the same rule as the buttons above. The last of the four is the
            // one that stays enabled.
            EXPECT_FALSE(CTestEnableCmdUI::IsCommandEnabled(dlg, 33708));
            EXPECT_FALSE(CTestEnableCmdUI::IsCommandEnabled(dlg, 33707));
            EXPECT_FALSE(CTestEnableCmdUI::IsCommandEnabled(dlg, 33709));
            EXPECT_TRUE(CTestEnableCmdUI::IsCommandEnabled(dlg, 33706));
            ASSERT_TRUE(host.KeyDown(VK_F2));
            EXPECT_FALSE(dlg.IsEditingLabel());
            // The commands do nothing even when sent.
            dlg.SendMessage(WM_COMMAND, MAKEWPARAM(kDelete, BN_CLICKED), 0);
            dlg.SendMessage(WM_COMMAND, MAKEWPARAM(kProperties, BN_CLICKED), 0);
            // Replaces the handler set by Run, which would cast the preview to the manager dialog.
            // It has to be in place before the click on Preview.
            host.OnModal(
                [&](CDialog& preview)
                {
                    ++previews;
                    const CBitmap* bitmap =
                        static_cast<CBitmapPreviewDlg&>(preview).GetBitmap();
                    ASSERT_TRUE(bitmap);
                    // The library picture is 4 x 4, but the preview bitmap has a fixed square size
                    // whatever the size of the texture.
                    EXPECT_EQ(bitmap->GetWidth(), CTexturesManagerDlg::kPreviewSide);
                    EXPECT_EQ(bitmap->GetHeight(), CTexturesManagerDlg::kPreviewSide);
                });
            CHeadlessHost::Click(dlg, kPreview);
            CHeadlessHost::Click(dlg, IDOK);
        });
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(selection, std::vector<CTexture*>{oak});
    EXPECT_TRUE(Find("Mine/Woods/Oak"));
    EXPECT_FALSE(mine->IsModified());
}

// ---- The library menu -------------------------------------------------------------------------

TEST_F(CTexturesManagerDlgTest, LibraryMenuFollowsTheSelectedLibrary)
{
    CTexturesLib* const standard = container.GetLibraries()[0];
    CTexturesLib* const unsaved = container.NewLibrary();
    CTexturesLib* const unchanged = OpenMine();
    // Gives the library a file first, and the new folder then makes it differ from that file. Save
    // is expected to be enabled in this state and in none of the others.
    ASSERT_TRUE(container.SaveLibraryAs(unsaved, scratch.Path("Other.txl").c_str()));
    ASSERT_TRUE(unsaved->NewFolder(unsaved, "Extra"));
    CTexturesLib* const modified = unsaved;
    CTexturesLib* const neverSaved = container.NewLibrary();
    struct TCase
    {
        const char* name;
        CTexturesLib* library;
        // New, Open, Close, Save, Save As.
        std::vector<bool> enabled;
    };
    // New and Open are available in every case. Standard and an empty selection allow nothing
    // else. A library never saved offers Save As but not Save, as it has no file to write to.
    const TCase cases[] = {
        {"standard", standard, {true, true, false, false, false}},
        {"never saved", neverSaved, {true, true, true, false, true}},
        {"unchanged", unchanged, {true, true, true, false, true}},
        {"modified", modified, {true, true, true, true, true}},
        {"none", nullptr, {true, true, false, false, false}},
    };
    Run(
        [&](CTexturesManagerDlg& dlg)
        {
            for (const TCase& c : cases)
            {
                SCOPED_TRACE(c.name);
                if (c.library)
                    SelectFolder(dlg, c.library);
                else
                    dlg.GetTree().SelectItem(nullptr);
                // Drops the menus of earlier cases, so that item 0 below is the one this click
                // opened.
                host.ClearPopupMenus();
                ASSERT_TRUE(CHeadlessHost::Click(dlg, kLibraryMenu));
                ASSERT_EQ(host.GetPopupMenus().size(), 1u);
                std::vector<bool> enabled;
                // Separators are skipped, so the five flags line up with New, Open, Close, Save
                // and Save As.
                for (const CMenuItemInfo& item : host.GetPopupMenus()[0].items)
                    if (!item.separator)
                        enabled.push_back(!item.grayed);
                EXPECT_EQ(enabled, c.enabled);
            }
        });
}

TEST_F(CTexturesManagerDlgTest, NewLibraryIsSelectedAndTheStandardOneCannotBeClosed)
{
    Run(
        [&](CTexturesManagerDlg& dlg)
        {
            dlg.SendMessage(WM_COMMAND, 33700, 0);
            ASSERT_EQ(container.GetLibraries().size(), 2u);
            // Standard is at 0, and the new library was added behind it.
            CTexturesLib* const fresh = container.GetLibraries()[1];
            EXPECT_EQ(dlg.GetSelectedLibrary(), fresh);
            EXPECT_TRUE(Enabled(dlg, kNewFolder));
            CHeadlessHost::Click(dlg, kNewFolder);
            ASSERT_EQ(fresh->GetFolders().size(), 1u);
            // The new folder becomes the current one, and its parent is expanded so that it can be
            // seen in the tree.
            EXPECT_EQ(dlg.GetSelectedFolder(), fresh->GetFolders()[0]);
            EXPECT_TRUE(dlg.GetTree().GetItemState(Item(dlg, fresh), TVIS_EXPANDED) &
                        TVIS_EXPANDED);

            SelectFolder(dlg, container.GetLibraries()[0]);
            // Sent while Standard is selected. Both libraries must still be there afterwards.
            dlg.SendMessage(WM_COMMAND, 33702, 0);
            EXPECT_EQ(container.GetLibraries().size(), 2u);
        });
}

// ---- Importing and deleting -------------------------------------------------------------------

TEST_F(CTexturesManagerDlgTest, ImportSelectsTheTexturesThatCameIn)
{
    CTexturesLib* const mine = OpenMine();
    CTexturesFolder* const woods = mine->FindFolder("Woods");
    const std::string birch = WritePicture(scratch, "Birch", 8, 8, 40);
    const std::string broken = scratch.Path("Broken.bmp");
    // Starts with the two letters of a bitmap file, but no picture follows. It sits between two
    // good files to show that one failure does not stop the import.
    WriteFile(broken, "BM not a picture");
    const std::string elm = WritePicture(scratch, "Elm", 8, 8, 41);
    // Plays the user's part in the file dialog by filling in the three paths and confirming with
    // true.
    host.OnFileDialog(
        [&](CFileDialogRequest& request)
        {
            EXPECT_TRUE(request.open);
            EXPECT_TRUE(request.multiSelect);
            request.paths = {birch.c_str(), broken.c_str(), elm.c_str()};
            return true;
        });
    Run(
        [&](CTexturesManagerDlg& dlg)
        {
            SelectFolder(dlg, woods);
            // Oak is selected before the import, so the result also shows that the imported
            // textures replace the old selection and do not join it.
            SelectRows(dlg, {Row(dlg, Find("Mine/Woods/Oak"))});
            ASSERT_TRUE(CHeadlessHost::Click(dlg, kAddTextures));
            // Oak and Pine were there, Birch and Elm are new, and the broken file adds no row.
            EXPECT_EQ(dlg.GetList().GetItemCount(), 4);
            CHeadlessHost::Click(dlg, IDOK);
        });
    EXPECT_EQ(selection,
              (std::vector<CTexture*>{Find("Mine/Woods/Birch"), Find("Mine/Woods/Elm")}));
    EXPECT_FALSE(Find("Mine/Woods/Broken"));
}

TEST_F(CTexturesManagerDlgTest, DeleteActsOnTheViewThatHadTheFocus)
{
    CTexturesLib* const mine = OpenMine();
    CTexturesFolder* const woods = mine->FindFolder("Woods");
    Run(
        [&](CTexturesManagerDlg& dlg)
        {
            SelectFolder(dlg, woods);
            // Selecting rows puts the focus on the list, so Delete takes the two textures and
            // leaves the folder Woods alone. Nobody holds a reference to them, so no question
            // interrupts.
            SelectRows(dlg, {Row(dlg, Find("Mine/Woods/Oak")), Row(dlg, Find("Mine/Woods/Pine"))});
            ASSERT_TRUE(Enabled(dlg, kDelete));
            CHeadlessHost::Click(dlg, kDelete);
            EXPECT_EQ(dlg.GetList().GetItemCount(), 0);
            EXPECT_TRUE(woods->GetTextures().empty());

            // The focus moves to the tree before Delete is clicked again, and now the same button
            // removes the selected folder.
            ASSERT_TRUE(CHeadlessHost::Focus(dlg, kTree));
            SelectFolder(dlg, woods->FindFolder("Fine"));
            ASSERT_TRUE(Enabled(dlg, kDelete));
            CHeadlessHost::Click(dlg, kDelete);
            EXPECT_FALSE(woods->FindFolder("Fine"));
            // With its folder gone, the selection goes up to the parent and does not stay on a
            // deleted object.
            EXPECT_EQ(dlg.GetSelectedFolder(), woods);
        });
}

// ---- Thumbnails -------------------------------------------------------------------------------

TEST(CTexturesManagerThumbnailTest, KeepsTheAspectAndCentresThePicture)
{
    struct TCase
    {
        int width, height;
        int left, top, right, bottom; // the covered pixels: [left, right) x [top, bottom)
    };
    // The longer side is reduced to 64 and the other follows. For 128 x 32 the result is 64 x 16,
    // with (64 - 16) / 2 = 24 empty rows above it, so rows 24 to 39 are covered. A 10 x 6 picture
    // is not enlarged and starts at column 27 and row 29. At 3 x 200 the width would be 0.96, so
    // one column is kept, at (64 - 1) / 2 = 31.
    const TCase cases[] = {
        {128, 32, 0, 24, 64, 40},  // wide
        {32, 128, 24, 0, 40, 64},  // tall
        {10, 6, 27, 29, 37, 35},   // small: its own size
        {64, 64, 0, 0, 64, 64},    // exactly the side
        {3, 200, 31, 0, 32, 64},   // a sliver keeps one column
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        TDibImage image;
        image.Allocate(c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
            {
                std::uint8_t* p = image.PixelFromTop(x, y);
                p[0] = 30; // blue
                p[1] = 120;
                p[2] = 200; // red
            }
        const std::vector<std::uint32_t> pixels = CTexturesManagerDlg::MakeThumbnailImage(image);
        ASSERT_EQ(pixels.size(), 64u * 64u);
        int covered = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
            {
                const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                const std::uint32_t pixel = pixels[static_cast<size_t>(y) * 64 + x];
                if (inside)
                {
                    ++covered;
                    // The source bytes 200, 120 and 30 are C8, 78 and 1E in hexadecimal, with red
                    // highest and blue lowest, below a full alpha of FF. Outside the picture alpha
                    // must be 0.
                    EXPECT_EQ(pixel, 0xFFC8781Eu) << x << "," << y;
                }
                else
                    EXPECT_EQ(pixel >> 24, 0u) << x << "," << y;
            }
        // Guards the table itself: the count falls short if a rectangle reaches beyond the 64 x 64
        // thumbnail.
        EXPECT_EQ(covered, (c.right - c.left) * (c.bottom - c.top));
    }
}

TEST(CTexturesManagerThumbnailTest, ReducesByAveragingSoFinePatternsTurnGrey)
{
    // A checkerboard of single black and white pixels, 3 : 1 and 1.5 : 1 too large: every
    // thumbnail pixel covers as much black as white, whichever way the areas fall.
    for (const int side : {192, 96})
    {
        SCOPED_TRACE(side);
        TDibImage image;
        image.Allocate(side, side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
            {
                std::uint8_t* p = image.PixelFromTop(x, y);
                // Neighbours differ in both directions. Picking single source pixels would give
                // pure black or white, far from the grey expected below.
                p[0] = p[1] = p[2] = (x + y) % 2 ? 255 : 0;
            }
        const std::vector<std::uint32_t> pixels = CTexturesManagerDlg::MakeThumbnailImage(image);
        // A step of 97 takes 43 of the 4096 pixels. It shares no factor with 64, so the samples
        // wander over the columns and do not stay in one.
        for (std::size_t i = 0; i < pixels.size(); i += 97)
        {
            const int grey = static_cast<int>(pixels[i] & 0xFF);
            // At 192 a thumbnail pixel covers 3 x 3 source pixels, five of one colour and four of
            // the other, so the mean is about 113 or 142, which a tolerance of 15 just admits. At
            // 96 the boxes cut through source pixels, and 45 leaves room for how the parts are
            // weighted.
            EXPECT_NEAR(grey, 128, side == 192 ? 15 : 45) << i;
        }
    }
}

TEST(CTexturesManagerThumbnailTest, PowerOfTwoReductionsAreTheRoundedMeanOfEachBox)
{
    // factor is the side of the box of source pixels behind one thumbnail pixel. It has to be the
    // longer side divided by 64, or the expected position and size are wrong.
    struct TCase
    {
        int width, height, factor;
    };
    // Square and wide pictures halved, quartered and cut by eight.
    for (const TCase& c : {TCase{128, 128, 2}, TCase{256, 256, 4}, TCase{512, 256, 8}})
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        TDibImage image;
        image.Allocate(c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
            {
                std::uint8_t* p = image.PixelFromTop(x, y);
                // The three channels follow different patterns and wrap at 256, so a shifted box
                // or two swapped channels would change the result.
                p[0] = static_cast<std::uint8_t>(x * 37 + y * 11);
                p[1] = static_cast<std::uint8_t>(x * y + 5);
                p[2] = static_cast<std::uint8_t>((x ^ y) * 3);
            }
        const int width = c.width / c.factor, height = c.height / c.factor;
        // For 512 x 256 cut by eight the picture is 64 x 32, so left is 0 and top is 16.
        const int left = (64 - width) / 2, top = (64 - height) / 2;
        const std::vector<std::uint32_t> pixels = CTexturesManagerDlg::MakeThumbnailImage(image);
        const int area = c.factor * c.factor;
        int wrong = 0;
        for (int ty = 0; ty < height; ++ty)
            for (int tx = 0; tx < width; ++tx)
            {
                int sum[3] = {0, 0, 0};
                for (int y = ty * c.factor; y < (ty + 1) * c.factor; ++y)
                    for (int x = tx * c.factor; x < (tx + 1) * c.factor; ++x)
                        for (int k = 0; k < 3; ++k)
                            sum[k] += image.PixelFromTop(x, y)[k];
                std::uint32_t expected = 0xFF000000u;
                // Adding half the area before dividing rounds to the nearest value. With four
                // pixels a sum of 6 gives (6 + 2) / 4 = 2, and a sum of 5 gives 7 / 4 = 1. Channel
                // k goes to byte k, which puts blue lowest.
                for (int k = 0; k < 3; ++k)
                    expected |= std::uint32_t((sum[k] + area / 2) / area) << (8 * k);
                const std::uint32_t got = pixels[static_cast<std::size_t>(top + ty) * 64 + left + tx];
                // wrong grows with each mismatch, but just the first four are printed, so a broken
                // reduction does not flood the log with thousands of lines.
                if (got != expected && ++wrong < 5)
                    ADD_FAILURE() << tx << "," << ty << ": " << std::hex << got << " not " << expected;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(CTexturesManagerDlgTest, ListShowsOneThumbnailPerTexture)
{
    Run(
        [&](CTexturesManagerDlg& dlg)
        {
            SelectFolder(dlg, container.GetLibraries()[0]->FindFolder("Metals"));
            ASSERT_EQ(dlg.GetList().GetItemCount(), 2);
            ASSERT_EQ(dlg.GetThumbnails().GetImageCount(), 2);
            // The list must use the dialog's own image list, the very object and not a copy, or
            // thumbnails made later would not show up.
            EXPECT_EQ(dlg.GetList().GetImageList(LVSIL_NORMAL), &dlg.GetThumbnails());
            for (int i = 0; i < 2; ++i)
            {
                // Image i belongs to row i, so the two must be filled in the same order.
                EXPECT_EQ(dlg.GetList().GetItemImage(i), i);
                // 4 x 4 pictures of their own seed in red, drawn at their own size.
                const CImageEntry& image = dlg.GetThumbnails().GetImage(i);
                // A 4 x 4 picture is centred from (64 - 4) / 2 = 30, so row 30 and column 30 hold
                // its first pixel. Shifting by 16 leaves red in the low byte, which is 1 for the
                // first texture and 2 for the second.
                EXPECT_EQ(image.pixels[30 * 64 + 30] >> 16 & 0xFF, static_cast<unsigned>(1 + i));
                EXPECT_EQ(image.pixels[0] >> 24, 0u);
            }
        });
}

// ---- Texture properties -----------------------------------------------------------------------

TEST(CTexturePropsDlgTest, ScaleIsCheckedOnlyWhenNotStretched)
{
    struct TCase
    {
        bool stretch;
        const char* text;
        INT_PTR result;
        double scale;
        bool message;
    };
    // While stretched, the text is ignored and the scale stays 3.0, even for "abc". Otherwise it
    // must be a number within limits: 100 still passes, while 500 and 0.001 are refused. A refused
    // OK does not end the dialog with IDOK, so DoModal returns IDCANCEL.
    const TCase cases[] = {
        {true, "abc", IDOK, 3.0, false},
        {true, "500", IDOK, 3.0, false},
        {false, "abc", IDCANCEL, 3.0, true},
        {false, "500", IDCANCEL, 3.0, true},
        {false, "0.001", IDCANCEL, 3.0, true},
        {false, "2.5", IDOK, 2.5, false},
        {false, "100", IDOK, 100.0, false},
    };
    CHeadlessHost host;
    // There is no fixture here, so the test installs the host itself and has to uninstall it at
    // the end.
    host.Install();
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        host.ClearMessageBoxes();
        CTexturePropsDlg dlg;
        // Every case starts stretched, so the scale field is disabled on opening and one click on
        // the box switches it on.
        dlg.m_bStretch = 1;
        dlg.m_dScale = 3.0;
        host.OnModal(
            [&](CDialog& d)
            {
                EXPECT_FALSE(d.GetDlgItem(CTexturePropsDlg::IDC_SCALE)->IsWindowEnabled());
                if (!c.stretch)
                    CHeadlessHost::Click(d, CTexturePropsDlg::IDC_STRETCH);
                EXPECT_EQ(d.GetDlgItem(CTexturePropsDlg::IDC_SCALE)->IsWindowEnabled(),
                          c.stretch ? FALSE : TRUE);
                // The text is put in even when the field is disabled. That way the stretched cases
                // show that bad text does no harm there.
                CHeadlessHost::Type(d, CTexturePropsDlg::IDC_SCALE, c.text);
                CHeadlessHost::Click(d, IDOK);
            });
        EXPECT_EQ(dlg.DoModal(), c.result);
        // The fields are compared after an accepted OK. In a refused case the result and the
        // message are what count.
        if (c.result == IDOK)
        {
            EXPECT_EQ(dlg.m_bStretch, c.stretch ? 1 : 0);
            EXPECT_DOUBLE_EQ(dlg.m_dScale, c.scale);
        }
        // A message appears exactly in the refused cases, so a good scale must pass without one.
        EXPECT_EQ(!host.GetMessageBoxes().empty(), c.message);
    }
    host.Uninstall();
}
} // namespace
