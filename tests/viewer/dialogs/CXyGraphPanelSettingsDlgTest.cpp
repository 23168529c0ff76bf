// "XY-Plot Options" over a real document's XY graph on the headless host: the line style and
// weight written into the graph, the style list's painting, each axis column's own range
// across column switches, "Automatic" clearing one column's end only, OK without a change
// sending no hint, an empty range refused on its page, and the column list without time
// steps or without a plotted variable.
#include "viewer/dialogs/CXyGraphPanelSettingsDlg.h"

#include "tests/viewer/xyplotdata/XyPlotTestSupport.h"

#include "viewer/document/IPlotUpdateReceiver.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CComboBox.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/WindowMessages.h"

#include <functional>
#include <string>
#include <vector>

using namespace xyplot_test;

namespace xy_options_test
{
/// Counts the hints the document sends.
class CHintCounter : public IPlotUpdateReceiver
{
public:
    // Keeps the raw flag words in order of arrival; which of them concern the XY graph is decided
    // later, in XyHints.
    void OnUpdate(IPlotUpdateReceiver*, std::uint32_t hint) override { m_hints.push_back(hint); }
    std::vector<std::uint32_t> m_hints;
};

// Keeps a document with one XY graph and a receiver that records the document's hints, so a test
// sees both what the dialog wrote and how often it announced it. Make comes first in each test,
// because m_graph is null until then. Run clears the record, so XyHints speaks of the latest
// dialog only.
class CXyGraphPanelSettingsDlgTest : public CXyPlotFixture
{
protected:
    void SetUp() override
    {
        CXyPlotFixture::SetUp();
        m_host.Install();
    }
    void TearDown() override
    {
        // If an assertion stopped Make early, the receiver was never added and must not be
        // removed.
        if (m_counted)
            m_doc.RemoveView(&m_hints);
        m_host.Uninstall();
        CXyPlotFixture::TearDown();
    }
    /// A document of the step times with one two-point graph, current.
    void Make(const std::vector<float>& times)
    {
        ASSERT_TRUE(Open(m_doc, LinearModel(times)));
        m_graph = m_doc.GetXyPlotPart().CreateXyPlot(nullptr, nullptr, true);
        ASSERT_NE(m_graph, nullptr);
        // Run passes the document but not the graph, so the new graph has to be the current one
        // for the dialog to edit it.
        ASSERT_EQ(m_doc.GetXyPlotPart().GetCurrentXyPlot(), m_graph);
        // Added last, so the hints of opening the document and creating the graph are not
        // recorded.
        m_doc.AddView(&m_hints);
        m_counted = true;
    }
    /// Runs the dialog on `page` with `script`; the dialog's answer.
    INT_PTR Run(int page, const std::function<void(CXyGraphPanelSettingsDlg&)>& script)
    {
        m_hints.m_hints.clear();
        // Stays -1 if the dialog never delivers an answer, which matches neither IDOK nor
        // IDCANCEL.
        INT_PTR answer = -1;
        // The cast is unchecked and relies on the options dialog being the only modal dialog a
        // script is called for.
        m_host.OnModal([&](CDialog& d) { script(static_cast<CXyGraphPanelSettingsDlg&>(d)); });
        EXPECT_TRUE(RunXyPlotOptions(m_doc, page, nullptr, nullptr, &answer));
        return answer;
    }
    static CString Text(CWnd& page, int id) { return page.GetDlgItemText(id); }
    // A control that is absent or not a combo box gives an empty list, so the caller's comparison
    // fails instead of a null pointer being used.
    static std::vector<std::string> Items(CWnd& page, int id)
    {
        std::vector<std::string> items;
        auto* list = DynamicDowncast<CComboBox>(page.GetDlgItem(id));
        for (int i = 0; list && i < list->GetCount(); ++i)
        {
            CString text;
            list->GetLBText(i, text);
            items.emplace_back(text.GetString());
        }
        return items;
    }
    // Each recorded word adds one if the XY data bit is set, whatever other bits it carries, and
    // nothing otherwise.
    int XyHints() const
    {
        int count = 0;
        for (std::uint32_t hint : m_hints.m_hints)
            count += (hint & CPlot3DDoc::hintXyPlotData) != 0;
        return count;
    }

    CHeadlessHost m_host;
    CPlot3DDoc m_doc;
    CXyPlotSingleGraph* m_graph = nullptr;
    CHintCounter m_hints;
    bool m_counted = false;
};

const char* const kRangeMessage = "Displayed Range Max must be greater than Displayed Range Min.";
} // namespace xy_options_test

using xy_options_test::CHintCounter;
using xy_options_test::CXyGraphPanelSettingsDlgTest;

TEST_F(CXyGraphPanelSettingsDlgTest, LineStyleAndWeightGoIntoTheGraphWithOneHint)
{
    Make({1.0f, 2.0f});
    struct TCase
    {
        int style;
        // An index into the weight list, while width is the line width expected in the graph: item
        // 3 gives 4 and item 6 gives 8.
        int weightItem;
        int width;
    };
    // The weight list skips 7: its seventh item is 8.
    const TCase cases[] = {{3, 3, 4}, {4, 6, 8}, {0, 0, 1}};
    // The cases run on the same graph, and each differs from the one before it, since an OK
    // without a change would send no hint. The last returns to style 0 and width 1, which the
    // dialog opened after the loop expects to find.
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(
            Run(0,
                [&](CXyGraphPanelSettingsDlg& d)
                {
                    CXyGraphStylePage& page = d.GetStylePage();
                    EXPECT_EQ(d.GetAdaptor().GetCurrentPage(), 0);
                    EXPECT_TRUE(
                        CHeadlessHost::Select(page, CXyGraphStylePage::kLineStyle, c.style));
                    EXPECT_TRUE(
                        CHeadlessHost::Select(page, CXyGraphStylePage::kLineWeight, c.weightItem));
                    EXPECT_TRUE(page.GetDlgItem(CXyGraphStylePage::kLineWeight)->IsWindowEnabled());
                    CHeadlessHost::Click(d, IDOK);
                }),
            IDOK);
        EXPECT_EQ(m_graph->GetLineStyle().m_style, c.style);
        EXPECT_EQ(m_graph->GetLineStyle().m_width, c.width);
        // Style and weight both changed, yet the document is told once.
        EXPECT_EQ(XyHints(), 1);
    }
    // The dialog opens with the graph's own style and weight selected.
    Run(0,
        [&](CXyGraphPanelSettingsDlg& d)
        {
            auto* styles = DynamicDowncast<CComboBox>(
                d.GetStylePage().GetDlgItem(CXyGraphStylePage::kLineStyle));
            EXPECT_EQ(styles->GetCount(), 5);
            EXPECT_EQ(styles->GetCurSel(), 0);
            EXPECT_EQ(Text(d.GetStylePage(), CXyGraphStylePage::kLineWeight), "1");
            CHeadlessHost::Click(d, IDCANCEL);
        });
}

TEST_F(CXyGraphPanelSettingsDlgTest, StyleItemsShowTheirDashPatternInAPressedFrameWhenSelected)
{
    Make({1.0f, 2.0f});
    // One count of text-coloured pixels for each style, taken from the unselected item. The corner
    // pair holds style 0's top left pixel, unselected first and selected second.
    std::vector<int> ink(5);
    std::vector<COLORREF> corner(2);
    Run(0,
        [&](CXyGraphPanelSettingsDlg& d)
        {
            for (int style = 0; style < 5; ++style)
                for (const bool selected : {false, true})
                {
                    CDC dc;
                    CBitmap bitmap;
                    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
                    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 100, 16));
                    dc.SelectObject(&bitmap);
                    // Every item starts on the same known background, so the counts depend only on
                    // what the item itself paints.
                    dc.FillSolidRect(CRect(0, 0, 100, 16), RGB(1, 2, 3));
                    DRAWITEMSTRUCT item;
                    item.CtlType = ODT_COMBOBOX;
                    item.CtlID = CXyGraphStylePage::kLineStyle;
                    item.itemID = static_cast<UINT>(style);
                    item.itemState = selected ? ODS_SELECTED : 0;
                    item.pDC = &dc;
                    item.rcItem = CRect(0, 0, 100, 16);
                    // Sends the page the owner-draw message directly, without dropping the list
                    // down. SendMessage returns after the painting, so the pixels can be read at
                    // once.
                    d.GetStylePage().SendMessage(WM_DRAWITEM, CXyGraphStylePage::kLineStyle,
                                                 reinterpret_cast<LPARAM>(&item));
                    int count = 0;
                    // Scans row 8, the middle of the 16 pixel high item, where the sample line
                    // runs.
                    for (int x = 0; x < 100; ++x)
                        count += dc.GetPixel(x, 8) == GetSysColor(COLOR_WINDOWTEXT);
                    // Only the plain item counts for the pattern; the selected one is drawn for
                    // its frame.
                    if (!selected)
                        ink[static_cast<std::size_t>(style)] = count;
                    if (style == 0)
                        corner[selected ? 1 : 0] = dc.GetPixel(0, 0);
                }
            CHeadlessHost::Click(d, IDCANCEL);
        });
    // Solid runs through the frame's inside; each broken style inks less of it.
    EXPECT_GE(ink[0], 90);
    for (int style = 1; style < 5; ++style)
    {
        // The lower bound shows that a pattern is drawn at all, the upper one that it has gaps
        // compared with the solid line.
        EXPECT_GT(ink[static_cast<std::size_t>(style)], 10) << style;
        EXPECT_LT(ink[static_cast<std::size_t>(style)], ink[0]) << style;
    }
    // A selected item's frame is sunken: its corner takes the shadow colour.
    EXPECT_EQ(corner[1], GetSysColor(COLOR_BTNSHADOW));
    // The plain item must have a different corner, or the shadow colour would say nothing about
    // selection.
    EXPECT_NE(corner[0], corner[1]);
}

TEST_F(CXyGraphPanelSettingsDlgTest, EachColumnShowsItsOwnRangeAndCaption)
{
    Make({1.0f, 2.0f, 3.0f});
    CXyAxisScale& horizontal = m_graph->GetAxisScale(false);
    // A user limit belongs to the column that is current when it is set, so the mode is switched
    // before each group of limits. Index 0 is X here.
    horizontal.SetMode(CXyAxisScale::kCoordinate, 0, 0);
    ASSERT_TRUE(horizontal.SetUserMin(false, 0.25, "T"));
    ASSERT_TRUE(horizontal.SetUserMax(false, 0.75, "T"));
    horizontal.SetMode(CXyAxisScale::kTime, 0, 0);
    // Time gets a maximum only, so its minimum has to show as "Automatic" beside 2.5.
    ASSERT_TRUE(horizontal.SetUserMax(false, 2.5, "T"));
    // Going back to X leaves the limits of both columns stored and makes X the column the dialog
    // opens with.
    horizontal.SetMode(CXyAxisScale::kCoordinate, 0, 0);
    struct TCase
    {
        int item;
        const char* caption;
        const char* minimum;
        const char* maximum;
    };
    // Lengths show in millimetres.
    const TCase cases[] = {
        {1, "Scale &Range (mm):", "250", "750"},
        {4, "Scale &Range (sec):", "Automatic", "2.5"},
        {0, "Scale &Range:", "Automatic", "Automatic"},
        {2, "Scale &Range (mm):", "Automatic", "Automatic"},
        {1, "Scale &Range (mm):", "250", "750"},
    };
    EXPECT_EQ(
        Run(1,
            [&](CXyGraphPanelSettingsDlg& d)
            {
                CXyScaleConfigPage& page = d.GetScalePage(false);
                EXPECT_EQ(d.GetAdaptor().GetCurrentPage(), 1);
                EXPECT_EQ(Items(page, CXyScaleConfigPage::kColumn),
                          (std::vector<std::string>{"Point Number", "X", "Y", "Z", "Time",
                                                    "Temperature"}));
                // Visits X, Time, Point Number, Y and X again. The second visit must still show
                // 250 and 750, that is 0.25 and 0.75 times 1000, so looking at other columns loses
                // nothing.
                for (const TCase& c : cases)
                {
                    SCOPED_TRACE(c.item);
                    EXPECT_TRUE(CHeadlessHost::Select(page, CXyScaleConfigPage::kColumn, c.item));
                    EXPECT_EQ(Text(page, CXyScaleConfigPage::kRangeGroup), c.caption);
                    EXPECT_EQ(Text(page, CXyScaleConfigPage::kMinimum), c.minimum);
                    EXPECT_EQ(Text(page, CXyScaleConfigPage::kMaximum), c.maximum);
                }
                // X is the chosen column at this point, and it offers no logarithmic scale.
                EXPECT_FALSE(page.GetDlgItem(CXyScaleConfigPage::kLogarithmic)->IsWindowEnabled());
                CHeadlessHost::Click(d, IDCANCEL);
            }),
        IDCANCEL);
    // Switching columns and cancelling tells the document nothing.
    EXPECT_EQ(XyHints(), 0);
}

TEST_F(CXyGraphPanelSettingsDlgTest, AutomaticClearsTheChosenColumnsEndOnly)
{
    Make({1.0f, 2.0f});
    CXyAxisScale& vertical = m_graph->GetAxisScale(true);
    // Gives another column a minimum of its own, which has to survive the change made to Z below.
    vertical.SetMode(CXyAxisScale::kPointNumber, 0, 0);
    ASSERT_TRUE(vertical.SetUserMin(false, 1.0, "T"));
    vertical.SetMode(CXyAxisScale::kCoordinate, 2, 0);
    ASSERT_TRUE(vertical.SetUserMin(false, 0.5, "T"));
    ASSERT_TRUE(vertical.SetUserMax(false, 2.0, "T"));
    EXPECT_EQ(Run(2,
                  [&](CXyGraphPanelSettingsDlg& d)
                  {
                      CXyScaleConfigPage& page = d.GetScalePage(true);
                      EXPECT_EQ(Text(page, CXyScaleConfigPage::kMinimum), "500");
                      // Item 0 of the list is "Automatic"; choosing it drops the 500 shown before.
                      EXPECT_TRUE(CHeadlessHost::Select(page, CXyScaleConfigPage::kMinimum, 0));
                      // Typed in millimetres, so 1500 arrives in the scale as 1.5 and replaces the
                      // 2.0 set above.
                      EXPECT_TRUE(CHeadlessHost::Type(page, CXyScaleConfigPage::kMaximum, "1500"));
                      CHeadlessHost::Click(d, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(vertical.GetType(), CXyAxisScale::kCoordinate);
    EXPECT_EQ(vertical.GetIndex(), 2);
    // Limits are stored under a key for each column. The entry for Z is gone and the one for the
    // point number remains.
    EXPECT_EQ(vertical.GetUserMins(), (CXyAxisScale::TLimits{{"#Number", 1.0}}));
    EXPECT_EQ(vertical.GetUserMaxs(), (CXyAxisScale::TLimits{{"#Z", 1.5}}));
    EXPECT_EQ(XyHints(), 1);
    // The page shown last is where the next dialog opens.
    EXPECT_EQ(CXyGraphPanelSettingsDlg::GetFirstPage(), 2);
}

TEST_F(CXyGraphPanelSettingsDlgTest, OkWithoutAChangeSendsNoHint)
{
    Make({1.0f, 2.0f});
    m_graph->GetAxisScale(false).SetMode(CXyAxisScale::kCoordinate, 1, 0);
    ASSERT_TRUE(m_graph->GetAxisScale(false).SetUserMin(false, 0.125, "T"));
    // Whole copies are compared afterwards, so a change to any part that takes part in equality
    // shows up, not just the minimum set above.
    const CXyAxisScale before = m_graph->GetAxisScale(false);
    const CXyLineStyle line = m_graph->GetLineStyle();
    // Opens on each page in turn, because a page that has been shown could write its fields back
    // on OK.
    for (int page = 0; page < 3; ++page)
    {
        SCOPED_TRACE(page);
        EXPECT_EQ(Run(page, [&](CXyGraphPanelSettingsDlg& d) { CHeadlessHost::Click(d, IDOK); }),
                  IDOK);
        EXPECT_EQ(XyHints(), 0);
        EXPECT_EQ(m_graph->GetAxisScale(false), before);
        EXPECT_EQ(m_graph->GetLineStyle(), line);
    }
}

TEST_F(CXyGraphPanelSettingsDlgTest, AnEmptyRangeIsRefusedOnItsPageWithTheFocusOnTheMaximum)
{
    Make({1.0f, 2.0f});
    struct TCase
    {
        const char* minimum;
        const char* maximum;
    };
    // Equal ends and reversed ends are both refused: 300 to 300 has no extent, and 400 to 300 runs
    // backwards.
    const TCase cases[] = {{"300", "300"}, {"400", "300"}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.minimum);
        // The boxes of the case before would otherwise be counted in this one.
        m_host.ClearMessageBoxes();
        EXPECT_EQ(
            Run(0,
                [&](CXyGraphPanelSettingsDlg& d)
                {
                    CXyScaleConfigPage& page = d.GetScalePage(true);
                    EXPECT_TRUE(CHeadlessHost::Select(page, CXyScaleConfigPage::kColumn, 1));
                    EXPECT_TRUE(CHeadlessHost::Type(page, CXyScaleConfigPage::kMinimum, c.minimum));
                    EXPECT_TRUE(CHeadlessHost::Type(page, CXyScaleConfigPage::kMaximum, c.maximum));
                    CHeadlessHost::Click(d, IDOK);
                    // The window still exists after OK, which is how the refusal shows.
                    ASSERT_NE(d.GetSafeHwnd(), nullptr);
                    EXPECT_EQ(d.GetAdaptor().GetCurrentPage(), 2);
                    const CWnd* focus = CWnd::GetFocus();
                    ASSERT_NE(focus, nullptr);
                    EXPECT_EQ(focus->GetDlgCtrlID(), CXyScaleConfigPage::kMaximum);
                    // Both scale pages use the same control ids, so the parent tells which page's
                    // maximum has the focus.
                    EXPECT_EQ(focus->GetParent(), &page);
                    // OK did not close the dialog, so the script has to end it here.
                    CHeadlessHost::Click(d, IDCANCEL);
                }),
            IDCANCEL);
        ASSERT_EQ(m_host.GetMessageBoxes().size(), 1u);
        EXPECT_STREQ(m_host.GetMessageBoxes()[0].text.GetString(), xy_options_test::kRangeMessage);
        // The column X was chosen before the refusal, but the graph keeps its variable column and
        // gains no limits.
        EXPECT_EQ(m_graph->GetAxisScale(true).GetType(), CXyAxisScale::kVariable);
        EXPECT_TRUE(m_graph->GetAxisScale(true).GetUserMins().empty());
        EXPECT_EQ(XyHints(), 0);
    }
}

TEST_F(CXyGraphPanelSettingsDlgTest, ColumnListFollowsTheStepsAndTheVariable)
{
    // One step offers no time column; "Variable" then is item 4 and column type 3.
    Make({1.0f});
    m_graph->GetAxisScale(false).SetMode(CXyAxisScale::kVariable, 0, 0);
    Run(1,
        [&](CXyGraphPanelSettingsDlg& d)
        {
            CXyScaleConfigPage& page = d.GetScalePage(false);
            EXPECT_EQ(Items(page, CXyScaleConfigPage::kColumn),
                      (std::vector<std::string>{"Point Number", "X", "Y", "Z", "Temperature"}));
            EXPECT_EQ(Text(page, CXyScaleConfigPage::kColumn), "Temperature");
            // The column's key is the variable's name "T", not the caption "Temperature" that the
            // list shows.
            EXPECT_EQ(page.GetColumnKey(), "T");
            EXPECT_TRUE(CHeadlessHost::Select(page, CXyScaleConfigPage::kColumn, 3));
            CHeadlessHost::Click(d, IDOK);
        });
    // Item 3 is Z: the three axes start at item 1, so the index is 3 - 1 = 2.
    EXPECT_EQ(m_graph->GetAxisScale(false).GetType(), CXyAxisScale::kCoordinate);
    EXPECT_EQ(m_graph->GetAxisScale(false).GetIndex(), 2);

    // A graph without a plotted variable: no variable column, and its scale is kept.
    m_graph->GetAxisScale(true).SetMode(CXyAxisScale::kVariable, 0, 0);
    ASSERT_TRUE(m_graph->SetVariable(nullptr));
    EXPECT_EQ(Run(2,
                  [&](CXyGraphPanelSettingsDlg& d)
                  {
                      CXyScaleConfigPage& page = d.GetScalePage(true);
                      EXPECT_EQ(Items(page, CXyScaleConfigPage::kColumn),
                                (std::vector<std::string>{"Point Number", "X", "Y", "Z"}));
                      EXPECT_EQ(Text(page, CXyScaleConfigPage::kRangeGroup), "Scale &Range:");
                      // OK finds no entry in the list for the graph's variable column and must
                      // leave the scale alone instead of writing another column into it.
                      CHeadlessHost::Click(d, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(m_graph->GetAxisScale(true).GetType(), CXyAxisScale::kVariable);
}

// Checks the two static mappings without a dialog: list index to column type and axis, and back.
TEST(CXyScaleConfigPageColumns, IndexAndColumnMapBothWays)
{
    struct TCase
    {
        bool time;
        bool variable;
        int index;
        int type;
        int axis;
    };
    // With everything offered, 0 is the point number, 1 to 3 are the axes, 4 is time and 5 the
    // variable. Without time the variable moves up to 4, and index 5 is then past the end. A type
    // of -1 marks an index that has no column, and axis is 0 for columns that are not coordinates.
    const TCase cases[] = {
        {true, true, 0, 0, 0},   {true, true, 1, 1, 0},   {true, true, 3, 1, 2},
        {true, true, 4, 2, 0},   {true, true, 5, 3, 0},   {false, true, 4, 3, 0},
        {false, true, 5, -1, 0}, {true, false, 5, -1, 0}, {false, false, 4, -1, 0},
        {true, true, -1, -1, 0}, {true, false, 4, 2, 0},  {false, false, 3, 1, 2},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.time << c.variable << " " << c.index);
        int type = -1;
        int axis = -1;
        const bool known =
            CXyScaleConfigPage::ColumnOfIndex(c.index, c.time, c.variable, type, axis);
        // For an unknown index only the false result counts; the two outputs are not looked at.
        EXPECT_EQ(known, c.type >= 0);
        if (!known)
            continue;
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(axis, c.axis);
        // Mapping the column back under the same two flags must give the index it came from.
        EXPECT_EQ(CXyScaleConfigPage::IndexOfColumn(type, axis, c.time, c.variable), c.index);
    }
    // A column the list does not offer has no entry.
    EXPECT_EQ(CXyScaleConfigPage::IndexOfColumn(CXyAxisScale::kTime, 0, false, true), -1);
    EXPECT_EQ(CXyScaleConfigPage::IndexOfColumn(CXyAxisScale::kVariable, 0, true, false), -1);
}
