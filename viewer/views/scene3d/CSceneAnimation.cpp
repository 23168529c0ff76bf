// CSceneAnimation: the 3-D view's moving pictures.
#include "viewer/views/scene3d/CSceneAnimation.h"

#include "viewer/views/scene3d/CPlot3DViewScene.h"

#include "viewer/views/scene3d/CSceneSection.h"
#include "viewer/views/scene3d/CSceneStreamtrace.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/settings/CMiscSettings.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CSVarDescriptor.h"

#include "viewer/reader/CPlotFileHeader.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"

#include "platform/CObject.h"
#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/gl/CGLFramebuffer.h"
#include "platform/image/TDibImage.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"
#include "platform/paint/CFont.h"

#include <GL/gl.h>

#include <chrono>

namespace
{

// Flies the streamlines' particles in real time, freezes the window on a still picture and renders
// the frames of exported films. On screen, a timer measures the time gone by and advances the
// streamlines, and stops once none has moved. A film runs as BeginFrames, then RenderFrame for
// each index, then EndFrames, and one state object passed through the context pointer carries the
// target DC, the mode and what must be put back. The flags, the timer and the frozen picture live
// in the view, which both paths share.
constexpr unsigned int kIdsCannotCreateFilm = 180;
constexpr unsigned int kIdsTimeStamp = 461;
/// The units table's time quantity.
constexpr int kTimeQuantity = 23;

} // namespace

/// What a film changes in the view, kept to be put back when it ends.
class CPlot3DViewSceneState : public CObject
{
    DECLARE_DYNAMIC(CPlot3DViewSceneState)

public:
    // Each mode fills only its own saved field in BeginFrames, and EndFrames reads back the one
    // that m_mode names.
    int m_savedAnimating = 0;
    int m_savedTimeStep = 0;
    double m_savedSectionPosition = 0.0;
    // In frames per second: RenderFrame moves the particles 1 / m_frameRate seconds a frame, 0.04
    // s at 25. Zero or less leaves them standing.
    double m_frameRate = 0.0;
    // Borrowed from the caller of BeginFrames, so it must outlive the film's last frame.
    CDC* m_frameDC = nullptr;
    // The switches on this value have different defaults: the section sweep in BeginFrames and
    // EndFrames, the particles in RenderFrame. A new mode needs a case in all three.
    int m_mode = 0;
    /// Whether the document kept undo steps before the film.
    bool m_savedHistory = true;
    /// The picture of each frame, made once.
    TDibImage m_image;
    /// The buffers every frame is rendered in, made once: making them costs more than
    /// rendering a frame.
    CGLFramebuffer m_framebuffer;
};

IMPLEMENT_DYNAMIC(CPlot3DViewSceneState, CObject)

namespace
{

// The steady clock does not jump when the system time is set, so the difference of two readings is
// a true duration. A single reading means nothing by itself.
unsigned long long NowMilliseconds()
{
    return static_cast<unsigned long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::steady_clock::now().time_since_epoch())
                                               .count());
}

} // namespace

void CSceneAnimation::PostStartAnimation()
{
    // Posting returns at once, and the command runs when the message queue is next served. Without
    // a window the request is dropped.
    if (m_view.GetSafeHwnd())
        m_view.PostMessage(WM_COMMAND, kStartAnimationCommand);
}

// The view's animating flag decides the direction. OnTimer also calls this to end a finished
// flight, so stopping has to work from inside a timer tick.
void CSceneAnimation::ToggleStreamlineAnimation()
{
    if (m_view.m_animating)
    {
        m_view.SetAnimating(false);
        StopParticleTimer();
    }
    else
    {
        m_view.SetAnimating(true);
        StartParticleTimer();
        // Rewinding makes a second start replay the flight; streamlines left finished would end it
        // at the first tick.
        for (const std::unique_ptr<CSceneStreamtrace>& object : m_view.m_streamlines)
            object->ResetAnimation();
    }
    if (m_view.GetSafeHwnd())
        m_view.Invalidate();
    // The visualization bar shows Start or Stop.
    m_view.m_doc.NotifyMainFrame(&m_view, 0);
}

void CSceneAnimation::StartParticleTimer()
{
    // A non-zero id means a timer is already running, and a second one would lose the first one's
    // id.
    if (m_view.m_particleTimer)
        return;
    if (m_view.GetSafeHwnd())
        m_view.m_particleTimer = m_view.SetTimer(CPlot3DViewScene::kParticleTimer,
                                                 CPlot3DViewScene::kParticleTimerPeriod);
    // The first tick measures from here; measured from zero it would throw the particles forward
    // by the clock's whole reading. SetTimer gives 0 on failure, and then no tick is noted.
    if (m_view.m_particleTimer)
        m_view.m_lastParticleTick = NowMilliseconds();
}

void CSceneAnimation::StopParticleTimer()
{
    if (!m_view.m_particleTimer)
        return;
    if (m_view.GetSafeHwnd())
        m_view.KillTimer(m_view.m_particleTimer);
    // Cleared even when the window has gone. OnTimer tests the id against zero, so a tick
    // delivered late does nothing.
    m_view.m_particleTimer = 0;
    m_view.m_lastParticleTick = 0;
}

void CSceneAnimation::OnTimer(UINT_PTR id)
{
    if (id != CPlot3DViewScene::kParticleTimer || !m_view.m_particleTimer)
        return;
    const unsigned long long now = NowMilliseconds();
    // The measured time drives the particles, not the timer's nominal period, so late ticks do not
    // slow the flight: readings of 10000 and 10040 ms advance it by 0.04 s.
    const double elapsed = static_cast<double>(now - m_view.m_lastParticleTick) / 1000.0;
    m_view.m_lastParticleTick = now;
    bool advanced = false;
    for (const std::unique_ptr<CSceneStreamtrace>& object : m_view.m_streamlines)
        if (object->IsAnimating() && !object->IsAnimationFinished())
        {
            object->Animate(elapsed);
            advanced = true;
        }
    // The stop comes one tick after the last movement, so the final positions are still sent for
    // painting. The toggle stops the flight only because ToggleStreamlineAnimation sets
    // m_animating together with the timer.
    if (advanced)
        m_view.Invalidate();
    else
        ToggleStreamlineAnimation();
}

void CSceneAnimation::SetFrozen(bool frozen)
{
    // Asking for the state already held changes nothing, so a second freeze keeps the first
    // picture.
    if (frozen == m_view.m_frozen)
        return;
    if (frozen)
    {
        auto image = std::make_unique<TDibImage>();
        // A window without area, or a failed render, leaves no picture, yet the view still counts
        // as frozen and DrawFrozenImage shows plain white.
        if (m_view.m_clientWidth > 0 && m_view.m_clientHeight > 0)
        {
            image->Allocate(m_view.m_clientWidth, m_view.m_clientHeight);
            if (!m_view.m_pictures.RenderToImageFbo(*image, m_view.m_pixelAspect))
                image.reset();
        }
        else
            image.reset();
        m_view.m_frozenImage = std::move(image);
        m_view.m_frozen = true;
        return;
    }
    m_view.m_frozen = false;
    m_view.m_frozenImage.reset();
    if (m_view.GetSafeHwnd())
        m_view.Invalidate();
}

void CSceneAnimation::DrawFrozenImage()
{
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!m_view.m_frozenImage || m_view.m_frozenImage->IsEmpty())
        return;
    // This saves the enables and pixel modes only. The matrices are pushed separately below, while
    // the viewport and the unpack alignment stay as set here.
    glPushAttrib(GL_ENABLE_BIT | GL_PIXEL_MODE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, m_view.m_clientWidth, m_view.m_clientHeight);
    // Under identity matrices (-1, -1) is the viewport's lower left corner. glDrawPixels fills
    // upwards from there, which fits an image stored bottom row first.
    glRasterPos2f(-1.0f, -1.0f);
    // DIB rows are padded to four bytes, and GL must skip the same padding: five pixels of three
    // bytes take 15 bytes and occupy 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glDrawPixels(m_view.m_frozenImage->width, m_view.m_frozenImage->height, GL_BGR,
                 GL_UNSIGNED_BYTE, m_view.m_frozenImage->bits.data());
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

BOOL CSceneAnimation::ExportAvi(int mode)
{
    CSize size(m_view.m_clientWidth, m_view.m_clientHeight);
    // Room for the legend strip that RenderFrame paints to the right of the scene. The two widths
    // must agree.
    if (m_view.GetLegendVariable())
        size.cx += CSVarDescriptor::kLegendWidth;
    AviExportSettings defaults;
    // The rates of particle and time-step films are the settings' from now on.
    return ExportAviAnimation(
        mode, size, &m_view, m_view,
        AviFilmSourceOf(m_view.m_doc, m_view.m_env.avi ? *m_view.m_env.avi : defaults),
        AviChooserKeepingRates(m_view.m_env.avi, m_view.m_env.chooseFilm));
}

// On success the caller holds the state through context and must hand it to EndFrames, which
// deletes it. On failure context is null, the window is thawed and the document is as it was.
bool CSceneAnimation::BeginFrames(int mode, CDC& frameDC, double frameRate, int /*totalFrames*/,
                                  CSize /*frameSize*/, CObject*& context)
{
    auto state = std::make_unique<CPlot3DViewSceneState>();
    context = nullptr;
    // Freezing comes first, so the still picture shows the scene before the film alters it.
    SetFrozen(true);
    // The frames are rendered off-screen in the window's context.
    if (!m_view.EnsureContext() || !m_view.m_drawable.MakeCurrent() || m_view.m_clientWidth <= 0 ||
        m_view.m_clientHeight <= 0)
    {
        AfxMessageBox(kIdsCannotCreateFilm, MB_OK | MB_ICONWARNING);
        SetFrozen(false);
        return false;
    }
    state->m_mode = mode;
    state->m_frameRate = frameRate;
    state->m_frameDC = &frameDC;
    // The film's steps and positions are put back at its end: nothing to undo.
    state->m_savedHistory = m_view.m_doc.GetHistoryPart().EnableHistory(false);
    switch (mode)
    {
    case IAnimationFrameCreator::kParticles:
        // The particles fly from their start in the film, whether they fly on screen or not.
        state->m_savedAnimating = m_view.m_animating;
        if (!m_view.m_animating)
            m_view.SetAnimating(true);
        for (const std::unique_ptr<CSceneStreamtrace>& object : m_view.m_streamlines)
            object->ResetAnimation();
        break;
    case IAnimationFrameCreator::kTimeSteps:
        state->m_savedTimeStep = m_view.m_doc.GetCurrentTimeStep();
        break;
    default:
        if (CPlotSection* section = m_view.m_doc.GetCurrentSection())
            state->m_savedSectionPosition = section->GetPosition();
        break;
    }
    // Released only after the last early return, so a start that fails frees the state by itself.
    context = state.release();
    return true;
}

// Moves the scene to the index, draws it, then lays the legend and time stamp beside and over it.
// Particle frames build on the one before, so they must be asked for once each in rising order;
// time steps and section positions follow from the index alone.
bool CSceneAnimation::RenderFrame(int index, CObject* context)
{
    auto* state = dynamic_cast<CPlot3DViewSceneState*>(context);
    if (!state || !state->m_frameDC)
        return false;
    switch (state->m_mode)
    {
    case IAnimationFrameCreator::kTimeSteps:
        if (!m_view.m_doc.GetTimeStepPart().LoadTimeStep(index))
            return false;
        // The view is updated directly, so this very frame is rendered from the newly loaded step.
        m_view.OnUpdate(nullptr, CPlot3DDoc::hintTimeStep);
        break;
    case IAnimationFrameCreator::kSectionPositions:
        if (CPlotSection* section = m_view.m_doc.GetCurrentSection())
            m_view.m_doc.GetSectionPart().SetSectionPlane(
                section->GetNormal(), m_view.m_doc.GetSectionPart().GetSectionFramePosition(index),
                section);
        break;
    default:
        // Frame 0 shows the particles at their start; each later one a frame's time on.
        if (index > 0 && state->m_frameRate > 0)
            for (const std::unique_ptr<CSceneStreamtrace>& object : m_view.m_streamlines)
                if (object->IsAnimating() && !object->IsAnimationFinished())
                    object->Animate(1.0 / state->m_frameRate);
        break;
    }
    CDC& dc = *state->m_frameDC;
    CPoint topLeft(0, 0);
    CPoint bottomRight(m_view.m_clientWidth, m_view.m_clientHeight);
    // Drawing straight into the bitmap needs one logical unit to be one device pixel and the whole
    // rectangle to lie inside the bitmap. An 800-wide client that maps to 400 device pixels fails
    // the test and goes through the intermediate image.
    dc.LPtoDP(&topLeft);
    dc.LPtoDP(&bottomRight);
    CBitmap* bitmap = dc.GetCurrentBitmap();
    if (bitmap && bitmap->GetBitCount() == 32 && m_view.m_clientWidth > 0 &&
        m_view.m_clientHeight > 0 && bottomRight.x - topLeft.x == m_view.m_clientWidth &&
        bottomRight.y - topLeft.y == m_view.m_clientHeight && topLeft.x >= 0 && topLeft.y >= 0 &&
        bottomRight.x <= bitmap->GetWidth() && bottomRight.y <= bitmap->GetHeight())
    {
        // The frame's bitmap at its own size: the scene goes straight into its rows.
        const std::ptrdiff_t stride =
            bitmap->IsTopDown() ? bitmap->GetStride() : -bitmap->GetStride();
        // A pixel takes four bytes, so a left edge at 10 starts 40 bytes into the row. In a
        // bottom-up bitmap the next row down lies earlier in memory, hence the negative stride.
        if (!m_view.m_pictures.RenderToRows(m_view.m_clientWidth, m_view.m_clientHeight,
                                            bitmap->GetRow(topLeft.y) + 4 * std::size_t(topLeft.x),
                                            stride, true, m_view.m_pixelAspect,
                                            &state->m_framebuffer))
            return false;
    }
    else
    {
        TDibImage& image = state->m_image;
        if (image.width != m_view.m_clientWidth || image.height != m_view.m_clientHeight)
            image.Allocate(m_view.m_clientWidth, m_view.m_clientHeight);
        if (!m_view.m_pictures.RenderToRows(image.width, image.height, image.PixelFromTop(0, 0),
                                            -static_cast<std::ptrdiff_t>(image.Stride()), false,
                                            m_view.m_pixelAspect, &state->m_framebuffer))
            return false;
        CScenePictures::DrawPicture(dc, image, CRect(0, 0, image.width, image.height));
    }
    AviExportSettings defaults;
    const AviExportSettings& avi = m_view.m_env.avi ? *m_view.m_env.avi : defaults;
    if (CSVarDescriptor* legend = m_view.GetLegendVariable())
    {
        // The strip is cleared in every frame, also with the scale switched off, as the scene's
        // picture does not cover it.
        dc.FillSolidRect(CRect(m_view.m_clientWidth, 0,
                               m_view.m_clientWidth + CSVarDescriptor::kLegendWidth,
                               m_view.m_clientHeight),
                         RGB(255, 255, 255));
        if (avi.bDisplayScale)
            legend->DrawFixedLegend(dc,
                                    CRect(m_view.m_clientWidth, 5,
                                          m_view.m_clientWidth + CSVarDescriptor::kLegendWidth,
                                          m_view.m_clientHeight - 20),
                                    m_view.m_pictures.GetLegendContext(), true, false);
    }
    if (state->m_mode == IAnimationFrameCreator::kTimeSteps && avi.bTimeStamp == 1)
        if (const CTimeStep* step =
                m_view.m_doc.GetData().GetTimeStep(m_view.m_doc.GetCurrentTimeStep()))
        {
            const CUnitsTable& units = m_view.m_doc.GetUnitsTable();
            const TQuantityDef* quantity = units.GetQuantity(kTimeQuantity);
            // Without the quantity or a selected unit the number is still stamped, with an empty
            // unit name.
            const TUnitDef* unit = quantity ? quantity->GetSelectedUnit() : nullptr;
            CString text;
            text.Format(LoadResString(kIdsTimeStamp).GetString(),
                        units.ToDisplay(kTimeQuantity, step->m_time, false),
                        unit ? unit->GetName().GetString() : "");
            // RestoreDC takes the font out of the DC before the CFont is destroyed at the end of
            // the block; GDI does not delete an object that is still selected.
            const int saved = dc.SaveDC();
            CFont font;
            font.CreateFont(20, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
            dc.SelectObject(&font);
            dc.SetTextAlign(TA_LEFT | TA_TOP);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(RGB(128, 128, 128));
            // A twentieth in from the left and top: (40, 30) for a client of 800 by 600.
            dc.TextOut(m_view.m_clientWidth / 20, m_view.m_clientHeight / 20, text);
            dc.RestoreDC(saved);
        }
    return true;
}

// Takes the state back and deletes it. The step or section is restored while history is still off,
// so putting it back leaves no undo step. A null context only thaws the window.
bool CSceneAnimation::EndFrames(CObject* context)
{
    std::unique_ptr<CPlot3DViewSceneState> state(dynamic_cast<CPlot3DViewSceneState*>(context));
    if (state)
        switch (state->m_mode)
        {
        case IAnimationFrameCreator::kParticles:
            // Particles that were flying before the film fly on from where its last frame left
            // them.
            if (!state->m_savedAnimating)
                m_view.SetAnimating(false);
            break;
        case IAnimationFrameCreator::kTimeSteps:
            (void)m_view.m_doc.GetTimeStepPart().LoadTimeStep(state->m_savedTimeStep);
            m_view.OnUpdate(nullptr, CPlot3DDoc::hintTimeStep);
            break;
        default:
            if (CPlotSection* section = m_view.m_doc.GetCurrentSection())
                m_view.m_doc.GetSectionPart().SetSectionPlane(
                    section->GetNormal(), state->m_savedSectionPosition, section);
            break;
        }
    if (state)
    {
        (void)m_view.m_doc.GetHistoryPart().EnableHistory(state->m_savedHistory);
        // The buffers go in the context that made them.
        if (state->m_framebuffer.IsCreated() && m_view.HasContext() &&
            m_view.m_drawable.MakeCurrent())
            state->m_framebuffer.Destroy();
    }
    // Thawing comes last, so the repaint it asks for finds the scene already restored.
    SetFrozen(false);
    return true;
}
