// CWxGLSurfaceFactory: wxGLCanvas windows and their contexts.
#include "platform/wx/CWxGLSurfaceFactory.h"

#include "platform/gl/GLProcs.h"
#include "platform/gl/IGLSurface.h"
#include "platform/window/CWnd.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxPeer.h"

#include <wx/glcanvas.h>
#include <wx/window.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>

namespace
{
// Gives a layer window an OpenGL canvas and wraps that canvas in a surface that can be made
// current, drawn on, swapped and read back. CreateGLWindow comes first and attaches the canvas to
// the CWnd; CreateWindowSurface later finds it again through the window's peer. Where the display
// has no suitable GL, the first makes a plain window and the second then falls back to the
// headless factory.
class CWxGLSurface final : public IGLSurface
{
public:
    explicit CWxGLSurface(wxGLCanvas& canvas) : m_canvas(canvas)
    {
        wxGLContextAttrs attributes;
        attributes.PlatformDefaults().CompatibilityProfile().EndList();
        // The null argument means no other context shares its objects with this one. A context
        // that fails is dropped, so a null m_context is the one sign of failure that IsOK and
        // MakeCurrent test.
        m_context = std::make_unique<wxGLContext>(&canvas, nullptr, &attributes);
        if (!m_context->IsOK())
            m_context.reset();
    }
    ~CWxGLSurface() override { ReleaseCurrent(); }
    bool IsOK() const { return m_context != nullptr; }

    EGLSurfaceKind GetKind() const override { return EGLSurfaceKind::Window; }
    bool MakeCurrent() override
    {
        // The canvas has no X window until it is on the screen; the toolkit's check would
        // stop the program there.
        if (!m_context || m_canvas.GetXWindow() == 0 || !m_canvas.SetCurrent(*m_context))
            return false;
        // The id can be read only once SetCurrent has succeeded; IsCurrent compares against it
        // later, so another context taking over is noticed without any call here.
        m_id = GLCurrentContextId();
        GLLoadProcs();
        return true;
    }
    bool IsCurrent() const override { return m_id != 0 && GLCurrentContextId() == m_id; }
    void ReleaseCurrent() override
    {
        // The toolkit has no call that leaves no context current; forgetting ours keeps a
        // later MakeCurrent from taking it for current.
        m_id = 0;
    }
    void SwapBuffers() override { m_canvas.SwapBuffers(); }
    int GetWidth() const override { return m_canvas.GetClientSize().GetWidth(); }
    int GetHeight() const override { return m_canvas.GetClientSize().GetHeight(); }
    std::vector<std::uint32_t> ReadPixels() override
    {
        std::vector<std::uint32_t> pixels;
        const int w = GetWidth(), h = GetHeight();
        // An empty result means the context is not current or the canvas has no area.
        if (!IsCurrent() || w <= 0 || h <= 0)
            return pixels;
        std::vector<std::uint32_t> bottomUp(static_cast<size_t>(w) * h);
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        glPopClientAttrib();
        pixels.resize(bottomUp.size());
        // GL returns the bottom row first and callers get the top row first: with h = 3, output
        // row 0 is copied from row 2.
        for (int y = 0; y < h; ++y)
            std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(h - 1 - y) * w, w,
                        pixels.begin() + static_cast<std::ptrdiff_t>(y) * w);
        return pixels;
    }

private:
    // Held by reference, so the canvas must outlive the surface.
    wxGLCanvas& m_canvas;
    std::unique_ptr<wxGLContext> m_context;
    std::uintptr_t m_id = 0;
};
} // namespace

BOOL CWxGLSurfaceFactory::CreateGLWindow(CWnd& wnd, DWORD style, const CRect& rect,
                                         CWnd* parent, UINT id)
{
    auto* host = dynamic_cast<CWxHost*>(&TRegistry<IWindowHost>::Get());
    auto* parentPeer = parent ? dynamic_cast<CWxPeer*>(parent->GetPeer()) : nullptr;
    if (!host || !parentPeer || !parentPeer->GetContainer() || wnd.GetSafeHwnd())
        return FALSE;
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().MinRGBA(8, 8, 8, 0).Depth(16).Stencil(8).DoubleBuffer()
        .EndList();
    // A display without GL gets a plain window: the view still works (its surface is a
    // framebuffer then), it only shows nothing.
    if (!wxGLCanvas::IsDisplaySupported(attributes))
        return wnd.Create(nullptr, nullptr, style, rect, parent, id);
    // As with other child windows, the widget gets a toolkit id of its own.
    auto* canvas = new wxGLCanvas(parentPeer->GetContainer(), attributes, wxID_ANY,
                                  wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE);
    // Hidden, and without WS_VISIBLE in the peer's style, until it has its place; otherwise it
    // could flash at the default position.
    canvas->Hide();
    CWndPeer* peer = parentPeer->AdoptChild(CWxPeer::Create(
        *host, EWndKind::Custom, static_cast<int>(id), (style & ~WS_VISIBLE) | WS_CHILD,
        parentPeer, canvas));
    // The CWnd is attached before the peer is sized and shown, so it is already in place for
    // whatever those steps send.
    if (!peer || !wnd.SubclassWindow(peer->GetHandle()))
        return FALSE;
    peer->SetRect(rect);
    if (style & WS_VISIBLE)
        peer->Show(true);
    return TRUE;
}

std::unique_ptr<IGLSurface> CWxGLSurfaceFactory::CreateWindowSurface(CWnd& wnd)
{
    auto* canvas = dynamic_cast<wxGLCanvas*>(CWxHost::WindowOf(wnd.GetPeer()));
    if (!canvas)
        return TRegistry<IGLSurfaceFactory>::Headless().CreateWindowSurface(wnd);
    auto surface = std::make_unique<CWxGLSurface>(*canvas);
    if (!surface->IsOK())
        return nullptr;
    return surface;
}

void CWxGLSurfaceFactory::GetWindowPpi(const CWnd& wnd, int& ppiX, int& ppiY)
{
    // 96 stays for both axes unless the toolkit reports positive values for both, so the two are
    // never mixed.
    ppiX = ppiY = 96;
    if (wxWindow* window = CWxHost::WindowOf(wnd.GetPeer()))
    {
        const wxSize ppi = window->GetDPI();
        if (ppi.GetWidth() > 0 && ppi.GetHeight() > 0)
        {
            ppiX = ppi.GetWidth();
            ppiY = ppi.GetHeight();
        }
    }
}
