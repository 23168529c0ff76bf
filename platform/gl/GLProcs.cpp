// GLProcs: the entry-point table, filled through the current API's GetProcAddress.
#include "platform/gl/GLProcs.h"

#include <EGL/egl.h>
#include <GL/glx.h>

namespace
{
// Keeps one table of OpenGL entry points per thread, because a context is current on one thread at
// a time. GLLoadProcs must run after a context is made current, and until then GLProcs hands out
// null pointers. The reference both return is to the same thread-local table, so a later load
// changes what earlier holders see.
thread_local TGLProcs t_procs;
thread_local std::uint64_t t_loads = 0;

template <class Fn> void Fetch(Fn& fn, const char* name, bool egl)
{
    void (*address)() = nullptr;
    if (egl)
        address = eglGetProcAddress(name);
    else
        address = glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
    fn = reinterpret_cast<Fn>(address);
}
} // namespace

const TGLProcs& GLProcs()
{
    return t_procs;
}

const TGLProcs& GLLoadProcs()
{
    // Counted before the context is looked at, so a load that merely clears the table counts too.
    ++t_loads;
    // Cleared first, so no pointer from an earlier context survives the early return.
    t_procs = TGLProcs{};
    const bool egl = eglGetCurrentContext() != EGL_NO_CONTEXT;
    if (!egl && glXGetCurrentContext() == nullptr)
        return t_procs;
    Fetch(t_procs.WindowPos2i, "glWindowPos2i", egl);
    Fetch(t_procs.GenFramebuffers, "glGenFramebuffers", egl);
    Fetch(t_procs.DeleteFramebuffers, "glDeleteFramebuffers", egl);
    Fetch(t_procs.BindFramebuffer, "glBindFramebuffer", egl);
    Fetch(t_procs.CheckFramebufferStatus, "glCheckFramebufferStatus", egl);
    Fetch(t_procs.FramebufferRenderbuffer, "glFramebufferRenderbuffer", egl);
    Fetch(t_procs.GenRenderbuffers, "glGenRenderbuffers", egl);
    Fetch(t_procs.DeleteRenderbuffers, "glDeleteRenderbuffers", egl);
    Fetch(t_procs.BindRenderbuffer, "glBindRenderbuffer", egl);
    Fetch(t_procs.RenderbufferStorage, "glRenderbufferStorage", egl);
    Fetch(t_procs.TexImage3D, "glTexImage3D", egl);
    return t_procs;
}

std::uint64_t GLProcsLoadCount()
{
    return t_loads;
}

std::uintptr_t GLCurrentContextId()
{
    if (const EGLContext egl = eglGetCurrentContext(); egl != EGL_NO_CONTEXT)
        return reinterpret_cast<std::uintptr_t>(egl);
    return reinterpret_cast<std::uintptr_t>(glXGetCurrentContext());
}
