// A pin-fin heat sink and a components array in the running program: each is inserted from
// the Components menu, its dialog opened by the Properties button, a count typed and applied,
// and the 3-D view draws the new parts; Undo brings back what the view showed before. The main
// window and the dialogs are saved as pictures (kept in the folder SORVIK_SCREENSHOT names,
// when set).
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/app/frame/View3DPicture.h"
#include "tests/platform/TempFolder.h"

#include "dialogs/parametric/CCompArrayDlg.h"
#include "dialogs/parametric/CPinFinHeatSinkDlg.h"
#include "dialogs/parametric/HeatSinkPanels.h"

#include "objects/parametric/CCompArrayObj.h"
#include "objects/parametric/CHeatSinkPinsLayout.h"
#include "objects/parametric/CHeatSinkPinsObj.h"

#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/wx.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace
{
/// The pin count along x (the fin count control of the Pins page and of the array dialog).
constexpr int kCountX = 10416;

/// Types `text` into the edit `id` of `window` as a user would.
void Type(wxWindow& window, int id, const char* text)
{
    auto* edit = wxDynamicCast(window.FindWindow(id), wxTextCtrl);
    ASSERT_NE(edit, nullptr) << id;
    edit->SetValue(text);
    Pump();
}

/// The object of the model's interior named `name`; null without one.
CNodeObj* Named(CSorvikDoc& doc, const CString& name)
{
    CGroupObj* interior = doc.GetPackageRoot()->GetInterior();
    for (int i = 0; i < interior->GetChildCount(); ++i)
        if (interior->GetChild(i)->GetName() == name)
            return interior->GetChild(i);
    return nullptr;
}

TEST(HeatSinkArrayGuiTest, CountsAppliedInTheProgramAreDrawnAndUndone)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("heat-sink-array-gui");
    const fs::path folder = testFolder.Path();
    CMainFrameGuiSession session;
    session.Start(folder);
    if (!session.IsUp())
        return;
    CWxMainFrame* frame = session.GetFrame();
    CSorvikDoc* doc = session.GetApp()->GetCurrentDocument();
    ASSERT_NE(doc, nullptr);
    C3DView* view = ActivePanel3DView(*session.GetApp());
    ASSERT_NE(view, nullptr);

    // The heat sink: 5 x 5 pins as inserted, 3 x 5 once the Pins page's count is applied.
    ASSERT_TRUE(ChooseMenu(*frame, "Components", "Pin Fin"));
    Pump();
    auto* sink = dynamic_cast<CHeatSinkPinsObj*>(doc->GetCurrentObject());
    ASSERT_NE(sink, nullptr);
    ASSERT_EQ(sink->GetHeatSinkLayout()->FinsX, 5);
    const CString sinkName = sink->GetName();
    const TPicture inserted = Grab(*view);
    SaveScreenshot(*frame, ScreenshotPath(folder, "pin-fin-inserted.png").c_str());
    ASSERT_TRUE(ClickPropertiesButton(*frame));
    auto* dialog = dynamic_cast<CPinFinHeatSinkDlg*>(doc->GetEditDialog());
    ASSERT_NE(dialog, nullptr);
    wxWindow* window = CWxHost::WindowOf(dialog->GetPeer());
    ASSERT_NE(window, nullptr);
    dialog->GetAdaptor().SelectPage(1);
    Pump();
    wxWindow* pins = CWxHost::WindowOf(dialog->GetPage(1)->GetPeer());
    ASSERT_NE(pins, nullptr);
    EXPECT_TRUE(pins->IsShown());
    ASSERT_NO_FATAL_FAILURE(Type(*pins, kCountX, "3"));
    Press(*window, CPropDlgBase::kApplyCommand);
    Pump();
    EXPECT_EQ(sink->GetHeatSinkLayout()->FinsX, 3);
    ASSERT_GE(sink->GetChildCount(), 2);
    EXPECT_EQ(sink->GetChild(1)->AsGroupObj()->GetChildCount(), 15);
    SaveScreenshot(*window, ScreenshotPath(folder, "pin-fin-pins-page.png").c_str());
    const TPicture applied = Grab(*view);
    EXPECT_GT(CountChangedPixels(inserted, applied), 30) << "the view still shows 5 x 5 pins";
    Press(*window, IDOK);
    WaitFor([&] { return doc->GetEditDialog() == nullptr; });
    SaveScreenshot(*frame, ScreenshotPath(folder, "pin-fin-applied.png").c_str());
    ASSERT_TRUE(ChooseMenu(*frame, "Edit", "Undo"));
    auto* restored = dynamic_cast<CHeatSinkPinsObj*>(Named(*doc, sinkName));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetHeatSinkLayout()->FinsX, 5);
    EXPECT_EQ(restored->GetChild(1)->AsGroupObj()->GetChildCount(), 25);
    EXPECT_EQ(CountChangedPixels(inserted, Grab(*view)), 0) << "Undo left the view changed";
    SaveScreenshot(*frame, ScreenshotPath(folder, "pin-fin-undone.png").c_str());
    // The insertion too: the array starts on an empty model.
    ASSERT_TRUE(ChooseMenu(*frame, "Edit", "Undo"));

    // The components array: 2 x 2 as inserted, 3 x 2 once applied.
    ASSERT_TRUE(ChooseMenu(*frame, "Components", "Components Array"));
    Pump();
    auto* array = dynamic_cast<CCompArrayObj*>(doc->GetCurrentObject());
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->GetGeneratedCount(), 4);
    const CString arrayName = array->GetName();
    const TPicture arrayInserted = Grab(*view);
    ASSERT_TRUE(ClickPropertiesButton(*frame));
    auto* arrayDialog = dynamic_cast<CCompArrayDlg*>(doc->GetEditDialog());
    ASSERT_NE(arrayDialog, nullptr);
    wxWindow* arrayWindow = CWxHost::WindowOf(arrayDialog->GetPeer());
    ASSERT_NE(arrayWindow, nullptr);
    ASSERT_NO_FATAL_FAILURE(Type(*arrayWindow, kCountX, "3"));
    Press(*arrayWindow, CPropDlgBase::kApplyCommand);
    Pump();
    EXPECT_EQ(array->GetGeneratedCount(), 6);
    SaveScreenshot(*arrayWindow, ScreenshotPath(folder, "components-array-dialog.png").c_str());
    const TPicture arrayApplied = Grab(*view);
    EXPECT_GT(CountChangedPixels(arrayInserted, arrayApplied), 100)
        << "the view still shows 2 x 2 components";
    Press(*arrayWindow, IDOK);
    WaitFor([&] { return doc->GetEditDialog() == nullptr; });
    SaveScreenshot(*frame, ScreenshotPath(folder, "components-array-applied.png").c_str());
    ASSERT_TRUE(ChooseMenu(*frame, "Edit", "Undo"));
    auto* arrayRestored = dynamic_cast<CCompArrayObj*>(Named(*doc, arrayName));
    ASSERT_NE(arrayRestored, nullptr);
    EXPECT_EQ(arrayRestored->GetGeneratedCount(), 4);
    EXPECT_EQ(CountChangedPixels(arrayInserted, Grab(*view)), 0) << "Undo left the view changed";
    session.Finish();
}
} // namespace
