// The data-centre report window of the real program on a data hall of our own: Reports/Racks
// opens it on the rack table, the rack's hottest inlet reads red on the screen (that cell
// alone), and a click on a row makes its rack current. The screen is saved for a look (kept in
// the folder SORVIK_SCREENSHOT names, when set).
#include "tests/platform/wx/CPointerWatch.h"
#include "tests/platform/wx/WxTestApp.h"
#include "tests/programs/quenvale/ViewerGuiSupport.h"
#include "tests/viewer/document/DataCenterModel.h"

#include "CWxMainFrame.h"

#include "viewer/commands/ViewerCommandIds.h"
#include "viewer/dialogs/CDCComponentsDlg.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/CObjManNode.h"

#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <string>

namespace data_centre_gui
{
using namespace quenvale_gui;

void Settle()
{
    for (int i = 0; i < 20; ++i)
    {
        wxYield();
        wxMilliSleep(10);
    }
}

/// How many pixels of a cell of the list read red on the screen (a pixel in from each side).
int RedPixels(CListCtrl& list, int item, int column)
{
    CRect row;
    if (!list.GetItemRect(item, &row, LVIR_BOUNDS))
        return -1;
    int left = 0;
    for (int c = 0; c < column; ++c)
        left += list.GetColumnWidth(c);
    const wxPoint at = ScreenPointOf(list, CPoint(left + 2, row.top + 2));
    const wxImage image =
        CaptureScreen(wxRect(at, wxSize(list.GetColumnWidth(column) - 4, row.Height() - 4)))
            .ConvertToImage();
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) > 150 && image.GetGreen(x, y) < 90 && image.GetBlue(x, y) < 90)
                ++count;
    return count;
}

class CDataCentreReportGuiTest : public CViewerGuiTest
{
};

TEST_F(CDataCentreReportGuiTest, RackReportShowsTheHotInletRedAndPicksARack)
{
    const std::string path = (m_folder.Path() / "hall.plt").string();
    std::string cause;
    ASSERT_TRUE(plotfile_test::WriteDataCenterFile(path, cause)) << cause;
    ASSERT_NO_FATAL_FAILURE(StartOnFile(path));
    CPlot3DDoc* doc = m_viewer->GetDocument();
    ASSERT_TRUE(doc);
    ASSERT_TRUE(m_frame->RunCommand(kReportRacksCommand));
    Settle();
    auto* dialog =
        dynamic_cast<CDCComponentsDlg*>(doc->GetReportWindowPart().GetDataCenterDialog());
    ASSERT_TRUE(dialog);
    CReportCtrl& list = dialog->GetList();
    ASSERT_GT(list.GetItemCount(), 0);
    dialog->SetWindowPos(nullptr, 40, 40, 900, 300, SWP_NOZORDER);
    list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (wxWindow* window = CWxHost::WindowOf(dialog->GetPeer()))
        window->Raise();
    Settle();

    // The cells the table gives red show red on the screen, and no other cell of their row.
    int redCells = 0;
    for (int item = 0; item < list.GetItemCount(); ++item)
    {
        for (int column = 0; column < list.GetColumnCount(); ++column)
        {
            SCOPED_TRACE(testing::Message() << "row " << item << " column " << column);
            if (list.GetCellTextColor(item, column) == RGB(255, 0, 0))
            {
                ++redCells;
                EXPECT_GT(RedPixels(list, item, column), 0);
            }
            else
                EXPECT_EQ(RedPixels(list, item, column), 0);
        }
    }
    EXPECT_GT(redCells, 0) << "the hall's rack has a hottest inlet";
    SaveWholeScreen(ScreenshotPath(m_folder.Path(), "dc-racks.ppm").string());

    // A click on the first row's name makes its rack current. (The pointer's watch goes
    // before the window.)
    {
        CRect row;
        ASSERT_TRUE(list.GetItemRect(0, &row, LVIR_BOUNDS));
        const wxPoint screen = ScreenPointOf(list, CPoint(10, row.CenterPoint().y));
        wxWindow* rows = wxFindWindowAtPoint(screen);
        ASSERT_TRUE(rows);
        CPointerWatch pointer(*rows);
        wxUIActionSimulator mouse;
        mouse.MouseMove(screen + wxPoint(1, 0));
        ASSERT_TRUE(pointer.MoveTo(mouse, screen));
        mouse.MouseClick();
        const CString name = list.GetItemText(0, 0);
        EXPECT_TRUE(WaitFor(
            [&] { return doc->GetCurrentObject() && doc->GetCurrentObject()->GetName() == name; },
            10))
            << (doc->GetCurrentObject() ? doc->GetCurrentObject()->GetName().str() : "none");
    }
    Settle();
    SaveWholeScreen(ScreenshotPath(m_folder.Path(), "dc-racks-picked.ppm").string());
    dialog->Close();
    Settle();
}
} // namespace data_centre_gui
