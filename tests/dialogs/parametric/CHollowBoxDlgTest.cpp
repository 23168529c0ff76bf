// The hollow box's dialog on an inserted box: the wall pages enabled by the radio buttons, the
// wall check boxes and the kinds; the thickness checks at and across the box size; switching
// modes keeping the stored wall kinds; Apply and OK as one undo step; Cancel after Apply.
#include "dialogs/parametric/CHollowBoxDlg.h"

#include "tests/dialogs/parametric/ParametricDialogTestSupport.h"

#include "dialogs/parametric/HollowBoxPanels.h"

#include "model/shapes/CCompGeom.h"
#include "objects/parametric/CHollowBoxLayout.h"
#include "objects/parametric/CHollowBoxObj.h"

#include "model/shapes/CCompGeom.h"

#include <gtest/gtest.h>

namespace
{
using HollowDlg = CHollowBoxDlg;
using HollowPage = CHollowBoxPanel;
using HollowSizePage = CPropPanelHollowBoxBase;

// Positions in the kind list of a wall page, as SelectKind passes them on. They depend on the
// order of that list: a kind inserted above them shifts both.
constexpr int kHollowPlateIndex = 3;
constexpr int kHollowGaugeIndex = 6;

// Each test gets a newly inserted box with all six walls. Box() looks it up by m_name on every
// call, so after a rename in the dialog it finds nothing until the old name is back.
class CHollowBoxDlgTest : public CParametricDialogTest
{
protected:
    void SetUp() override
    {
        CParametricDialogTest::SetUp();
        CParametricObj* object = Insert(32837);
        ASSERT_NE(object, nullptr);
        m_name = object->GetName().str();
    }
    CHollowBoxObj& Box() const { return *dynamic_cast<CHollowBoxObj*>(Interior(m_name.c_str())); }
    CHollowBoxLayout& Layout() const { return *Box().GetHollowBoxLayout(); }

    /// Shows the page and acts on its control: a click without text, else typing.
    static void Act(HollowDlg& dialog, int page, int id, const char* text = nullptr)
    {
        // The page is brought to the front first, as a user would do, so the control acted on
        // belongs to the page shown.
        dialog.GetAdaptor().SelectPage(page);
        CWnd& panel = dialog.GetPage(page);
        // The ASSERT macros return from this helper alone, which is why it returns void. The
        // calling test goes on after a failure here, though it is marked as failed.
        if (!text)
            ASSERT_TRUE(CHeadlessHost::Click(panel, id));
        else
            ASSERT_TRUE(CHeadlessHost::Type(panel, id, text));
    }
    static void SelectKind(HollowDlg& dialog, int page, int index)
    {
        dialog.GetAdaptor().SelectPage(page);
        ASSERT_TRUE(CHeadlessHost::Select(dialog.GetPage(page), HollowPage::IDC_KIND, index));
    }
    static bool WallEnabled(HollowDlg& dialog, int page)
    {
        // The kind list stands for the whole wall page: the tests take its state as the sign that
        // the wall can be edited.
        return Enabled(dialog.GetPage(page), HollowPage::IDC_KIND);
    }
    static bool ThicknessEnabled(HollowDlg& dialog, int page)
    {
        // Asked apart from the kind, since some kinds have no thickness and disable this edit on a
        // page that is otherwise enabled.
        return Enabled(dialog.GetPage(page), HollowPage::IDC_THICKNESS);
    }

    std::string m_name;
};
} // namespace

TEST_F(CHollowBoxDlgTest, RadioWallAndKindRulesEnableThePages)
{
    HollowDlg* dialog = Open<HollowDlg>();
    ASSERT_NE(dialog, nullptr);
    // Page 0 holds the size and the common wall; pages 1 to 6 hold one wall each.
    EXPECT_EQ(dialog->GetAdaptor().GetPageCount(), 7);
    // All Sides the Same: the Size page edits the walls.
    EXPECT_TRUE(WallEnabled(*dialog, 0));
    for (int page = 1; page <= 6; ++page)
        EXPECT_FALSE(WallEnabled(*dialog, page)) << page;

    // The check boxes count from 0 and the wall pages from 1, so IDC_WALL_FIRST + 1 is the wall on
    // page 2. The click unticks it.
    Act(*dialog, 0, HollowSizePage::IDC_WALL_FIRST + 1);
    EXPECT_FALSE(WallEnabled(*dialog, 2)) << "with one common wall the check box alone changes";
    Act(*dialog, 0, HollowSizePage::IDC_CUSTOM);
    EXPECT_FALSE(WallEnabled(*dialog, 0));
    // The wall unticked before the switch to custom sides stays out: page 2 remains disabled while
    // the other five open.
    for (int page = 1; page <= 6; ++page)
        EXPECT_EQ(WallEnabled(*dialog, page), page != 2) << page;
    // A second click ticks the wall again, which is enough to open its page.
    Act(*dialog, 0, HollowSizePage::IDC_WALL_FIRST + 1);
    EXPECT_TRUE(WallEnabled(*dialog, 2));

    // A planar kind without a thickness disables the thickness; a plate keeps it.
    SelectKind(*dialog, 3, kHollowGaugeIndex);
    EXPECT_FALSE(ThicknessEnabled(*dialog, 3));
    SelectKind(*dialog, 3, kHollowPlateIndex);
    EXPECT_TRUE(ThicknessEnabled(*dialog, 3));
    // The kind without a thickness is chosen again, so that the edit is disabled when the radio
    // buttons are used below.
    SelectKind(*dialog, 3, kHollowGaugeIndex);
    // The radio rules set the page alike again, whatever its kind.
    Act(*dialog, 0, HollowSizePage::IDC_SAME);
    Act(*dialog, 0, HollowSizePage::IDC_CUSTOM);
    EXPECT_TRUE(ThicknessEnabled(*dialog, 3));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
}

TEST_F(CHollowBoxDlgTest, ThicknessChecksFollowTheModeAndTheBox)
{
    struct Edit
    {
        int page;
        int id;
        const char* text;
    };
    struct Case
    {
        const char* what;
        // Done in this order, which matters: an edit can be typed into only while the choices made
        // so far leave it enabled.
        std::vector<Edit> edits;
        /// Empty: accepted.
        std::string message;
        // The page shown and the control with the focus after a refusal. Accepted cases do not use
        // them and hold 0.
        int page;
        int focus;
    };
    // The thickness limit is strict: with dy = 0.05 a wall of 0.05 is refused and 0.0499 passes.
    // In the first custom case the common thickness 5 is typed before the switch, because custom
    // sides lock it; it exceeds the box, yet the message is about the y wall at 0.02. In the last
    // case the wall's thickness is typed first as well, since unticking the wall locks its page.
    const Case cases[] = {
        {"common thickness at the smallest size",
         {{0, HollowSizePage::IDC_SIZE_Y, "0.05"}, {0, HollowPage::IDC_THICKNESS, "0.05"}},
         Expected(kLess, 0.05),
         0,
         HollowPage::IDC_THICKNESS},
        {"common thickness just below it",
         {{0, HollowSizePage::IDC_SIZE_Y, "0.05"}, {0, HollowPage::IDC_THICKNESS, "0.0499"}},
         "",
         0,
         0},
        {"size 0",
         {{0, HollowSizePage::IDC_SIZE_Z, "0"}},
         Expected(kGreater, 0),
         0,
         HollowSizePage::IDC_SIZE_Z},
        {"common thickness 0",
         {{0, HollowPage::IDC_THICKNESS, "0"}},
         Expected(kGreater, 0),
         0,
         HollowPage::IDC_THICKNESS},
        // Custom sides: the common thickness is not checked, the walls against their axis.
        {"custom: a y wall at dy",
         {{0, HollowPage::IDC_THICKNESS, "5"},
          {0, HollowSizePage::IDC_CUSTOM, nullptr},
          {0, HollowSizePage::IDC_SIZE_Y, "0.02"},
          {4, HollowPage::IDC_THICKNESS, "0.02"}},
         Expected(kLess, 0.02),
         4,
         HollowPage::IDC_THICKNESS},
        {"custom: an x wall at dy is within dx",
         {{0, HollowSizePage::IDC_CUSTOM, nullptr},
          {0, HollowSizePage::IDC_SIZE_Y, "0.02"},
          {2, HollowPage::IDC_THICKNESS, "0.02"}},
         "",
         0,
         0},
        {"custom: an unchecked wall is not checked",
         {{0, HollowSizePage::IDC_CUSTOM, nullptr},
          {2, HollowPage::IDC_THICKNESS, "1"},
          {0, HollowSizePage::IDC_WALL_FIRST + 1, nullptr}},
         "",
         0,
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_host.ClearMessageBoxes();
        // A copy made before the dialog opens, compared after either the undo or the cancel.
        const CHollowBoxLayout saved(Layout());
        HollowDlg* dialog = Open<HollowDlg>();
        ASSERT_NE(dialog, nullptr);
        for (const Edit& edit : c.edits)
            Act(*dialog, edit.page, edit.id, edit.text);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        if (c.message.empty())
        {
            EXPECT_TRUE(Messages().empty()) << LastMessage();
            EXPECT_EQ(doc.GetEditDialog(), nullptr);
            // OK was accepted, so the change is in the document. Undoing it checks the restore and
            // gives the next case the same box.
            doc.GetUndo().OnEditUndo();
            EXPECT_TRUE(Layout().IsEqual(saved));
            continue;
        }
        EXPECT_EQ(LastMessage(), c.message);
        // The refusal must lead the user to the wrong value: its page is shown and its edit has
        // the focus.
        EXPECT_EQ(dialog->GetAdaptor().GetCurrentPage(), c.page);
        EXPECT_EQ(CWnd::GetFocus(), dialog->GetPage(c.page).GetDlgItem(c.focus));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
        EXPECT_TRUE(Layout().IsEqual(saved));
    }
}

TEST_F(CHollowBoxDlgTest, SwitchingModesKeepsTheStoredWallKinds)
{
    HollowDlg* dialog = Open<HollowDlg>();
    ASSERT_NE(dialog, nullptr);
    Act(*dialog, 0, HollowSizePage::IDC_CUSTOM);
    SelectKind(*dialog, 1, kHollowPlateIndex);
    Act(*dialog, 1, HollowPage::IDC_THICKNESS, "0.004");
    // Apply stores the custom walls while the dialog stays open, so the switch back below starts
    // from stored kinds.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    EXPECT_EQ(Layout().SameWalls, 0);
    // One part for each of the six walls.
    EXPECT_EQ(Box().GetGeneratedCount(), 6);
    // The first wall is now a plate, which is built as a flat rectangle; the last check of this
    // test sees it turn into a solid box.
    EXPECT_EQ(GeomCodeOf(Box().GetChild(0)), GEOM_RECT);

    Act(*dialog, 0, HollowSizePage::IDC_SAME);
    EXPECT_FALSE(WallEnabled(*dialog, 1));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(Layout().SameWalls, 1);
    // The common wall is used for building, but wall 0 keeps its own kind and the typed 0.004 for
    // the next time custom sides are chosen.
    EXPECT_EQ(Layout().WallProps[0]->GetTypeCode(), 3);
    EXPECT_DOUBLE_EQ(Layout().WallThickness[0], 0.004);
    EXPECT_EQ(GeomCodeOf(Box().GetChild(0)), GEOM_BOX);
}

TEST_F(CHollowBoxDlgTest, ApplyAndOkAreOneUndoStepAndCancelRestores)
{
    const std::string original = m_name;
    // Counted before the dialog opens, so that a record added at any point of the editing shows
    // up.
    const int records = doc.GetUndo().GetRecordCount();
    HollowDlg* dialog = Open<HollowDlg>();
    ASSERT_NE(dialog, nullptr);
    Act(*dialog, 0, HollowSizePage::IDC_WALL_FIRST + 1);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    // One wall unticked leaves five of the six parts.
    EXPECT_EQ(Box().GetGeneratedCount(), 5);
    Act(*dialog, 0, HollowSizePage::IDC_SIZE_X, "0.2");
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_DOUBLE_EQ(Layout().Size.x, 0.2);
    // Apply and the later OK together add a single record.
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    doc.GetUndo().OnEditUndo();
    // 63 is 111111 in binary, one bit for each wall: the undo brings back the wall removed at
    // Apply along with the size set at OK.
    EXPECT_EQ(Layout().Walls, 63);
    EXPECT_EQ(Box().GetGeneratedCount(), 6);

    // Taken after the undo, so the second half starts from the box as it was inserted.
    const CHollowBoxLayout saved(Layout());
    dialog = Open<HollowDlg>();
    ASSERT_NE(dialog, nullptr);
    Act(*dialog, 0, HollowSizePage::IDC_NAME, "Case");
    Act(*dialog, 0, HollowSizePage::IDC_WALL_FIRST + 5);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    // Apply has already renamed the box, so the old name finds nothing.
    EXPECT_EQ(Interior(original.c_str()), nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    EXPECT_TRUE(Layout().IsEqual(saved));
    // Box() still looks for the original name, so reaching the box here also shows that Cancel has
    // restored the name, besides the sixth wall.
    EXPECT_EQ(Box().GetGeneratedCount(), 6);
}
