// The grid on the headless host, driven by scripted clicks and keys: the notifications reach
// the dialog's sink in order, Tab is split off by Shift, characters and double clicks start an
// in-place edit, and the edit commits on Enter, Tab, the arrows and focus loss and cancels on
// Esc.
#include "ui/CMyUG.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CHeadlessPeer.h"
#include "platform/window/CImageList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// The template has no control with this id: OnInitDialog creates the grid itself and gives it this
// number.
constexpr int IDC_GRID = 100;
// The edit box from the template, used as the place the focus goes when it leaves the grid's
// editor.
constexpr int IDC_NAME = 101;

/// A grid whose edit ends are recorded and may be refused.
class CTestGrid : public CMyUG
{
public:
    // Points at the dialog's log, so edit ends and notifications land in one list and their order
    // can be compared. OnEditFinish uses it unchecked, so it has to be set before an edit ends.
    std::vector<std::string>* m_log = nullptr;
    /// Texts OnEditFinish refuses.
    CString m_refuse = "bad";

protected:
    BOOL OnEditFinish(int col, int row, const CString& text, BOOL cancelled) override
    {
        m_log->push_back("finish " + std::to_string(col) + "," + std::to_string(row) + " " +
                         std::string(text.GetString()) + (cancelled ? " cancelled" : ""));
        // FALSE keeps the editor open. A cancel is accepted whatever the text, or Esc could not
        // close an editor holding a refused one: "bad" with Enter gives FALSE, "bad" with Esc
        // gives TRUE.
        return cancelled || text != m_refuse;
    }
};

/// The hosting dialog: it records what the grid reports and behaves as the table dialogs do
/// (characters, double clicks and F2 start an edit).
class CGridDlg : public CDialog, public CMyUG::IUGhelper
{
public:
    CTestGrid m_grid;
    std::vector<std::string> m_log;
    /// Keys the sink swallows (sets to 0).
    UINT m_swallow = 0;

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // The log and the sink are connected before the window is created and sized, so nothing
        // the grid reports on the way is lost or meets a null log.
        m_grid.m_log = &m_log;
        m_grid.SetHelper(this);
        // Tests with fixed points depend on this size: (100, 5) has to fall in the headings and
        // (100, 190) below the fourth row.
        if (!m_grid.CreateGrid(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), this, IDC_GRID))
            return FALSE;
        m_grid.SetNumberCols(3);
        m_grid.SetNumberRows(4);
        return TRUE;
    }

    void OnClick(const CGridClick& c) override
    {
        // Writes entries such as "down L 1,2" or "down R 0,0", column before row. Any button other
        // than the right one is written as L.
        m_log.push_back(std::string(c.down ? "down " : "up ") +
                        (c.button == MK_RBUTTON ? "R " : "L ") + std::to_string(c.col) + "," +
                        std::to_string(c.row));
    }
    void OnDoubleClick(const CGridClick& c) override
    {
        // Logged before StartEdit, so this entry stands ahead of anything the edit itself may log.
        m_log.push_back("dbl " + std::to_string(c.col) + "," + std::to_string(c.row));
        m_grid.StartEdit();
    }
    // The key comes by pointer so that the sink can use it up: after it is set to 0 the grid does
    // not act on it. The entry is logged first, so a swallowed key still shows in the log.
    void OnKeyDown(UINT* key) override
    {
        m_log.push_back("key " + std::to_string(*key));
        if (*key == m_swallow)
            *key = 0;
        else if (*key == VK_F2)
            m_grid.StartEdit();
    }
    void OnCharDown(UINT* key) override
    {
        m_log.push_back("char " + std::string(1, static_cast<char>(*key)));
        // The character goes on to StartEdit as the editor's first text, where F2 and a double
        // click call it without one and get the cell's own text.
        m_grid.StartEdit(*key);
    }
    void OnCellChange(const CGridCellChange& c) override
    {
        // Writes the old and the new cell, as in "cell 0,0>1,0"; -1,-1 stands for no current cell.
        m_log.push_back("cell " + std::to_string(c.oldCol) + "," + std::to_string(c.oldRow) + ">" +
                        std::to_string(c.newCol) + "," + std::to_string(c.newRow));
    }
    void OnTabBackward() override { m_log.push_back("tab back"); }
    void OnTabForward() override { m_log.push_back("tab fwd"); }
};

class CMyUGTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The host has to be in place before the dialog is created, because the dialog's windows
        // are made on it.
        m_host.Install();
        const CDialogTemplate tpl = CDialogTemplate::Parse(
            R"({"id": 9300, "grid": {"columns": 1}, "controls": [
                  {"id": 101, "kind": "edit", "size": [60, 12]}]})",
            "inline");
        ASSERT_TRUE(m_dlg.CreateIndirect(tpl));
        // Checks separately that OnInitDialog got as far as creating the grid, which the template
        // does not contain.
        ASSERT_TRUE(Grid().GetSafeHwnd());
    }
    void TearDown() override
    {
        // The windows go first, while the host they were made on is still installed.
        m_dlg.DestroyWindow();
        m_host.Uninstall();
    }

    // Hands out the base class, so the tests work through the public interface of the program's
    // grid.
    CMyUG& Grid() { return m_dlg.m_grid; }
    /// The middle of a cell.
    CPoint At(int col, int row)
    {
        CRect rect;
        // EXPECT, because a fatal assertion can't be used in a function that returns a value.
        EXPECT_TRUE(Grid().GetCellRect(col, row, &rect));
        return rect.CenterPoint();
    }
    // Press and release on the same cell without Shift: the cell becomes current, the grid gets
    // the focus and a selected block ends.
    void Click(int col, int row)
    {
        CHeadlessHost::MouseDown(Grid(), At(col, row));
        CHeadlessHost::MouseUp(Grid(), At(col, row));
    }
    /// Clears the log, then runs the step and answers what it logged.
    template <class Step> std::vector<std::string> Logged(Step step)
    {
        // Drops what earlier steps logged, such as the click that chose the cell, so the answer
        // holds this step's entries alone.
        m_dlg.m_log.clear();
        step();
        return m_dlg.m_log;
    }
    using Log = std::vector<std::string>;

    // Declared before the dialog and therefore destroyed after it.
    CHeadlessHost m_host;
    CGridDlg m_dlg;
};

// The move is reported ahead of the press, so a sink that asks for the current cell while handling
// the press gets the clicked one. The first click starts from -1,-1, since no cell is current yet.
TEST_F(CMyUGTest, ClicksMoveTheCurrentCellBeforeTheyAreReported)
{
    EXPECT_EQ(Logged([&] { Click(1, 2); }), (Log{"cell -1,-1>1,2", "down L 1,2", "up L 1,2"}));
    EXPECT_EQ(CWnd::GetFocus(), &Grid());
    // The current cell clicked again moves nothing.
    EXPECT_EQ(Logged([&] { Click(1, 2); }), (Log{"down L 1,2", "up L 1,2"}));
    // The right button is reported on its cell without moving the current cell.
    EXPECT_EQ(Logged([&] { CHeadlessHost::RightDown(Grid(), At(0, 0)); }), (Log{"down R 0,0"}));
    EXPECT_EQ(Grid().GetCurrentCol(), 1);
    // The headings and the space past the last row are no cell.
    EXPECT_TRUE(Logged([&] { CHeadlessHost::MouseDown(Grid(), CPoint(100, 5)); }).empty());
    EXPECT_TRUE(Logged([&] { CHeadlessHost::MouseDown(Grid(), CPoint(100, 190)); }).empty());
    EXPECT_EQ(Grid().GetCurrentRow(), 2);
}

TEST_F(CMyUGTest, KeysReachTheSinkBeforeTheGridMoves)
{
    // The host's KeyDown names no window: the click gives the grid the focus that leads the keys
    // there, and a current cell to move from.
    Click(0, 0);
    EXPECT_EQ(Logged([&] { m_host.KeyDown(VK_RIGHT); }),
              (Log{"key " + std::to_string(VK_RIGHT), "cell 0,0>1,0"}));
    // At the edge nothing moves; a key the sink swallows does nothing either.
    EXPECT_EQ(Logged([&] { m_host.KeyDown(VK_UP); }), (Log{"key " + std::to_string(VK_UP)}));
    // The current cell is (1, 0) and rows lie below it, so nothing but the swallowing can explain
    // that the row stays 0.
    m_dlg.m_swallow = VK_DOWN;
    EXPECT_EQ(Logged([&] { m_host.KeyDown(VK_DOWN); }), (Log{"key " + std::to_string(VK_DOWN)}));
    EXPECT_EQ(Grid().GetCurrentRow(), 0);
}

TEST_F(CMyUGTest, TabIsSplitByShiftAndNeverReportedAsAKey)
{
    Click(1, 1);
    // The log holds no "key" entry: Tab goes to the sink through its own two calls and skips
    // OnKeyDown.
    EXPECT_EQ(Logged([&] { m_host.KeyDown(VK_TAB); }), (Log{"tab fwd"}));
    // Shift is read from the host's flags rather than passed with the key, so the flags stay set
    // until they are put back to 0 below.
    m_host.SetMouseKeyFlags(MK_SHIFT);
    EXPECT_EQ(Logged([&] { m_host.KeyDown(VK_TAB); }), (Log{"tab back"}));
    m_host.SetMouseKeyFlags(0);
    EXPECT_EQ(Grid().GetCurrentCol(), 1) << "Tab does not move between cells";
}

TEST_F(CMyUGTest, TheGridWantsEveryKeyAndSoDoesItsEditor)
{
    // A dialog asks this of the focused control and keeps arrows, Tab, Enter and Esc for its own
    // navigation unless the control claims them.
    const LRESULT own = Grid().SendMessage(WM_GETDLGCODE);
    // The mask leaves the grid free to answer with further flags; both of these have to be among
    // them.
    EXPECT_EQ(own & (DLGC_WANTARROWS | DLGC_WANTALLKEYS), DLGC_WANTARROWS | DLGC_WANTALLKEYS);
    Click(0, 0);
    ASSERT_TRUE(Grid().StartEdit());
    EXPECT_EQ(Grid().SendMessage(WM_GETDLGCODE), DLGC_WANTARROWS | DLGC_WANTALLKEYS);
}

TEST_F(CMyUGTest, ACharacterStartsAnEditThatEnterCommits)
{
    Click(2, 1);
    // Char sends the character alone, so no "key" entry comes before it, and opening the editor
    // logs nothing.
    EXPECT_EQ(Logged([&] { m_host.Char('7'); }), (Log{"char 7"}));
    CInPlaceTextBox* editor = Grid().GetEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->GetWindowText(), "7");
    EXPECT_EQ(CWnd::GetFocus(), editor);
    CRect cell;
    CRect box;
    Grid().GetCellRect(2, 1, &cell);
    // The window rectangle is in screen coordinates and has to be mapped to the grid's client
    // area, where GetCellRect measures.
    editor->GetWindowRect(&box);
    Grid().ScreenToClient(&box);
    EXPECT_EQ(box, cell) << "the editor lies over the cell";
    editor->SetWindowText("75");
    // The one entry shows two things: Enter is not passed on to the sink as a key, and the focus
    // going back to the grid does not commit again.
    EXPECT_EQ(Logged([&] { m_host.KeyDown(VK_RETURN); }), (Log{"finish 2,1 75"}));
    EXPECT_FALSE(Grid().IsEditing());
    EXPECT_EQ(Grid().QuickGetText(2, 1), "75");
    EXPECT_EQ(CWnd::GetFocus(), &Grid());
}

TEST_F(CMyUGTest, EditEndsCommitOrCancelAsTheirKeySays)
{
    // One key pressed in an open editor: log is what the press must record, cell the text stored
    // afterwards and row the current row afterwards.
    struct CCase
    {
        const char* name;
        UINT key;
        Log log;
        CString cell;
        int row;
    };
    // Each case starts at (0, 1) with "old" stored and "new" in the editor. The commit comes
    // before the move, so the text lands in the edited cell: for Down, "new" goes to (0, 1), the
    // sink then sees the key, and the current cell moves from row 1 to row 2. Esc also reports
    // "new", marked cancelled, yet leaves "old" in place.
    const CCase cases[] = {
        {"Esc cancels", VK_ESCAPE, {"finish 0,1 new cancelled"}, "old", 1},
        {"Tab commits and leaves", VK_TAB, {"finish 0,1 new", "tab fwd"}, "new", 1},
        {"Down commits and moves",
         VK_DOWN,
         {"finish 0,1 new", "key " + std::to_string(VK_DOWN), "cell 0,1>0,2"},
         "new",
         2},
        {"Up commits and moves",
         VK_UP,
         {"finish 0,1 new", "key " + std::to_string(VK_UP), "cell 0,1>0,0"},
         "new",
         0},
    };
    for (const CCase& c : cases)
    {
        // The previous case may have changed the text and the current cell, so text, cell and
        // focus are all set again.
        Grid().QuickSetText(0, 1, "old");
        Grid().GotoCell(0, 1);
        Grid().SetFocus();
        // F2 reaches the dialog's OnKeyDown, which calls StartEdit without a character; the editor
        // therefore opens with the stored "old".
        m_host.KeyDown(VK_F2);
        ASSERT_TRUE(Grid().IsEditing()) << c.name;
        EXPECT_EQ(Grid().GetEditor()->GetWindowText(), "old") << c.name;
        Grid().GetEditor()->SetWindowText("new");
        EXPECT_EQ(Logged([&] { m_host.KeyDown(c.key); }), c.log) << c.name;
        EXPECT_FALSE(Grid().IsEditing()) << c.name;
        EXPECT_EQ(Grid().QuickGetText(0, 1), c.cell) << c.name;
        EXPECT_EQ(Grid().GetCurrentRow(), c.row) << c.name;
    }
}

TEST_F(CMyUGTest, FocusLeavingTheEditorCommitsOnce)
{
    // A real double click follows a press and a release. The press also makes the cell current,
    // which StartEdit needs.
    CHeadlessHost::MouseDown(Grid(), At(1, 3));
    CHeadlessHost::MouseUp(Grid(), At(1, 3));
    EXPECT_EQ(Logged(
                  [&] {
                      // The message carries the position in one value, x in the low word and y in
                      // the high word.
                      Grid().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON,
                                         MAKELPARAM(At(1, 3).x, At(1, 3).y));
                  }),
              (Log{"dbl 1,3"}));
    ASSERT_TRUE(Grid().IsEditing());
    Grid().GetEditor()->SetWindowText("2.5");
    // Exactly one "finish" entry: closing the editor while the focus is already leaving must not
    // commit a second time.
    EXPECT_EQ(Logged([&] { CHeadlessHost::Focus(m_dlg, IDC_NAME); }), (Log{"finish 1,3 2.5"}));
    EXPECT_FALSE(Grid().IsEditing());
    EXPECT_EQ(Grid().QuickGetText(1, 3), "2.5");
    // After Enter the grid takes the focus back; here it must not, or the user could not leave the
    // grid by clicking another control.
    EXPECT_EQ(CWnd::GetFocus(), m_dlg.GetDlgItem(IDC_NAME)) << "the focus stays where it went";
}

TEST_F(CMyUGTest, ARefusedCommitKeepsTheEditorOpenUntilEsc)
{
    Click(0, 0);
    m_host.Char('b');
    ASSERT_TRUE(Grid().IsEditing());
    // This is the text CTestGrid refuses, so the Enter below gets FALSE from OnEditFinish.
    Grid().GetEditor()->SetWindowText("bad");
    EXPECT_EQ(Logged([&] { m_host.KeyDown(VK_RETURN); }), (Log{"finish 0,0 bad"}));
    ASSERT_TRUE(Grid().IsEditing());
    EXPECT_EQ(Grid().GetEditor()->GetWindowText(), "bad");
    // The refused text stays in the editor but does not reach the cell, which is still empty.
    EXPECT_EQ(Grid().QuickGetText(0, 0), "");
    // The same text is reported again, this time as cancelled, and CTestGrid accepts that.
    EXPECT_EQ(Logged([&] { m_host.KeyDown(VK_ESCAPE); }), (Log{"finish 0,0 bad cancelled"}));
    EXPECT_FALSE(Grid().IsEditing());
    // A second edit may start once the first has ended.
    EXPECT_TRUE(Grid().StartEdit());
}

TEST_F(CMyUGTest, ClosingTheDialogDuringAnEditDropsTheEdit)
{
    Click(0, 0);
    m_host.Char('9');
    ASSERT_TRUE(Grid().IsEditing());
    // The handle is taken now because the editor can't be asked for it once the dialog is gone.
    const HWND editor = Grid().GetEditor()->GetSafeHwnd();
    // An empty log means OnEditFinish is not called at all, not even as a cancel. TearDown
    // destroys the dialog again, so DestroyWindow has to bear a second call.
    EXPECT_TRUE(Logged([&] { m_dlg.DestroyWindow(); }).empty());
    EXPECT_FALSE(IsWindow(editor));
    EXPECT_FALSE(Grid().IsEditing());
}

TEST_F(CMyUGTest, CellsOutsideTheTableAreRefused)
{
    // With 3 columns and 4 rows the last cell is (2, 3), so column 3 and row 4 are the first ones
    // outside.
    EXPECT_FALSE(Grid().QuickSetText(3, 0, "x"));
    EXPECT_FALSE(Grid().QuickSetText(0, 4, "x"));
    EXPECT_FALSE(Grid().GotoCell(-1, 0));
    // The refused GotoCell set nothing, so there is still no cell to edit.
    EXPECT_FALSE(Grid().StartEdit()) << "no current cell";
    // The last cell of the table: its row 3 goes when 2 rows are left.
    Grid().GotoCell(2, 3);
    // Shrinking the table past the current cell leaves no current cell, and says so.
    EXPECT_EQ(Logged([&] { Grid().SetNumberRows(2); }), (Log{"cell 2,3>-1,-1"}));
    EXPECT_EQ(Grid().GetNumberRows(), 2);
    EXPECT_TRUE(Grid().QuickSetText(2, 1, "kept"));
    // Growing the table keeps the stored text, and the cells of the new columns start out empty.
    Grid().SetNumberCols(5);
    EXPECT_EQ(Grid().QuickGetText(2, 1), "kept");
    EXPECT_EQ(Grid().QuickGetText(4, 1), "");
}
TEST_F(CMyUGTest, NewHeadingsAndWidthsKeepEveryCellsTextAndLook)
{
    CCellLook link;
    link.hasTextColor = true;
    link.textColor = RGB(0, 0, 255);
    // Each cell gets a text of its own, 10 * col + row, so (2, 3) holds "23" and a text that slips
    // to another cell is noticed. The look is set in row 1 alone, so a look that slips to row 2
    // shows too.
    for (int col = 0; col < 3; ++col)
    {
        for (int row = 0; row < 4; ++row)
            ASSERT_TRUE(Grid().QuickSetText(col, row, CString(std::to_string(10 * col + row))));
        ASSERT_TRUE(Grid().SetCellLook(col, 1, link));
    }
    const struct
    {
        const char* name;
        int col;
        const char* heading;
    } cases[] = {
        {"the first column renamed", 0, "Function"},
        {"a middle column renamed", 1, "Value"},
        {"the last column renamed", 2, "Units"},
        {"the first column widened only", 0, "Function"},
    };
    // The cases run one after the other on the same grid, so texts and looks have to survive all
    // the changes in a row, not just one.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Grid().SetColHeading(c.col, c.heading, 120));
        // Reads the column back from the peer, so the width and heading must have got through to
        // it.
        EXPECT_EQ(Grid().GetPeer()->GetColumn(c.col).width, 120);
        EXPECT_EQ(Grid().GetPeer()->GetColumn(c.col).text, c.heading);
        for (int col = 0; col < 3; ++col)
        {
            for (int row = 0; row < 4; ++row)
                EXPECT_EQ(Grid().QuickGetText(col, row), CString(std::to_string(10 * col + row)));
            const CCellLook* look = Grid().GetCellLook(col, 1);
            // Fatal, because the pointer is dereferenced on the next line.
            ASSERT_NE(look, nullptr) << col;
            EXPECT_EQ(look->textColor, RGB(0, 0, 255));
            EXPECT_EQ(Grid().GetCellLook(col, 2), nullptr);
        }
    }
}
} // namespace

// A block runs between the anchor, where it began, and the current cell, which follows the pointer
// or the arrows. The corners come back ordered, whichever of the two lies further up or left.
TEST_F(CMyUGTest, ADragShiftClickOrShiftArrowSpansABlockFromTheAnchor)
{
    // Writes the answer and the corners as one text, "1:0,1-2,3" for a block from (0, 1) to (2,
    // 3). The -9 is no possible cell, so "0:-9,-9--9,-9" means no block and outputs left
    // untouched.
    auto Range = [&]
    {
        int c1 = -9, r1 = -9, c2 = -9, r2 = -9;
        const BOOL block = Grid().GetSelectedBlock(&c1, &r1, &c2, &r2);
        return std::to_string(block) + ":" + std::to_string(c1) + "," + std::to_string(r1) + "-" +
               std::to_string(c2) + "," + std::to_string(r2);
    };
    // A drag from (2, 3) up to (0, 1): corners ordered whatever the direction.
    CHeadlessHost::MouseDown(Grid(), At(2, 3));
    CHeadlessHost::MouseMove(Grid(), At(1, 2), MK_LBUTTON);
    CHeadlessHost::MouseMove(Grid(), At(0, 1), MK_LBUTTON);
    CHeadlessHost::MouseUp(Grid(), At(0, 1));
    EXPECT_EQ(Range(), "1:0,1-2,3");
    // The current cell went along with the pointer to (0, 1), while the anchor stayed at (2, 3).
    EXPECT_EQ(Grid().GetCurrentCol(), 0);
    EXPECT_EQ(Grid().GetCurrentRow(), 1);
    // Moves after the button came up span nothing more.
    CHeadlessHost::MouseMove(Grid(), At(0, 0), 0);
    EXPECT_EQ(Range(), "1:0,1-2,3");

    // A plain click ends the block; Shift+click spans from that cell.
    Click(1, 1);
    EXPECT_EQ(Range(), "0:-9,-9--9,-9");
    int c1 = -9, r1 = -9, c2 = -9, r2 = -9;
    // GetSelectedRange answers where GetSelectedBlock does not: without a block it gives the
    // current cell as a range of one.
    ASSERT_TRUE(Grid().GetSelectedRange(&c1, &r1, &c2, &r2)) << "the current cell alone";
    EXPECT_EQ(std::vector<int>({c1, r1, c2, r2}), std::vector<int>({1, 1, 1, 1}));
    CHeadlessHost::MouseDown(Grid(), At(2, 3), MK_SHIFT);
    CHeadlessHost::MouseUp(Grid(), At(2, 3), MK_SHIFT);
    EXPECT_EQ(Range(), "1:1,1-2,3");
    // A second Shift+click keeps the anchor.
    CHeadlessHost::MouseDown(Grid(), At(0, 0), MK_SHIFT);
    // Still measured from (1, 1): had the last corner become the anchor, this would read 0,0-2,3.
    EXPECT_EQ(Range(), "1:0,0-1,1");

    // Shift+arrows grow and shrink the block; a plain arrow ends it.
    Click(1, 1);
    // From the anchor (1, 1), Down and Right take the current cell to (2, 2). Two Ups then take it
    // past the anchor's row to (2, 0), so the block turns over and covers rows 0 to 1.
    m_host.SetMouseKeyFlags(MK_SHIFT);
    m_host.KeyDown(VK_DOWN);
    m_host.KeyDown(VK_RIGHT);
    EXPECT_EQ(Range(), "1:1,1-2,2");
    m_host.KeyDown(VK_UP);
    m_host.KeyDown(VK_UP);
    EXPECT_EQ(Range(), "1:1,0-2,1");
    m_host.SetMouseKeyFlags(0);
    // The plain arrow moves on from the current corner (2, 0), not from the anchor, and so ends at
    // (1, 0).
    m_host.KeyDown(VK_LEFT);
    EXPECT_EQ(Range(), "0:-9,-9--9,-9");
    EXPECT_EQ(Grid().GetCurrentCol(), 1);
    EXPECT_EQ(Grid().GetCurrentRow(), 0);
}

TEST_F(CMyUGTest, ABlockEndsWhenTheCurrentCellIsSetOrItsCellsGo)
{
    // The first corner becomes the anchor and the second the current cell.
    ASSERT_TRUE(Grid().SelectBlock(0, 0, 2, 3));
    EXPECT_TRUE(Grid().GetSelectedBlock(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(Grid().GetCurrentRow(), 3) << "the far corner is current";
    Grid().GotoCell(1, 1);
    EXPECT_FALSE(Grid().GetSelectedBlock(nullptr, nullptr, nullptr, nullptr));

    // Rows or columns taken away under the anchor leave no stale block behind.
    ASSERT_TRUE(Grid().SelectBlock(2, 3, 0, 0));
    // The corners were given in reverse, so the anchor (2, 3) loses its row while the current cell
    // (0, 0) remains; the block has to end even though the current cell does not change.
    Grid().SetNumberRows(2);
    EXPECT_FALSE(Grid().GetSelectedBlock(nullptr, nullptr, nullptr, nullptr));
    Grid().SetNumberRows(4);
    EXPECT_FALSE(Grid().GetSelectedBlock(nullptr, nullptr, nullptr, nullptr))
        << "rows coming back do not bring the old block back";
    // The same for columns: the anchor is in column 2, which goes when 2 columns are left.
    ASSERT_TRUE(Grid().SelectBlock(2, 1, 0, 0));
    Grid().SetNumberCols(2);
    EXPECT_FALSE(Grid().GetSelectedBlock(nullptr, nullptr, nullptr, nullptr));

    EXPECT_FALSE(Grid().SelectBlock(0, 0, 5, 1)) << "a corner outside the table";
    ASSERT_TRUE(Grid().SelectBlock(0, 0, 1, 1));
    Grid().ClearSelection();
    EXPECT_FALSE(Grid().GetSelectedBlock(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(Grid().GetCurrentRow(), 1) << "clearing keeps the current cell";
}

TEST_F(CMyUGTest, CellPicturesStayWithTheirCellsUntilTheCellsGo)
{
    CImageList images;
    ASSERT_TRUE(images.Create(4, 4, ILC_COLOR32, 2, 0));
    // One image of 4 x 4 is 16 pixels, and its index is 0.
    ASSERT_EQ(images.Add(4, 4, std::vector<std::uint32_t>(16, 0xFFFF0000u)), 0);
    const CImageList* list = nullptr;
    int image = -9;
    EXPECT_FALSE(Grid().GetCellPicture(1, 1, &list, &image));
    EXPECT_FALSE(Grid().SetCellPicture(3, 0, &images, 0)) << "no such cell";

    ASSERT_TRUE(Grid().SetCellPicture(1, 1, &images, 0));
    ASSERT_TRUE(Grid().GetCellPicture(1, 1, &list, &image));
    // The very pointer that was set comes back: the grid refers to the caller's list, so the list
    // has to live as long as the picture is in use.
    EXPECT_EQ(list, &images);
    EXPECT_EQ(image, 0);
    // Null outputs are allowed when only the yes or no matters.
    EXPECT_FALSE(Grid().GetCellPicture(1, 2, nullptr, nullptr)) << "only its own cell";
    Grid().QuickSetText(1, 1, "text");
    EXPECT_TRUE(Grid().GetCellPicture(1, 1, nullptr, nullptr)) << "a new text keeps it";

    // Image -1 or no list clears it.
    ASSERT_TRUE(Grid().SetCellPicture(1, 1, &images, -1));
    EXPECT_FALSE(Grid().GetCellPicture(1, 1, nullptr, nullptr));

    // Rows or columns taken away drop their pictures: cells that come back have none.
    ASSERT_TRUE(Grid().SetCellPicture(2, 3, &images, 0));
    // This cell lies inside the smaller table both times and serves as the counterpart: its
    // picture has to outlast the shrinking that drops the others.
    ASSERT_TRUE(Grid().SetCellPicture(0, 0, &images, 0));
    Grid().SetNumberRows(2);
    Grid().SetNumberRows(4);
    EXPECT_FALSE(Grid().GetCellPicture(2, 3, nullptr, nullptr));
    EXPECT_TRUE(Grid().GetCellPicture(0, 0, nullptr, nullptr));
    // Column 2 is the one removed this time; row 0 stays, so the loss can only come from the
    // column.
    ASSERT_TRUE(Grid().SetCellPicture(2, 0, &images, 0));
    Grid().SetNumberCols(2);
    Grid().SetNumberCols(3);
    EXPECT_FALSE(Grid().GetCellPicture(2, 0, nullptr, nullptr));
    EXPECT_TRUE(Grid().GetCellPicture(0, 0, nullptr, nullptr));
}
