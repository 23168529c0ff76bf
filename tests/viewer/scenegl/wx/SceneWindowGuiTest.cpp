// The view's gadgets and a symbol in a toolkit GL window: the axes triad, a fan symbol and a
// label drawn into the window, seen on the screen, and probed inside and outside each.
#include "viewer/scenegl/TGLAxesTriad.h"
#include "viewer/scenegl/TGLFanSymbol.h"
#include "viewer/scenegl/TGLlabels.h"

#include "tests/platform/wx/WxTestApp.h"

#include "common/gl/TGLDrawable.h"

#include "platform/gl/CGLOutlineFont.h"
#include "platform/gl/IGLSurfaceFactory.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/wx/CWxHost.h"

#include <wx/glcanvas.h>
#include <wx/image.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

TEST(SceneWindowGuiTest, TriadFanAndLabelShowInAWindow)
{
    ASSERT_TRUE(StartWxForTests());
    CDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(CDialogTemplate()));
    dialog.GetPeer()->SetRect(CRect(0, 0, 300, 300));
    dialog.ShowWindow(SW_SHOW);
    CWnd view;
    ASSERT_TRUE(TRegistry<IGLSurfaceFactory>::Get().CreateGLWindow(
        view, WS_CHILD | WS_VISIBLE, CRect(10, 10, 266, 266), &dialog, 100));
    auto* canvas = dynamic_cast<wxGLCanvas*>(CWxHost::WindowOf(view.GetPeer()));
    ASSERT_NE(canvas, nullptr);
    int paints = 0;
    std::function<void()> paint;
    canvas->Bind(wxEVT_PAINT,
                 [&paints, &paint, canvas](wxPaintEvent&)
                 {
                     wxPaintDC dc(canvas);
                     if (paint)
                         paint();
                     ++paints;
                 });
    ASSERT_TRUE(WaitFor([&] { return canvas->IsShownOnScreen() && paints > 0; }));

    TGLDrawable drawable;
    ASSERT_TRUE(drawable.CreateForWindow(view));
    ASSERT_TRUE(drawable.MakeCurrent());
    const int w = drawable.GetSurface()->GetWidth(), h = drawable.GetSurface()->GetHeight();
    ASSERT_EQ(w, 256);
    ASSERT_EQ(h, 256);
    // The section rectangles of the 3-D view mask with the stencil: the canvas has 8 bits.
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    EXPECT_EQ(stencilBits, 8);

    const TGLFontSpec font{"sans", 700};
    TGLAxesTriad triad(1);
    triad.Configure(RGB(0, 0, 0), RGB(200, 200, 200), RGB(0, 0, 0), &font);
    TGLFanSymbol& fan = GetFanSymbol();
    fan.Build();
    TGLlabels labels;
    labels.Configure(RGB(0, 0, 160), &font);
    // A quarter turn about x and a little about y, so that all three arrows show.
    const double c = std::cos(0.5), s = std::sin(0.5);
    const double rotation[16] = {c, 0, s, 0, s * s, c, -s * c, 0, -s * c, s, c * c, 0, 0, 0, 0, 1};

    auto draw = [&]
    {
        ASSERT_TRUE(drawable.MakeCurrent());
        glViewport(0, 0, w, h);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-2, 2, -2, 2, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // The triad in the lower left quarter.
        glPushMatrix();
        glTranslated(-1, -1, 0);
        triad.Draw(TGLObject::kQualityFull, rotation);
        glPopMatrix();
        // A solid fan in a wide box in the right half, facing the viewer.
        glColor3ub(0, 120, 120);
        const double box[6] = {0.3, -1.2, 0, 1.9, -0.2, 0.2};
        fan.Draw(box, true);
        // A label across the top.
        const double labelBox[3] = {3.6, 0.6, 0};
        const double at[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1.8, 1.1, 0, 1};
        labels.DrawText("Fan tray A", labelBox, at);
        glFinish();
    };
    paint = [&]
    {
        draw();
        drawable.SwapBuffers();
    };
    const int before = paints;
    canvas->Refresh();
    ASSERT_TRUE(WaitFor([&] { return paints > before; }));
    const char* folder = std::getenv("SORVIK_GL_PICTURES");
    const std::string path = std::string(folder ? folder : "/tmp") + "/scene-gadgets.png";
    CaptureWindow(*canvas, path.c_str());
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage shot;
    ASSERT_TRUE(shot.LoadFile(path, wxBITMAP_TYPE_PNG));
    ASSERT_EQ(shot.GetWidth(), w);
    // Pixel of scene point (x, y) under the camera, top row 0.
    auto colour = [&](double x, double y)
    {
        const int px = static_cast<int>((x + 2) / 4 * w), py = static_cast<int>((2 - y) / 4 * h);
        return (shot.GetRed(px, py) << 16) | (shot.GetGreen(px, py) << 8) | shot.GetBlue(px, py);
    };
    auto count = [&](unsigned rgb, double x0, double y0, double x1, double y1)
    {
        int n = 0;
        for (double y = y0; y <= y1; y += 4.0 / h)
            for (double x = x0; x <= x1; x += 4.0 / w)
                n += static_cast<unsigned>(colour(x, y)) == rgb;
        return n;
    };
    // The fan: its housing fills the square round the middle of its box; the strips beside it
    // are filled too; beyond the box the background.
    EXPECT_EQ(colour(1.1 + 0.45, -0.7 + 0.45), 0x007878) << "the housing's corner";
    EXPECT_EQ(colour(0.4, -0.7), 0x007878) << "the strip left of the fan";
    EXPECT_EQ(colour(1.1, 0.1), 0xFFFFFF) << "above the fan's box";
    EXPECT_GT(count(0x007878, 0.3, -1.2, 1.9, -0.2), 500);
    // The triad's arrows in their colours, round its origin at (-1, -1).
    EXPECT_GT(count(0x801919, -1, -1.4, 0, -0.6), 20) << "the x arrow";
    EXPECT_GT(count(0x198019, -1.4, -1, -0.6, 0), 20) << "the y arrow";
    EXPECT_GT(count(0x191980, -1.6, -1.6, -0.4, -0.4), 20) << "the z arrow";
    EXPECT_EQ(colour(-1.8, -1.8), 0xFFFFFF);
    // The label's letters along the top, nothing below its box.
    EXPECT_GT(count(0x0000A0, -1.8, 1.1, 1.8, 1.7), 200);
    EXPECT_EQ(count(0x0000A0, -1.8, 0.5, 1.8, 1.0), 0);
    paint = nullptr;

    fan.FreeLists();
    drawable.Destroy();
    view.DestroyWindow();
    dialog.DestroyWindow();
}
