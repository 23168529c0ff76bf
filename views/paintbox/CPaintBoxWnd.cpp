// The paint box window: its OpenGL set-up, the orthographic view of the box turned about its
// centre, the triad in its corner viewport, hover picking by a selection pass, and the presses
// that pick a face or turn the box.
#include "views/paintbox/CPaintBoxWnd.h"

#include "common/gl/GLPrimitives.h"
#include "common/gl/TGLAxesTriadSW.h"
#include "common/gl/TGLDrawable.h"
#include "common/textures/CTexturesLibsContainer.h"
#include "views/paintbox/IPaintBoxListener.h"
#include "views/paintbox/TBoxFaceMarker.h"

#include "common/looks/IColorLookupTable.h"

#include "foundation/CTransform.h"

#include "platform/gl/IGLSurfaceFactory.h"
#include "platform/window/IWindowHost.h"
#include "platform/window/CPaintDC.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace
{
// Draws one box through OpenGL and turns mouse input into an orientation and a hovered face.
// Create makes the window, and OnContextReady completes the GL state once the context is current;
// until then the drawing and picking methods return at once. The orientation is an axis and an
// angle in radians, which Drag recomputes and UpdateModelView loads into the modelview matrix.
// PickAt runs Render in selection mode through the projection that SetUpProjection saved, and the
// next Render paints the hover it found. Press, Drag, Release and CancelPress share the button and
// rotation flags, which are cleared before the capture is released.
constexpr std::uint32_t kAllFaces = 0x3F;
// Bits 8 to 19, one for each of the twelve edges; the six faces take bits 0 to 5.
constexpr std::uint32_t kAllEdges = 0xFFF00;
/// The name of the whole box in a selection pass.
constexpr GLuint kWholeBox = ~0u;
constexpr double kTriadMm = 17.0;
/// The background and the triad's two colours from the application's table.
constexpr int kColorBackground = 0;
constexpr int kColorTriad1 = 9;
constexpr int kColorTriad2 = 2;

void ClearColor(COLORREF color)
{
    glClearColor(GetRValue(color) / 255.0f, GetGValue(color) / 255.0f, GetBValue(color) / 255.0f,
                 1.0f);
}

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}
} // namespace

BEGIN_MESSAGE_MAP(CPaintBoxWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_CANCELMODE()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_MBUTTONDOWN, OnMButtonDown)
    ON_MESSAGE(WM_MBUTTONUP, OnMButtonUp)
    ON_MESSAGE(WM_CAPTURECHANGED, OnCaptureChanged)
END_MESSAGE_MAP()

CPaintBoxWnd::CPaintBoxWnd()
{
    // A slightly turned view, so three faces show: -5 degrees about z, 15 about x, -15 about y.
    const struct
    {
        double degrees;
        TPoint3D axis;
    } turns[] = {{-5.0, {0.0, 0.0, 1.0}}, {15.0, {1.0, 0.0, 0.0}}, {-15.0, {0.0, 1.0, 0.0}}};
    // Each turn is composed onto the result so far, with the members as both first operand and
    // result. Rotations do not commute, so another order would give another view.
    for (const auto& turn : turns)
        ComposeAxisAngleRotations(m_dRotAngle, m_rotAxis, Radians(turn.degrees), turn.axis,
                                  m_dRotAngle, m_rotAxis);
    m_savedAxis = m_rotAxis;
    m_dSavedAngle = m_dRotAngle;
}

CPaintBoxWnd::~CPaintBoxWnd()
{
    // There is no drawable when the window was never made or OpenGL could not be had.
    if (m_pDrawable)
        m_pDrawable->Destroy();
}

void CPaintBoxWnd::SetBox(const TBox3D& box, IBoxFacePainter* painter,
                          IPaintBoxListener* listener)
{
    m_box = box;
    m_pPainter = painter;
    m_pListener = listener;
}

BOOL CPaintBoxWnd::Create(const CRect& rect, CWnd* pParentWnd, UINT nID)
{
    if (!TRegistry<IGLSurfaceFactory>::Get().CreateGLWindow(
            *this, WS_CHILD | WS_VISIBLE, rect, pParentWnd,
            nID))
        return FALSE;
    // A failure in here does not reach the caller: it only leaves m_pDrawable null, and the window
    // still counts as made.
    SetUpGL();
    return TRUE;
}

// ---- OpenGL set-up -------------------------------------------------------------------------

void CPaintBoxWnd::SetUpGL()
{
    m_pDrawable = std::make_unique<TGLDrawable>();
    m_pDrawable->gamma = 1.2;
    if (!m_pDrawable->CreateForWindow(*this))
    {
        // Without a drawable MakeGLCurrent answers false, which turns the later drawing and
        // picking calls into no-ops.
        m_pDrawable.reset();
        TGLDrawable::ReportUnavailable();
        return;
    }
    // The toolkit's canvas takes its context only once it is on the screen.
    m_pDrawable->WhenFirstCurrent([this] { OnContextReady(); });
    (void)m_pDrawable->MakeCurrent();
}

void CPaintBoxWnd::OnContextReady()
{
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    const GLfloat ambient[] = {0.2f, 0.2f, 0.2f, 1.0f};
    const GLfloat diffuse[] = {0.7f, 0.7f, 0.7f, 1.0f};
    const GLfloat specular[] = {0.3f, 0.3f, 0.3f, 1.0f};
    const GLfloat materialSpecular[] = {0.7f, 0.7f, 0.7f, 1.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, materialSpecular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 2.0f);
    // With lighting on, glColor would otherwise have no effect; this makes it set the ambient and
    // diffuse material, so faces and edges can be coloured by plain colour calls.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);

    m_pTriad = std::make_unique<TGLAxesTriadSW>();
    m_pTriad->OnGLCreate();
    // Must be set before the two calls below, since both return early while MakeGLCurrent reports
    // false.
    m_bGLReady = true;
    SetUpProjection();
    UpdateModelView();
}

bool CPaintBoxWnd::MakeGLCurrent()
{
    // The flag is tested last because making the context current for the first time can run
    // OnContextReady, which sets it.
    return m_pDrawable && m_pDrawable->MakeCurrent() && m_bGLReady;
}

void CPaintBoxWnd::SetUpProjection()
{
    if (!MakeGLCurrent())
        return;
    // The viewports refer to m_metrics by pointer, so it is filled from the window before they are
    // fitted.
    m_metrics.FromWindow(*this);
    m_mainViewport.Init();
    m_mainViewport.metrics = &m_metrics;
    m_mainViewport.FitWhole();
    m_triadViewport.Init();
    m_triadViewport.metrics = &m_metrics;
    m_triadViewport.FitRect(0.0, 0.0, kTriadMm, kTriadMm);

    const TPoint3D& lo = m_box.min;
    const TPoint3D& hi = m_box.max;
    // Half the box's diagonal, the radius of the sphere that holds the box in every orientation. A
    // cube of side 10 gives 8.66 and a depth of about 8.75; a unit cube gives 0.87 and keeps the
    // depth of 3.
    double d = 0.5 * std::sqrt((hi.x - lo.x) * (hi.x - lo.x) + (hi.y - lo.y) * (hi.y - lo.y) +
                               (hi.z - lo.z) * (hi.z - lo.z));
    // The negated comparison also catches NaN. A box without size would give a viewing volume of
    // no width, so it gets a radius of 1.
    if (!(d > 0.0) || !std::isfinite(d))
        d = 1.0;
    // However the box turns about its centre, no corner lies further than d from it; a fixed
    // depth of 3 units would cut any larger box. A little room keeps the far edges' lines
    // off the clipping planes.
    m_dDepth = std::max(3.0, d * 1.01);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glViewport(m_mainViewport.x, m_mainViewport.y, m_mainViewport.width, m_mainViewport.height);
    const double volume[6] = {-d, d, -d, d, -m_dDepth, m_dDepth};
    m_mainViewport.ApplyOrtho(volume);
    // Read back after ApplyOrtho, so that PickAt multiplies by exactly the matrix the picture is
    // drawn with.
    glGetDoublev(GL_PROJECTION_MATRIX, m_projection);
    glMatrixMode(GL_MODELVIEW);
}

void CPaintBoxWnd::UpdateModelView()
{
    if (!MakeGLCurrent())
        return;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // GL applies the last call first: the translation below brings the box's centre to the origin,
    // then this rotation turns it there. glRotated takes degrees, while the angle is kept in
    // radians.
    glRotated(m_dRotAngle * 180.0 / std::numbers::pi, m_rotAxis.x, m_rotAxis.y, m_rotAxis.z);
    const TPoint3D& lo = m_box.min;
    const TPoint3D& hi = m_box.max;
    glTranslated(-0.5 * (lo.x + hi.x), -0.5 * (lo.y + hi.y), -0.5 * (lo.z + hi.z));
}

// ---- Drawing ---------------------------------------------------------------------------------

void CPaintBoxWnd::Render()
{
    if (!MakeGLCurrent())
        return;
    const IColorLookupTable& colors = TRegistry<const IColorLookupTable>::Get();
    // Name calls are ignored outside selection mode, so painting and picking can share this code.
    // glLoadName needs an entry on the stack to replace, hence the push.
    glPushName(kWholeBox);
    ClearColor(colors.GetColor(kColorBackground));
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Saves what the steps below change, among it the depth range and the main viewport, which the
    // triad replaces.
    glPushAttrib(GL_VIEWPORT_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT |
                 GL_SCISSOR_BIT | GL_DEPTH_BUFFER_BIT);
    // The three depth ranges shift coplanar things towards the viewer in turn. Something halfway
    // into the volume lands at 0.501 as a face, 0.5 as an edge and 0.4985 as the highlight, so
    // edges win over faces and the highlight over both.
    glDepthRange(0.002, 1.0);
    glLoadName(kWholeBox);
    TBoxFaceMarker marker;
    // While picking, the owner's painter is not used. With a null painter the faces keep the
    // whole-box name; the marker is there so that a hit can tell which face it was.
    IBoxFacePainter* const painter =
        m_bPicking ? (m_bApplyToFace ? &marker : nullptr) : m_pPainter;
    GLDrawBoxFaces(m_box, kAllFaces, true, painter);

    glDepthRange(0.001, 0.999);
    // Loaded again so that the edges do not go under a name left by the last face.
    glLoadName(kWholeBox);
    glColor3ub(0, 0, 0);
    GLDrawBoxEdges(m_box, kAllEdges, true);

    // The highlight and the triad are left out of a selection pass: they would add hits of their
    // own, and the triad replaces the projection that holds the pick region.
    if (!m_bPicking)
    {
        if (m_bHover)
        {
            glDepthRange(0.0, 0.997);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glColor4ub(255, 255, 255, 128);
            // A hover face of -1 stands for the whole box and lights all six faces; face 2 gives
            // the mask 0x04.
            GLDrawBoxFaces(m_box,
                           m_nHoverFace < 0 ? kAllFaces : (1u << m_nHoverFace) & kAllFaces, true,
                           nullptr);
            glDisable(GL_BLEND);
        }
        glDepthRange(0.0, 1.0);
        m_pTriad->extraColor[0] = colors.GetColor(kColorTriad1);
        m_pTriad->extraColor[1] = colors.GetColor(kColorTriad2);
        glViewport(m_triadViewport.x, m_triadViewport.y, m_triadViewport.width,
                   m_triadViewport.height);
        // glClear ignores the viewport but respects the scissor box, so the depth clear below
        // touches just the corner. The triad then appears in front of the box there.
        glEnable(GL_SCISSOR_TEST);
        glScissor(m_triadViewport.x, m_triadViewport.y, m_triadViewport.width,
                  m_triadViewport.height);
        glClear(GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glScaled(m_triadViewport.scaleX, m_triadViewport.scaleY, 1.0);
        // The eye sits 6 units from the triad's centre, midway between the near plane at 4 and the
        // far plane at 8. At that distance the half width seen is 6 / 4 = 1.5 units before the
        // viewport's scale.
        glFrustum(-1.0, 1.0, -1.0, 1.0, 4.0, 8.0);
        glTranslated(0.0, 0.0, -6.0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        // The box's rotation without its translation: the triad turns with the box but stays
        // centred in its corner.
        glRotated(m_dRotAngle * 180.0 / std::numbers::pi, m_rotAxis.x, m_rotAxis.y, m_rotAxis.z);
        m_pTriad->Draw();
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        // The matrix mode is not among the saved attributes, so it is put back by hand.
        glMatrixMode(GL_MODELVIEW);
    }
    glPopAttrib();
    glPopName();
    glFinish();
}

std::vector<std::uint32_t> CPaintBoxWnd::ReadPixels()
{
    if (!MakeGLCurrent())
        return {};
    return m_pDrawable->GetSurface()->ReadPixels();
}

void CPaintBoxWnd::OnPaint()
{
    // Constructed before the early return because it validates the update region; otherwise a
    // window without OpenGL would be sent paint messages endlessly.
    CPaintDC dc(this);
    if (!MakeGLCurrent())
        return;
    Render();
    m_pDrawable->SwapBuffers();
}

void CPaintBoxWnd::OnSize(UINT nType, int cx, int cy)
{
    (void)nType;
    (void)cx;
    (void)cy;
    // The size is read from the window itself, so the arguments are not needed. A size message
    // that comes before OpenGL is ready has no effect here, as OnContextReady sets up the
    // projection later.
    SetUpProjection();
    Invalidate();
}

void CPaintBoxWnd::OnDestroy()
{
    if (!MakeGLCurrent())
        return;
    // Textures and the triad's GL objects belong to the context, so they are released while it is
    // still current. The drawable itself goes in the destructor.
    if (CTexturesLibsContainer* textures = CTexturesLibsContainer::GetInstance())
        textures->DeleteGLTexturesOfContext();
    m_pTriad->OnGLDestroy();
    m_bGLReady = false;
}

// ---- Picking -----------------------------------------------------------------------------------

void CPaintBoxWnd::PickAt(CPoint point)
{
    if (!MakeGLCurrent())
        return;
    GLuint buffer[64] = {};
    // GL requires the selection buffer to be given before selection mode is entered, and
    // glInitNames counts only inside that mode. A record with one name takes 4 words, so 16 such
    // records fit.
    glSelectBuffer(64, buffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    m_bPicking = true;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    GLint viewport[4] = {m_mainViewport.x, m_mainViewport.y, m_mainViewport.width,
                         m_mainViewport.height};
    // GL measures y from the bottom and the mouse from the top: in a window 200 pixels high, y =
    // 30 becomes 170. The pick matrix must come before the projection, as it narrows the already
    // projected volume to 3 x 3 pixels.
    gluPickMatrix(point.x, m_metrics.height - point.y, 3.0, 3.0, viewport);
    glMultMatrixd(m_projection);
    glMatrixMode(GL_MODELVIEW);
    Render();
    // Leaving selection mode is what returns the number of records. On an overflow the -1 skips
    // the loop below, so the hover is dropped.
    const GLint hits = glRenderMode(GL_RENDER);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    m_bPicking = false;

    // The nearest record that names something; a full buffer gives -1 records.
    bool found = false;
    int face = -1;
    GLuint nearest = ~0u;
    std::size_t at = 0;
    for (GLint i = 0; i < hits && at + 3 <= 64; ++i)
    {
        // A record holds the name count, the smallest and largest depth, then the names. The words
        // 1, zMin, zMax, 2 mean face 2, and the next record starts 4 words on. Records without
        // names are stepped over, and of equal depths the first stays.
        const GLuint count = buffer[at];
        const GLuint zMin = buffer[at + 1];
        if (count > 0 && at + 3 + count <= 64 && (!found || zMin < nearest))
        {
            found = true;
            nearest = zMin;
            face = buffer[at + 3] == kWholeBox ? -1 : static_cast<int>(buffer[at + 3]);
        }
        at += 3 + count;
    }
    // Repaints only when the hover changes, since this runs on mouse moves.
    if (found != m_bHover || (found && face != m_nHoverFace))
    {
        m_bHover = found;
        m_nHoverFace = found ? face : -1;
        Invalidate();
    }
}

// ---- Mouse and keys ----------------------------------------------------------------------------

void CPaintBoxWnd::Press(CPoint point, bool middle)
{
    m_bButtonDown = true;
    m_bMiddle = middle;
    m_downPoint = point;
    m_lastPoint = point;
    SetCapture();
    // The pick is reported on the press, not on the release. The rotate mode needs no test here:
    // SetPaintMode clears the hover on entering it, and OnMouseMove does not pick in it. A face of
    // -1 reports the whole box.
    if (!middle && m_bHover && m_pListener)
        m_pListener->OnFacePicked(m_nHoverFace);
    UpdateCursor(&point);
}

void CPaintBoxWnd::Drag(CPoint point)
{
    if (!m_bRotating)
    {
        // A move of 2 pixels is still a click; 3 in either direction starts a rotation. Once it
        // runs, this test is skipped, so the pointer may come back close to its start.
        if (std::abs(point.x - m_downPoint.x) <= kClickSlop &&
            std::abs(point.y - m_downPoint.y) <= kClickSlop)
            return;
        if (!m_bMiddle && !m_bRotateMode)
        {
            // A left press in the pick mode was a click; moving on does not turn the box.
            m_bButtonDown = false;
            if (GetCapture() == this)
                ReleaseCapture();
            return;
        }
        // Every later move starts from this saved orientation, so rounding does not build up over
        // a drag and CancelPress can return to it.
        m_savedAxis = m_rotAxis;
        m_dSavedAngle = m_dRotAngle;
        m_bRotating = true;
    }
    UpdateCursor(&point);
    const double dx = point.x - m_downPoint.x;
    const double dy = m_downPoint.y - point.y;
    // Back at the press point the drag has no direction, and the division below would be by zero.
    if (dx == 0.0 && dy == 0.0)
    {
        m_rotAxis = m_savedAxis;
        m_dRotAngle = m_dSavedAngle;
    }
    else
    {
        const double length = std::sqrt(dx * dx + dy * dy);
        // The axis lies in the screen plane at right angles to the drag, and 300 pixels make half
        // a turn. Dragging 150 pixels right gives the axis (0, -1, 0) and -90 degrees, the same as
        // +90 degrees about y.
        const TPoint3D axis{dy / length, -dx / length, 0.0};
        ComposeAxisAngleRotations(m_dSavedAngle, m_savedAxis,
                                  -(std::numbers::pi / kHalfTurnPixels) * length, axis,
                                  m_dRotAngle, m_rotAxis);
    }
    UpdateModelView();
    Invalidate();
}

void CPaintBoxWnd::Release(CPoint point)
{
    if (!m_bButtonDown)
        return;
    // Takes in the last stretch of movement. In the pick mode this call may already have ended the
    // press.
    Drag(point);
    // Both flags are cleared before the capture is released. ReleaseCapture sends
    // WM_CAPTURECHANGED at once, and OnCaptureChanged would otherwise cancel the press and undo
    // the finished rotation.
    m_bRotating = false;
    m_bButtonDown = false;
    if (GetCapture() == this)
        ReleaseCapture();
}

void CPaintBoxWnd::CancelPress()
{
    // Remembered before the flags are cleared, as only a running rotation has an orientation to
    // put back.
    const bool wasRotating = m_bRotating;
    m_bRotating = false;
    m_bButtonDown = false;
    if (wasRotating)
    {
        m_rotAxis = m_savedAxis;
        m_dRotAngle = m_dSavedAngle;
        UpdateModelView();
        Invalidate();
    }
    if (GetCapture() == this)
        ReleaseCapture();
}

void CPaintBoxWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    Press(point, false);
}

LRESULT CPaintBoxWnd::OnMButtonDown(WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    // The halves are signed: with the mouse captured the pointer can be left of or above the
    // window, where 0xFFFB means -5.
    Press(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))), true);
    return 0;
}

void CPaintBoxWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    (void)nFlags;
    Release(point);
}

LRESULT CPaintBoxWnd::OnMButtonUp(WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    Release(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
    return 0;
}

void CPaintBoxWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    (void)nFlags;
    m_lastPoint = point;
    if (m_bButtonDown)
        Drag(point);
    // Comes after Drag, so a middle-button rotation in the pick mode is picked against the box as
    // it is now turned.
    if (!m_bRotateMode)
        PickAt(point);
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = m_hWnd;
    TrackMouseEvent(&track);
}

void CPaintBoxWnd::OnMouseLeave()
{
    if (!m_bRotateMode && m_bHover)
    {
        m_bHover = false;
        m_nHoverFace = -1;
        Invalidate();
    }
}

void CPaintBoxWnd::OnCancelMode()
{
    CancelPress();
}

LRESULT CPaintBoxWnd::OnCaptureChanged(WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    // Capture passing to this same window is no loss. After a normal release the button flag is
    // already false and nothing is cancelled.
    if (reinterpret_cast<HWND>(lParam) != m_hWnd && m_bButtonDown)
        CancelPress();
    return 0;
}

void CPaintBoxWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Escape is kept for a running rotation; otherwise it goes to the listener like other keys,
    // and what the listener does not take goes to the base class.
    if (nChar == VK_ESCAPE && m_bRotating)
        CancelPress();
    // Bit 14 of the flags: the key was down already.
    else if (!m_pListener || !m_pListener->OnModeKey(WM_KEYDOWN, nChar, (nFlags & 0x4000) != 0))
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CPaintBoxWnd::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nRepCnt;
    (void)nFlags;
    if (m_pListener)
        (void)m_pListener->OnModeKey(WM_KEYUP, nChar, false);
}

BOOL CPaintBoxWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    (void)pWnd;
    (void)message;
    if (nHitTest != HTCLIENT)
        return FALSE;
    UpdateCursor();
    return TRUE;
}

void CPaintBoxWnd::UpdateCursor(const CPoint* point)
{
    CPoint at;
    if (point)
        at = *point;
    else
    {
        // Without a given point the pointer's screen position is converted to client coordinates,
        // which the test below needs.
        GetCursorPos(&at);
        ScreenToClient(&at);
    }
    m_lastPoint = at;
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(at))
        return;
    HCURSOR cursor = m_pListener ? m_pListener->GetCursor(m_bRotating) : nullptr;
    SetCursor(cursor ? cursor : LoadCursor(nullptr, IDC_ARROW));
}

void CPaintBoxWnd::SetPaintMode(bool rotate, bool applyToFace)
{
    // Nothing is picked in the rotate mode, so a highlight left on would stay there.
    if (rotate && !m_bRotateMode)
    {
        m_bHover = false;
        m_nHoverFace = -1;
        Invalidate();
    }
    // Tested before the mode changes: leaving the rotate mode during a press ends it and puts a
    // running rotation back.
    if (!rotate && m_bRotateMode && m_bButtonDown)
        CancelPress();
    m_bRotateMode = rotate;
    m_bApplyToFace = applyToFace;
    UpdateCursor();
    Invalidate();
}
