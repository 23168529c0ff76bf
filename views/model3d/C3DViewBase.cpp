// C3DViewBase: the rendering context, the frame set-up, the viewport layout, the camera and its
// rotate, pan and zoom handlers.
#include "views/model3d/C3DViewBase.h"

#include "views/model3d/CWindowToViewport.h"

#include "views/base/IProjViewHost.h"
#include "views/base/TViewModeRow.h"
#include "views/base/ViewModeRows.h"

#include "common/textures/CTexturesLibsContainer.h"

#include "document/CViewModeState.h"

#include "common/looks/IColorLookupTable.h"

#include "platform/CResourceStore.h"
#include "platform/gl/GLProcs.h"
#include "platform/gl/IGLSurfaceFactory.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>

namespace
{
using TMatrix = std::array<double, 16>;

constexpr double kPi = 3.14159265358979323846;
constexpr const char* kMarkerResource = "sorvik/png/1943.png";
// Pixels of rotation per half revolution of a tumble drag.
constexpr double kTumblePixels = 300.0;
// Slack in model units. Points computed on a cube face miss the plane by rounding, and without it
// PointInCube would reject them.
constexpr double kCubeTolerance = 1e-5;

// In a 4 x 4 array of 16 the diagonal sits at 0, 5, 10 and 15, the indices divisible by 5.
void Identity(double m[16])
{
    for (int i = 0; i < 16; ++i)
        m[i] = i % 5 == 0 ? 1.0 : 0.0;
}

/// out = a x b, column-major; out may be a or b.
void Multiply(const double a[16], const double b[16], double out[16])
{
    // The product is gathered here and copied out at the end; writing straight into out would
    // spoil an operand that shares its storage.
    double r[16];
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
        {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + row] * b[c * 4 + k];
            // Column-major: the element at a given row of column c lives at c * 4 + row, the
            // layout glLoadMatrixd expects.
            r[c * 4 + row] = sum;
        }
    std::memcpy(out, r, sizeof(r));
}

// Column-major, so the offsets sit in the fourth column, at 12 to 14.
void Translation(double x, double y, double z, double m[16])
{
    Identity(m);
    m[12] = x;
    m[13] = y;
    m[14] = z;
}

void Scaling(double x, double y, double z, double m[16])
{
    Identity(m);
    m[0] = x;
    m[5] = y;
    m[10] = z;
}

/// As glRotated: `angle` in degrees about the normalised axis.
void Rotation(double angle, double x, double y, double z, double m[16])
{
    // Covers two cases: an axis of zero length leaves the identity, and the elements not written
    // below (3, 7 and 11 to 15) already hold their final values.
    Identity(m);
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length == 0)
        return;
    x /= length;
    y /= length;
    z /= length;
    const double a = angle * kPi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double t = 1 - c;
    m[0] = x * x * t + c;
    m[1] = y * x * t + z * s;
    m[2] = x * z * t - y * s;
    m[4] = x * y * t - z * s;
    m[5] = y * y * t + c;
    m[6] = y * z * t + x * s;
    m[8] = x * z * t + y * s;
    m[9] = y * z * t - x * s;
    m[10] = z * z * t + c;
}

// The same matrix as glFrustum. The -1 at m[11] makes w the negated eye z, which gives the
// perspective divide. With n = 6 and f = 12, m[10] is -3 and m[14] is -24. The caller must keep l
// and r, b and t, n and f apart, or a division by zero follows.
void Frustum(double l, double r, double b, double t, double n, double f, double m[16])
{
    std::fill(m, m + 16, 0.0);
    m[0] = 2 * n / (r - l);
    m[5] = 2 * n / (t - b);
    m[8] = (r + l) / (r - l);
    m[9] = (t + b) / (t - b);
    m[10] = -(f + n) / (f - n);
    m[11] = -1;
    m[14] = -2 * f * n / (f - n);
}

// Each step multiplies on the right, so the result is Ry(-15) x Rx(15) x Rz(-5): a point is turned
// about z first, then x, then y. Changing the order of the calls changes the view.
TMatrix HomeRotation()
{
    TMatrix m;
    Identity(m.data());
    double r[16];
    Rotation(-15, 0, 1, 0, r);
    Multiply(m.data(), r, m.data());
    Rotation(15, 1, 0, 0, r);
    Multiply(m.data(), r, m.data());
    Rotation(-5, 0, 0, 1, r);
    Multiply(m.data(), r, m.data());
    return m;
}

// GetKeyState sets the high bit while the key is down, which makes the SHORT negative. It reports
// the state as of the message being handled, not of this instant.
bool ControlHeld()
{
    return GetKeyState(VK_CONTROL) < 0;
}

bool ShiftHeld()
{
    return GetKeyState(VK_SHIFT) < 0;
}

/// The marker's RGBA pixels, the bottom row first as glDrawPixels takes them.
bool DecodeMarker(std::vector<std::uint8_t>& pixels, int& width, int& height)
{
    const auto data = CResourceStore::Find(kMarkerResource);
    if (!data || data->empty())
        return false;
    int channels = 0;
    // The final 4 asks stb_image for RGBA whatever the image holds, so a row is width * 4 bytes;
    // channels only receives the image's own count and isn't used.
    stbi_uc* decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(data->data()),
                                             static_cast<int>(data->size()), &width, &height,
                                             &channels, 4);
    if (!decoded)
        return false;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    pixels.resize(row * static_cast<std::size_t>(height));
    // stb_image delivers the top row first, so row y goes to height - 1 - y: in an image 32 rows
    // high, row 0 lands in row 31.
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + row * static_cast<std::size_t>(height - 1 - y),
                    decoded + row * static_cast<std::size_t>(y), row);
    stbi_image_free(decoded);
    return true;
}

using V = CProjView;
using C = C3DViewBase;

// Columns: cursor, left down, double click, begin drag, drag, end drag, hover, key down, key up.
constexpr TViewModeRow kZoomRow = {
    &V::ResourceCursor<125>,
    &V::StockNothing,
    &V::StockNothing,
    static_cast<TViewModeRow::TBeginDrag>(&C::ZoomBeginDrag),
    static_cast<TViewModeRow::TDrag>(&C::RowZoomDrag),
    static_cast<TViewModeRow::TEndDrag>(&C::RowZoomEnd),
    &V::StockNothing,
    static_cast<TViewModeRow::TKey>(&C::RowZoomKey),
    &V::StockNothing,
};
constexpr TViewModeRow kRotateRow = {
    &V::HandCursor,
    &V::StockNothing,
    &V::StockNothing,
    static_cast<TViewModeRow::TBeginDrag>(&C::RotateBeginDrag),
    static_cast<TViewModeRow::TDrag>(&C::RowRotateDrag),
    static_cast<TViewModeRow::TEndDrag>(&C::RowRotateEnd),
    &V::StockNothing,
    static_cast<TViewModeRow::TKey>(&C::RowRotateKey),
    &V::StockNothing,
};
// The preview keeps no camera history.
constexpr TViewModeRow kPreviewZoomRow = {
    &V::ResourceCursor<125>,
    &V::StockNothing,
    &V::StockNothing,
    static_cast<TViewModeRow::TBeginDrag>(&C::ZoomBeginDrag),
    static_cast<TViewModeRow::TDrag>(&C::RowZoomDrag),
    static_cast<TViewModeRow::TEndDrag>(&C::RowPreviewZoomEnd),
    &V::StockNothing,
    static_cast<TViewModeRow::TKey>(&C::RowPreviewZoomKey),
    &V::StockNothing,
};
// Ends a drag with RotateEndDrag itself, where kRotateRow goes through RowRotateEnd, which also
// calls PushViewState.
constexpr TViewModeRow kPreviewRotateRow = {
    &V::HandCursor,
    &V::StockNothing,
    &V::StockNothing,
    static_cast<TViewModeRow::TBeginDrag>(&C::RotateBeginDrag),
    static_cast<TViewModeRow::TDrag>(&C::RowRotateDrag),
    static_cast<TViewModeRow::TEndDrag>(&C::RotateEndDrag),
    &V::StockNothing,
    static_cast<TViewModeRow::TKey>(&C::RowPreviewRotateKey),
    &V::StockNothing,
};
} // namespace

// Runs once, from the callback Create registers for the first time the context is current. GL
// state belongs to a context, so calling this without one current would set nothing useful.
void SetupGLState()
{
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // With colour material on, glColor drives the ambient and diffuse material; the specular
    // colour and the shininess set below stay as they are whatever colour is drawn.
    glEnable(GL_COLOR_MATERIAL);
    const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    const GLfloat diffuse[4] = {0.7f, 0.7f, 0.7f, 1.0f};
    const GLfloat specular[4] = {0.3f, 0.3f, 0.3f, 1.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    const GLfloat materialSpecular[4] = {0.7f, 0.7f, 0.7f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, materialSpecular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 2.0f);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    // Rows read back from GL are then packed to the byte, without padding to a multiple of four.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
}

C3DViewBase::C3DViewBase(int layoutCount, const TLayoutEntry* layout, bool preview)
    : CProjView(kPerspectiveKind, preview)
{
    if (layout && layoutCount > 0)
        m_layout.assign(layout, layout + layoutCount);
    // One viewport for each layout entry, at the same index; LayoutViewports and GetViewport rely
    // on the two matching.
    m_viewports.resize(m_layout.size());
    // The viewports hold a pointer to the member m_metrics, so LayoutViewports can give them new
    // metrics by overwriting that member. The pointers are good only as long as this object stays
    // where it is.
    for (TGLViewportFit& viewport : m_viewports)
        viewport.metrics = &m_metrics;
    Identity(m_zoomMatrix);
    Identity(m_savedZoomMatrix);
    Identity(m_rotation);
    Identity(m_savedRotation);
    Identity(m_frameModelview);
    Identity(m_frameProjection);
    // Owned here and freed in the destructor. It may be null, which the destructor and
    // DrawRotationCentre both test for.
    m_pQuadric = gluNewQuadric();
    // Read at construction and kept; OnMouseWheel goes by the stored value.
    m_nReverseWheel = TRegistry<IProjViewHost>::Get().GetProfileViewOption();
}

// Virtual calls made from here reach this class's versions, since the derived part is already
// gone. A derived class that has to free its own GL objects must see the window destroyed before
// its own destructor ends.
C3DViewBase::~C3DViewBase()
{
    // The window goes while this class still answers its messages: the context's textures
    // are freed in its own destruction handling.
    if (GetSafeHwnd())
        DestroyWindow();
    // Only after the window: DestroyWindow sends WM_DESTROY, and OnDestroyContext needs the
    // context to be there still.
    m_drawable.Destroy();
    if (m_pQuadric)
        gluDeleteQuadric(m_pQuadric);
}

// Sixteen column-major doubles, built on the first call and kept for the life of the program, so
// the caller may hold the pointer and must not free it.
const double* C3DViewBase::GetHomeRotation()
{
    static const TMatrix home = HomeRotation();
    return home.data();
}

void C3DViewBase::DecodeMarkerOnce()
{
    if (m_bMarkerDecoded)
        return;
    // Set before the attempt, so an image that can't be decoded is tried once and not again at
    // each drag or frame.
    m_bMarkerDecoded = true;
    if (!DecodeMarker(m_marker, m_nMarkerWidth, m_nMarkerHeight))
        DropMarkerImage();
}

// Also marks the marker as decoded, so DecodeMarkerOnce won't bring the image back. With no pixels
// left, DrawRotationCentre falls back to the sphere, and the zero size makes SetRotationCentre
// place the marker without an offset.
void C3DViewBase::DropMarkerImage()
{
    m_marker.clear();
    m_nMarkerWidth = m_nMarkerHeight = 0;
    m_bMarkerDecoded = true;
}

// ---- Window --------------------------------------------------------------------------------

BOOL C3DViewBase::Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle,
                         const CRect& rect, CWnd* pParentWnd, UINT nID)
{
    // The factory makes the window through this very call: the second time it is the plain
    // window.
    if (m_bCreatingWindow)
        return CWnd::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID);
    m_bCreatingWindow = true;
    const BOOL made =
        TRegistry<IGLSurfaceFactory>::Get().CreateGLWindow(*this, dwStyle, rect, pParentWnd, nID);
    m_bCreatingWindow = false;
    if (!made)
        return FALSE;
    m_drawable.gamma = 1.2;
    if (!m_drawable.CreateForWindow(*this))
    {
        // The window exists but has no drawable to render with. Create still reports success, and
        // the camera code tests HasContext before it makes its GL calls.
        TGLDrawable::ReportUnavailable();
        return TRUE;
    }
    // The toolkit's canvas takes its context only once it is on the screen.
    m_drawable.WhenFirstCurrent(
        [this]
        {
            // The common state comes first, so that OnContextCreated can build on it or change it.
            SetupGLState();
            OnContextCreated();
        });
    (void)m_drawable.MakeCurrent();
    // A WM_SIZE sent while the window was being made came before the drawable was created, so the
    // first projection is set up here by hand.
    CRect client;
    GetClientRect(&client);
    OnSize(client.Width(), client.Height());
    return TRUE;
}

// The two messages are handled on different sides of the base call. WM_DESTROY comes before it,
// while the window and its context can still be used; WM_SIZE comes after it, when CProjView has
// dealt with the new size.
LRESULT C3DViewBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        OnDestroyContext();
    const LRESULT result = CProjView::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE)
    {
        // WM_SIZE packs the client width into the low word and the height into the high word. A
        // minimised window reports zeros, which OnSize ignores.
        const auto size = static_cast<std::uintptr_t>(lParam);
        OnSize(LOWORD(size), HIWORD(size));
    }
    return result;
}

// GL deletes objects in the context that is current, so the context is made current first; when
// that fails, nothing is freed. OnContextDestroying runs before the texture libraries drop their
// textures.
void C3DViewBase::OnDestroyContext()
{
    if (!HasContext() || !m_drawable.MakeCurrent())
        return;
    OnContextDestroying();
    if (CTexturesLibsContainer* textures = CTexturesLibsContainer::GetInstance())
        textures->DeleteGLTexturesOfContext();
}

void C3DViewBase::OnSize(int width, int height)
{
    // There is no aspect to work with, so the last usable projection is kept until the window has
    // an area again.
    if (width == 0 || height == 0)
        return;
    // The surface follows the window's size when it is made current, even with its context
    // current already.
    if (HasContext())
        (void)m_drawable.GetSurface()->MakeCurrent();
    CRect client;
    GetClientRect(&client);
    // The zoomed region stays, seen with the new aspect.
    ZoomToRect(client, client);
    // After ZoomToRect, because UpdateProjection builds the zoom matrix just computed into the
    // frame's projection.
    TGLDeviceMetrics metrics;
    metrics.FromWindow(*this);
    UpdateProjection(metrics);
    Repaint();
}

// Harmless before the window exists, so the camera may be set early. FALSE leaves out the
// background erase, which would flicker: BeginFrame clears the surface itself.
void C3DViewBase::Repaint()
{
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

// ---- Frame ---------------------------------------------------------------------------------

void C3DViewBase::LayoutViewports(const TGLDeviceMetrics& metrics)
{
    // Must come before the fits below, since the viewports read the metrics through their pointer
    // to this member.
    m_metrics = metrics;
    // The far edges in millimetres, measured to the last pixel and not past it: 801 pixels of 0.25
    // mm give 800 * 0.25 = 200.
    const double right = (m_metrics.width - 1) * m_metrics.mmPerPixelX;
    const double top = (m_metrics.height - 1) * m_metrics.mmPerPixelY;
    for (std::size_t i = 0; i < m_layout.size(); ++i)
    {
        TGLViewportFit& viewport = m_viewports[i];
        viewport.metrics = &m_metrics;
        const TLayoutEntry& entry = m_layout[i];
        // Kind 0 takes the whole surface, kind 1 the rectangle a, b, c, d in the entry, and kind 2
        // a box of size c by d set in a corner. Another kind leaves the viewport with the fit it
        // had.
        if (entry.kind == 0)
            viewport.FitWhole();
        else if (entry.kind == 1)
            viewport.FitRect(entry.a, entry.b, entry.c, entry.d);
        else if (entry.kind == 2)
        {
            const double w = entry.c;
            const double h = entry.d;
            // Corners 1 and 2 lie at x = 0, 3 and 4 at the far x; 1 and 3 lie at y = 0, 2 and 4 at
            // the far y. With right = 200 and w = 30, corner 3 spans x from 170 to 200. Another
            // value leaves the old fit.
            switch (entry.corner)
            {
            case 1:
                viewport.FitRect(0, 0, w, h);
                break;
            case 2:
                viewport.FitRect(0, top - h, w, top);
                break;
            case 3:
                viewport.FitRect(right - w, 0, right, h);
                break;
            case 4:
                viewport.FitRect(right - w, top - h, right, top);
                break;
            default:
                break;
            }
        }
    }
}

// The layout has to come first: SetupProjection takes its scale and rectangle from the first
// viewport.
void C3DViewBase::UpdateProjection(const TGLDeviceMetrics& metrics)
{
    LayoutViewports(metrics);
    SetupProjection();
}

// Returns null for an index outside the layout. The pointer leads into m_viewports, so it's
// borrowed and its values change with the next layout.
const TGLViewportFit* C3DViewBase::GetViewport(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_viewports.size()))
        return nullptr;
    return &m_viewports[static_cast<std::size_t>(index)];
}

// Fills x, y, width and height in the order glViewport takes them, or four zeros for an index
// outside the layout.
void C3DViewBase::GetViewportRect(int index, int rect[4]) const
{
    const TGLViewportFit* viewport = GetViewport(index);
    rect[0] = viewport ? viewport->x : 0;
    rect[1] = viewport ? viewport->y : 0;
    rect[2] = viewport ? viewport->width : 0;
    rect[3] = viewport ? viewport->height : 0;
}

// Builds the projection as zoom x aspect x frustum x shift x model scale, so a vertex meets the
// model scale first and the zoom last. The matrix and the viewport are kept in m_frameProjection
// and m_frameViewport, which SetRotationCentre and RotateBeginDrag use to go between pixels and
// model points. Call it after a change to the boxes, the zoom matrix, the model size or the scroll
// position.
void C3DViewBase::SetupProjection()
{
    // Stands in for the main viewport when the layout is empty.
    TGLViewportFit whole;
    whole.metrics = &m_metrics;
    whole.FitWhole();
    const TGLViewportFit& main = m_viewports.empty() ? whole : m_viewports[0];
    double m[16];
    std::memcpy(m, m_zoomMatrix, sizeof(m));
    double step[16];
    // The matrix from ZoomToRect already allows for the aspect of the client area; applying the
    // viewport's own scale as well would distort the picture.
    if (!m_bZoomMatrix)
    {
        Scaling(main.scaleX, main.scaleY, 1, step);
        Multiply(m, step, m);
    }
    // Scrolling slides the frustum's window sideways without changing its size. With a full box of
    // -1 to 1 and px = 0.5, left is -0.5 and right is 1.5: still 2 wide, now centred on 0.5.
    const double px = GetScrollX();
    const double py = GetScrollY();
    Frustum((1 - px) * m_fullBox[0], (1 + px) * m_fullBox[2], (1 - py) * m_fullBox[1],
            (1 + py) * m_fullBox[3], 6, 12, step);
    Multiply(m, step, m);
    // Puts the model's centre midway between the planes at 6 and 12. The scale below makes the
    // model cube 2 units wide, so its corners lie about 1.73 from the centre, within the 3 units
    // to either plane however it is turned about that centre.
    Translation(0, 0, -9, step);
    Multiply(m, step, m);
    // A model size of zero would divide by zero, so the scale is then left at 1.
    const double scale = m_dModelSize != 0 ? 2 / m_dModelSize : 1;
    Scaling(scale, scale, scale, step);
    Multiply(m, step, m);
    std::memcpy(m_frameProjection, m, sizeof(m));
    m_frameViewport[0] = main.x;
    m_frameViewport[1] = main.y;
    m_frameViewport[2] = main.width;
    m_frameViewport[3] = main.height;
    // The stored matrices are up to date by now even if there is no context to load them into.
    if (!HasContext() || !m_drawable.MakeCurrent())
        return;
    glViewport(main.x, main.y, main.width, main.height);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(m_frameProjection);
    // Drawing code expects the modelview stack to be selected, so it's left that way.
    glMatrixMode(GL_MODELVIEW);
}

void C3DViewBase::DrawRubberBand()
{
    const CRect& band = GetRubberBand();
    if (band.IsRectNull())
        return;
    CRect client;
    GetClientRect(&client);
    // The attribute stack covers the viewport, the enables, the line state and the colour but not
    // the matrices, which is why both matrix stacks are pushed separately below.
    glPushAttrib(GL_ENABLE_BIT | GL_VIEWPORT_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    glViewport(0, 0, client.Width(), client.Height());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit per pixel with y running down from the top, so the band's client coordinates can be
    // used as vertices unchanged.
    glOrtho(0, client.Width(), client.Height(), 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_LINE_STIPPLE);
    // 0xAAAA alternates bits and the factor 2 repeats each of them, which gives dashes two pixels
    // long with gaps of two.
    glLineStipple(2, 0xAAAA);
    glColor3ub(0, 0, 0);
    glBegin(GL_LINE_LOOP);
    glVertex2i(band.left, band.top);
    glVertex2i(band.right, band.top);
    glVertex2i(band.right, band.bottom);
    glVertex2i(band.left, band.bottom);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    SetupProjection();
}

void C3DViewBase::BeginFrame()
{
    // Gives the selection name stack an entry that glLoadName can replace. The matching glPopName
    // is at the end of DrawRotationCentre, so a frame has to call both, this one first. Outside
    // selection mode GL ignores these calls.
    glPushName(0);
    // A COLORREF keeps red in its lowest byte, then green, then blue.
    const COLORREF background = TRegistry<const IColorLookupTable>::Get().GetColor(0);
    glClearColor(static_cast<float>(background & 0xFF) / 255.0f,
                 static_cast<float>((background >> 8) & 0xFF) / 255.0f,
                 static_cast<float>((background >> 16) & 0xFF) / 255.0f, 1.0f);
    // A selection pass writes no pixels: clearing the whole window for each of a rubber
    // band's tiles would cost more than drawing the tile's few objects.
    GLint mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    if (mode != GL_SELECT)
    {
        // Dithering also applies to clears and could speckle the background on a surface with few
        // colour bits.
        glDisable(GL_DITHER);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DITHER);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The light is placed while the modelview is the identity, so its position is in eye
    // coordinates and it stays put while the model turns. Its z is 1.5 times the largest
    // coordinate of the centre by magnitude: a centre of (50, 20, 30) puts it at 75.
    const double reach =
        std::max({std::abs(m_centre[0]), std::abs(m_centre[1]), std::abs(m_centre[2])});
    const GLfloat light[4] = {0.0f, 0.0f, static_cast<float>(1.5 * reach), 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    // The modelview first moves the model's centre to the origin and then turns it. The distance
    // to the viewer isn't in here but in the projection. The result is kept so that later mouse
    // handling can work with the matrices of the frame on the screen.
    double translate[16];
    Translation(-m_centre[0], -m_centre[1], -m_centre[2], translate);
    Multiply(m_rotation, translate, m_frameModelview);
    glLoadMatrixd(m_frameModelview);
}

// Call it once for each BeginFrame, even when no marker is to be shown: it also takes off the name
// pushed there.
void C3DViewBase::DrawRotationCentre()
{
    if (m_bShowCentre)
    {
        DecodeMarkerOnce();
        // GL_COLOR_BUFFER_BIT brings back the blend switch and blend function, GL_CURRENT_BIT the
        // colour and the raster position.
        glPushAttrib(GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixd(m_frameModelview);
        // The entry point can only be looked up with a context current, so it's fetched on first
        // need and not at start-up.
        if (!GLProcs().WindowPos2i)
            GLLoadProcs();
        // WindowPos2i sets the raster position straight in window pixels, past the matrices and
        // clipping, so the image still draws when its corner falls outside the viewport. The
        // position is the one SetRotationCentre worked out; a turn about that point doesn't move
        // it on the screen.
        if (GLProcs().WindowPos2i && !m_marker.empty())
        {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            GLProcs().WindowPos2i(m_ptMarker.x, m_ptMarker.y);
            glDrawPixels(m_nMarkerWidth, m_nMarkerHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                         m_marker.data());
        }
        else if (m_pQuadric)
        {
            glColor3ub(0, 192, 192);
            glPushMatrix();
            glTranslated(m_rotationCentre[0], m_rotationCentre[1], m_rotationCentre[2]);
            // The radius follows the zoom factor, which falls as the view zooms in, so the sphere
            // keeps about the same size on the screen: a factor of 0.5 gives 0.005 model units.
            gluSphere(m_pQuadric, m_dZoomFactor * 0.01, 8, 8);
            glPopMatrix();
        }
        glPopAttrib();
    }
    glPopName();
}

// Prepares a layout viewport for something drawn over the model. It uses the main view's depth
// range and distance but neither zoom nor scroll, so what is drawn keeps its size. It replaces the
// viewport and the projection, so SetupProjection is needed before the model is drawn again. An
// index outside the layout changes nothing.
void C3DViewBase::SetupGadgetViewport(int index)
{
    const TGLViewportFit* viewport = GetViewport(index);
    if (!viewport)
        return;
    glViewport(viewport->x, viewport->y, viewport->width, viewport->height);
    // glClear ignores the viewport but obeys the scissor box. Without it the depth of the whole
    // window would be lost, not just that of this corner.
    glScissor(viewport->x, viewport->y, viewport->width, viewport->height);
    glEnable(GL_SCISSOR_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glScaled(viewport->scaleX, viewport->scaleY, 1);
    glFrustum(-1, 1, -1, 1, 6, 12);
    glTranslated(0, 0, -9);
    glMatrixMode(GL_MODELVIEW);
}

// Multiplies onto the current matrix, so the caller chooses the stack and what stands before it.
// Turning about a point other than the model's centre leaves a shift in m_rotation;
// dropTranslation removes it, for objects that should turn in place.
void C3DViewBase::ApplyRotation(bool dropTranslation)
{
    double m[16];
    std::memcpy(m, m_rotation, sizeof(m));
    if (dropTranslation)
    {
        m[12] = m[13] = m[14] = 0;
        m[15] = 1;
    }
    glMultMatrixd(m);
}

// ---- Camera --------------------------------------------------------------------------------

void C3DViewBase::SetZoomMatrix(const double matrix[16])
{
    // Only stored. The projection takes it up at the next SetupProjection, and m_bZoomMatrix is
    // left as it was.
    std::memcpy(m_zoomMatrix, matrix, sizeof(m_zoomMatrix));
}

// Takes effect at the next BeginFrame, which builds the modelview from it.
void C3DViewBase::SetRotationMatrix(const double matrix[16])
{
    std::memcpy(m_rotation, matrix, sizeof(m_rotation));
}

// A non-zero zoomBox selects the zoomed region, zero the full box. The order is least x, least y,
// greatest x, greatest y.
void C3DViewBase::SetWindowBox(int zoomBox, const double box[4])
{
    std::memcpy(zoomBox ? m_zoomBox : m_fullBox, box, 4 * sizeof(double));
}

void C3DViewBase::SetCentre(const double centre[3])
{
    std::memcpy(m_centre, centre, sizeof(m_centre));
}

// The zoom box is copied from the full box, so the full box has to be set first. Clearing
// m_bZoomMatrix hands the aspect back to the viewport's own scale. The new values reach the screen
// through a later SetupProjection and repaint.
void C3DViewBase::ResetCamera()
{
    ResetScroll(false);
    const double full[4] = {-1, -1, 1, 1};
    std::memcpy(m_fullBox, full, sizeof(m_fullBox));
    std::memcpy(m_rotation, GetHomeRotation(), sizeof(m_rotation));
    std::memcpy(m_zoomBox, m_fullBox, sizeof(m_zoomBox));
    Identity(m_zoomMatrix);
    m_bZoomMatrix = 0;
    m_dZoomFactor = 1;
}

// The axis is in eye coordinates and the angle in radians. The new turn is multiplied on the left
// of m_rotation, so it goes about the axes of the screen and not those of the model. Afterwards
// m_rotation may hold a shift as well as a rotation.
void C3DViewBase::RotateCamera(const double axis[3], double angle, bool repaint)
{
    // The rotation centre in eye coordinates, as the camera saw it before this turn.
    float offset[3];
    for (int row = 0; row < 3; ++row)
    {
        float sum = static_cast<float>(m_rotation[12 + row]);
        for (int k = 0; k < 3; ++k)
            sum += static_cast<float>(m_rotation[k * 4 + row]) *
                   static_cast<float>(m_rotationCentre[k] - m_centre[k]);
        offset[row] = sum;
    }
    double m[16];
    double step[16];
    // Moves the rotation centre to the origin, turns, and moves it back, so that point stays still
    // on the screen. If it is the model's centre and there is no earlier shift, the offset is zero
    // and this is a plain turn.
    Translation(offset[0], offset[1], offset[2], m);
    Rotation(angle * 180.0 / kPi, axis[0], axis[1], axis[2], step);
    Multiply(m, step, m);
    Translation(-offset[0], -offset[1], -offset[2], step);
    Multiply(m, step, m);
    Multiply(m, m_rotation, m_rotation);
    if (repaint)
    {
        (void)MakeCurrent();
        Repaint();
    }
}

void C3DViewBase::SetRotationCentre(const double point[3])
{
    std::memcpy(m_rotationCentre, point, sizeof(m_rotationCentre));
    // The marker's size is needed below to centre it, so the image is decoded before the
    // projection.
    DecodeMarkerOnce();
    // Uses the matrices of the last frame, so the marker lands where the point was seen. If the
    // point can't be projected, the marker keeps its former place.
    double wx = 0, wy = 0, wz = 0;
    if (gluProject(point[0], point[1], point[2], m_frameModelview, m_frameProjection,
                   m_frameViewport, &wx, &wy, &wz) != GL_TRUE)
        return;
    // The raster position is the image's lower left corner, so half the size is taken off: a
    // 32-pixel marker for wx = 400 starts at 384.
    m_ptMarker.x = static_cast<int>(wx - m_nMarkerWidth / 2.0);
    m_ptMarker.y = static_cast<int>(wy - m_nMarkerHeight / 2.0);
}

// The cube has edges of m_dModelSize, is centred on m_centre and lies along the model's axes.
bool C3DViewBase::PointInCube(const double p[3]) const
{
    const double half = m_dModelSize / 2 + kCubeTolerance;
    for (int k = 0; k < 3; ++k)
        if (std::abs(p[k] - m_centre[k]) > half)
            return false;
    return true;
}

bool C3DViewBase::RotateBeginDrag(UINT flags, CPoint press)
{
    // RotateDrag starts from this copy at each move, and RotateEndDrag returns to it when the drag
    // is abandoned.
    std::memcpy(m_savedRotation, m_rotation, sizeof(m_rotation));
    // Decided at the press and kept for the whole drag: 1 turns the picture about the line of
    // sight, 0 tumbles it.
    m_nRotationKind = ControlHeld() && (flags & MK_LBUTTON) ? 1 : 0;
    m_bShowCentre = 1;
    m_ptRotatePress = press;
    m_ptLastPan = press;
    double centre[3] = {m_centre[0], m_centre[1], m_centre[2]};
    // Near full view the model turns about its own centre. Zoomed in, that centre may be far off
    // the screen, so a point under the pointer is looked for instead.
    if (m_dZoomFactor <= 0.95 && HasContext() && m_drawable.MakeCurrent())
    {
        CRect client;
        GetClientRect(&client);
        // The pixel row under the pointer (GL counts rows from the bottom).
        const double wy = client.Height() - 1 - press.y;
        // The value for an empty pixel, also kept if the read fails. Such a depth unprojects to
        // the far plane, normally outside the cube, which leads to the ray below.
        GLfloat depth = 1.0f;
        glReadPixels(press.x, static_cast<GLint>(wy), 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT,
                     &depth);
        double hit[3];
        if (gluUnProject(press.x, wy, depth, m_frameModelview, m_frameProjection,
                         m_frameViewport, &hit[0], &hit[1], &hit[2]) == GL_TRUE &&
            PointInCube(hit))
            std::memcpy(centre, hit, sizeof(centre));
        else
        {
            // Nothing was hit, so the line of sight through the pixel is taken from the near plane
            // (depth 0) to the far plane (depth 1) and cut with the model's cube.
            double nearPoint[3], farPoint[3];
            const bool ray =
                gluUnProject(press.x, wy, 0, m_frameModelview, m_frameProjection,
                             m_frameViewport, &nearPoint[0], &nearPoint[1],
                             &nearPoint[2]) == GL_TRUE &&
                gluUnProject(press.x, wy, 1, m_frameModelview, m_frameProjection,
                             m_frameViewport, &farPoint[0], &farPoint[1],
                             &farPoint[2]) == GL_TRUE;
            std::vector<std::array<double, 3>> cuts;
            for (int face = 0; ray && face < 6; ++face)
            {
                // Faces 0 and 1 belong to x, 2 and 3 to y, 4 and 5 to z; the odd one is the high
                // side. Face 3 is thus the plane at greatest y.
                const int axis = face / 2;
                const double plane =
                    m_centre[axis] + (face % 2 ? m_dModelSize / 2 : -m_dModelSize / 2);
                const double span = farPoint[axis] - nearPoint[axis];
                // The ray runs parallel to this pair of faces and has no single point of crossing.
                if (span == 0)
                    continue;
                // The fraction of the way from near to far: with near at 10, far at -10 and the
                // plane at 5, t = -5 / -20 = 0.25.
                const double t = (plane - nearPoint[axis]) / span;
                std::array<double, 3> cut;
                for (int k = 0; k < 3; ++k)
                    cut[k] = nearPoint[k] + t * (farPoint[k] - nearPoint[k]);
                // The crossing lies on the endless plane; this keeps it only if it is on the face
                // itself.
                if (PointInCube(cut.data()))
                    cuts.push_back(cut);
            }
            // One cut is where the ray enters the cube, the other where it leaves, and the centre
            // becomes the point halfway. A ray that misses the cube leaves the model's centre in
            // use.
            if (cuts.size() >= 2)
            {
                double middle[3];
                for (int k = 0; k < 3; ++k)
                    middle[k] = (cuts[0][k] + cuts[1][k]) / 2;
                if (PointInCube(middle))
                    std::memcpy(centre, middle, sizeof(centre));
            }
        }
    }
    SetRotationCentre(centre);
    return true;
}

void C3DViewBase::PanDrag(CPoint point)
{
    m_bShowCentre = 0;
    CRect client;
    GetClientRect(&client);
    // m_ptLastPan isn't moved while the pointer is outside, so the first move back inside covers
    // the whole distance.
    if (!client.PtInRect(point) || client.Width() <= 0 || client.Height() <= 0)
        return;
    // The bars' own arithmetic: positions of a range of kScrollRange less the page.
    auto move = [&](int axis, double scroll, double page, int pixels, int extent) {
        // The page as a whole number of bar units, at least 1 so that a tiny page can still be
        // moved.
        const double pageUnits = std::max(1.0, std::floor(page * 5000000 + 0.5));
        const double span = kScrollRange - pageUnits;
        // Turns a scroll value of -1 to 1 into a bar position of 0 to span. The vertical bar
        // counts downwards, so there 1 becomes 0 and -1 becomes span; the sign is turned back on
        // return.
        const double position = axis == 0 ? std::floor(span * 0.5 * (scroll + 1) + 0.5)
                                          : std::floor((1 - scroll) * span * 0.5 + 0.5);
        // A drag across a quarter of the client area moves one page: 200 of 800 pixels * 4 = 1.
        const double moved =
            std::clamp(position + std::trunc(static_cast<double>(pixels) / extent * 4 * pageUnits),
                       0.0, span);
        // Dividing by span - 1 takes the last position slightly past 1, so the clamp is needed.
        const double value = std::clamp(2.0 * moved / (span - 1) - 1, -1.0, 1.0);
        return axis == 1 ? -value : value;
    };
    // Last minus current: a drag to the right lowers the scroll value, which makes the picture
    // follow the pointer.
    const double x = move(0, GetScrollX(), GetPageX(), m_ptLastPan.x - point.x, client.Width());
    SetScrollPosition(x, GetScrollY(), true);
    OnScrollPosChanged(0, x);
    const double y = move(1, GetScrollY(), GetPageY(), m_ptLastPan.y - point.y, client.Height());
    SetScrollPosition(GetScrollX(), y, true);
    OnScrollPosChanged(1, y);
    m_ptLastPan = point;
}

bool C3DViewBase::RotateDrag(UINT flags, CPoint point)
{
    // Ctrl with the middle button pans, whichever kind of rotation the press chose.
    if ((flags & (MK_CONTROL | MK_MBUTTON)) == (MK_CONTROL | MK_MBUTTON))
    {
        PanDrag(point);
        return true;
    }
    double axis[3] = {0, 0, 1};
    double angle = 0;
    if (m_nRotationKind == 1)
    {
        m_bShowCentre = 1;
        if (flags & MK_MBUTTON)
            return false;
        CRect client;
        GetClientRect(&client);
        const CPoint c = client.CenterPoint();
        // A point on the centre has no direction, so no angle can be measured; the view goes back
        // to the camera of the press.
        if (point == c || m_ptRotatePress == c)
        {
            std::memcpy(m_rotation, m_savedRotation, sizeof(m_rotation));
            return false;
        }
        // The difference between two directions seen from the client's centre. Passing x before y
        // measures from straight down, which suits a y that grows downwards. From a press right of
        // the centre (90 degrees) to a point below it (0) gives -90: the picture turns clockwise,
        // as the pointer did.
        angle = std::atan2(point.x - c.x, point.y - c.y) -
                std::atan2(m_ptRotatePress.x - c.x, m_ptRotatePress.y - c.y);
    }
    else
    {
        m_bShowCentre = 1;
        if (flags & MK_CONTROL)
            return false;
        const double dx = point.x - m_ptRotatePress.x;
        const double dy = m_ptRotatePress.y - point.y;
        // Back at the press there is no direction to take an axis from, and the division by length
        // below would fail.
        if (dx == 0 && dy == 0)
        {
            std::memcpy(m_rotation, m_savedRotation, sizeof(m_rotation));
            return false;
        }
        const double length = std::sqrt(dx * dx + dy * dy);
        // The axis lies in the screen at right angles to the drag. For 150 pixels to the right it
        // is (0, -1, 0) and the angle is -90 degrees, the same as +90 about y: the front of the
        // model goes with the pointer.
        axis[0] = dy / length;
        axis[1] = -dx / length;
        axis[2] = 0;
        angle = -kPi * length / kTumblePixels;
    }
    // Each move turns from the camera of the press, not from the last move.
    std::memcpy(m_rotation, m_savedRotation, sizeof(m_rotation));
    RotateCamera(axis, angle, true);
    return true;
}

// Hides the marker either way; a commit of zero also brings back the rotation saved at the press.
void C3DViewBase::RotateEndDrag(int commit)
{
    m_bShowCentre = 0;
    if (!commit)
        std::memcpy(m_rotation, m_savedRotation, sizeof(m_rotation));
    Repaint();
}

// Steps are 25 degrees with Ctrl, 1 with Shift and 5 with neither; Ctrl wins if both are down.
// They turn about the rotation centre set last. The return value tells the row handlers whether
// the view changed and belongs in the history.
bool C3DViewBase::RotateKey(UINT key)
{
    const double step = (ControlHeld() ? 25.0 : ShiftHeld() ? 1.0 : 5.0) * kPi / 180.0;
    const double zAxis[3] = {0, 0, 1};
    const double yAxis[3] = {0, 1, 0};
    const double xAxis[3] = {1, 0, 0};
    switch (key)
    {
    case VK_PRIOR:
        RotateCamera(zAxis, -step, true);
        return true;
    case VK_NEXT:
        RotateCamera(zAxis, step, true);
        return true;
    case VK_LEFT:
        RotateCamera(yAxis, -step, true);
        return true;
    case VK_RIGHT:
        RotateCamera(yAxis, step, true);
        return true;
    case VK_UP:
        RotateCamera(xAxis, -step, true);
        return true;
    case VK_DOWN:
        RotateCamera(xAxis, step, true);
        return true;
    default:
        return false;
    }
}

// Makes the part of the picture now under rect, in client pixels, the new zoomed region, then
// works out the matrix that shows it. A rect larger than the client zooms out. SetupProjection has
// to follow for it to be seen.
void C3DViewBase::ZoomToRect(const CRect& rect, const CRect& client)
{
    Identity(m_zoomMatrix);
    CWindowToViewport mapping;
    mapping.SetWindow(m_zoomBox[0], m_zoomBox[1], m_zoomBox[2], m_zoomBox[3]);
    mapping.SetViewport(client);
    const double x0 = mapping.DeviceToWindowX(rect.left);
    const double x1 = mapping.DeviceToWindowX(rect.right);
    const double y0 = mapping.DeviceToWindowY(rect.top);
    const double y1 = mapping.DeviceToWindowY(rect.bottom);
    // Device y grows downwards and window y upwards, so top and bottom change places; sorting
    // keeps the box in order.
    m_zoomBox[0] = std::min(x0, x1);
    m_zoomBox[2] = std::max(x0, x1);
    m_zoomBox[1] = std::min(y0, y1);
    m_zoomBox[3] = std::max(y0, y1);

    // Stays zero without a context, so the zoom box is updated but no matrix is made until a later
    // call with one.
    GLint viewport[4] = {0, 0, 0, 0};
    if (HasContext() && m_drawable.MakeCurrent())
        glGetIntegerv(GL_VIEWPORT, viewport);
    const double o = m_fullBox[2] - m_fullBox[0];
    const double r = m_zoomBox[2] - m_zoomBox[0];
    const double t = m_zoomBox[3] - m_zoomBox[1];
    // A zero viewport, client or zoom box has no shape to fit: the matrix stays the identity.
    if (viewport[2] == 0 || viewport[3] == 0 || client.Height() == 0 || r <= 0 || t <= 0)
        return;
    // v is the scale in x and v * u in y, which keeps shapes true in a client u times as wide as
    // high. The smaller of the two fits is used so the whole box shows. With o = 2, a 1 by 1 box
    // and an 800 by 400 client, u = 2; v = 2 would make y 4, above the limit of 2, so v becomes 1
    // and y 2.
    const double u = static_cast<double>(client.Width()) / client.Height();
    double v = o / r;
    if (v * u > o / t)
        v = o / t / u;
    const double cx = (m_zoomBox[0] + m_zoomBox[2]) / 2;
    const double cy = (m_zoomBox[1] + m_zoomBox[3]) / 2;
    // The matrix applies after the frustum, so the shift is multiplied by w and moves the picture
    // evenly at any depth. It brings the box's centre to the middle: with o = 2, v = 2 and cx =
    // 0.5 the centre scales to 1 and the shift is -1.
    m_zoomMatrix[0] = v;
    m_zoomMatrix[5] = v * u;
    m_zoomMatrix[12] = -2 * v * cx / o;
    m_zoomMatrix[13] = -2 * v * u * cy / o;
    // Tells SetupProjection that the aspect is already in the matrix.
    m_bZoomMatrix = 1;
    SetPageSize(m_dZoomFactor, m_dZoomFactor, true);
}

// Scales the distance from (cx, cy) to each side by f, which keeps that point at the same relative
// place. For a client 800 wide, cx = 200 and f = 0.5, the sides are 100 and 500: the point is
// still a quarter of the way across.
CRect C3DViewBase::ScaledRect(const CRect& client, int cx, int cy, double f)
{
    return CRect(cx - static_cast<int>(std::trunc((cx - client.left) * f)),
                 cy - static_cast<int>(std::trunc((cy - client.top) * f)),
                 cx + static_cast<int>(std::trunc((client.right - cx) * f)),
                 cy + static_cast<int>(std::trunc((client.bottom - cy) * f)));
}

// The common path of the zoom drag, key and wheel. f must be the factor rect was scaled by, so
// that m_dZoomFactor keeps step with the region; below 1 zooms in. The last call rebuilds the
// projection and repaints.
void C3DViewBase::ZoomStep(const CRect& rect, const CRect& client, double f)
{
    ZoomToRect(rect, client);
    m_dZoomFactor *= f;
    OnScrollPosChanged(0, GetScrollX());
}

// Keeps the state ZoomEndDrag puts back, and the client rectangle and centre that ZoomDrag scales
// about for the whole drag.
bool C3DViewBase::ZoomBeginDrag(UINT, CPoint press)
{
    std::memcpy(m_savedFullBox, m_fullBox, sizeof(m_fullBox));
    std::memcpy(m_savedZoomBox, m_zoomBox, sizeof(m_zoomBox));
    m_bSavedZoomMatrix = m_bZoomMatrix;
    std::memcpy(m_savedZoomMatrix, m_zoomMatrix, sizeof(m_zoomMatrix));
    GetClientRect(&m_rcSavedClient);
    m_ptSavedCentre = m_rcSavedClient.CenterPoint();
    m_ptLastZoom = press;
    return true;
}

bool C3DViewBase::ZoomDrag(UINT, CPoint point)
{
    // A fast upward move would give a factor of zero or less: an empty rectangle, and a
    // camera of infinities. It zooms in by the largest step instead.
    const double f = std::max(0.1, (point.y - m_ptLastZoom.y) * 0.025 + 1);
    // Ten pixels down give f = 1.25 and zoom out. The lower limit of 0.1 is reached 36 pixels up.
    ZoomStep(ScaledRect(m_rcSavedClient, m_ptSavedCentre.x, m_ptSavedCentre.y, f),
             m_rcSavedClient, f);
    // Each step starts from the region the last one left, so the factors multiply; RotateDrag
    // instead measures from the press.
    m_ptLastZoom = point;
    return true;
}

// The moves have already been applied, so a commit needs nothing more.
void C3DViewBase::ZoomEndDrag(int commit)
{
    if (commit)
        return;
    std::memcpy(m_fullBox, m_savedFullBox, sizeof(m_fullBox));
    std::memcpy(m_zoomBox, m_savedZoomBox, sizeof(m_zoomBox));
    m_bZoomMatrix = m_bSavedZoomMatrix;
    std::memcpy(m_zoomMatrix, m_savedZoomMatrix, sizeof(m_zoomMatrix));
    OnScrollPosChanged(0, GetScrollX());
}

bool C3DViewBase::ZoomKey(UINT key)
{
    if (key != VK_UP && key != VK_DOWN)
        return false;
    // Ctrl changes the region by 12.5 percent and Shift by 3. Up shrinks it, which zooms in: 0.875
    // with Ctrl.
    const double x = ControlHeld() ? 0.125 : ShiftHeld() ? 0.03 : 0.0;
    const double f = key == VK_UP ? 1 - x : 1 + x;
    CRect client;
    GetClientRect(&client);
    const CPoint c = client.CenterPoint();
    ZoomStep(ScaledRect(client, c.x, c.y, f), client, f);
    return true;
}

bool C3DViewBase::OnMouseWheel(UINT, short delta, CPoint screenPoint)
{
    // Wheel messages carry screen coordinates, while the rectangles here are in client pixels.
    CPoint point = screenPoint;
    ScreenToClient(&point);
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point))
        return false;
    // 120 is one notch of the wheel. A smaller movement counts as none and gives a factor of 1.
    const int n = std::abs(delta / 120);
    // The reverse option swaps which way of turning zooms out.
    const bool towardUser = m_nReverseWheel ? delta >= 0 : delta <= 0;
    // The factor is applied once per notch: two notches give 1.5625 out or 0.5625 in.
    const double f = std::pow(towardUser ? 1.25 : 0.75, n);
    // Scaling about the pointer, not the centre, keeps what is under it in place.
    ZoomStep(ScaledRect(client, point.x, point.y, f), client, f);
    return true;
}

// The arguments aren't needed, as SetupProjection reads the scroll position itself. The zoom code
// also calls this as its way to rebuild and repaint.
void C3DViewBase::OnScrollPosChanged(int, double)
{
    SetupProjection();
    Repaint();
}

// ---- Rows ----------------------------------------------------------------------------------

const TViewModeRow& C3DViewBase::ChooseModeRow() const
{
    // The preview goes by its own mode number and never looks at the shared mode state. A mode
    // without a row here falls to the base class.
    if (IsPreview())
    {
        if (GetPreviewMode() == 1)
            return kPreviewZoomRow;
        if (GetPreviewMode() == 2)
            return kPreviewRotateRow;
        return CProjView::ChooseModeRow();
    }
    // Without a mode state the view acts as in select mode.
    const int mode = GetModeState() ? GetModeState()->GetMode() : CViewModeState::kSelect;
    if (mode == CViewModeState::kZoom)
        return kZoomRow;
    if (mode == CViewModeState::kPanRotate)
        return kRotateRow;
    return CProjView::ChooseModeRow();
}

// ZoomEndDrag does nothing on a commit, so it is called only to undo.
void C3DViewBase::RowZoomEnd(int commit)
{
    if (commit)
        PushViewState();
    else
        ZoomEndDrag(0);
}

void C3DViewBase::RowZoomKey(UINT key, UINT, UINT)
{
    if (ZoomKey(key))
        PushViewState();
}

// RotateEndDrag runs in both cases, since it also hides the marker; the state is pushed after it
// and only if the turn is kept.
void C3DViewBase::RowRotateEnd(int commit)
{
    RotateEndDrag(commit);
    if (commit)
        PushViewState();
}

// A key that RotateKey doesn't know adds nothing to the history.
void C3DViewBase::RowRotateKey(UINT key, UINT, UINT)
{
    if (RotateKey(key))
        PushViewState();
}

void C3DViewBase::RowPreviewZoomEnd(int commit)
{
    if (!commit)
        ZoomEndDrag(0);
}

// ---- Pick names ----------------------------------------------------------------------------

std::size_t C3DViewBase::TPickTargetHash::operator()(const TPickTarget& target) const
{
    return std::hash<const void*>()(target.node) * 31 + std::hash<const void*>()(target.entry);
}

// Returns the GL selection name for a node and entry, the same one each time the pair is asked for
// until ResetPickNames. Zero means no object, which agrees with the 0 BeginFrame pushes. The
// pointers are stored but not owned, so the names must be reset before their targets go away.
unsigned int C3DViewBase::AddPickName(CNodeObj* node, const TDrawEntry* entry)
{
    if (!node && !entry)
        return 0;
    const TPickTarget target{node, entry};
    const auto found = m_pickNames.find(target);
    if (found != m_pickNames.end())
        return found->second;
    m_pickTargets.push_back(target);
    // Taken after the push, so a name is the target's index plus one: the first target gets 1.
    const auto name = static_cast<unsigned int>(m_pickTargets.size());
    m_pickNames.emplace(target, name);
    return name;
}

C3DViewBase::TPickTarget C3DViewBase::GetPickTarget(unsigned int name) const
{
    // Zero and names not handed out since the last reset give an empty target.
    if (name == 0 || name > m_pickTargets.size())
        return {};
    return m_pickTargets[name - 1];
}

// Both containers go together: a pair left in the map would return a name whose target is gone.
// Names given out earlier mean nothing after this.
void C3DViewBase::ResetPickNames()
{
    m_pickTargets.clear();
    m_pickNames.clear();
}
