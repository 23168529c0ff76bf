// The board editor sheet on the headless host: the geometry page's checks and its refusal to
// be left, OK kept open by a failing page, Apply and Cancel giving the object its saved
// layout and name back, and the cut-out dialog with its commands.
#include "dialogs/pcb/CPcbLayoutDlg.h"

#include "dialogs/pcb/CPcbCutoutDlg.h"
#include "dialogs/pcb/CPcbGeomPage.h"

#include "objects/pcb/CPcbLayout.h"
#include "objects/pcb/CPcbObj.h"

#include "model/tree/CGroupObj.h"

#include "foundation/ObjRefHolder.h"

#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/CPropertyPage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
using Page = CPcbGeomPage;

class CPcbLayoutDlgTest : public ::testing::Test
{
protected:
    CPcbLayoutDlgTest()
    {
        windows.Install();
        m_object->SetDefaults(nullptr);
        m_object->SetName("PCB-1");
    }
    ~CPcbLayoutDlgTest() override { windows.Uninstall(); }

    /// Runs the sheet modally with the script on its geometry page; its result.
    int RunSheet(const std::function<void(CPcbLayoutDlg&, CPropertyPage&)>& script)
    {
        windows.OnModal(
            [&](CDialog& dialog)
            {
                auto& sheet = static_cast<CPcbLayoutDlg&>(dialog);
                script(sheet, *sheet.GetPage(0));
            });
        CPcbLayoutDlg sheet(m_object.Get(), nullptr, nullptr);
        return static_cast<int>(sheet.DoModal());
    }
    double PlateWidth() const
    {
        const CNodeObj* plate = m_object->GetChild(0)->AsGroupObj()->GetChild(0);
        return plate->GetSize().x;
    }
    std::string LastMessage() const
    {
        return windows.GetMessageBoxes().empty()
                   ? std::string()
                   : std::string(windows.GetMessageBoxes().back().text.GetString());
    }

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
                EXPECT_DOUBLE_EQ(sheet.GetBoard()->Geom->Outline->MaxX, 0.1);
            });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(m_object->GetLayout(), saved);
    }
}

TEST_F(CPcbLayoutDlgTest, CancelAfterApplyRestoresTheSavedLayoutAndName)
{
    const CObjLayout* saved = m_object->GetLayout();
    const int result = RunSheet(
        [&](CPcbLayoutDlg& sheet, CPropertyPage& page)
        {
            EXPECT_NE(m_object->GetLayout(), saved);
            ASSERT_TRUE(CHeadlessHost::Type(page, Page::IDC_NAME, "Main"));
            ASSERT_TRUE(CHeadlessHost::Type(page, Page::IDC_XMAX, "200"));
            sheet.PressButton(PSBTN_APPLYNOW);
            EXPECT_EQ(m_object->GetName(), CString("Main"));
            EXPECT_DOUBLE_EQ(PlateWidth(), 0.2);
            sheet.PressButton(PSBTN_CANCEL);
        });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(m_object->GetLayout(), saved);
    EXPECT_EQ(m_object->GetName(), CString("PCB-1"));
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
    EXPECT_NE(m_object->GetLayout(), saved);
    const CPcbLayout* layout = m_object->GetPcbLayout();
    EXPECT_DOUBLE_EQ(layout->Board->Geom->Thickness, 0.0016);
    EXPECT_DOUBLE_EQ(layout->Board->Geom->Outline->MinX, -0.05);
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
                    ASSERT_TRUE(CHeadlessHost::Type(dialog, CPcbCutoutDlg::IDC_XMAX, "0"));
                    CHeadlessHost::Click(dialog, IDOK);
                    EXPECT_EQ(windows.GetModalDepth(), 2);
                    EXPECT_EQ(LastMessage(), std::string(LoadResString(4324).GetString()));
                });
            CHeadlessHost::Click(page, Page::IDC_ADD);
            EXPECT_EQ(list.GetItemCount(), 0);

            // Every new cut-out is "Cutout-1", 0..10 mm each way.
            for (int i = 0; i < 2; ++i)
            {
                windows.OnModal([](CDialog& dialog) { CHeadlessHost::Click(dialog, IDOK); });
                CHeadlessHost::Click(page, Page::IDC_ADD);
            }
            const auto& cutouts = sheet.GetBoard()->Geom->Cutouts;
            ASSERT_EQ(cutouts.size(), 2u);
            EXPECT_EQ(cutouts[1]->Name, CString("Cutout-1"));
            EXPECT_DOUBLE_EQ(cutouts[1]->MaxX, 0.01);
            ASSERT_EQ(list.GetItemCount(), 2);
            EXPECT_EQ(list.GetItemText(1, 0), CString("Cutout-1"));
            EXPECT_EQ(list.GetItemText(1, 2), CString("10"));

            // Removing the last row selects the new last row.
            ASSERT_TRUE(CHeadlessHost::Select(page, Page::IDC_CUTOUTS, 1));
            windows.AnswerMessageBox(IDYES);
            CHeadlessHost::Click(page, Page::IDC_REMOVE);
            EXPECT_EQ(cutouts.size(), 1u);
            EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
            sheet.PressButton(PSBTN_OK);
        });
    EXPECT_EQ(result, IDOK);
    ASSERT_NE(m_object->GetChild(0)->AsGroupObj()->FindChildByName("Cutout-1"), nullptr);
}
} // namespace
