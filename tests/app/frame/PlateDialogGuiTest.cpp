// The plate's dialog in the running program: a flat plate inserted into the project, the
// Properties button of the package mode bar opens its dialog, a power is typed into the
// conduction panel and the tilt into the angle field, and Apply gives the plate the power and
// the shape of a baffle tilted by that angle. The dialog is saved as a picture (kept in the
// folder SORVIK_SCREENSHOT names, when set) and probed: the typed angle shows as dark text in its
// field.
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"

#include "dialogs/properties/CPropDlgPLT.h"
#include "dialogs/properties/ThermalDialogIds.h"

#include "dialogs/properties/CPropDlgBase.h"

#include "model/props/CProps_PLT.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CommandIds.h"

#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/wx.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{
CCompObj* FindPlate(CSorvikDoc& doc)
{
    CNodeObj* node = doc.GetPackageRoot()->GetInterior()->FindChildByName("Plate");
    return node ? dynamic_cast<CCompObj*>(node) : nullptr;
}

TEST(PlateDialogGuiTest, ATypedPowerAndTiltReachThePlateOnApply)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("plate-gui");
    const fs::path folder = testFolder.Path();
    {
        CMainFrameGuiSession session;
        session.Start(folder);
        if (!session.IsUp())
            return;
        CWxMainFrame* frame = session.GetFrame();
        CSorvikDoc* doc = session.GetApp()->GetCurrentDocument();
        ASSERT_NE(doc, nullptr);
        ObjRefHolder<CCompObj> plate = CreateComponent(PROPS_PLT, GEOM_RECT);
        ASSERT_TRUE(plate);
        plate->SetName("Plate");
        plate->SetSize(TPoint3D(0.1, 0.2, 0.0));
        doc->GetPackageRoot()->GetInterior()->AddChild(plate.Get());
        ASSERT_EQ(doc->SetCurrentObject(plate.Get(), true, true, true), 1);

        ASSERT_TRUE(ClickPropertiesButton(*frame));
        auto* dialog = dynamic_cast<CPropDlgPLT*>(doc->GetEditDialog());
        ASSERT_NE(dialog, nullptr) << doc->IsObjectEditOpen();
        wxWindow* window = CWxHost::WindowOf(dialog->GetPeer());
        wxWindow* panel = CWxHost::WindowOf(dialog->GetHeatTransferPanel().GetPeer());
        ASSERT_NE(window, nullptr);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(window->IsShown());
        EXPECT_TRUE(panel->IsShown()) << "a new plate conducts: the heat-transfer panel";

        auto* power = wxDynamicCast(panel->FindWindow(thermal::IDC_POWER), wxTextCtrl);
        auto* angle = wxDynamicCast(window->FindWindow(CPropDlgPLT::IDC_ANGLE), wxTextCtrl);
        ASSERT_NE(power, nullptr);
        ASSERT_NE(angle, nullptr);
        power->SetValue("7.5");
        angle->SetValue("30");
        Pump();
        Press(*window, CPropDlgBase::kApplyCommand);
        Pump();

        CCompObj* applied = FindPlate(*doc);
        ASSERT_NE(applied, nullptr);
        auto* props = dynamic_cast<CProps_PLT*>(applied->GetProps());
        ASSERT_NE(props, nullptr);
        EXPECT_EQ(props->GetHeatSource().GetTemperaturePower().GetIndependentValue(), 7.5);
        ASSERT_NE(applied->GetGeometry(), nullptr);
        EXPECT_EQ(applied->GetGeometry()->GetGeomCode(), GEOM_BAFFLE);
        const TPoint3D size = applied->GetSize();
        EXPECT_NEAR(size.x, 0.1, 1e-12);
        EXPECT_NEAR(size.y, 0.2 * std::cos(M_PI / 6.0), 1e-12);
        EXPECT_NEAR(size.z, 0.2 * std::sin(M_PI / 6.0), 1e-12);

        const fs::path shot = ScreenshotPath(folder, "plate.png");
        const TFieldInk ink = CaptureFieldInk(*window, *angle, shot.c_str());
        EXPECT_GT(ink.dark, 5) << "the angle's pixels";
        EXPECT_GT(ink.light, ink.dark) << "on a light field";

        Press(*window, IDOK);
        WaitFor([&] { return doc->GetEditDialog() == nullptr; });
        EXPECT_EQ(doc->GetEditDialog(), nullptr);
        session.Finish();
    }
}
} // namespace
