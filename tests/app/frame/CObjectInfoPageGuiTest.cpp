// The object information page in a window: the current object's report shown by the HTML
// window, a click on a unit link, the unit chosen in the pop-up menu and the page shown again
// in the new unit, and Ctrl+C putting the page on the clipboard as rich and plain text.
#include "CWxObjectInfoPage.h"

#include "tests/app/AppTestSupport.h"

#include "app/CAppObj.h"
#include "app/frame/CObjectInfoPage.h"
#include "document/CSorvikDoc.h"
#include "model/props/CModelProps.h"
#include "model/props/IDependentProp.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "tests/platform/TempFolder.h"
#include "tests/platform/wx/WxTestApp.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TObjRef.h"
#include "foundation/TQuantityDef.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/html/htmlcell.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{

constexpr int kPowerQuantity = 14;

/// The first cell of the page that links to `href`; null when none does.
const wxHtmlCell* FindLinkCell(const wxHtmlCell* cell, const wxString& href)
{
    for (; cell; cell = cell->GetNext())
    {
        if (const wxHtmlLinkInfo* link = cell->GetLink(); link && link->GetHref() == href)
            return cell;
        if (const wxHtmlCell* found = FindLinkCell(cell->GetFirstChild(), href))
            return found;
    }
    return nullptr;
}

/// The screen point in the middle of the link's first cell.
bool LinkScreenPoint(wxHtmlWindow& window, const wxString& href, wxPoint& point)
{
    const wxHtmlCell* cell = FindLinkCell(window.GetInternalRepresentation(), href);
    if (!cell)
        return false;
    const wxPoint pos = cell->GetAbsPos();
    const wxPoint client = window.CalcScrolledPosition(
        wxPoint(pos.x + cell->GetWidth() / 2, pos.y + cell->GetHeight() / 2));
    point = window.ClientToScreen(client);
    return true;
}

/// The clipboard's data in `format`; empty when it has none.
std::string ClipboardData(const wxDataFormat& format)
{
    wxClipboardLocker lock;
    if (!lock || !wxTheClipboard->IsSupported(format))
        return std::string();
    if (format == wxDataFormat(wxDF_UNICODETEXT))
    {
        wxTextDataObject text;
        return wxTheClipboard->GetData(text) ? std::string(text.GetText().utf8_str().data())
                                             : std::string();
    }
    wxCustomDataObject data(format);
    if (!wxTheClipboard->GetData(data))
        return std::string();
    return std::string(static_cast<const char*>(data.GetData()), data.GetSize());
}

void SaveScreenshot(wxWindow& window, const char* path)
{
    // The menu's place on the screen is painted again before the capture.
    window.Refresh();
    window.Update();
    for (int i = 0; i < 20; ++i)
    {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
    CaptureWindow(window, path);
}

TEST(CObjectInfoPageGuiTest, AUnitLinkClickedChangesTheUnitAndThePage)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("info-page-gui");
    const fs::path folder = testFolder.Path();
    {
        CAppObj app(TestAppOptions(folder));
        ASSERT_TRUE(app.InitInstance());
        CSorvikDoc* document = app.GetCurrentDocument();
        ASSERT_TRUE(document);
        ObjRefHolder<CCompObj> chip = CreateComponent(PROPS_HS3, GEOM_BOX);
        ASSERT_TRUE(chip.Get());
        chip->SetName("Chip <U1>");
        chip->SetSize(TPoint3D(0.02, 0.02, 0.002));
        TObjRef<IDependentProp> power;
        ASSERT_TRUE(chip->GetProps()->GetHeatPowerProp(power));
        power->SetIndependentValue(2500.0);
        document->GetPackageRoot()->GetInterior()->AddChild(chip.Get());
        document->SetCurrentObject(chip.Get());

        CObjectInfoPage page(app);
        auto* frame =
            new wxFrame(nullptr, wxID_ANY, "Object Information", wxPoint(20, 20), wxSize(520, 420));
        auto* html = new CWxObjectInfoPage(frame, page);
        frame->Show();
        wxPoint at;
        ASSERT_TRUE(WaitFor(
            [&] { return html->IsShownOnScreen() && LinkScreenPoint(*html, "www.W", at); }));
        EXPECT_NE(html->ToText().Find("Chip <U1>"), wxNOT_FOUND);

        // When the unit menu opens, move down to its fourth entry (kW) and take it.
        TQuantityDef& powerUnits = *app.GetUnitsTable()->GetQuantity(kPowerQuantity);
        ASSERT_EQ(powerUnits.GetUnit(3)->GetName(), "kW");
        bool menuOpened = false;
        html->Bind(wxEVT_MENU_OPEN,
                   [&](wxMenuEvent& event)
                   {
                       event.Skip();
                       if (menuOpened)
                           return;
                       menuOpened = true;
                       html->CallAfter(
                           []
                           {
                               wxUIActionSimulator keys;
                               for (int i = 0; i < 4; ++i)
                                   keys.Char(WXK_DOWN);
                               keys.Char(WXK_RETURN);
                           });
                   });
        wxUIActionSimulator mouse;
        mouse.MouseMove(at);
        WaitFor([] { return false; }, 0);
        mouse.MouseClick();
        EXPECT_TRUE(WaitFor([&] { return powerUnits.GetSelectedIndex() == 3; }));
        EXPECT_TRUE(menuOpened);
        EXPECT_TRUE(WaitFor([&] { return LinkScreenPoint(*html, "www.kW", at); }));
        EXPECT_NE(html->ToText().Find("Power (kW)"), wxNOT_FOUND) << html->ToText();
        EXPECT_NE(html->ToText().Find("2.5"), wxNOT_FOUND);

        // Ctrl+C with nothing selected: the whole page, as RTF and as plain text.
        {
            wxClipboardLocker lock;
            ASSERT_FALSE(!lock);
            wxTheClipboard->Clear();
        }
        html->SetFocus();
        WaitFor([&] { return html->HasFocus(); }, 5);
        wxUIActionSimulator keys;
        keys.Char('c', wxMOD_CONTROL);
        std::string rtf;
        EXPECT_TRUE(WaitFor(
            [&]
            {
                rtf = ClipboardData(wxDataFormat("text/rtf"));
                return !rtf.empty();
            },
            10));
        EXPECT_EQ(rtf, page.GetText().str());
        const std::string text = ClipboardData(wxDataFormat(wxDF_UNICODETEXT));
        EXPECT_NE(text.find("\tObject Name\tChip <U1>\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\tPower (kW)\t2.5\n"), std::string::npos) << text;

        if (const auto shot = KeptPicturePath("object-info.png"))
            SaveScreenshot(*frame, shot->c_str());
        frame->Destroy();
        WaitFor([] { return false; }, 0);
        app.ExitInstance();
    }
}

} // namespace
