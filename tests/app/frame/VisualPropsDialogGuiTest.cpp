// The look editor in the running program: a block with one face painted red opens the visual
// properties dialog; its painting toolbar stands above the paint box with the recently used
// paintings in the combo box, a click on Paint presses that button, the picture (kept in the
// folder SORVIK_SCREENSHOT names, when set) shows the toolbar's images, and the box as OpenGL drew
// it shows the red face beside the others.
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"

#include "dialogs/properties/CVisualPropsDlg.h"

#include "views/CMruPainting.h"

#include "model/looks/CVisualPropsFaced.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CommandIds.h"

#include "platform/window/IWindowHost.h"
#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/wx.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// A COLORREF keeps red in its low byte, then green, then blue, so 0x0000FF is pure red and
// 0x00FF00 pure green. The pixels read from the paint box below are unpacked in the same order.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;

/// Clicks a point of a window with the left button, as the toolkit delivers it.
void ClickAt(wxWindow& window, const wxPoint& point)
{
    // The press comes before the release, and ProcessEvent runs the handlers at once, so the click
    // has been delivered when the function returns. The point is in the window's own client
    // coordinates.
    for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP})
    {
        wxMouseEvent event(type);
        event.SetEventObject(&window);
        event.SetPosition(point);
        event.m_leftDown = type == wxEVT_LEFT_DOWN;
        window.GetEventHandler()->ProcessEvent(event);
    }
}

/// Counts the pixels of the picture inside `area` that `test` accepts.
int CountPixels(const wxImage& image, const wxRect& area,
                const std::function<bool(int, int, int)>& test)
{
    // The area is clipped to the image, so it may reach past the edges: one that starts at x = -3
    // and is 10 wide counts columns 0 to 6. GetRight and GetBottom are the last pixels inside the
    // rectangle, hence the <= in both loops.
    int count = 0;
    for (int y = std::max(area.GetTop(), 0); y <= area.GetBottom() && y < image.GetHeight(); ++y)
        for (int x = std::max(area.GetLeft(), 0); x <= area.GetRight() && x < image.GetWidth();
             ++x)
            count += test(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) ? 1 : 0;
    return count;
}

TEST(VisualPropsDialogGuiTest, TheToolBarAndThePaintedFaceShowAboveAndInThePaintBox)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("visual-props-gui");
    const fs::path folder = testFolder.Path();
    {
        // The session lives in an inner block so that it is gone before the temporary folder it
        // was started in.
        CMainFrameGuiSession session;
        session.Start(folder);
        if (!session.IsUp())
            return;
        CSorvikDoc* doc = session.GetApp()->GetCurrentDocument();
        ASSERT_NE(doc, nullptr);
        ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, GEOM_BOX);
        ASSERT_TRUE(block);
        block->SetName("Block");
        block->SetSize(TPoint3D(0.05, 0.04, 0.03));
        doc->GetPackageRoot()->GetInterior()->AddChild(block.Get());
        ASSERT_EQ(doc->SetCurrentObject(block.Get(), true, true, true), 1);
        // This pointer is read again after the dialog closes, so the visual properties object must
        // outlive the edit.
        auto* look = dynamic_cast<CVisualPropsFaced*>(block->GetVisualProps());
        ASSERT_NE(look, nullptr);
        // The face towards the viewer at first (+z); the others keep the block's colour.
        ASSERT_NE(look->GetColor(), kRed);
        look->SetFaceColor(2, 1, kRed);
        CMruPainting& paintings = *session.GetApp()->GetMruPainting();
        paintings.AddColor(kGreen);
        // Counted after green was added, so the combo box must offer that entry too.
        const int entries = paintings.GetCount();
        Pump();

        const fs::path shot = ScreenshotPath(folder, "visual-props.png");
        bool looked = false;
        int tries = 0;
        // The function is declared before the lambda is assigned because the lambda queues itself
        // again by name. It captures locals by reference, so it has to run before this block ends;
        // the modal call below keeps the block alive meanwhile.
        std::function<void()> look_at;
        look_at = [&]
        {
            wxDialog* shown = TopModal();
            if (!shown)
            {
                // Calls 1 to 199 without a dialog queue another look, and the 200th reports a
                // failure, so the wait is bounded.
                if (++tries < 200)
                    wxTheApp->CallAfter(look_at);
                else
                    ADD_FAILURE() << "no dialog came up";
                return;
            }
            // Set before the checks: it records that a dialog came up, not that it was the right
            // one.
            looked = true;
            // The way from the toolkit's window back to the program's dialog goes through the
            // host's peer. A window of another class gives null here, while a host of another
            // class would throw.
            auto* dialog = dynamic_cast<CVisualPropsDlg*>(
                dynamic_cast<CWxHost&>(TRegistry<IWindowHost>::Get()).PeerOf(shown)->GetWnd());
            if (!dialog)
            {
                ADD_FAILURE() << "not the look editor: " << shown->GetTitle();
                // Leaving without ending the modal loop would keep EditDialog from returning, so
                // the early exits below close the dialog as well.
                shown->EndModal(IDCANCEL);
                return;
            }
            Pump();
            wxWindow* bar = CWxHost::WindowOf(dialog->GetToolBar().GetPeer());
            wxWindow* box = CWxHost::WindowOf(dialog->GetPaintBox().GetPeer());
            auto* combo =
                dynamic_cast<wxChoice*>(CWxHost::WindowOf(dialog->GetToolBar().GetCombo().GetPeer()));
            // These are EXPECT checks because an ASSERT would return from the lambda at once and
            // leave the dialog open.
            EXPECT_NE(bar, nullptr);
            EXPECT_NE(box, nullptr);
            EXPECT_NE(combo, nullptr);
            if (!bar || !box || !combo)
            {
                shown->EndModal(IDCANCEL);
                return;
            }
            EXPECT_TRUE(bar->IsShown());
            EXPECT_EQ(static_cast<int>(combo->GetCount()), entries);
            EXPECT_EQ(combo->GetSelection(), 0);
            // Screen coordinates make the two windows comparable whatever their parents are.
            EXPECT_LE(bar->GetScreenRect().GetBottom(), box->GetScreenRect().GetTop())
                << "the toolbar stands above the paint box";

            const CPaintingToolBarWnd::TButton* paint =
                dialog->GetToolBar().FindButton(ID_PAINT_APPLY);
            EXPECT_NE(paint, nullptr);
            if (!paint)
            {
                shown->EndModal(IDCANCEL);
                return;
            }
            const CPoint centre = paint->rect.CenterPoint();
            ClickAt(*bar, wxPoint(centre.x, centre.y));
            Pump();
            EXPECT_EQ(dialog->GetMode(), CVisualPropsDlg::MODE_PAINT);
            // The button is looked up again after the click, so the check does not lean on the
            // earlier pointer.
            EXPECT_TRUE(dialog->GetToolBar().FindButton(ID_PAINT_APPLY)->checked);

            SaveScreenshot(*shown, shot.c_str());
            // PNG files can be neither loaded nor saved without this handler; wxImage takes
            // ownership of it.
            if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
                wxImage::AddHandler(new wxPNGHandler);
            wxImage image;
            EXPECT_TRUE(image.LoadFile(shot.c_str(), wxBITMAP_TYPE_PNG));
            if (image.IsOk())
            {
                const wxPoint origin = shown->GetScreenPosition();
                // The picture starts at the dialog's corner, so the toolbar's screen rectangle is
                // shifted by it: a dialog at (100, 50) and a bar at (110, 90) give (10, 40).
                wxRect images = bar->GetScreenRect();
                images.Offset(-origin);
                // The buttons' pictures: dark strokes on the toolbar's face.
                EXPECT_GT(CountPixels(image, images,
                                      [](int r, int g, int b) { return r + g + b < 250; }),
                          40)
                    << "the toolbar's images";
            }

            // The box as OpenGL drew it: the red faces turned towards the viewer. (The
            // picture is saved beside the screenshot for looking at.)
            CPaintBoxWnd& paintBox = dialog->GetPaintBox();
            EXPECT_TRUE(paintBox.HasGL());
            paintBox.Render();
            const std::vector<std::uint32_t> pixels = paintBox.ReadPixels();
            const wxSize size = box->GetClientSize();
            EXPECT_EQ(pixels.size(), static_cast<std::size_t>(size.x) * size.y);
            // The loop indexes by the client size, so a buffer of another length would be read out
            // of bounds.
            if (!pixels.empty() && pixels.size() == static_cast<std::size_t>(size.x) * size.y)
            {
                wxImage drawn(size);
                for (int y = 0; y < size.y; ++y)
                    for (int x = 0; x < size.x; ++x)
                    {
                        // Red is the low byte: 0x0000FF becomes (255, 0, 0). The top byte is
                        // dropped.
                        const std::uint32_t p = pixels[static_cast<std::size_t>(y) * size.x + x];
                        drawn.SetRGB(x, y, p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF);
                    }
                fs::path boxShot = shot;
                // Turns visual-props.png into visual-props.box.png beside it.
                boxShot.replace_extension(".box.png");
                EXPECT_TRUE(drawn.SaveFile(boxShot.c_str(), wxBITMAP_TYPE_PNG));
                // More than a twentieth of the box must be red; at 200 by 200 pixels that is over
                // 2000. The loose limits leave room for shading.
                EXPECT_GT(CountPixels(drawn, wxRect(size),
                                      [](int r, int g, int b)
                                      { return r > 150 && g < 90 && b < 90; }),
                          size.x * size.y / 20)
                    << "the red face in the paint box";
                // The sum limit of 600 keeps light pixels out of the count, and red ones are
                // excluded because they were counted above.
                EXPECT_GT(CountPixels(drawn, wxRect(size),
                                      [](int r, int g, int b)
                                      {
                                          const bool red = r > 150 && g < 90 && b < 90;
                                          return !red && r + g + b < 600;
                                      }),
                          size.x * size.y / 50)
                    << "the other faces in the block's colour";
            }
            Press(*shown, IDOK);
        };
        // EditDialog blocks in its own event loop, so the checks must be queued before it is
        // called.
        wxTheApp->CallAfter(look_at);
        EXPECT_TRUE(block->GetVisualProps()->EditDialog(doc, nullptr, block.Get()));
        EXPECT_TRUE(looked);
        EXPECT_EQ(look->GetFaceColor(2, 1), kRed) << "nothing painted, nothing changed";

        session.Finish();
    }
}
} // namespace
