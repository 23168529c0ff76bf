// The Model Check window on the headless host over small models of our own: the counts of the
// category tree, the category switches, automatic update, thresholds that keep their page,
// the way from a conflict to its object and the window's place between two openings.
#include "dialogs/check/CModelCheckWindow.h"
#include "dialogs/check/CModelErrorsCSpcPage.h"
#include "dialogs/check/CModelErrorsBasePage.h"
#include "dialogs/check/CModelErrorsDlg.h"
#include "dialogs/check/CModelErrorsLimitPages.h"
#include "dialogs/check/CModelErrorsListPages.h"
#include "dialogs/check/CModelErrorsMatingPage.h"
#include "dialogs/check/ModelCheckIds.h"

#include "tests/document/DocCommandTestSupport.h"
#include "tests/grid/GridTreeTestSupport.h"
#include "tests/model/FakeDocumentSource.h"

#include "check/CModelError.h"
#include "check/CModelErrorSettings.h"
#include "check/CPreprocModelData.h"
#include "check/IModelCheckHost.h"
#include "grid/CGridAndElements.h"
#include "grid/lines/CGridGenSettings.h"
#include "grid/lines/CObjectGrid.h"
#include "document/CDocUndo.h"
#include "document/CGlobalSettings.h"
#include "document/CSorvikDoc.h"
#include "model/props/CProps_FANx.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CMateAnchor.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeTree.h"

#include "ui/IDialogServices.h"

#include "foundation/CUnitsTable.h"
#include "foundation/UpdateHints.h"

#include "platform/IUiService.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/IWindowHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
/// Counts the check runs by their report to the status line.
class CCountingCheckHost : public IModelCheckHost
{
public:
    // The two numbers go unread and each call counts as one run. Tests compare `runs` with a value
    // taken earlier, so a run that does not report to the host would go unnoticed here.
    bool ShowModelCheckCount(int, int) override
    {
        ++runs;
        return true;
    }
    void InvalidateStatusLine() override {}
    bool IsLargeModelRendering() const override { return false; }
    int runs = 0;
};

/// Page-table indices of the categories.
enum : int
{
    // These values index GetPageEntry(). They are not the numbers ShowCategoryPage() takes: the
    // fixtures below pass it 2 for the page at index 4 and 3 for the page at index 5. Conflicts is
    // the parent of 2 and 3, Warnings of 4, 5 and 6, and Properties of 7, 8 and 9.
    kConflicts = 0,
    kWarnings = 1,
    kComponents = 2,
    kPropsConflicts = 3,
    kCloseSpacing = 4,
    kMates = 5,
    kProperties = 6,
    kFanVelocity = 7,
    kConductivity = 8,
    kMisc = 9,
};

// Base fixture for the window tests. It registers the headless host, the check host, the window
// factory and the undo host, then builds a document on top of them. A test adds objects, calls
// Open(), acts through ClickTree() or the host's own clicks and typing, and reads results from the
// tree texts, the error settings and the recorded message boxes.
class CModelErrorsDlgTest : public testing::Test
{
protected:
    // The automatic length scale is switched off and the scale set to 1.0, so these settings do
    // not vary with the blocks a test adds.
    CModelErrorsDlgTest()
    {
        m_doc.InitNewDocument();
        // Gives null if the document's model errors are of another type. The first test asserts
        // the pointer; the others use it directly.
        m_errors = dynamic_cast<CModelErrorSettings*>(m_doc.GetModelErrors());
        CGlobalSettings& settings = *m_doc.GetGlobalSettingsObject();
        settings.bAutoLengthScale = 0;
        settings.fLengthScale = 1.0;
    }

    ~CModelErrorsDlgTest() override
    {
        // The body of a destructor runs before the members are destroyed, so a window left open by
        // a test goes while the document and the base class registrations still exist.
        if (CDialog* open = m_doc.GetWindows().GetModelCheckDialog())
            (void)open->DestroyWindow();
    }

    CInteriorObj& Interior() { return *m_doc.GetPackageRoot()->GetInterior(); }

    // `at` is the corner with the lowest coordinates and `size` the extent from there: {0.1, ...}
    // with {0.4, ...} spans 0.1 to 0.5 on each axis. The pointer stays with the model tree;
    // callers do not free it.
    CCompObj* AddBlock(const char* name, const TPoint3D& at, const TPoint3D& size,
                       int kind = PROPS_SBL)
    {
        CCompObj* block = AddBoxComponent(Interior(), kind, at, size);
        block->SetName(name);
        return block;
    }

    /// A block reaching out of a submodel: one component conflict, naming the block first.
    CCompObj* AddConflict()
    {
        // On each axis the submodel spans 0.1 to 0.5 and the block 0.3 to 0.7, so they overlap by
        // 0.2 and the block sticks out by 0.2. The block is returned so that a test can move it
        // out of the conflict and back.
        AddBlock("Submodel", {0.1, 0.1, 0.1}, {0.4, 0.4, 0.4}, PROPS_SMO);
        return AddBlock("Across", {0.3, 0.3, 0.3}, {0.4, 0.4, 0.4});
    }

    /// A fan blowing 60 m/s: one fan velocity warning at the default 50 m/s.
    void AddFastFan()
    {
        // The face is 0.1 x 0.1 = 0.01 m2 and the flow 0.6 m3/s, hence 0.6 / 0.01 = 60 m/s.
        // Changing the size or the flow alone shifts the velocity and may drop the warning that
        // the tests count.
        ObjRefHolder<CCompObj> fan = CreateComponent(PROPS_FAN, GEOM_RECT);
        fan->SetName("Fan");
        fan->GetGeometry()->SetSize({0.1, 0.1, 0.0});
        fan->SetTransform(CTransform({0.45, 0.45, 0.5}, {}));
        dynamic_cast<CProps_FANx&>(*fan->GetProps()).Values().m_flowDp.SetIndependentValue(0.6);
        Interior().AddChild(fan.Get());
    }

    // Opens the window through the document's window manager, as the command does. The run counter
    // is cleared just before, so afterwards it holds the runs caused by opening. Objects must be
    // in the model by now to be part of that first check.
    CModelErrorsDlg& Open()
    {
        m_doc.GetPackageRoot()->RenewObjectId();
        m_checkHost.runs = 0;
        m_doc.GetWindows().OpenModelCheck();
        auto* dialog = dynamic_cast<CModelErrorsDlg*>(m_doc.GetWindows().GetModelCheckDialog());
        // A fatal gtest assertion can stand only in a function returning void, and this one
        // returns a reference, so a missing window is reported by an exception, which fails the
        // test.
        if (!dialog)
            throw std::runtime_error("the Model Check window did not open");
        return *dialog;
    }

    /// The user clicks an item's icon or label: the press selects the item (unless the
    /// window refuses), the release tells the window where.
    void ClickTree(CModelErrorsDlg& dialog, int entry, bool onIcon)
    {
        // The selection comes before the click notice, as with a real mouse press. The result of
        // SelectNode() is dropped on purpose: a window that refuses to leave its page is one of
        // the cases under test.
        CTreeCtrl& tree = dialog.GetTree();
        const HTREEITEM item = dialog.GetPageEntry(entry).item;
        CRect label;
        // TRUE asks for the rectangle of the text alone, without icon and indent. The points for
        // icon and label are both measured from its left edge.
        ASSERT_TRUE(tree.GetItemRect(item, &label, TRUE));
        // Eight pixels left of the text lands on the icon, three pixels right of its edge on the
        // label. The tests use the first to switch a category and the second just to select it.
        CPoint at(onIcon ? label.left - 8 : label.left + 3, label.top + 3);
        (void)CHeadlessHost::SelectNode(dialog, mc::IDC_TREE, item);
        tree.ClientToScreen(&at);
        // An NMHDR carries no position, so the click point is handed over as the cursor position.
        // It has to be in screen coordinates and set before the notice is sent.
        m_host.SetCursorScreenPos(at);
        NMHDR header;
        header.hwndFrom = tree.GetSafeHwnd();
        header.idFrom = mc::IDC_TREE;
        header.code = NM_CLICK;
        (void)dialog.SendMessage(WM_NOTIFY, mc::IDC_TREE, reinterpret_cast<LPARAM>(&header));
    }

    static std::string ItemText(CModelErrorsDlg& dialog, int entry)
    {
        return dialog.GetTree().GetItemText(dialog.GetPageEntry(entry).item).GetString();
    }

    static int ItemImage(CModelErrorsDlg& dialog, int entry)
    {
        // The tree reports one image for the normal state and one for the selected state. The
        // normal one is returned, so the result does not depend on which item is selected.
        int image = -1;
        int selected = -1;
        (void)dialog.GetTree().GetItemImage(dialog.GetPageEntry(entry).item, image, selected);
        return image;
    }

    // The tests show a page, by ClickTree() or ShowCategoryPage(), before they ask for it here.
    static CWnd& Page(CModelErrorsDlg& dialog, int entry)
    {
        return *dialog.GetPageEntry(entry).page;
    }

    // Texts come in the order the boxes appeared. Tests compare the whole vector, so one extra box
    // fails them; call ClearMessageBoxes() first to leave out earlier ones.
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : m_host.GetMessageBoxes())
            texts.emplace_back(box.text.GetString());
        return texts;
    }

    // The order of the members matters. They are built from top to bottom and destroyed in
    // reverse, so each registration follows the object it refers to and ends before that object
    // does. The document comes after all of them: it is created with the services in place and
    // destroyed while they are still there.
    CHeadlessHost m_host;
    // One headless host serves two interfaces, windows and message boxes, and so needs two
    // registrations.
    TScopedRegistration<IWindowHost> m_hostRegistration{m_host};
    TScopedRegistration<IUiService> m_boxesRegistration{m_host};
    CGridFactoryScope m_grids;
    CPreprocModelDataFactory m_preprocFactory;
    TScopedRegistration<const IPreprocModelDataFactory> m_preproc{m_preprocFactory};
    CCountingCheckHost m_checkHost;
    TScopedRegistration<IModelCheckHost> m_checkHostRegistration{m_checkHost};
    CModelCheckWindow m_window;
    TScopedRegistration<IModelCheckWindow> m_windowRegistration{m_window};
    CFolderUndoHost m_undoHost;
    TScopedRegistration<const IUndoHost> m_undoRegistration{m_undoHost};
    CSorvikDoc m_doc;
    // Points into the document; filled in the constructor body, after m_doc has its new content.
    CModelErrorSettings* m_errors = nullptr;
};

// One component conflict and one fan warning give non-zero counts in both branches of the tree, so
// a parent that failed to add up its children would show.
TEST_F(CModelErrorsDlgTest, OpeningRunsTheCheckOnceAndParentsCountTheirCategories)
{
    ASSERT_NE(m_errors, nullptr);
    AddConflict();
    AddFastFan();
    CModelErrorsDlg& dialog = Open();
    EXPECT_EQ(m_checkHost.runs, 1);
    EXPECT_EQ(m_errors->CountErrors(MODEL_ERROR_COMPONENTS), 1);
    EXPECT_EQ(m_errors->CountErrors(MODEL_ERROR_FAN_VELOCITY), 1);
    // Every item shows its caption and the count of its records.
    for (int entry = 0; entry < dialog.GetPageCount(); ++entry)
    {
        SCOPED_TRACE(entry);
        const CModelErrorsDlg::CPageEntry& row = dialog.GetPageEntry(entry);
        char expected[128];
        // The expected text is built from the row's own caption and bit, so the loop holds for
        // parents and leaves alike and needs no change when a row is added.
        std::snprintf(expected, sizeof expected, "%s (%d)", row.caption.GetString(),
                      m_errors->CountErrors(row.bit));
        EXPECT_EQ(ItemText(dialog, entry), expected);
    }
    // Goes through the row's bit rather than a MODEL_ERROR_ constant, so that the sums below test
    // the bits which the page table gives to the parents.
    const auto count = [this, &dialog](int entry)
    { return m_errors->CountErrors(dialog.GetPageEntry(entry).bit); };
    EXPECT_EQ(count(kConflicts), count(kComponents) + count(kPropsConflicts));
    EXPECT_EQ(count(kWarnings), count(kCloseSpacing) + count(kMates) + count(kProperties));
    EXPECT_EQ(count(kProperties), count(kFanVelocity) + count(kConductivity) + count(kMisc));
    EXPECT_EQ(ItemText(dialog, kComponents), "Component Conflicts (1)");
    // Switchable categories show their state, fixed ones the grey tick.
    EXPECT_EQ(ItemImage(dialog, kComponents), CModelErrorsDlg::kImageFixed);
    EXPECT_EQ(ItemImage(dialog, kFanVelocity), CModelErrorsDlg::kImageOn);
    EXPECT_EQ(ItemImage(dialog, kConflicts), CModelErrorsDlg::kImageConflicts);
    EXPECT_EQ(dialog.GetShownPage(), kConflicts);

    // A second command brings the same window forward; the check does not run again.
    m_doc.GetWindows().OpenModelCheck();
    // The same address proves that the open window was reused, and the unchanged counter that no
    // second check was made.
    EXPECT_EQ(m_doc.GetWindows().GetModelCheckDialog(), &dialog);
    EXPECT_EQ(m_checkHost.runs, 1);
}

TEST_F(CModelErrorsDlgTest, SwitchingACategoryReRunsTheCheckAndFixedOnesRefuse)
{
    AddConflict();
    CModelErrorsDlg& dialog = Open();
    // Adding the blocks may have marked the document as changed. The flag is cleared so that the
    // later IsModified() can be put down to the switch.
    m_doc.SetModifiedFlag(FALSE);
    const int runs = m_checkHost.runs;

    // The click goes to the parent. All three children must follow it, while Close Spacing, a
    // sibling of the parent, stays on.
    ClickTree(dialog, kProperties, true);
    for (const int entry : {kProperties, kFanVelocity, kConductivity, kMisc})
    {
        SCOPED_TRACE(entry);
        EXPECT_EQ(m_errors->GetCheckState(dialog.GetPageEntry(entry).bit), 0);
        EXPECT_EQ(ItemImage(dialog, entry), CModelErrorsDlg::kImageOff);
    }
    EXPECT_EQ(m_errors->GetCheckState(MODEL_ERROR_CLOSE_SPACING), 1);
    EXPECT_TRUE(m_doc.IsModified());
    // Switching a branch of three categories costs one run, not one for each child.
    EXPECT_EQ(m_checkHost.runs, runs + 1);
    EXPECT_TRUE(BoxTexts().empty());
    // And on again.
    ClickTree(dialog, kProperties, true);
    EXPECT_EQ(m_errors->GetCheckState(MODEL_ERROR_MISC), 1);
    EXPECT_EQ(ItemImage(dialog, kMisc), CModelErrorsDlg::kImageOn);

    // A fixed item answers an icon click with one message and no check, yet the selection has
    // already taken place, so its page is shown all the same.
    for (const int entry : {kComponents, kConflicts})
    {
        SCOPED_TRACE(entry);
        m_host.ClearMessageBoxes();
        const int before = m_checkHost.runs;
        ClickTree(dialog, entry, true);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"You cannot change state of this item"});
        EXPECT_EQ(m_checkHost.runs, before);
        EXPECT_EQ(dialog.GetShownPage(), entry);
    }
}

// The block starts in conflict, moves clear of it, then moves back with automatic update off. The
// tree text shows whether the window has followed the model at each stage.
TEST_F(CModelErrorsDlgTest, AutomaticUpdateFollowsTheModelWithoutAClick)
{
    CCompObj* across = AddConflict();
    CModelErrorsDlg& dialog = Open();
    ASSERT_EQ(m_errors->bAutoUpdate, 1);
    EXPECT_TRUE(dialog.IsDlgButtonChecked(mc::IDC_AUTO_UPDATE));
    // The Update button is the opposite of the check box: disabled while the window updates
    // itself, enabled once that is switched off.
    EXPECT_FALSE(dialog.GetDlgItem(mc::IDC_UPDATE)->IsWindowEnabled());
    ClickTree(dialog, kComponents, false);
    EXPECT_EQ(dialog.GetShownPage(), kComponents);
    EXPECT_EQ(dynamic_cast<CListCtrl*>(Page(dialog, kComponents).GetDlgItem(mc::IDC_CONFLICT_LIST))
                  ->GetItemCount(),
              1);

    // From 0.6 the block spans 0.6 to 1.0 on each axis and the submodel ends at 0.5, so the
    // conflict is gone. The window learns of the move from the update notice that follows.
    across->SetTransform(CTransform({0.6, 0.6, 0.6}, {}));
    m_doc.NotifyUpdate(nullptr, kHintGeometryChanged, nullptr);
    EXPECT_EQ(ItemText(dialog, kComponents), "Component Conflicts (0)");
    EXPECT_EQ(dynamic_cast<CListCtrl*>(Page(dialog, kComponents).GetDlgItem(mc::IDC_CONFLICT_LIST))
                  ->GetItemCount(),
              0);

    // Switched off, the window waits for "Update".
    m_doc.SetModifiedFlag(FALSE);
    ASSERT_TRUE(CHeadlessHost::Click(dialog, mc::IDC_AUTO_UPDATE));
    EXPECT_EQ(m_errors->bAutoUpdate, 0);
    // Unlike a category switch, the automatic update setting leaves the document unmodified.
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(dialog.GetDlgItem(mc::IDC_UPDATE)->IsWindowEnabled());
    across->SetTransform(CTransform({0.3, 0.3, 0.3}, {}));
    m_doc.NotifyUpdate(nullptr, kHintGeometryChanged, nullptr);
    // The block is back at 0.3 and in conflict again, so 0 is the old count: the notice alone must
    // not run the check now.
    EXPECT_EQ(ItemText(dialog, kComponents), "Component Conflicts (0)");
    ASSERT_TRUE(CHeadlessHost::Click(dialog, mc::IDC_UPDATE));
    EXPECT_EQ(ItemText(dialog, kComponents), "Component Conflicts (1)");
}

TEST_F(CModelErrorsDlgTest, ARefusedThresholdKeepsItsPageAndRunsNoCheck)
{
    // The conductivity shows in BTU/hr*ft*F: its limit of 0.01 W/m K is named in that unit.
    CUnitsTable* units = TRegistry<IDialogServices>::Get().GetUnitsTable();
    ASSERT_NE(units, nullptr);
    // The unit choice belongs to the shared units table and not to the dialog. It is made before
    // the window opens and put back by ResetSelections() at the end of the test.
    ASSERT_TRUE(units->GetQuantity(mc::kConductivityQuantity)->SetSelectedIndex(1));
    char conductivityLimit[64];
    // The limit is converted by the same table the page uses, not typed in as a number. It comes
    // to about 0.0058 in the chosen unit, so the 0.001 typed below is under it.
    std::snprintf(conductivityLimit, sizeof conductivityLimit,
                  "Please enter a number greater than %g.",
                  units->ToDisplay(mc::kConductivityQuantity, 0.01, false));
    struct TCase
    {
        int entry;
        int edit;
        const char* typed;
        // A std::string, since one of the two messages is built at run time.
        std::string message;
    };
    const TCase cases[] = {
        {kFanVelocity, mc::IDC_FV_LIMIT, "0", "Please enter a number greater than 0."},
        {kConductivity, mc::IDC_TC_LIMIT, "0.001", conductivityLimit},
    };
    AddConflict();
    CModelErrorsDlg& dialog = Open();
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.entry);
        // Read anew in every pass: by the second case the fan limit is already the 60 stored by
        // the first.
        const double fanLimit = m_errors->fFanVelocityLimit;
        const double conductivityLimitSI = m_errors->fConductivityLimit;
        ClickTree(dialog, c.entry, false);
        ASSERT_EQ(dialog.GetShownPage(), c.entry);
        m_host.ClearMessageBoxes();
        ASSERT_TRUE(CHeadlessHost::Type(Page(dialog, c.entry), c.edit, c.typed));
        // While typing nothing is said and nothing stored.
        EXPECT_TRUE(BoxTexts().empty());
        EXPECT_EQ(m_errors->fFanVelocityLimit, fanLimit);
        EXPECT_EQ(m_errors->fConductivityLimit, conductivityLimitSI);
        // Taken after the bad value is typed, so the equality further down covers both the refused
        // page change and the refused update.
        const int runs = m_checkHost.runs;
        ClickTree(dialog, kComponents, false);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.message});
        // The tree selection and the shown page are tested separately: a refusal has to hold both
        // in place, or the tree would point at a category whose page is not shown.
        EXPECT_EQ(dialog.GetTree().GetSelectedItem(), dialog.GetPageEntry(c.entry).item);
        EXPECT_EQ(dialog.GetShownPage(), c.entry);
        // "Update" stores the page first: refused again, no check.
        m_host.ClearMessageBoxes();
        dialog.RunCheck();
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(m_checkHost.runs, runs);
        // A good value is stored as it is typed and the check follows.
        m_doc.SetModifiedFlag(FALSE);
        // A valid number is taken over during typing, without leaving the page. The check follows
        // because automatic update is on, as it is when the window opens.
        ASSERT_TRUE(CHeadlessHost::Type(Page(dialog, c.entry), c.edit, "60"));
        EXPECT_TRUE(m_doc.IsModified());
        // Asks for more runs, not for exactly one, because typing "60" may be reported to the page
        // in more than one step.
        EXPECT_GT(m_checkHost.runs, runs);
        ClickTree(dialog, kComponents, false);
        EXPECT_EQ(dialog.GetShownPage(), kComponents);
    }
    EXPECT_EQ(m_errors->fFanVelocityLimit, 60.0);
    // The 60 was typed in the selected unit, while the setting holds SI, so the expected value is
    // converted back. The small tolerance allows for rounding in the conversion.
    EXPECT_NEAR(m_errors->fConductivityLimit,
                units->FromDisplay(mc::kConductivityQuantity, 60.0, false), 1e-9);
    units->ResetSelections();
}

TEST_F(CModelErrorsDlgTest, DoubleClickingAConflictsObjectMakesItCurrent)
{
    CCompObj* across = AddConflict();
    CModelErrorsDlg& dialog = Open();
    ClickTree(dialog, kComponents, false);
    CWnd& page = Page(dialog, kComponents);
    // Selecting the record fills the two object lists; before that there is nothing in them to
    // double-click.
    ASSERT_TRUE(CHeadlessHost::ClickItem(page, mc::IDC_CONFLICT_LIST, 0));
    auto* first = dynamic_cast<CListBox*>(page.GetDlgItem(mc::IDC_FIRST_OBJECT));
    auto* second = dynamic_cast<CListBox*>(page.GetDlgItem(mc::IDC_SECOND_OBJECT));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(first->GetCount(), 1);
    ASSERT_EQ(second->GetCount(), 1);
    CString path;
    (void)first->GetText(0, path);
    // The check names the block that sticks out first and the submodel second, so "Across" is
    // looked for in the first list. The entry is a path, hence the search for a part of it.
    EXPECT_NE(std::string(path.GetString()).find("Across"), std::string::npos);
    // The last argument makes it a double click; a plain click on the record was used above.
    ASSERT_TRUE(CHeadlessHost::ClickItem(page, mc::IDC_FIRST_OBJECT, 0, true));
    EXPECT_EQ(m_doc.GetCurrentObject(), across);
}

TEST_F(CModelErrorsDlgTest, PropertiesConflictLinesByCode)
{
    struct TCase
    {
        int code;
        const char* expected;
    };
    // Code 1 puts the object's name into the line, 5 ignores both name and text, 8 and 21 pass the
    // given text through, and the unknown code 99 gives an empty line.
    const TCase cases[] = {
        {1, "PCB 'Board' : Board thickness less than sum of layers"},
        {5, "Incorrect Solar Radiation settings."},
        {8, "own text"},
        {21, "own text"},
        {30, "Axial Fan (Board) with Agnle > 0 must have Hub Diameter = 0"},
        {99, ""},
    };
    // The page is constructed directly, with no Model Check window open, because LineOf() is the
    // sole thing under test.
    CModelErrorsPCBPage page(m_doc, nullptr);
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(std::string(page.LineOf(c.code, "Board", "own text").GetString()), c.expected);
    }
}

TEST_F(CModelErrorsDlgTest, TheWindowReopensWhereItWasClosed)
{
    // The remembered place is shared by all windows of this class and outlives them. It is reset
    // so that a place left by an earlier test cannot decide where this one opens.
    CModelErrorsDlg::RememberedRect() = CRect(-1, -1, -1, -1);
    CModelErrorsDlg& first = Open();
    first.MoveWindow(40, 50, 700, 600);
    CRect placed;
    // The rectangle is read back from the window instead of being taken from the MoveWindow()
    // numbers, so the test compares what the window really got.
    first.GetWindowRect(&placed);
    // "Close" keeps the place; so does Escape.
    ASSERT_TRUE(CHeadlessHost::Click(first, IDOK));
    EXPECT_EQ(m_doc.GetWindows().GetModelCheckDialog(), nullptr);
    CModelErrorsDlg& second = Open();
    CRect reopened;
    second.GetWindowRect(&reopened);
    EXPECT_EQ(reopened, placed);
    // A second, different place is needed: with the old one the test could not tell whether
    // closing by Escape had stored anything. IDCANCEL is the command a dialog receives for that
    // key.
    second.MoveWindow(60, 70, 700, 600);
    second.GetWindowRect(&placed);
    (void)second.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(m_doc.GetWindows().GetModelCheckDialog(), nullptr);
    Open().GetWindowRect(&reopened);
    EXPECT_EQ(reopened, placed);
}
} // namespace

namespace
{
// Tests of the close spacing page. The findings are planted straight into the error settings and
// shown without a check, so their zones, axes and spacings are exactly those a test asks for.
class CCloseSpacingPageTest : public CModelErrorsDlgTest
{
protected:
    // `axis` counts from 0 for X, and `first` and `second` are line positions in metres whose
    // difference is the spacing shown. The settings take over the warning. The tests call this
    // after Open(), so that the check made on opening comes before the planted records.
    void AddFinding(const char* zone, const CString& path, int axis, double first, double second,
                    int generated)
    {
        auto warning = std::make_unique<CCloseSpcWarning>();
        warning->m_strName = zone;
        warning->m_strPath = path;
        warning->m_nAxis = axis;
        warning->m_first = first;
        warning->m_second = second;
        warning->m_nGenerated = generated;
        (void)m_errors->AddError(std::move(warning));
    }

    /// The findings as they stand now on the page (the check does not run).
    CModelErrorsCSpcPage& ShowPage(CModelErrorsDlg& dialog)
    {
        // Reads the stored records again without running the check, which would look at the model
        // and not at the planted findings.
        dialog.RefreshFromModel();
        // The 2 is the number ShowCategoryPage() uses for this page; the index into the page table
        // is kCloseSpacing, 4. The cast to a reference below throws if another page turns up.
        dialog.ShowCategoryPage(2, CString());
        return dynamic_cast<CModelErrorsCSpcPage&>(Page(dialog, kCloseSpacing));
    }

    static CListCtrl& List(CModelErrorsCSpcPage& page)
    {
        return *dynamic_cast<CListCtrl*>(page.GetDlgItem(mc::IDC_CS_LIST));
    }

    // Item data holds the finding's place in the order of adding, whatever row it is in now. {1,
    // 0, 2} therefore means that the finding added second stands on top.
    static std::vector<int> RowOrder(CModelErrorsCSpcPage& page)
    {
        std::vector<int> order;
        for (int row = 0; row < List(page).GetItemCount(); ++row)
            order.push_back(static_cast<int>(List(page).GetItemData(row)));
        return order;
    }

    // Sends the page the notice that a list control sends to its parent when a header is clicked.
    // Clicking the same column twice in a row reverses the order.
    static void ClickColumn(CModelErrorsCSpcPage& page, int column)
    {
        NMLISTVIEW info;
        info.hdr.hwndFrom = List(page).GetSafeHwnd();
        info.hdr.idFrom = mc::IDC_CS_LIST;
        info.hdr.code = LVN_COLUMNCLICK;
        info.iSubItem = column;
        (void)page.SendMessage(WM_NOTIFY, mc::IDC_CS_LIST, reinterpret_cast<LPARAM>(&info));
    }
};

TEST_F(CCloseSpacingPageTest, WithoutFindingsTheListsAreEmptyAndTheFixesOff)
{
    CModelErrorsDlg& dialog = Open();
    CModelErrorsCSpcPage& page = ShowPage(dialog);
    EXPECT_EQ(List(page).GetItemCount(), 0);
    for (const int id : {mc::IDC_CS_MIN_LINES, mc::IDC_CS_MAX_LINES})
        EXPECT_EQ(dynamic_cast<CListBox*>(page.GetDlgItem(id))->GetCount(), 0);
    for (const int id : {mc::IDC_CS_MIN_COUNT, mc::IDC_CS_MAX_COUNT})
    {
        CString count;
        page.GetDlgItemText(id, count);
        EXPECT_EQ(count, "0");
    }
    for (const int id : {mc::IDC_FIX_ALL, mc::IDC_FIX_SELECTED, mc::IDC_FIX_EDITABLE})
        EXPECT_FALSE(page.GetDlgItem(id)->IsWindowEnabled());
}

TEST_F(CCloseSpacingPageTest, PairsSortByEachColumnAndARefillKeepsTheOrder)
{
    CModelErrorsDlg& dialog = Open();
    // Spacings of 0.123456 mm, 0.054321 mm and 0.1 mm, shown in mm.
    AddFinding("beta", "Package", 1, 0.30, 0.300123456, 0);
    // The names differ in case, and the order of adding matches no ascending column order, so a
    // sort that does nothing cannot pass.
    AddFinding("Alpha", "Alpha", 2, 0.10, 0.100054321, 1);
    AddFinding("gamma", "Gamma", 0, 0.20, 0.2001, 0);
    CModelErrorsCSpcPage& page = ShowPage(dialog);
    ASSERT_EQ(List(page).GetItemCount(), 3);
    // Below 0.1 mm two significant digits, above up to ten.
    EXPECT_EQ(List(page).GetItemText(1, 4), "0.054");
    EXPECT_EQ(List(page).GetItemText(0, 4), "0.123456");
    EXPECT_EQ(List(page).GetItemText(0, 1), "Y");
    EXPECT_EQ(List(page).GetItemText(0, 5), "Package");
    EXPECT_TRUE(page.GetDlgItem(mc::IDC_FIX_EDITABLE)->IsWindowEnabled());
    struct TCase
    {
        int column;
        std::vector<int> order;
    };
    // The cases build on one another and must keep their order: the second and the seventh are
    // descending because the case before them clicked the same column. The last expects the order
    // the seventh left behind.
    const TCase cases[] = {
        {0, {1, 0, 2}}, // names without regard to case
        {0, {2, 0, 1}}, // the same column again: descending
        {1, {2, 0, 1}}, // axes
        {2, {1, 2, 0}}, // lower lines
        {3, {1, 2, 0}}, // upper lines
        {4, {1, 2, 0}}, // spacings
        {4, {0, 2, 1}}, // spacings descending
        {5, {0, 2, 1}}, // the hidden path column does not sort
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.column);
        ClickColumn(page, c.column);
        EXPECT_EQ(RowOrder(page), c.order);
    }
    // Filling the list again must apply the last sort, spacings descending, instead of going back
    // to the order of adding.
    dialog.RefreshFromModel();
    EXPECT_EQ(RowOrder(page), (std::vector<int>{0, 2, 1}));
}

// The lines beyond the first and the last of an axis do not exist: their gaps count as
// infinite, and nothing outside the axis is read.
TEST(ChooseEditableLineToRemove, PicksByTheOuterGapsAndStaysInsideTheAxis)
{
    struct TCase
    {
        const char* name;
        std::vector<double> lines;
        // Positions in ascending order. `i` and `j` are the indices of the lower and upper line of
        // the close pair, -1 where a line was not found, and `expected` is the index to remove or
        // -1 for none.
        int i;
        int j;
        int expected;
    };
    const TCase cases[] = {
        {"wider gap above: the lower goes", {0.0, 1.0, 1.001, 3.0}, 1, 2, 1},
        {"wider gap below: the upper goes", {0.0, 0.5, 0.501, 0.6}, 1, 2, 2},
        {"pair at the first line", {0.0, 0.001, 1.0}, 0, 1, 1},
        {"pair at the last line", {0.0, 0.999, 1.0}, 1, 2, 1},
        {"the axis is the pair", {0.0, 0.001}, 0, 1, 0},
        {"only the upper found", {0.0, 0.5, 0.501}, -1, 2, 2},
        {"only the lower found", {0.0, 0.5, 0.501}, 1, -1, 1},
        {"neither found", {0.0, 1.0}, -1, -1, -1},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseEditableLineToRemove(c.lines, c.i, c.j), c.expected);
    }
}

TEST(SuggestTolerance, IsTheSpacingOverTheScaleAtMostATenthOfTheScale)
{
    // A scale other than 1 is needed to tell dividing by the scale from multiplying by it. 0.001 /
    // 2 = 0.0005 is under the cap of 2 / 10 = 0.2; a spacing of 0.4 gives 0.2, exactly the cap;
    // 100 would give 50 and is cut to 0.2.
    const double scale = 2.0;
    EXPECT_DOUBLE_EQ(CModelErrorsCSpcPage::SuggestTolerance(0.001, scale), 0.0005);
    EXPECT_DOUBLE_EQ(CModelErrorsCSpcPage::SuggestTolerance(scale * scale / 10.0, scale), 0.2);
    EXPECT_DOUBLE_EQ(CModelErrorsCSpcPage::SuggestTolerance(100.0, scale), 0.2);
}

// Runs the fix twice over the same zone, first cancelled and then accepted, and compares the
// tolerance, the channel setting and the undo record count after each round.
TEST_F(CCloseSpacingPageTest, FixAllRaisesTheZoneToleranceInOneUndoableEdit)
{
    CGroupObj& zone = AddGridZone(Interior(), "Zone", {0.2, 0.2, 0.2}, {0.3, 0.3, 0.3});
    // A reference to the zone's live settings, so later reads show what the fix has changed. After
    // the undo the zone is looked up again instead of relying on this reference.
    auto& settings = dynamic_cast<CObjectGrid*>(zone.GetObjectGrid())->GetSettings();
    ASSERT_EQ(settings.PreserveChannels, 1);
    CModelErrorsDlg& dialog = Open();
    const double scale = dynamic_cast<CGridAndElements*>(m_doc.GetGridsPart())->GetModelScale();
    // SuggestTolerance() divides by the scale, so zero would make the expected value below
    // meaningless.
    ASSERT_GT(scale, 0.0);
    // The findings carry this path, which ties them to the zone in the model; the same path serves
    // to find the zone after the undo.
    const CString path = GetNodePath(&zone, m_doc.GetPackageRoot(), true);
    AddFinding("Zone", path, 0, 0.25, 0.25 + 0.004, 0);
    AddFinding("Zone", path, 1, 0.25, 0.25 + 0.002, 0);
    CModelErrorsCSpcPage& page = ShowPage(dialog);
    // Two findings with one path, on axes X and Y, make a single zone entry that keeps the spacing
    // of each axis separately.
    ASSERT_EQ(page.GetZones().size(), 1u);
    EXPECT_DOUBLE_EQ(page.GetZones()[0].spacing[0], 0.004);

    // Cancel changes nothing.
    m_host.OnModal([](CDialog& fix) { EXPECT_TRUE(fix.IsDlgButtonChecked(mc::IDC_DO_NOT_JOIN)); });
    const int records = m_doc.GetUndo().GetRecordCount();
    ASSERT_TRUE(CHeadlessHost::Click(page, mc::IDC_FIX_ALL));
    EXPECT_EQ(settings.ATolerance.Get(0), 1e-6);
    EXPECT_EQ(settings.PreserveChannels, 1);
    EXPECT_EQ(m_doc.GetUndo().GetRecordCount(), records);

    // OK with the box cleared: the tolerances grow, the zone may join components.
    AddFinding("Zone", path, 0, 0.25, 0.25 + 0.004, 0);
    (void)ShowPage(dialog);
    m_host.ClearMessageBoxes();
    // The modal hook has to be set before the click, because the click does not return until the
    // dialog has ended. The box starts out checked, so one click clears it.
    m_host.OnModal(
        [](CDialog& fix)
        {
            ASSERT_TRUE(CHeadlessHost::Click(fix, mc::IDC_DO_NOT_JOIN));
            ASSERT_TRUE(CHeadlessHost::Click(fix, IDOK));
        });
    ASSERT_TRUE(CHeadlessHost::Click(page, mc::IDC_FIX_ALL));
    EXPECT_DOUBLE_EQ(settings.ATolerance.Get(0), CModelErrorsCSpcPage::SuggestTolerance(0.004, scale));
    // The tolerance was set for a single axis, so the zone can no longer use one value for all of
    // them.
    EXPECT_EQ(settings.ATolerance.Isotropic, 0);
    // The "do not join" box and PreserveChannels go together: checked keeps 1, cleared gives 0.
    EXPECT_EQ(settings.PreserveChannels, 0);
    EXPECT_EQ(m_doc.GetUndo().GetRecordCount(), records + 1);
    // One step back restores the zone.
    m_doc.GetUndo().OnEditUndo();
    // Undo may put another object in the zone's place, so the old reference is not used for the
    // comparison. The zone is sought by path and, failing that, by name below the interior.
    auto* restored = dynamic_cast<CGroupObj*>(FindNodeByPath(m_doc.GetPackageRoot(), path.GetString()));
    if (!restored)
        restored = dynamic_cast<CGroupObj*>(Interior().FindChildByName("Zone"));
    ASSERT_NE(restored, nullptr);
    const auto& back = dynamic_cast<CObjectGrid*>(restored->GetObjectGrid())->GetSettings();
    EXPECT_EQ(back.ATolerance.Get(0), 1e-6);
    EXPECT_EQ(back.PreserveChannels, 1);
}
} // namespace

namespace
{
/// A block "Anchor" whose +x face at 0.2 holds two mated blocks by their -x faces: "Fan Tray"
/// on the face and "Fan Guard" 2 mm off it.
class CMatesPageTest : public CModelErrorsDlgTest
{
protected:
    // The anchor spans 0.1 to 0.2 in x. The tray starts at 0.2, right on its face, and the guard
    // at 0.202, a gap of 2 mm. In y and z the two take different quarters of the face, 0.1 to 0.15
    // and 0.15 to 0.2, so they do not overlap.
    CMatesPageTest()
    {
        m_source.m_pDocument = &m_doc;
        m_anchorBlock = AddBlock("Anchor", {0.1, 0.1, 0.1}, {0.1, 0.1, 0.1});
        m_onFace = AddBlock("Fan Tray", {0.2, 0.1, 0.1}, {0.1, 0.05, 0.05});
        m_offFace = AddBlock("Fan Guard", {0.202, 0.15, 0.15}, {0.1, 0.05, 0.05});
    }

    // Makes one mate of the anchor block and the given members. The order of the list gives the
    // member indices that the tests use later, such as 1 for the guard in IsMateAligned(0, 1).
    void Mate(std::initializer_list<CCompObj*> members)
    {
        auto* anchor = new CMateAnchor;
        // Axis 0 is x and 1 means the positive side. The face lies 0.1 from the block's own
        // origin, at 0.1 + 0.1 = 0.2 in the model. The members below use side -1 and distance 0,
        // their lower x face.
        anchor->Set(m_anchorBlock, 0, 1, 0.1);
        for (CCompObj* member : members)
        {
            auto* mate = new CMateObj;
            mate->Set(member, 0, -1, 0.0);
            anchor->AddMate(mate);
        }
        m_doc.AddMate(anchor);
    }

    CModelErrorsMatingPage& ShowPage(CModelErrorsDlg& dialog, const CString& search = CString())
    {
        // Here 3 is the number ShowCategoryPage() uses for the mates page, while its index in the
        // page table is kMates, 5. The search text goes to the page with the call; empty means no
        // search.
        dialog.ShowCategoryPage(3, search);
        return dynamic_cast<CModelErrorsMatingPage&>(Page(dialog, kMates));
    }

    static CListCtrl& List(CWnd& page, int id) { return *dynamic_cast<CListCtrl*>(page.GetDlgItem(id)); }

    static std::vector<std::string> Names(CListCtrl& list)
    {
        std::vector<std::string> names;
        for (int row = 0; row < list.GetItemCount(); ++row)
            names.emplace_back(list.GetItemText(row, 0).GetString());
        return names;
    }

    /// The mates move the objects of the active document.
    CFakeDocumentSource m_source;
    // Belongs to the derived class and so ends before the base class destructor closes an open
    // window.
    TScopedRegistration<IActiveDocumentSource> m_sourceRegistration{m_source};
    CCompObj* m_anchorBlock = nullptr;
    CCompObj* m_onFace = nullptr;
    CCompObj* m_offFace = nullptr;
};

TEST_F(CMatesPageTest, AlignedMatesShowOnlyWithTheFilterAtAll)
{
    Mate({m_onFace});
    CModelErrorsDlg& dialog = Open();
    CModelErrorsMatingPage& page = ShowPage(dialog);
    // The page starts with the filter at broken mates, and the sole mate here is aligned, so both
    // lists stay empty until the filter is changed.
    EXPECT_EQ(List(page, mc::IDC_MATE_ANCHORS).GetItemCount(), 0);
    EXPECT_EQ(List(page, mc::IDC_MATE_MEMBERS).GetItemCount(), 0);
    EXPECT_FALSE(page.GetDlgItem(mc::IDC_MATE_ALL)->IsWindowEnabled());

    ASSERT_TRUE(CHeadlessHost::Click(page, mc::IDC_MATE_FILTER_ALL));
    CListCtrl& anchors = List(page, mc::IDC_MATE_ANCHORS);
    ASSERT_EQ(anchors.GetItemCount(), 1);
    EXPECT_EQ(anchors.GetItemText(0, 0), "Anchor");
    EXPECT_EQ(anchors.GetItemImage(0), CModelErrorsMatingPage::kImageAligned);
    EXPECT_EQ(anchors.GetItemText(0, 1), "X");
    CListCtrl& members = List(page, mc::IDC_MATE_MEMBERS);
    ASSERT_EQ(members.GetItemCount(), 1);
    EXPECT_EQ(members.GetItemText(0, 3), "0");
    EXPECT_EQ(members.GetItemImage(0), CModelErrorsMatingPage::kImageAligned);
    // A listed and aligned member leaves nothing to mend, so the button stays disabled even though
    // there is a row.
    EXPECT_FALSE(page.GetDlgItem(mc::IDC_MATE_SELECTED)->IsWindowEnabled());
}

TEST_F(CMatesPageTest, ABrokenMemberIsMatedBackInOneUndoableEdit)
{
    Mate({m_onFace, m_offFace});
    CModelErrorsDlg& dialog = Open();
    CModelErrorsMatingPage& page = ShowPage(dialog);
    CListCtrl& anchors = List(page, mc::IDC_MATE_ANCHORS);
    CListCtrl& members = List(page, mc::IDC_MATE_MEMBERS);
    ASSERT_EQ(anchors.GetItemCount(), 1);
    EXPECT_EQ(anchors.GetItemImage(0), CModelErrorsMatingPage::kImageBroken);
    EXPECT_TRUE(page.GetDlgItem(mc::IDC_MATE_ALL)->IsWindowEnabled());
    // Broken only: the member off the face alone, 2 mm short of it (in mm).
    ASSERT_EQ(Names(members), std::vector<std::string>{"Fan Guard"});
    // The distance is the anchor's face minus the member's: 0.200 - 0.202 = -0.002 m, shown as -2.
    EXPECT_EQ(members.GetItemText(0, 3), "-2");
    EXPECT_EQ(members.GetItemImage(0), CModelErrorsMatingPage::kImageBroken);
    ASSERT_TRUE(page.GetDlgItem(mc::IDC_MATE_SELECTED)->IsWindowEnabled());

    const int records = m_doc.GetUndo().GetRecordCount();
    ASSERT_TRUE(CHeadlessHost::Click(page, mc::IDC_MATE_SELECTED));
    // Mate 0, member 1: the guard was given second to Mate().
    EXPECT_TRUE(m_doc.IsMateAligned(0, 1));
    EXPECT_EQ(m_doc.GetUndo().GetRecordCount(), records + 1);
    // The filter still stands at broken mates, so the mended mate leaves the list. The next click
    // lifts the filter to show that both members are still there.
    EXPECT_EQ(anchors.GetItemCount(), 0);
    ASSERT_TRUE(CHeadlessHost::Click(page, mc::IDC_MATE_FILTER_ALL));
    ASSERT_EQ(members.GetItemCount(), 2);
    EXPECT_EQ(members.GetItemImage(1), CModelErrorsMatingPage::kImageAligned);
    // Undone in one step.
    m_doc.GetUndo().OnEditUndo();
    EXPECT_FALSE(m_doc.IsMateAligned(0, 1));
}

// Covers matches by member, by anchor, none and an empty search, then the colours of the member
// rows and a search for a path. The filter is set to all first, so that the aligned tray can be
// listed too.
TEST_F(CMatesPageTest, TheSearchListsAndColoursTheMatchingRows)
{
    Mate({m_onFace, m_offFace});
    CModelErrorsDlg& dialog = Open();
    CModelErrorsMatingPage& page = ShowPage(dialog);
    ASSERT_TRUE(CHeadlessHost::Click(page, mc::IDC_MATE_FILTER_ALL));
    CListCtrl& anchors = List(page, mc::IDC_MATE_ANCHORS);
    CListCtrl& members = List(page, mc::IDC_MATE_MEMBERS);
    struct TCase
    {
        // Matching ignores case. "gUaRd" hits one member, so the anchor is listed with that member
        // alone; "anch" hits the anchor itself, which then brings both members.
        const char* search;
        std::vector<std::string> anchors;
        std::vector<std::string> members;
        // True where the anchor's own name matches; an anchor listed because of a member keeps its
        // normal colour.
        bool anchorColoured;
    };
    const TCase cases[] = {
        // A member's name brings its anchor, drawn plainly; all its members are listed.
        {"gUaRd", {"Anchor"}, {"Fan Guard"}, false},
        {"anch", {"Anchor"}, {"Fan Tray", "Fan Guard"}, true},
        {"nothing", {}, {}, false},
        {"", {"Anchor"}, {"Fan Tray", "Fan Guard"}, false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.search);
        ASSERT_TRUE(CHeadlessHost::Type(page, mc::IDC_MATE_SEARCH, c.search));
        EXPECT_EQ(Names(anchors), c.anchors);
        EXPECT_EQ(Names(members), c.members);
        // A search without a match leaves no row 0 whose colour could be read.
        if (!c.anchors.empty())
        {
            EXPECT_EQ(anchors.GetItemTextColor(0) == CModelErrorsMatingPage::kMatchColor,
                      c.anchorColoured);
        }
    }
    // Only the matching rows are coloured.
    ASSERT_TRUE(CHeadlessHost::Type(page, mc::IDC_MATE_SEARCH, "guard"));
    EXPECT_EQ(members.GetItemTextColor(0), CModelErrorsMatingPage::kMatchColor);
    ASSERT_TRUE(CHeadlessHost::Type(page, mc::IDC_MATE_SEARCH, "anch"));
    // The members are listed because of their anchor and do not match themselves, so they keep the
    // default colour.
    EXPECT_EQ(members.GetItemTextColor(0), CLR_DEFAULT);
    // A slash shows paths; the objects manager's Mates command searches for a path.
    (void)ShowPage(dialog, GetNodePath(m_anchorBlock, m_doc.GetPackageRoot(), true));
    // The search text is now a path, and the first column shows paths in turn, which the slash in
    // the anchor's text proves.
    ASSERT_EQ(anchors.GetItemCount(), 1);
    EXPECT_NE(std::string(anchors.GetItemText(0, 0).GetString()).find('/'), std::string::npos);
}

TEST_F(CMatesPageTest, DeleteRemovesTheSelectedMemberOrTheWholeMate)
{
    Mate({m_onFace, m_offFace});
    CModelErrorsDlg& dialog = Open();
    CModelErrorsMatingPage& page = ShowPage(dialog);
    ASSERT_TRUE(CHeadlessHost::Click(page, mc::IDC_MATE_FILTER_ALL));
    CListCtrl& members = List(page, mc::IDC_MATE_MEMBERS);
    // Row 1 is "Fan Guard", as the rows follow the order given to Mate(). With a member selected,
    // deleting takes that member and leaves the mate standing.
    ASSERT_TRUE(CHeadlessHost::Select(page, mc::IDC_MATE_MEMBERS, 1));
    // The Delete key in the member list.
    NMLVKEYDOWN key;
    // The key press is sent to the page as the notice a list control gives its parent, so no
    // keyboard focus is needed.
    key.hdr.hwndFrom = members.GetSafeHwnd();
    key.hdr.idFrom = mc::IDC_MATE_MEMBERS;
    key.hdr.code = LVN_KEYDOWN;
    key.wVKey = VK_DELETE;
    const int records = m_doc.GetUndo().GetRecordCount();
    (void)page.SendMessage(WM_NOTIFY, mc::IDC_MATE_MEMBERS, reinterpret_cast<LPARAM>(&key));
    ASSERT_EQ(m_doc.GetMateCount(), 1);
    EXPECT_EQ(m_doc.GetMate(0)->GetMateCount(), 1);
    // Deleting a member by key is one undoable edit, just as mating it back is.
    EXPECT_EQ(m_doc.GetUndo().GetRecordCount(), records + 1);
    EXPECT_EQ(Names(members), std::vector<std::string>{"Fan Tray"});
    // No member row selected: the whole mate goes.
    (void)members.SetItemState(-1, 0, LVIS_SELECTED);
    // The call above uses index -1, which addresses all rows, and state 0, which clears the
    // selection. Without it a member still selected would be deleted instead of the whole mate.
    ASSERT_TRUE(CHeadlessHost::Click(page, mc::IDC_MATE_DELETE));
    EXPECT_EQ(m_doc.GetMateCount(), 0);
    EXPECT_EQ(List(page, mc::IDC_MATE_ANCHORS).GetItemCount(), 0);
}
} // namespace
