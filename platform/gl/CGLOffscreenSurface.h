// CGLOffscreenSurface: a picture in a framebuffer object. In the context current when it is
// made (a window's own, for exported pictures), or, where none is current, in a surfaceless
// EGL context of its own. The headless window host gives windows one of these, sized to
// follow their client area.
#pragma once

#include "platform/gl/IGLSurface.h"

#include <functional>
#include <memory>
#include <utility>

class CGLEglContext;
class CGLFramebuffer;

class CGLOffscreenSurface : public IGLSurface
{
public:
    /// Where a window surface reads its size before each MakeCurrent.
    using SizeSource = std::function<std::pair<int, int>()>;

    CGLOffscreenSurface();
    ~CGLOffscreenSurface() override;
    CGLOffscreenSurface(const CGLOffscreenSurface&) = delete;
    CGLOffscreenSurface& operator=(const CGLOffscreenSurface&) = delete;

    /// A picture of width x height pixels: a framebuffer in the current context, or in a
    /// surfaceless context of its own when none is current (or `ownContext` asks for one).
    /// False when no context or framebuffer could be made.
    [[nodiscard]] bool Create(int width, int height, bool ownContext = false);
    /// A window's surface in a context of its own, whose framebuffer follows `size`.
    [[nodiscard]] bool CreateForWindow(SizeSource size);
    void Destroy();
    bool HasOwnContext() const { return m_context != nullptr; }

    EGLSurfaceKind GetKind() const override { return m_kind; }
    bool MakeCurrent() override;
    bool IsCurrent() const override;
    void ReleaseCurrent() override;
    void SwapBuffers() override {}
    int GetWidth() const override;
    int GetHeight() const override;
    std::vector<std::uint32_t> ReadPixels() override;

private:
    EGLSurfaceKind m_kind = EGLSurfaceKind::None;
    std::unique_ptr<CGLEglContext> m_context;
    std::unique_ptr<CGLFramebuffer> m_framebuffer;
    std::uintptr_t m_contextId = 0;
    SizeSource m_size;
};
