// C3DView: the frame, the markers and gadgets, picking by GL selection, the update hints, the
// camera states and the window messages. The editing modes' handlers live in
// C3DViewModes.cpp, the off-screen pictures in C3DViewPicture.cpp.
#include "views/model3d/C3DView.h"

#include "common/gl/TSelectBuffer.h"
#include "views/model3d/C3DDrawList.h"
#include "views/model3d/CSolvElem3DDrawContainer.h"

#include "common/gl/TGLAxesTriadSW.h"
#include "common/gl/TGLDirVector.h"
#include "views/base/CViewUndoQueue.h"
#include "views/base/IProjViewHost.h"
#include "views/base/TViewModeRow.h"
#include "views/CViewUndoState.h"
#include "views/IFontLookupTable.h"

#include "document/CGlobalSettings.h"
#include "document/CRefPoints.h"
#include "document/CSorvikDoc.h"
#include "document/CViewModeState.h"

#include "common/looks/IColorLookupTable.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CommandIds.h"
#include "foundation/UpdateHints.h"

#include "platform/gl/CGLOutlineFont.h"
#include "platform/window/CCmdUI.h"
#include "platform/window/CPaintDC.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// The picture camera of the project pictures.
constexpr double kPictureZoomMatrix[16] = {1.0263992496221, 0, 0, 0, 0, 1.3935055505818, 0, 0,
                                           0, 0, 1, 0, 0.06841746583899, 0.25638916553962, 0, 1};
constexpr double kPictureZoomFactor = 0.72419643402098;
constexpr double kPictureZoomBox[4] = {-1.0405633496465, -0.90160327313736, 0.90724784719622,
                                       0.53362602979939};
constexpr double kPictureAngle = 0.60443705101039;
// The axis is about 1.27 long rather than 1. RotationMatrix divides by the length, so just the
// direction counts here.
constexpr double kPictureAxis[3] = {-0.76509576250353, -0.22200073325329, 0.98342975236603};
constexpr double kPictureScroll[2] = {0.0500021000042, 0.18134236268473};

// The buffer is built on first use and then shared by every view, so a size it has grown to for
// one view serves the next one too.
TSelectBuffer& PickBuffer()
{
    static TSelectBuffer buffer(C3DView::kPickBufferStart, C3DView::kMaxSelectEntries);
    return buffer;
}

// Kept apart from the point buffer and started larger, 1024 entries against 64, because a band can
// meet many more objects than a 3 x 3 pixel pick.
TSelectBuffer& RectBuffer()
{
    static TSelectBuffer buffer(C3DView::kRectBufferStart, C3DView::kMaxSelectEntries);
    return buffer;
}

void SetColor(COLORREF color)
{
    // A COLORREF keeps red in its lowest byte, then green, then blue: 0x0000FF gives (255, 0, 0),
    // pure red.
    glColor3ub(static_cast<GLubyte>(color & 0xFF), static_cast<GLubyte>((color >> 8) & 0xFF),
               static_cast<GLubyte>((color >> 16) & 0xFF));
}

COLORREF AppColor(int id)
{
    return TRegistry<const IColorLookupTable>::Get().GetColor(id);
}

/// As glRotated, radians about a normalised axis, column-major.
void RotationMatrix(double angle, const double axis[3], double m[16])
{
    // The axis may have any length but zero, since the components are divided by it.
    const double length =
        std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    const double x = axis[0] / length, y = axis[1] / length, z = axis[2] / length;
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    // Each written row is one column of the matrix. A quarter turn about z has c = 0 and s = 1, so
    // the first column is (0, 1, 0, 0) and the x axis turns onto the y axis.
    const double r[16] = {x * x * t + c,     y * x * t + z * s, x * z * t - y * s, 0,
                          x * y * t - z * s, y * y * t + c,     y * z * t + x * s, 0,
                          x * z * t + y * s, y * z * t - x * s, z * z * t + c,     0,
                          0,                 0,                 0,                 1};
    std::memcpy(m, r, sizeof(r));
}

using V = CProjView;
using C = C3DView;

// Columns: cursor, left down, double click, begin drag, drag, end drag, hover, key down, key up.
constexpr TViewModeRow kSelectRow = {
    &V::MeasureCursor,
    static_cast<TViewModeRow::TPointEntry>(&C::SelectAtPoint),
    static_cast<TViewModeRow::TPointEntry>(&C::OpenAtPoint),
    static_cast<TViewModeRow::TBeginDrag>(&C::BeginMoveObject),
    static_cast<TViewModeRow::TDrag>(&C::MoveObject),
    static_cast<TViewModeRow::TEndDrag>(&C::EndMoveObject),
    static_cast<TViewModeRow::TPointEntry>(&C::HoverEntry),
    &V::NavigationKey,
    &V::StockNothing,
};
// This row and the three after it differ only in the cursor resource and the left down entry. They
// share HoverEntry with the select row.
constexpr TViewModeRow kPaintRow = {
    &V::ResourceCursor<307>,
    static_cast<TViewModeRow::TPointEntry>(&C::PaintAtHover),
    &V::StockNothing,
    &V::StockRefuse,
    &V::StockNothing,
    &V::StockNothing,
    static_cast<TViewModeRow::TPointEntry>(&C::HoverEntry),
    &V::StockNothing,
    &V::StockNothing,
};
constexpr TViewModeRow kRotateTextureRow = {
    &V::ResourceCursor<305>,
    static_cast<TViewModeRow::TPointEntry>(&C::RotateTextureAtHover),
    &V::StockNothing,
    &V::StockRefuse,
    &V::StockNothing,
    &V::StockNothing,
    static_cast<TViewModeRow::TPointEntry>(&C::HoverEntry),
    &V::StockNothing,
    &V::StockNothing,
};
constexpr TViewModeRow kPickPaintRow = {
    &V::ResourceCursor<306>,
    static_cast<TViewModeRow::TPointEntry>(&C::PickPaintAtHover),
    &V::StockNothing,
    &V::StockRefuse,
    &V::StockNothing,
    &V::StockNothing,
    static_cast<TViewModeRow::TPointEntry>(&C::HoverEntry),
    &V::StockNothing,
    &V::StockNothing,
};
constexpr TViewModeRow kMateRow = {
    &V::ResourceCursor<1786>,
    static_cast<TViewModeRow::TPointEntry>(&C::MateAtHover),
    &V::StockNothing,
    &V::StockRefuse,
    &V::StockNothing,
    &V::StockNothing,
    static_cast<TViewModeRow::TPointEntry>(&C::HoverEntry),
    &V::StockNothing,
    &V::StockNothing,
};

// The whole window; the axes triad at the bottom-left and the gravity arrow at the top-left,
// 17 mm squares.
constexpr C3DViewBase::TLayoutEntry kLayout[] = {
    {0, 0, 0, 0, 0, 0},
    {2, 1, 0, 0, 17, 17},
    {2, 2, 0, 0, 17, 17},
};
} // namespace

C3DView::C3DView()
    : C3DViewBase(static_cast<int>(std::size(kLayout)), kLayout, false),
      m_pDrawList(std::make_unique<C3DDrawList>(*this)),
      m_pAxes(std::make_unique<TGLAxesTriadSW>()), m_pGravity(std::make_unique<TGLDirVector>()),
      m_pSolarNode(new CNodeObj)
{
    // GLU may return null here, so the code that draws spheres or deletes the quadric tests the
    // pointer first.
    m_pQuadric = gluNewQuadric();
}

C3DView::~C3DView()
{
    // The window and its context go first, while the lists' owners still exist.
    if (GetSafeHwnd())
        DestroyWindow();
    // The quadric is GLU's own memory and not an object of the GL context, so it can be freed
    // after the window has gone.
    if (m_pQuadric)
        gluDeleteQuadric(m_pQuadric);
}

CNodeObj* C3DView::GetSolarMarkerNode() const
{
    return m_pSolarNode.Get();
}

// ---- GL resources ----------------------------------------------------------------------------

void C3DView::OnGLCreate()
{
    m_pDrawList->OnGLCreate();
    m_pAxes->OnGLCreate();
    m_pGravity->OnGLCreate();
}

void C3DView::OnGLDestroy()
{
    m_pDrawList->OnGLDestroy();
    m_pAxes->OnGLDestroy();
    m_pGravity->OnGLDestroy();
}

void C3DView::OnContextCreated()
{
    OnGLCreate();
}

void C3DView::OnContextDestroying()
{
    OnGLDestroy();
}

// ---- Frame ---------------------------------------------------------------------------------

void C3DView::DrawFrame()
{
    CSorvikDoc* doc = GetDocument();
    if (!doc || !doc->IsInitialized())
        return;
    // Pick names last for one frame. Whoever reads hits must turn names into nodes before the next
    // DrawFrame, which hands them out afresh.
    ResetPickNames();
    BeginFrame();
    const double zoom = GetZoomScale();
    // Null when the document has no solver drawing or one of another type; grid mode then shows
    // the boxes alone.
    auto* cells = dynamic_cast<CSolvElem3DDrawContainer*>(doc->GetSolverElementDrawing());
    if (doc->GetMode() == kModeGrid && doc->IsShowGridCells())
    {
        glPushAttrib(GL_LINE_BIT | GL_VIEWPORT_BIT);
        glLineWidth(1);
        // The near end moves back by 0.0002 at zoom scale 1, so the boxes lie slightly behind what
        // is drawn at the same place with the earlier range. That range lives in the viewport
        // attributes and returns with glPopAttrib, before the cells are drawn.
        glDepthRange(2 * zoom * 1e-4, 1);
        // The boxes load their names over this one, as the model's draw does: the object
        // stays the second name of a hit.
        glPushName(0);
        m_pDrawList->DrawModelBox();
        m_pDrawList->DrawGridBoxes();
        glPopName();
        glPopAttrib();
        if (cells)
            cells->Draw3D(zoom);
    }
    else
    {
        // While a distance is measured, the ordinary hover and highlight are held back and the
        // measure hover is passed instead. Otherwise a highlight wins over the hover object.
        const bool measuring = IsDistanceMeasureActive();
        m_pDrawList->Draw(0, m_bFacePick, measuring ? nullptr : m_pHighlight ? m_pHighlight
                                                                              : m_pHoverObject,
                          m_nHoverFace, measuring ? m_measureHover.node : nullptr,
                          m_nMeasureHoverFace);
    }
    // Drawn ahead of the picking test below, so a selection pass can hit the marker as well.
    DrawSolarMarker();
    // A selection pass started elsewhere counts as picking too: the gadgets' lists are not
    // meant for selection (llvmpipe fails on them).
    GLint renderMode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &renderMode);
    if (!m_bPicking && renderMode != GL_SELECT)
    {
        DrawReferenceLines();
        if (IsDistanceMeasureActive())
        {
            // The markers are set back by a small step that grows with the zoom scale. The full
            // range is restored straight after, as no attribute push guards it here.
            glDepthRange(zoom * 1e-4, 1);
            DrawMeasureMarkers();
            glDepthRange(0, 1);
        }
        if (!m_bPicture)
            DrawGadgets();
    }
    DrawRotationCentre();
}

void C3DView::DrawSolarMarker()
{
    // DrawFrame has already returned if there is no document, so the drawing helpers use it
    // without a test.
    CSorvikDoc* doc = GetDocument();
    const CGlobalSettings* settings = doc->GetGlobalSettingsObject();
    CPackageObj* package = doc->GetPackageRoot();
    if (!settings || !package || doc->GetMode() != kModePackage || settings->nRadiationModel == 0 ||
        !settings->bSolarEnabled || !m_pQuadric)
        return;
    TPoint3D sun;
    settings->GetSolarVector(sun);
    // A zero vector has no direction, and dividing by its length would put the marker at an
    // undefined place.
    const double length = std::sqrt(sun.x * sun.x + sun.y * sun.y + sun.z * sun.z);
    if (length == 0)
        return;
    const double largest = doc->GetLargestModelDimension();
    const TPoint3D size = package->GetSize();
    const TPoint3D centre{size.x / 2, size.y / 2, size.z / 2};
    // The marker sits at 0.9 of the largest dimension from the package centre, along the sun's
    // direction. With size 10 x 10 x 4, a largest dimension of 10 and a sun vector of (0, 0, 5),
    // it lands at (5, 5, 11).
    const TPoint3D at{sun.x / length * 0.9 * largest + centre.x,
                      sun.y / length * 0.9 * largest + centre.y,
                      sun.z / length * 0.9 * largest + centre.z};
    // This comes to about 4.6 % of the largest dimension at zoom scale 1 and follows the zoom
    // scale in proportion.
    const double radius = 2 * (GetZoomScale() * largest / 100 / 1.3 * 3);
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glColor3ub(250, 159, 69);
    // The name leads a hit back to the marker's own node, which GetToolTipText compares against.
    // GL ignores the name calls outside selection mode, so one code path serves both painting and
    // picking.
    glPushName(AddPickName(m_pSolarNode.Get()));
    glPushMatrix();
    glTranslated(at.x, at.y, at.z);
    gluSphere(m_pQuadric, radius, 24, 24);
    glPopMatrix();
    glPopName();
    glPopAttrib();
}

void C3DView::DrawReferenceLines()
{
    CSorvikDoc* doc = GetDocument();
    if (!TRegistry<IProjViewHost>::Get().IsShowReferencePoint() || !doc->GetRefPoints())
        return;
    const TPoint3D p = doc->GetRefPoints()->m_refPoint;
    // One line per axis runs through the reference point and spans the model box on that axis.
    // With a box from 0 to 10 and the point at (3, 4, 5), the x line goes from (0, 4, 5) to (10,
    // 4, 5).
    const TBox3D& box = m_pDrawList->GetModelBox();
    if (box.IsEmpty())
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    // The lines carry no normals, so lighting would shade them arbitrarily instead of showing the
    // plain colour.
    glDisable(GL_LIGHTING);
    SetColor(AppColor(14));
    glBegin(GL_LINES);
    glVertex3d(box.min.x, p.y, p.z);
    glVertex3d(box.max.x, p.y, p.z);
    glVertex3d(p.x, box.min.y, p.z);
    glVertex3d(p.x, box.max.y, p.z);
    glVertex3d(p.x, p.y, box.min.z);
    glVertex3d(p.x, p.y, box.max.z);
    glEnd();
    glPopAttrib();
}

void C3DView::DrawMeasureMarkers()
{
    CSorvikDoc* doc = GetDocument();
    const CRefPoints* points = doc->GetRefPoints();
    if (!points || !m_pQuadric)
        return;
    const double largest = doc->GetLargestModelDimension();
    // The marker size depends on the mode: by default it follows the zoom scale and the largest
    // dimension, in grid mode it is one model unit, and in component mode it follows the shown
    // root's own box.
    double r = GetZoomScale() * largest / 100 / 1.3;
    if (doc->GetMode() == kModeGrid)
        r = 1;
    else if (doc->GetMode() == kModeComponents && doc->GetShownRoot())
    {
        TBox3D box;
        CTransform identity;
        identity.SetIdentity();
        // The identity transform gives the box in the root's own coordinates. Just its upper
        // corner is used for the size.
        doc->GetShownRoot()->GetBoundingBox(box, identity);
        const double m =
            std::max({std::abs(box.max.x), std::abs(box.max.y), std::abs(box.max.z)});
        r = GetZoomScale() * m / 100;
    }
    r *= 1.01;
    const TPoint3D& a = points->m_measureStart;
    const TPoint3D& b = points->m_measureEnd;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_LINE_STIPPLE);
    // Each pattern bit covers two pixels, which gives two pixels drawn and two left out in turn.
    glLineStipple(2, 0xAAAA);
    glColor3ub(0, 0, 0);
    glBegin(GL_LINES);
    glVertex3d(a.x, a.y, a.z);
    glVertex3d(b.x, b.y, b.z);
    glEnd();
    glDisable(GL_LINE_STIPPLE);
    glEnable(GL_LIGHTING);
    glColor3ub(255, 0, 0);
    glPushMatrix();
    glTranslated(a.x, a.y, a.z);
    // The red start sphere is a little larger than the blue end sphere, so it encloses the blue
    // one when both points coincide. With r = 1.01 the radii are 2.121 and 2.02.
    gluSphere(m_pQuadric, 2.1 * r, 8, 8);
    glPopMatrix();
    glColor3ub(0, 0, 255);
    glPushMatrix();
    glTranslated(b.x, b.y, b.z);
    gluSphere(m_pQuadric, 2 * r, 8, 8);
    glPopMatrix();
    glPopAttrib();
}

void C3DView::DrawGadgets()
{
    glPushAttrib(GL_LIGHTING_BIT | GL_VIEWPORT_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT);
    // glPushAttrib does not save matrices, so the projection and model view are pushed on their
    // own stacks and popped again in their own matrix modes at the end.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const GLfloat light[4] = {0, 0, 1, 0};
    // GL transforms a light position by the model view current at this call. Set under the
    // identity and before ApplyRotation, the light stays fixed to the viewer; set later, it would
    // turn with the model. The last component 0 makes it directional.
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    ApplyRotation(true);
    // The number is an index into kLayout: 1 is the square for the axes, 2 the one for gravity.
    SetupGadgetViewport(1);
    m_pAxes->extraColor[0] = AppColor(9);
    m_pAxes->extraColor[1] = AppColor(2);
    m_pAxes->Draw();
    const CGlobalSettings* settings = GetDocument()->GetGlobalSettingsObject();
    if (settings &&
        (settings->fGVector0 != 0 || settings->fGVector1 != 0 || settings->fGVector2 != 0))
    {
        // With all three gravity components zero there is no direction to point in, so the arrow
        // is left out.
        SetupGadgetViewport(2);
        m_pGravity->SetDirection(settings->fGVector0, settings->fGVector1, settings->fGVector2);
        m_pGravity->arrowColor = AppColor(1);
        m_pGravity->cubeColor = AppColor(11);
        m_pGravity->labelColor = AppColor(2);
        m_pGravity->Draw();
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

void C3DView::OnPaint()
{
    // Constructed before the early return, because this validates the window's update region.
    // Without it Windows would go on sending WM_PAINT.
    CPaintDC paint(this);
    if (!HasContext() || !MakeCurrent())
        return;
    if (!m_bOffscreen)
        DrawFrame();
    // The band is drawn after the frame so that it lies on top of the model.
    CSorvikDoc* doc = GetDocument();
    if (doc && doc->GetMode() == kModePackage &&
        doc->GetViewModeState().GetMode() == CViewModeState::kSelect &&
        !IsDistanceMeasureActive())
        DrawRubberBand();
    glFinish();
    SwapBuffers();
}

// ---- Picking -------------------------------------------------------------------------------

CNodeObj* C3DView::GetPickNode(unsigned int name) const
{
    return GetPickTarget(name).node;
}

int C3DView::GetPickBufferSize()
{
    return PickBuffer().GetSize();
}

int C3DView::GetRectBufferSize()
{
    return RectBuffer().GetSize();
}

void C3DView::ResetSelectBuffers()
{
    PickBuffer().Reset();
    RectBuffer().Reset();
}

// The context must be current and the projection set up before the call, since both viewport and
// projection are read back from GL. The names in the returned hits hold until the next frame is
// drawn.
std::vector<THitRecord> C3DView::SelectPass(TSelectBuffer& buffer, double x, double y,
                                            double width, double height)
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    double projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // Tells DrawFrame to leave out the reference lines, measure markers and gadgets.
    m_bPicking = 1;
    // Only what can meet the rectangle is drawn: its window region, y upwards.
    const int frame[4] = {viewport[0], viewport[1], viewport[2], viewport[3]};
    // The given point is the centre: (100, 50) with a size of 3 x 3 covers 98.5 to 101.5 and 48.5
    // to 51.5.
    const double region[4] = {x - width / 2, y - height / 2, x + width / 2, y + height / 2};
    m_pDrawList->SetPickRegion(projection, frame, region);
    // The callback does a whole pass from the start, so it can be run again with a larger buffer.
    // It reloads the saved projection each time, which keeps pick matrices from piling up.
    const std::vector<THitRecord> hits = buffer.Run([&](std::uint32_t* data, int size) {
        // GL requires the selection buffer to be given before selection mode is entered.
        glSelectBuffer(size, data);
        glRenderMode(GL_SELECT);
        glInitNames();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The pick matrix has to stand to the left of the projection, hence identity, pick matrix,
        // then the saved projection. It stretches the rectangle to fill the clip volume, so what
        // lies outside makes no hit.
        gluPickMatrix(x, y, width, height, viewport);
        glMultMatrixd(projection);
        glMatrixMode(GL_MODELVIEW);
        DrawFrame();
        glFlush();
        // Leaving selection mode returns the number of hit records, or a negative number when the
        // buffer overflowed.
        return static_cast<int>(glRenderMode(GL_RENDER));
    });
    // A region left in place would limit later frames to what meets the old rectangle.
    m_pDrawList->ClearPickRegion();
    m_bPicking = 0;
    glMatrixMode(GL_PROJECTION);
    // Callers may run several passes in a row, and each one reads the projection from GL, so it
    // must be put back without the pick matrix.
    glLoadMatrixd(projection);
    glMatrixMode(GL_MODELVIEW);
    return hits;
}

C3DView::TPick C3DView::PickObject(int x, int y)
{
    TPick pick;
    if (m_bOffscreen || !HasContext() || !MakeCurrent())
        return pick;
    SetupProjection();
    const int* viewport = GetFrameViewport();
    // Client y runs down and GL window y runs up: with a viewport 600 high, client y 100 becomes
    // 500.
    const std::vector<THitRecord> hits =
        SelectPass(PickBuffer(), x, viewport[3] - y, 3, 3);
    const bool measuring = IsDistanceMeasureActive();
    const THitRecord* chosen = hits.empty() ? nullptr : &hits.front();
    for (std::size_t i = 1; i < hits.size(); ++i)
    {
        const THitRecord& hit = hits[i];
        // A later hit must be strictly nearer to replace the choice, so at equal depth the earlier
        // record stays. While measuring it must also carry a third name, the one that becomes the
        // face.
        const bool enough = measuring ? hit.names.size() > 2 : !hit.names.empty();
        if (hit.minDepth < chosen->minDepth && enough)
            chosen = &hit;
    }
    if (!chosen || chosen->names.empty())
        return pick;
    // The second name gives the object, the third the face and the fourth the detail. Names {0, 7,
    // 4} give the node behind name 7 and face 4, which is axis 2, side 0.
    const std::size_t n = chosen->names.size();
    if (n > 1)
        pick.node = GetPickNode(chosen->names[1]);
    // Without face picking or measuring the face stays -1, even if the hit carries one.
    if (n > 2 && (m_bFacePick || measuring))
        pick.face = static_cast<int>(chosen->names[2]);
    if (n > 3)
        pick.detail = GetPickTarget(chosen->names[3]);
    return pick;
}

std::vector<CRect> C3DView::SplitPickRect(const CRect& rect)
{
    std::vector<CRect> regions;
    // The rectangle must be normalised already: a zero or negative side yields no regions at all.
    const int width = rect.Width();
    const int height = rect.Height();
    if (width <= 0 || height <= 0)
        return regions;
    // The halves are whole numbers, so a side of 41 still counts as small while 42 is tiled. A
    // band of 100 x 30 becomes three tiles 40, 40 and 20 wide.
    if (width / 2 <= kRectTile / 2 && height / 2 <= kRectTile / 2)
    {
        regions.push_back(rect);
        return regions;
    }
    for (int top = rect.top; top < rect.bottom; top += kRectTile)
        for (int left = rect.left; left < rect.right; left += kRectTile)
            regions.emplace_back(left, top, std::min(left + kRectTile, rect.right),
                                 std::min(top + kRectTile, rect.bottom));
    return regions;
}

std::vector<CNodeObj*> C3DView::PickObjectsInRect(const CRect& rect)
{
    std::vector<CNodeObj*> nodes;
    if (m_bOffscreen || !HasContext() || !MakeCurrent())
        return nodes;
    SetupProjection();
    const int* viewport = GetFrameViewport();
    CRect normal = rect;
    // A band dragged up or to the left has negative sides, which SplitPickRect would turn away.
    normal.NormalizeRect();
    for (const CRect& region : SplitPickRect(normal))
    {
        // Divided as doubles, so a region with an odd side keeps its half pixel: 10 to 51 has its
        // centre at 30.5.
        const double cx = (region.left + region.right) / 2.0;
        const double cy = viewport[3] - (region.top + region.bottom) / 2.0;
        // Names are resolved inside the loop because the next region's pass draws a new frame and
        // resets them. An object that crosses tiles is added once for each hit.
        for (const THitRecord& hit :
             SelectPass(RectBuffer(), cx, cy, region.Width(), region.Height()))
            if (hit.names.size() > 1)
                if (CNodeObj* node = GetPickNode(hit.names[1]))
                    nodes.push_back(node);
    }
    const CNodeObj* enclosure = GetDocument() ? GetDocument()->GetPackageRoot() : nullptr;
    // The list holds no null nodes, so nothing is removed when there is no document or package
    // root.
    std::erase_if(nodes, [&](const CNodeObj* node) { return node == enclosure; });
    return nodes;
}

// ---- Operations ----------------------------------------------------------------------------

std::vector<CMenuItemInfo> C3DView::GetContextMenu(CPoint)
{
    return TRegistry<IProjViewHost>::Get().GetShortcutPopup(0);
}

CString C3DView::GetToolTipText(CPoint point)
{
    const TPick pick = PickObject(point.x, point.y);
    if (pick.node == m_pSolarNode.Get())
        return CString();
    return GetToolTipObjectText(pick.node);
}

bool C3DView::OnMouseWheel(UINT flags, short delta, CPoint screenPoint)
{
    // The base handler runs first, so the state pushed next is the camera after the wheel turn.
    const bool used = C3DViewBase::OnMouseWheel(flags, delta, screenPoint);
    PushViewState();
    return used;
}

void C3DView::OnRubberBandDone()
{
    CRect band = GetRubberBand();
    band.NormalizeRect();
    if (band.Width() == 0 || band.Height() == 0 || !GetDocument())
        return;
    // Objects already selected are left out, and so are the repeats PickObjectsInRect can return.
    // If nothing new remains, the selection is not touched.
    std::vector<CNodeObj*> nodes;
    for (CNodeObj* node : PickObjectsInRect(band))
        if (!(node->GetFlags() & NODE_SELECTED) &&
            std::find(nodes.begin(), nodes.end(), node) == nodes.end())
            nodes.push_back(node);
    if (!nodes.empty())
        GetDocument()->GetSelection().SelectNodes(nodes);
}

bool C3DView::IsDistanceMeasureActive() const
{
    return GetDocument() && GetDocument()->GetWindows().IsMeasureActive();
}

const TViewModeRow& C3DView::ChooseModeRow() const
{
    // A preview, or a view without a mode state, does not get the editing rows.
    if (IsPreview() || !GetModeState())
        return C3DViewBase::ChooseModeRow();
    switch (GetModeState()->GetMode())
    {
    case CViewModeState::kSelect:
        return kSelectRow;
    case 3:
        return kPaintRow;
    case 4:
        return kRotateTextureRow;
    case 5:
        return kPickPaintRow;
    case 6:
        return kMateRow;
    default:
        return C3DViewBase::ChooseModeRow();
    }
}

void C3DView::SaveViewState(CViewUndoState& state)
{
    // The kind marks which sort of view the state belongs to; RestoreViewState ignores a state of
    // another kind.
    state.m_nViewKind = GetViewKind();
    // The byte counts come from the state's arrays, so the arrays behind the getters must be at
    // least as long.
    std::memcpy(state.m_zoomMatrix, GetZoomMatrix(), sizeof(state.m_zoomMatrix));
    state.m_dZoomFactor = GetZoomScale();
    std::memcpy(state.m_fullBox, GetWindowBox(0), sizeof(state.m_fullBox));
    std::memcpy(state.m_zoomBox, GetWindowBox(1), sizeof(state.m_zoomBox));
    state.m_bZoomMatrix = GetZoomMatrixFlag();
    std::memcpy(state.m_rotation, GetRotationMatrix(), sizeof(state.m_rotation));
    state.m_scroll3D[0] = GetScrollX();
    state.m_scroll3D[1] = GetScrollY();
    std::memcpy(state.m_lookAt, GetCentre(), sizeof(state.m_lookAt));
    state.m_dModelSize = GetModelSize();
}

void C3DView::RestoreViewState(const CViewUndoState& state)
{
    if (state.m_nViewKind != GetViewKind())
        return;
    SetZoomMatrix(state.m_zoomMatrix);
    SetZoomScale(state.m_dZoomFactor);
    SetWindowBox(0, state.m_fullBox);
    SetWindowBox(1, state.m_zoomBox);
    SetZoomMatrixFlag(state.m_bZoomMatrix);
    SetRotationMatrix(state.m_rotation);
    SetCentre(state.m_lookAt);
    SetModelSize(state.m_dModelSize);
    // The page size is not taken from a field of its own: the zoom factor serves for both
    // directions.
    SetPageSize(state.m_dZoomFactor, state.m_dZoomFactor, false);
    SetScrollPosition(state.m_scroll3D[0], state.m_scroll3D[1], true);
    // SetupProjection works on the current GL context, which may belong to another view at this
    // moment.
    if (HasContext())
        (void)MakeCurrent();
    SetupProjection();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void C3DView::SetPictureCamera()
{
    // Gives the parts of the camera not set below, such as the centre and model size, their reset
    // values instead of those of the last view.
    ResetCamera();
    SetZoomMatrix(kPictureZoomMatrix);
    SetZoomScale(kPictureZoomFactor);
    SetWindowBox(1, kPictureZoomBox);
    const double full[4] = {-1, -1, 1, 1};
    SetWindowBox(0, full);
    SetZoomMatrixFlag(1);
    double rotation[16];
    RotationMatrix(kPictureAngle, kPictureAxis, rotation);
    SetRotationMatrix(rotation);
    SetScrollPosition(kPictureScroll[0], kPictureScroll[1], true);
    SetupProjection();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void C3DView::ClearHover()
{
    m_pHoverObject = nullptr;
    m_nHoverFace = -1;
    m_measureHover = {};
    m_nMeasureHoverFace = -1;
    m_pHighlight = nullptr;
}

// ---- Update hints ----------------------------------------------------------------------------

void C3DView::OnUpdate(const void* sender, std::uint64_t hint, CObject* object)
{
    CSorvikDoc* doc = GetDocument();
    // During a drag, a view without a manipulator of its own skips the update if the option asks
    // for redrawing after the drag.
    if (doc && doc->IsManipulating() && !m_pManipulator &&
        TRegistry<IProjViewHost>::Get().IsRedrawAfterDragOnly())
        return;
    if (HasContext())
        (void)MakeCurrent();
    // Done ahead of the window and sender tests, so a view that sent the hint itself also switches
    // its mode row.
    if (hint & (kHintViewMode | kHintProjectLoaded | kHintModeChanged))
    {
        SelectModeRow();
        UpdateHover();
    }
    if (!GetSafeHwnd() || sender == this)
        return;
    if (hint & kHintProjectLoaded)
    {
        ResetCamera();
        GetUndoQueue().Clear();
    }
    if (hint & 0x1fcc0)
    {
        if (doc)
            doc->RefreshSolverElementDrawing();
        // The refresh must come before the model box is read further down, or the camera would be
        // fitted to the old model.
        m_pDrawList->Refresh();
        // The hover and highlight are plain node pointers that own nothing, so they are dropped
        // whenever the model's content may have changed, then evaluated anew.
        ClearHover();
        UpdateHover();
    }
    if (hint & (kHintViewOptions | kHintProjectLoaded))
    {
        SetReverseWheel(TRegistry<IProjViewHost>::Get().GetProfileViewOption());
        UpdateScrollBarsAndFrame();
        if (HasContext() && MakeCurrent())
        {
            m_pAxes->OnGLCreate();
            m_pGravity->OnGLCreate();
        }
    }
    if (hint & kHintResetViews)
    {
        ResetCamera();
        // Earlier cameras are dropped here, and the fitted one pushed further down becomes the new
        // start of the queue.
        GetUndoQueue().Clear();
        SetupProjection();
    }
    if (hint & kHintPicture)
        SetPictureCamera();
    else
    {
        const TBox3D& box = m_pDrawList->GetModelBox();
        // The largest side of the box: 10 x 4 x 2 gives 10. An empty box gives 0, and the camera
        // then keeps its size and centre.
        const double s =
            box.IsEmpty() ? 0.0
                          : std::max({std::abs(box.max.x - box.min.x),
                                      std::abs(box.max.y - box.min.y),
                                      std::abs(box.max.z - box.min.z)});
        if (s > 0)
        {
            SetModelSize(s);
            const double centre[3] = {(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2,
                                      (box.min.z + box.max.z) / 2};
            SetCentre(centre);
            TGLDeviceMetrics metrics = GetMetrics();
            UpdateProjection(metrics);
            // Pushed after the size, centre and projection are set, so the recorded state is the
            // fitted camera.
            if (hint & (kHintProjectLoaded | kHintResetViews))
                PushViewState();
        }
    }
    C3DViewBase::OnUpdate(sender, hint, object);
    Invalidate(FALSE);
}

void C3DView::OnIdle()
{
    if (!m_bHoverPending)
        return;
    // Cleared before the evaluation, so a request made while it runs is kept for the next idle
    // pass. However many pointer moves arrive between two passes, they cost one evaluation.
    m_bHoverPending = false;
    UpdateHover();
}

// ---- Window messages -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(C3DView, CProjView)
ON_WM_PAINT()
ON_COMMAND(ID_VIEW_SOLVER_GRID_CELLS, OnShowGridCells)
ON_UPDATE_COMMAND_UI(ID_VIEW_SOLVER_GRID_CELLS, OnUpdateShowGridCells)
END_MESSAGE_MAP()

LRESULT C3DView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_MOUSELEAVE:
    {
        const LRESULT result = C3DViewBase::WindowProc(message, wParam, lParam);
        // The band goes on following the pointer outside the window.
        if (!GetRubberBand().IsRectEmpty() && !IsDragging())
            SetCapture();
        return result;
    }
    default:
        break;
    }
    return C3DViewBase::WindowProc(message, wParam, lParam);
}

void C3DView::OnUpdateShowGridCells(CCmdUI* ui)
{
    CSorvikDoc* doc = GetDocument();
    bool enabled = false;
    int check = 0;
    // The rule fills both values. Without a document the command stays disabled and unchecked.
    if (doc)
        doc->EvaluateCommandRule(ID_VIEW_SOLVER_GRID_CELLS, enabled, check);
    ui->Enable(enabled ? TRUE : FALSE);
    ui->SetCheck(check > 0 ? 1 : 0);
}

void C3DView::OnShowGridCells()
{
    CSorvikDoc* doc = GetDocument();
    if (!doc)
        return;
    // The setting belongs to the document, and DrawFrame reads it at the next paint; it has an
    // effect there in grid mode alone.
    doc->SetShowGridCells(!doc->IsShowGridCells());
    Invalidate(FALSE);
}
