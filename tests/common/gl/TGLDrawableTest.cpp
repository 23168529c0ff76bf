// Tests of the drawable, the display-list ranges, the device metrics and the viewport fits.
#include "common/gl/TGLDeviceMetrics.h"
#include "common/gl/TGLDisplayLists.h"
#include "common/gl/TGLDrawable.h"
#include "common/gl/TGLViewportFit.h"
#include "platform/gl/CGLEglContext.h"
#include "platform/gl/GLProcs.h"
#include "platform/gl/IGLSurfaceFactory.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CWnd.h"
#include "tests/platform/gl/GLTestPicture.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

TEST(TGLDrawableTest, MakeCurrentSwitchesAndLoadsOnlyWhenNeeded)
{
    TGLDrawable none;
    // The counter may already be above zero from earlier tests, so it is compared with this
    // starting value.
    const auto loads = GLProcsLoadCount();
    EXPECT_TRUE(none.MakeCurrent());
    EXPECT_EQ(GLProcsLoadCount(), loads) << "no surface: no GL call";
    EXPECT_EQ(none.GetSurfaceKind(), EGLSurfaceKind::None);

    TGLDrawable first, second;
    ASSERT_TRUE(first.CreatePicture(16, 16));
    ASSERT_TRUE(second.CreatePicture(16, 16));
    // The second picture was made in the first's context (it was current then).
    EXPECT_EQ(first.GetSurfaceKind(), EGLSurfaceKind::Picture);

    // A third context takes over from both pictures, so first.MakeCurrent() has a real switch to
    // make.
    CGLEglContext other;
    ASSERT_TRUE(other.Create());
    ASSERT_TRUE(other.MakeCurrent());
    GLLoadProcs();
    // Read after the load for the other context, so the one extra load counted below is the
    // drawable's own.
    const auto before = GLProcsLoadCount();
    ASSERT_TRUE(first.MakeCurrent());
    EXPECT_EQ(GLProcsLoadCount(), before + 1);
    EXPECT_TRUE(GLProcs().HasFramebuffers());
    ASSERT_TRUE(first.MakeCurrent());
    EXPECT_EQ(GLProcsLoadCount(), before + 1) << "already current: no switch, no reload";

    first.Destroy();
    EXPECT_EQ(GLCurrentContextId(), 0u) << "its own context was current: none is now";
    // The function table is emptied with the context, so no pointer of a dead context stays behind
    // to be called.
    EXPECT_EQ(GLProcs().WindowPos2i, nullptr);
}

namespace
{
/// A window surface like the toolkit's canvas: no context can be made current until the
/// window is on the screen.
class CLateSurface final : public IGLSurface
{
public:
    // Keeps a reference, not a copy, so a test can change the answer after the drawable has taken
    // the surface. The flag must outlive the surface.
    explicit CLateSurface(const bool& shown) : m_shown(shown) {}
    EGLSurfaceKind GetKind() const override { return EGLSurfaceKind::Window; }
    bool MakeCurrent() override
    {
        m_current = m_shown;
        return m_current;
    }
    bool IsCurrent() const override { return m_current; }
    void ReleaseCurrent() override { m_current = false; }
    void SwapBuffers() override {}
    int GetWidth() const override { return 1; }
    int GetHeight() const override { return 1; }
    std::vector<std::uint32_t> ReadPixels() override { return {}; }

private:
    const bool& m_shown;
    bool m_current = false;
};
} // namespace

TEST(TGLDrawableTest, SetUpWaitsForTheFirstCurrentContextAndRunsOnce)
{
    // Declared before the drawable and so destroyed after it, as the surface refers to this flag.
    bool shown = false;
    TGLDrawable drawable;
    ASSERT_TRUE(drawable.Attach(std::make_unique<CLateSurface>(shown)));
    int setUps = 0;
    bool currentDuringSetUp = false;
    drawable.WhenFirstCurrent(
        [&]
        {
            // Counted before the nested MakeCurrent(), so a set-up started again from inside
            // itself would show as a count above 1.
            ++setUps;
            // The set-up may make the context current itself.
            currentDuringSetUp = drawable.MakeCurrent();
        });
    EXPECT_FALSE(drawable.MakeCurrent()) << "not on the screen yet";
    EXPECT_EQ(setUps, 0);

    shown = true;
    EXPECT_TRUE(drawable.MakeCurrent());
    EXPECT_EQ(setUps, 1);
    EXPECT_TRUE(currentDuringSetUp);
    // Released behind the drawable's back, so the next MakeCurrent() really switches. The count
    // staying at 1 then shows that the set-up is spent, not merely skipped.
    drawable.GetSurface()->ReleaseCurrent();
    EXPECT_TRUE(drawable.MakeCurrent());
    EXPECT_EQ(setUps, 1) << "once only";

    // Asked for while the context is current, the set-up runs at once.
    int later = 0;
    drawable.WhenFirstCurrent([&] { ++later; });
    EXPECT_EQ(later, 1);
}

TEST(TGLDrawableTest, WindowSurfaceHeadlessIsAFramebufferOfTheClientSize)
{
    CHeadlessHost host;
    host.Install();
    CDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(CDialogTemplate()));
    CWnd parent;
    // The style has no border, so the client area is the full 300 x 200 rectangle.
    ASSERT_TRUE(parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200),
                              &dialog, 1));
    TGLDrawable drawable;
    ASSERT_TRUE(drawable.CreateForWindow(parent));
    EXPECT_EQ(drawable.GetSurfaceKind(), EGLSurfaceKind::Window);
    ASSERT_TRUE(drawable.MakeCurrent());
    EXPECT_EQ(drawable.GetSurface()->GetWidth(), 300);
    EXPECT_EQ(drawable.GetSurface()->GetHeight(), 200);

    TGLDeviceMetrics metrics;
    metrics.FromWindow(parent);
    EXPECT_EQ(metrics.width, 300);
    EXPECT_EQ(metrics.height, 200);
    // 96 pixels per inch and 25.4 mm per inch give about 0.265 mm per pixel.
    EXPECT_DOUBLE_EQ(metrics.mmPerPixelX, 25.4 / 96);
    // Torn down from the inside out: the surface before its window, the window before its parent
    // dialog.
    drawable.Destroy();
    parent.DestroyWindow();
    dialog.DestroyWindow();
}

namespace
{
/// A display where OpenGL cannot be had.
class CNoGLSurfaceFactory final : public IGLSurfaceFactory
{
public:
    // Makes an ordinary window, so the failure comes at the surface and not earlier.
    BOOL CreateGLWindow(CWnd& wnd, DWORD style, const CRect& rect, CWnd* parent,
                        UINT id) override
    {
        return wnd.Create(nullptr, nullptr, style, rect, parent, id);
    }
    // Null is how a factory says that there is no OpenGL for this window.
    std::unique_ptr<IGLSurface> CreateWindowSurface(CWnd&) override { return nullptr; }
    void GetWindowPpi(const CWnd&, int& x, int& y) override { x = y = 96; }
};
} // namespace

TEST(TGLDrawableTest, WithoutOpenGLTheMessageComesOnceAndNothingIsDrawn)
{
    CHeadlessHost host;
    host.Install();
    CNoGLSurfaceFactory factory;
    // Declared after the factory it refers to, so the registration ends before the factory is
    // destroyed.
    TScopedRegistration<IGLSurfaceFactory> registration(factory);
    CDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(CDialogTemplate()));
    for (int window = 0; window < 2; ++window)
    {
        CWnd view;
        ASSERT_TRUE(TRegistry<IGLSurfaceFactory>::Get().CreateGLWindow(
            view, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &dialog, 10 + window));
        TGLDrawable drawable;
        EXPECT_FALSE(drawable.CreateForWindow(view));
        EXPECT_EQ(drawable.GetSurfaceKind(), EGLSurfaceKind::None);
        // Each turn has a new drawable and this call is static, so the memory of having reported
        // cannot live in a drawable.
        TGLDrawable::ReportUnavailable();
        EXPECT_TRUE(drawable.MakeCurrent()) << "no surface: nothing to switch";
        view.DestroyWindow();
    }
    ASSERT_EQ(host.GetMessageBoxes().size(), 1u) << "once, however many windows fail";
    EXPECT_EQ(host.GetMessageBoxes()[0].text, CString("Unable to initialize OpenGL"));
    dialog.DestroyWindow();
}

TEST(TGLDrawableTest, GammaTable)
{
    // An entry is 255 * (i / 255)^(1 / gamma), rounded. For 109 that is 255 * 0.427^0.833 = 125.6,
    // so 126, while 0 and 255 stay put at any gamma.
    const auto table = TGLDrawable::GammaTable(1.2);
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[109], 126); // level 3 of a 3-bit channel
    EXPECT_EQ(table[255], 255);
    const auto linear = TGLDrawable::GammaTable(1.0);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(linear[i], i);
}

TEST(TGLDisplayListsTest, RangesBelongToTheirContext)
{
    TGLDisplayLists lists;
    lists.Free(); // empty, no context: no GL call
    EXPECT_FALSE(lists.Allocate(3)) << "no context current";

    CGLEglContext a, b;
    ASSERT_TRUE(a.Create() && b.Create());
    ASSERT_TRUE(a.MakeCurrent());
    EXPECT_FALSE(lists.Allocate(0));
    EXPECT_EQ(lists.first, 0);
    ASSERT_TRUE(lists.Allocate(3));
    EXPECT_EQ(lists.count, 3);
    EXPECT_TRUE(lists.IsAllocatedHere());

    // In a new context the old range is not this context's: the owner must build anew, and
    // freeing the stale range must not delete the new context's lists of the same names.
    ASSERT_TRUE(b.MakeCurrent());
    EXPECT_FALSE(lists.IsAllocatedHere());
    // As many lists as in the first context, so a fresh context is expected to give the same
    // names. The assertion below confirms this, since the test proves nothing without the clash.
    const GLuint mine = glGenLists(3);
    glNewList(mine, GL_COMPILE);
    glEndList();
    ASSERT_EQ(static_cast<int>(mine), lists.first) << "both contexts hand out the same names";
    lists.Free();
    EXPECT_TRUE(glIsList(mine));
    // The record is cleared even though the range belongs to another context.
    EXPECT_EQ(lists.first, 0);
    EXPECT_EQ(lists.count, 0);
}

TEST(TGLViewportFitTest, KeepsUnitSquaresSquare)
{
    TGLDeviceMetrics metrics;
    metrics.Init();
    TGLViewportFit fit;
    fit.Init();
    // The fit keeps a pointer, so changes made to the metrics in the loop reach it without setting
    // it again.
    fit.metrics = &metrics;

    struct Case
    {
        int width, height;
        double mmX, mmY;
        double scaleX, scaleY;
    };
    // The longer side in millimetres is scaled down to the shorter. 200 x 100 pixels of 0.1 mm are
    // 20 x 10 mm, so x gets 10 / 20 = 0.5. In the third case 100 x 100 pixels are also 20 x 10 mm
    // and give the same. A zero side leaves both scales at 1.
    const Case cases[] = {
        {200, 100, 0.1, 0.1, 0.5, 1.0},  // wide window, square pixels
        {100, 400, 0.1, 0.1, 1.0, 0.25}, // tall
        {100, 100, 0.2, 0.1, 0.5, 1.0},  // square in pixels, wide on paper
        {0, 0, 0.1, 0.1, 1.0, 1.0},      // a minimised window: no shape to keep
        {0, 50, 0.1, 0.1, 1.0, 1.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        metrics.width = c.width;
        metrics.height = c.height;
        metrics.SetPixelSize(c.mmX, c.mmY);
        fit.FitWhole();
        EXPECT_EQ(fit.width, c.width);
        EXPECT_DOUBLE_EQ(fit.scaleX, c.scaleX);
        EXPECT_DOUBLE_EQ(fit.scaleY, c.scaleY);
    }

    // A rectangle in millimetres on a 0.25 mm printer pixel: corners truncated, both ends in.
    metrics.SetPixelSize(0.25, 0.25);
    // 10.1 / 0.25 = 40.4 gives 40 and 30 / 0.25 = 120, so the width is 81 with both end pixels
    // counted. Down the page, 20 to 60.8 gives 20 to 60 and a height of 41.
    fit.FitRect(10.1, 5.0, 30.0, 15.2);
    EXPECT_EQ(fit.x, 40);
    EXPECT_EQ(fit.y, 20);
    EXPECT_EQ(fit.width, 120 - 40 + 1);
    EXPECT_EQ(fit.height, 60 - 20 + 1);
}
