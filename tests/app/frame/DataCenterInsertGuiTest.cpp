// Data-centre equipment inserted through the running program's menu (Components, Data Center:
// CRAC, Cooling Device, Tile, Rack): each is built with its parts, the CRAC and the cooling device
// wear their pictures from the standard textures, the 3-D panel draws them and the top view
// paints them. The main window is saved as a picture (kept in the folder SORVIK_SCREENSHOT
// names, when set).
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/app/frame/View3DPicture.h"
#include "tests/platform/TempFolder.h"

#include "app/frame/CMultiPanelWnd.h"
#include "app/frame/CProjPanelView.h"

#include "views/model2d/C2DView.h"

#include "objects/datacenter/CCRAC.h"
#include "objects/datacenter/CCoolDevice.h"
#include "objects/datacenter/CRack.h"
#include "objects/datacenter/CRackLayout.h"
#include "objects/datacenter/CTile.h"

#include "document/CSorvikDoc.h"

#include "model/looks/CVisualPropsFaced.h"
#include "model/tree/CCompObj.h"

#include "common/textures/CTexture.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"

#include <gtest/gtest.h>

#include <wx/wx.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace
{
namespace fs = std::filesystem;

/// The picture on the face (axis, side) of the equipment's shell, when it came from a
/// textures library; null otherwise.
const CTexture* ShellPicture(const CParametricObj& equipment, int axis, int side)
{
    const CNodeObj* shell = equipment.GetChildCount() > 0 ? equipment.GetChild(0) : nullptr;
    const auto* look =
        shell && shell->AsCompObj()
            ? dynamic_cast<const CVisualPropsFaced*>(shell->AsCompObj()->GetVisualProps())
            : nullptr;
    const auto* texture = look && look->IsFaceTextured(axis, side)
                              ? dynamic_cast<const CTexture*>(look->GetFaceTexture(axis, side))
                              : nullptr;
    return texture && !texture->IsMissing() ? texture : nullptr;
}

/// What the 2-D view paints, through its own paint routine into a picture.
std::unique_ptr<CBitmap> Painted(C2DView& view)
{
    CRect client;
    view.GetClientRect(&client);
    auto picture = std::make_unique<CBitmap>();
    EXPECT_TRUE(picture->CreateCompatibleBitmap(nullptr, client.Width(), client.Height()));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(picture.get());
    view.PaintInto(dc, client);
    dc.SelectObject(old);
    return picture;
}

/// The top view (the 2-D panel that looks down the y axis) of the main window.
C2DView* TopView(CWxMainFrame& frame)
{
    CMultiPanelWnd& client = frame.GetMultiPanelWnd();
    for (int i = 0; i < 4; ++i)
    {
        IPanelView* panel = client.GetPanelView(i);
        auto* projPanel = dynamic_cast<CProjPanelView*>(panel);
        if (projPanel && panel->GetViewKind() == 2)
            return dynamic_cast<C2DView*>(&projPanel->GetView());
    }
    return nullptr;
}

int CountChanged(const CBitmap& a, const CBitmap& b)
{
    int n = 0;
    for (int y = 0; y < a.GetHeight() && y < b.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth() && x < b.GetWidth(); ++x)
            n += a.GetPixelColor(x, y) != b.GetPixelColor(x, y) ? 1 : 0;
    return n;
}
} // namespace

TEST(DataCenterInsertGuiTest, EquipmentFromTheMenuIsBuiltTexturedDrawnAndPainted)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("data-center-gui");
    const fs::path folder = testFolder.Path();
    RunSession(
        folder,
        [&](CAppObj& app, CWxMainFrame& frame)
        {
            CSorvikDoc* doc = app.GetCurrentDocument();
            ASSERT_NE(doc, nullptr);
            C3DView* view = ActivePanel3DView(app);
            ASSERT_NE(view, nullptr);
            ASSERT_TRUE(view->HasContext());
            C2DView* top = TopView(frame);
            ASSERT_NE(top, nullptr) << "no top view among the panels";
            const TPicture empty3D = Grab(*view);
            const std::unique_ptr<CBitmap> emptyTop = Painted(*top);

            wxMenuBar* bar = frame.GetMenuBar();
            ASSERT_NE(bar, nullptr);
            struct Item
            {
                const char* text;
                const char* className;
            };
            std::vector<CParametricObj*> inserted;
            for (const Item& item : {Item{"CRAC", "CCRAC"}, Item{"Cooling Device", "CCoolDevice"},
                                     Item{"Tile", "CTile"}, Item{"Rack", "CRack"}})
            {
                SCOPED_TRACE(item.text);
                const int command = bar->FindMenuItem("Components", item.text);
                ASSERT_NE(command, wxNOT_FOUND);
                frame.UpdateWindowUI(wxUPDATE_UI_RECURSE);
                bar->UpdateMenus();
                ASSERT_TRUE(bar->IsEnabled(command));
                ChooseCommand(frame, command);
                CNodeObj* current = doc->GetCurrentObject();
                ASSERT_NE(current, nullptr);
                EXPECT_STREQ(current->GetRuntimeClass()->m_lpszClassName, item.className);
                auto* equipment = dynamic_cast<CParametricObj*>(current);
                ASSERT_NE(equipment, nullptr);
                EXPECT_GT(equipment->GetGeneratedCount(), 0);
                inserted.push_back(equipment);
            }
            auto* crac = dynamic_cast<CCRAC*>(inserted[0]);
            auto* device = dynamic_cast<CCoolDevice*>(inserted[1]);
            ASSERT_NE(crac, nullptr);
            ASSERT_NE(device, nullptr);
            // The pictures come from the standard textures the build wrote.
            const CTexture* cracPicture = ShellPicture(*crac, 2, 1);
            ASSERT_NE(cracPicture, nullptr) << "the CRAC's front has no picture";
            const CTexture* devicePicture = ShellPicture(*device, 2, 1);
            ASSERT_NE(devicePicture, nullptr) << "the cooling device's front has no picture";

            // Every view shows the model whole.
            ChooseCommand(frame, 32897);
            Pump();
            const TPicture drawn = Grab(*view);
            EXPECT_GT(CountChangedPixels(empty3D, drawn), 500) << "the equipment is not drawn";
            const std::unique_ptr<CBitmap> painted = Painted(*top);
            EXPECT_GT(CountChanged(*emptyTop, *painted), 200) << "the top view paints nothing";
            SaveScreenshot(frame, ScreenshotPath(folder, "data-center-inserted.png").c_str());
        });
}

TEST(DataCenterInsertGuiTest, RackFromTheMenuShowsItsFlowArrows)
{
    // A rack alone in a room, the views reset to show it whole: its front-to-rear arrows
    // are drawn in 3-D and painted in the top view. Without flow faces the same rack draws
    // neither, so the pictures differ by the arrows only.
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("data-center-rack-gui");
    const fs::path folder = testFolder.Path();
    RunSession(
        folder,
        [&](CAppObj& app, CWxMainFrame& frame)
        {
            CSorvikDoc* doc = app.GetCurrentDocument();
            ASSERT_NE(doc, nullptr);
            C3DView* view = ActivePanel3DView(app);
            ASSERT_NE(view, nullptr);
            ASSERT_TRUE(view->HasContext());
            C2DView* top = TopView(frame);
            ASSERT_NE(top, nullptr) << "no top view among the panels";
            // A room the rack fits in, so that showing the model whole shows the rack whole.
            ASSERT_EQ(doc->ResizeEnclosure(TPoint3D(3.0, 2.6, 3.0), nullptr, false), 1);
            wxMenuBar* bar = frame.GetMenuBar();
            ASSERT_NE(bar, nullptr);
            const int command = bar->FindMenuItem("Components", "Rack");
            ASSERT_NE(command, wxNOT_FOUND);
            frame.UpdateWindowUI(wxUPDATE_UI_RECURSE);
            bar->UpdateMenus();
            ChooseCommand(frame, command);
            auto* rack = dynamic_cast<CRack*>(doc->GetCurrentObject());
            ASSERT_NE(rack, nullptr);
            CRackLayout* layout = rack->GetRackLayout();
            ASSERT_NE(layout, nullptr);
            EXPECT_EQ(layout->FlowConfig, CRackLayout::kFrontToRear);
            ChooseCommand(frame, 32897);
            Pump();
            const TPicture withArrows = Grab(*view);
            const std::unique_ptr<CBitmap> paintedWithArrows = Painted(*top);
            SaveScreenshot(frame, ScreenshotPath(folder, "rack-arrows.png").c_str());

            layout->FlowConfig = 0;
            rack->Regenerate();
            const TPicture without = Grab(*view);
            const std::unique_ptr<CBitmap> paintedWithout = Painted(*top);
            EXPECT_GT(CountChangedPixels(withArrows, without), 20) << "no arrows in 3-D";
            EXPECT_GT(CountChanged(*paintedWithArrows, *paintedWithout), 20)
                << "no arrows in the top view";
            layout->FlowConfig = CRackLayout::kFrontToRear;
            rack->Regenerate();
        });
}
