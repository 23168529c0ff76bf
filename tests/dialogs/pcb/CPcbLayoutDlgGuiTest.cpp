// The board editor on the display: its geometry page shows the object's name, outline and
// cut-outs, its material page the layer list with the computed conductivities and its report
// page the summary as rich text; Cancel closes the modeless sheet and gives the object its
// saved layout back. With SORVIK_SCREENSHOT set, the pages are kept as pictures in that folder.
#include "dialogs/pcb/CPcbLayoutDlg.h"

#include "dialogs/pcb/CPcbGeomPage.h"
#include "dialogs/pcb/CPcbPropsPage.h"
#include "dialogs/pcb/CPcbComponentsPage.h"
#include "dialogs/pcb/CPcbReportPage.h"

#include "objects/pcb/CPcbLayout.h"
#include "objects/pcb/CPcbObj.h"

#include "tests/platform/wx/WxTestApp.h"
#include "tests/ui/DialogGuiTestSupport.h"

#include "platform/CStringTable.h"
#include "platform/wx/CWxHost.h"
#include "platform/window/CListCtrl.h"

#include <gtest/gtest.h>

#include <wx/html/htmlwin.h>
#include <wx/wx.h>

#include <memory>
#include <string>

namespace
{
// The board is built straight in the model, without dialogs, so that each page has known values to
// show. The steps then follow the page order, and the sheet is closed last.
TEST(CPcbLayoutDlgGuiTest, PagesShowTheBoardOnScreen)
{
    ASSERT_TRUE(StartWxForTests());
    SetCurrentStringTable("sorvik");
    // The holder keeps the object alive past the sheet, so its layout can still be checked at the
    // end.
    ObjRefHolder<CPcbObj> object(new CPcbObj);
    object->SetDefaults(nullptr);
    object->SetName("PCB-1");
    CPcbLayout& layout = *object->GetPcbLayout();
    // The slot runs from 10 to 20 mm in X and from 10 to 30 mm in Y; the list further down shows
    // the upper bounds as "20" and "30".
    auto cutout = std::make_unique<CPcbBoardCutout_Rect>();
    cutout->Name = "Slot";
    cutout->MinX = cutout->MinY = 0.01;
    cutout->MaxX = 0.02;
    cutout->MaxY = 0.03;
    // The move hands the cut-out over to the layout, and the local pointer is empty from here on.
    layout.Board->Geom->Cutouts.push_back(std::move(cutout));
    // Method 1 takes the conductivities from the layers, so the two added below are what the
    // material page computes with.
    layout.Board->Props->Method = 1;
    for (const double k : {0.3, 390.0})
    {
        auto layer = std::make_unique<CPcbBoardLayer>();
        layer->Thickness = 0.001;
        layer->K = k;
        layout.Board->Props->Layers.push_back(std::move(layer));
    }
    // The sheet gets no document, so this type belongs to no project; the local holder keeps it
    // alive for the placement.
    ObjRefHolder<CPcbComp_Box> type(new CPcbComp_Box);
    type->Name = "QFP44";
    type->Power = 1.5;
    auto placed = std::make_unique<CPcbCompInstance>();
    placed->SetCompType(type.Get());
    placed->Name = "U1";
    placed->X = 0.04;
    placed->Y = 0.02;
    layout.Placements.push_back(std::move(placed));
    object->Regenerate();
    // Taken after the edits and before the sheet opens, because the object works on another layout
    // while the sheet is open.
    const CObjLayout* saved = object->GetLayout();

    // A modeless sheet stays open after the call that creates it. The pointer is not used again
    // once Cancel has been sent.
    auto* sheet = new CPcbLayoutDlg(object.Get(), nullptr, nullptr);
    ASSERT_TRUE(sheet->CreateSheet(nullptr, TRUE));
    // A fatal failure inside the helper would only end the helper; this wrapper ends the test too.
    ASSERT_NO_FATAL_FAILURE(ShowOnScreen(*sheet));
    CWnd& geometry = *sheet->GetPage(0);
    EXPECT_EQ(geometry.GetDlgItem(CPcbGeomPage::IDC_NAME)->GetWindowText(), CString("PCB-1"));
    EXPECT_EQ(geometry.GetDlgItem(CPcbGeomPage::IDC_XMAX)->GetWindowText(), CString("100"));
    auto& cutouts = static_cast<CPcbGeomPage&>(geometry).GetList();
    ASSERT_EQ(cutouts.GetItemCount(), 1);
    EXPECT_EQ(cutouts.GetItemText(0, 2), CString("20"));
    EXPECT_EQ(cutouts.GetItemText(0, 4), CString("30"));
    KeepPaintedPicture(*sheet, "pcb-layout-geometry.png");

    ASSERT_TRUE(sheet->SetActivePage(1));
    CWnd& material = *sheet->GetPage(1);
    EXPECT_EQ(static_cast<CPcbPropsPage&>(material).GetList().GetItemCount(), 2);
    EXPECT_FALSE(material.GetDlgItem(CPcbPropsPage::IDC_K_IN_PLANE)->GetWindowText().IsEmpty());
    KeepPaintedPicture(*sheet, "pcb-layout-material.png");

    ASSERT_TRUE(sheet->SetActivePage(2));
    auto& components = static_cast<CPcbComponentsPage&>(*sheet->GetPage(2));
    ASSERT_EQ(components.GetList().GetItemCount(), 1);
    EXPECT_EQ(components.GetList().GetItemText(0, 0), CString("U1"));
    EXPECT_EQ(components.GetList().GetItemText(0, 1), CString("1.5"));
    EXPECT_EQ(components.GetList().GetItemText(0, 2), CString("QFP44"));
    // Asks the native window behind the list, which the list's own row texts say nothing about.
    EXPECT_TRUE(CWxHost::WindowOf(components.GetList().GetPeer())->IsShownOnScreen());
    KeepPaintedPicture(*sheet, "pcb-layout-components.png");

    // The summary as rich text: the cut-out and the layers it lists show as text, not as
    // control words.
    ASSERT_TRUE(sheet->SetActivePage(3));
    auto& report = static_cast<CPcbReportPage&>(*sheet->GetPage(3));
    // Gives null when the control is backed by some other window class, which the next line
    // catches.
    auto* html = wxDynamicCast(CWxHost::WindowOf(report.GetReportCtrl().GetPeer()), wxHtmlWindow);
    ASSERT_NE(html, nullptr);
    const std::string shown = html->ToText().utf8_string();
    for (const char* piece : {"Cutout Name:", "Slot", "Layer No.:", "Using layers"})
        EXPECT_NE(shown.find(piece), std::string::npos) << piece << " not in\n" << shown;
    // Control words in rich text start with a backslash, so none may be left in the shown text.
    EXPECT_EQ(shown.find("\\"), std::string::npos) << shown;
    KeepPaintedPicture(*sheet, "pcb-layout-report.png");

    sheet->SendMessage(WM_COMMAND, IDCANCEL, 0);
    // Lets pending events run, so that work left over from closing the sheet is done before the
    // layout is compared.
    for (int i = 0; i < 5; ++i)
        wxYield();
    EXPECT_EQ(object->GetLayout(), saved);
}
} // namespace
