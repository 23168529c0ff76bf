// TGLDrawable: binds one OpenGL context and its surface (a window's, or an off-screen
// picture) to the object that draws, makes it current before every GL call sequence and loads
// the entry-point table after each real switch. Shared by every window that draws with GL and
// by the off-screen renderer of printing and picture export.
#pragma once

#include "platform/gl/IGLSurface.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class CWnd;

class TGLDrawable
{
public:
    TGLDrawable() = default;
    ~TGLDrawable();
    TGLDrawable(const TGLDrawable&) = delete;
    TGLDrawable& operator=(const TGLDrawable&) = delete;

    /// The window's GL surface (made by the registered surface factory); false when none can
    /// be had: the caller then reports it with ReportUnavailable and draws nothing.
    [[nodiscard]] bool CreateForWindow(CWnd& wnd);
    /// An off-screen picture of width x height pixels, in the context current now when there
    /// is one, else in a surfaceless context of its own.
    [[nodiscard]] bool CreatePicture(int width, int height);
    /// Takes over a surface made elsewhere; false (and no surface) for null.
    [[nodiscard]] bool Attach(std::unique_ptr<IGLSurface> surface);
    /// Releases the surface and its context, leaving no context current if its own was.
    void Destroy();

    /// True at once without a surface or when its context is already current; otherwise makes
    /// it current (the entry-point table refilled) and answers whether the switch worked.
    [[nodiscard]] bool MakeCurrent();
    void SwapBuffers();
    /// Work to do once the context is current for the first time (the window's GL state):
    /// the toolkit's canvas takes a context only once it is on the screen, which may be long
    /// after the window was made. Runs inside the first MakeCurrent that succeeds, or at once
    /// when the context is current now.
    void WhenFirstCurrent(std::function<void()> setUp);

    EGLSurfaceKind GetSurfaceKind() const;
    IGLSurface* GetSurface() const { return m_surface.get(); }

    /// Gamma before the surface is made (the 3-D views set 1.2). Kept for the colour tables of
    /// the drawing; palette devices do not occur here.
    double gamma = 1.4;

    /// The 256-entry gamma table: entry i = trunc((i / 255)^(1 / gamma) x 255 + 0.5).
    static std::array<std::uint8_t, 256> GammaTable(double gamma);
    /// The message "Unable to initialize OpenGL", shown once in the program's run however
    /// many windows fail.
    static void ReportUnavailable();

private:
    /// Runs the pending set-up once its context is current.
    void RunPendingSetUp();

    std::unique_ptr<IGLSurface> m_surface;
    std::function<void()> m_pendingSetUp;
};
