// CGLEglContext: surfaceless EGL contexts. One EGL display serves the process.
#include "platform/gl/CGLEglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <mutex>

namespace
{
// Sets up one surfaceless EGL display for the process and makes, binds and frees OpenGL contexts
// on it. The first call that needs the display initialises it, and the outcome, good or bad, is
// kept in a shared record that later calls read. Create must succeed before MakeCurrent can, and
// MakeCurrent must run on each thread that is to draw. Destroy releases the context first if it is
// current on the calling thread, and both Create and the destructor go through it.
struct TEglDisplay
{
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    // Set when no configuration matched but the display can make contexts without one; Create then
    // passes a null configuration.
    bool noConfig = false;
    CString error;
};

// The display is initialised once and kept to the end of the process: terminating it while
// another object's context lives would pull that context away.
const TEglDisplay& SurfacelessDisplay()
{
    static TEglDisplay s_display;
    static std::once_flag s_once;
    // Threads that arrive during the first call wait here until the record is filled. A failure is
    // not retried, since the lambda returns normally and the flag counts as used.
    std::call_once(s_once, [] {
        TEglDisplay& d = s_display;
        // Client extensions are asked for without a display. EGL answers null where it does not
        // support that query, which becomes an empty string here, so the search below fails
        // cleanly.
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        const CString extensions = clientExtensions ? clientExtensions : "";
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (extensions.Find("EGL_MESA_platform_surfaceless") < 0 || !getPlatformDisplay)
        {
            d.error = "EGL has no surfaceless platform";
            return;
        }
        d.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY,
                                       nullptr);
        EGLint major = 0, minor = 0;
        if (d.display == EGL_NO_DISPLAY || !eglInitialize(d.display, &major, &minor))
        {
            // Put back to EGL_NO_DISPLAY because Create tests this field to learn that
            // initialisation failed.
            d.display = EGL_NO_DISPLAY;
            d.error = "the surfaceless EGL display could not be initialised";
            return;
        }
        const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_RED_SIZE, 8,
                                     EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
        EGLint count = 0;
        // eglChooseConfig can succeed with no match at all, so the count is tested as well as the
        // result.
        if (!eglChooseConfig(d.display, attributes, &d.config, 1, &count) || count < 1)
        {
            // A context needs no configuration where it never has a surface of its own.
            const char* displayExtensions = eglQueryString(d.display, EGL_EXTENSIONS);
            if (displayExtensions && CString(displayExtensions).Find("EGL_KHR_no_config_context") >= 0)
                d.noConfig = true;
            else
            {
                d.error = "EGL offers no OpenGL configuration";
                return;
            }
        }
    });
    return s_display;
}
} // namespace

CGLEglContext::~CGLEglContext()
{
    Destroy();
}

bool CGLEglContext::Create()
{
    Destroy();
    const TEglDisplay& d = SurfacelessDisplay();
    if (d.display == EGL_NO_DISPLAY)
    {
        m_error = d.error;
        return false;
    }
    // EGL starts each thread on OpenGL ES, so desktop OpenGL must be bound before
    // eglCreateContext.
    if (!eglBindAPI(EGL_OPENGL_API))
    {
        m_error = "EGL cannot bind the OpenGL API";
        return false;
    }
    // The font code compiles display lists with glBegin and glEnd, which a core profile does not
    // have.
    const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    const EGLConfig config = d.noConfig ? EGLConfig(nullptr) : d.config;
    const EGLContext context = eglCreateContext(d.display, config, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT)
    {
        m_error = "EGL made no OpenGL compatibility-profile context";
        return false;
    }
    m_context = context;
    m_error.Empty();
    return true;
}

bool CGLEglContext::MakeCurrent()
{
    if (!m_context)
        return false;
    const TEglDisplay& d = SurfacelessDisplay();
    // The bound API belongs to the thread, and this may not be the thread that called Create.
    // eglGetCurrentContext, which IsCurrent relies on, answers for the bound API.
    eglBindAPI(EGL_OPENGL_API);
    return eglMakeCurrent(d.display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context) == EGL_TRUE;
}

bool CGLEglContext::IsCurrent() const
{
    return m_context && eglGetCurrentContext() == m_context;
}

void CGLEglContext::ReleaseCurrent()
{
    // Without this test the call would also unbind some other object's context.
    if (IsCurrent())
        eglMakeCurrent(SurfacelessDisplay().display, EGL_NO_SURFACE, EGL_NO_SURFACE,
                       EGL_NO_CONTEXT);
}

void CGLEglContext::Destroy()
{
    if (!m_context)
        return;
    // EGL puts off destroying a context that is still current, so it is released first.
    ReleaseCurrent();
    eglDestroyContext(SurfacelessDisplay().display, m_context);
    m_context = nullptr;
}
