// The global settings sheet in the running program: Package > Global Settings opens it, a drag
// of the elevation slider turns the sun marker of the 3-D panel at once, and Cancel puts the
// sun back. With SORVIK_SCREENSHOT set, the panel before and during the drag and the sheet are
// kept in that folder for a look.
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/app/frame/View3DPicture.h"
#include "tests/platform/TempFolder.h"
#include "tests/ui/DialogGuiTestSupport.h"

#include "dialogs/editing/CGSHeatPage.h"
#include "dialogs/editing/CGSMediumPage.h"
#include "dialogs/editing/CGlobalSettingsDlg.h"
#include "dialogs/editing/GlobalSettingsIds.h"

#include "views/model3d/C3DView.h"

#include "document/CGlobalSettings.h"
#include "document/CSorvikDoc.h"
#include "foundation/UpdateHints.h"
#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/menu.h>
#include <wx/slider.h>

#include <cstdlib>
#include <numbers>

namespace
{
namespace fs = std::filesystem;

void KeepPicture(const TPicture& picture, const char* name)
{
    const auto path = KeptPicturePath(name);
    if (!path)
        return;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage image(picture.width, picture.height);
    std::copy(picture.rgb.begin(), picture.rgb.end(), image.GetData());
    EXPECT_TRUE(image.SaveFile(path->string(), wxBITMAP_TYPE_PNG));
}
/// Where the sun marker (its orange) shows in a picture: the centre of its pixels, and how
/// many there are.
struct TMarker
{
    int count = 0;
    int x = 0;
    int y = 0;
};

TMarker FindSun(const TPicture& picture)
{
    TMarker marker;
    long long sumX = 0;
    long long sumY = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
        {
            const unsigned char* p =
                &picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3];
            if (std::abs(p[0] - 250) <= 40 && std::abs(p[1] - 159) <= 40 &&
                std::abs(p[2] - 69) <= 40)
            {
                ++marker.count;
                sumX += x;
                sumY += y;
            }
        }
    if (marker.count > 0)
    {
        marker.x = static_cast<int>(sumX / marker.count);
        marker.y = static_cast<int>(sumY / marker.count);
    }
    return marker;
}
} // namespace

TEST(GlobalSettingsGuiTest, TheElevationSliderTurnsTheSunAndCancelPutsItBack)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("global-settings-gui");
    CMainFrameGuiSession session;
    session.Start(testFolder.Path());
    if (!session.IsUp())
        return;
    CAppObj& app = *session.GetApp();
    CSorvikDoc* doc = app.GetCurrentDocument();
    ASSERT_NE(doc, nullptr);
    AddMiddleBlock(*doc);
    // A low sun over the model: its marker shows in the 3-D panel.
    CGlobalSettings& settings = *doc->GetGlobalSettingsObject();
    settings.bEnableHeatTransfer = 1;
    settings.bEnableRadiation = 1;
    settings.nRadiationModel = 1;
    settings.bSolarEnabled = 1;
    settings.SolarAlpha = std::numbers::pi / 12;
    settings.SolarBeta = 0.0;
    settings.UpdateSolarVector();
    doc->NotifyUpdate(nullptr, kHintViewOptions, nullptr);
    Pump();
    C3DView* view = ActivePanel3DView(app);
    ASSERT_NE(view, nullptr);
    const TPicture before = Grab(*view);
    ASSERT_GT(before.width, 50);
    KeepPicture(before, "sun-before.png");

    // Package > Global Settings, enabled, chosen as the user would.
    CWxMainFrame* frame = session.GetFrame();
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const int item = bar->FindMenuItem("Package", "Global Settings...");
    ASSERT_NE(item, wxNOT_FOUND);
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    bar->UpdateMenus();
    ASSERT_TRUE(bar->IsEnabled(item));
    ChooseCommand(*frame, item);
    auto* sheet = dynamic_cast<CGlobalSettingsDlg*>(doc->GetWindows().GetGlobalSettingsDlg());
    ASSERT_NE(sheet, nullptr) << "the command opened no sheet";
    wxWindow* sheetWindow = CWxHost::WindowOf(sheet->GetPeer());
    ASSERT_NE(sheetWindow, nullptr);
    EXPECT_TRUE(sheetWindow->IsShown());
    EXPECT_NE(sheetWindow->FindWindow(IDOK), nullptr);
    EXPECT_NE(sheetWindow->FindWindow(IDCANCEL), nullptr);

    // The gas and liquid panels of the Fluid page share their place, each shown whole.
    ASSERT_TRUE(sheet->SetActivePage(1));
    Pump();
    wxWindow* fluidPage = CWxHost::WindowOf(sheet->GetMediumPage().GetPeer());
    ASSERT_NE(fluidPage, nullptr);
    wxWindow* gas = CWxHost::WindowOf(sheet->GetMediumPage().GetGasPanel().GetPeer());
    wxWindow* liquid = CWxHost::WindowOf(sheet->GetMediumPage().GetLiquidPanel().GetPeer());
    ASSERT_TRUE(gas && liquid);
    ChooseRadio(*fluidPage, gs::IDC_GAS);
    Pump();
    ASSERT_TRUE(gas->IsShown());
    ExpectShownWhole(*gas);
    const wxRect gasRect = gas->GetRect();
    ChooseRadio(*fluidPage, gs::IDC_LIQUID);
    Pump();
    ASSERT_TRUE(liquid->IsShown());
    EXPECT_FALSE(gas->IsShown());
    EXPECT_EQ(liquid->GetRect(), gasRect);
    ExpectShownWhole(*liquid);
    SaveScreenshot(*sheetWindow,
                   ScreenshotPath(testFolder.Path(), "fluid-liquid.png").string().c_str());

    ASSERT_TRUE(sheet->SetActivePage(3));
    Pump();

    // The user drags the elevation slider up to 45 degrees.
    wxWindow* page = CWxHost::WindowOf(sheet->GetHeatPage().GetPeer());
    ASSERT_NE(page, nullptr);
    auto* slider = wxDynamicCast(page->FindWindow(gs::IDC_ELEVATION_SLIDER), wxSlider);
    ASSERT_NE(slider, nullptr);
    slider->SetValue(45);
    wxCommandEvent moved(wxEVT_SLIDER, gs::IDC_ELEVATION_SLIDER);
    moved.SetEventObject(slider);
    moved.SetInt(45);
    slider->GetEventHandler()->ProcessEvent(moved);
    Pump();
    EXPECT_NEAR(settings.SolarAlpha, 45 * std::numbers::pi / 180, 1e-9);
    auto* elevation = wxDynamicCast(page->FindWindow(gs::IDC_ELEVATION), wxTextCtrl);
    ASSERT_NE(elevation, nullptr);
    EXPECT_EQ(elevation->GetValue(), "45");
    const TPicture during = Grab(*view);
    KeepPicture(during, "sun-during.png");
    const TMarker sunBefore = FindSun(before);
    const TMarker sunDuring = FindSun(during);
    ASSERT_GT(sunBefore.count, 20) << "no sun marker before the drag";
    ASSERT_GT(sunDuring.count, 20) << "no sun marker during the drag";
    EXPECT_GT(std::abs(sunDuring.y - sunBefore.y) + std::abs(sunDuring.x - sunBefore.x), 10)
        << "the sun marker did not move";
    SaveScreenshot(*sheetWindow, ScreenshotPath(testFolder.Path(), "sheet.png").string().c_str());

    Press(*sheetWindow, IDCANCEL);
    Pump();
    EXPECT_EQ(doc->GetWindows().GetGlobalSettingsDlg(), nullptr);
    EXPECT_NEAR(settings.SolarAlpha, std::numbers::pi / 12, 1e-12);
    const TPicture after = Grab(*view);
    KeepPicture(after, "sun-after.png");
    // The closing sheet refreshes the views; the sun is where it was.
    const TMarker sunAfter = FindSun(after);
    EXPECT_NEAR(sunAfter.x, sunBefore.x, 1) << "Cancel did not put the sun back";
    EXPECT_NEAR(sunAfter.y, sunBefore.y, 1) << "Cancel did not put the sun back";
    session.Finish();
}
