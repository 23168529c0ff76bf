// The table editor on the display: a point dragged with the mouse in the graph past its
// neighbour moves in the table, the grid's rows are re-sorted, and the picture shows the
// curve. With SORVIK_SCREENSHOT set, the dialog is kept in that folder.
#include "dialogs/properties/CLinearFuncDlg.h"

#include "platform/wx/CWxHost.h"

#include "foundation/CPieceLinearFuncEditor.h"

#include "platform/CStringTable.h"

#include "tests/platform/wx/CPointerWatch.h"
#include "tests/platform/wx/WxTestApp.h"
#include "tests/ui/DialogGuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/grid.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <cstdlib>

namespace
{
TEST(CLinearFuncDlgGuiTest, ADraggedPointIsReSortedIntoTheGrid)
{
    ASSERT_TRUE(StartWxForTests());
    SetCurrentStringTable("sorvik");
    Array<CPieceLinearFunc::TPoint> points;
    points.Add({1, 10});
    points.Add({2, 20});
    points.Add({3, 30});
    const ObjRefHolder<CPieceLinearFunc> func(new CPieceLinearFunc(std::move(points)));
    const ObjRefHolder<CPieceLinearFunc::CEditor> editor(
        new CPieceLinearFunc::CEditorSortByArgument);
    editor->SetFunc(func.Get());

    CLinearFuncDlg dlg(nullptr, editor.Get(), nullptr);
    dlg.SetColumns("Transient Power", "Time", 23, "Power", 14, false);
    ASSERT_TRUE(dlg.Create(CLinearFuncDlg::IDD));
    ASSERT_NO_FATAL_FAILURE(ShowOnScreen(dlg));

    auto* grid = dynamic_cast<wxGrid*>(CWxHost::WindowOf(dlg.GetGrid().GetPeer()));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->GetNumberRows(), 3);
    EXPECT_EQ(grid->GetColLabelValue(0), "Time (sec)");
    EXPECT_EQ(grid->GetCellValue(0, 0), "1");

    // Point 0 is dragged past point 1, to x = 2.5.
    CGraphEditorWnd& graph = dlg.GetGraph();
    wxWindow* canvas = CWxHost::WindowOf(graph.GetPeer());
    ASSERT_TRUE(canvas);
    wxUIActionSimulator input;
    CPointerWatch watch(*canvas);
    ASSERT_TRUE(watch.MoveTo(input, ScreenPointOf(graph, graph.ToScreen(1, 10))));
    input.MouseDown();
    ASSERT_TRUE(WaitFor([&] { return graph.IsDragging(); }));
    ASSERT_TRUE(watch.MoveTo(input, ScreenPointOf(graph, graph.ToScreen(2.5, 15))));
    input.MouseUp();
    ASSERT_TRUE(WaitFor([&] { return !graph.IsDragging(); }));

    ASSERT_EQ(func->GetCount(), 3);
    const auto& moved = func->GetPoints()[1];
    // Where the pointer let go, as far as the axes (refitted while the point moves) allow:
    // past its old neighbour, before the last point.
    EXPECT_GT(moved.argument, 2.0);
    EXPECT_LT(moved.argument, 3.0);
    EXPECT_GT(moved.value, 10.0);
    EXPECT_EQ(func->GetPoints()[0], (CPieceLinearFunc::TPoint{2, 20}));
    // The grid shows the new order, with the moved point's row selected.
    EXPECT_EQ(grid->GetCellValue(0, 0), "2");
    EXPECT_EQ(grid->GetCellValue(2, 0), "3");
    EXPECT_EQ(dlg.GetSelectedIndex(), 1);
    EXPECT_EQ(grid->GetGridCursorRow(), 1);

    // The picture: the graph area holds more than one colour (axes, curve, markers).
    canvas->Refresh();
    canvas->Update();
    wxYield();
    const wxImage image = CaptureScreen(canvas->GetScreenRect()).ConvertToImage();
    int differing = 0;
    for (int y = 0; y < image.GetHeight(); y += 2)
        for (int x = 0; x < image.GetWidth(); x += 2)
            differing += image.GetRed(x, y) != image.GetRed(0, 0) ||
                         image.GetGreen(x, y) != image.GetGreen(0, 0);
    EXPECT_GT(differing, 50);
    if (const auto shot = KeptPicturePath("linear-func.png"))
        CaptureWindow(*CWxHost::WindowOf(dlg.GetPeer()), shot->c_str());
    dlg.DestroyWindow();
}
} // namespace
