// CWxGLSurfaceFactory: the toolkit's GL windows: a window whose widget is a wxGLCanvas (RGBA,
// 24 colour, 16 depth and 8 stencil bits, double-buffered) and its surface, a
// compatibility-profile context of its own. The wx application registers it as
// it starts, in place of the headless framebuffer surfaces.
#pragma once

#include "platform/gl/IGLSurfaceFactory.h"

class CWxGLSurfaceFactory final : public IGLSurfaceFactory
{
public:
    BOOL CreateGLWindow(CWnd& wnd, DWORD style, const CRect& rect, CWnd* parent,
                        UINT id) override;
    /// A canvas window's surface; for any other window the headless framebuffer surface.
    std::unique_ptr<IGLSurface> CreateWindowSurface(CWnd& wnd) override;
    void GetWindowPpi(const CWnd& wnd, int& ppiX, int& ppiY) override;
};
