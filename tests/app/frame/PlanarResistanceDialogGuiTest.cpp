// The planar porous resistance's dialog in the running program: a resistance inserted by its
// command, the Properties button of the package mode bar opens the dialog, the grille is chosen,
// a power is typed and applied; the set holds the grille and the heat source the power. The
// dialog is saved as a picture (kept in the folder SORVIK_SCREENSHOT names, when set) and probed:
// the grille page is on screen where the placeholder was, the other pages are not.
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"

#include "dialogs/properties/CPropDlgPPR.h"
#include "dialogs/properties/FlowDialogIds.h"

#include "dialogs/properties/CPropDlgBase.h"

#include "model/props/CProps_PPR.h"
#include "model/tree/CCompObj.h"

#include "foundation/CommandIds.h"

#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/wx.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{

CProps_PPR* Resistance(CSorvikDoc& doc)
{
    auto* component = dynamic_cast<CCompObj*>(doc.GetCurrentObject());
    return component ? dynamic_cast<CProps_PPR*>(component->GetProps()) : nullptr;
}

TEST(PlanarResistanceDialogGuiTest, TheGrilleAndATypedPowerReachTheResistance)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("planar-resistance-gui");
    const fs::path folder = testFolder.Path();
    {
        CMainFrameGuiSession session;
        session.Start(folder);
        if (!session.IsUp())
            return;
        CWxMainFrame* frame = session.GetFrame();
        CSorvikDoc* doc = session.GetApp()->GetCurrentDocument();
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(doc->OnCmdMsg(ID_INSERT_PPR, CN_COMMAND, nullptr, nullptr));
        Pump();
        CProps_PPR* props = Resistance(*doc);
        ASSERT_NE(props, nullptr);
        ASSERT_NE(props->Values().type, RESISTANCE_GRILLE);

        ASSERT_TRUE(ClickPropertiesButton(*frame));
        auto* dialog = dynamic_cast<CPropDlgPPR*>(doc->GetEditDialog());
        ASSERT_NE(dialog, nullptr);
        wxWindow* window = CWxHost::WindowOf(dialog->GetPeer());
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->IsShown());

        ChooseRadio(*window, flow::IDC_MODEL_GRILLE);
        Pump();
        wxWindow* grille = CWxHost::WindowOf(dialog->GetGrillePage().GetPeer());
        wxWindow* library = CWxHost::WindowOf(dialog->GetLibraryPage().GetPeer());
        ASSERT_NE(grille, nullptr);
        ASSERT_NE(library, nullptr);
        EXPECT_TRUE(grille->IsShown());
        EXPECT_FALSE(library->IsShown());

        auto* power = wxDynamicCast(window->FindWindow(thermal::IDC_POWER), wxTextCtrl);
        ASSERT_NE(power, nullptr);
        power->SetValue("7.5");
        Pump();
        Press(*window, CPropDlgBase::kApplyCommand);
        Pump();
        props = Resistance(*doc);
        ASSERT_NE(props, nullptr);
        EXPECT_EQ(props->Values().type, RESISTANCE_GRILLE);
        EXPECT_EQ(props->GetHeatSource().GetTemperaturePower().GetIndependentValue(), 7.5);
        EXPECT_EQ(props->GetHeatSource().GetTimePower().GetIndependentValue(), 7.5);

        // The picture: the grille page's pitch field lies inside the dialog, drawn light.
        window->Raise();
        Pump();
        const fs::path shot = ScreenshotPath(folder, "planar-resistance.png");
        CaptureWindow(*window, shot.c_str());
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        wxImage image;
        ASSERT_TRUE(image.LoadFile(shot.string(), wxBITMAP_TYPE_PNG));
        wxWindow* pitch = grille->FindWindow(CLossModelPage_Grilles::IDC_PITCH);
        ASSERT_NE(pitch, nullptr);
        const wxRect field(pitch->GetScreenPosition() - window->GetScreenPosition(),
                           pitch->GetSize());
        ASSERT_TRUE(wxRect(image.GetSize()).Contains(field)) << "the page lies in the dialog";
        int dark = 0;
        int light = 0;
        for (int y = field.GetTop(); y < field.GetBottom(); ++y)
            for (int x = field.GetLeft(); x < field.GetRight(); ++x)
            {
                const int sum = image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y);
                dark += sum < 200 ? 1 : 0;
                light += sum > 600 ? 1 : 0;
            }
        EXPECT_GT(dark, 5) << "the pitch's digits";
        EXPECT_GT(light, dark) << "on a light field";

        Press(*window, IDOK);
        WaitFor([&] { return doc->GetEditDialog() == nullptr; });
        EXPECT_EQ(doc->GetEditDialog(), nullptr);
        session.Finish();
    }
}
} // namespace
