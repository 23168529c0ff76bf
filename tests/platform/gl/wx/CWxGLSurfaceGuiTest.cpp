// The toolkit's GL window: a canvas child of a dialog, drawn through the drawable, read back
// from its buffers and seen on the screen.
#include "common/gl/GLPrimitives.h"
#include "common/gl/TGLDeviceMetrics.h"
#include "common/gl/TGLDrawable.h"
#include "platform/gl/GLProcs.h"
#include "platform/wx/CWxGLSurfaceFactory.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/wx/CWxHost.h"
#include "tests/platform/wx/WxTestApp.h"

#include <wx/glcanvas.h>
#include <wx/image.h>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

TEST(CWxGLSurfaceGuiTest, AWindowWithAGLSurfaceShowsItsBox)
{
    ASSERT_TRUE(StartWxForTests());
    // The toolkit's start puts its GL windows in place of the headless framebuffers: without
    // it the program's 3-D views would draw where nobody sees them.
    ASSERT_NE(dynamic_cast<CWxGLSurfaceFactory*>(&TRegistry<IGLSurfaceFactory>::Get()), nullptr);

    CDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(CDialogTemplate()));
    dialog.GetPeer()->SetRect(CRect(0, 0, 260, 220));
    dialog.ShowWindow(SW_SHOW);
    CWnd view;
    ASSERT_TRUE(TRegistry<IGLSurfaceFactory>::Get().CreateGLWindow(
        view, WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 160), &dialog, 100));
    auto* canvas = dynamic_cast<wxGLCanvas*>(CWxHost::WindowOf(view.GetPeer()));
    ASSERT_NE(canvas, nullptr) << "the window's widget is a GL canvas";
    // The window draws its picture when it is painted, once the drawing is ready.
    int paints = 0;
    std::function<void()> paint;
    canvas->Bind(wxEVT_PAINT, [&paints, &paint, canvas](wxPaintEvent&) {
        wxPaintDC dc(canvas);
        if (paint)
            paint();
        ++paints;
    });
    // The first paint comes once the display has mapped and sized the canvas.
    ASSERT_TRUE(WaitFor([&] { return canvas->IsShownOnScreen() && paints > 0; }));

    TGLDrawable drawable;
    ASSERT_TRUE(drawable.CreateForWindow(view));
    EXPECT_EQ(drawable.GetSurfaceKind(), EGLSurfaceKind::Window);
    ASSERT_TRUE(drawable.MakeCurrent());
    EXPECT_TRUE(GLProcs().WindowPos2i != nullptr) << "entry points under the canvas's API";
    const int w = drawable.GetSurface()->GetWidth(), h = drawable.GetSurface()->GetHeight();
    ASSERT_EQ(w, 200);
    ASSERT_EQ(h, 150);
    TGLDeviceMetrics metrics;
    metrics.FromWindow(view);
    EXPECT_EQ(metrics.width, 200);
    EXPECT_GT(metrics.mmPerPixelX, 0.0);

    // A box over the middle half of the window, under an orthographic camera.
    auto draw = [&] {
        ASSERT_TRUE(drawable.MakeCurrent());
        glViewport(0, 0, w, h);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1, 1, -1, 1, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor3ub(0, 0, 255);
        GLDrawBoxFaces(TBox3D(TPoint3D{-0.5, -0.5, -0.5}, TPoint3D{0.5, 0.5, 0.5}), 0x3F, true,
                       nullptr);
        glFinish();
    };
    draw();
    const auto pixels = drawable.GetSurface()->ReadPixels();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(w * h));
    auto rgb = [&](int x, int y) { return pixels[static_cast<size_t>(y) * w + x] & 0xFFFFFF; };
    EXPECT_EQ(rgb(w / 2, h / 2), 0xFF0000u) << "blue (bytes R, G, B) in the middle";
    EXPECT_EQ(rgb(5, 5), 0xFFFFFFu);
    EXPECT_EQ(rgb(w - 5, h - 5), 0xFFFFFFu);
    drawable.SwapBuffers();

    // On the screen: the picture the window shows, captured and probed (and kept to look at).
    paint = [&] {
        draw();
        drawable.SwapBuffers();
    };
    const int before = paints;
    canvas->Refresh();
    ASSERT_TRUE(WaitFor([&] { return paints > before; }));
    const char* folder = std::getenv("SORVIK_GL_PICTURES");
    const std::string path = std::string(folder ? folder : "/tmp") + "/gl-window.png";
    CaptureWindow(*canvas, path.c_str());
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage shot;
    ASSERT_TRUE(shot.LoadFile(path, wxBITMAP_TYPE_PNG));
    ASSERT_EQ(shot.GetWidth(), w);
    EXPECT_EQ(shot.GetBlue(w / 2, h / 2), 255);
    EXPECT_EQ(shot.GetRed(w / 2, h / 2), 0);
    EXPECT_EQ(shot.GetRed(5, 5), 255);
    EXPECT_EQ(shot.GetRed(w - 5, h - 5), 255);
    paint = nullptr;

    drawable.Destroy();
    view.DestroyWindow();
    dialog.DestroyWindow();
}
