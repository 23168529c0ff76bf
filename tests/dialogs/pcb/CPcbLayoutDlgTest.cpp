// The board editor sheet on the headless host: the geometry page's checks and its refusal to
// be left, OK kept open by a failing page, Apply and Cancel giving the object its saved
// layout and name back, and the cut-out dialog with its commands.
#include "dialogs/pcb/CPcbLayoutDlg.h"

#include "dialogs/pcb/CPcbCutoutDlg.h"
#include "dialogs/pcb/CPcbGeomPage.h"
#include "dialogs/pcb/CPcbLayerDlg.h"
#include "dialogs/pcb/CPcbPropsPage.h"
#include "dialogs/pcb/CPcbReportPage.h"

#include "objects/pcb/CPcbLayout.h"
#include "objects/pcb/CPcbObj.h"

#include "model/tree/CGroupObj.h"

#include "foundation/ObjRefHolder.h"

#include "platform/CStringTable.h"
#include "platform/RtfText.h"
#include "platform/window/Clipboard.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/CPropertyPage.h"

#include "ui/NumericExchange.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
using Page = CPcbGeomPage;

// Owns a headless host and one board called "PCB-1" with default geometry, an outline 100 mm wide
// that starts at X 0. Each test gets a fresh pair, so changes to the board do not carry over.
class CPcbLayoutDlgTest : public ::testing::Test
{
protected:
    CPcbLayoutDlgTest()
    {
        windows.Install();
        m_object->SetDefaults(nullptr);
        m_object->SetName("PCB-1");
    }
    // Takes the host away again, so that the next test can install its own.
    ~CPcbLayoutDlgTest() override { windows.Uninstall(); }

    /// Runs the sheet modally with the script on its geometry page; its result.
    int RunSheet(const std::function<void(CPcbLayoutDlg&, CPropertyPage&)>& script)
    {
        // Must come before DoModal, which runs the script while the sheet is open. If the script
        // ends without closing the sheet, the result is IDCANCEL, and the tests of refused input
        // count on that.
        windows.OnModal(
            [&](CDialog& dialog)
            {
                auto& sheet = static_cast<CPcbLayoutDlg&>(dialog);
                script(sheet, *sheet.GetPage(0));
            });
        CPcbLayoutDlg sheet(m_object.Get(), nullptr, nullptr);
        return static_cast<int>(sheet.DoModal());
    }
    // Reads the width in metres from the generated tree, where the plate is the first child of the
    // object's first group. It therefore shows whether the geometry was really rebuilt, not just
    // whether the layout's numbers changed.
    double PlateWidth() const
    {
        const CNodeObj* plate = m_object->GetChild(0)->AsGroupObj()->GetChild(0);
        return plate->GetSize().x;
    }
    // An empty string stands for no message, so a missing one fails the comparison instead of
    // reading the back of an empty list.
    std::string LastMessage() const
    {
        return windows.GetMessageBoxes().empty()
                   ? std::string()
                   : std::string(windows.GetMessageBoxes().back().text.GetString());
    }

    // Declared before the object, so it is created first and destroyed last.
    CHeadlessHost windows;
    ObjRefHolder<CPcbObj> m_object{new CPcbObj};
};

TEST_F(CPcbLayoutDlgTest, GeometryChecksRefuseToLeaveThePage)
{
    struct Case
    {
        const char* name;
        int field;
        const char* text;
        unsigned int message;
    };
    // One bad field per row, with the string resource id of the message it must raise. An X max of
    // 0 equals the default X min, and equal bounds are refused like reversed ones.
    const Case cases[] = {
        {"x max equal to x min", Page::IDC_XMAX, "0", 4324},
        {"y max below y min", Page::IDC_YMAX, "-1", 4325},
        {"no thickness", Page::IDC_THICKNESS, "0", 4323},
        {"empty name", Page::IDC_NAME, "", 4316},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CObjLayout* saved = m_object->GetLayout();
        const int result = RunSheet(
            [&](CPcbLayoutDlg& sheet, CPropertyPage& page)
            {
                windows.ClearMessageBoxes();
                ASSERT_TRUE(CHeadlessHost::Type(page, c.field, c.text));
                sheet.PressButton(PSBTN_OK);
                // Still open on the failing page, nothing stored.
                EXPECT_EQ(windows.GetModalDepth(), 1);
                EXPECT_EQ(LastMessage(), std::string(LoadResString(c.message).GetString()));
                EXPECT_EQ(sheet.GetActiveIndex(), 0);
                EXPECT_EQ(m_object->GetName(), CString("PCB-1"));
                // Still the default 100 mm, so the refused text has not reached the working board.
                EXPECT_DOUBLE_EQ(sheet.GetBoard()->Geom->Outline->MaxX, 0.1);
            });
        EXPECT_EQ(result, IDCANCEL);
        // Compared as pointers: the object must have its own earlier layout back, not an equal
        // copy.
        EXPECT_EQ(m_object->GetLayout(), saved);
    }
}

TEST_F(CPcbLayoutDlgTest, CancelAfterApplyRestoresTheSavedLayoutAndName)
{
    const CObjLayout* saved = m_object->GetLayout();
    const int result = RunSheet(
        [&](CPcbLayoutDlg& sheet, CPropertyPage& page)
        {
            // While the sheet is open the object carries a working layout, so edits never touch
            // the saved one.
            EXPECT_NE(m_object->GetLayout(), saved);
            ASSERT_TRUE(CHeadlessHost::Type(page, Page::IDC_NAME, "Main"));
            ASSERT_TRUE(CHeadlessHost::Type(page, Page::IDC_XMAX, "200"));
            sheet.PressButton(PSBTN_APPLYNOW);
            EXPECT_EQ(m_object->GetName(), CString("Main"));
            // Apply stores the page and rebuilds the plate: 200 mm typed gives a width of 0.2.
            EXPECT_DOUBLE_EQ(PlateWidth(), 0.2);
            sheet.PressButton(PSBTN_CANCEL);
        });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(m_object->GetLayout(), saved);
    EXPECT_EQ(m_object->GetName(), CString("PCB-1"));
    // Cancel has to rebuild the geometry too; swapping the layout alone would leave the applied
    // 0.2 here.
    EXPECT_DOUBLE_EQ(PlateWidth(), 0.1);
}

TEST_F(CPcbLayoutDlgTest, OkKeepsTheWorkingLayout)
{
    const CObjLayout* saved = m_object->GetLayout();
    const int result = RunSheet(
        [&](CPcbLayoutDlg& sheet, CPropertyPage& page)
        {
            ASSERT_TRUE(CHeadlessHost::Type(page, Page::IDC_THICKNESS, "1.6"));
            ASSERT_TRUE(CHeadlessHost::Type(page, Page::IDC_XMIN, "-50"));
            sheet.PressButton(PSBTN_OK);
        });
    EXPECT_EQ(result, IDOK);
    // After OK the object stays on the working layout, and the earlier one is not put back.
    EXPECT_NE(m_object->GetLayout(), saved);
    const CPcbLayout* layout = m_object->GetPcbLayout();
    EXPECT_DOUBLE_EQ(layout->Board->Geom->Thickness, 0.0016);
    EXPECT_DOUBLE_EQ(layout->Board->Geom->Outline->MinX, -0.05);
    // From -50 mm to the default 100 mm makes 150 mm.
    EXPECT_DOUBLE_EQ(PlateWidth(), 0.15);
}

TEST_F(CPcbLayoutDlgTest, CutoutCommands)
{
    const int result = RunSheet(
        [&](CPcbLayoutDlg& sheet, CPropertyPage& page)
        {
            auto& list = static_cast<Page&>(page).GetList();
            // Without a row, Edit and Remove do nothing and ask nothing.
            windows.ClearMessageBoxes();
            CHeadlessHost::Click(page, Page::IDC_EDIT);
            CHeadlessHost::Click(page, Page::IDC_REMOVE);
            EXPECT_TRUE(windows.GetMessageBoxes().empty());

            // The cut-out dialog refuses an empty extent and keeps the values on Cancel.
            windows.OnModal(
                [&](CDialog& dialog)
                {
                    // The new cut-out starts at X 0, so a maximum of 0 leaves it without any
                    // width.
                    ASSERT_TRUE(CHeadlessHost::Type(dialog, CPcbCutoutDlg::IDC_XMAX, "0"));
                    CHeadlessHost::Click(dialog, IDOK);
                    // The depth is 2 because the cut-out dialog is open on top of the sheet.
                    EXPECT_EQ(windows.GetModalDepth(), 2);
                    EXPECT_EQ(LastMessage(), std::string(LoadResString(4324).GetString()));
                });
            CHeadlessHost::Click(page, Page::IDC_ADD);
            // The script left the dialog without a valid OK, so no row may have been added.
            EXPECT_EQ(list.GetItemCount(), 0);

            // Every new cut-out is "Cutout-1", 0..10 mm each way.
            for (int i = 0; i < 2; ++i)
            {
                // Registered again on each pass, just before the click that opens the dialog.
                windows.OnModal([](CDialog& dialog) { CHeadlessHost::Click(dialog, IDOK); });
                CHeadlessHost::Click(page, Page::IDC_ADD);
            }
            // A reference to the live list, so the size read after Remove below is the current
            // one.
            const auto& cutouts = sheet.GetBoard()->Geom->Cutouts;
            ASSERT_EQ(cutouts.size(), 2u);
            // The second one has the same name as the first: names of cut-outs need not be unique.
            EXPECT_EQ(cutouts[1]->Name, CString("Cutout-1"));
            EXPECT_DOUBLE_EQ(cutouts[1]->MaxX, 0.01);
            ASSERT_EQ(list.GetItemCount(), 2);
            EXPECT_EQ(list.GetItemText(1, 0), CString("Cutout-1"));
            EXPECT_EQ(list.GetItemText(1, 2), CString("10"));

            // Removing the last row selects the new last row.
            ASSERT_TRUE(CHeadlessHost::Select(page, Page::IDC_CUTOUTS, 1));
            // The answer is queued before the click, because Remove asks its question while the
            // click is still running.
            windows.AnswerMessageBox(IDYES);
            CHeadlessHost::Click(page, Page::IDC_REMOVE);
            EXPECT_EQ(cutouts.size(), 1u);
            EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
            sheet.PressButton(PSBTN_OK);
        });
    EXPECT_EQ(result, IDOK);
    // OK has also rebuilt the tree, in which the remaining cut-out is a child of the same group as
    // the plate.
    ASSERT_NE(m_object->GetChild(0)->AsGroupObj()->FindChildByName("Cutout-1"), nullptr);
}

using Props = CPcbPropsPage;
using Layer = CPcbLayerDlg;

// Returns the number shown in a field. If it cannot be read the check fails here and the caller
// gets -1, which none of the expected values below equals.
double FieldValue(CWnd& dialog, int id)
{
    double value = -1.0;
    EXPECT_TRUE(GetDlgItemDouble(&dialog, id, value, false));
    return value;
}

TEST_F(CPcbLayoutDlgTest, LayeredBoardConductivities)
{
    // Set before the sheet opens, so that the working layout starts with a board of 1.6 mm.
    m_object->GetPcbLayout()->Board->Geom->Thickness = 0.0016;
    const int result = RunSheet(
        [&](CPcbLayoutDlg& sheet, CPropertyPage&)
        {
            ASSERT_TRUE(sheet.SetActivePage(1));
            CPropertyPage& page = *sheet.GetPage(1);
            ASSERT_TRUE(CHeadlessHost::Click(page, Props::IDC_LAYERS_METHOD));
            // No layer yet: empty computed fields, and the page refuses to be left.
            EXPECT_EQ(page.GetDlgItem(Props::IDC_K_IN_PLANE)->GetWindowText(), CString());
            windows.ClearMessageBoxes();
            // Choosing another page has to pass the current page's checks first, and a layered
            // board without layers does not.
            EXPECT_FALSE(sheet.SetActivePage(0));
            EXPECT_EQ(LastMessage(), std::string(LoadResString(4317).GetString()));

            // Two layers (mm, W/(m K)) through the layer dialog.
            const char* const layers[][2] = {{"1.5", "0.3"}, {"0.07", "390"}};
            for (const auto& layer : layers)
            {
                windows.OnModal(
                    [&](CDialog& dialog)
                    {
                        // The script reads the row by reference, which is fine because the click
                        // below runs it before the loop moves on.
                        CHeadlessHost::Type(dialog, Layer::IDC_THICKNESS, layer[0]);
                        CHeadlessHost::Type(dialog, Layer::IDC_K_LAYER, layer[1]);
                        CHeadlessHost::Click(dialog, IDOK);
                    });
                CHeadlessHost::Click(page, Props::IDC_ADD);
            }
            // In plane the layers conduct side by side, weighted by thickness: (1.5 x 0.3 + 0.07 x
            // 390) / 1.57 = 27.75 / 1.57 = 17.675.
            EXPECT_NEAR(FieldValue(page, Props::IDC_K_IN_PLANE), 17.675, 1e-3);
            // Through the board their resistances add up: 1.57 / (1.5 / 0.3 + 0.07 / 390) = 1.57 /
            // 5.00018 = 0.31399.
            EXPECT_NEAR(FieldValue(page, Props::IDC_K_THROUGH), 0.31399, 1e-5);
            // What the layers leave of the board's thickness in mm: 1.6 - 1.57 = 0.03.
            EXPECT_NEAR(FieldValue(page, Props::IDC_REMAINDER), 0.03, 1e-9);

            // The sum differs from the board: a warning, and the values are stored.
            windows.ClearMessageBoxes();
            // Unlike the missing layers above, this mismatch only warns: the page is left and its
            // values are stored.
            EXPECT_TRUE(sheet.SetActivePage(0));
            EXPECT_EQ(LastMessage(), std::string(LoadResString(4314).GetString()));
            EXPECT_NEAR(sheet.GetBoard()->Props->KInPlane, 17.675, 1e-3);
            EXPECT_EQ(sheet.GetBoard()->Props->Method, 1);
            sheet.PressButton(PSBTN_OK);
        });
    EXPECT_EQ(result, IDOK);
}

TEST_F(CPcbLayoutDlgTest, LayerDialogMixesAndRefusesZero)
{
    CPcbBoardLayer layer;
    // Method 0 means a conductivity entered by hand. The mix values are set so that they would
    // give something clearly different, 0.9 x 100 + 0.1 x 1 = 90.1.
    layer.Method = 0;
    layer.Thickness = 0.001;
    layer.K = 5.0;
    layer.MetalFraction = 0.9;
    layer.KMetal = 100.0;
    layer.KNonMetal = 1.0;
    windows.OnModal(
        [&](CDialog& dialog)
        {
            // Entered by hand: its own k stays, whatever the mix would give.
            EXPECT_DOUBLE_EQ(FieldValue(dialog, Layer::IDC_K_LAYER), 5.0);
            CHeadlessHost::Click(dialog, Layer::IDC_FROM_METAL);
            struct Case
            {
                const char* percent;
                const char* metal;
                double expected;
            };
            // The mix is weighted by volume share: 0.2 x 390 + 0.8 x 0.3 = 78.24 and 0.5 x 390 +
            // 0.5 x 0.3 = 195.15. The rows build on each other, since an unusable entry leaves the
            // result of the row before.
            const Case cases[] = {
                {"20", "390", 78.24},
                {"120", "390", 78.24}, // outside 0..100: unchanged
                {"20", "0", 78.24},    // a non-positive k: unchanged
                {"50", "390", 195.15},
            };
            // Entered once ahead of the loop, because the rows change only the percentage and the
            // metal's conductivity.
            CHeadlessHost::Type(dialog, Layer::IDC_K_NON_METAL, "0.3");
            for (const Case& c : cases)
            {
                SCOPED_TRACE(c.percent);
                CHeadlessHost::Type(dialog, Layer::IDC_METAL_PERCENT, c.percent);
                CHeadlessHost::Type(dialog, Layer::IDC_K_METAL, c.metal);
                // Read after both fields are typed, as in between the result belongs to the new
                // percentage and the old metal.
                EXPECT_NEAR(FieldValue(dialog, Layer::IDC_K_LAYER), c.expected, 1e-9);
            }
            // Zero conductivity is refused here.
            CHeadlessHost::Type(dialog, Layer::IDC_K_METAL, "0");
            windows.ClearMessageBoxes();
            CHeadlessHost::Click(dialog, IDOK);
            // Here the layer dialog is the only one open, so a depth of 1 means OK did not close
            // it.
            EXPECT_EQ(windows.GetModalDepth(), 1);
            EXPECT_EQ(LastMessage(), std::string(LoadResString(4322).GetString()));
            CHeadlessHost::Type(dialog, Layer::IDC_K_METAL, "390");
            CHeadlessHost::Click(dialog, IDOK);
        });
    CPcbLayerDlg dialog(&layer, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Only the accepted OK writes to the layer: it switches to the mixing method and stores 50
    // percent as the fraction 0.5.
    EXPECT_EQ(layer.Method, 1);
    EXPECT_DOUBLE_EQ(layer.MetalFraction, 0.5);
    EXPECT_NEAR(layer.K, 195.15, 1e-9);
}

TEST_F(CPcbLayoutDlgTest, EnteredConductivityOfZeroIsAccepted)
{
    const int result = RunSheet(
        [&](CPcbLayoutDlg& sheet, CPropertyPage&)
        {
            ASSERT_TRUE(sheet.SetActivePage(1));
            CPropertyPage& page = *sheet.GetPage(1);
            // With the conductivities entered by hand and no layers, no thickness is left over.
            EXPECT_EQ(page.GetDlgItem(Props::IDC_REMAINDER)->GetWindowText(), CString("0"));
            CHeadlessHost::Type(page, Props::IDC_K_THROUGH, "0");
            // Only this negative value is at fault; the 0 typed before it passes. Once it is
            // changed to 0 as well, the same OK closes the sheet, whereas the layer dialog refuses
            // a zero.
            CHeadlessHost::Type(page, Props::IDC_K_IN_PLANE, "-1");
            windows.ClearMessageBoxes();
            sheet.PressButton(PSBTN_OK);
            EXPECT_EQ(windows.GetModalDepth(), 1);
            EXPECT_EQ(LastMessage(), std::string(LoadResString(4322).GetString()));
            CHeadlessHost::Type(page, Props::IDC_K_IN_PLANE, "0");
            sheet.PressButton(PSBTN_OK);
        });
    EXPECT_EQ(result, IDOK);
    EXPECT_DOUBLE_EQ(m_object->GetPcbLayout()->Board->Props->KThroughPlane, 0.0);
}

TEST_F(CPcbLayoutDlgTest, ReportFollowsTheOtherPagesAndCopiesBothForms)
{
    using Report = CPcbReportPage;
    const int result = RunSheet(
        [&](CPcbLayoutDlg& sheet, CPropertyPage& geometry)
        {
            ASSERT_EQ(sheet.GetPageCount(), 4);
            // Braces delimit groups in rich text, so this name comes through unharmed only if the
            // report escapes it.
            ASSERT_TRUE(CHeadlessHost::Type(geometry, Page::IDC_NAME, "Main {A}"));
            ASSERT_TRUE(CHeadlessHost::Type(geometry, Page::IDC_XMAX, "150"));
            // Leaving the geometry page stores its fields, which is how the name and the 150 reach
            // the report without Apply.
            ASSERT_TRUE(sheet.SetActivePage(3));
            auto& page = static_cast<Report&>(*sheet.GetPage(3));
            const CString rtf = page.GetReportCtrl().GetRtf();
            // The page shows what the geometry page stored when it was left, and the
            // summary is the one the model builds.
            EXPECT_EQ(rtf, page.BuildReport());
            std::string text = RtfToPlainText(rtf).GetString();
            EXPECT_NE(text.find("PCB object name:\tMain {A}"), std::string::npos) << text;
            EXPECT_NE(text.find("Max x (mm):\t150"), std::string::npos) << text;

            // Built anew each time the page becomes active.
            ASSERT_TRUE(sheet.SetActivePage(0));
            ASSERT_TRUE(CHeadlessHost::Type(geometry, Page::IDC_XMAX, "120"));
            ASSERT_TRUE(sheet.SetActivePage(3));
            text = page.GetReportCtrl().GetPlainText().GetString();
            EXPECT_NE(text.find("Max x (mm):\t120"), std::string::npos) << text;

            // Known text goes in first, so the check below cannot pass on something already lying
            // in the clipboard.
            ASSERT_TRUE(windows.SetClipboardText("before"));
            ASSERT_TRUE(CHeadlessHost::Click(page, Report::IDC_COPY));
            CString copied;
            ASSERT_TRUE(windows.GetClipboardText(copied));
            EXPECT_EQ(std::string(copied.GetString()), text);
            std::vector<std::uint8_t> bytes;
            // The same click puts a second form on the clipboard, under a registered format name,
            // next to the plain text.
            ASSERT_TRUE(GetClipboardData(RegisterClipboardFormat("text/rtf"), bytes));
            // The lengths have to match as well, so the clipboard data must hold just the report,
            // with no terminating zero at its end.
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
                      std::string(page.GetReportCtrl().GetRtf().GetString()));
            sheet.PressButton(PSBTN_CANCEL);
        });
    EXPECT_EQ(result, IDCANCEL);
}
} // namespace
