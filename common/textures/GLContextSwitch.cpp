// The current OpenGL context through EGL or GLX.
#include "common/textures/GLContextSwitch.h"

#include <EGL/egl.h>
#include <GL/glx.h>

// Records which OpenGL context is current and restores it later. EGL is asked first, and GLX only
// when EGL has no current context; the egl flag then tells MakeGLContextCurrent which of the two
// must take the handle back. With neither current, the handle stays null.
TGLContextHandle GetCurrentGLContext()
{
    TGLContextHandle handle;
    if (const EGLContext context = eglGetCurrentContext(); context != EGL_NO_CONTEXT)
    {
        handle.egl = true;
        handle.display = eglGetCurrentDisplay();
        // An EGL surface is a pointer and a GLX drawable an integer id, so both are kept as
        // integers wide enough for either.
        handle.draw = reinterpret_cast<std::uintptr_t>(eglGetCurrentSurface(EGL_DRAW));
        handle.read = reinterpret_cast<std::uintptr_t>(eglGetCurrentSurface(EGL_READ));
        handle.context = context;
        return handle;
    }
    if (const GLXContext context = glXGetCurrentContext())
    {
        handle.display = glXGetCurrentDisplay();
        handle.draw = glXGetCurrentDrawable();
        handle.read = glXGetCurrentReadDrawable();
        handle.context = context;
    }
    return handle;
}

bool MakeGLContextCurrent(const TGLContextHandle& handle)
{
    if (handle.IsNull())
    {
        const TGLContextHandle current = GetCurrentGLContext();
        // With nothing current there is nothing to release, and no display to pass to a release
        // call.
        if (current.IsNull())
            return true;
        // The release has to go through the API that owns the current context, on that context's
        // own display.
        if (current.egl)
            return eglMakeCurrent(current.display, EGL_NO_SURFACE, EGL_NO_SURFACE,
                                  EGL_NO_CONTEXT) == EGL_TRUE;
        return glXMakeCurrent(static_cast<Display*>(current.display), None, nullptr) == True;
    }
    if (handle.egl)
        return eglMakeCurrent(handle.display, reinterpret_cast<EGLSurface>(handle.draw),
                              reinterpret_cast<EGLSurface>(handle.read),
                              static_cast<EGLContext>(handle.context)) == EGL_TRUE;
    return glXMakeContextCurrent(static_cast<Display*>(handle.display),
                                 static_cast<GLXDrawable>(handle.draw),
                                 static_cast<GLXDrawable>(handle.read),
                                 static_cast<GLXContext>(handle.context)) == True;
}
