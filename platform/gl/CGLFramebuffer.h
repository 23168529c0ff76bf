// CGLFramebuffer: a framebuffer object with a colour and a depth-stencil renderbuffer in the
// context current when it is made. Pictures are drawn into it without a window: exported
// pictures in a window's own context, and every picture of a surfaceless context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CGLFramebuffer
{
public:
    CGLFramebuffer() = default;
    ~CGLFramebuffer();
    CGLFramebuffer(const CGLFramebuffer&) = delete;
    CGLFramebuffer& operator=(const CGLFramebuffer&) = delete;

    /// Makes the buffers of width x height pixels in the current context; false when no
    /// context is current, the context lacks framebuffer objects, the size is not positive or
    /// beyond the context's limit, or the buffers are incomplete.
    [[nodiscard]] bool Create(int width, int height);
    /// Frees the buffers; they must be freed in the context that made them, so this does
    /// nothing GL-wise when another context is current (the names die with their context).
    void Destroy();
    bool IsCreated() const { return m_framebuffer != 0; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    /// Draws into the buffers from now on and sets the viewport to the whole of them; the
    /// binding before is kept for Unbind.
    void Bind();
    /// Puts back the framebuffer bound before Bind.
    void Unbind();

    /// The colour buffer as 0xAABBGGRR words (bytes R, G, B, A in memory), top row first.
    std::vector<std::uint32_t> ReadPixels() const;

    /// Byte orders of the pixels ReadRows writes.
    enum class Layout
    {
        Rgba, ///< bytes R, G, B, A
        Bgra, ///< bytes B, G, R, A: the rows of a 32-bit bitmap
        Bgr   ///< bytes B, G, R: the rows of a 24-bit bitmap
    };
    /// Bytes per pixel of `layout`.
    static int BytesPerPixel(Layout layout) { return layout == Layout::Bgr ? 3 : 4; }

    /// Reads the lower-left `columns` x `rows` pixels of the colour buffer straight into the
    /// caller's rows: the region's top row to `top`, each row below it `stride` bytes further
    /// on (a negative stride for rows stored bottom first, as a bitmap's usually are). Only
    /// the pixels' bytes are written, never a row's padding. False, nothing written, when the
    /// buffers are not made in the current context or the region does not fit in them.
    [[nodiscard]] bool ReadRows(Layout layout, int columns, int rows, std::uint8_t* top,
                                std::ptrdiff_t stride) const;

private:
    unsigned int m_framebuffer = 0;
    unsigned int m_color = 0;
    unsigned int m_depthStencil = 0;
    unsigned int m_previous = 0;
    int m_width = 0;
    int m_height = 0;
    std::uintptr_t m_context = 0;
};
