// CGLOffscreenSurface: framebuffer pictures, in a borrowed or an own surfaceless context.
#include "platform/gl/CGLOffscreenSurface.h"

#include "platform/gl/CGLEglContext.h"
#include "platform/gl/CGLFramebuffer.h"
#include "platform/gl/GLProcs.h"

#include <algorithm>

// Gives a picture or a window a framebuffer to draw into, in a context borrowed from the caller or
// in a surfaceless one it owns. Create chooses the context, makes the framebuffer there and binds
// it; MakeCurrent then has to precede drawing whenever another context or framebuffer may have
// been bound since. The kind doubles as the ready mark: it is None until Create succeeds and again
// after Destroy. The recorded context id is how a borrowed context is recognised later.
CGLOffscreenSurface::CGLOffscreenSurface() : m_framebuffer(std::make_unique<CGLFramebuffer>()) {}

CGLOffscreenSurface::~CGLOffscreenSurface()
{
    Destroy();
}

bool CGLOffscreenSurface::Create(int width, int height, bool ownContext)
{
    Destroy();
    if (width <= 0 || height <= 0)
        return false;
    if (ownContext || GLCurrentContextId() == 0)
    {
        m_context = std::make_unique<CGLEglContext>();
        if (!m_context->Create() || !m_context->MakeCurrent())
        {
            m_context.reset();
            return false;
        }
        // The entry points are reloaded for the new context before the framebuffer code asks
        // whether they are there.
        GLLoadProcs();
    }
    m_contextId = GLCurrentContextId();
    if (!m_framebuffer->Create(width, height))
    {
        Destroy();
        return false;
    }
    m_framebuffer->Bind();
    m_kind = EGLSurfaceKind::Picture;
    return true;
}

bool CGLOffscreenSurface::CreateForWindow(SizeSource size)
{
    const auto [width, height] = size ? size() : std::pair<int, int>(1, 1);
    // Create refuses sizes below 1, so a client area of 0 x 300 becomes 1 x 300.
    if (!Create(std::max(width, 1), std::max(height, 1), true))
        return false;
    m_kind = EGLSurfaceKind::Window;
    // Stored last because Create calls Destroy, which clears m_size.
    m_size = std::move(size);
    return true;
}

void CGLOffscreenSurface::Destroy()
{
    if (m_context && !m_context->IsCurrent() && m_framebuffer->IsCreated())
    {
        // The framebuffer's names live in the own context: free them there.
        if (m_context->MakeCurrent())
            GLLoadProcs();
    }
    // Must come before the context goes, since the framebuffer can delete its objects only while
    // that context is current.
    m_framebuffer->Destroy();
    if (m_context)
    {
        m_context->Destroy();
        m_context.reset();
        GLLoadProcs();
    }
    m_kind = EGLSurfaceKind::None;
    m_contextId = 0;
    m_size = nullptr;
}

bool CGLOffscreenSurface::MakeCurrent()
{
    if (m_kind == EGLSurfaceKind::None)
        return false;
    if (m_context && !m_context->IsCurrent())
    {
        if (!m_context->MakeCurrent())
            return false;
        GLLoadProcs();
    }
    if (GLCurrentContextId() != m_contextId)
        return false; // a borrowed context that is not current: nothing to draw into
    if (m_size)
    {
        const auto [width, height] = m_size();
        const int w = std::max(width, 1), h = std::max(height, 1);
        // Buffers are remade only when the size changed, and their old content is lost. If that
        // fails the width reads 0, so the next call differs from w and tries again.
        if (w != m_framebuffer->GetWidth() || h != m_framebuffer->GetHeight())
        {
            if (!m_framebuffer->Create(w, h))
                return false;
        }
    }
    m_framebuffer->Bind();
    return true;
}

bool CGLOffscreenSurface::IsCurrent() const
{
    // Asks about the context, not about which framebuffer is bound in it.
    return m_kind != EGLSurfaceKind::None && GLCurrentContextId() == m_contextId;
}

void CGLOffscreenSurface::ReleaseCurrent()
{
    if (m_context)
        m_context->ReleaseCurrent();
    else if (IsCurrent())
        m_framebuffer->Unbind();
}

int CGLOffscreenSurface::GetWidth() const
{
    return m_framebuffer->GetWidth();
}

int CGLOffscreenSurface::GetHeight() const
{
    return m_framebuffer->GetHeight();
}

std::vector<std::uint32_t> CGLOffscreenSurface::ReadPixels()
{
    return m_framebuffer->ReadPixels();
}
