// The IC packages library browser on the headless host, the tree driven item by item: the tree
// and its images, the standard library refusing every change, copies and moves by drag and drop
// with the name question scripted, finding with wrap-around, new libraries, folders and
// packages of every type from their panels, Update, deleting and clearing, opening a file that
// does not read, renaming folders, and "Select" handing a package to the package dialog.
#include "tests/dialogs/packages/ChipDialogTestSupport.h"

#include "dialogs/packages/CChipsLibDlg.h"
#include "dialogs/packages/CChipsLibraryBrowser.h"
#include "dialogs/packages/CChipPropsTabs_DEL.h"
#include "dialogs/packages/CChipPropsTabs_Res.h"

#include "objects/packages/CChipObjLayout_DEL.h"
#include "objects/packages/CChipObjLayout_RES.h"
#include "objects/packages/CChipObjLayout_TO2.h"
#include "objects/packages/CChipsManager.h"
#include "objects/packages/PackageParts.h"

#include "tests/model/ScriptedNameAnswers.h"
#include "tests/platform/TempFolder.h"
#include "tests/ui/TreeDialogDriving.h"

#include "platform/CFile.h"

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The fixture holds a library manager, non-owning pointers to its two user libraries, and the
// scripted answers to name questions. Tests hand a body to Run, which opens the browser, drives it
// and closes it; afterwards they compare the libraries with what the tree showed.
class CChipsLibDlgTest : public CChipDialogTest
{
protected:
    using Dlg = CChipsLibDlg;

    void SetUp() override
    {
        CChipDialogTest::SetUp();
        MakeLibraries();
    }
    /// The standard library, then "Mine": folder "Kept" holding folder "Inner" and the
    /// two-resistor package "Chip A", then the DIP package "Chip B" at its root; then the empty
    /// "Other".
    void MakeLibraries()
    {
        // Assigning a new manager destroys the previous one, so pointers taken from the old
        // libraries, packages or layouts are dead after this call. Table tests call it once per
        // case to start from the same content.
        manager = CreateChipsManager();
        mine = manager->NewLibrary("Mine");
        CChipsBrowserNode_Dir* kept = mine->AddFolder("Kept");
        kept->AddFolder("Inner");
        kept->AddPackage(Package(0, "Chip A"));
        mine->AddPackage(Package(3, "Chip B"));
        // Creation order fixes the indices: the standard library is 0, "Mine" 1 and "Other" 2, so
        // the next library made gets index 3.
        other = manager->NewLibrary("Other");
        // Tests read Modified as the sign that the dialog changed a library, so the marks must be
        // cleared once the content has been built.
        mine->Modified = 0;
        other->Modified = 0;
    }
    /// A copy of the standard library's first package of the type, renamed.
    CChipObjLayout* Package(int type, const char* name) const
    {
        // The type doubles as the folder index in the standard library, which holds one folder per
        // type, 0 to 5. The type must stay in that range and its folder must hold at least one
        // package.
        const CChipObjLayout* row =
            manager->GetStandardLibrary()->GetFolder(type)->GetPackage(0)->GetLayout();
        // The clone is a new object that nothing in this method keeps, so the caller has to pass
        // it on at once, as MakeLibraries does with AddPackage. Working on a clone leaves the
        // standard package and its name untouched.
        auto* layout = static_cast<CChipObjLayout*>(row->Clone());
        layout->Name = name;
        return layout;
    }
    std::string StandardName() const
    {
        return manager->GetStandardLibrary()->GetName().GetString();
    }
    /// The label of the standard library's folder of a package type.
    static std::string TypeFolder(int type) { return LoadResString(GetChipTypeNameId(type)).GetString(); }

    /// Runs the browser, does `body` in it and closes it; how it ended.
    int Run(const std::function<void(Dlg&)>& body, bool selectMode = false)
    {
        // A body that closes the dialog itself must set this to true before its click; otherwise
        // the handler below presses Cancel as well. It is reset here because one test may call Run
        // several times.
        ended = false;
        Dlg dialog(*manager, nullptr);
        dialog.SetSelectMode(selectMode);
        // The handler has to be in place before DoModal, which does not return until the dialog
        // ends. A failed ASSERT inside the body leaves just the body, so Cancel is still pressed
        // and the modal loop cannot hang on it.
        m_host.OnModal(
            [&](CDialog& d)
            {
                body(dialog);
                if (!ended)
                    CHeadlessHost::Click(d, IDCANCEL);
            });
        const int result = static_cast<int>(dialog.DoModal());
        // Read while the dialog object still exists. The pointer leads into a library, so it is
        // good only as long as the manager and that package are.
        chosen = dialog.GetSelectedLayout();
        return result;
    }
    // Sends the command straight to the dialog, so it arrives even when the button is disabled.
    // That lets tests prove that the handlers themselves refuse, not just the greyed buttons.
    static void Command(Dlg& d, int id) { d.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // Lists folders and packages together in child order, so comparing the result checks position
    // as well as presence.
    static std::vector<std::string> Names(const CChipsBrowserNode_Dir& folder)
    {
        std::vector<std::string> names;
        for (int i = 0; i < folder.GetChildCount(); ++i)
            names.emplace_back(folder.GetChild(i)->GetName().GetString());
        return names;
    }
    // Walks down from the root one label at a time and gives null as soon as a label is not found.
    // It takes a vector, so that paths can come from a table of cases.
    static HTREEITEM PathOf(CTreeCtrl& tree, const std::vector<const char*>& labels)
    {
        HTREEITEM item = TVI_ROOT;
        for (const char* label : labels)
            if (!(item = TreeChild(tree, item, label)))
                return nullptr;
        return item;
    }
    /// Only the roots stay open, so that every row of the user libraries fits the tree.
    static void CollapseStandard(CTreeCtrl& tree)
    {
        // The standard library is the first root, so its type folders are the children of
        // GetRootItem. The root itself is left expanded.
        for (HTREEITEM f = tree.GetChildItem(tree.GetRootItem()); f; f = tree.GetNextSiblingItem(f))
            tree.Expand(f, TVE_COLLAPSE);
    }

    std::unique_ptr<CChipsManager> manager;
    // Set again by each MakeLibraries. A test that closes a library through the dialog must not
    // use its pointer afterwards.
    CChipsLib* mine = nullptr;
    CChipsLib* other = nullptr;
    CScriptedNames names;
    // Declared after names on purpose: members are destroyed in reverse order, so the registration
    // ends before the object it refers to goes away.
    TScopedRegistration<IEditingDialogs> m_namesRegistration{names};
    const CChipObjLayout* chosen = nullptr;
    bool ended = false;
};
} // namespace

// Reads the tree as first shown, then sends each changing command at the standard library, past
// the disabled buttons, and checks that its content and label stay the same.
TEST_F(CChipsLibDlgTest, TheTreeShowsEveryLibraryAndTheStandardOneRefusesEveryChange)
{
    Run(
        [&](Dlg& d)
        {
            CTreeCtrl& tree = d.GetTree();
            const HTREEITEM standard = tree.GetRootItem();
            EXPECT_EQ(tree.GetItemText(standard), StandardName().c_str());
            EXPECT_TRUE(tree.GetItemState(standard, TVIS_BOLD) & TVIS_BOLD);
            EXPECT_TRUE(tree.GetItemState(standard, TVIS_EXPANDED) & TVIS_EXPANDED);
            // The second root is "Mine". "Kept" comes before "Chip B" because folders are listed
            // ahead of packages.
            EXPECT_EQ(TreeChildren(tree, tree.GetNextSiblingItem(standard)),
                      (std::vector<std::string>{"Kept", "Chip B"}));
            // Each type's packages show the type's image, the selected one the next.
            for (int type = 0; type < 6; ++type)
            {
                SCOPED_TRACE(type);
                const HTREEITEM folder = TreeChild(tree, standard, TypeFolder(type).c_str());
                ASSERT_NE(folder, nullptr);
                int image = 0;
                int selected = 0;
                tree.GetItemImage(folder, image, selected);
                EXPECT_EQ(image, 1);
                tree.GetItemImage(tree.GetChildItem(folder), image, selected);
                // Images follow the order of the panels, not of the types: image = 3 + 2 * panel.
                // Type 1 is edited on panel 5, the last, hence 3 + 2 * 5 = 13, while type 2 on
                // panel 1 gives 5. The image for the selected state is the next one up.
                const int expected[] = {3, 13, 5, 7, 9, 11};
                EXPECT_EQ(image, expected[type]);
                EXPECT_EQ(selected, expected[type] + 1);
            }
            // Nothing selected: no tool button, no Update; "Select" only in select mode.
            for (int id : {Dlg::IDC_NEW_FOLDER, Dlg::IDC_NEW_PACKAGE, Dlg::IDC_REMOVE,
                           Dlg::IDC_CLEAR, Dlg::IDC_UPDATE})
                EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
            EXPECT_FALSE(d.GetDlgItem(Dlg::IDC_SELECT)->GetStyle() & WS_VISIBLE);

            // A standard package is shown on its panel, read-only.
            const HTREEITEM to220 = TreeChild(tree, standard, TypeFolder(5).c_str());
            const HTREEITEM first = tree.GetChildItem(to220);
            tree.SelectItem(first);
            CString name;
            d.GetDlgItemText(Dlg::IDC_NAME, name);
            EXPECT_EQ(name, tree.GetItemText(first));
            // Type 5 sits on panel 4, because type 1 has its panel at the end and the types from 2
            // up each move forward by one.
            EXPECT_EQ(d.GetCurrentPanel(), 4);
            for (int id : {Dlg::IDC_NAME, Dlg::IDC_TYPE, Dlg::IDC_UPDATE, Dlg::IDC_NEW_FOLDER,
                           Dlg::IDC_REMOVE})
                EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;

            // Whatever reaches the dialog, the standard library stays as it was.
            const int count = to220 ? manager->GetStandardLibrary()->GetFolder(5)->GetChildCount() : 0;
            for (int id : {Dlg::IDC_NEW_FOLDER, Dlg::IDC_NEW_PACKAGE, Dlg::IDC_REMOVE,
                           Dlg::IDC_CLEAR, Dlg::IDC_UPDATE})
            {
                SCOPED_TRACE(id);
                // Selected anew on each pass, so that a command which moved the selection cannot
                // make the next one act on something else.
                tree.SelectItem(first);
                // Setting the text works on a disabled field too, so Update really has a different
                // name to write and must refuse it.
                d.SetDlgItemText(Dlg::IDC_NAME, "Changed");
                Command(d, id);
                EXPECT_EQ(manager->GetStandardLibrary()->GetFolder(5)->GetChildCount(), count);
                EXPECT_EQ(manager->GetStandardLibrary()->GetChildCount(), 6);
                EXPECT_NE(tree.GetItemText(first), "Changed");
            }
            tree.SelectItem(standard);
            tree.SetFocus();
            // The key is handled even though nothing may be deleted; the library count and the
            // unchanged root handle below show that it had no effect.
            EXPECT_TRUE(m_host.KeyDown(VK_DELETE));
            EXPECT_EQ(manager->GetLibraryCount(), 3);
            EXPECT_EQ(tree.GetRootItem(), standard);
            d.SendMessage(WM_COMMAND, ID_CHIPSLIB_CLOSE_LIBRARY, 0);
            EXPECT_EQ(manager->GetLibraryCount(), 3);
        });
    // The standard library carries Modified 1 from its creation, so the expected value here is 1
    // and not 0 as for the user libraries.
    EXPECT_EQ(manager->GetStandardLibrary()->Modified, 1) << "as it was made";
}

// Each case does one drag on fresh libraries and then compares the tree, the libraries and their
// Modified marks. A plain drag copies and Ctrl moves, the reverse of the habit in Windows
// Explorer.
TEST_F(CChipsLibDlgTest, DragsCopyOrMoveAndNeverLoseOrDoubleANode)
{
    struct TCase
    {
        const char* name;
        std::vector<const char*> dragged;
        std::vector<const char*> target;
        bool control;
        // Answers for the name question, used up in order. In this table 0 with an empty name goes
        // with a cancelled question, and 2 with a name goes with that name being used.
        std::deque<std::pair<int, std::string>> answers;
        /// "Mine"'s root, "Kept" and "Other" afterwards; which libraries are modified.
        std::vector<std::string> root;
        std::vector<std::string> kept;
        std::vector<std::string> otherRoot;
        bool mineModified;
        bool otherModified;
    };
    // A drop on a library goes into it, but a drop on a folder lands beside that folder, in its
    // parent. So "Chip A" dropped on "Inner" stays within "Kept" and meets its own name, and "Chip
    // B" dropped on "Kept" targets the root of "Mine", where "Chip B" exists already. "Kept"
    // dropped on "Inner" would have to go into itself, which is refused.
    const TCase cases[] = {
        {"copy into another library: both keep a package",
         {"Mine", "Chip B"}, {"Other"}, false, {},
         {"Kept", "Chip B"}, {"Inner", "Chip A"}, {"Chip B"}, false, true},
        {"control moves between libraries: both marked",
         {"Mine", "Chip B"}, {"Other"}, true, {},
         {"Kept"}, {"Inner", "Chip A"}, {"Chip B"}, true, true},
        {"move onto a package of another folder: after it",
         {"Mine", "Chip B"}, {"Mine", "Kept", "Chip A"}, true, {},
         {"Kept"}, {"Inner", "Chip A", "Chip B"}, {}, true, false},
        {"a copy onto a package of the same name asks for a name",
         {"Mine", "Chip B"}, {"Mine", "Chip B"}, false, {{2, "Chip C"}},
         {"Kept", "Chip B", "Chip C"}, {"Inner", "Chip A"}, {}, true, false},
        {"a cancelled copy leaves the folder as it was",
         {"Mine", "Chip B"}, {"Mine", "Kept"}, false, {{0, ""}},
         {"Kept", "Chip B"}, {"Inner", "Chip A"}, {}, false, false},
        {"a control move within its folder asks too; cancelled it stays in place",
         {"Mine", "Kept", "Chip A"}, {"Mine", "Kept", "Inner"}, true, {{0, ""}},
         {"Kept", "Chip B"}, {"Inner", "Chip A"}, {}, false, false},
        {"a control move renamed lands once, under the new name",
         {"Mine", "Kept", "Chip A"}, {"Mine", "Kept", "Inner"}, true, {{2, "Chip D"}},
         {"Kept", "Chip B"}, {"Inner", "Chip D"}, {}, true, false},
        {"folder moved into its own subtree refused",
         {"Mine", "Kept"}, {"Mine", "Kept", "Inner"}, true, {},
         {"Kept", "Chip B"}, {"Inner", "Chip A"}, {}, false, false},
        {"folder copied onto a library: first there",
         {"Mine", "Kept", "Inner"}, {"Other"}, false, {},
         {"Kept", "Chip B"}, {"Inner", "Chip A"}, {"Inner"}, false, true},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakeLibraries();
        // Replaces the whole queue, so an answer left over from one case cannot reach the next.
        names.answers = c.answers;
        Run(
            [&](Dlg& d)
            {
                CTreeCtrl& tree = d.GetTree();
                CollapseStandard(tree);
                // The rows of "Inner" and "Chip A" have to be open, since some cases drag them or
                // drop on them.
                tree.Expand(TreePath(tree, {"Mine", "Kept"}), TVE_EXPAND);
                const HTREEITEM dragged = PathOf(tree, c.dragged);
                const HTREEITEM target = PathOf(tree, c.target);
                ASSERT_NE(dragged, nullptr);
                ASSERT_NE(target, nullptr);
                BeginTreeDrag(d, tree, Dlg::IDC_TREE, dragged);
                ASSERT_TRUE(d.IsDragging());
                // The state of Ctrl is given at the drop, not at the start of the drag; it alone
                // decides between copy and move.
                DropOnTreeItem(d, tree, target, c.control ? MK_CONTROL : 0);
                EXPECT_FALSE(d.IsDragging());
                // The tree shows what the libraries hold.
                EXPECT_EQ(TreeChildren(tree, TreeChild(tree, TVI_ROOT, "Mine")), c.root);
                EXPECT_EQ(TreeChildren(tree, TreeChild(tree, TVI_ROOT, "Other")), c.otherRoot);
            });
        EXPECT_EQ(Names(*mine), c.root);
        // No case adds a folder to the root of "Mine" or takes "Kept" away, so index 0 below is
        // "Kept". The check stops the test before a bad index is used.
        ASSERT_EQ(mine->GetFolderCount(), 1);
        EXPECT_EQ(Names(*mine->GetFolder(0)), c.kept);
        EXPECT_EQ(Names(*other), c.otherRoot);
        // A library is marked when its own content changes. Copying "Chip B" to "Other" marks just
        // "Other", a move marks both, and a refused or cancelled drop marks neither.
        EXPECT_EQ(mine->Modified != 0, c.mineModified);
        EXPECT_EQ(other->Modified != 0, c.otherModified);
    }
}

// Drags a standard package out and a user package in, with and without Ctrl. Both runs must end
// alike, since the standard library can neither lose nor gain a node.
TEST_F(CChipsLibDlgTest, StandardPackagesCopyOutWritableAndNothingDropsIn)
{
    for (const bool control : {false, true})
    {
        SCOPED_TRACE(control ? "with Ctrl" : "without Ctrl");
        MakeLibraries();
        CChipsBrowserNode_Dir& to220 = *manager->GetStandardLibrary()->GetFolder(5);
        const int standardCount = to220.GetChildCount();
        // Taken before the drag as a copy of the text, so that the later comparison does not
        // depend on what the drag did to the standard library.
        const std::string first = to220.GetPackage(0)->GetName().GetString();
        Run(
            [&](Dlg& d)
            {
                CTreeCtrl& tree = d.GetTree();
                CollapseStandard(tree);
                // Out of the standard library: a Ctrl drag cannot take it out, so it copies.
                const HTREEITEM folder = TreeChild(tree, tree.GetRootItem(), TypeFolder(5).c_str());
                // The type folder was collapsed just above; its first package needs a visible row
                // before it can be dragged.
                tree.Expand(folder, TVE_EXPAND);
                BeginTreeDrag(d, tree, Dlg::IDC_TREE, tree.GetChildItem(folder));
                DropOnTreeItem(d, tree, TreeChild(tree, TVI_ROOT, "Other"), control ? MK_CONTROL : 0);
                // Closed again so that the rows of "Mine" come back within reach for the second
                // drag.
                tree.Expand(folder, TVE_COLLAPSE);
                // Into it: refused, the source selected again.
                const HTREEITEM chipB = TreePath(tree, {"Mine", "Chip B"});
                BeginTreeDrag(d, tree, Dlg::IDC_TREE, chipB);
                DropOnTreeItem(d, tree, folder, control ? MK_CONTROL : 0);
                EXPECT_EQ(tree.GetSelectedItem(), chipB);
            });
        EXPECT_EQ(to220.GetChildCount(), standardCount);
        ASSERT_EQ(Names(*other), std::vector<std::string>{first});
        // The copy must not inherit the read-only state of its source, or the user could not edit
        // it in the new library.
        EXPECT_EQ(other->GetChild(0)->ReadOnly, 0);
        EXPECT_EQ(Names(*mine), (std::vector<std::string>{"Kept", "Chip B"}));
    }
}

// Follows the walk through the tree: "Kept", "Inner", "Chip A", "Chip B", "Other", then round to
// the first root. Matching ignores case and accepts part of a label, so "chip" finds "Chip A".
TEST_F(CChipsLibDlgTest, FindSelectsTheNextMatchAndWrapsPastTheLastItem)
{
    Run(
        [&](Dlg& d)
        {
            CTreeCtrl& tree = d.GetTree();
            CollapseStandard(tree);
            tree.Expand(TreePath(tree, {"Mine", "Kept"}), TVE_EXPAND);
            ASSERT_TRUE(CHeadlessHost::Type(d, Dlg::IDC_FIND_TEXT, "chip"));
            EXPECT_EQ(tree.GetSelectedItem(), TreePath(tree, {"Mine", "Kept", "Chip A"}));
            // Typing on finds from the selection itself.
            ASSERT_TRUE(CHeadlessHost::Type(d, Dlg::IDC_FIND_TEXT, "CHIP"));
            EXPECT_EQ(tree.GetSelectedItem(), TreePath(tree, {"Mine", "Kept", "Chip A"}));
            // Find Next begins after the selected item, unlike typing, which begins at it. That is
            // why the same text now moves on from "Chip A" to "Chip B".
            ASSERT_TRUE(CHeadlessHost::Click(d, Dlg::IDC_FIND_NEXT));
            EXPECT_EQ(tree.GetSelectedItem(), TreePath(tree, {"Mine", "Chip B"}));
            // Past the last item the walk goes on from the first root: back to "Chip A".
            ASSERT_TRUE(CHeadlessHost::Focus(d, Dlg::IDC_FIND_TEXT));
            // F3 in the find box does the same as the button. The selection is on "Chip B", the
            // last match, so the search has to wrap.
            EXPECT_TRUE(m_host.KeyDown(VK_F3));
            EXPECT_EQ(tree.GetSelectedItem(), TreePath(tree, {"Mine", "Kept", "Chip A"}));
            // Enter in the find box also finds the next match and does not close the dialog
            // through a default button.
            EXPECT_TRUE(m_host.KeyDown(VK_RETURN));
            EXPECT_EQ(tree.GetSelectedItem(), TreePath(tree, {"Mine", "Chip B"}));
            ASSERT_TRUE(CHeadlessHost::Type(d, Dlg::IDC_FIND_TEXT, "oth"));
            EXPECT_EQ(tree.GetSelectedItem(), TreeChild(tree, TVI_ROOT, "Other"));
            // No match anywhere: nothing is selected.
            ASSERT_TRUE(CHeadlessHost::Type(d, Dlg::IDC_FIND_TEXT, "zzz"));
            EXPECT_EQ(tree.GetSelectedItem(), nullptr);
        });
}

// Libraries and folders get running numbers. A number is spent even when its library could not be
// made, so numbers may have gaps but do not repeat here.
TEST_F(CChipsLibDlgTest, NewLibrariesAndFoldersAreNumberedForTheRun)
{
    Run(
        [&](Dlg& d)
        {
            CTreeCtrl& tree = d.GetTree();
            d.SendMessage(WM_COMMAND, ID_CHIPSLIB_NEW_LIBRARY, 0);
            d.SendMessage(WM_COMMAND, ID_CHIPSLIB_NEW_LIBRARY, 0);
            ASSERT_EQ(manager->GetLibraryCount(), 5);
            // Indices 0 to 2 are taken by the fixture's libraries. The names are compared
            // outright, so this relies on the library counter standing at its start when the test
            // runs.
            EXPECT_EQ(manager->GetLibrary(3)->GetName(), "User Library 1");
            EXPECT_EQ(manager->GetLibrary(4)->GetName(), "User Library 2");
            EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "User Library 2");
            // A library of the next name is open already: nothing is made, the number is used.
            ASSERT_NE(manager->NewLibrary("User Library 3"), nullptr);
            d.SendMessage(WM_COMMAND, ID_CHIPSLIB_NEW_LIBRARY, 0);
            // The count is 6 because the manager itself made "User Library 3" just before; the
            // command added nothing.
            EXPECT_EQ(manager->GetLibraryCount(), 6);
            d.SendMessage(WM_COMMAND, ID_CHIPSLIB_NEW_LIBRARY, 0);
            // Number 3 was spent on the refused attempt, so the next library is called 4 and gets
            // index 6.
            EXPECT_EQ(manager->GetLibrary(6)->GetName(), "User Library 4");

            // Folders: "IC Packages %d", after the last folder of the target, selected.
            tree.SelectItem(TreePath(tree, {"Mine", "Chip B"}));
            // With a package selected, the new folder goes into the folder that holds it, here the
            // root of "Mine".
            ASSERT_TRUE(CHeadlessHost::Click(d, Dlg::IDC_NEW_FOLDER));
            ASSERT_EQ(mine->GetFolderCount(), 2);
            int first = 0;
            // The number is read back and not assumed; the test relies just on the next folder
            // getting the number after it.
            ASSERT_EQ(sscanf(mine->GetFolder(1)->GetName().GetString(), "IC Packages %d", &first), 1);
            // Index 1 is behind "Kept" and ahead of "Chip B": folders stay in front of packages.
            EXPECT_EQ(TreeChildren(tree, TreeChild(tree, TVI_ROOT, "Mine"))[1],
                      mine->GetFolder(1)->GetName().GetString());
            EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), mine->GetFolder(1)->GetName());
            // The folder just made is now selected, so this click creates the second one inside
            // it. Hence GetFolder(1)->GetFolder(0) below.
            ASSERT_TRUE(CHeadlessHost::Click(d, Dlg::IDC_NEW_FOLDER));
            int second = 0;
            ASSERT_EQ(sscanf(mine->GetFolder(1)->GetFolder(0)->GetName().GetString(),
                             "IC Packages %d", &second),
                      1);
            EXPECT_EQ(second, first + 1);
        });
    EXPECT_EQ(mine->Modified, 1);
}

// Makes one package of each type from its panel, then tries names and values that must be refused,
// with the package count as proof that nothing was added.
TEST_F(CChipsLibDlgTest, NewPackageOfEachTypeTakesItsPanelsValues)
{
    struct TCase
    {
        // Also the index of the entry in the type list and, as each pass adds one package to
        // "Other", the index of the package made.
        int panel;
        int type;
        /// A length field of the panel's first page, typed before "NC" (0: none).
        int widthField;
    };
    // Kept in panel order, which the package indices depend on. Type 1 comes last, so "Type 1" is
    // the sixth package, at index 5.
    const TCase cases[] = {
        {0, 0, CChipEditPage_RES_Package::IDC_WIDTH},
        {1, 2, 0},
        {2, 3, 0},
        {3, 4, 0},
        {4, 5, 0},
        {5, 1, CChipEditPage_DEL_Package::IDC_WIDTH},
    };
    Run(
        [&](Dlg& d)
        {
            CTreeCtrl& tree = d.GetTree();
            for (const TCase& c : cases)
            {
                SCOPED_TRACE(c.panel);
                // The previous pass left its new package selected. Going back to the library comes
                // before choosing the type, because selecting a package switches the panel to that
                // package's type.
                tree.SelectItem(TreeChild(tree, TVI_ROOT, "Other"));
                ASSERT_TRUE(CHeadlessHost::Select(d, Dlg::IDC_TYPE, c.panel));
                ASSERT_EQ(d.GetCurrentPanel(), c.panel);
                if (c.widthField)
                {
                    CChipEditPage* page = d.GetPanel(c.panel)->GetPage(0);
                    d.GetPanel(c.panel)->GetAdaptor().SelectPage(0);
                    ASSERT_TRUE(CHeadlessHost::Type(*page, c.widthField, "0.0123"));
                }
                const std::string name = "Type " + std::to_string(c.type);
                d.SetDlgItemText(Dlg::IDC_NAME, name.c_str());
                ASSERT_TRUE(CHeadlessHost::Click(d, Dlg::IDC_NEW_PACKAGE));
                // Panel 0 leaves one package, panel 5 leaves six. This also guards the index used
                // on the next line.
                ASSERT_EQ(other->GetPackageCount(), c.panel + 1);
                const CChipObjLayout* made = other->GetPackage(c.panel)->GetLayout();
                ASSERT_NE(made, nullptr);
                EXPECT_EQ(made->GetType(), c.type);
                EXPECT_EQ(made->Name, name.c_str());
                if (c.widthField)
                {
                    EXPECT_DOUBLE_EQ(made->Width, 0.0123);
                }
                EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), name.c_str());
            }
            // A taken name is asked about; Cancel makes nothing. A bad name is refused alike.
            for (const char* name : {"Type 0", "[bad", "a/b", ""})
            {
                SCOPED_TRACE(name);
                // Queued afresh for each name, so that a question, if one comes, is cancelled.
                names.answers = {{0, ""}};
                d.SetDlgItemText(Dlg::IDC_NAME, name);
                tree.SelectItem(TreeChild(tree, TVI_ROOT, "Other"));
                ASSERT_TRUE(CHeadlessHost::Click(d, Dlg::IDC_NEW_PACKAGE));
                EXPECT_EQ(other->GetPackageCount(), 6);
            }
            // A page refusing its values makes nothing either.
            ASSERT_TRUE(CHeadlessHost::Select(d, Dlg::IDC_TYPE, 0));
            d.GetPanel(0)->GetAdaptor().SelectPage(0);
            // A negative width is refused by the page. The name is a free and valid one, so the
            // value is the only reason for nothing being made.
            ASSERT_TRUE(CHeadlessHost::Type(*d.GetPanel(0)->GetPage(0),
                                            CChipEditPage_RES_Package::IDC_WIDTH, "-1"));
            d.SetDlgItemText(Dlg::IDC_NAME, "Refused");
            ASSERT_TRUE(CHeadlessHost::Click(d, Dlg::IDC_NEW_PACKAGE));
            EXPECT_EQ(other->GetPackageCount(), 6);
        });
    EXPECT_EQ(other->Modified, 1);
}

// Update must either write name and values together or write nothing. Each refusal is therefore
// checked against the old name, the old width and the Modified mark.
TEST_F(CChipsLibDlgTest, UpdateRewritesThePackageOrLeavesItWhole)
{
    Run(
        [&](Dlg& d)
        {
            CTreeCtrl& tree = d.GetTree();
            CollapseStandard(tree);
            tree.Expand(TreePath(tree, {"Mine", "Kept"}), TVE_EXPAND);
            // The handle is used to the end of the test: renaming and changing the type keep the
            // same tree item.
            const HTREEITEM chipA = TreePath(tree, {"Mine", "Kept", "Chip A"});
            tree.SelectItem(chipA);
            EXPECT_EQ(d.GetCurrentPanel(), 0);
            EXPECT_TRUE(d.GetDlgItem(Dlg::IDC_UPDATE)->IsWindowEnabled());
            CChipEditPage* page = d.GetPanel(0)->GetPage(0);
            d.GetPanel(0)->GetAdaptor().SelectPage(0);
            // Looks the layout up on each call, because an Update that changes the type puts a new
            // layout object in the package. A reference kept from before would then refer to the
            // old one.
            const auto& layout = [&]() -> const CChipObjLayout&
            { return *mine->GetFolder(0)->GetPackage(0)->GetLayout(); };
            // Copied as a number, so that it still holds the original width after the layout has
            // been updated.
            const double width = layout().Width;

            // Taken by the folder next to it: asked; Cancel changes nothing at all.
            names.answers = {{0, ""}};
            // A valid width goes in together with the taken name. If Update stored the values
            // before asking for the name, the cancelled question would leave 0.02 behind.
            ASSERT_TRUE(CHeadlessHost::Type(*page, CChipEditPage_RES_Package::IDC_WIDTH, "0.02"));
            // "Inner" is a folder, not a package: the two kinds share one set of names within
            // their parent.
            d.SetDlgItemText(Dlg::IDC_NAME, "Inner");
            ASSERT_TRUE(CHeadlessHost::Click(d, Dlg::IDC_UPDATE));
            EXPECT_EQ(layout().Name, "Chip A");
            EXPECT_EQ(layout().Width, width);
            EXPECT_EQ(mine->Modified, 0);
            // A refused value: nothing either.
            d.SetDlgItemText(Dlg::IDC_NAME, "Chip A");
            ASSERT_TRUE(CHeadlessHost::Type(*page, CChipEditPage_RES_Package::IDC_WIDTH, "-1"));
            ASSERT_TRUE(CHeadlessHost::Click(d, Dlg::IDC_UPDATE));
            EXPECT_EQ(layout().Width, width);
            EXPECT_EQ(mine->Modified, 0);
            // The same name needs no question; a new one renames the item.
            ASSERT_TRUE(CHeadlessHost::Type(*page, CChipEditPage_RES_Package::IDC_WIDTH, "0.02"));
            ASSERT_TRUE(CHeadlessHost::Click(d, Dlg::IDC_UPDATE));
            EXPECT_DOUBLE_EQ(layout().Width, 0.02);
            EXPECT_EQ(mine->Modified, 1);
            d.SetDlgItemText(Dlg::IDC_NAME, "Chip Z");
            ASSERT_TRUE(CHeadlessHost::Click(d, Dlg::IDC_UPDATE));
            EXPECT_EQ(layout().Name, "Chip Z");
            EXPECT_EQ(tree.GetItemText(chipA), "Chip Z");
            // A type change makes a new layout of the chosen type for the package.
            ASSERT_TRUE(CHeadlessHost::Select(d, Dlg::IDC_TYPE, 5));
            ASSERT_TRUE(CHeadlessHost::Click(d, Dlg::IDC_UPDATE));
            // Entry 5 of the type list is panel 5, which stands for type 1; its image is 13, as
            // checked below.
            EXPECT_EQ(layout().GetType(), 1);
            int image = 0;
            int selected = 0;
            tree.GetItemImage(chipA, image, selected);
            EXPECT_EQ(image, 13);
            // Covers the whole test: keeping "Chip A", renaming to "Chip Z" and changing the type
            // raised no question.
            EXPECT_EQ(names.asked, std::vector<std::string>{"Inner"});
        });
}

// First checks that Select returns the last package even when a folder is selected after it, then
// that a package removed in any of three ways is no longer offered.
TEST_F(CChipsLibDlgTest, SelectHandsOverTheLastPackageAndNeverOneThatHasGone)
{
    const int result = Run(
        [&](Dlg& d)
        {
            CTreeCtrl& tree = d.GetTree();
            EXPECT_TRUE(d.GetDlgItem(Dlg::IDC_SELECT)->GetStyle() & WS_VISIBLE);
            tree.SelectItem(TreePath(tree, {"Mine", "Chip B"}));
            tree.SelectItem(TreePath(tree, {"Mine", "Kept"}));
            EXPECT_EQ(d.GetSelectedLayout(), mine->GetPackage(0)->GetLayout());
            // Select closes the dialog, so Run must not press Cancel afterwards.
            ended = true;
            ASSERT_TRUE(CHeadlessHost::Click(d, Dlg::IDC_SELECT));
        },
        true);
    EXPECT_EQ(result, IDOK);
    // The same object is handed over, not a copy, so whoever receives it has to copy what it needs
    // while the library exists.
    EXPECT_EQ(chosen, mine->GetPackage(0)->GetLayout());

    // Deleted, cleared or closed with its library: forgotten.
    const struct
    {
        const char* name;
        std::function<void(Dlg&)> action;
    } gone[] = {
        {"deleted", [](Dlg& d) { Command(d, Dlg::IDC_REMOVE); }},
        {"library cleared",
         [](Dlg& d)
         {
             // Clear acts on the selected node. Moving the selection to the library does not by
             // itself drop the remembered package, so it is the clearing that must do so.
             d.GetTree().SelectItem(TreeChild(d.GetTree(), TVI_ROOT, "Mine"));
             Command(d, Dlg::IDC_CLEAR);
         }},
        {"library closed",
         [this](Dlg& d)
         {
             // "Mine" is marked as modified, so closing it asks about saving. The answer has to be
             // queued before the command, because the question comes up while the command runs.
             m_host.AnswerMessageBox(IDNO);
             d.GetTree().SelectItem(TreeChild(d.GetTree(), TVI_ROOT, "Mine"));
             d.SendMessage(WM_COMMAND, ID_CHIPSLIB_CLOSE_LIBRARY, 0);
         }},
    };
    for (const auto& g : gone)
    {
        SCOPED_TRACE(g.name);
        // Needed on each pass: the action before has removed the package or the library, and the
        // pointer to "Mine" may no longer be used.
        MakeLibraries();
        mine->Modified = 1;
        const int ending = Run(
            [&](Dlg& d)
            {
                d.GetTree().SelectItem(TreePath(d.GetTree(), {"Mine", "Chip B"}));
                g.action(d);
                EXPECT_EQ(d.GetRememberedPackage(), nullptr);
                ended = true;
                ASSERT_TRUE(CHeadlessHost::Click(d, Dlg::IDC_SELECT));
            },
            true);
        // Select still ends the dialog with IDOK when nothing is remembered, so callers must test
        // the layout for null and not rely on the result alone.
        EXPECT_EQ(ending, IDOK);
        EXPECT_EQ(chosen, nullptr);
    }
}

// Tries F2 and a direct EditLabel on a library, a package, a standard folder and a user folder.
// Just the last may start an edit; then three texts are entered for it.
TEST_F(CChipsLibDlgTest, OnlyWritableFoldersAreRenamedInPlace)
{
    Run(
        [&](Dlg& d)
        {
            CTreeCtrl& tree = d.GetTree();
            CollapseStandard(tree);
            const struct
            {
                HTREEITEM item;
                bool edits;
            } keys[] = {{TreeChild(tree, TVI_ROOT, "Mine"), false},
                        {TreePath(tree, {"Mine", "Chip B"}), false},
                        {tree.GetChildItem(tree.GetRootItem()), false},
                        {TreePath(tree, {"Mine", "Kept"}), true}};
            for (const auto& k : keys)
            {
                ASSERT_NE(k.item, nullptr);
                tree.SelectItem(k.item);
                tree.SetFocus();
                // F2 counts as handled in all four cases; whether an edit started shows in
                // GetEditedItem.
                EXPECT_TRUE(m_host.KeyDown(VK_F2));
                EXPECT_EQ(tree.GetEditedItem() != nullptr, k.edits) << tree.GetItemText(k.item);
                // The refusal must also hold when the edit is started without the key. For "Kept"
                // the open edit is ended with TRUE, which means cancel, before the next step.
                if (!k.edits)
                    EXPECT_FALSE(tree.EditLabel(k.item));
                else
                    tree.EndEditLabelNow(TRUE);
            }
            EXPECT_EQ(mine->Modified, 0) << "a cancelled edit changes nothing";
            const HTREEITEM kept = TreePath(tree, {"Mine", "Kept"});
            // The two refused texts come first, so that "Kept" is still the name they must leave
            // in place; the accepted one changes it for good.
            for (const auto& [text, label] : std::vector<std::pair<const char*, const char*>>{
                     {"[x", "Kept"}, {"", "Kept"}, {"Packages", "Packages"}})
            {
                SCOPED_TRACE(text);
                ASSERT_TRUE(tree.EditLabel(kept));
                const CString typed(text);
                (void)tree.GetPeer()->EndNodeLabelEdit(&typed);
                EXPECT_EQ(tree.GetItemText(kept), label);
                // The item and the folder are compared separately, since a refused edit must not
                // leave the tree showing one name and the library holding another.
                EXPECT_EQ(mine->GetFolder(0)->GetName(), label);
            }
        });
    EXPECT_EQ(mine->Modified, 1);
}

// Opens a file with meaningless content through the scripted file dialog. The libraries and the
// roots must stay the same, and the user gets a single message.
TEST_F(CChipsLibDlgTest, ALibraryFileThatDoesNotReadLeavesTheTreeAndIsTold)
{
    const TempFolder folder("chips-library-dialog");
    const std::string damaged = (folder.Path() / "damaged.scl").string();
    {
        // The inner block ends the life of the CFile and so closes it, which puts the bytes on
        // disk before the dialog opens the same path.
        CFile file;
        ASSERT_TRUE(file.Open(damaged.c_str(), CFile::modeCreate | CFile::modeWrite));
        const char bytes[] = "not a library";
        // The size includes the closing zero, so 14 bytes are written.
        file.Write(bytes, sizeof bytes);
    }
    Run(
        [&](Dlg& d)
        {
            CTreeCtrl& tree = d.GetTree();
            // Set up before the command is sent, because the file dialog opens and is answered
            // while that command runs.
            m_host.OnFileDialog(
                [&](CFileDialogRequest& request)
                {
                    request.paths = {CString(damaged.c_str())};
                    return true;
                });
            d.SendMessage(WM_COMMAND, ID_CHIPSLIB_OPEN_LIBRARY, 0);
            EXPECT_EQ(manager->GetLibraryCount(), 3);
            std::vector<std::string> roots;
            // Compares the labels of the roots too: a count of libraries would not show an extra
            // item left in the tree.
            for (HTREEITEM r = tree.GetRootItem(); r; r = tree.GetNextSiblingItem(r))
                roots.emplace_back(tree.GetItemText(r).GetString());
            EXPECT_EQ(roots, (std::vector<std::string>{StandardName(), "Mine", "Other"}));
        });
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Unable to open IC Packages library " + damaged);
}

// Goes the whole way from the package dialog's library button through the browser in select mode
// to the chip, which must end up with the values of the chosen standard package.
TEST_F(CChipsLibDlgTest, LibraryButtonOfThePackageDialogTakesTheSelectedPackage)
{
    // The manager is asked for at each call and not stored, so the browser follows the fixture if
    // the manager is replaced.
    CChipsLibraryBrowser browser([this] { return manager.get(); });
    // Comes after the browser so that it is undone first. It has to be in force before the library
    // button is clicked.
    TScopedRegistration<IChipsLibraryBrowser> registration(browser);
    ASSERT_NE(InsertPackage(), nullptr);
    CChipObjPropsDlg* dialog = OpenChip();
    ASSERT_NE(dialog, nullptr);
    CChipsBrowserNode_Dir& to220 = *manager->GetStandardLibrary()->GetFolder(5);
    // A cast to a reference throws if the package has another type, so a wrong row cannot pass
    // unnoticed.
    const auto& row = dynamic_cast<const CChipObjLayout_TO2&>(*to220.GetPackage(1)->GetLayout());
    // Proves that the handler below got as far as the browser. Without it, a button that opened
    // nothing would skip the checks inside.
    bool shown = false;
    m_host.OnModal(
        [&](CDialog& d)
        {
            auto* browserDialog = dynamic_cast<Dlg*>(&d);
            ASSERT_NE(browserDialog, nullptr);
            shown = true;
            EXPECT_TRUE(browserDialog->IsSelectMode());
            CTreeCtrl& tree = browserDialog->GetTree();
            const HTREEITEM folder = TreeChild(tree, tree.GetRootItem(), TypeFolder(5).c_str());
            // The first child's next sibling is the second package, the one at index 1 that row
            // refers to.
            tree.SelectItem(tree.GetNextSiblingItem(tree.GetChildItem(folder)));
            // A folder selected afterwards: the package stays the choice.
            tree.SelectItem(folder);
            ASSERT_TRUE(CHeadlessHost::Click(d, Dlg::IDC_SELECT));
        });
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CChipObjPropsDlg::IDC_LIBRARY));
    EXPECT_TRUE(shown);
    // This is the type number, 5, not the panel index, which would be 4 in the browser.
    EXPECT_EQ(dialog->GetCurrentType(), 5);
    // The choice reaches the chip when the package dialog is confirmed, so the layout is read from
    // the chip after OK.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    const auto* layout = dynamic_cast<const CChipObjLayout_TO2*>(Chip().GetLayout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->LeadCount, row.LeadCount);
    EXPECT_DOUBLE_EQ(layout->LeadPitch, row.LeadPitch);
}
