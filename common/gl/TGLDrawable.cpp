// TGLDrawable: surfaces, contexts and the switch between them.
#include "common/gl/TGLDrawable.h"

#include <utility>

#include "platform/IUiService.h"
#include "platform/gl/CGLOffscreenSurface.h"
#include "platform/gl/GLProcs.h"
#include "platform/gl/IGLSurfaceFactory.h"

#include <atomic>
#include <cmath>

namespace
{
// Owns at most one GL surface, makes its context current, and keeps the entry-point table in step
// when a context is attached or dropped. CreateForWindow and CreatePicture both hand their surface
// to Attach. Set-up work given to WhenFirstCurrent waits until MakeCurrent succeeds on a surface,
// then runs once.
constexpr unsigned int kIdsUnableToInitOpenGL = 474;
}

TGLDrawable::~TGLDrawable()
{
    Destroy();
}

bool TGLDrawable::CreateForWindow(CWnd& wnd)
{
    Destroy();
    return Attach(TRegistry<IGLSurfaceFactory>::Get().CreateWindowSurface(wnd));
}

bool TGLDrawable::CreatePicture(int width, int height)
{
    // Goes first so that the new picture is not made in the context of the surface being dropped.
    Destroy();
    auto surface = std::make_unique<CGLOffscreenSurface>();
    if (!surface->Create(width, height))
        return false;
    return Attach(std::move(surface));
}

bool TGLDrawable::Attach(std::unique_ptr<IGLSurface> surface)
{
    Destroy();
    if (!surface)
        return false;
    m_surface = std::move(surface);
    // A surface that made its own context made it current: the table must follow.
    if (m_surface->IsCurrent())
        GLLoadProcs();
    return true;
}

void TGLDrawable::Destroy()
{
    if (!m_surface)
        return;
    // Asked before the release, since afterwards nothing tells whether the table was serving this
    // context.
    const bool wasCurrent = m_surface->IsCurrent();
    m_surface->ReleaseCurrent();
    m_surface.reset();
    if (wasCurrent)
        GLLoadProcs();
}

bool TGLDrawable::MakeCurrent()
{
    if (!m_surface)
        return true;
    // The surface refills the entry-point table as it switches.
    if (!m_surface->IsCurrent() && !m_surface->MakeCurrent())
        return false;
    RunPendingSetUp();
    return true;
}

void TGLDrawable::WhenFirstCurrent(std::function<void()> setUp)
{
    // Replaces any set-up still waiting; only the latest one runs.
    m_pendingSetUp = std::move(setUp);
    if (m_surface && m_surface->IsCurrent())
        RunPendingSetUp();
}

void TGLDrawable::RunPendingSetUp()
{
    if (!m_pendingSetUp)
        return;
    // Taken out first: the set-up makes the context current again itself.
    const std::function<void()> setUp = std::move(m_pendingSetUp);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly to keep the
    // set-up from running twice.
    m_pendingSetUp = nullptr;
    setUp();
}

void TGLDrawable::SwapBuffers()
{
    if (m_surface)
        m_surface->SwapBuffers();
}

EGLSurfaceKind TGLDrawable::GetSurfaceKind() const
{
    return m_surface ? m_surface->GetKind() : EGLSurfaceKind::None;
}

std::array<std::uint8_t, 256> TGLDrawable::GammaTable(double gamma)
{
    std::array<std::uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i)
    {
        // With gamma 1.4, entry 128 is 0.502^(1 / 1.4) x 255 + 0.5, about 156.4, stored as 156.
        const double value = std::trunc(std::pow(i / 255.0, 1.0 / gamma) * 255.0 + 0.5);
        table[i] = static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
    }
    return table;
}

void TGLDrawable::ReportUnavailable()
{
    static std::atomic<bool> s_reported{false};
    // The exchange sets the flag and returns its old value in one step, so only one of several
    // simultaneous callers shows the message.
    if (!s_reported.exchange(true))
        AfxMessageBox(kIdsUnableToInitOpenGL, MB_OK | MB_ICONWARNING);
}
