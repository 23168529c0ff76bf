// The table editor run modally on the headless host: rows typed, changed and removed, the
// clipboard both ways, the order of either editor, the derived column, the temperature
// source's controls and probe check, the caller's point check, and the altitude adjustment.
#include "dialogs/properties/CLinearFuncDlg.h"

#include "dialogs/properties/CDependentPropEdit.h"

#include "tests/dialogs/properties/DialogTestSupport.h"

#include "model/props/CDependentPropObjImpl.h"

#include "foundation/CPieceLinearFuncEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using TPoint = CPieceLinearFunc::TPoint;
using TPoints = std::vector<TPoint>;

// Makes a table and one of its two editors, runs the dialog modally with a script that clicks and
// types, and compares the table afterwards. The fixture's Make has to come before Run, which reads
// the editor and sort order it left; settings for the dialog go in through setUp, before the
// window exists. Edits reach the table while the dialog is open, so Points shows them even after
// Cancel. Grid texts are in the selected unit, while the table keeps temperatures in kelvin. A
// script that leaves the dialog open ends in IDCANCEL.
constexpr UINT kRefusal = CLinearFuncDlg::IDS_INVALID_PROBE;

// 0 accepts the point; any other result is the id of the message to show. The id is borrowed from
// the probe check, so a refused point is reported with the probe's text.
UINT RefuseNonPositive(double, double value)
{
    return value > 0 ? 0 : kRefusal;
}

class CLinearFuncDlgTest : public CDialogTest
{
protected:
    /// A table with these points, edited sorted by argument (or by value).
    void Make(const TPoints& points, bool byValue = false)
    {
        // Points go in as listed. The order seen later comes from the editor, so a test may list
        // them unsorted.
        Array<TPoint> array;
        for (const TPoint& p : points)
            array.Add(p);
        m_func.Assign(new CPieceLinearFunc(std::move(array)));
        if (byValue)
            m_editor.Assign(new CPieceLinearFunc::CEditorSortByValue);
        else
            m_editor.Assign(new CPieceLinearFunc::CEditorSortByArgument);
        // The editor is tied to the new table here; without this call the dialog would not be
        // editing m_func.
        m_editor->SetFunc(m_func.Get());
        m_byValue = byValue;
    }
    /// Runs the editor with the script; the dialog's result.
    INT_PTR Run(const std::function<void(CLinearFuncDlg&)>& script,
                CDependentPropObjImpl* source = nullptr,
                const std::function<void(CLinearFuncDlg&)>& setUp = {})
    {
        CLinearFuncDlg dialog(nullptr, m_editor.Get(), source);
        dialog.SetColumns("Table", "T", kQuantityTemperature, "k", -1, m_byValue);
        if (setUp)
            setUp(dialog);
        // Only stores the script, which runs inside DoModal. The cast to a reference throws if
        // some other dialog has opened instead.
        m_host.OnModal([&](CDialog& d) { script(dynamic_cast<CLinearFuncDlg&>(d)); });
        const INT_PTR result = dialog.DoModal();
        // Copied out now, because the dialog is gone once Run returns.
        m_adjusted = dialog.m_bAltitudeAdjusted;
        return result;
    }
    TPoints Points() const
    {
        TPoints points;
        for (const TPoint& p : m_func->GetPoints())
            points.push_back(p);
        return points;
    }
    /// The control's own visibility (the modal dialog is not shown on the headless host).
    static bool Shown(CLinearFuncDlg& dlg, int id)
    {
        // Reads the style bit, since IsWindowVisible would also depend on the dialog being shown.
        return (dlg.GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0;
    }
    static std::string Cell(CLinearFuncDlg& dlg, int col, int row)
    {
        return dlg.GetGrid().QuickGetText(col, row).GetString();
    }
    /// Edits a cell as the user does: the typed text, then Enter.
    void EditCell(CLinearFuncDlg& dlg, int col, int row, const CString& text)
    {
        // The cell has to be current before StartCellEdit, which opens the editor on it with the
        // text already in place. Enter closes the editor whether or not the text is accepted, so
        // callers check the cell or the count themselves.
        ASSERT_TRUE(dlg.GetGrid().GotoCell(col, row));
        dlg.StartCellEdit(&text);
        ASSERT_NE(dlg.GetCellEditor(), nullptr);
        ASSERT_TRUE(m_host.KeyDown(VK_RETURN));
        EXPECT_EQ(dlg.GetCellEditor(), nullptr);
    }
    // A paste that can be read replaces the table instead of adding to it: the {7, 70} the paste
    // test starts with survives only the empty text.
    void Paste(CLinearFuncDlg& dlg, const std::string& text)
    {
        ASSERT_TRUE(m_host.SetClipboardText(CString(text)));
        // An empty clipboard is no table: nothing changes.
        ASSERT_TRUE(CHeadlessHost::Click(dlg, CLinearFuncDlg::IDC_PASTE));
    }

    ObjRefHolder<CPieceLinearFunc> m_func;
    ObjRefHolder<CPieceLinearFunc::CEditor> m_editor;
    bool m_byValue = false;
    // -1 is neither of the two states the dialog reports, so a value from a run can be told from
    // no run.
    int m_adjusted = -1;
};
} // namespace

TEST_F(CLinearFuncDlgTest, AnEmptyTableOpensWithOneEmptyRow)
{
    Make({});
    std::string copied;
    const INT_PTR result = Run(
        [&](CLinearFuncDlg& dlg)
        {
            // The one row is a pending row: the grid shows it, but the table has no point for it.
            EXPECT_EQ(dlg.GetGrid().GetNumberRows(), 1);
            EXPECT_TRUE(dlg.HasPendingRow());
            ASSERT_TRUE(CHeadlessHost::Click(dlg, CLinearFuncDlg::IDC_COPY));
            CString text;
            ASSERT_TRUE(m_host.GetClipboardText(text));
            copied = text.GetString();
            // OK with the empty table (and an empty typed row) closes.
            ASSERT_TRUE(CHeadlessHost::Click(dlg, IDOK));
        });
    // The pending row is copied as well: two empty fields, the tab between them and the line end.
    EXPECT_EQ(copied, "\t\r\n");
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(Points().empty());
}

TEST_F(CLinearFuncDlgTest, PasteReadsTwoFieldsALineAndDropsWhatItCannotUse)
{
    struct TCase
    {
        const char* name;
        // Index into the temperature quantity's units: 0 is used as kelvin, 1 as C.
        int unit;
        bool source;
        std::string text;
        TPoints expected;
    };
    std::string large;
    TPoints many;
    for (int i = 0; i < 2000; ++i)
    {
        large += std::to_string(i) + "\t" + std::to_string(2 * i + 1) + "\r\n";
        many.push_back({static_cast<double>(i), 2.0 * i + 1});
    }
    // Makes sure that the text really exceeds the size this case is about.
    ASSERT_GT(large.size(), 4096u);
    // In C, 1 becomes 274.15; with a source the column holds a difference, so 1 stays 1 with no
    // offset. In the third case "5" lacks a second field and is dropped, the second line for
    // argument 1 loses to the first, and " 30x" reads as 30. A third field is ignored.
    const TCase cases[] = {
        {"in C", 1, false, "1\t10\r\n2\t20\r\n", {{274.15, 10}, {275.15, 20}}},
        {"differences in C", 1, true, "1\t10\r\n2\t20\r\n", {{1, 10}, {2, 20}}},
        {"one field, repeated argument", 0, false, "1\t10\n5\r\n1\t30\n3\t 30x\n",
         {{1, 10}, {3, 30}}},
        {"third field, no final line end", 0, false, "4\t40\t999", {{4, 40}}},
        {"larger than a few kilobytes", 0, false, large, many},
        {"nothing", 0, false, "", {{7, 70}}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Selected anew for each case, as the cases before it may have left C selected.
        SelectTemperatureUnit(c.unit);
        Make({{7, 70}});
        CDependentPropObjImpl source;
        const INT_PTR result = Run(
            [&](CLinearFuncDlg& dlg)
            {
                Paste(dlg, c.text);
                // The source's paths are left empty: Cancel keeps the table as pasted.
            },
            c.source ? &source : nullptr);
        // The script never presses OK, yet the pasted points are in the table: Cancel does not
        // bring the old ones back.
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(Points(), c.expected);
    }
}

TEST_F(CLinearFuncDlgTest, TypedRowsBecomePointsOnlyWhenComplete)
{
    Make({{1, 10}});
    Run(
        [&](CLinearFuncDlg& dlg)
        {
            // Adds a pending row to the grid only; the table still has one point.
            ASSERT_TRUE(CHeadlessHost::Click(dlg, CLinearFuncDlg::IDC_ADD));
            ASSERT_EQ(dlg.GetGrid().GetNumberRows(), 2);
            EditCell(dlg, 0, 1, "5");
            // The value is still missing: no point yet.
            EXPECT_EQ(dlg.GetCount(), 1);
            // The second cell completes the row, which turns into the point {5, 50} and is no
            // longer pending.
            EditCell(dlg, 1, 1, "50");
            EXPECT_EQ(dlg.GetCount(), 2);
            EXPECT_FALSE(dlg.HasPendingRow());
            // A row whose value stays empty is not part of the result.
            ASSERT_TRUE(CHeadlessHost::Click(dlg, CLinearFuncDlg::IDC_ADD));
            EditCell(dlg, 0, 2, "9");
            // OK drops the half-filled row with argument 9 and still closes, without asking for
            // the missing value.
            ASSERT_TRUE(CHeadlessHost::Click(dlg, IDOK));
        });
    EXPECT_EQ(Points(), (TPoints{{1, 10}, {5, 50}}));
}

TEST_F(CLinearFuncDlgTest, ChangedCellsKeepTheOrderOrComeBack)
{
    Make({{1, 10}, {2, 20}, {3, 30}});
    Run(
        [&](CLinearFuncDlg& dlg)
        {
            // Onto another point's argument: refused, the cell shows its old text again.
            EditCell(dlg, 0, 1, "1");
            EXPECT_EQ(Cell(dlg, 0, 1), "2");
            // Text that is no number is treated like a duplicate: the old "2" returns and the
            // table is unchanged.
            EditCell(dlg, 0, 1, "abc");
            EXPECT_EQ(Cell(dlg, 0, 1), "2");
            // Past the last one: the row moves and stays selected.
            EditCell(dlg, 0, 0, "4");
            // Argument 1 became 4, so the order is now 2, 3, 4 and the edited point, {4, 10}, is
            // in row 2.
            EXPECT_EQ(Cell(dlg, 0, 2), "4");
            EXPECT_EQ(dlg.GetSelectedIndex(), 2);
            // Remove the current row, then everything.
            ASSERT_TRUE(dlg.GetGrid().GotoCell(0, 0));
            // Removes the current row, here {2, 20}, which leaves {3, 30} and {4, 10}.
            ASSERT_TRUE(CHeadlessHost::Click(dlg, CLinearFuncDlg::IDC_REMOVE));
            EXPECT_EQ(dlg.GetCount(), 2);
            ASSERT_TRUE(CHeadlessHost::Click(dlg, IDOK));
        });
    EXPECT_EQ(Points(), (TPoints{{3, 30}, {4, 10}}));
}

TEST_F(CLinearFuncDlgTest, EitherEditorKeepsItsOrderAndTheGraphFollows)
{
    for (const bool byValue : {false, true})
    {
        SCOPED_TRACE(byValue ? "by value" : "by argument");
        Make({{1, 30}, {2, 10}, {3, 20}}, byValue);
        Run(
            [&](CLinearFuncDlg& dlg)
            {
                const std::vector<std::string> firstColumn = {Cell(dlg, 0, 0), Cell(dlg, 0, 1),
                                                              Cell(dlg, 0, 2)};
                // Column 0 shows arguments in both cases. Sorted by value the values run 10, 20,
                // 30, which puts the arguments in the order 2, 3, 1.
                const std::vector<std::string> expected =
                    byValue ? std::vector<std::string>{"2", "3", "1"}
                            : std::vector<std::string>{"1", "2", "3"};
                EXPECT_EQ(firstColumn, expected);
                // The graph's x is the sorted column; dragging a point re-sorts the rows.
                double x = 0;
                double y = 0;
                dlg.GetPoint(0, x, y);
                EXPECT_EQ(x, byValue ? 10.0 : 1.0);
                // By argument {1, 30} becomes {25, 25} and lands behind 2 and 3, at index 2. By
                // value x is the value, so {2, 10} becomes {2.5, 25} and lands between the values
                // 20 and 30, at index 1. The return value is the point's new index.
                const int moved = dlg.MovePoint(0, 25.0, byValue ? 2.5 : 25.0);
                EXPECT_EQ(moved, byValue ? 1 : 2);
                EXPECT_EQ(dlg.GetSelectedIndex(), moved);
                ASSERT_TRUE(CHeadlessHost::Click(dlg, IDOK));
            });
        EXPECT_EQ(Points(), byValue ? (TPoints{{3, 20}, {2.5, 25}, {1, 30}})
                                    : (TPoints{{2, 10}, {3, 20}, {25, 25}}));
    }
}

TEST_F(CLinearFuncDlgTest, TheDerivedColumnFollowsItsSourceBothWays)
{
    Make({{1, 10}});
    Run(
        [&](CLinearFuncDlg& dlg)
        {
            // Column 2 is the value column times the factor: 10 x 2 = 20.
            EXPECT_EQ(Cell(dlg, 2, 0), "20");
            ASSERT_TRUE(CHeadlessHost::Click(dlg, CLinearFuncDlg::IDC_ADD));
            EditCell(dlg, 0, 1, "2");
            // Typed into the derived column: the value is the typed number / factor.
            EditCell(dlg, 2, 1, "50");
            // Typing 50 in the derived column has filled in the value 50 / 2 = 25, which also
            // completed the pending row.
            ASSERT_TRUE(CHeadlessHost::Click(dlg, IDOK));
        },
        nullptr,
        [](CLinearFuncDlg& dlg)
        {
            // The factor 2 applies in both directions. The column is added in setUp, so it is
            // there when the grid is first filled.
            const TObjRef<IScalarMapping> mapping(new BuddyColumnMapping(2.0));
            dlg.AddColumn("v", -1, mapping.Get(), 1);
        });
    EXPECT_EQ(Points(), (TPoints{{1, 10}, {2, 25}}));
}

TEST_F(CLinearFuncDlgTest, TheCallersCheckKeepsTheDialogOpen)
{
    Make({{1, 10}, {2, -5}});
    int open = 0;
    const INT_PTR result = Run(
        [&](CLinearFuncDlg& dlg)
        {
            ASSERT_TRUE(CHeadlessHost::Click(dlg, IDOK));
            // Taken inside the script, right after OK: depth 1 means that the dialog is still
            // running.
            open = m_host.GetModalDepth();
            // {2, -5} fails the check while {1, 10} passes, so the grid moves to row 1 to show
            // which point is meant.
            EXPECT_EQ(dlg.GetGrid().GetCurrentRow(), 1) << "the refused point's row";
        },
        nullptr, [](CLinearFuncDlg& dlg) { dlg.m_pfnValidatePoint = &RefuseNonPositive; });
    EXPECT_EQ(open, 1);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Invalid probe name specified."});
}

TEST_F(CLinearFuncDlgTest, TheSourceGroupShowsOnlyWithASource)
{
    Make({});
    Run([&](CLinearFuncDlg& dlg)
        {
            EXPECT_FALSE(Shown(dlg, CLinearFuncDlg::IDC_SOURCE_GROUP));
            EXPECT_FALSE(Shown(dlg, CLinearFuncDlg::IDC_T1_PATH));
            // Without a source the group's controls are hidden and the dialog is made shorter by
            // the room they took.
            EXPECT_GT(dlg.GetRemovedHeight(), 0);
        });

    SelectTemperatureUnit(1);
    CDependentPropObjImpl source;
    source.SetArgumentMode(CDependentPropObjImpl::kNodeAndConstant);
    source.SetConstC(300.0);
    Run(
        [&](CLinearFuncDlg& dlg)
        {
            const auto enabled = [&](int id) { return dlg.GetDlgItem(id)->IsWindowEnabled() != 0; };
            EXPECT_TRUE(Shown(dlg, CLinearFuncDlg::IDC_T1_PATH));
            // 300 - 273.15 = 26.85: the constant is an absolute temperature, so the offset
            // applies, unlike in the table's column of differences.
            EXPECT_EQ(std::string(dlg.GetDlgItemText(CLinearFuncDlg::IDC_T2_VALUE).GetString()),
                      "26.85");
            EXPECT_EQ(std::string(dlg.GetDlgItemText(CLinearFuncDlg::IDC_T2_CONSTANT).GetString()),
                      "Constant &T2 (C)");
            EXPECT_TRUE(enabled(CLinearFuncDlg::IDC_T2_VALUE));
            EXPECT_FALSE(enabled(CLinearFuncDlg::IDC_T2_PATH));
            // No probe picker is registered: its buttons stay off.
            EXPECT_FALSE(enabled(CLinearFuncDlg::IDC_T1_SELECT));
            // Switching the mode swaps which T2 control is enabled, but touches only the controls
            // so far.
            ASSERT_TRUE(CHeadlessHost::Click(dlg, CLinearFuncDlg::IDC_T2_FROM));
            EXPECT_FALSE(enabled(CLinearFuncDlg::IDC_T2_VALUE));
            EXPECT_TRUE(enabled(CLinearFuncDlg::IDC_T2_PATH));

            // Paths that name no probe: the message, and the source stays as it was.
            ASSERT_TRUE(CHeadlessHost::Type(dlg, CLinearFuncDlg::IDC_T1_PATH, "/Nowhere"));
            // T1 is wrong and T2 is empty; a single message appears and the focus goes to T1, the
            // first path in error.
            ASSERT_TRUE(CHeadlessHost::Click(dlg, IDOK));
            EXPECT_EQ(m_host.GetModalDepth(), 1);
            EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(CLinearFuncDlg::IDC_T1_PATH));
        },
        &source);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Invalid probe name specified."});
    EXPECT_EQ(source.GetConstC(), 300.0);
    // The mode was switched to a T2 probe in the dialog, but a refused OK writes nothing, so the
    // source keeps its old mode and constant.
    EXPECT_EQ(source.GetArgumentMode(), CDependentPropObjImpl::kNodeAndConstant);
}

TEST_F(CLinearFuncDlgTest, AltitudeAdjustmentShowsScaledAndStoresExactly)
{
    // Both starting states have to end alike: adjusted, with the table as it was.
    for (const int startAdjusted : {0, 1})
    {
        SCOPED_TRACE(startAdjusted);
        // 0.7 x 0.8 / 0.8 is not 0.7 in doubles: the table must come back as it was.
        Make({{0.7, 1}, {100, 2}});
        Run(
            [&](CLinearFuncDlg& dlg)
            {
                if (!startAdjusted)
                {
                    EXPECT_EQ(Cell(dlg, 0, 1), "100");
                    ASSERT_TRUE(CHeadlessHost::Click(dlg, CLinearFuncDlg::IDC_ALTITUDE));
                }
                // 100 x 0.8 = 80 is shown, and while it is, the grid and the Add button are off,
                // so no scaled number can be typed into the table.
                EXPECT_EQ(Cell(dlg, 0, 1), "80");
                EXPECT_FALSE(dlg.GetDlgItem(CLinearFuncDlg::IDC_ADD)->IsWindowEnabled());
                EXPECT_FALSE(dlg.GetGrid().IsWindowEnabled());
                // Off and on again changes nothing either.
                ASSERT_TRUE(CHeadlessHost::Click(dlg, CLinearFuncDlg::IDC_ALTITUDE));
                EXPECT_TRUE(dlg.GetDlgItem(CLinearFuncDlg::IDC_ADD)->IsWindowEnabled());
                ASSERT_TRUE(CHeadlessHost::Click(dlg, CLinearFuncDlg::IDC_ALTITUDE));
                // Pressed while the scaled numbers are showing; the table must still receive the
                // unscaled ones.
                ASSERT_TRUE(CHeadlessHost::Click(dlg, IDOK));
            },
            nullptr, [&](CLinearFuncDlg& dlg) { dlg.SetAltitudeAdjust(1, 0.8, startAdjusted); });
        EXPECT_EQ(Points(), (TPoints{{0.7, 1}, {100, 2}}));
        // The adjustment is reported by this flag alone, as the points look the same with or
        // without it.
        EXPECT_EQ(m_adjusted, 1);
    }
}

TEST_F(CLinearFuncDlgTest, EscInTheGridClosesAsCancel)
{
    /// Counts the cancels that reach the dialog.
    class CCountingDlg : public CLinearFuncDlg
    {
    public:
        using CLinearFuncDlg::CLinearFuncDlg;
        int m_cancels = 0;

    protected:
        void OnCancel() override
        {
            // Counted before the base class ends the dialog, so the script can see at what moment
            // the cancel arrives.
            ++m_cancels;
            CLinearFuncDlg::OnCancel();
        }
    };
    Make({{1, 10}});
    // Built directly instead of through Run, which makes a plain CLinearFuncDlg and so could not
    // count.
    CCountingDlg dialog(nullptr, m_editor.Get(), nullptr);
    dialog.SetColumns("Table", "T", kQuantityTemperature, "k", -1, false);
    m_host.OnModal(
        [&](CDialog&)
        {
            // The key goes to the window with the focus, so the grid has to have it for its own
            // Esc handling to be tested.
            dialog.GetGrid().SetFocus();
            ASSERT_TRUE(m_host.KeyDown(VK_ESCAPE));
            EXPECT_EQ(dialog.m_cancels, 0) << "posted, not run inside the grid's handler";
            // Delivers the posted cancel. Without this step the count would still be 0 on the next
            // line.
            m_host.RunPending();
            EXPECT_EQ(dialog.m_cancels, 1);
        });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(Points(), (TPoints{{1, 10}}));
}
