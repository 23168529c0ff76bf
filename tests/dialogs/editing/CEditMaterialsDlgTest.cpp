// The materials library dialog on a database and library of our own: the tree it shows, the
// library edits with good and refused fields, the refused deletions, drops into the library
// with and without a name conflict, and a library replaced under a current material.
#include "dialogs/editing/CEditMaterialsDlg.h"

#include "dialogs/editing/CNameConflictDlg.h"

#include "tests/dialogs/editing/MaterialsTestSupport.h"
#include "tests/model/FakeLibraryHost.h"

#include "foundation/CommandIds.h"

#include "platform/window/ResourceCursors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using Dlg = CEditMaterialsDlg;

// Fixture that adds a known library to the materials of its base class and offers helpers that
// work on the real tree and pages of the dialog. The tests compare the library container with the
// tree, since an edit has to change both in the same way.
class CEditMaterialsDlgTest : public CMaterialsDialogTest
{
protected:
    void SetUp() override
    {
        // The base has to be set up first, because the library is opened through the m_materials
        // it provides.
        CMaterialsDialogTest::SetUp();
        OpenTestLibrary();
    }

    /// A fresh library of three materials in place of the open one.
    void OpenTestLibrary()
    {
        // The three materials are added in the order Board, Oil, Steel, and the tests rely on it:
        // Oil is at index 1 and Steel at index 2. The release() calls hand the raw pointers over
        // to the container.
        CMaterialsContainer& library = m_materials.OpenLibrary("/data/mine.sml");
        library.Add(MakeSolid("Board", 8, 0.3, 1900.0, 1200.0).release());
        library.Add(MakeMaterial<CMaterialLiquid>("Oil", {{kMatPropConductivity, 0.15}}).release());
        library.Add(MakeSolid("Steel", 8, 45.0, 7800.0, 460.0).release());
    }

    // Looks the container up on each call instead of keeping a reference, because some tests
    // replace the library while the dialog is open. It needs an open library, as it dereferences
    // m_library without a check.
    CMaterialsContainer& Library() { return *m_materials.m_library->GetContent(); }
    std::vector<std::string> LibraryNames()
    {
        std::vector<std::string> names;
        for (int i = 0; i < Library().GetCount(); ++i)
            names.emplace_back(Library().GetAt(i)->GetName().GetString());
        return names;
    }

    /// Runs the dialog with `current`, does `body` in it, closes it; the final current material.
    const CMaterialObj* Run(const std::function<void(Dlg&)>& body,
                            const CMaterialObj* current = nullptr)
    {
        // The dialog lives on this stack frame, so it is destroyed before the caller goes on. The
        // returned material is a plain pointer owned elsewhere, and it is null when no material is
        // current.
        Dlg dialog(nullptr);
        dialog.SetCurrentMaterial(current);
        m_host.OnModal(
            [&](CDialog& d)
            {
                // The body gets the typed dialog rather than the CDialog passed in, which gives it
                // the tree and the pages. A failed ASSERT inside the body leaves just the body, so
                // the Cancel below still ends the modal loop.
                body(dialog);
                CHeadlessHost::Click(d, IDCANCEL);
            });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        return dialog.GetCurrentMaterial();
    }

    // Texts of the direct children from first to last, without going deeper, so a folder's
    // contents need a call of their own.
    static std::vector<std::string> Children(CTreeCtrl& tree, HTREEITEM parent)
    {
        std::vector<std::string> texts;
        for (HTREEITEM item = tree.GetChildItem(parent); item;
             item = tree.GetNextSiblingItem(item))
            texts.emplace_back(tree.GetItemText(item).GetString());
        return texts;
    }
    // Finds the first direct child with exactly this text and returns null if there is none. With
    // repeated names, later ones cannot be reached this way.
    static HTREEITEM Child(CTreeCtrl& tree, HTREEITEM parent, const char* text)
    {
        for (HTREEITEM item = tree.GetChildItem(parent); item;
             item = tree.GetNextSiblingItem(item))
            if (tree.GetItemText(item) == text)
                return item;
        return nullptr;
    }
    // Goes down two levels, folder and then material, because the standard materials are not
    // direct children of their root.
    static HTREEITEM StandardItem(Dlg& d, const char* folder, const char* name)
    {
        return Child(d.GetTree(), Child(d.GetTree(), d.GetStandardRoot(), folder), name);
    }
    static void Select(Dlg& d, HTREEITEM item) { ASSERT_TRUE(d.GetTree().SelectItem(item)); }
    // Each kind of material has its own page, so the kind picks the window in which the control id
    // is looked up. The id is printed on failure, since several tests type into a row of fields in
    // a loop.
    static void Type(Dlg& d, int kind, int id, const char* text)
    {
        ASSERT_TRUE(CHeadlessHost::Type(d.GetPage(kind), id, text)) << id;
    }

    /// Starts dragging the item, as the tree reports it.
    static void BeginDrag(Dlg& d, HTREEITEM item)
    {
        NMTREEVIEW info;
        info.hdr.hwndFrom = d.GetTree().GetSafeHwnd();
        info.hdr.idFrom = Dlg::IDC_TREE;
        info.hdr.code = TVN_BEGINDRAG;
        info.itemNew.hItem = item;
        // Sent as the notification a tree gives its parent, so the drag starts without simulating
        // the button press and the small mouse movement that normally precede it.
        d.SendMessage(WM_NOTIFY, Dlg::IDC_TREE, reinterpret_cast<LPARAM>(&info));
    }
    /// Releases the button over the item (in the dialog's coordinates).
    static void DropOn(Dlg& d, HTREEITEM item, UINT keys)
    {
        CRect rect;
        // TRUE asks for the rectangle of the text alone, so its centre lies on the item itself and
        // not in the empty space beside it. The call fails for an item hidden under a collapsed
        // parent, so the parent must be expanded first.
        ASSERT_TRUE(d.GetTree().GetItemRect(item, &rect, TRUE));
        CPoint point = rect.CenterPoint();
        // The rectangle is in the tree's client coordinates while the messages go to the dialog,
        // hence the way through screen coordinates.
        d.GetTree().ClientToScreen(&point);
        d.ScreenToClient(&point);
        // The dialog holds the capture: the mouse messages come to it whatever lies under them.
        const LPARAM where = MAKELPARAM(static_cast<UINT>(point.x), static_cast<UINT>(point.y));
        // The move comes first so that the dialog sees the pointer over the target before the
        // release. The left button counts as held during the move and no longer on release, while
        // Control, if given, is present in both messages.
        d.SendMessage(WM_MOUSEMOVE, keys | MK_LBUTTON, where);
        d.SendMessage(WM_LBUTTONUP, keys, where);
    }
};
} // namespace

TEST_F(CEditMaterialsDlgTest, TheTreeShowsTheDatabaseByCategoryAndTheLibraryBranch)
{
    Run(
        [&](Dlg& d)
        {
            CTreeCtrl& tree = d.GetTree();
            ASSERT_EQ(tree.GetRootItem(), d.GetStandardRoot());
            EXPECT_EQ(tree.GetItemText(d.GetStandardRoot()), "Standard Materials");
            EXPECT_EQ(tree.GetNextSiblingItem(d.GetStandardRoot()), d.GetLibraryRoot());
            EXPECT_EQ(tree.GetItemText(d.GetLibraryRoot()), "Library-[/data/mine.sml]");
            // Thirteen folders in a fixed order, which is not alphabetical. Folders without a
            // material, such as Solders, are expected too.
            const std::vector<std::string> folders = {
                "Alloys", "Leadframes", "Solders",        "Ceramics", "Laminates",
                "Metals", "Resins",     "Semiconductors", "Others",   "Liquids",
                "Gases",  "Surfaces",   "PCM"};
            EXPECT_EQ(Children(tree, d.GetStandardRoot()), folders);
            for (HTREEITEM item : {d.GetStandardRoot(), d.GetLibraryRoot(),
                                   Child(tree, d.GetStandardRoot(), "Alloys"),
                                   Child(tree, d.GetStandardRoot(), "PCM")})
                EXPECT_EQ(tree.GetItemState(item, TVIS_BOLD), TVIS_BOLD);
            // The library branch starts open and the standard one closed, which is why the tests
            // that drop on a standard folder expand that root themselves.
            EXPECT_EQ(tree.GetItemState(d.GetLibraryRoot(), TVIS_EXPANDED), TVIS_EXPANDED);
            EXPECT_EQ(tree.GetItemState(d.GetStandardRoot(), TVIS_EXPANDED), 0u);
            // Container order within each folder; the library in list order.
            const HTREEITEM root = d.GetStandardRoot();
            EXPECT_EQ(Children(tree, Child(tree, root, "Alloys")),
                      (std::vector<std::string>{"Alloy A", "Alloy B"}));
            EXPECT_EQ(Children(tree, Child(tree, root, "Metals")),
                      std::vector<std::string>{"Copper"});
            EXPECT_EQ(Children(tree, d.GetLibraryRoot()),
                      (std::vector<std::string>{"Board", "Oil", "Steel"}));
            // Pictures by kind: folders 1/2, solid 3/4 ... PCM 11/12.
            struct TImage
            {
                HTREEITEM item;
                int image;
            };
            const TImage images[] = {{root, 1},
                                     {Child(tree, root, "Gases"), 1},
                                     {StandardItem(d, "Alloys", "Alloy A"), 3},
                                     {StandardItem(d, "Liquids", "Water"), 5},
                                     {StandardItem(d, "Gases", "Air"), 7},
                                     {StandardItem(d, "Surfaces", "Paint"), 9},
                                     {StandardItem(d, "PCM", "Wax"), 11},
                                     {Child(tree, d.GetLibraryRoot(), "Oil"), 5}};
            for (const TImage& expected : images)
            {
                // Starts from -1, which matches no expected picture, so a call that left the
                // values unset would not pass.
                int image = -1;
                int selected = -1;
                ASSERT_TRUE(tree.GetItemImage(expected.item, image, selected));
                EXPECT_EQ(image, expected.image);
                // The selected picture follows the normal one: Oil, a liquid, has 5 and 6, and a
                // folder has 1 and 2.
                EXPECT_EQ(selected, expected.image + 1);
            }
        });
}

TEST_F(CEditMaterialsDlgTest, AStandardCurrentMaterialIsSelectedAndShownReadOnly)
{
    const CMaterialObj* copper = BuiltIn("Copper");
    const CMaterialObj* last = Run(
        [&](Dlg& d)
        {
            // No item was clicked: the dialog found the item from the material it was given,
            // inside a folder that belongs to a collapsed branch.
            EXPECT_EQ(d.GetTree().GetSelectedItem(), StandardItem(d, "Metals", "Copper"));
            EXPECT_EQ(d.GetShownPage(), 0);
            EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_NAME), "Copper");
            EXPECT_FALSE(d.GetDlgItem(Dlg::IDC_NAME)->IsWindowEnabled());
            EXPECT_FALSE(d.GetDlgItem(Dlg::IDC_UPDATE)->IsWindowEnabled());
            EXPECT_FALSE(d.GetDlgItem(Dlg::IDC_REMOVE)->IsWindowEnabled());
            // Add stays available for a standard material, since it writes to the library and
            // leaves the standard material as it is.
            EXPECT_TRUE(d.GetDlgItem(Dlg::IDC_ADD)->IsWindowEnabled());
            CMaterialEditPage& page = d.GetPage(0);
            EXPECT_EQ(page.GetDlgItemText(12525), "390");
            EXPECT_EQ(page.GetDlgItemText(12504), "8900");
            // Read-only: the optional edits stay off although their values are defined.
            for (int id : {12525, 12533, 12504, 12531, 12506})
                EXPECT_FALSE(page.GetDlgItem(id)->IsWindowEnabled()) << id;
        },
        copper);
    // Run closes the dialog with Cancel, and the material it was opened with is still the current
    // one.
    EXPECT_EQ(last, copper);
}

TEST_F(CEditMaterialsDlgTest, AddAndUpdateWriteTheLibraryOnlyWithValidFields)
{
    const CMaterialObj* added = Run(
        [&](Dlg& d)
        {
            // Add after the selected library material: a solid without heat capacity.
            Select(d, Child(d.GetTree(), d.GetLibraryRoot(), "Board"));
            CHeadlessHost::Select(d, Dlg::IDC_TYPE, 0);
            CHeadlessHost::Type(d, Dlg::IDC_NAME, "Ceramic X");
            for (int id : {12525, 12526, 12527})
                Type(d, 0, id, "20");
            // Switches off the optional heat capacity. The page then reports its value 4 as
            // undefined, and the material made from it has to lack the property altogether rather
            // than hold a zero.
            CHeadlessHost::Click(d.GetPage(0), 12531);
            EXPECT_EQ(d.GetPage(0).IsDefined(4), 0);
            CHeadlessHost::Click(d, Dlg::IDC_ADD);
            EXPECT_EQ(LibraryNames(),
                      (std::vector<std::string>{"Board", "Ceramic X", "Oil", "Steel"}));
            const CMaterialObj* made = Library().GetAt(1);
            double value = 0.0;
            // The return value tells whether the property is defined and the number comes back
            // through the pointer, so both are checked.
            EXPECT_TRUE(made->GetDoubleProperty(kMatPropConductivityY, &value));
            EXPECT_EQ(value, 20.0);
            EXPECT_FALSE(made->GetDoubleProperty(kMatPropHeatCapacity, &value));
            EXPECT_EQ(d.GetTree().GetItemText(d.GetTree().GetSelectedItem()), "Ceramic X");
            EXPECT_TRUE(m_materials.m_library->IsModified());

            // A conductivity of 0 is refused: its limit named, nothing added or changed.
            m_materials.m_library->SetModified(false);
            Type(d, 0, 12526, "0");
            CHeadlessHost::Type(d, Dlg::IDC_NAME, "Ceramic Y");
            EXPECT_TRUE(CHeadlessHost::Click(d, Dlg::IDC_ADD));
            // The name goes back to that of the existing material, so the invalid conductivity is
            // the one thing Update can object to. The two clicks give the two equal messages
            // below.
            CHeadlessHost::Type(d, Dlg::IDC_NAME, "Ceramic X");
            EXPECT_TRUE(CHeadlessHost::Click(d, Dlg::IDC_UPDATE));
            EXPECT_EQ(Messages(), (std::vector<std::string>{"Please enter a number greater than 0.",
                                                            "Please enter a number greater than 0."}));
            EXPECT_EQ(Library().GetCount(), 4);
            EXPECT_TRUE(made->GetDoubleProperty(kMatPropConductivityY, &value));
            EXPECT_EQ(value, 20.0);
            EXPECT_FALSE(m_materials.m_library->IsModified());

            // Update with another kind replaces the object at the same place.
            CHeadlessHost::Select(d, Dlg::IDC_TYPE, 3);
            Type(d, 3, 12536, "0.8");
            Type(d, 3, 12537, "0.3");
            CHeadlessHost::Click(d, Dlg::IDC_UPDATE);
            ASSERT_EQ(Library().GetCount(), 4);
            // A change of kind needs a new object, so the checks from here on fetch the material
            // by index and no longer use the pointer made.
            EXPECT_EQ(Dlg::KindOf(Library().GetAt(1)), 3);
            EXPECT_EQ(Library().GetAt(1)->GetName(), "Ceramic X");
            // The tree item carries a pointer to its material. After the replacement it has to
            // hold the new object, or the next selection would work with the one that was taken
            // out.
            EXPECT_EQ(d.GetTree().GetItemData(d.GetTree().GetSelectedItem()),
                      reinterpret_cast<DWORD_PTR>(Library().GetAt(1)));
            // A surface of emissivity 1 is refused.
            Type(d, 3, 12536, "1");
            CHeadlessHost::Click(d, Dlg::IDC_UPDATE);
            EXPECT_EQ(Messages().back(), "Please enter a number less than 1.");
            // The value accepted before, 0.8, is still there: the refused field has not reached
            // the material.
            EXPECT_TRUE(Library().GetAt(1)->GetDoubleProperty(kMatPropEmissivity, &value));
            EXPECT_EQ(value, 0.8);
        });
    // The dialog's current material has followed the replacement as well, so the caller gets the
    // object that is in the library now.
    EXPECT_EQ(added, Library().GetAt(1));
}

TEST_F(CEditMaterialsDlgTest, StandardMaterialsAndTheLibraryFolderAreNotDeleted)
{
    Run(
        [&](Dlg& d)
        {
            // The same refusal is tried through the command and through the Delete key, because
            // the two reach the dialog by different ways.
            struct TCase
            {
                const char* name;
                HTREEITEM item;
                bool deleteKey;
                const char* message;
            };
            const TCase cases[] = {
                {"standard material", StandardItem(d, "Metals", "Copper"), false,
                 "You cannot delete default materials or folders."},
                {"Delete key on a standard material", StandardItem(d, "Metals", "Copper"), true,
                 "You cannot delete default materials or folders."},
                {"standard folder", Child(d.GetTree(), d.GetStandardRoot(), "Gases"), false,
                 "You cannot delete default materials or folders."},
                {"library folder", d.GetLibraryRoot(), false,
                 "You cannot delete a library folder. Use Close Library command."},
            };
            for (const TCase& c : cases)
            {
                SCOPED_TRACE(c.name);
                m_host.ClearMessageBoxes();
                Select(d, c.item);
                if (c.deleteKey)
                {
                    // Key presses go to the window with the focus, so the tree must have it before
                    // Delete is pressed.
                    ASSERT_TRUE(CHeadlessHost::Focus(d, Dlg::IDC_TREE));
                    EXPECT_TRUE(m_host.KeyDown(VK_DELETE));
                }
                else
                    d.SendMessage(WM_COMMAND, MAKEWPARAM(Dlg::IDC_REMOVE, BN_CLICKED), 0);
                EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
                // The seven standard materials are Alloy A, Alloy B, Copper, Water, Air, Paint and
                // Wax.
                EXPECT_EQ(m_materials.m_builtIn.GetCount(), 7);
                EXPECT_EQ(Library().GetCount(), 3);
            }
            // A library material goes after a Yes, its next sibling selected.
            m_host.ClearMessageBoxes();
            Select(d, Child(d.GetTree(), d.GetLibraryRoot(), "Oil"));
            // The answer is set before the click, because the question is asked and answered while
            // the click is being handled.
            m_host.AnswerMessageBox(IDYES);
            CHeadlessHost::Click(d, Dlg::IDC_REMOVE);
            EXPECT_EQ(Messages(), std::vector<std::string>{
                                      "Are you sure you want to delete this material?"});
            EXPECT_EQ(LibraryNames(), (std::vector<std::string>{"Board", "Steel"}));
            EXPECT_EQ(Children(d.GetTree(), d.GetLibraryRoot()),
                      (std::vector<std::string>{"Board", "Steel"}));
            // With Oil gone, Steel has moved from index 2 to index 1, and it is the item that
            // followed Oil in the tree.
            EXPECT_EQ(d.GetCurrentMaterial(), Library().GetAt(1));
        });
}

TEST_F(CEditMaterialsDlgTest, DropsCopyOrMoveIntoTheLibraryOnly)
{
    struct TCase
    {
        const char* name;
        /// Folder and name of the dragged item ("" folder: the library).
        const char* folder;
        const char* dragged;
        /// Name of the library item dropped on (null: a standard folder).
        const char* target;
        bool control;
        /// The answer typed into the name conflict dialog, when one is expected.
        const char* rename;
        std::vector<std::string> library;
        int builtIn;
    };
    // A dropped material lands right after the target. Dropping Steel on Board without Control
    // copies it, and the copy needs another name. With Control, Steel itself moves from index 2 to
    // index 1, and as no second one arises its name is kept. A standard material is copied even
    // with Control, so the built-in count stays at 7.
    const TCase cases[] = {
        {"standard copied after the target", "Metals", "Copper", "Board", false, nullptr,
         {"Board", "Copper", "Oil", "Steel"}, 7},
        {"control-dragged standard still copied", "Metals", "Copper", "Oil", true, nullptr,
         {"Board", "Oil", "Copper", "Steel"}, 7},
        {"library copy meets its own name", "", "Steel", "Board", false, "Steel 2",
         {"Board", "Steel 2", "Oil", "Steel"}, 7},
        {"library move keeps its name", "", "Steel", "Board", true, nullptr,
         {"Board", "Steel", "Oil"}, 7},
        {"drop on a standard folder refused", "", "Oil", nullptr, false, nullptr,
         {"Board", "Oil", "Steel"}, 7},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh library for each case, so that no case sees the copies or moves of the one
        // before it.
        OpenTestLibrary();
        int conflicts = 0;
        Run(
            [&](Dlg& d)
            {
                CTreeCtrl& tree = d.GetTree();
                // An empty folder string marks an item of the library, which is found directly
                // under its root. A named folder leads into the standard branch.
                const HTREEITEM dragged = *c.folder ? StandardItem(d, c.folder, c.dragged)
                                                    : Child(tree, d.GetLibraryRoot(), c.dragged);
                ASSERT_NE(dragged, nullptr);
                // Metals has a rectangle to drop on only while its parent is expanded.
                tree.Expand(d.GetStandardRoot(), TVE_EXPAND);
                const HTREEITEM target = c.target ? Child(tree, d.GetLibraryRoot(), c.target)
                                                  : Child(tree, d.GetStandardRoot(), "Metals");
                // The script for the conflict dialog is set just for the case that expects it, and
                // it counts its runs. The check after Run thus proves that the dialog appeared
                // once there and that no script ran in the other cases.
                if (c.rename)
                    m_host.OnModal(
                        [&](CDialog& conflict)
                        {
                            ++conflicts;
                            CHeadlessHost::Type(conflict, CNameConflictDlg::IDC_NAME, c.rename);
                            CHeadlessHost::Click(conflict, IDOK);
                        });
                BeginDrag(d, dragged);
                EXPECT_TRUE(d.IsDragging());
                DropOn(d, target, c.control ? MK_CONTROL : 0);
                EXPECT_FALSE(d.IsDragging());
                EXPECT_EQ(LibraryNames(), c.library);
                // Container and tree are compared with the same list, since a drop has to put the
                // material at the same place in both.
                EXPECT_EQ(Children(tree, d.GetLibraryRoot()), c.library);
                EXPECT_EQ(m_materials.m_builtIn.GetCount(), c.builtIn);
                // After an accepted drop the selected item and the current material must be the
                // same object. The refused case has no target name and skips this.
                if (c.target)
                {
                    EXPECT_EQ(tree.GetItemData(tree.GetSelectedItem()),
                              reinterpret_cast<DWORD_PTR>(d.GetCurrentMaterial()));
                }
            });
        EXPECT_EQ(conflicts, c.rename ? 1 : 0);
        EXPECT_NE(BuiltIn("Copper"), nullptr);
    }
}

TEST_F(CEditMaterialsDlgTest, AReplacedLibraryNeverLeavesItsMaterialCurrent)
{
    const CMaterialObj* last = Run(
        [&](Dlg& d)
        {
            Select(d, Child(d.GetTree(), d.GetLibraryRoot(), "Oil"));
            ASSERT_EQ(d.GetCurrentMaterial(), Library().GetAt(1));
            // Another library opens: the old one and its materials are destroyed.
            CMaterialsContainer& other = m_materials.OpenLibrary("/data/other.sml");
            other.Add(MakeSolid("Brick", 3, 0.7, 1800.0, 840.0).release());
            // The notice arrives when the old materials are already gone, so the dialog has to
            // drop its pointers and rebuild the branch without reading through them.
            m_materials.NotifyLibraryChanged();
            EXPECT_EQ(d.GetCurrentMaterial(), nullptr);
            EXPECT_EQ(d.GetTree().GetItemText(d.GetLibraryRoot()), "Library-[/data/other.sml]");
            EXPECT_EQ(Children(d.GetTree(), d.GetLibraryRoot()),
                      std::vector<std::string>{"Brick"});
            // The item that was selected no longer exists, so the selection falls back to the new
            // library folder, which stands for no material.
            EXPECT_EQ(d.GetTree().GetSelectedItem(), d.GetLibraryRoot());
            EXPECT_EQ(d.GetTree().GetNextSiblingItem(d.GetStandardRoot()), d.GetLibraryRoot());
        });
    EXPECT_EQ(last, nullptr);
    // Run has destroyed its dialog by now. A listener left in the list would be called by the next
    // notice after its dialog was gone.
    EXPECT_EQ(m_materials.m_listeners.GetCount(), 0) << "the dialog left the listener list";
}

TEST_F(CEditMaterialsDlgTest, ALibraryThatFailedToOpenLeavesTheStandardBranchAlone)
{
    Run(
        [&](Dlg& d)
        {
            // The manager dropped the library it could not read and told everyone.
            m_materials.m_library.reset();
            m_materials.NotifyLibraryChanged();
            EXPECT_EQ(d.GetLibraryRoot(), nullptr);
            EXPECT_EQ(d.GetTree().GetNextSiblingItem(d.GetStandardRoot()), nullptr);
            // The thirteen standard folders are still there, and the selection has moved to the
            // root of that branch.
            EXPECT_EQ(Children(d.GetTree(), d.GetStandardRoot()).size(), 13u);
            EXPECT_EQ(d.GetTree().GetSelectedItem(), d.GetStandardRoot());
            // Without a library, Add has nowhere to go.
            CHeadlessHost::Type(d, Dlg::IDC_NAME, "Nowhere");
            CHeadlessHost::Click(d, Dlg::IDC_ADD);
            // Add without a library does nothing and says nothing, so no message is expected.
            EXPECT_TRUE(Messages().empty());
        });
}

namespace
{
/// A library host that passes the manager's notices on to the dialogs' listeners.
class CForwardingLibraryHost : public CFakeLibraryHost
{
public:
    explicit CForwardingLibraryHost(CFakeMaterialsHost& materials) : m_materials(materials) {}
    void UpdateAll(std::uint64_t hint) override
    {
        // The base call keeps the fake's own handling of the notice, and the listeners are told
        // after it.
        CFakeLibraryHost::UpdateAll(hint);
        m_materials.m_listeners.NotifyAll(nullptr, hint, nullptr);
    }

private:
    CFakeMaterialsHost& m_materials;
};
} // namespace

TEST_F(CEditMaterialsDlgTest, TheLibraryMenuOffersTheFileCommandsAndNewRebuildsTheBranch)
{
    // The manager holds on to this host, so the host is declared first and outlives it.
    CForwardingLibraryHost libraryHost(m_materials);
    CMaterialsLib::CUiManager manager(libraryHost);
    manager.New();
    manager.GetMaterialsLib()->GetContent()->Add(MakeSolid("Tile", 3, 1.5, 2000.0, 800.0).release());
    // Set after the library has been made and filled, so the dialog finds Tile in its branch as
    // soon as it opens.
    m_materials.m_pManager = &manager;
    std::vector<std::string> items;
    std::vector<bool> grayed;
    Run(
        [&](Dlg& d)
        {
            EXPECT_EQ(Children(d.GetTree(), d.GetLibraryRoot()), std::vector<std::string>{"Tile"});
            const HTREEITEM standard = d.GetStandardRoot();
            // The callback stands in for the user: it records what the menu offers and returns the
            // command to choose. It is set before the click, because the menu opens and closes
            // within that click.
            m_host.OnPopupMenu(
                [&](const std::vector<CMenuItemInfo>& menu)
                {
                    for (const CMenuItemInfo& item : menu)
                    {
                        items.emplace_back(item.text.GetString());
                        grayed.push_back(item.grayed);
                    }
                    return ID_MATLIB_NEW;
                });
            EXPECT_TRUE(CHeadlessHost::Click(d, Dlg::IDC_LIBRARY_MENU));
            // A new, empty library: its branch is built again, the standard one untouched.
            ASSERT_NE(d.GetLibraryRoot(), nullptr);
            EXPECT_TRUE(Children(d.GetTree(), d.GetLibraryRoot()).empty());
            // The same item handle as before the command shows that the standard branch was kept
            // and not built again with equal texts.
            EXPECT_EQ(d.GetStandardRoot(), standard);
        });
    EXPECT_EQ(items, (std::vector<std::string>{"&New Library", "&Open Library...",
                                               "&Save Library", "Save Library &As..."}));
    // Save only for a modified library; Save As for any.
    EXPECT_EQ(grayed, (std::vector<bool>{false, false, true, false}));
    // The manager is local to this test, so the pointer to it is taken out of the shared host
    // before the manager is destroyed.
    m_materials.m_pManager = nullptr;
}

TEST_F(CEditMaterialsDlgTest, TheDragCursorTellsCopyMoveAndRefusal)
{
    Run(
        [&](Dlg& d)
        {
            CTreeCtrl& tree = d.GetTree();
            // The last case points at Metals, which has no rectangle while the standard branch is
            // collapsed.
            tree.Expand(d.GetStandardRoot(), TVE_EXPAND);
            const HTREEITEM board = Child(tree, d.GetLibraryRoot(), "Board");
            const HTREEITEM oil = Child(tree, d.GetLibraryRoot(), "Oil");
            // One drag serves the four cases: the pointer moves from one place to the next without
            // a release, so the cursor has to change in both directions within the same drag.
            BeginDrag(d, board);
            struct TCase
            {
                const char* name;
                HTREEITEM over;
                UINT keys;
                HCURSOR cursor;
            };
            const TCase cases[] = {
                {"copy into the library", oil, 0, LoadResourceCursor(Dlg::kCopyCursor)},
                {"move with Control", oil, MK_CONTROL, LoadResourceCursor(Dlg::kMoveCursor)},
                {"onto itself", board, 0, LoadCursor(nullptr, IDC_NO)},
                {"onto a standard folder", Child(tree, d.GetStandardRoot(), "Metals"), 0,
                 LoadCursor(nullptr, IDC_NO)},
            };
            // Makes sure that the comparisons below mean something: if a cursor failed to load or
            // both were the same, copy and move could not be told apart.
            ASSERT_NE(cases[0].cursor, nullptr);
            ASSERT_NE(cases[0].cursor, cases[1].cursor);
            for (const TCase& c : cases)
            {
                SCOPED_TRACE(c.name);
                CRect rect;
                ASSERT_TRUE(tree.GetItemRect(c.over, &rect, TRUE));
                CPoint point = rect.CenterPoint();
                tree.ClientToScreen(&point);
                d.ScreenToClient(&point);
                d.SendMessage(WM_MOUSEMOVE, c.keys | MK_LBUTTON,
                              MAKELPARAM(static_cast<UINT>(point.x), static_cast<UINT>(point.y)));
                EXPECT_EQ(GetCursor(), c.cursor);
            }
            // Losing the capture ends the drag without a drop.
            d.SendMessage(WM_CANCELMODE, 0, 0);
            EXPECT_FALSE(d.IsDragging());
            EXPECT_EQ(LibraryNames(), (std::vector<std::string>{"Board", "Oil", "Steel"}));
        });
}

TEST_F(CEditMaterialsDlgTest, ADragNearTheTreesEdgeScrollsItLineByLine)
{
    // More rows than the tree shows at once.
    for (int i = 0; i < 60; ++i)
        Library().Add(MakeSolid("Filler", 8, 1.0, 1.0, 1.0).release());
    Run(
        [&](Dlg& d)
        {
            CTreeCtrl& tree = d.GetTree();
            CRect client;
            tree.GetClientRect(&client);
            // Two pixels below the upper edge. The point serves twice: to find the row now at the
            // top, and as the place where the pointer makes the tree scroll.
            const CPoint top(client.CenterPoint().x, client.top + 2);
            const auto topItem = [&] { return tree.HitTest(top); };
            // Five lines down leave room to scroll up again; at the very top the timer would have
            // nothing to do.
            for (int line = 0; line < 5; ++line)
                tree.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
            const HTREEITEM before = topItem();
            ASSERT_NE(before, d.GetStandardRoot()) << "the tree must be scrolled for the test";
            BeginDrag(d, Child(tree, d.GetLibraryRoot(), "Steel"));

            // Near the top edge the timer scrolls one line up each time.
            CPoint nearTop = top;
            tree.ClientToScreen(&nearTop);
            // No mouse message is sent here, just the cursor's position set, so the scrolling has
            // to come from the timer reading that position. The position is in screen coordinates,
            // hence the conversion above.
            m_host.SetCursorScreenPos(nearTop);
            m_host.AdvanceTime(Dlg::kDragTimerPeriod);
            // The row after the new top row is the old top row, so the tree has moved by exactly
            // one line and not by a page.
            EXPECT_EQ(tree.GetNextVisibleItem(topItem()), before) << "one line up";
            // In the middle nothing moves; after the drag the timer stops itself.
            CPoint middle = client.CenterPoint();
            tree.ClientToScreen(&middle);
            m_host.SetCursorScreenPos(middle);
            const HTREEITEM now = topItem();
            m_host.AdvanceTime(Dlg::kDragTimerPeriod);
            EXPECT_EQ(topItem(), now);
            d.SendMessage(WM_CANCELMODE, 0, 0);
            m_host.SetCursorScreenPos(nearTop);
            // With the pointer back at the edge, five periods would scroll up again if the timer
            // were still at work. The unchanged top row shows that it ended with the drag.
            m_host.AdvanceTime(5 * Dlg::kDragTimerPeriod);
            EXPECT_EQ(topItem(), now);
        });
}
