// The modeller's four standard panels on the toolkit under a virtual display: each shows the
// model, the wheel in a side view changes how large the model is drawn there, and View Undo
// gives back the same picture.
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"

#include "app/frame/CMultiPanelWnd.h"
#include "app/frame/CProjPanelView.h"

#include "views/CDrawContext2D.h"
#include "views/model2d/C2DView.h"

#include "views/base/CProjView.h"

#include "common/looks/IColorLookupTable.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"

#include "foundation/UpdateHints.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace
{
namespace fs = std::filesystem;

/// The main window as the screen shows it now.
wxImage Shot(CWxMainFrame& frame, const fs::path& path)
{
    SaveScreenshot(frame, path.c_str());
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    EXPECT_TRUE(image.LoadFile(path.c_str(), wxBITMAP_TYPE_PNG));
    return image;
}

/// The panel's rectangle in the main window's picture.
wxRect PanelArea(CWxMainFrame& frame, IPanelView& panel)
{
    CRect r;
    panel.GetPanelWnd().GetWindowRect(&r);
    const wxPoint origin = frame.GetScreenPosition();
    return wxRect(r.left - origin.x, r.top - origin.y, r.Width(), r.Height());
}

/// Pixels within `tolerance` of the colour on every channel.
int CountNear(const wxImage& image, const wxRect& area, COLORREF color, int tolerance)
{
    return FindColorInk(image, area, color, tolerance).count;
}

} // namespace

TEST(PanelViewsGuiTest, FourPanelsShowTheModelAndTheWheelZoomsOneOfThem)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("panel-views-gui");
    const fs::path folder = testFolder.Path();
    RunSession(
        folder,
        [&](CAppObj& app, CWxMainFrame& frame)
        {
            CSorvikDoc* doc = app.GetCurrentDocument();
            ASSERT_NE(doc, nullptr);
            // A block in the middle of the enclosure, walls hidden so that every side
            // sees it.
            AddMiddleBlock(*doc);

            CMultiPanelWnd& client = frame.GetMultiPanelWnd();
            const COLORREF kind =
                TRegistry<const IColorLookupTable>::Get().GetColor(GetKindColorId(0)) & 0xFFFFFF;
            for (int i = 0; i < 4; ++i)
            {
                IPanelView* panel = client.GetPanelView(i);
                ASSERT_NE(panel, nullptr);
                ASSERT_NE(dynamic_cast<CProjPanelView*>(panel), nullptr);
            }
            // The sides draw the kind's colour itself (the 3-D view's GL picture is not in a
            // capture of the virtual display's screen). The display paints when the server
            // gets to it, so the screen is looked at until every side shows the block.
            const auto sidesShown = [&](const wxImage& shot)
            {
                for (int i = 0; i < 4; ++i)
                {
                    IPanelView* panel = client.GetPanelView(i);
                    if (panel->GetViewKind() < 6 &&
                        CountNear(shot, PanelArea(frame, *panel), kind, 0) <= 200)
                        return false;
                }
                return true;
            };
            wxImage before;
            EXPECT_TRUE(WaitFor(
                [&]
                {
                    before = Shot(frame, ScreenshotPath(folder, "panels.png"));
                    return sidesShown(before);
                },
                10));
            for (int i = 0; i < 4; ++i)
            {
                SCOPED_TRACE(i);
                IPanelView* panel = client.GetPanelView(i);
                if (panel->GetViewKind() < 6)
                {
                    EXPECT_GT(CountNear(before, PanelArea(frame, *panel), kind, 0), 200);
                }
            }

            // Two notches forward in the front panel, over the block's middle.
            IPanelView* front = client.GetPanelView(0);
            ASSERT_EQ(front->GetViewKind(), 0);
            CProjView& view = static_cast<CProjPanelView*>(front)->GetView();
            CRect r;
            view.GetWindowRect(&r);
            const CPoint centre = r.CenterPoint();
            auto* side = dynamic_cast<C2DView*>(&view);
            ASSERT_NE(side, nullptr);
            const double zoom = side->GetContext().zoom;
            view.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 240), MAKELPARAM(centre.x, centre.y));
            EXPECT_LT(side->GetContext().zoom, zoom);
            // What the window paints, through its own paint routine into a picture: the
            // virtual display's screen capture does not follow repaints after the first.
            const auto painted = [&]
            {
                CRect client;
                view.GetClientRect(&client);
                auto picture = std::make_unique<CBitmap>();
                EXPECT_TRUE(
                    picture->CreateCompatibleBitmap(nullptr, client.Width(), client.Height()));
                CDC dc;
                dc.CreateCompatibleDC(nullptr);
                CBitmap* old = dc.SelectObject(picture.get());
                side->PaintInto(dc, client);
                dc.SelectObject(old);
                return picture;
            };
            const auto count = [&](const CBitmap& picture)
            {
                int n = 0;
                for (int y = 0; y < picture.GetHeight(); ++y)
                    for (int x = 0; x < picture.GetWidth(); ++x)
                        n += picture.GetPixelColor(x, y) == kind ? 1 : 0;
                return n;
            };
            view.UndoViewChange();
            const auto first = painted();
            view.RedoViewChange();
            const auto zoomed = painted();
            // Each notch magnifies by 2^0.1: the block's area grows by 2^0.4.
            EXPECT_GT(count(*zoomed), count(*first) * 5 / 4);
            view.UndoViewChange();
            const auto back = painted();
            EXPECT_EQ(count(*back), count(*first));
            bool same = back->GetWidth() == first->GetWidth();
            for (int y = 0; same && y < first->GetHeight(); ++y)
                for (int x = 0; same && x < first->GetWidth(); ++x)
                    same = back->GetPixelColor(x, y) == first->GetPixelColor(x, y);
            EXPECT_TRUE(same) << "View Undo gives back the same picture";
        });
}
