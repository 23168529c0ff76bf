// CGLFramebuffer: framebuffer objects through the entry-point table.
#include "platform/gl/CGLFramebuffer.h"

#include "platform/gl/GLProcs.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifndef GL_PACK_INVERT_MESA
// Makes a colour and depth-stencil framebuffer, binds it for drawing and copies its pixels to
// memory in the row order and spacing the caller wants. Create records the context it ran in, and
// Destroy and the reading methods compare that with the current one, because the object names mean
// nothing elsewhere. Bind remembers the framebuffer it replaces so that Unbind can put it back,
// while Create and ReadRows restore the binding they found before they return. ReadRows picks the
// cheapest of three ways to read: straight into bottom-first rows, straight into top-first rows
// with a Mesa extension, or through a buffer in bands.
#define GL_PACK_INVERT_MESA 0x8758
#endif

namespace
{
/// Whether the current context reads rows top first when asked (GL_MESA_pack_invert).
bool CanReadTopFirst()
{
    // A null answer means no context or one without the single extension string, and is taken as
    // "not supported".
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensions)
        return false;
    const char* name = "GL_MESA_pack_invert";
    const std::size_t length = std::strlen(name);
    // The name must stand as a whole word, with a space or an end of the string on both sides. A
    // longer name that merely begins with it is passed over and the search goes on behind it.
    for (const char* p = std::strstr(extensions, name); p; p = std::strstr(p + length, name))
        if ((p == extensions || p[-1] == ' ') && (p[length] == ' ' || p[length] == 0))
            return true;
    return false;
}

/// Pixel-store settings that make glReadPixels lay `columns` pixels of `bytes` each out
/// `stride` bytes apart (stride >= columns * bytes); false when no alignment and row length
/// give that stride.
bool PackFor(int columns, int bytes, std::size_t stride, GLint& alignment, GLint& rowLength)
{
    const std::size_t packed = static_cast<std::size_t>(columns) * bytes;
    // First tries padding alone: 10 pixels of 3 bytes are 30 bytes, which alignment 8 rounds up to
    // 32, so a stride of 32 needs no row length.
    for (const GLint a : {8, 4, 2, 1})
        if ((packed + a - 1) / a * a == stride)
        {
            alignment = a;
            rowLength = 0;
            return true;
        }
    // Otherwise the stride must be a whole number of pixels, since GL counts the row length in
    // pixels. For 30 packed bytes a stride of 36 gives row length 12, while 40 is not divisible by
    // 3 and is refused.
    if (stride % bytes != 0)
        return false;
    alignment = 1;
    rowLength = static_cast<GLint>(stride / bytes);
    return true;
}
} // namespace

CGLFramebuffer::~CGLFramebuffer()
{
    Destroy();
}

bool CGLFramebuffer::Create(int width, int height)
{
    // Runs before anything is checked, so a failed Create leaves no older buffers behind.
    Destroy();
    const std::uintptr_t context = GLCurrentContextId();
    const TGLProcs& gl = GLProcs();
    if (context == 0 || !gl.HasFramebuffers() || width <= 0 || height <= 0)
        return false;
    GLint limit = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &limit);
    if (width > limit || height > limit)
        return false;
    // Read after Destroy, which may itself have changed the binding.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    // Set before the objects are made so that Destroy, on the incomplete path below, sees a
    // matching context and deletes them.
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
    // One renderbuffer holds both depth and stencil, so it is attached at both points.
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
    // The size is stored only on success; after a failed Create the width and height read 0.
    m_width = width;
    m_height = height;
    return true;
}

void CGLFramebuffer::Destroy()
{
    if (m_framebuffer == 0 && m_color == 0 && m_depthStencil == 0)
        return;
    const TGLProcs& gl = GLProcs();
    // In another context the same numbers could name someone else's objects, so there the names
    // are only forgotten.
    if (GLCurrentContextId() == m_context && gl.HasFramebuffers())
    {
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        // Deleting a bound framebuffer would make GL fall back to framebuffer 0; binding the
        // remembered one first keeps the caller's target.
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
    // A second Bind in a row finds this framebuffer already bound. Remembering that would make
    // Unbind bind it again instead of the caller's.
    if (static_cast<GLuint>(previous) != m_framebuffer)
        m_previous = static_cast<GLuint>(previous);
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glViewport(0, 0, m_width, m_height);
}

void CGLFramebuffer::Unbind()
{
    const TGLProcs& gl = GLProcs();
    // Only the binding goes back; the viewport stays as Bind set it.
    if (m_framebuffer && gl.BindFramebuffer)
        gl.BindFramebuffer(GL_FRAMEBUFFER, m_previous);
}

std::vector<std::uint32_t> CGLFramebuffer::ReadPixels() const
{
    std::vector<std::uint32_t> pixels;
    if (!m_framebuffer || GLCurrentContextId() != m_context)
        return pixels;
    pixels.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));
    // The positive stride asks for the top row first, with rows of width x 4 bytes and no padding.
    // An empty vector tells the caller that the read failed.
    if (!ReadRows(Layout::Rgba, m_width, m_height, reinterpret_cast<std::uint8_t*>(pixels.data()),
                  static_cast<std::ptrdiff_t>(m_width) * 4))
        pixels.clear();
    return pixels;
}

bool CGLFramebuffer::ReadRows(Layout layout, int columns, int rows, std::uint8_t* top,
                              std::ptrdiff_t stride) const
{
    const TGLProcs& gl = GLProcs();
    const int bytes = BytesPerPixel(layout);
    // The sign of the stride gives only the direction; its magnitude must hold a whole row of
    // pixels, which is checked below before GL state is touched.
    const std::size_t span = static_cast<std::size_t>(std::abs(stride));
    if (!m_framebuffer || !gl.BindFramebuffer || GLCurrentContextId() != m_context || !top ||
        columns <= 0 || rows <= 0 || columns > m_width || rows > m_height ||
        span < static_cast<std::size_t>(columns) * bytes)
        return false;
    const GLenum format = layout == Layout::Rgba   ? GL_RGBA
                          : layout == Layout::Bgra ? GL_BGRA
                                                   : GL_BGR;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    // Saves the caller's pixel-store settings, which the three branches change; the pop at the end
    // brings them back.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // The read buffer is part of the framebuffer object's own state, so the caller's framebuffer
    // keeps its setting.
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    GLint alignment = 1;
    GLint rowLength = 0;
    const bool direct = PackFor(columns, bytes, span, alignment, rowLength);
    if (direct && stride < 0)
    {
        // Rows stored bottom first: the order the buffer gives them in.
        glPixelStorei(GL_PACK_ALIGNMENT, alignment);
        glPixelStorei(GL_PACK_ROW_LENGTH, rowLength);
        // GL writes upwards from the lowest address, which with a negative stride is the bottom
        // row: for 3 rows and a stride of -32 that is top - 64.
        glReadPixels(0, 0, columns, rows, format, GL_UNSIGNED_BYTE,
                     top + static_cast<std::ptrdiff_t>(rows - 1) * stride);
    }
    else if (direct && CanReadTopFirst())
    {
        glPixelStorei(GL_PACK_ALIGNMENT, alignment);
        glPixelStorei(GL_PACK_ROW_LENGTH, rowLength);
        glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
        glReadPixels(0, 0, columns, rows, format, GL_UNSIGNED_BYTE, top);
        // Turned off by hand so that later reads do not depend on the pop covering an extension's
        // setting.
        glPixelStorei(GL_PACK_INVERT_MESA, GL_FALSE);
    }
    else
    {
        // A band of rows at a time through a small buffer, each row copied to its place.
        const std::size_t packed = static_cast<std::size_t>(columns) * bytes;
        // About 1 MiB per band, but at least one row and no more than the region has. With 1000
        // columns of 4 bytes a row is 4000 bytes and a band 262 rows, so 600 rows are read as 262,
        // 262 and 76.
        const int band = static_cast<int>(std::clamp<std::size_t>(
            (std::size_t{1} << 20) / packed, 1, static_cast<std::size_t>(rows)));
        std::vector<std::uint8_t> buffer(packed * static_cast<std::size_t>(band));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        for (int first = 0; first < rows; first += band)
        {
            // `first` counts rows from the bottom of the region.
            const int count = std::min(band, rows - first);
            glReadPixels(0, first, columns, count, format, GL_UNSIGNED_BYTE, buffer.data());
            // GL gives rows from the bottom up, so the target index is turned round. With 600
            // rows, the first row read goes to row 599 and the last, first 524 and r 75, to row 0.
            for (int r = 0; r < count; ++r)
                std::memcpy(top + static_cast<std::ptrdiff_t>(rows - 1 - first - r) * stride,
                            buffer.data() + packed * static_cast<std::size_t>(r), packed);
        }
    }
    glPopClientAttrib();
    gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return true;
}
