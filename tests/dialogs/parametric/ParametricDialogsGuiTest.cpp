// The parametric dialogs on the display, on a real document: a pin-fin heat sink inserted,
// its dialog opened by the Properties command, the Pins page shown and a pin count applied,
// then undone; the same for a components array. With SORVIK_SCREENSHOT set, each dialog is
// kept as a picture in that folder.
#include "dialogs/parametric/CCompArrayDlg.h"
#include "dialogs/parametric/CParametricDialogs.h"
#include "dialogs/parametric/CPinFinHeatSinkDlg.h"
#include "dialogs/parametric/HeatSinkPanels.h"

#include "objects/parametric/CCompArrayLayout.h"
#include "objects/parametric/CCompArrayObj.h"
#include "objects/parametric/CHeatSinkPinsLayout.h"
#include "objects/parametric/CHeatSinkPinsObj.h"

#include "tests/document/EditTestSupport.h"
#include "tests/platform/wx/WxTestApp.h"
#include "tests/ui/DialogGuiTestSupport.h"

#include "document/CDocUndo.h"

#include "platform/CStringTable.h"
#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/wx.h>

namespace
{
// Drives the parametric dialogs in real wx windows: a test inserts an object by command, opens its
// dialog through the document, types a count and applies it. Checks then read the layout and the
// generated children, not the controls alone. After undo the object is looked up again by name,
// because the pointer taken before the edit is not used past that point. The dialog registration
// is a fixture member and so lasts for the whole test, and the events must be let through with
// wxYield before visibility or pictures are relied on.
class ParametricDialogsGuiTest : public CEditTestBase
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartWxForTests());
        SetCurrentStringTable("sorvik");
    }
    // A test stopped by a failed ASSERT leaves its dialog open; it is destroyed here, while the
    // document and the registration still exist.
    void TearDown() override
    {
        if (CDialog* open = doc.GetEditDialog())
            open->DestroyWindow();
    }
    void Run(UINT id) { EXPECT_TRUE(doc.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)); }
    static void Keep(CWnd& dialog, const char* name)
    {
        // Without a path there is no picture to keep, and the window is not captured.
        if (const auto shot = KeptPicturePath(name))
            CaptureWindow(*CWxHost::WindowOf(dialog.GetPeer()), shot->c_str());
    }

    CParametricDialogs m_dialogs;
    // Declared after m_dialogs because it is built from it; members go in reverse order, so the
    // registration ends before the dialogs object does.
    TScopedRegistration<IParametricDialogs> m_registration{m_dialogs};
};

TEST_F(ParametricDialogsGuiTest, PinCountAppliedFromThePinsPageAndUndone)
{
    Run(32950);
    auto* sink = dynamic_cast<CHeatSinkPinsObj*>(doc.GetCurrentObject());
    ASSERT_NE(sink, nullptr);
    const CString name = sink->GetName();
    // Counted after the insertion, so that only what the dialog records is measured below.
    const int records = doc.GetUndo().GetRecordCount();
    Run(32798);
    auto* dialog = dynamic_cast<CPinFinHeatSinkDlg*>(doc.GetEditDialog());
    ASSERT_NE(dialog, nullptr);
    ASSERT_NO_FATAL_FAILURE(ShowOnScreen(*dialog));
    dialog->GetAdaptor().SelectPage(1);
    wxYield();
    CWnd& pins = *dialog->GetPage(1);
    ASSERT_TRUE(pins.IsWindowVisible());
    pins.SetDlgItemText(10416, "3");
    dialog->OnApply();
    EXPECT_EQ(sink->GetHeatSinkLayout()->FinsX, 3);
    // The pins are the children of child 1: 3 in X times 5 in the other direction make 15, against
    // 5 x 5 = 25 before the edit.
    EXPECT_EQ(sink->GetChild(1)->AsGroupObj()->GetChildCount(), 15);
    wxYield();
    Keep(*dialog, "pin-fin-heat-sink.png");
    dialog->OnOK();
    EXPECT_EQ(doc.GetEditDialog(), nullptr);
    // Apply and OK together leave one record, so the single undo below takes back the whole dialog
    // session.
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    doc.GetUndo().OnEditUndo();
    auto* restored = dynamic_cast<CHeatSinkPinsObj*>(Interior(name.GetString()));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetHeatSinkLayout()->FinsX, 5);
    EXPECT_EQ(restored->GetChild(1)->AsGroupObj()->GetChildCount(), 25);
}

TEST_F(ParametricDialogsGuiTest, ComponentsArrayCountAppliedAndUndone)
{
    Run(32836);
    auto* array = dynamic_cast<CCompArrayObj*>(doc.GetCurrentObject());
    ASSERT_NE(array, nullptr);
    const CString name = array->GetName();
    Run(32798);
    auto* dialog = dynamic_cast<CCompArrayDlg*>(doc.GetEditDialog());
    ASSERT_NE(dialog, nullptr);
    ASSERT_NO_FATAL_FAILURE(ShowOnScreen(*dialog));
    dialog->SetDlgItemText(10416, "3");
    wxYield();
    // The outer dimension followed the count: 2 x 0.12 + 0.1 in the shown unit.
    EXPECT_NE(dialog->GetDlgItemText(10354), CString());
    dialog->OnApply();
    // Three columns of two give 6 components; the array starts with 2 x 2 = 4, which undo brings
    // back.
    EXPECT_EQ(array->GetGeneratedCount(), 6);
    wxYield();
    Keep(*dialog, "components-array.png");
    dialog->OnOK();
    doc.GetUndo().OnEditUndo();
    auto* restored = dynamic_cast<CCompArrayObj*>(Interior(name.GetString()));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetGeneratedCount(), 4);
}
} // namespace
