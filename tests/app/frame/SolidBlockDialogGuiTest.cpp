// The solid block's dialog in the running program: a block inserted into the project, the
// Properties command of the main window opens the dialog, a power is typed into the panel's
// field and applied; the block's heat source holds it and one undo takes the edit back. The
// dialog is saved as a picture (kept in the folder SORVIK_SCREENSHOT names, when set) and probed:
// the typed number shows as dark text in the power field. A power no equipment reaches is
// refused with its bound and the block keeps its own.
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"

#include "dialogs/properties/CPropDlgSBL.h"
#include "dialogs/properties/ThermalDialogIds.h"

#include "dialogs/properties/CPropDlgBase.h"

#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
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
double BlockPower(CSorvikDoc& doc)
{
    CNodeObj* node = doc.GetPackageRoot()->GetInterior()->FindChildByName("Block");
    auto* block = node ? dynamic_cast<CCompObj*>(node) : nullptr;
    auto* props = block ? dynamic_cast<CProps_SBL*>(block->GetProps()) : nullptr;
    return props ? props->GetHeatSource().GetTemperaturePower().GetIndependentValue() : -1.0;
}

TEST(SolidBlockDialogGuiTest, APowerTypedAndAppliedReachesTheBlockAndUndoesInOneStep)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("solid-block-gui");
    const fs::path folder = testFolder.Path();
    {
        CMainFrameGuiSession session;
        session.Start(folder);
        if (!session.IsUp())
            return;
        CWxMainFrame* frame = session.GetFrame();
        CSorvikDoc* doc = session.GetApp()->GetCurrentDocument();
        ASSERT_NE(doc, nullptr);
        ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, GEOM_BOX);
        ASSERT_TRUE(block);
        block->SetName("Block");
        block->SetSize(TPoint3D(0.05, 0.05, 0.01));
        doc->GetPackageRoot()->GetInterior()->AddChild(block.Get());
        ASSERT_EQ(doc->SetCurrentObject(block.Get(), true, true, true), 1);
        const double before = BlockPower(*doc);
        const int records = doc->GetUndo().GetRecordCount();

        // The Properties button of the package mode bar.
        ASSERT_TRUE(ClickPropertiesButton(*frame));
        auto* dialog = dynamic_cast<CPropDlgSBL*>(doc->GetEditDialog());
        ASSERT_NE(dialog, nullptr) << doc->IsObjectEditOpen();
        wxWindow* window = CWxHost::WindowOf(dialog->GetPeer());
        wxWindow* panel = CWxHost::WindowOf(dialog->GetHeatTransferPanel().GetPeer());
        ASSERT_NE(window, nullptr);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(window->IsShown());
        EXPECT_TRUE(panel->IsShown()) << "a new block conducts: the heat-transfer panel";

        auto* power = wxDynamicCast(panel->FindWindow(thermal::IDC_POWER), wxTextCtrl);
        ASSERT_NE(power, nullptr);
        power->SetValue("12.5");
        Pump();
        Press(*window, CPropDlgBase::kApplyCommand);
        Pump();
        EXPECT_EQ(BlockPower(*doc), 12.5);

        // The picture: the typed number is dark text on the field's light face.
        const fs::path shot = ScreenshotPath(folder, "solid-block.png");
        const TFieldInk ink = CaptureFieldInk(*window, *power, shot.c_str());
        EXPECT_GT(ink.dark, 10) << "the number's pixels";
        EXPECT_GT(ink.light, ink.dark) << "on a light field";

        Press(*window, IDOK);
        WaitFor([&] { return doc->GetEditDialog() == nullptr; });
        EXPECT_EQ(doc->GetEditDialog(), nullptr);
        EXPECT_EQ(doc->GetUndo().GetRecordCount(), records + 1);
        doc->GetUndo().OnEditUndo();
        EXPECT_EQ(BlockPower(*doc), before);

        session.Finish();
    }
}

TEST(SolidBlockDialogGuiTest, APowerBeyondAnyEquipmentIsRefusedAndTheBlockKeepsItsOwn)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("solid-block-limit-gui");
    CMainFrameGuiSession session;
    session.Start(testFolder.Path());
    if (!session.IsUp())
        return;
    CSorvikDoc* doc = session.GetApp()->GetCurrentDocument();
    ASSERT_NE(doc, nullptr);
    ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, GEOM_BOX);
    ASSERT_TRUE(block);
    block->SetName("Block");
    block->SetSize(TPoint3D(0.05, 0.05, 0.01));
    doc->GetPackageRoot()->GetInterior()->AddChild(block.Get());
    ASSERT_EQ(doc->SetCurrentObject(block.Get(), true, true, true), 1);
    const double before = BlockPower(*doc);

    ASSERT_TRUE(ClickPropertiesButton(*session.GetFrame()));
    auto* dialog = dynamic_cast<CPropDlgSBL*>(doc->GetEditDialog());
    ASSERT_NE(dialog, nullptr);
    wxWindow* window = CWxHost::WindowOf(dialog->GetPeer());
    wxWindow* panel = CWxHost::WindowOf(dialog->GetHeatTransferPanel().GetPeer());
    ASSERT_NE(window, nullptr);
    ASSERT_NE(panel, nullptr);
    auto* power = wxDynamicCast(panel->FindWindow(thermal::IDC_POWER), wxTextCtrl);
    ASSERT_NE(power, nullptr);

    {
        CWxBoxAnswers boxes;
        boxes.Queue({IDOK});
        power->SetValue("1e30");
        Press(*window, CPropDlgBase::kApplyCommand);
        ASSERT_TRUE(WaitFor([&] { return !boxes.GetBoxes().empty(); }, 10));
        EXPECT_EQ(boxes.GetBoxes()[0].text, "Please enter a number less than or equal to 1e+09.");
    }
    EXPECT_EQ(BlockPower(*doc), before) << "the block keeps its power";
    EXPECT_EQ(doc->GetEditDialog(), dialog) << "the dialog stays open on the field";

    // A power within reach is taken.
    power->SetValue("2.5e6");
    Press(*window, IDOK);
    ASSERT_TRUE(WaitFor([&] { return doc->GetEditDialog() == nullptr; }, 10));
    EXPECT_EQ(BlockPower(*doc), 2.5e6);
    session.Finish();
}
} // namespace
