// GLContextSwitch: naming the OpenGL context current on this thread (EGL or GLX) well enough to
// make it current again later, so that a texture's object in another view's context can be
// deleted while a different context is current.
#pragma once

#include <cstdint>

struct TGLContextHandle
{
    bool egl = false;
    void* display = nullptr;
    std::uintptr_t draw = 0;
    std::uintptr_t read = 0;
    void* context = nullptr;

    bool IsNull() const { return context == nullptr; }
    /// The same number GLCurrentContextId gives while this context is current.
    std::uintptr_t GetId() const { return reinterpret_cast<std::uintptr_t>(context); }
};

/// The context current on this thread, null when there is none.
TGLContextHandle GetCurrentGLContext();
/// Makes the context current again with the surfaces it had; a null handle leaves no
/// context current. False when the system refuses.
[[nodiscard]] bool MakeGLContextCurrent(const TGLContextHandle& handle);
