// CGLEglContext: an OpenGL compatibility-profile context on Mesa's surfaceless EGL platform.
// It draws only into framebuffer objects, so GL code runs where there is no display (batch
// runs, reports, tests) and for off-screen pictures when no window context is current.
#pragma once

#include "platform/CString.h"

class CGLEglContext
{
public:
    CGLEglContext() = default;
    ~CGLEglContext();
    CGLEglContext(const CGLEglContext&) = delete;
    CGLEglContext& operator=(const CGLEglContext&) = delete;

    /// Makes the context; false with the reason in GetError when EGL, the surfaceless
    /// platform or a compatibility-profile OpenGL context is not to be had.
    [[nodiscard]] bool Create();
    bool IsCreated() const { return m_context != nullptr; }
    const CString& GetError() const { return m_error; }

    /// Makes this context current on the calling thread (no surface: draw into an FBO).
    [[nodiscard]] bool MakeCurrent();
    bool IsCurrent() const;
    /// Leaves no context current when this one is.
    void ReleaseCurrent();
    /// Releases the context (leaving none current when it was).
    void Destroy();

private:
    void* m_context = nullptr; // EGLContext
    CString m_error;
};
