// CGLFramebuffer: framebuffer objects through the entry-point table.
#include "platform/gl/CGLFramebuffer.h"

#include "platform/gl/GLProcs.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>

CGLFramebuffer::~CGLFramebuffer()
{
    Destroy();
}

bool CGLFramebuffer::Create(int width, int height)
{
    Destroy();
    const std::uintptr_t context = GLCurrentContextId();
    const TGLProcs& gl = GLProcs();
    if (context == 0 || !gl.HasFramebuffers() || width <= 0 || height <= 0)
        return false;
    GLint limit = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &limit);
    if (width > limit || height > limit)
        return false;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    m_context = context;
    gl.GenFramebuffers(1, &m_framebuffer);
    gl.GenRenderbuffers(1, &m_color);
    gl.GenRenderbuffers(1, &m_depthStencil);
    gl.BindRenderbuffer(GL_RENDERBUFFER, m_color);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl.BindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                               m_depthStencil);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                               m_depthStencil);
    const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete)
    {
        Destroy();
        return false;
    }
    m_width = width;
    m_height = height;
    return true;
}

void CGLFramebuffer::Destroy()
{
    if (m_framebuffer == 0 && m_color == 0 && m_depthStencil == 0)
        return;
    const TGLProcs& gl = GLProcs();
    if (GLCurrentContextId() == m_context && gl.HasFramebuffers())
    {
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        if (static_cast<GLuint>(bound) == m_framebuffer)
            gl.BindFramebuffer(GL_FRAMEBUFFER, m_previous);
        gl.DeleteFramebuffers(1, &m_framebuffer);
        gl.DeleteRenderbuffers(1, &m_color);
        gl.DeleteRenderbuffers(1, &m_depthStencil);
    }
    m_framebuffer = m_color = m_depthStencil = 0;
    m_width = m_height = 0;
    m_context = 0;
}

void CGLFramebuffer::Bind()
{
    const TGLProcs& gl = GLProcs();
    if (!m_framebuffer || !gl.BindFramebuffer)
        return;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    if (static_cast<GLuint>(previous) != m_framebuffer)
        m_previous = static_cast<GLuint>(previous);
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glViewport(0, 0, m_width, m_height);
}

void CGLFramebuffer::Unbind()
{
    const TGLProcs& gl = GLProcs();
    if (m_framebuffer && gl.BindFramebuffer)
        gl.BindFramebuffer(GL_FRAMEBUFFER, m_previous);
}

std::vector<std::uint32_t> CGLFramebuffer::ReadPixels() const
{
    std::vector<std::uint32_t> pixels;
    const TGLProcs& gl = GLProcs();
    if (!m_framebuffer || !gl.BindFramebuffer || GLCurrentContextId() != m_context)
        return pixels;
    pixels.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    std::vector<std::uint32_t> bottomUp(pixels.size());
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glPopClientAttrib();
    gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            pixels[static_cast<std::size_t>(y) * m_width + x] =
                bottomUp[static_cast<std::size_t>(m_height - 1 - y) * m_width + x];
    return pixels;
}
