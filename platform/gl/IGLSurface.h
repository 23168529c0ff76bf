// IGLSurface: what an OpenGL drawing is made on: a window's surface (a GL canvas of the
// toolkit, or headless a surfaceless context drawing into a framebuffer of the client size) or
// an off-screen picture. The drawable binds one and makes it current before each drawing.
#pragma once

#include <cstdint>
#include <vector>

/// The kinds of surfaces, in place of the device-context kinds of a drawable.
enum class EGLSurfaceKind
{
    None,
    Window,
    Picture,
};

class IGLSurface
{
public:
    virtual ~IGLSurface() = default;
    virtual EGLSurfaceKind GetKind() const = 0;
    /// Makes the surface's context current and directs drawing to the surface; after a real
    /// switch of contexts it refills the entry-point table (GLLoadProcs) before using it.
    /// False when the context could not be made current.
    [[nodiscard]] virtual bool MakeCurrent() = 0;
    /// Whether the surface's context is current on this thread now.
    virtual bool IsCurrent() const = 0;
    /// Leaves no context current when the surface's own is.
    virtual void ReleaseCurrent() = 0;
    /// Shows what was drawn (a window's back buffer); nothing for a framebuffer.
    virtual void SwapBuffers() = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    /// The picture drawn last, as 0xAABBGGRR words (bytes R, G, B, A), top row first; the
    /// surface's context must be current. Empty when it cannot be read.
    virtual std::vector<std::uint32_t> ReadPixels() = 0;
};
