// IGLSurfaceFactory: the headless default, framebuffer surfaces for windows.
#include "platform/gl/IGLSurfaceFactory.h"

#include "platform/gl/CGLOffscreenSurface.h"
#include "platform/window/CWnd.h"

namespace
{
// Gives windows a GL surface without a display: the window is an ordinary child window, and its
// surface is an offscreen one that asks for the client size through a callback.
class CHeadlessGLSurfaceFactory final : public IGLSurfaceFactory
{
public:
    BOOL CreateGLWindow(CWnd& wnd, DWORD style, const CRect& rect, CWnd* parent,
                        UINT id) override
    {
        return wnd.Create(nullptr, nullptr, style, rect, parent, id);
    }
    std::unique_ptr<IGLSurface> CreateWindowSurface(CWnd& wnd) override
    {
        auto surface = std::make_unique<CGLOffscreenSurface>();
        // The callback holds the window by reference, so the window must still exist whenever the
        // surface calls it.
        const bool made = surface->CreateForWindow([&wnd] {
            CRect rect;
            if (wnd.GetSafeHwnd())
                wnd.GetClientRect(&rect);
            return std::pair<int, int>(rect.Width(), rect.Height());
        });
        if (!made)
            return nullptr;
        return surface;
    }
    void GetWindowPpi(const CWnd& wnd, int& ppiX, int& ppiY) override
    {
        (void)wnd;
        ppiX = ppiY = 96;
    }
};
} // namespace

template <> IGLSurfaceFactory& TRegistry<IGLSurfaceFactory>::Headless()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static CHeadlessGLSurfaceFactory s_factory;
    return s_factory;
}
