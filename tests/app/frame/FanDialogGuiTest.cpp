// The fan dialog in the running program: a fan inserted by its command, the Properties button
// of the main window opens its dialog (without the ambient group of an enclosure fan, and
// without a gap where that group would stand), a flow rate is typed and applied; the fan holds
// it and one undo takes the edit back. The dialog is saved as a picture (kept in the folder
// SORVIK_SCREENSHOT names, when set; with the ambient group shown beside it, "-groups-shown"
// added to the name) and probed: the typed number shows as dark text in the flow field. The
// typed velocity lies over the shown one and takes their one place when the fan is given by
// its velocity.
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"

#include "dialogs/properties/CPropDlgFANx.h"

#include "dialogs/properties/CPropDlgBase.h"

#include "model/props/CProps_FANx.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CommandIds.h"

#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/wx.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{

/// The ambient group and the controls in it.
constexpr int kAmbientIds[] = {
    CPropDlgFANx::IDC_AMBIENT_GROUP,     CPropDlgFANx::IDC_GAUGE_PRESSURE_LABEL,
    CPropDlgFANx::IDC_GAUGE_PRESSURE,    CPropDlgFANx::IDC_GAUGE_PRESSURE_TABLE,
    CPropDlgFANx::IDC_TEMPERATURE_LABEL, CPropDlgFANx::IDC_TEMPERATURE,
    CPropDlgFANx::IDC_TEMPERATURE_TABLE};

wxWindow* Widget(CWnd& dialog, int id)
{
    CWnd* item = dialog.GetDlgItem(id);
    return item ? CWxHost::WindowOf(item->GetPeer()) : nullptr;
}

void ShowAmbientGroup(CWnd& dialog, bool show)
{
    for (int id : kAmbientIds)
        dialog.GetDlgItem(id)->ShowWindow(show ? SW_SHOW : SW_HIDE);
    Pump();
}

/// The flow of the fan of that name; -1 when there is none.
double FanFlow(CSorvikDoc& doc, const CString& name)
{
    CNodeObj* node = doc.GetPackageRoot()->GetInterior()->FindChildByName(name);
    auto* fan = node ? dynamic_cast<CCompObj*>(node) : nullptr;
    auto* props = fan ? dynamic_cast<CProps_FANx*>(fan->GetProps()) : nullptr;
    return props ? props->GetFlowValueInForce().GetIndependentValue() : -1.0;
}

TEST(FanDialogGuiTest, AFlowTypedAndAppliedReachesTheFanAndUndoesInOneStep)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("fan-gui");
    const fs::path folder = testFolder.Path();
    {
        CMainFrameGuiSession session;
        session.Start(folder);
        if (!session.IsUp())
            return;
        CWxMainFrame* frame = session.GetFrame();
        CSorvikDoc* doc = session.GetApp()->GetCurrentDocument();
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(doc->OnCmdMsg(ID_INSERT_FAN_BAF, CN_COMMAND, nullptr, nullptr));
        Pump();
        ObjRefHolder<CCompObj> fan(dynamic_cast<CCompObj*>(doc->GetCurrentObject()));
        ASSERT_TRUE(fan);
        ASSERT_NE(dynamic_cast<CProps_FANx*>(fan->GetProps()), nullptr);
        const CString name = fan->GetName();
        const double before = FanFlow(*doc, name);
        ASSERT_GE(before, 0.0) << "the fan stands in the package's interior";
        const int records = doc->GetUndo().GetRecordCount();

        // The Properties button of the package mode bar.
        ASSERT_TRUE(ClickPropertiesButton(*frame));
        auto* dialog = dynamic_cast<CPropDlgFANx*>(doc->GetEditDialog());
        ASSERT_NE(dialog, nullptr) << doc->IsObjectEditOpen();
        wxWindow* window = CWxHost::WindowOf(dialog->GetPeer());
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->IsShown());

        // An interior fan has no ambient group.
        CWnd* ambient = dialog->GetDlgItem(CPropDlgFANx::IDC_AMBIENT_GROUP);
        ASSERT_NE(ambient, nullptr);
        ASSERT_NE(CWxHost::WindowOf(ambient->GetPeer()), nullptr);
        EXPECT_FALSE(CWxHost::WindowOf(ambient->GetPeer())->IsShown());

        auto* flow = wxDynamicCast(window->FindWindow(CPropDlgFANx::IDC_FLOW_RATE), wxTextCtrl);
        ASSERT_NE(flow, nullptr);
        ASSERT_TRUE(flow->IsEnabled());
        const double typed = before == 0.035 ? 0.025 : 0.035;
        flow->SetValue(wxString::FromCDouble(typed));
        Pump();
        Press(*window, CPropDlgBase::kApplyCommand);
        Pump();
        EXPECT_EQ(doc->GetEditDialog(), dialog) << "Apply keeps the dialog open";
        EXPECT_NEAR(FanFlow(*doc, name), typed, 1e-12);

        // The picture: the typed number is dark text on the field's light face.
        const fs::path shot = ScreenshotPath(folder, "fan.png");
        const TFieldInk ink = CaptureFieldInk(*window, *flow, shot.c_str());
        EXPECT_GT(ink.dark, 10) << "the number's pixels";
        EXPECT_GT(ink.light, ink.dark) << "on a light field";

        // No gap is left where the group would stand: the buttons follow the heat group, and
        // showing the group gives its room back; a second picture shows the grown dialog.
        wxWindow* ambientBox = CWxHost::WindowOf(ambient->GetPeer());
        wxWindow* heatBox = Widget(*dialog, CPropDlgFANx::IDC_HEAT_GROUP);
        wxWindow* ok = Widget(*dialog, IDOK);
        ASSERT_NE(heatBox, nullptr);
        ASSERT_NE(ok, nullptr);
        ASSERT_TRUE(heatBox->IsShown());
        const int hiddenHeight = window->GetClientSize().y;
        const int heatBottom = heatBox->GetRect().GetBottom();
        const int okTop = ok->GetPosition().y;
        ShowAmbientGroup(*dialog, true);
        const int groupHeight = ambientBox->GetSize().y;
        EXPECT_GT(groupHeight, 20);
        EXPECT_LT(okTop - heatBottom, groupHeight) << "no room kept for the hidden group";
        EXPECT_GT(ambientBox->GetPosition().y, heatBottom);
        EXPECT_GE(ok->GetPosition().y, okTop + groupHeight);
        EXPECT_GE(window->GetClientSize().y, hiddenHeight + groupHeight);
        fs::path shownShot = ScreenshotPath(folder, "fan.png");
        shownShot.replace_filename(shownShot.stem().string() + "-groups-shown.png");
        SaveScreenshot(*window, shownShot.c_str());
        ShowAmbientGroup(*dialog, false);
        EXPECT_EQ(window->GetClientSize().y, hiddenHeight);
        EXPECT_EQ(ok->GetPosition().y, okTop);

        // The typed velocity lies on the shown one: no row of its own under it, and picking
        // the velocity specification swaps the two on the spot without moving anything.
        wxWindow* shownVelocity = Widget(*dialog, CPropDlgFANx::IDC_VELOCITY_SHOWN);
        wxWindow* typedVelocity = Widget(*dialog, CPropDlgFANx::IDC_VELOCITY);
        wxWindow* restart = Widget(*dialog, CPropDlgFANx::IDC_SPEC_RESTART);
        ASSERT_NE(shownVelocity, nullptr);
        ASSERT_NE(typedVelocity, nullptr);
        ASSERT_NE(restart, nullptr);
        ASSERT_TRUE(shownVelocity->IsShown());
        EXPECT_FALSE(typedVelocity->IsShown());
        const wxRect place = shownVelocity->GetRect();
        const int restartTop = restart->GetPosition().y;
        EXPECT_LT(restartTop - place.GetBottom(), place.height / 2)
            << "the restart row follows the velocity row at once";
        ChooseRadio(*window, CPropDlgFANx::IDC_SPEC_VELOCITY);
        Pump();
        EXPECT_TRUE(typedVelocity->IsShown());
        EXPECT_FALSE(shownVelocity->IsShown());
        EXPECT_EQ(typedVelocity->GetRect(), place);
        EXPECT_EQ(restart->GetPosition().y, restartTop);
        EXPECT_EQ(window->GetClientSize().y, hiddenHeight);
        ChooseRadio(*window, CPropDlgFANx::IDC_SPEC_FLOW_RATE);
        Pump();
        EXPECT_TRUE(shownVelocity->IsShown());
        EXPECT_FALSE(typedVelocity->IsShown());
        EXPECT_EQ(shownVelocity->GetRect(), place);

        Press(*window, IDOK);
        WaitFor([&] { return doc->GetEditDialog() == nullptr; });
        EXPECT_EQ(doc->GetEditDialog(), nullptr);
        EXPECT_EQ(doc->GetUndo().GetRecordCount(), records + 1);
        doc->GetUndo().OnEditUndo();
        EXPECT_EQ(FanFlow(*doc, name), before);

        session.Finish();
    }
}
} // namespace
