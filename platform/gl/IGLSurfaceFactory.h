// IGLSurfaceFactory: makes the OpenGL surface of a window. The toolkit's back end registers
// the one that puts a GL canvas in the window; without it, the headless default draws into a
// framebuffer of the window's client size in a surfaceless context, so GL views run and are
// tested without a display.
#pragma once

#include "platform/TRegistry.h"

#include <memory>

#include "platform/window/WinTypes.h"

class CWnd;
class IGLSurface;

class IGLSurfaceFactory
{
public:
    /// Makes `wnd` a plain child window of `parent` (as CWnd::Create) on which a GL surface can
    /// be made: with the toolkit, one whose widget is a GL canvas. FALSE as CWnd::Create.
    virtual BOOL CreateGLWindow(CWnd& wnd, DWORD style, const CRect& rect, CWnd* parent,
                                UINT id) = 0;
    /// The surface of `wnd` (RGBA, 24 colour, 16 depth, 8 stencil bits, double-buffered where
    /// the window shows it; compatibility profile); null when OpenGL is not to be had there.
    virtual std::unique_ptr<IGLSurface> CreateWindowSurface(CWnd& wnd) = 0;
    /// Pixels per inch of the screen the window shows on, across and down (96 headless).
    virtual void GetWindowPpi(const CWnd& wnd, int& ppiX, int& ppiY) = 0;

protected:
    IGLSurfaceFactory() = default;
    IGLSurfaceFactory(const IGLSurfaceFactory&) = default;
    IGLSurfaceFactory& operator=(const IGLSurfaceFactory&) = default;
    ~IGLSurfaceFactory() = default;
};

/// Headless: a surfaceless context drawing into a framebuffer that follows the client size.
template <> IGLSurfaceFactory& TRegistry<IGLSurfaceFactory>::Headless();
