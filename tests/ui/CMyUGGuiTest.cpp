// The program's grid over a real wxGrid, driven through the display: a click makes a cell
// current, a typed character opens the in-place editor over it, and Enter commits the typed
// text into the cell of the widget. Each step waits for the layer to see the input.
#include "ui/CMyUG.h"

#include "platform/wx/CWxHost.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CImageList.h"

#include "tests/platform/wx/CPointerWatch.h"
#include "tests/platform/wx/WxTestApp.h"
#include "tests/ui/DialogGuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/grid.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Must equal the id of the "grid" control in the template that SetUp parses, because
// SubclassDlgItem finds the control by this number.
constexpr int IDC_GRID = 100;

// Accepts each edit end, cancelled or not, and keeps one line for it, so a test can compare the
// whole list. Column 1, row 2 committed with 42 gives "1,2 42".
class CReportingGrid : public CMyUG
{
public:
    std::vector<std::string> m_finished;

protected:
    BOOL OnEditFinish(int col, int row, const CString& text, BOOL cancelled) override
    {
        m_finished.push_back(std::to_string(col) + "," + std::to_string(row) + " " +
                             std::string(text.GetString()) + (cancelled ? " cancelled" : ""));
        return TRUE;
    }
};

/// The table dialog: characters start an edit, as in the program's dialogs.
class CTableDlg : public CDialog, public CMyUG::IUGhelper
{
public:
    CReportingGrid m_grid;
    // New current cells as "col,row", in the order they were reported; the cell that was left is
    // not kept.
    std::vector<std::string> m_cells;
    int m_clicks = 0;

    // A release arrives through the same call with down false and adds 0, so one full click counts
    // once.
    void OnClick(const CGridClick& click) override { m_clicks += click.down ? 1 : 0; }
    void OnDoubleClick(const CGridClick&) override { m_grid.StartEdit(); }
    void OnKeyDown(UINT*) override {}
    // The typed character is handed to StartEdit and becomes the editor's first text. That is how
    // '4' followed by '2' ends up as "42".
    void OnCharDown(UINT* key) override { m_grid.StartEdit(*key); }
    void OnCellChange(const CGridCellChange& c) override
    {
        m_cells.push_back(std::to_string(c.newCol) + "," + std::to_string(c.newRow));
    }
    void OnTabBackward() override {}
    void OnTabForward() override {}
};

class CMyUGGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartWxForTests());
        // The tests read real wx widgets behind the peers, so set-up stops here if another host is
        // registered.
        ASSERT_TRUE(dynamic_cast<CWxHost*>(&TRegistry<IWindowHost>::Get()));
        const CDialogTemplate tpl = CDialogTemplate::Parse(
            R"({"id": 9410, "caption": "Table", "grid": {"columns": 1}, "controls": [
                  {"id": 100, "kind": "grid", "size": [220, 100]},
                  {"id": 101, "kind": "edit", "size": [60, 12]}]})",
            "inline");
        ASSERT_TRUE(m_dlg.CreateIndirect(tpl));
        // The sink is set before the grid takes over its control and gets its size, so the first
        // notification already has a receiver.
        m_dlg.m_grid.SetHelper(&m_dlg);
        ASSERT_TRUE(m_dlg.m_grid.SubclassDlgItem(IDC_GRID, &m_dlg));
        // The size comes before the contents: QuickSetText refuses a cell outside the table, so
        // (0, 0) has to exist before it is written.
        m_dlg.m_grid.SetNumberCols(3);
        m_dlg.m_grid.SetNumberRows(4);
        m_dlg.m_grid.SetColHeading(0, "Time");
        m_dlg.m_grid.QuickSetText(0, 0, "0");
        // A fatal assertion inside a helper returns from that helper alone; this wrapper makes
        // SetUp stop as well.
        ASSERT_NO_FATAL_FAILURE(ShowOnScreen(m_dlg));
    }
    // GoogleTest runs this even after a fatal failure in SetUp, so the dialog may not have been
    // created.
    void TearDown() override { m_dlg.DestroyWindow(); }

    // Gives null when the peer's window is no wxGrid, which is why each test asserts the result
    // before using it.
    wxGrid* Widget() { return dynamic_cast<wxGrid*>(CWxHost::WindowOf(m_dlg.m_grid.GetPeer())); }

    CTableDlg m_dlg;
    // Sends input through the display in screen coordinates. The events arrive later, through the
    // event loop, so each step is followed by a wait.
    wxUIActionSimulator m_input;
};

TEST_F(CMyUGGuiTest, TypingIntoACellCommitsOnEnter)
{
    CReportingGrid& grid = m_dlg.m_grid;
    wxGrid* widget = Widget();
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->GetNumberCols(), 3);
    EXPECT_EQ(widget->GetNumberRows(), 4);
    EXPECT_EQ(widget->GetColLabelValue(0), "Time");
    EXPECT_EQ(widget->GetCellValue(0, 0), "0");

    // No cell is current yet, so the widget draws no cursor frame.
    EXPECT_EQ(grid.GetCurrentRow(), -1);
    // wxGrid keeps one frame width for ordinary cells and another for read-only ones; both have to
    // be 0 for the frame to be gone in either case.
    EXPECT_EQ(widget->GetCellHighlightPenWidth(), 0);
    EXPECT_EQ(widget->GetCellHighlightROPenWidth(), 0);

    CRect cell;
    // The rectangle is in the grid's client coordinates; ScreenPointOf turns its centre into the
    // screen point the simulator needs.
    ASSERT_TRUE(grid.GetCellRect(1, 2, &cell));
    // The click is made once the cells have seen the pointer arrive.
    CPointerWatch cells(*widget->GetGridWindow());
    ASSERT_TRUE(cells.MoveTo(m_input, ScreenPointOf(grid, cell.CenterPoint())));
    m_input.MouseClick();
    // The cell change is reported before the press, so once m_clicks has risen m_cells already
    // holds "1,2" and needs no wait of its own.
    ASSERT_TRUE(WaitFor([this] { return m_dlg.m_clicks > 0; }));
    ASSERT_EQ(m_dlg.m_cells, std::vector<std::string>{"1,2"});
    EXPECT_EQ(widget->GetGridCursorRow(), 2);
    EXPECT_EQ(widget->GetGridCursorCol(), 1);
    EXPECT_GT(widget->GetCellHighlightPenWidth(), 0) << "the current cell is framed";

    // The first character opens the editor; the rest go into it once it has the focus.
    m_input.Char('4');
    // GetEditor is dereferenced right after this, so the editor has to exist first.
    ASSERT_TRUE(WaitFor([&grid] { return grid.IsEditing(); }));
    auto* editor = dynamic_cast<wxTextCtrl*>(CWxHost::WindowOf(grid.GetEditor()->GetPeer()));
    ASSERT_TRUE(editor);
    ASSERT_TRUE(WaitFor([editor] { return wxWindow::FindFocus() == editor; }));
    m_input.Char('2');
    // The whole value is compared because the caret matters: a '4' left selected would give "2",
    // and a caret in front of it "24". The failure message prints both the text and the caret.
    ASSERT_TRUE(WaitFor([editor] { return editor->GetValue() == "42"; }, 5))
        << editor->GetValue().ToStdString() << " at " << editor->GetInsertionPoint();
    m_input.Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor([&grid] { return !grid.IsEditing(); }));
    // A single entry also shows that the focus leaving the editor on Enter did not commit a second
    // time.
    EXPECT_EQ(grid.m_finished, std::vector<std::string>{"1,2 42"});
    EXPECT_EQ(grid.QuickGetText(1, 2), "42");
    // wxGrid takes the row first, the program's grid the column: cell (1, 2) there is (2, 1) here.
    EXPECT_EQ(widget->GetCellValue(2, 1), "42") << "the widget shows the committed text";
}
TEST_F(CMyUGGuiTest, ADraggedBlockShowsInTheWidgetAndAClickEndsIt)
{
    CReportingGrid& grid = m_dlg.m_grid;
    wxGrid* widget = Widget();
    ASSERT_TRUE(widget);
    CRect from;
    CRect to;
    ASSERT_TRUE(grid.GetCellRect(0, 0, &from));
    ASSERT_TRUE(grid.GetCellRect(1, 2, &to));
    CPointerWatch cells(*widget->GetGridWindow());
    ASSERT_TRUE(cells.MoveTo(m_input, ScreenPointOf(grid, from.CenterPoint())));
    m_input.MouseDown();
    // The press sets the cell the block spans from, so it has to be seen before the pointer moves
    // on.
    ASSERT_TRUE(WaitFor([this] { return m_dlg.m_clicks > 0; }));
    ASSERT_TRUE(cells.MoveTo(m_input, ScreenPointOf(grid, to.CenterPoint())));
    m_input.MouseUp();
    ASSERT_TRUE(
        WaitFor([&grid] { return grid.GetSelectedBlock(nullptr, nullptr, nullptr, nullptr); }));
    int c1 = -1, r1 = -1, c2 = -1, r2 = -1;
    ASSERT_TRUE(grid.GetSelectedBlock(&c1, &r1, &c2, &r2));
    // Columns 0 to 1 and rows 0 to 2 make 6 of the 12 cells. The loop below checks the other 6
    // too, so a widget that selected whole rows would fail.
    EXPECT_EQ(std::vector<int>({c1, r1, c2, r2}), std::vector<int>({0, 0, 1, 2}));
    // The widget shows the same cells selected, and no others.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(widget->IsInSelection(row, col), col <= 1 && row <= 2) << col << "," << row;

    // The pointer still rests on (1, 2), inside the block: a plain click ends the block even
    // there.
    m_input.MouseClick();
    ASSERT_TRUE(
        WaitFor([&grid] { return !grid.GetSelectedBlock(nullptr, nullptr, nullptr, nullptr); }));
    EXPECT_FALSE(widget->IsSelection());
}
TEST_F(CMyUGGuiTest, ACellsPictureShowsBeforeItsText)
{
    CReportingGrid& grid = m_dlg.m_grid;
    wxGrid* widget = Widget();
    ASSERT_TRUE(widget);
    CImageList images;
    ASSERT_TRUE(images.Create(12, 12, ILC_COLOR32, 1, 0));
    // One image of 12 x 12 is 144 pixels, all red; Add answers the index of the new image, here 0.
    ASSERT_EQ(images.Add(12, 12, std::vector<std::uint32_t>(144, 0xFFFF0000u)), 0);
    ASSERT_TRUE(grid.QuickSetText(1, 1, "Block"));
    ASSERT_TRUE(grid.SetCellPicture(1, 1, &images, 0));
    CRect cell;
    ASSERT_TRUE(grid.GetCellRect(1, 1, &cell));
    // Counts the clearly red pixels in a strip 16 wide at the cell's left edge. The picture is 12
    // wide, so a left margin of up to 4 still leaves all of it in the strip.
    auto RedAtLeft = [&]
    {
        // Paints what is pending at once, so that the capture does not read an outdated cell.
        widget->Update();
        const wxPoint corner = ScreenPointOf(grid, cell.TopLeft());
        const wxImage shot =
            CaptureScreen(wxRect(corner.x, corner.y, 16, cell.Height())).ConvertToImage();
        int red = 0;
        for (int y = 0; y < shot.GetHeight(); ++y)
            for (int x = 0; x < shot.GetWidth(); ++x)
                red +=
                    shot.GetRed(x, y) > 200 && shot.GetGreen(x, y) < 60 && shot.GetBlue(x, y) < 60
                        ? 1
                        : 0;
        return red;
    };
    // The picture has 144 red pixels; asking for 100 allows some to be covered or blended at the
    // edges.
    ASSERT_TRUE(WaitFor([&] { return RedAtLeft() >= 100; })) << RedAtLeft();
    // Cleared, the cell shows its text alone again.
    ASSERT_TRUE(grid.SetCellPicture(1, 1, nullptr, -1));
    // Exactly 0 is asked for, so the text that remains must not count as red either.
    ASSERT_TRUE(WaitFor([&] { return RedAtLeft() == 0; })) << RedAtLeft();
}
} // namespace
