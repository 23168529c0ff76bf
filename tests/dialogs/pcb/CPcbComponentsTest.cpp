// The PCB components library dialog and the board editor's components page on the headless
// host, over a real project: the type form's checks, Add with nothing selected, Update, removal
// of types in use, copies and moves between the project and the library file by drag and drop,
// select mode's copy into the project; on the page the placement checks, "Override" and the
// power field, and clones placed in rows and columns under unique names.
#include "dialogs/pcb/CPcbCloneDlg.h"
#include "dialogs/pcb/CPcbCompLibDlg.h"
#include "dialogs/pcb/CPcbComponentsPage.h"
#include "dialogs/pcb/CPcbLayoutDlg.h"
#include "dialogs/pcb/IPcbComponentsLibrary.h"

#include "tests/dialogs/properties/ThermalDialogTestSupport.h"
#include "tests/model/ScriptedNameAnswers.h"
#include "tests/ui/TreeDialogDriving.h"

#include "objects/pcb/CPcbCompInstance.h"
#include "objects/pcb/CPcbCompsContainer.h"
#include "objects/pcb/CPcbLayout.h"
#include "objects/pcb/CPcbObj.h"

#include "foundation/ObjRefHolder.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace
{
/// An open library file of the test's own.
class CFakePcbLibrary : public IPcbComponentsLibrary
{
public:
    // Hands out the member itself, so a test can read what the dialog did straight from types
    // after the dialog has closed. With open false the dialog would get null in place of a
    // container.
    CPcbCompsContainer* GetTypes() override { return open ? &types : nullptr; }
    CString GetPath() override { return "/libs/boards.pcblib"; }
    // Counts the calls instead of keeping a flag, so a test can tell a single change from several
    // and from none.
    void SetModified() override { ++modified; }
    bool IsCommandEnabled(UINT) override { return true; }
    void RunCommand(UINT, CWnd*) override {}

    CPcbCompsContainer types;
    bool open = true;
    int modified = 0;
};

// Drives the library dialog and the board editor's components page through scripts that run inside
// DoModal. The project's types belong to the document of the base fixture, while the library's
// live in the fake above. SetUp fixes the units first, because the typed texts and expected values
// below hold for millimetres and the first power unit only.
class CPcbComponentsTest : public CThermalDialogTest
{
protected:
    using Lib = CPcbCompLibDlg;
    using Page = CPcbComponentsPage;

    void SetUp() override
    {
        // The base comes first: the unit table and the document used below are members this class
        // does not set up itself.
        CThermalDialogTest::SetUp();
        // The user's choice of unit is kept by index, so that TearDown can put it back and a later
        // test does not inherit millimetres.
        m_length = m_units->GetQuantity(9)->GetSelectedIndex();
        for (int i = 0; i < m_units->GetQuantity(9)->GetUnitCount(); ++i)
            if (m_units->GetQuantity(9)->GetUnit(i)->GetName() == "mm")
            {
                // The forms read and show lengths in the selected unit while the model keeps
                // metres: "4" typed here is stored as 0.004.
                ASSERT_TRUE(m_units->GetQuantity(9)->SetSelectedIndex(i));
            }
        m_power = m_units->GetQuantity(14)->GetSelectedIndex();
        // In this unit the forms show the stored number as it is: a type's Power of 0.1 reads
        // "0.1".
        ASSERT_TRUE(m_units->GetQuantity(14)->SetSelectedIndex(0));
        project = dynamic_cast<CPcbCompsContainer*>(doc.GetPcbComps());
        // Ends SetUp when the cast gives null, before ResetTypes would use the pointer.
        ASSERT_NE(project, nullptr);
        ResetTypes();
    }
    void TearDown() override
    {
        // Restored before the base tears down, while the unit table is still there to be used.
        m_units->GetQuantity(9)->SetSelectedIndex(m_length);
        m_units->GetQuantity(14)->SetSelectedIndex(m_power);
        CThermalDialogTest::TearDown();
    }
    /// The project's "R0603" and "U1-QFP"; the library's "SOT23" and "BGA256".
    void ResetTypes()
    {
        // Both containers start empty, so the positions are fixed: tests rely on "R0603" and
        // "SOT23" at index 0, "U1-QFP" and "BGA256" at index 1, and a new project type at index 2.
        project->Clear();
        project->Add(Type("R0603", 0.1));
        project->Add(Type("U1-QFP", 2.0));
        library.types.Clear();
        library.types.Add(Type("SOT23", 0.3));
        library.types.Add(Type("BGA256", 4.0));
        // Cleared last, so that the count holds only what a dialog run adds to it.
        library.modified = 0;
    }
    // Sets only name and power; the other fields keep what the constructor gives them. The result
    // is a raw pointer that the callers hand straight to a container's Add.
    static CPcbComp_Box* Type(const char* name, double power)
    {
        auto* type = new CPcbComp_Box;
        type->Name = name;
        type->Power = power;
        return type;
    }
    // Keeps the container's order, so a comparison with this list checks positions as well as
    // names: a type that moved to the end shows up as a difference.
    static std::vector<std::string> Names(const CPcbCompsContainer& container)
    {
        std::vector<std::string> names;
        for (int i = 0; i < container.GetCount(); ++i)
            names.emplace_back(container.GetAt(i)->Name.GetString());
        return names;
    }
    /// Runs the library dialog with the script; how it ended.
    int RunLibrary(const std::function<void(Lib&)>& body, int selectMode = 0)
    {
        // The script must be registered before DoModal, which calls it while the dialog is open.
        // The cast relies on the library dialog being the one that opens next.
        m_host.OnModal([&](CDialog& d) { body(static_cast<Lib&>(d)); });
        Lib dialog(nullptr, &doc, selectMode, nullptr);
        const int result = static_cast<int>(dialog.DoModal());
        // Read while the dialog object still exists, since it goes out of scope on return. The
        // pointer leads to a type in a container, so a test can compare it with the container's
        // entries afterwards.
        chosen = dialog.GetChosenType();
        return result;
    }
    /// Fills the type form with valid values and the name.
    static void FillForm(Lib& d, const char* name)
    {
        // In millimetres this is a box from 0 to 4 by 0 to 3, with height 1. Each value passes the
        // form's checks, so a test can spoil a single field afterwards and know which check has
        // answered.
        const std::pair<int, const char*> fields[] = {
            {Lib::IDC_NAME, name}, {Lib::IDC_XMIN, "0"},  {Lib::IDC_XMAX, "4"},
            {Lib::IDC_YMIN, "0"},  {Lib::IDC_YMAX, "3"},  {Lib::IDC_HEIGHT, "1"},
            {Lib::IDC_KX, "20"},   {Lib::IDC_KY, "20"},   {Lib::IDC_KZ, "20"},
            {Lib::IDC_POWER, "0.5"}, {Lib::IDC_R_JC, "12"}, {Lib::IDC_R_CB, "30"},
            {Lib::IDC_EMISSIVITY, "0.8"}};
        for (const auto& [id, text] : fields)
            d.SetDlgItemText(id, text);
    }
    /// Runs the board editor on a new older PCB with the script on its components page.
    void RunPage(const std::function<void(CPcbLayoutDlg&, Page&)>& body)
    {
        // The lambda runs inside the DoModal below, where the sheet and its pages exist. A failed
        // ASSERT in it leaves only the lambda, so the body is skipped but the test function itself
        // goes on.
        m_host.OnModal(
            [&](CDialog& dialog)
            {
                auto& sheet = static_cast<CPcbLayoutDlg&>(dialog);
                // Index 2 is the components page, which has to be the active one before the body
                // works on its controls.
                ASSERT_TRUE(sheet.SetActivePage(2));
                body(sheet, static_cast<Page&>(*sheet.GetPage(2)));
            });
        // The sheet's result is dropped: the tests look at the working layout from inside the
        // body, while the sheet is open.
        CPcbLayoutDlg sheet(board.Get(), &doc, nullptr);
        (void)sheet.DoModal();
    }

    // Borrowed from the document and set anew by each SetUp.
    CPcbCompsContainer* project = nullptr;
    CFakePcbLibrary library;
    // Declared after the library it refers to: members are built in this order and destroyed in
    // reverse, so the registration never outlives its object. The same holds for the names and
    // their registration below.
    TScopedRegistration<IPcbComponentsLibrary> m_libraryRegistration{library};
    // Stands in for the name question: answers holds the scripted replies and asked records the
    // names that were asked about.
    CScriptedNames names;
    TScopedRegistration<IEditingDialogs> m_namesRegistration{names};
    // The type the last RunLibrary ended with; it is overwritten by each run.
    CPcbComp_Box* chosen = nullptr;
    // The lambda lets the board get its defaults and name while the member is being initialised,
    // so it is complete before SetUp runs.
    ObjRefHolder<CPcbObj> board{[] {
        auto* object = new CPcbObj;
        object->SetDefaults(nullptr);
        object->SetName("PCB-1");
        return object;
    }()};
    int m_length = 0;
    int m_power = 0;
};
} // namespace

TEST_F(CPcbComponentsTest, TheTypeFormRefusesWhatIsNotABoxAndAddGoesToTheProject)
{
    struct TCase
    {
        int field;
        const char* text;
        std::string message;
    };
    // Each row spoils one field of the valid form. Equal bounds count as wrong too: X max 0 meets
    // the X min 0 from FillForm and is refused, and so is a height of 0.
    const TCase cases[] = {
        {Lib::IDC_NAME, "[x", "Please specify a valid name"},
        {Lib::IDC_XMIN, "abc", "Please enter a number"},
        {Lib::IDC_XMAX, "0", "Please specify X max >=  X min"},
        {Lib::IDC_YMAX, "-1", "Please specify Y max >=  Y min"},
        {Lib::IDC_HEIGHT, "0", "Please specify height >= 0"},
        {Lib::IDC_KZ, "-2", "Please specify thermal conductivity >= 0"},
        {Lib::IDC_R_CB, "x", "Please enter a number"},
    };
    RunLibrary(
        [&](Lib& d)
        {
            EXPECT_EQ(TreeChildren(d.GetTree(), d.GetProjectRoot()),
                      (std::vector<std::string>{"R0603", "U1-QFP"}));
            EXPECT_EQ(d.GetTree().GetItemText(d.GetLibraryRoot()), "Library-[/libs/boards.pcblib]");
            // Without select mode there is nothing to choose, so the OK button is hidden.
            EXPECT_FALSE(d.GetDlgItem(IDOK)->GetStyle() & WS_VISIBLE);
            for (const TCase& c : cases)
            {
                SCOPED_TRACE(c.text);
                m_host.ClearMessageBoxes();
                // Filling the whole form again undoes the previous row's bad value. Without it the
                // second row would still carry the name "[x" and could fail on that instead of its
                // own field.
                FillForm(d, "C1");
                d.SetDlgItemText(c.field, c.text);
                ASSERT_TRUE(CHeadlessHost::Click(d, Lib::IDC_ADD));
                // Exactly one message: the check stops at the first bad field and does not go on
                // to report others.
                ASSERT_EQ(Messages().size(), 1u);
                EXPECT_EQ(Messages()[0], c.message);
                // A refused Add must leave the project with its two starting types.
                EXPECT_EQ(project->GetCount(), 2);
            }
            // Nothing selected: the project's list takes the new type, at its end.
            FillForm(d, "C1");
            // The kind is picked after the form is filled, so the conductivities and resistances
            // already hold values when their fields are disabled.
            ASSERT_TRUE(CHeadlessHost::Select(d, Lib::IDC_KIND, 2));
            // A heat source has no conductivity or resistances to edit, yet keeps what they hold.
            for (int id : {Lib::IDC_KX, Lib::IDC_ISOTROPIC, Lib::IDC_R_JC, Lib::IDC_R_CB})
                EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
            ASSERT_TRUE(CHeadlessHost::Click(d, Lib::IDC_ADD));
            ASSERT_EQ(project->GetCount(), 3);
            const CPcbComp_Box& added = *project->GetAt(2);
            EXPECT_EQ(added.Name, "C1");
            EXPECT_EQ(added.Type, 2);
            // 4 mm typed becomes 0.004 m. The height field gives the third axis, which starts at 0
            // and ends at 0.001.
            EXPECT_DOUBLE_EQ(added.Max[0], 0.004);
            EXPECT_DOUBLE_EQ(added.Max[2], 0.001);
            EXPECT_EQ(added.Min[2], 0.0);
            // The 12 typed before the field was disabled still reaches the stored type.
            EXPECT_EQ(added.JunctionToCase, 12.0);
            // Add also selects the new entry, so the next Add starts from "C1" and no longer from
            // an empty selection.
            EXPECT_EQ(d.GetTree().GetItemText(d.GetTree().GetSelectedItem()), "C1");
            // A second "C1" next to it is asked about; Cancel adds nothing.
            ASSERT_TRUE(CHeadlessHost::Click(d, Lib::IDC_ADD));
            EXPECT_EQ(project->GetCount(), 3);
            // The list covers the whole run, so it also proves that neither the refused attempts
            // nor the first "C1" raised the name question.
            EXPECT_EQ(names.asked, std::vector<std::string>{"C1"});
        });
    // Adding to the project must not mark the library file as changed.
    EXPECT_EQ(library.modified, 0);
}

TEST_F(CPcbComponentsTest, TypesInUseAreNeverRemoved)
{
    // This instance is in no layout; its reference to the type is enough to make "U1-QFP" count as
    // used. It is declared outside the script so that the reference lasts for the whole dialog
    // run.
    CPcbCompInstance placed;
    placed.SetCompTypeRef(project->GetAt(1));
    // The answers are used in order, in two pairs: Yes to the removal question, then OK to the
    // note that it could not be done, first for Remove and then for Remove All.
    for (const int answer : {IDYES, IDOK, IDYES, IDOK})
        m_host.AnswerMessageBox(answer);
    RunLibrary(
        [&](Lib& d)
        {
            CTreeCtrl& tree = d.GetTree();
            tree.SelectItem(TreeChild(tree, d.GetProjectRoot(), "U1-QFP"));
            ASSERT_TRUE(CHeadlessHost::Click(d, Lib::IDC_REMOVE));
            EXPECT_EQ(Names(*project), (std::vector<std::string>{"R0603", "U1-QFP"}));
            // Remove All skips the used type and carries on: "R0603" goes and "U1-QFP" stays, in
            // the container as well as in the tree.
            ASSERT_TRUE(CHeadlessHost::Click(d, Lib::IDC_REMOVE_ALL));
            EXPECT_EQ(Names(*project), std::vector<std::string>{"U1-QFP"});
            EXPECT_EQ(TreeChildren(tree, d.GetProjectRoot()), std::vector<std::string>{"U1-QFP"});
        });
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 4u);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. The odd indexes are the notes that follow each question.
    EXPECT_EQ(messages[1].rfind("Unable to delete this component", 0), 0u);
    EXPECT_EQ(messages[3].rfind("Some components have not been deleted", 0), 0u);
}

TEST_F(CPcbComponentsTest, DeleteInTheTreeRemovesTheSelectedTypeAfterAYes)
{
    // No, then Yes: only the second press removes, and only from the tree's own container.
    for (const int answer : {IDNO, IDYES})
        m_host.AnswerMessageBox(answer);
    RunLibrary(
        [&](Lib& d)
        {
            CTreeCtrl& tree = d.GetTree();
            tree.SelectItem(TreeChild(tree, d.GetLibraryRoot(), "SOT23"));
            // Key presses go to the focused control, so the tree needs the focus before Delete
            // means anything to it.
            ASSERT_TRUE(CHeadlessHost::Focus(d, Lib::IDC_TREE));
            // The key counts as handled even though the answer is No and nothing is removed.
            EXPECT_TRUE(m_host.KeyDown(VK_DELETE));
            EXPECT_EQ(Names(library.types), (std::vector<std::string>{"SOT23", "BGA256"}));
            EXPECT_TRUE(m_host.KeyDown(VK_DELETE));
            EXPECT_EQ(Names(library.types), std::vector<std::string>{"BGA256"});
            EXPECT_EQ(TreeChildren(tree, d.GetLibraryRoot()), std::vector<std::string>{"BGA256"});
            EXPECT_EQ(Names(*project), (std::vector<std::string>{"R0603", "U1-QFP"}));
        });
    // Only the confirmed removal marks the library; the declined one must not.
    EXPECT_EQ(library.modified, 1);
}

TEST_F(CPcbComponentsTest, DragsCopyOrMoveBetweenTheProjectAndTheLibrary)
{
    struct TCase
    {
        const char* name;
        const char* dragged;
        bool fromLibrary;
        bool ontoProjectRoot;
        bool control;
        // Scripted replies to the name question, as a code and a name: code 0 cancels, code 2 goes
        // on with the given name.
        std::deque<std::pair<int, std::string>> answers;
        std::vector<std::string> project;
        std::vector<std::string> library;
        bool libraryModified;
    };
    // A plain drop copies and a drop with Ctrl moves, so only the Ctrl row takes "SOT23" out of
    // the library. The plain copy expects the library to be marked as modified as well, although
    // its list stays the same.
    const TCase cases[] = {
        {"library type copied onto the project root",
         "SOT23", true, true, false, {},
         {"R0603", "U1-QFP", "SOT23"}, {"SOT23", "BGA256"}, true},
        {"library type moved with Ctrl",
         "SOT23", true, true, true, {},
         {"R0603", "U1-QFP", "SOT23"}, {"BGA256"}, true},
        {"Ctrl onto its own root: its own name is taken; cancelled",
         "R0603", false, true, true, {{0, ""}},
         {"R0603", "U1-QFP"}, {"SOT23", "BGA256"}, false},
        {"Ctrl onto its own root, renamed: moved to the end",
         "R0603", false, true, true, {{2, "R0805"}},
         {"U1-QFP", "R0805"}, {"SOT23", "BGA256"}, false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The rows change both containers, so each one starts again from the same four types and a
        // count of zero.
        ResetTypes();
        names.answers = c.answers;
        RunLibrary(
            [&](Lib& d)
            {
                CTreeCtrl& tree = d.GetTree();
                // Looked up inside the script because each run has a new tree, in which items of
                // an earlier run mean nothing.
                const HTREEITEM from = TreeChild(tree, c.fromLibrary ? d.GetLibraryRoot()
                                                                     : d.GetProjectRoot(),
                                                 c.dragged);
                ASSERT_NE(from, nullptr);
                BeginTreeDrag(d, tree, Lib::IDC_TREE, from);
                ASSERT_TRUE(d.IsDragging());
                // The key state given with the drop, not with the start of the drag, decides
                // between copy and move.
                DropOnTreeItem(d, tree, c.ontoProjectRoot ? d.GetProjectRoot() : d.GetLibraryRoot(),
                               c.control ? MK_CONTROL : 0);
                // The tree can be read only while the dialog is open; the containers are compared
                // again after it has closed.
                EXPECT_EQ(TreeChildren(tree, d.GetProjectRoot()), c.project);
                EXPECT_EQ(TreeChildren(tree, d.GetLibraryRoot()), c.library);
            });
        EXPECT_EQ(Names(*project), c.project);
        EXPECT_EQ(Names(library.types), c.library);
        // Compares only whether the library was marked, not how often.
        EXPECT_EQ(library.modified > 0, c.libraryModified);
        // Each copy is a type of its own.
        if (!c.control && c.fromLibrary)
        {
            // The copy stands last in the project and its source first in the library. After a
            // Ctrl move the source is gone from index 0, hence the condition.
            EXPECT_NE(project->GetAt(2), library.types.GetAt(0));
        }
    }
}

TEST_F(CPcbComponentsTest, SelectCopiesALibraryTypeIntoTheProject)
{
    // Cancel to the copy question keeps the dialog open; OK copies and chooses the copy.
    for (const int answer : {IDOK, IDCANCEL, IDOK})
        m_host.AnswerMessageBox(answer);
    const int result = RunLibrary(
        [&](Lib& d)
        {
            CTreeCtrl& tree = d.GetTree();
            EXPECT_TRUE(d.GetDlgItem(IDOK)->GetStyle() & WS_VISIBLE);
            // Nothing selected: told, still open.
            ASSERT_TRUE(CHeadlessHost::Click(d, IDOK));
            EXPECT_EQ(Messages().back(), "Please select a component");
            tree.SelectItem(TreeChild(tree, d.GetLibraryRoot(), "BGA256"));
            ASSERT_TRUE(CHeadlessHost::Click(d, IDOK));
            // The cancelled copy has added nothing, and the dialog is still there for the next
            // press.
            EXPECT_EQ(project->GetCount(), 2);
            // This press closes the dialog, so the script must not touch it afterwards.
            ASSERT_TRUE(CHeadlessHost::Click(d, IDOK));
        },
        1);
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(project->GetCount(), 3);
    // Compared as pointers: the chosen type has to be the project's new entry itself, not the
    // library's type of the same name.
    EXPECT_EQ(chosen, project->GetAt(2));
    EXPECT_EQ(chosen->Name, "BGA256");
    EXPECT_NE(chosen, library.types.GetAt(1));
    EXPECT_EQ(Names(library.types), (std::vector<std::string>{"SOT23", "BGA256"}));
}

TEST_F(CPcbComponentsTest, PlacementChecksAndThePowerOverride)
{
    RunPage(
        [&](CPcbLayoutDlg& sheet, Page& page)
        {
            // The sheet's own working layout, valid only while the sheet is open, so all checks
            // stay inside the script.
            CPcbLayout& layout = *sheet.GetWorkingLayout();
            // The page opens with the project's first type chosen, whose power is 0.1.
            EXPECT_EQ(page.GetChosenType(), project->GetAt(0));
            // Typing a power checks "Override"; choosing another type with it unchecked shows
            // that type's power.
            EXPECT_EQ(page.IsDlgButtonChecked(Page::IDC_OVERRIDE), BST_UNCHECKED);
            // Typed as a user would, because it is the edit that checks "Override".
            ASSERT_TRUE(CHeadlessHost::Type(page, Page::IDC_POWER, "7"));
            EXPECT_EQ(page.IsDlgButtonChecked(Page::IDC_OVERRIDE), BST_CHECKED);
            // Unchecking drops the typed 7 and brings back the type's own power.
            ASSERT_TRUE(CHeadlessHost::Click(page, Page::IDC_OVERRIDE));
            CString power;
            page.GetDlgItemText(Page::IDC_POWER, power);
            EXPECT_EQ(power, "0.1");
            // "U1-QFP" stays chosen from here on, which is why the placement added below is
            // expected to have the type at index 1.
            ASSERT_TRUE(CHeadlessHost::Select(page, Page::IDC_TYPE, 1));
            page.GetDlgItemText(Page::IDC_POWER, power);
            EXPECT_EQ(power, "2");
            EXPECT_EQ(page.IsDlgButtonChecked(Page::IDC_OVERRIDE), BST_UNCHECKED);

            // The form's checks, each leaving the list as it was.
            const struct
            {
                int field;
                const char* text;
                // The gap kind to select before the bad value is entered: kind 1 is used to test
                // the height and kind 2 the conductivity.
                int gapKind;
                std::string message;
            } refusals[] = {
                {Page::IDC_NAME, "", 0, "Please enter a valid reference designator"},
                {Page::IDC_X, "x", 0, "Please enter a number"},
                {Page::IDC_GAP_HEIGHT, "0", 1, "Please specify height >= 0"},
                {Page::IDC_GAP_K, "0", 2, "Please specify thermal conductivity >= 0"},
            };
            for (const auto& r : refusals)
            {
                SCOPED_TRACE(r.text);
                m_host.ClearMessageBoxes();
                page.SetDlgItemText(Page::IDC_NAME, "U7");
                page.SetDlgItemText(Page::IDC_X, "1");
                page.SetDlgItemText(Page::IDC_Y, "2");
                ASSERT_TRUE(CHeadlessHost::Select(page, Page::IDC_GAP_KIND, r.gapKind));
                // A kind change keeps what the last kind showed, a refused 0 too.
                if (r.gapKind != 0)
                    page.SetDlgItemText(Page::IDC_GAP_HEIGHT, "1");
                // The bad value goes in last, over the valid ones; set any earlier, the lines
                // above could replace it.
                page.SetDlgItemText(r.field, r.text);
                ASSERT_TRUE(CHeadlessHost::Click(page, Page::IDC_ADD));
                ASSERT_EQ(Messages().size(), 1u);
                EXPECT_EQ(Messages()[0], r.message);
                EXPECT_TRUE(layout.Placements.empty());
            }
            // A valid placement; the gap kind "None" keeps no height.
            ASSERT_TRUE(CHeadlessHost::Select(page, Page::IDC_GAP_KIND, 3));
            // The last refusal left a conductivity of 0 in the form, so a positive one is needed
            // here. The name, X and Y are still "U7", 1 and 2 from the loop's last pass.
            page.SetDlgItemText(Page::IDC_GAP_K, "38.7");
            ASSERT_TRUE(CHeadlessHost::Click(page, Page::IDC_ADD));
            ASSERT_EQ(layout.Placements.size(), 1u);
            const CPcbCompInstance& added = *layout.Placements[0];
            EXPECT_EQ(added.Name, "U7");
            EXPECT_EQ(added.GetCompType(), project->GetAt(1));
            EXPECT_DOUBLE_EQ(added.X, 0.001);
            EXPECT_DOUBLE_EQ(added.Y, 0.002);
            // With "Override" unchecked the placement reports the power of its type, 2.
            EXPECT_EQ(added.GetPower(), 2.0);
            EXPECT_EQ(added.Gap->Kind, 3);
            EXPECT_EQ(page.GetList().GetItemText(0, 0), "U7");
            EXPECT_EQ(page.GetList().GetItemText(0, 2), "U1-QFP");
            // Gap kind 3 is listed as "Plate".
            EXPECT_EQ(page.GetList().GetItemText(0, 3), "Plate");
            // Its own power when overridden.
            ASSERT_TRUE(CHeadlessHost::Type(page, Page::IDC_POWER, "5"));
            ASSERT_TRUE(CHeadlessHost::Click(page, Page::IDC_UPDATE));
            // The reference taken after Add sees the new power, so Update changes the selected
            // placement in place and does not replace it with a new one.
            EXPECT_EQ(added.GetPower(), 5.0);
            EXPECT_EQ(page.GetList().GetItemText(0, 1), "5");
        });
}

TEST_F(CPcbComponentsTest, ClonesFillRowsAndColumnsUnderUniqueNames)
{
    RunPage(
        [&](CPcbLayoutDlg& sheet, Page& page)
        {
            CPcbLayout& layout = *sheet.GetWorkingLayout();
            page.SetDlgItemText(Page::IDC_NAME, "C");
            page.SetDlgItemText(Page::IDC_X, "1");
            page.SetDlgItemText(Page::IDC_Y, "2");
            // The clone dialog refuses counts outside 1 to 1000, then makes 3 x 2.
            m_host.OnModal(
                [&](CDialog& d)
                {
                    for (const char* count : {"0", "1001"})
                    {
                        m_host.ClearMessageBoxes();
                        // These are the nearest values outside the range. The same dialog takes
                        // the second one, so a refusal must leave it open.
                        ASSERT_TRUE(CHeadlessHost::Type(d, CPcbCloneDlg::IDC_X_COUNT, count));
                        ASSERT_TRUE(CHeadlessHost::Click(d, IDOK));
                        EXPECT_EQ(Messages().size(), 1u) << count;
                    }
                    ASSERT_TRUE(CHeadlessHost::Type(d, CPcbCloneDlg::IDC_X_COUNT, "3"));
                    ASSERT_TRUE(CHeadlessHost::Type(d, CPcbCloneDlg::IDC_Y_COUNT, "2"));
                    CString total;
                    d.GetDlgItemText(CPcbCloneDlg::IDC_TOTAL, total);
                    // The total follows the typed counts at once, 3 x 2 = 6, before OK is pressed.
                    EXPECT_EQ(total, "6");
                    d.SetDlgItemText(CPcbCloneDlg::IDC_X_PITCH, "10");
                    d.SetDlgItemText(CPcbCloneDlg::IDC_Y_PITCH, "5");
                    ASSERT_TRUE(CHeadlessHost::Click(d, IDOK));
                });
            ASSERT_TRUE(CHeadlessHost::Click(page, Page::IDC_CLONE));
            ASSERT_EQ(layout.Placements.size(), 6u);
            // In mm, with Y running fastest: from (1, 2) the second copy goes up by the Y pitch to
            // (1, 7), and the third starts the next column at (11, 2).
            const double expected[6][2] = {{1, 2}, {1, 7}, {11, 2}, {11, 7}, {21, 2}, {21, 7}};
            std::vector<std::string> seen;
            for (int i = 0; i < 6; ++i)
            {
                SCOPED_TRACE(i);
                const CPcbCompInstance& c = *layout.Placements[static_cast<std::size_t>(i)];
                // A tolerance instead of equality, because start plus pitch is added up in metres
                // and may differ in the last digits.
                EXPECT_NEAR(c.X, expected[i][0] * 0.001, 1e-12);
                EXPECT_NEAR(c.Y, expected[i][1] * 0.001, 1e-12);
                seen.emplace_back(c.Name.GetString());
                EXPECT_EQ(page.GetList().GetItemText(i, 0), c.Name);
            }
            // The first copy keeps the bare name, as nothing else on the board has it; each later
            // one gets the next free number.
            EXPECT_EQ(seen, (std::vector<std::string>{"C", "C-1", "C-2", "C-3", "C-4", "C-5"}));
            // The last copy is selected and shown in the form: its designator is taken, so it
            // is asked about first; a 1 x 1 clone then adds one.
            names.answers = {{2, "D"}};
            m_host.OnModal([](CDialog& d) { ASSERT_TRUE(CHeadlessHost::Click(d, IDOK)); });
            ASSERT_TRUE(CHeadlessHost::Click(page, Page::IDC_CLONE));
            ASSERT_EQ(layout.Placements.size(), 7u);
            // Only the name from the form is asked about. The six names of the first clone were
            // made without a question.
            EXPECT_EQ(names.asked, std::vector<std::string>{"C-5"});
            EXPECT_EQ(layout.Placements.back()->Name, "D");
        });
}
