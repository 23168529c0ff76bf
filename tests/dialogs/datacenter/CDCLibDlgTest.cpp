// The data-centre library dialog on the headless host, the tree driven item by item: the tree
// of libraries and the type filter of select mode, copies and moves by drag and drop with the
// name question scripted, refused moves, the rename rules, finding over the whole tree with
// wrap-around, new libraries, folders and items, removing, the item dialog's OK and Select
// filling a CRAC's dialog.
#include "tests/dialogs/datacenter/DataCenterDialogTestSupport.h"

#include "dialogs/datacenter/CCRACDlg.h"
#include "dialogs/datacenter/CDCLibDlg.h"
#include "dialogs/datacenter/CDCLibraryPicker.h"
#include "dialogs/datacenter/CRackDlg.h"

#include "objects/datacenter/CCRAC.h"
#include "objects/datacenter/CCRACLayout.h"
#include "objects/datacenter/CDCManager.h"
#include "objects/datacenter/CRack.h"

#include "tests/model/ScriptedNameAnswers.h"
#include "tests/ui/TreeDialogDriving.h"

#include "model/IEditingDialogs.h"

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Fixture for tests that open the library dialog modally on a small known set of libraries. SetUp
// builds the libraries, Run opens the dialog and does a test's steps inside it, and what is left
// afterwards is read from `manager`, `user` and `chosen`. Name questions are answered from the
// script in `names`.
class CDCLibDlgTest : public CDataCenterDialogTest
{
protected:
    using Dlg = CDCLibDlg;

    void SetUp() override
    {
        CDataCenterDialogTest::SetUp();
        MakeLibraries();
    }
    // Called from SetUp and again for each drag case, so it must leave the same start state
    // however often it runs. Replacing the manager destroys the libraries of the one before, so
    // `user` and any item pointer kept from earlier are stale until reassigned.
    void MakeLibraries()
    {
        manager = std::make_unique<CDCManager>();
        // A user library: folder "Mine" holding folder "Inner" and the rack "Rack A", then the
        // rack "Rack B" at the root.
        user = manager->NewLibrary("Units");
        CDCLibDir* mine = user->AddFolder("Mine");
        mine->AddFolder("Inner");
        // The racks are handed to their folders and are not deleted here.
        auto* a = new CRack;
        a->SetName("Rack A");
        mine->AddEquipment(a);
        auto* b = new CRack;
        b->SetName("Rack B");
        user->AddEquipment(b);
        // Cleared after the filling, so that a test's check of Modified sees only what the dialog
        // did.
        user->Modified = 0;
    }

    /// Runs the dialog, does `body` in it and closes it; how it ended.
    int Run(const std::function<void(Dlg&)>& body, bool selectMode = false, int filter = -1)
    {
        // Reset on each run, since one test may call Run more than once and the earlier body may
        // have set it.
        ended = false;
        Dlg dialog(*manager, nullptr, selectMode, &doc);
        // The filter must be set before DoModal. With the default of -1 the tree shows all types;
        // 2 leaves the racks.
        dialog.SetTypeFilter(filter);
        m_host.OnModal(
            [&](CDialog& d)
            {
                // The body gets `dialog` rather than `d`, which is the same window but only typed
                // as CDialog. A failed ASSERT in the body returns from the body alone, so the
                // Cancel below still follows and the modal loop ends.
                body(dialog);
                if (!ended)
                    CHeadlessHost::Click(d, IDCANCEL);
            });
        const int result = static_cast<int>(dialog.DoModal());
        // Read while the dialog object still exists. The item belongs to a library, so tests may
        // use the pointer after Run returns, as long as the manager is not rebuilt.
        chosen = dialog.GetChosenItem();
        return result;
    }

    static std::vector<std::string> Children(CTreeCtrl& tree, HTREEITEM parent)
    {
        return TreeChildren(tree, parent);
    }
    static HTREEITEM Child(CTreeCtrl& tree, HTREEITEM parent, const char* text)
    {
        return TreeChild(tree, parent, text);
    }
    static HTREEITEM Path(CTreeCtrl& tree, std::initializer_list<const char*> labels)
    {
        return TreePath(tree, labels);
    }
    static void BeginDrag(Dlg& d, HTREEITEM item)
    {
        BeginTreeDrag(d, d.GetTree(), Dlg::IDC_TREE, item);
    }
    // `keys` is the state of the modifier keys at the drop: MK_CONTROL asks for a move, 0 for a
    // copy.
    static void DropOn(Dlg& d, HTREEITEM item, UINT keys)
    {
        DropOnTreeItem(d, d.GetTree(), item, keys);
    }
    // Sends the notification the tree would send its parent. The header names no item, so the
    // dialog has to work from the selection it knows. The header may live on the stack because
    // SendMessage returns only after it was handled.
    static void DoubleClick(Dlg& d)
    {
        NMHDR header;
        header.hwndFrom = d.GetTree().GetSafeHwnd();
        header.idFrom = Dlg::IDC_TREE;
        header.code = NM_DBLCLK;
        d.SendMessage(WM_NOTIFY, Dlg::IDC_TREE, reinterpret_cast<LPARAM>(&header));
    }
    // Reads the labels from the library itself, in child order, to be compared with what Children
    // reads from the tree. Folders and equipment come in one list, as in "Mine", "Rack B".
    static std::vector<std::string> Names(const CDCLibDir& folder)
    {
        std::vector<std::string> names;
        for (int i = 0; i < folder.GetChildCount(); ++i)
            names.emplace_back(folder.GetChild(i)->GetName().GetString());
        return names;
    }

    std::unique_ptr<CDCManager> manager;
    // Owned by `manager`; valid until the next MakeLibraries.
    CDCLib* user = nullptr;
    CScriptedNames names;
    // Declared after `names` so that it is destroyed first: the registration ends before the
    // object it refers to is gone.
    TScopedRegistration<IEditingDialogs> m_namesRegistration{names};
    const CCoolMdl* chosen = nullptr;
    // A body that closes the dialog itself sets this first, so that Run does not click Cancel on a
    // dialog already ending.
    bool ended = false;
};
} // namespace

TEST_F(CDCLibDlgTest, TheTreeShowsEveryLibraryAndSelectModeOnlyOneType)
{
    Run(
        [&](Dlg& d)
        {
            CTreeCtrl& tree = d.GetTree();
            const HTREEITEM standard = tree.GetRootItem();
            EXPECT_EQ(tree.GetItemText(standard), "Standard Library");
            EXPECT_TRUE(tree.GetItemState(standard, TVIS_BOLD) & TVIS_BOLD);
            EXPECT_TRUE(tree.GetItemState(standard, TVIS_EXPANDED) & TVIS_EXPANDED);
            EXPECT_EQ(Children(tree, standard),
                      (std::vector<std::string>{"CRAC", "Cooling Device", "Rack", "Tile"}));
            // The libraries are siblings at the top level, the standard one first, so the next
            // sibling is "Units".
            EXPECT_EQ(Children(tree, tree.GetNextSiblingItem(standard)),
                      (std::vector<std::string>{"Mine", "Rack B"}));
            int image = 0;
            int selected = 0;
            tree.GetItemImage(Path(tree, {"Units", "Rack B"}), image, selected);
            EXPECT_EQ(image, 7);
            EXPECT_EQ(selected, 8);
            // Nothing selected yet: the editing buttons are off.
            EXPECT_FALSE(d.GetDlgItem(Dlg::IDC_NEW_FOLDER)->IsWindowEnabled());
            // Outside select mode the Select button is hidden, not just disabled.
            EXPECT_FALSE(d.GetDlgItem(Dlg::IDC_SELECT)->GetStyle() & WS_VISIBLE);
            // A standard node: nothing may be added or removed.
            tree.SelectItem(Path(tree, {"Standard Library", "Rack"}));
            EXPECT_FALSE(d.GetDlgItem(Dlg::IDC_NEW_ITEM)->IsWindowEnabled());
            tree.SelectItem(Path(tree, {"Units", "Rack B"}));
            EXPECT_TRUE(d.GetDlgItem(Dlg::IDC_REMOVE)->IsWindowEnabled());
            EXPECT_TRUE(d.GetDlgItem(Dlg::IDC_ITEM_PROPERTIES)->IsWindowEnabled());
        });

    // Racks only: folders without racks and the items of other types are left out; a double
    // click ends the dialog with the rack selected last, even with a folder selected after it.
    const int result = Run(
        [&](Dlg& d)
        {
            CTreeCtrl& tree = d.GetTree();
            EXPECT_TRUE(d.GetDlgItem(Dlg::IDC_SELECT)->GetStyle() & WS_VISIBLE);
            EXPECT_EQ(Children(tree, tree.GetRootItem()), (std::vector<std::string>{"Rack"}));
            // "Mine" also holds the folder "Inner", which has no racks and so is missing here.
            EXPECT_EQ(Children(tree, Path(tree, {"Units", "Mine"})),
                      (std::vector<std::string>{"Rack A"}));
            const HTREEITEM rack = Path(tree, {"Standard Library", "Rack", "APC"});
            ASSERT_NE(rack, nullptr);
            // The first rack below the "APC" folder; this becomes the choice checked at the end.
            tree.SelectItem(tree.GetChildItem(rack));
            // In select mode the properties stay off even with an item selected; without it they
            // were on for "Rack B".
            EXPECT_FALSE(d.GetDlgItem(Dlg::IDC_ITEM_PROPERTIES)->IsWindowEnabled());
            // Moves the selection to a folder, which cannot be chosen. The double click must still
            // yield the rack from before.
            tree.SelectItem(rack);
            // Set before the double click, because that ends the dialog with IDOK and a Cancel
            // after it would be wrong.
            ended = true;
            DoubleClick(d);
        },
        true, 2);
    EXPECT_EQ(result, IDOK);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->GetName(), "APC NetShelter 25U (5kW)");
}

// Each case starts from fresh libraries, finds both ends of the drag by their labels, drops, and
// then compares the tree and the library with the same expected lists. A refused drop is a case
// whose lists equal the start state, which must also leave Modified at 0.
TEST_F(CDCLibDlgTest, DragsCopyOrMoveAndRefuseWhatWouldLoseANode)
{
    struct TCase
    {
        const char* name;
        // Labels from the top level down to the node; `target` is read the same way.
        std::vector<const char*> dragged;
        std::vector<const char*> target;
        bool control;
        /// Scripted answers of the name question.
        std::deque<std::pair<int, std::string>> answers;
        /// The user library's root and "Mine" afterwards, and the standard APC racks' count.
        std::vector<std::string> root;
        std::vector<std::string> mine;
    };
    // In an answer, 2 accepts the name beside it and 0 cancels. A name is asked for only when it
    // is taken in the target folder. Example of a move: "Rack B" dropped on "Rack A" with Control
    // leaves the root as "Mine" and turns "Inner", "Rack A" into "Inner", "Rack A", "Rack B", so
    // the item lands right behind the one it was dropped on.
    const TCase cases[] = {
        {"standard rack copied onto the library root: after the folders",
         {"Standard Library", "Rack", "APC", "APC NetShelter 42U (8kW)"},
         {"Units"},
         false,
         {},
         {"Mine", "APC NetShelter 42U (8kW)", "Rack B"},
         {"Inner", "Rack A"}},
        {"control-drag out of the standard library refused",
         {"Standard Library", "Rack", "APC", "APC NetShelter 42U (8kW)"},
         {"Units"},
         true,
         {},
         {"Mine", "Rack B"},
         {"Inner", "Rack A"}},
        {"copy onto an item of the same folder asks for a name",
         {"Units", "Rack B"},
         {"Units", "Rack B"},
         false,
         {{2, "Rack C"}},
         {"Mine", "Rack B", "Rack C"},
         {"Inner", "Rack A"}},
        {"a cancelled copy leaves the folder as it was",
         {"Units", "Rack B"},
         {"Units", "Rack B"},
         false,
         {{0, ""}},
         {"Mine", "Rack B"},
         {"Inner", "Rack A"}},
        {"move onto an item of another folder",
         {"Units", "Rack B"},
         {"Units", "Mine", "Rack A"},
         true,
         {},
         {"Mine"},
         {"Inner", "Rack A", "Rack B"}},
        {"folder moved onto a folder: right after it",
         {"Units", "Mine", "Inner"},
         {"Units", "Mine"},
         true,
         {},
         {"Mine", "Inner", "Rack B"},
         {"Rack A"}},
        {"folder moved into its own subtree refused",
         {"Units", "Mine"},
         {"Units", "Mine", "Inner"},
         true,
         {},
         {"Mine", "Rack B"},
         {"Inner", "Rack A"}},
        {"folder moved onto itself refused",
         {"Units", "Mine"},
         {"Units", "Mine"},
         true,
         {},
         {"Mine", "Rack B"},
         {"Inner", "Rack A"}},
        {"drop into the standard library refused",
         {"Units", "Rack B"},
         {"Standard Library", "Rack"},
         false,
         {},
         {"Mine", "Rack B"},
         {"Inner", "Rack A"}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakeLibraries();
        names.answers = c.answers;
        // Cleared so that the count of questions checked below belongs to this case alone.
        names.asked.clear();
        // The standard folders stand in the order CRAC, Cooling Device, Rack, Tile, so index 2 is
        // "Rack". The count is taken before the drag, as neither copying out nor a refused move
        // may change it.
        const int apcRacks = manager->GetStandardLibrary()->GetFolder(2)->GetFolder(0)->GetItemCount();
        Run(
            [&](Dlg& d)
            {
                CTreeCtrl& tree = d.GetTree();
                // Only the rows of the case are open, so that all of them fit the tree.
                for (const char* folder : {"CRAC", "Cooling Device", "Tile"})
                    tree.Expand(Path(tree, {"Standard Library", folder}), TVE_COLLAPSE);
                const HTREEITEM racks = Path(tree, {"Standard Library", "Rack"});
                // Closes the folders below "Rack" too; the walk down the labels later opens just
                // the one that is needed.
                for (HTREEITEM f = tree.GetChildItem(racks); f; f = tree.GetNextSiblingItem(f))
                    tree.Expand(f, TVE_COLLAPSE);
                // When neither end lies in the standard library, its whole branch is closed. The
                // labels are wrapped in std::string to compare the text and not the pointers.
                if (std::string(c.dragged[0]) != "Standard Library" &&
                    std::string(c.target[0]) != "Standard Library")
                    tree.Expand(tree.GetRootItem(), TVE_COLLAPSE);
                HTREEITEM dragged = TVI_ROOT;
                for (const char* label : c.dragged)
                {
                    // The parent is opened before its child is looked up, so that the row can be
                    // dragged or hit by the drop.
                    tree.Expand(dragged, TVE_EXPAND);
                    dragged = Child(tree, dragged, label);
                    ASSERT_NE(dragged, nullptr) << label;
                }
                HTREEITEM target = TVI_ROOT;
                for (const char* label : c.target)
                {
                    tree.Expand(target, TVE_EXPAND);
                    target = Child(tree, target, label);
                    ASSERT_NE(target, nullptr) << label;
                }
                BeginDrag(d, dragged);
                EXPECT_TRUE(d.IsDragging());
                // The drag state has to end with the drop whether it was carried out or refused.
                DropOn(d, target, c.control ? MK_CONTROL : 0);
                EXPECT_FALSE(d.IsDragging());
                // The tree shows what the library holds.
                EXPECT_EQ(Children(tree, Path(tree, {"Units"})), c.root);
                // Looked up again by label instead of through the old handles, as a drop may have
                // replaced items.
                EXPECT_EQ(Children(tree, Path(tree, {"Units", "Mine"})), c.mine);
            });
        EXPECT_EQ(Names(*user), c.root);
        // "Mine" stays the first folder in all the cases, even when "Inner" is moved out to the
        // root behind it.
        EXPECT_EQ(Names(*user->GetFolder(0)), c.mine);
        // Catches both a question that should not have been asked and a scripted answer that was
        // not needed.
        EXPECT_EQ(names.asked.size(), c.answers.size());
        EXPECT_EQ(manager->GetStandardLibrary()->GetFolder(2)->GetFolder(0)->GetItemCount(),
                  apcRacks);
        // Derived from the library as it is now, not from the case: any difference from the start
        // state must have set Modified, and a refused or cancelled drop must not have.
        const bool changed = Names(*user) != std::vector<std::string>{"Mine", "Rack B"} ||
                             Names(*user->GetFolder(0)) != std::vector<std::string>{"Inner", "Rack A"};
        EXPECT_EQ(user->Modified, changed ? 1 : 0);
        // Every node of the user library is writable, the copies included.
        for (int i = 0; i < user->GetChildCount(); ++i)
            EXPECT_EQ(user->GetChild(i)->ReadOnly, 0);
    }
}

// Checks first which nodes can be edited at all, then which texts are accepted for one that can.
TEST_F(CDCLibDlgTest, OnlyWritableFoldersAreRenamedAndOnlyToAFreeValidName)
{
    Run(
        [&](Dlg& d)
        {
            CTreeCtrl& tree = d.GetTree();
            // F2 starts an edit on a writable folder only.
            const struct
            {
                std::vector<const char*> path;
                bool edits;
            } keys[] = {{{"Units"}, false},
                        {{"Units", "Rack B"}, false},
                        {{"Standard Library", "Rack"}, false},
                        {{"Units", "Mine"}, true}};
            for (const auto& k : keys)
            {
                HTREEITEM item = TVI_ROOT;
                for (const char* label : k.path)
                    item = Child(tree, item, label);
                ASSERT_NE(item, nullptr);
                tree.SelectItem(item);
                // The key goes to the focused window, so the tree needs the focus as well as the
                // selection.
                tree.SetFocus();
                // The key counts as handled even where no edit begins; the next check tells the
                // two apart. An edit that did start is cancelled afterwards, so the label stays as
                // it was.
                EXPECT_TRUE(m_host.KeyDown(VK_F2));
                EXPECT_EQ(tree.GetEditedItem() != nullptr, k.edits) << k.path.back();
                // A click on a selected label asks as well: refused alike.
                if (!k.edits)
                    EXPECT_FALSE(tree.EditLabel(item));
                else
                    tree.EndEditLabelNow(TRUE);
            }
            // One handle serves for all the edits, since a rename changes the item's label and not
            // the item.
            const HTREEITEM mine = Path(tree, {"Units", "Mine"});
            // Typed text and the label expected after it. "Rack B" is refused because a rack
            // beside the folder has that name, "[x", "a/b" and the empty text as invalid. These
            // four give the four messages counted below; "Mine" keeps its own name without a
            // message. "Racks" succeeds and must come last, as the rows before it expect "Mine".
            const struct
            {
                const char* text;
                const char* label;
            } edits[] = {{"Rack B", "Mine"},   {"[x", "Mine"}, {"a/b", "Mine"},
                         {"", "Mine"},         {"Mine", "Mine"}, {"Racks", "Racks"}};
            for (const auto& e : edits)
            {
                SCOPED_TRACE(e.text);
                ASSERT_TRUE(tree.EditLabel(mine));
                // The edit is ended through the tree's peer with this text, in place of typing it
                // and leaving the field.
                const CString text(e.text);
                (void)tree.GetPeer()->EndNodeLabelEdit(&text);
                EXPECT_EQ(tree.GetItemText(mine), e.label);
                EXPECT_EQ(user->GetFolder(0)->GetName(), e.label);
            }
        });
    // Only the change to "Racks" may mark the library.
    EXPECT_EQ(user->Modified, 1);
    // Each refused name was told.
    EXPECT_EQ(Messages().size(), 4u);
}

TEST_F(CDCLibDlgTest, FindWalksTheWholeTreeAndWrapsAround)
{
    Run(
        [&](Dlg& d)
        {
            CTreeCtrl& tree = d.GetTree();
            // Typing alone starts the search; no button is pressed.
            ASSERT_TRUE(CHeadlessHost::Type(d, Dlg::IDC_FIND_TEXT, "rac"));
            // From the first root: the first label starting with "rac", in any case.
            EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "Rack");
            ASSERT_TRUE(CHeadlessHost::Focus(d, Dlg::IDC_FIND_TEXT));
            // Return in the search field finds the next match and does not close the dialog, which
            // the steps after it still use.
            EXPECT_TRUE(m_host.KeyDown(VK_RETURN));
            // The walk goes down into children before siblings: from the folder "Rack" past all it
            // contains, then into "Units" and "Mine" before reaching "Rack B".
            EXPECT_EQ(tree.GetSelectedItem(), Path(tree, {"Units", "Mine", "Rack A"}));
            ASSERT_TRUE(CHeadlessHost::Click(d, Dlg::IDC_FIND_NEXT));
            EXPECT_EQ(tree.GetSelectedItem(), Path(tree, {"Units", "Rack B"}));
            ASSERT_TRUE(CHeadlessHost::Click(d, Dlg::IDC_FIND_NEXT));
            EXPECT_EQ(tree.GetSelectedItem(), Path(tree, {"Standard Library", "Rack"}))
                << "round to the first";
            // A text nobody starts with changes nothing.
            ASSERT_TRUE(CHeadlessHost::Type(d, Dlg::IDC_FIND_TEXT, "zzz"));
            EXPECT_EQ(tree.GetSelectedItem(), Path(tree, {"Standard Library", "Rack"}));
            // Found from "Rack", which is too short to match, and regardless of case.
            ASSERT_TRUE(CHeadlessHost::Type(d, Dlg::IDC_FIND_TEXT, "rack b"));
            EXPECT_EQ(tree.GetSelectedItem(), Path(tree, {"Units", "Rack B"}));
        });
}

TEST_F(CDCLibDlgTest, NewLibrariesFoldersAndItemsAndRemoving)
{
    Run(
        [&](Dlg& d)
        {
            CTreeCtrl& tree = d.GetTree();
            // Two new libraries: numbered one after the other.
            d.SendMessage(WM_COMMAND, ID_DCLIB_NEW_LIBRARY, 0);
            d.SendMessage(WM_COMMAND, ID_DCLIB_NEW_LIBRARY, 0);
            // The standard library, "Units" and the two new ones, which are appended in the order
            // they were made.
            ASSERT_EQ(manager->GetLibraryCount(), 4);
            int first = 0;
            int second = 0;
            // The numbers are read back from the names, as only the step of one between them is
            // promised here and not where they start.
            ASSERT_EQ(sscanf(manager->GetLibrary(2)->GetName().GetString(), "User Library %d",
                             &first),
                      1);
            ASSERT_EQ(sscanf(manager->GetLibrary(3)->GetName().GetString(), "User Library %d",
                             &second),
                      1);
            EXPECT_EQ(second, first + 1);
            // The newest library is selected, which is why the New Folder below goes into it.
            EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()),
                      manager->GetLibrary(3)->GetName());
            // A folder, then a rack in it, then a second rack named through the question.
            ASSERT_TRUE(CHeadlessHost::Click(d, Dlg::IDC_NEW_FOLDER));
            CDCLib& fresh = *manager->GetLibrary(3);
            ASSERT_EQ(fresh.GetFolderCount(), 1);
            EXPECT_EQ(fresh.Modified, 1);
            // The new folder is selected at once, so the rack that follows is put inside.
            const HTREEITEM folder = tree.GetSelectedItem();
            EXPECT_EQ(tree.GetItemText(folder), fresh.GetFolder(0)->GetName());
            d.SendMessage(WM_COMMAND, ID_DCLIB_NEW_RACK, 0);
            // The first item took the name "New Item", so the second one would clash and the
            // question comes up; the script answers it with "Rack 2".
            names.answers = {{2, "Rack 2"}};
            // Adding an item moves the selection to it, so the folder is selected again before the
            // next one.
            tree.SelectItem(folder);
            d.SendMessage(WM_COMMAND, ID_DCLIB_NEW_CRAC, 0);
            EXPECT_EQ(Names(*fresh.GetFolder(0)), (std::vector<std::string>{"New Item", "Rack 2"}));
            // Type 0 is the CRAC: the item named "Rack 2" was made by the CRAC command, whatever
            // its name says.
            EXPECT_EQ(fresh.GetFolder(0)->CountItemsOfType(0), 1);
            EXPECT_EQ(Children(tree, folder), (std::vector<std::string>{"New Item", "Rack 2"}));
            // Remove: the selection moves to the item before.
            ASSERT_TRUE(CHeadlessHost::Click(d, Dlg::IDC_REMOVE));
            EXPECT_EQ(Names(*fresh.GetFolder(0)), (std::vector<std::string>{"New Item"}));
            EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "New Item");
            // Remove and Remove All do nothing to the Standard Library.
            const HTREEITEM apc = Path(tree, {"Standard Library", "Rack", "APC"});
            tree.SelectItem(apc);
            tree.SetFocus();
            EXPECT_TRUE(m_host.KeyDown(VK_DELETE));
            // Sent as a plain command, so it reaches the dialog without going through the button.
            d.SendMessage(WM_COMMAND, MAKEWPARAM(Dlg::IDC_REMOVE_ALL, BN_CLICKED), 0);
            EXPECT_EQ(manager->GetStandardLibrary()->CountItemsOfType(2), 130);
            // The same handle as before shows that the item was neither removed nor built anew.
            EXPECT_EQ(Path(tree, {"Standard Library", "Rack", "APC"}), apc);
            // Remove All on a user library empties it.
            tree.SelectItem(Path(tree, {"Units", "Mine"}));
            // Only "Mine" is selected, yet the whole library is emptied, "Rack B" at the root
            // included.
            ASSERT_TRUE(CHeadlessHost::Click(d, Dlg::IDC_REMOVE_ALL));
            EXPECT_EQ(user->GetChildCount(), 0);
            EXPECT_TRUE(Children(tree, Path(tree, {"Units"})).empty());
        });
}

TEST_F(CDCLibDlgTest, AnItemsDialogOkMarksItsLibraryAndRenamesTheLabel)
{
    Run(
        [&](Dlg& d)
        {
            CTreeCtrl& tree = d.GetTree();
            const HTREEITEM rack = Path(tree, {"Units", "Rack B"});
            tree.SelectItem(rack);
            // Tells whether the inner handler ran at all; without it the checks inside could be
            // skipped unnoticed.
            bool shown = false;
            // Must be set before the click on Properties, which does not return until the item's
            // own dialog has closed.
            m_host.OnModal(
                [&](CDialog& dialog)
                {
                    shown = true;
                    // The cast to a reference throws if some other dialog came up.
                    auto& rackDialog = dynamic_cast<CRackDlg&>(dialog);
                    // The name field sits on the general page, a window of its own, so the text is
                    // typed there and OK is clicked on the dialog around it.
                    ASSERT_TRUE(CHeadlessHost::Type(rackDialog.GetGeneralPage(), dc::IDC_RACK_NAME,
                                                    "Rack Z"));
                    ASSERT_TRUE(CHeadlessHost::Click(rackDialog, IDOK));
                });
            ASSERT_TRUE(CHeadlessHost::Click(d, Dlg::IDC_ITEM_PROPERTIES));
            EXPECT_TRUE(shown);
            EXPECT_EQ(tree.GetItemText(rack), "Rack Z");
        });
    // The index counts equipment only, so 0 is the rack although the folder "Mine" stands before
    // it.
    EXPECT_EQ(user->GetEquipment(0)->GetName(), "Rack Z");
    EXPECT_EQ(user->Modified, 1);
}

TEST_F(CDCLibDlgTest, SelectFillsTheCRACsDialogFromTheLibrary)
{
    auto* crac = Insert<CCRAC>(ID_INSERT_CRAC);
    ASSERT_NE(crac, nullptr);
    // Asks for the manager through a function, so it gets the one held at the time of the call.
    CDCLibraryPicker picker([this] { return manager.get(); });
    // Registered before the CRAC's dialog is opened, whose library button is then expected to be
    // enabled. Being declared after `picker`, it is released first.
    TScopedRegistration<IDataCenterLibraryPicker> registration{picker};
    auto* dialog = Open<CCRACDlg>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->GetDlgItem(dc::IDC_LIBRARY)->IsWindowEnabled());
    m_host.OnModal(
        [&](CDialog& shown)
        {
            auto& library = dynamic_cast<CDCLibDlg&>(shown);
            CTreeCtrl& tree = library.GetTree();
            // CRACs only.
            EXPECT_EQ(Children(tree, tree.GetRootItem()), (std::vector<std::string>{"CRAC"}));
            tree.Expand(Path(tree, {"Standard Library", "CRAC", "APC"}), TVE_EXPAND);
            const HTREEITEM afx = Path(tree, {"Standard Library", "CRAC", "APC", "AFX Series"});
            ASSERT_NE(afx, nullptr);
            tree.Expand(afx, TVE_EXPAND);
            ASSERT_TRUE(tree.SelectItem(Child(tree, afx, "APC-AFX-20.0-D")));
            ASSERT_TRUE(CHeadlessHost::Click(library, Dlg::IDC_SELECT));
        });
    // Runs the library dialog with the handler above and returns once Select has closed it.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, dc::IDC_LIBRARY));
    // At this point the values are checked in the dialog's fields; the CRAC itself is checked
    // after OK.
    EXPECT_EQ(Text(dialog->GetGeneralPage(), dc::IDC_CRAC_WIDTH), "2.497");
    EXPECT_EQ(Text(dialog->GetGeneralPage(), dc::IDC_NAME), "APC-AFX-20.0-D");
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_NEAR(dynamic_cast<CCRACLayout*>(crac->GetLayout())->Width, 2.497, 1e-9);
    // The library's own unit is untouched.
    EXPECT_EQ(manager->GetStandardLibrary()->CountItemsOfType(0), 345);
}
