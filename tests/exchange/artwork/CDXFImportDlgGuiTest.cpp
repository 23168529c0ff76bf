// The artwork import dialog on the display, opened as the PCB layers panel would open it: a
// Gerber file's layer previewed with the orientation gadget from our pictures, then a DXF
// drawing's layers with their colours. With SORVIK_SCREENSHOT set, the dialog is kept as
// pictures in that folder.
#include "exchange/artwork/dialog/CDXFImportDlg.h"

#include "tests/platform/SourceFolder.h"
#include "tests/platform/TempFolder.h"
#include "tests/platform/wx/WxTestApp.h"
#include "tests/ui/DialogGuiTestSupport.h"

#include "common/wx/SvgResourceBitmaps.h"

#include "foundation/CUnitsTable.h"

#include "platform/CStringTable.h"
#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/wx.h>

namespace
{
TEST(CDXFImportDlgGuiTest, AGerberFileAndADrawingShowTheirLayersOnScreen)
{
    ASSERT_TRUE(StartWxForTests());
    SetCurrentStringTable("sorvik");
    ASSERT_TRUE(AddSvgResourceBitmap("sorvik", CDXFImportView::kAxesBitmap, 0xFF00FF));
    ASSERT_TRUE(AddSvgResourceBitmap("sorvik", CDXFImportView::kLettersBitmap, 0xFF00FF));
    TempFolder folder;
    // A ring pad and a trace.
    WriteTextFile(folder / "board.gtl", "%FSLAX34Y34*%\n%MOMM*%\n%ADD10C,3*%\n%ADD11C,0.6*%\n"
                                        "D10*\nX0Y0D03*\nX200000Y100000D03*\nD11*\nX0Y0D02*\n"
                                        "X100000Y0D01*\nX200000Y100000D01*\n%LPC*%\n"
                                        "%ADD12C,1*%\nD12*\nX0Y0D03*\nM02*\n");
    CUnitsTable units;
    units.SetDefaults();
    CString remembered;
    CDXFImportDlg dialog(&units, &remembered);
    ASSERT_TRUE(dialog.Create(CDXFImportDlg::IDD, nullptr));
    ASSERT_NO_FATAL_FAILURE(ShowOnScreen(dialog));
    dialog.OpenFile(CString((folder / "board.gtl").c_str()));
    ASSERT_EQ(dialog.GetLayerList().GetCount(), 1);
    EXPECT_FALSE(dialog.GetView().IsEmpty());
    CRect client;
    dialog.GetView().GetClientRect(&client);
    EXPECT_GT(client.Width(), 100);
    EXPECT_GT(client.Height(), 100);
    EXPECT_EQ(dialog.GetStatusText().Find("Entities: "), 0) << dialog.GetStatusText();
    KeepPaintedPicture(dialog, "artwork-import-gerber.png");

    dialog.OpenFile(CString((SourceFolderOf(__FILE__) / "dxf" / "artwork_r2000.dxf").c_str()));
    ASSERT_EQ(dialog.GetLayerList().GetCount(), 6);
    dialog.GetLayerList().SetSel(0, FALSE);
    dialog.GetLayerList().SetSel(3, TRUE);
    dialog.OnLayerSelChange();
    KeepPaintedPicture(dialog, "artwork-import-dxf.png");
    dialog.DestroyWindow();
}
} // namespace
