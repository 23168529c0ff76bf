// Tests of the XY plot table in a headless window over a real document: rows and their
// editability, edits and refused edits, Tab past the last column, sorting by a heading's
// double clicks, copying with the time column hidden and shown, pasting that adds and replaces
// points with each refusal and its message, a large paste, and user points moved by their row
// headings.
#include "viewer/views/xyplot/CXyPlotViewTable.h"

#include "viewer/views/xyplot/CXyPlotViewPlot.h"
#include "viewer/views/xyplot/CXyTableGrid.h"

#include "viewer/dialogs/CXyGraphPanelSettingsDlg.h"
#include "viewer/dialogs/CXyPlotIntermediateDlg.h"

#include "tests/viewer/xyplotdata/XyPlotTestSupport.h"

#include "viewer/settings/CViewLayout.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/ScreenResolution.h"

#include "platform/paint/CBitmap.h"
#include "ui/ResourceBitmaps.h"

#include <string>

using namespace xyplot_test;

namespace xy_table_test
{
constexpr UINT kTableParentTemplate = 64437;

/// The headless host with a screen of a chosen resolution.
class CScreenHost : public CHeadlessHost
{
public:
    /// What the host answers for the screen's pixels per inch; -1 the headless answer.
    int m_dpi = -1;
    int GetSystemMetric(int index) override
    {
        return index == SM_LOGPIXELSX && m_dpi >= 0 ? m_dpi : CHeadlessHost::GetSystemMetric(index);
    }
};

class CXyPlotViewTableTest : public CXyPlotFixture
{
protected:
    static void SetUpTestSuite()
    {
        CXyPlotFixture::SetUpTestSuite();
        CDialogTemplate::Register(CDialogTemplate::Parse(
            R"({"id": )" + std::to_string(kTableParentTemplate) + R"(, "controls": []})",
            "xy-table-parent"));
    }
    void SetUp() override
    {
        CXyPlotFixture::SetUp();
        m_host.Install();
        ASSERT_TRUE(m_parent.Create(kTableParentTemplate));
    }
    void TearDown() override
    {
        if (m_view)
            m_view->DestroyWindow();
        m_view.reset();
        m_parent.DestroyWindow();
        m_host.Uninstall();
        CXyPlotFixture::TearDown();
    }
    /// A document of the step times, a graph of points along x at y 1, z 1.5 (times 1, 1.25,
    /// ...), `k` intermediate samples per segment, and the table over it.
    void Make(const std::vector<float>& times, const std::vector<double>& xs, int k)
    {
        ASSERT_TRUE(Open(m_doc, LinearModel(times)));
        m_graph = m_doc.GetXyPlotPart().CreateXyPlot(nullptr, nullptr, true);
        ASSERT_NE(m_graph, nullptr);
        std::vector<CXyPlotSingleGraph::TPointData> points;
        for (std::size_t i = 0; i < xs.size(); ++i)
            points.push_back({{xs[i], 1.0, 1.5},
                              times.size() > 1 ? 1.0 + 0.25 * static_cast<double>(i) : 1.0,
                              CString(("P" + std::to_string(i)).c_str())});
        bool clamped = false;
        ASSERT_TRUE(m_graph->ReplacePoints(points, clamped));
        m_graph->SetIntermediateCount(k);
        m_view = std::make_unique<CXyPlotViewTable>(m_doc);
        ASSERT_TRUE(m_view->CreateView(&m_parent, CRect(0, 0, 600, 400), 2));
        m_view->OnUpdate(nullptr, CPlot3DDoc::hintDocument);
        m_view->RefreshTable();
        ASSERT_EQ(m_view->GetShownGraph(), m_graph);
    }
    CXyTableGrid& Grid() { return *m_view->GetGrid(); }
    /// Makes a cell current with no range selected.
    void Go(int column, int row)
    {
        Grid().ClearSelections();
        ASSERT_TRUE(Grid().GotoTableCell(column, row));
    }
    /// The points' x against `expected` (lengths pass through millimetres).
    void ExpectXs(const std::vector<double>& expected) const
    {
        const std::vector<double> xs = Xs();
        ASSERT_EQ(xs.size(), expected.size());
        for (std::size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i], expected[i], 1e-12) << "point " << i;
    }
    std::vector<double> Xs() const
    {
        std::vector<double> xs;
        for (int p = 0; p < m_graph->GetPointCount(); ++p)
            xs.push_back(m_graph->GetPoint(p)->GetPosition()[0]);
        return xs;
    }
    /// The texts of the message boxes shown since the last call.
    std::vector<std::string> Boxes()
    {
        std::vector<std::string> texts;
        for (const auto& box : m_host.GetMessageBoxes())
            texts.emplace_back(static_cast<const char*>(box.text));
        m_host.ClearMessageBoxes();
        return texts;
    }

    CScreenHost m_host;
    CDialog m_parent;
    CPlot3DDoc m_doc;
    CXyPlotSingleGraph* m_graph = nullptr;
    std::unique_ptr<CXyPlotViewTable> m_view;
};

const char* const kShapeMessage =
    "Cannot Paste because the Copy area and Paste area are different in size and shape.";
const char* const kSortedMessage =
    "Cannot Paste into sorted tables. Make sure that the table is unsorted and try again.";
} // namespace xy_table_test

using xy_table_test::CXyPlotViewTableTest;
using xy_table_test::kShapeMessage;
using xy_table_test::kSortedMessage;

TEST_F(CXyPlotViewTableTest, RowsShowEverySampleAndOnlyUserPointsAreEditable)
{
    Make({1.0f, 2.0f}, {0.0, 0.5, 1.0}, 2);
    ASSERT_EQ(m_view->GetRowCount(), 7);
    EXPECT_EQ(Grid().GetNumberRows(), 7);
    EXPECT_EQ(m_view->GetCellText(CXyPlotViewTable::kNumberColumn, 4), "5");
    // Lengths show in the display unit, millimetres.
    EXPECT_EQ(m_view->GetCellText(0, 3), "500");
    EXPECT_EQ(m_view->GetCellText(CXyPlotViewTable::kLabelColumn, 3),
              m_graph->GetPoint(1)->GetName());
    EXPECT_EQ(m_view->GetCellText(CXyPlotViewTable::kLabelColumn, 4), "");
    for (int row = 0; row < 7; ++row)
    {
        const bool user = row % 3 == 0;
        for (int column = 0; column < CXyPlotViewTable::kColumnCount; ++column)
        {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            Go(column, row);
            EXPECT_EQ(m_view->IsCellEditable(), user && column != CXyPlotViewTable::kValueColumn);
            const CCellLook* look = Grid().GetCellLook(column + CXyTableGrid::kHeadingColumns, row);
            const bool grey = look && look->hasTextColor && look->textColor == RGB(127, 127, 127);
            EXPECT_EQ(grey, !user);
        }
    }
    // The value column's heading names the variable; the others the length unit.
    EXPECT_EQ(Grid().GetPeer()->GetColumn(2).text, "X (mm)");
}

// With the four marker pictures stored, each row's marker is its picture (user or
// intermediate, selected or not) with no text; selecting another sample puts the old row's
// unselected picture back. A missing picture leaves the text markers.
TEST_F(CXyPlotViewTableTest, RowMarkersArePicturesWhenAllFourAreStored)
{
    const UINT ids[] = {CXyPlotViewTable::kUserPointBitmap, CXyPlotViewTable::kIntermediateBitmap,
                        CXyPlotViewTable::kSelectedUserPointBitmap,
                        CXyPlotViewTable::kSelectedIntermediateBitmap};
    struct TForget
    {
        const UINT* ids;
        ~TForget()
        {
            for (int i = 0; i < 4; ++i)
                AddResourceBitmap(ids[i], CBitmap());
        }
    } forget{ids};
    // Each picture a square of its own colour on magenta.
    for (int i = 0; i < 4; ++i)
    {
        CBitmap picture;
        ASSERT_TRUE(picture.CreateCompatibleBitmap(nullptr, 16, 16));
        for (int y = 0; y < 16; ++y)
        {
            std::vector<std::uint32_t> row(16, 0xFF00FFu);
            for (int x = 4; x < 12; ++x)
                row[static_cast<std::size_t>(x)] = 0x102030u * static_cast<std::uint32_t>(i + 1);
            picture.WriteRowRgb(y, row.data(), nullptr);
        }
        AddResourceBitmap(ids[i], picture);
    }
    Make({1.0f, 2.0f}, {0.0, 0.5, 1.0}, 1);
    const auto pictureOf = [this](int row)
    {
        const CImageList* images = nullptr;
        int image = -1;
        if (!Grid().GetCellPicture(CXyPlotViewTable::kMarkerColumn + CXyTableGrid::kHeadingColumns,
                                   row, &images, &image) ||
            !images)
            return -1;
        // The picture's middle pixel tells which one it is.
        const std::uint32_t middle = images->GetImage(image).pixels[8 * 16 + 8] & 0xFFFFFFu;
        EXPECT_EQ(images->GetImage(image).pixels[0], 0u) << "magenta stays clear";
        return static_cast<int>(middle / 0x102030u) - 1;
    };
    EXPECT_EQ(pictureOf(0), 0);
    EXPECT_EQ(pictureOf(1), 1);
    EXPECT_EQ(m_view->GetCellText(CXyPlotViewTable::kMarkerColumn, 0), "");
    m_view->SelectRow(2, false);
    EXPECT_EQ(pictureOf(2), 2);
    m_view->SelectRow(3, false);
    EXPECT_EQ(pictureOf(2), 0);
    EXPECT_EQ(pictureOf(3), 3);

    // Without the last picture the markers are text again.
    m_view->DestroyWindow();
    AddResourceBitmap(ids[3], CBitmap());
    m_view = std::make_unique<CXyPlotViewTable>(m_doc);
    ASSERT_TRUE(m_view->CreateView(&m_parent, CRect(0, 0, 600, 400), 2));
    m_view->OnUpdate(nullptr, CPlot3DDoc::hintDocument);
    m_view->RefreshTable();
    EXPECT_EQ(pictureOf(0), -1);
    EXPECT_EQ(m_view->GetCellText(CXyPlotViewTable::kMarkerColumn, 0), "o");
}

TEST_F(CXyPlotViewTableTest, EditsChangeThePointOrPutTheOldTextBack)
{
    Make({1.0f, 2.0f}, {0.0, 0.5, 1.0}, 2);
    struct TCase
    {
        int column;
        const char* text;
        bool changes;
        const char* shown;
    };
    const TCase cases[] = {
        {0, " 250\t", true, " 250\t"}, {0, "abc", false, "250"},
        {0, "250x", false, "250"},     {1, "1500", true, "1500"},
        {3, "1.75", true, "1.75"},     {CXyPlotViewTable::kLabelColumn, "Inlet", true, "Inlet"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        m_view->RefreshTable();
        Go(c.column, 3);
        const CXyPlotPoint before(*m_graph->GetPoint(1));
        m_view->OnEditComplete(kEditEndEnter, c.text, 0, VK_RETURN);
        EXPECT_EQ(m_view->GetCellText(c.column, 3), c.shown);
        const CXyPlotPoint* after = m_graph->GetPoint(1);
        EXPECT_EQ(!(after->GetPosition() == before.GetPosition()) ||
                      after->GetTime() != before.GetTime() || after->GetName() != before.GetName(),
                  c.changes);
    }
    const CXyPlotPoint* point = m_graph->GetPoint(1);
    EXPECT_NEAR(point->GetPosition()[0], 0.25, 1e-12);
    EXPECT_NEAR(point->GetPosition()[1], 1.5, 1e-12);
    EXPECT_DOUBLE_EQ(point->GetTime(), 1.75);
    EXPECT_EQ(point->GetName(), "Inlet");
    // Esc changes nothing.
    Go(0, 0);
    m_view->OnEditComplete(kEditEndEscape, "500", 0, VK_ESCAPE);
    EXPECT_DOUBLE_EQ(m_graph->GetPoint(0)->GetPosition()[0], 0.0);
}

TEST_F(CXyPlotViewTableTest, UpAndDownStepOverIntermediateRowsAndTabPastTheEndAddsAPoint)
{
    Make({1.0f, 2.0f}, {0.0, 0.5, 1.0}, 2);
    Go(0, 3);
    m_view->OnEditComplete(kEditEndTab, "500", 0, VK_UP);
    EXPECT_EQ(Grid().GetCurrentRow(), 0);
    EXPECT_EQ(m_view->GetSelectedSample(), 0);
    m_view->OnEditComplete(kEditEndTab, "0", 0, VK_DOWN);
    EXPECT_EQ(Grid().GetCurrentRow(), 3);
    EXPECT_EQ(m_view->GetSelectedSample(), 3);
    // Tab moves over the value column; past the label a copy of the point follows it.
    Go(3, 3);
    m_view->OnEditComplete(kEditEndTab, "1.25", 0, VK_TAB);
    EXPECT_EQ(Grid().GetCurrentColumn(), CXyPlotViewTable::kLabelColumn);
    EXPECT_EQ(m_graph->GetPointCount(), 3);
    m_view->OnEditComplete(kEditEndTab, m_graph->GetPoint(1)->GetName(), 0, VK_TAB);
    ASSERT_EQ(m_graph->GetPointCount(), 4);
    ExpectXs({0.0, 0.5, 0.5, 1.0});
    EXPECT_DOUBLE_EQ(m_graph->GetPoint(2)->GetTime(), 1.25);
    EXPECT_EQ(m_doc.GetCurrentObject(), m_graph->GetPoint(2));
}

TEST_F(CXyPlotViewTableTest, HeadingDoubleClicksSortAndTheThirdRestoresTheOrder)
{
    Make({1.0f, 2.0f}, {0.75, 0.0, 1.0, 0.25}, 0);
    auto order = [this]
    {
        std::vector<int> samples;
        for (int row = 0; row < m_view->GetRowCount(); ++row)
            samples.push_back(m_view->GetRowSample(row));
        return samples;
    };
    m_view->OnHeadingDoubleClick(CXyPlotViewTable::kLabelColumn);
    EXPECT_EQ(m_view->GetSortOrder(), CXyPlotViewTable::kUnsorted);
    struct TStep
    {
        int column;
        std::vector<int> rows;
        const char* heading;
    };
    const TStep steps[] = {
        {0, {1, 3, 0, 2}, "[v] X (mm)"},
        {0, {2, 0, 3, 1}, "[^] X (mm)"},
        {0, {0, 1, 2, 3}, "X (mm)"},
        // The points' later times outweigh their x in the value.
        {CXyPlotViewTable::kValueColumn, {0, 1, 2, 3}, nullptr},
        {CXyPlotViewTable::kValueColumn, {3, 2, 1, 0}, nullptr},
        {3, {0, 1, 2, 3}, "[v] Time (sec)"},
        {3, {3, 2, 1, 0}, "[^] Time (sec)"},
    };
    for (const TStep& s : steps)
    {
        SCOPED_TRACE(s.column);
        m_view->OnHeadingDoubleClick(s.column);
        EXPECT_EQ(order(), s.rows);
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(m_view->GetSampleRow(s.rows[static_cast<std::size_t>(row)]), row);
        if (s.heading)
        {
            EXPECT_EQ(Grid().GetPeer()->GetColumn(s.column + 2).text, s.heading);
        }
    }
    // A sorted table drags nothing.
    EXPECT_FALSE(m_view->CanStartDrag(0, CPoint(5, 30)));
}

// The grid's double click: on a data column's heading it sorts by that column; on a row
// heading's heading or in a cell it does not.
TEST_F(CXyPlotViewTableTest, ADoubleClickOnAHeadingSortsByItsColumn)
{
    Make({1.0f, 2.0f}, {0.75, 0.0, 1.0, 0.25}, 0);
    CXyTableGrid& grid = Grid();
    CRect firstX;
    ASSERT_TRUE(grid.GetCellRect(CXyTableGrid::kHeadingColumns, 0, &firstX));
    ASSERT_GT(firstX.top, 0) << "the headings lie above the first row";
    CRect number;
    ASSERT_TRUE(grid.GetCellRect(1, 0, &number));
    const auto doubleClick = [&](CPoint at)
    { grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y)); };
    struct TCase
    {
        CPoint at;
        int column;
        int order;
    };
    const TCase cases[] = {
        {CPoint(number.CenterPoint().x, number.top / 2), -1, CXyPlotViewTable::kUnsorted},
        {CPoint(firstX.CenterPoint().x, firstX.top / 2), 0, CXyPlotViewTable::kAscending},
        {CPoint(firstX.CenterPoint().x, firstX.top / 2), 0, CXyPlotViewTable::kDescending},
    };
    for (const TCase& c : cases)
    {
        EXPECT_EQ(grid.HeadingColumnAt(c.at), c.column);
        doubleClick(c.at);
        EXPECT_EQ(m_view->GetSortOrder(), c.order) << c.at.x << "," << c.at.y;
    }
    // In a cell: the order stays.
    EXPECT_EQ(grid.HeadingColumnAt(firstX.CenterPoint()), -1);
    doubleClick(firstX.CenterPoint());
    EXPECT_EQ(m_view->GetSortOrder(), CXyPlotViewTable::kDescending);
}

TEST_F(CXyPlotViewTableTest, CopyLeavesHiddenColumnsOutAndEndsLinesWithCrLf)
{
    struct TCase
    {
        std::vector<float> times;
        const char* text;
    };
    const TCase cases[] = {
        {{1.0f}, "0\t1000\t1500\t470\tP1\r\n500\t1000\t1500\t471\tP2\r\n"},
        {{1.0f, 2.0f}, "0\t1000\t1500\t1\t470\tP1\r\n500\t1000\t1500\t1.25\t473.5\tP2\r\n"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.times.size());
        if (m_view)
            m_view->DestroyWindow();
        Make(c.times, {0.0, 0.5, 1.0}, 0);
        Grid().SelectRange(0, 0, 5, 1);
        EXPECT_EQ(m_view->GetSelectionText(), c.text);
        ASSERT_TRUE(m_view->RunCommand(kXyCopyCommand));
        CString clip;
        ASSERT_TRUE(m_host.GetClipboardText(clip));
        EXPECT_EQ(clip, c.text);
    }
    // Ranges reaching into the headings are clamped to the data.
    Grid().SelectRange(-2, 1, 1, 5);
    EXPECT_EQ(m_view->GetSelectionText(), "500\t1000\r\n1000\t1000\r\n");
    bool enabled = true;
    bool checked = false;
    Grid().SelectRange(-2, 0, -1, 2);
    ASSERT_TRUE(m_view->GetCommandState(kXyCopyCommand, enabled, checked));
    EXPECT_FALSE(enabled) << "a selection of row headings only";
}

TEST_F(CXyPlotViewTableTest, ParsingSplitsLinesAndCellsAndRefusesWideLines)
{
    struct TCase
    {
        const char* text;
        int columns;
        bool ok;
        std::vector<std::vector<std::string>> rows;
    };
    const TCase cases[] = {
        {"1\t2\r\n3\t4\r\n", 2, true, {{"1", "2"}, {"3", "4"}}},
        {"1 \t2\n3", 2, true, {{"1", "2"}, {"3"}}},
        {"a\n\nb\n", 1, true, {{"a"}, {""}, {"b"}}},
        {"1\t2\t3\n", 2, false, {}},
        {"", 1, true, {}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::vector<std::vector<CString>> rows;
        ASSERT_EQ(CXyPlotViewTable::ParseClipboardTable(c.text, c.columns, rows), c.ok);
        if (!c.ok)
            continue;
        ASSERT_EQ(rows.size(), c.rows.size());
        for (std::size_t r = 0; r < rows.size(); ++r)
        {
            ASSERT_EQ(rows[r].size(), c.rows[r].size());
            for (std::size_t j = 0; j < rows[r].size(); ++j)
                EXPECT_EQ(rows[r][j], c.rows[r][j].c_str());
        }
    }
}

TEST_F(CXyPlotViewTableTest, PasteAddsAndReplacesPointsOrRefusesWithItsMessage)
{
    Make({1.0f, 2.0f}, {0.0, 0.5, 1.0}, 0);
    // Two lines over two rows of x: both points change.
    Grid().SelectRange(0, 0, 0, 1);
    ASSERT_TRUE(m_view->PasteText("125\r\n375\r\n"));
    ExpectXs({0.125, 0.375, 1.0});
    // Three lines into the last row: two copies of the last point follow it.
    Go(0, 2);
    ASSERT_TRUE(m_view->PasteText("900\n800\n700\n"));
    ExpectXs({0.125, 0.375, 0.9, 0.8, 0.7});
    EXPECT_TRUE(Boxes().empty());
    // An unreadable number leaves the value; a label empties.
    Grid().SelectRange(0, 1, 1, 1);
    ASSERT_TRUE(m_view->PasteText("abc\t500\n"));
    EXPECT_NEAR(m_graph->GetPoint(1)->GetPosition()[0], 0.375, 1e-12);
    EXPECT_NEAR(m_graph->GetPoint(1)->GetPosition()[1], 0.5, 1e-12);
    // Out of the domain: clamped, with the message first.
    Go(0, 0);
    ASSERT_TRUE(m_view->PasteText("7000\n"));
    EXPECT_DOUBLE_EQ(m_graph->GetPoint(0)->GetPosition()[0], 1.0);
    EXPECT_EQ(Boxes().size(), 1u);

    struct TRefusal
    {
        int c1, r1, c2, r2;
        bool sorted;
        const char* text;
        const char* message;
    };
    const TRefusal refusals[] = {
        {0, 0, 1, 0, false, "1\t2\t3\n", kShapeMessage},
        {3, 0, 4, 0, false, "1\t2\n", kShapeMessage},
        {-1, 0, 0, 0, false, "1\n", kShapeMessage},
        {0, 4, 0, 4, true, "0.1\n0.2\n", kSortedMessage},
    };
    for (const TRefusal& r : refusals)
    {
        SCOPED_TRACE(r.text);
        if (r.sorted)
            m_view->OnHeadingDoubleClick(1);
        const std::vector<double> before = Xs();
        Grid().SelectRange(r.c1, r.r1, r.c2, r.r2);
        EXPECT_FALSE(m_view->PasteText(r.text));
        EXPECT_EQ(Xs(), before);
        EXPECT_EQ(Boxes(), std::vector<std::string>{r.message});
    }
}

TEST_F(CXyPlotViewTableTest, PasteTakesTextOfAnySize)
{
    Make({1.0f, 2.0f}, {0.0, 1.0}, 0);
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += std::to_string(i / 10.0) + "\t1000\t2000\r\n";
    ASSERT_GT(text.size(), 4096u);
    ASSERT_TRUE(m_host.SetClipboardText(text.c_str()));
    Grid().SelectRange(0, 1, 2, 1);
    ASSERT_TRUE(m_view->RunCommand(kXyPasteCommand));
    ASSERT_EQ(m_graph->GetPointCount(), 10001);
    EXPECT_NEAR(m_graph->GetPoint(9999)->GetPosition()[0], 0.9998, 1e-12);
    EXPECT_NEAR(m_graph->GetPoint(10000)->GetPosition()[0], 0.9999, 1e-12);
    EXPECT_EQ(m_view->GetRowCount(), 10001);
}

TEST_F(CXyPlotViewTableTest, RowHeadingsDragUserPointsToSnappedPlaces)
{
    Make({1.0f, 2.0f}, {0.0, 0.25, 0.5, 0.75, 1.0}, 1);
    ASSERT_EQ(m_view->GetRowCount(), 9);
    // The heading of a user point's row starts a drag; a data cell or an intermediate row
    // does not.
    CRect heading;
    ASSERT_TRUE(Grid().GetCellRect(1, 2, &heading));
    CRect cell;
    ASSERT_TRUE(Grid().GetCellRect(3, 2, &cell));
    CRect between;
    ASSERT_TRUE(Grid().GetCellRect(1, 3, &between));
    EXPECT_TRUE(m_view->CanStartDrag(2, heading.CenterPoint()));
    EXPECT_FALSE(m_view->CanStartDrag(2, cell.CenterPoint()));
    EXPECT_FALSE(m_view->CanStartDrag(3, between.CenterPoint()));
    EXPECT_FALSE(m_view->CanStartDrag(-1, heading.CenterPoint()));

    struct TCase
    {
        int source;
        int target;
        bool allowed;
        int snapped;
    };
    const TCase cases[] = {
        {4, 5, false, 0}, {4, 6, false, 0}, {4, 2, false, 0}, {4, 7, true, 7},
        {4, 8, true, 7},  {4, 1, true, 1},  {4, 0, true, 1},  {4, -1, true, -1},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.source << " -> " << c.target);
        int target = c.target;
        EXPECT_EQ(m_view->CanDrop(c.source, target), c.allowed);
        if (c.allowed)
        {
            EXPECT_EQ(target, c.snapped);
        }
    }
    // Point 2 (row 4) dropped below point 3, then point 4 (row 8) dropped on top.
    m_view->DropRow(4, 7);
    ExpectXs({0.0, 0.25, 0.75, 0.5, 1.0});
    m_view->DropRow(8, -1);
    ExpectXs({1.0, 0.0, 0.25, 0.75, 0.5});
    m_view->RefreshTable();
    EXPECT_EQ(m_view->GetCellText(0, 0), "1000");
}

TEST_F(CXyPlotViewTableTest, ClickedRowsSelectTheSampleAndLayoutsKeepWidthsInTwips)
{
    Make({1.0f, 2.0f}, {0.0, 0.5, 1.0}, 1);
    std::vector<int> heard;
    m_view->SetSelectionListener([&heard](int sample) { heard.push_back(sample); });
    for (int row : {2, 3, 4})
    {
        Grid().SelectRange(0, row, 5, row);
        m_view->SyncSelectionFromGrid();
    }
    EXPECT_EQ(heard, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(m_doc.GetCurrentObject(), m_graph->GetPoint(2));
    // A selection of two rows selects no sample; a high-word index reaches SelectRow signed.
    Grid().SelectRange(0, 1, 0, 2);
    m_view->SyncSelectionFromGrid();
    EXPECT_EQ(m_view->GetSelectedSample(), -1);
    ASSERT_TRUE(m_view->RunCommand(kXyPointSelectedCommand, 0xFFFF));
    EXPECT_EQ(m_view->GetSelectedSample(), -1);
    EXPECT_EQ(m_doc.GetCurrentObject(), m_graph);

    // The focus marks the table's corner while it holds the keys.
    Grid().SetFocus();
    EXPECT_TRUE(m_view->IsActive());
    EXPECT_EQ(Grid().GetPeer()->GetColumn(0).text, "[k]");
    m_parent.SetFocus();
    EXPECT_FALSE(m_view->IsActive());
    EXPECT_EQ(Grid().GetPeer()->GetColumn(0).text, "");

    CXyPlotViewTableLayout layout;
    layout.m_values = {1500, 1500, 1440, 720, 1440, 1440, 2880, 1440};
    m_view->ApplyColumnLayout(&layout);
    EXPECT_EQ(Grid().GetColumnWidth(0), 96);
    EXPECT_EQ(Grid().GetColumnWidth(1), 48);
    EXPECT_EQ(Grid().GetColumnWidth(4), 192);
    m_view->DestroyWindow();
    EXPECT_EQ(layout.m_values, (std::vector<int>{1500, 1500, 1440, 720, 1440, 1440, 2880, 1440}));
}

// Twips become pixels at the screen's pixels per inch and go back the same way; a host that
// does not tell counts as 96, and widths from a profile too large to convert stay a screen
// wide instead of overflowing.
TEST_F(CXyPlotViewTableTest, LayoutsConvertTwipsAtTheScreensPixelsPerInch)
{
    Make({1.0f, 2.0f}, {0.0, 0.5, 1.0}, 1);
    struct TCase
    {
        int dpi;
        std::vector<int> stored;
        /// The widths of the number column and of columns 0, 1 and 4.
        std::vector<int> pixels;
        std::vector<int> back;
    };
    const std::vector<int> usual{1500, 1500, 1440, 720, 1440, 1440, 2880, 1440};
    const TCase cases[] = {
        {-1, usual, {50, 96, 48, 192}, usual},
        {0, usual, {50, 96, 48, 192}, usual},
        // 1500 twips are 125 pixels at 120, split into two row-heading columns of 62.
        {120, usual, {62, 120, 60, 240}, {1488, 1488, 1440, 720, 1440, 1440, 2880, 1440}},
        {144,
         {1500, 1500, 2000000000, 720, 1440, 1440, 2000000000, 1440},
         {75, 32767, 72, 32767},
         {1500, 1500, 327670, 720, 1440, 1440, 327670, 1440}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.dpi);
        m_host.m_dpi = c.dpi;
        // A new table asks the screen anew.
        m_view->DestroyWindow();
        m_view = std::make_unique<CXyPlotViewTable>(m_doc);
        ASSERT_TRUE(m_view->CreateView(&m_parent, CRect(0, 0, 600, 400), 2));
        m_view->OnUpdate(nullptr, CPlot3DDoc::hintDocument);
        m_view->RefreshTable();
        CXyPlotViewTableLayout layout;
        layout.m_values = c.stored;
        m_view->ApplyColumnLayout(&layout);
        m_host.m_dpi = 96; // read once: a later answer changes nothing
        EXPECT_EQ((std::vector<int>{Grid().GetColumnWidth(-1), Grid().GetColumnWidth(0),
                                    Grid().GetColumnWidth(1), Grid().GetColumnWidth(4)}),
                  c.pixels);
        m_view->DestroyWindow();
        EXPECT_EQ(layout.m_values, c.back);
    }
    m_host.m_dpi = -1;
    EXPECT_EQ(GetScreenLogPixelsX(), 96);
}

TEST_F(CXyPlotViewTableTest, TheIntermediateCountChangesTheSamplesAndIsRangeChecked)
{
    Make({1.0f, 2.0f}, {0.0, 1.0}, 0);
    struct TCase
    {
        const char* typed;
        bool accepted;
        int count;
    };
    const TCase cases[] = {{"3", true, 3}, {"10001", false, 3}, {"-1", false, 3}, {"0", true, 0}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.typed);
        bool stayedOpen = false;
        m_host.OnModal(
            [&](CDialog& d)
            {
                EXPECT_TRUE(CHeadlessHost::Type(d, CXyPlotIntermediateDlg::kCountEdit, c.typed));
                EXPECT_TRUE(CHeadlessHost::Click(d, IDOK));
                // A refused count shows the range check's message and keeps the dialog.
                stayedOpen = !m_host.GetMessageBoxes().empty();
                if (stayedOpen)
                {
                    EXPECT_TRUE(CHeadlessHost::Click(d, IDCANCEL));
                }
            });
        ASSERT_TRUE(m_view->RunCommand(kXyIntermediatePointsCommand));
        EXPECT_EQ(stayedOpen, !c.accepted);
        m_host.ClearMessageBoxes();
        EXPECT_EQ(m_graph->GetIntermediateCount(), c.count);
        m_view->RefreshTable();
        EXPECT_EQ(m_view->GetRowCount(), c.count + 2);
    }
}

TEST_F(CXyPlotViewTableTest, TheOptionsCommandsOpenTheirPagesWhileAPlotIsCurrent)
{
    Make({1.0f, 2.0f}, {0.0, 1.0}, 0);
    struct TCase
    {
        unsigned int command;
        int page;
    };
    const TCase cases[] = {{kXyLineStyleOptionsCommand, 0},
                           {kXyHorizontalScaleOptionsCommand, 1},
                           {kXyVerticalScaleOptionsCommand, 2}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.command);
        bool enabled = false;
        bool checked = true;
        ASSERT_TRUE(m_view->GetCommandState(c.command, enabled, checked));
        EXPECT_TRUE(enabled);
        int shown = -1;
        m_host.OnModal(
            [&](CDialog& d)
            {
                shown = static_cast<CXyGraphPanelSettingsDlg&>(d).GetAdaptor().GetCurrentPage();
                CHeadlessHost::Click(d, IDCANCEL);
            });
        ASSERT_TRUE(m_view->RunCommand(c.command));
        EXPECT_EQ(shown, c.page);
    }
    // Without a current plot the commands are off and open nothing.
    m_doc.GetXyPlotPart().SetShownXyPlot(nullptr);
    ASSERT_EQ(m_doc.GetXyPlotPart().GetCurrentXyPlot(), nullptr);
    for (const TCase& c : cases)
    {
        bool enabled = true;
        bool checked = false;
        ASSERT_TRUE(m_view->GetCommandState(c.command, enabled, checked));
        EXPECT_FALSE(enabled);
        ASSERT_TRUE(m_view->RunCommand(c.command));
        EXPECT_EQ(m_host.GetModalDepth(), 0);
    }
}
