// The import window's 3-D preview.
#include "exchange/model/dialog/C3DViewStl.h"

#include "views/base/TViewModeRow.h"

#include "common/gl/GLPrimitives.h"
#include "common/gl/TGLAxesTriadSW.h"
#include "common/looks/IColorLookupTable.h"

#include "platform/window/CPaintDC.h"
#include "platform/window/IWindowHost.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <utility>

namespace
{
// The whole window, and the axes triad in a 17 mm square at the bottom left.
constexpr C3DViewBase::TLayoutEntry kLayout[] = {
    {0, 0, 0, 0, 0, 0},
    {2, 1, 0, 0, 17, 17},
};
// Index of the triad's entry in kLayout, so it must change if the entries are reordered.
constexpr int kTriadViewport = 1;
constexpr UINT kKeyR = 'R';
constexpr UINT kKeyS = 'S';
constexpr UINT kKeyZ = 'Z';
constexpr UINT kKeyF5 = 0x74;
constexpr UINT kKeyF7 = 0x76;
constexpr UINT kKeyF8 = 0x77;
constexpr UINT kKeySpace = 0x20;
constexpr UINT kKeyDelete = 0x2E;
/// The pick region of a click, pixels.
constexpr double kClickRegion = 3.0;
/// Colour table entries of the triad's extra colours.
constexpr int kTriadLabelColor = 9;
constexpr int kTriadOriginColor = 2;

using V = CProjView;
using C = C3DViewStl;

// The handlers of preview mode 0. The casts turn members of C3DViewStl into members of the base
// class, which is valid only while the row is used on a C3DViewStl; ChooseModeRow below hands it
// out for its own object.
constexpr TViewModeRow kSelectRow = {
    &V::StockRefuse,
    static_cast<TViewModeRow::TPointEntry>(&C::SelectModeClick),
    static_cast<TViewModeRow::TPointEntry>(&C::SelectModeDoubleClick),
    &V::StockRefuse,
    &V::StockNothing,
    &V::StockNothing,
    &V::StockNothing,
    &V::ScrollViewByKey,
    &V::StockNothing,
};

// Maps each channel from 0..255 to 0..1, so 51 becomes 0.2; alpha is fully opaque.
void ToFloats(COLORREF color, float out[4])
{
    out[0] = static_cast<float>(GetRValue(color)) / 255.0f;
    out[1] = static_cast<float>(GetGValue(color)) / 255.0f;
    out[2] = static_cast<float>(GetBValue(color)) / 255.0f;
    out[3] = 1.0f;
}

COLORREF AppColor(int id)
{
    return TRegistry<const IColorLookupTable>::Get().GetColor(id);
}

bool ControlHeld()
{
    return (TRegistry<IWindowHost>::Get().GetMouseKeyFlags() & MK_CONTROL) != 0;
}
} // namespace

C3DViewStl::C3DViewStl(CStlImportWnd& window)
    : C3DViewBase(static_cast<int>(std::size(kLayout)), kLayout, true), m_window(window),
      m_axes(std::make_unique<TGLAxesTriadSW>())
{
    ReloadColors();
}

// The window is destroyed here, while this class's part of the object and m_axes still exist,
// because virtual calls made from the base destructor would no longer reach the overrides here.
C3DViewStl::~C3DViewStl()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL C3DViewStl::CreatePreview(CWnd& parent, int placeholderId)
{
    if (!CreateView(parent, static_cast<UINT>(placeholderId), nullptr))
        return FALSE;
    // The view was created with the placeholder's id, so the lookup may find the view itself; the
    // comparison with this keeps it from being placed over itself.
    if (CWnd* placeholder = parent.GetDlgItem(placeholderId);
        placeholder && placeholder != this && placeholder->GetPeer() && GetPeer())
        TRegistry<IWindowHost>::Get().PlaceOver(*GetPeer(), *placeholder->GetPeer());
    ResetCamera();
    return TRUE;
}

void C3DViewStl::OnContextCreated()
{
    m_axes->OnGLCreate();
}

void C3DViewStl::OnContextDestroying()
{
    m_axes->OnGLDestroy();
}

// Copies the colours into members that the drawing reads. It does not repaint, so a caller that
// changes the colours of a visible view must also call RepaintPreview.
void C3DViewStl::ReloadColors()
{
    ToFloats(AppColor(kColorLines), m_lineColor);
    ToFloats(AppColor(kColorSelected), m_selectedColor);
}

void C3DViewStl::RepaintPreview()
{
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void C3DViewStl::SetExtents(const double centre[3], double size)
{
    SetRotationCentre(centre);
    SetCentre(centre);
    // An empty model has size 0; 1.0 stands in so that the camera has a positive size to work
    // with.
    SetModelSize(size > 0.0 ? size : 1.0);
    ResetCamera();
    RepaintPreview();
}

void C3DViewStl::SetPreviewMode(int mode)
{
    if (mode == CProjView::GetPreviewMode())
        return;
    // ChooseModeRow reads the stored mode, so the mode has to be set before the row is selected.
    CProjView::SetPreviewMode(mode);
    SelectModeRow();
}

void C3DViewStl::SetDisplayMode(int mode)
{
    // 0 is the wireframe; any other value counts as 1, faces with edges on top.
    m_display = mode == 0 ? 0 : 1;
    RepaintPreview();
}

void C3DViewStl::ResetView()
{
    ResetCamera();
    RepaintPreview();
}

const TViewModeRow& C3DViewStl::ChooseModeRow() const
{
    if (CProjView::GetPreviewMode() == 0)
        return kSelectRow;
    return C3DViewBase::ChooseModeRow();
}

// ---- Drawing ---------------------------------------------------------------------------------

namespace
{
/// The camera's place in model coordinates under the current projection and modelview
/// matrices: the point the whole transformation takes to x = y = w = 0. False for a parallel
/// projection (no such point). `mirrored` tells whether the modelview matrix mirrors.
bool EyeInModel(double eye[3], bool& mirrored)
{
    double p[16];
    double m[16];
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    // Column-major: element (row r, column c) is at [c * 4 + r].
    const auto at = [](const double* matrix, int r, int c) { return matrix[c * 4 + r]; };
    double rows[3][4];
    // The rows for x, y and w of projection times modelview; the depth row is left out because
    // depth does not matter at the eye. With an identity modelview and a usual perspective, w is
    // -z, and the three equations give the eye at (0, 0, 0).
    const int used[3] = {0, 1, 3};
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 4; ++c)
        {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += at(p, used[i], k) * at(m, k, c);
            rows[i][c] = sum;
        }
    const auto det3 = [](const double a[3][3])
    {
        return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
               a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
               a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    const double a[3][3] = {{rows[0][0], rows[0][1], rows[0][2]},
                            {rows[1][0], rows[1][1], rows[1][2]},
                            {rows[2][0], rows[2][1], rows[2][2]}};
    const double det = det3(a);
    // In a parallel projection w is constant, so its row has zeros for x, y and z and the
    // determinant vanishes.
    if (std::abs(det) < 1e-300)
        return false;
    // Cramer's rule for a x = -(the fourth column).
    for (int k = 0; k < 3; ++k)
    {
        double column[3][3];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                column[r][c] = c == k ? -rows[r][3] : a[r][c];
        eye[k] = det3(column) / det;
    }
    const double model[3][3] = {{at(m, 0, 0), at(m, 0, 1), at(m, 0, 2)},
                                {at(m, 1, 0), at(m, 1, 1), at(m, 1, 2)},
                                {at(m, 2, 0), at(m, 2, 1), at(m, 2, 2)}};
    // A negative determinant of the 3 x 3 part means an odd number of reflections, which reverses
    // the winding of every face on the screen.
    mirrored = det3(model) < 0.0;
    return true;
}
} // namespace

// Names are indices into m_names, which DrawBodies refills on each run, so a name must be resolved
// before the list of bodies changes. Name 0 and names past the end give null.
CStlObject* C3DViewStl::BodyOfName(unsigned int name) const
{
    return name < m_names.size() ? m_names[name] : nullptr;
}

// Returns the body's cached float arrays and rebuilds them when the address of its triangle data
// or the triangle count differs from the last call. DrawBodies drops the entries of bodies that
// have left the list.
C3DViewStl::TBodyArrays& C3DViewStl::ArraysOf(const CStlObject& body)
{
    TBodyArrays& arrays = m_arrays[&body];
    const int count = body.m_triangles.GetCount();
    if (arrays.source == body.m_triangles.begin() && arrays.count == count)
        return arrays;
    arrays.source = body.m_triangles.begin();
    // The seen edges and faces are indices into the vertices replaced below, so they must be
    // collected again even if the eye has not moved.
    arrays.seenValid = false;
    arrays.count = count;
    arrays.vertices.clear();
    arrays.normals.clear();
    // Nine floats per triangle, three corners of three coordinates: 2 triangles give 18 floats, or
    // 6 vertices. The normal is repeated for each corner because OpenGL reads one normal per
    // vertex.
    arrays.vertices.reserve(static_cast<std::size_t>(count) * 9);
    arrays.normals.reserve(static_cast<std::size_t>(count) * 9);
    for (const StlTriangle& t : body.m_triangles)
        for (const double* p : {t.p1, t.p2, t.p3})
        {
            arrays.vertices.insert(
                arrays.vertices.end(),
                {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])});
            arrays.normals.insert(arrays.normals.end(),
                                  {static_cast<float>(t.normal[0]), static_cast<float>(t.normal[1]),
                                   static_cast<float>(t.normal[2])});
        }
    arrays.edges.Build(arrays.vertices);
    return arrays;
}

void C3DViewStl::UpdateSeen(TBodyArrays& arrays, const double eye[3])
{
    // Exact comparison is enough, since it only has to recognise an unchanged camera. It also
    // makes the second call for a body in the same frame, from DrawBodyWireframe after the faces,
    // return at once.
    if (arrays.seenValid && std::equal(eye, eye + 3, arrays.seenFrom))
        return;
    arrays.edges.CollectVisible(eye, arrays.seen, &arrays.seenFaces);
    std::copy(eye, eye + 3, arrays.seenFrom);
    arrays.seenValid = true;
}

void C3DViewStl::DrawArrays(const TBodyArrays& arrays, bool withNormals)
{
    // Saving the client state keeps the array pointers and enabled arrays from leaking into later
    // drawing, which could otherwise read them after the vectors have been reallocated.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, arrays.vertices.data());
    if (withNormals)
    {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, arrays.normals.data());
    }
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(arrays.vertices.size() / 3));
    glPopClientAttrib();
}

void C3DViewStl::DrawBodyWireframe(const CStlObject& body, unsigned int name, const double* eye)
{
    if (!body.m_shown)
        return;
    // Every edge of every triangle once, the back ones too unless the faces hide them.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    // The name goes on the stack before the lines are drawn, so a selection pass reports them
    // under this body.
    glLoadName(name);
    glColor4fv(m_window.IsBodySelected(&body) ? m_selectedColor : m_lineColor);
    TBodyArrays& arrays = ArraysOf(body);
    // Without an eye every edge is drawn. With one, the list is narrowed to the edges UpdateSeen
    // collected for that position.
    const std::vector<unsigned int>* edges = &arrays.edges.GetEdges();
    if (eye)
    {
        UpdateSeen(arrays, eye);
        edges = &arrays.seen;
    }
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, arrays.vertices.data());
    glDrawElements(GL_LINES, static_cast<GLsizei>(edges->size()), GL_UNSIGNED_INT, edges->data());
    glPopClientAttrib();
    glPopAttrib();
}

// Draws the list in which entry 0 is not a body of its own but supplies the overall bounds, shown
// as a box with a cross at the origin. The others are drawn as edges, or as faces with edges on
// top, each under its own selection name. The names are assigned anew on each run, in a selection
// pass as well as on the screen, which is what lets BodyOfName translate a hit.
void C3DViewStl::DrawBodies()
{
    const auto& bodies = m_window.GetBodies();
    m_names.clear();
    if (bodies.size() < 2)
    {
        m_arrays.clear();
        return;
    }
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_VIEWPORT_BIT | GL_LIGHTING_BIT);
    // glLoadName needs an entry on the name stack to replace. Name 0 pairs with the null put into
    // m_names next, so a hit on the box or the cross resolves to no body.
    glPushName(0);
    m_names.push_back(nullptr);
    // Depth offset between faces and edges. At a zoom scale of 1, c is 0.002: faces fall in
    // 0.004..1 and edges in 0.002..1, so an edge comes out slightly nearer than the face it
    // borders and is not swallowed by it.
    const double c = 0.002 * GetZoomScale();
    // Where the eye is in model coordinates, and whether the camera mirrors (which turns the
    // faces' winding round on the screen).
    double eye[3] = {0, 0, 0};
    bool mirrored = false;
    const bool haveEye = m_display == 1 && EyeInModel(eye, mirrored);
    for (std::size_t i = 0; i < bodies.size(); ++i)
    {
        const CStlObject& body = *bodies[i];
        if (i == 0)
        {
            // A minimum above the maximum marks bounds that were never widened, so there is no box
            // to draw.
            if (body.m_min[0] > body.m_max[0])
                continue;
            glDisable(GL_LIGHTING);
            glColor4fv(m_lineColor);
            glLoadName(0);
            GLDrawBoxWireframe(body.m_min[0], body.m_min[1], body.m_min[2], body.m_max[0],
                               body.m_max[1], body.m_max[2]);
            double g = DBL_MAX;
            for (int k = 0; k < 3; ++k)
                g = std::min(g, body.m_max[k] - body.m_min[k]);
            // Half the length of each arm of the cross is 5% of the shortest side: a box of 10 x
            // 20 x 40 gives g = 0.5, so lines of length 1 through the model origin.
            g *= 0.05;
            glBegin(GL_LINES);
            glVertex3d(-g, 0, 0);
            glVertex3d(g, 0, 0);
            glVertex3d(0, -g, 0);
            glVertex3d(0, g, 0);
            glVertex3d(0, 0, -g);
            glVertex3d(0, 0, g);
            glEnd();
            // The box and cross were drawn unlit; the faces of the following bodies need the light
            // again.
            glEnable(GL_LIGHTING);
            continue;
        }
        // The name is taken before the push, so it equals the index the body gets. Hidden bodies
        // are entered too, which also keeps their cached arrays alive in the clean-up at the end.
        const auto name = static_cast<unsigned int>(m_names.size());
        m_names.push_back(bodies[i].get());
        if (m_display == 0)
        {
            DrawBodyWireframe(body, name);
            continue;
        }
        if (!body.m_shown)
            continue;
        glLoadName(name);
        glDepthRange(2 * c, 1);
        glColor3ub(GetRValue(body.m_color), GetGValue(body.m_color), GetBValue(body.m_color));
        TBodyArrays& arrays = ArraysOf(body);
        // A closed body seen from outside hides its far faces and the edges between them:
        // neither is drawn.
        const bool hides = haveEye && arrays.edges.IsClosed() && !arrays.edges.IsInsideBounds(eye);
        if (hides)
        {
            // Only the faces towards the eye go to the rasteriser: the far half would be
            // transformed only to be culled.
            UpdateSeen(arrays, eye);
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            // Outward faces wind counter-clockwise when the orientation is positive and the camera
            // does not mirror. A mirroring camera or the opposite orientation turns this round,
            // and both together cancel out.
            glFrontFace((arrays.edges.GetOrientation() > 0) != mirrored ? GL_CCW : GL_CW);
            glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_NORMAL_ARRAY);
            glVertexPointer(3, GL_FLOAT, 0, arrays.vertices.data());
            glNormalPointer(GL_FLOAT, 0, arrays.normals.data());
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(arrays.seenFaces.size()),
                           GL_UNSIGNED_INT, arrays.seenFaces.data());
            glPopClientAttrib();
            glDisable(GL_CULL_FACE);
        }
        else
            DrawArrays(arrays, true);
        glDepthRange(c, 1);
        DrawBodyWireframe(body, name, hides ? eye : nullptr);
    }
    // Back to the full depth range before anything else is drawn.
    glDepthRange(0, 1);
    glPopName();
    glPopAttrib();
    // The arrays of bodies that left the list go.
    for (auto it = m_arrays.begin(); it != m_arrays.end();)
        it = std::ranges::find(m_names, it->first) == m_names.end() ? m_arrays.erase(it)
                                                                    : std::next(it);
}

void C3DViewStl::DrawGadgets()
{
    glPushAttrib(GL_LIGHTING_BIT | GL_VIEWPORT_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT);
    // glPushAttrib does not cover the matrices, so both are pushed separately and restored below,
    // which leaves the modelview stack current.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const GLfloat light[4] = {0, 0, 1, 0};
    // OpenGL transforms a light position by the modelview matrix in force at the call. Set under
    // the identity, the light shines from the viewer's side; the rotation applied next turns the
    // triad but not the light.
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    ApplyRotation(true);
    SetupGadgetViewport(kTriadViewport);
    m_axes->extraColor[0] = AppColor(kTriadLabelColor);
    m_axes->extraColor[1] = AppColor(kTriadOriginColor);
    m_axes->Draw();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

void C3DViewStl::DrawScene()
{
    // A selection pass has set its own projection.
    if (!m_picking)
        SetupProjection();
    BeginFrame();
    DrawBodies();
    // Gadgets stay out of a selection pass: the name stack is empty by then, so they would give
    // hits without a name, and a nearer one would make PickBody return null.
    if (!m_picking)
    {
        DrawGadgets();
        DrawRotationCentre();
        DrawRubberBand();
    }
}

BEGIN_MESSAGE_MAP(C3DViewStl, C3DViewBase)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void C3DViewStl::OnPaint()
{
    // Constructed before the early return, because it validates the window; otherwise Windows
    // would keep sending WM_PAINT.
    CPaintDC paint(this);
    if (!HasContext() || !MakeCurrent())
        return;
    DrawScene();
    glFinish();
    SwapBuffers();
}

LRESULT C3DViewStl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_KEYDOWN:
        // A key that PreviewKey handles stops here; other keys go on to the base class.
        if (PreviewKey(static_cast<UINT>(wParam), (HIWORD(lParam) & KF_REPEAT) != 0))
            return 0;
        break;
    case WM_KEYUP:
        if (wParam == kKeySpace)
            SetPreviewMode(m_savedMode);
        break;
    case WM_MBUTTONDOWN:
        // Mode 2 lasts while the middle button is held. It is set before the base class sees the
        // press, so the drag starts in that mode.
        m_savedMode = CProjView::GetPreviewMode();
        SetPreviewMode(2);
        break;
    case WM_MBUTTONUP:
    {
        // The base class must handle the release while mode 2 is still active; only then is the
        // earlier mode restored.
        const LRESULT result = C3DViewBase::WindowProc(message, wParam, lParam);
        SetPreviewMode(m_savedMode);
        m_window.UpdateToolbarChecks();
        return result;
    }
    case WM_LBUTTONDOWN:
        // A child window does not get the keyboard focus from a click by itself, and the preview
        // keys need it.
        SetFocus();
        break;
    default:
        break;
    }
    return C3DViewBase::WindowProc(message, wParam, lParam);
}

bool C3DViewStl::PreviewKey(UINT key, bool repeat)
{
    switch (key)
    {
    case kKeyDelete:
        m_window.DeleteSelectedBodies();
        return true;
    case kKeyR:
    case kKeyS:
    case kKeyZ:
        SetPreviewMode(key == kKeyS ? 0 : key == kKeyZ ? 1 : 2);
        m_window.UpdateToolbarChecks();
        return true;
    case kKeyF5:
        ResetView();
        return true;
    case kKeyF7:
    case kKeyF8:
        SetDisplayMode(key == kKeyF7 ? 0 : 1);
        m_window.UpdateToolbarChecks();
        return true;
    case kKeySpace:
        // Holding the key repeats the message. Starting from mode 0, the first press saves 0 and
        // switches to 2; a repeat would save 2, and the release would not return to 0.
        if (!repeat)
        {
            m_savedMode = CProjView::GetPreviewMode();
            SetPreviewMode(m_savedMode == 2 ? 1 : 2);
        }
        return true;
    default:
        return false;
    }
}

// ---- Picking ---------------------------------------------------------------------------------

std::vector<THitRecord> C3DViewStl::SelectPass(TSelectBuffer& buffer, double x, double y, double w,
                                               double h)
{
    // Redraws the scene in OpenGL selection mode, confined to a region of w by h pixels centred on
    // (x, y), and returns the hits. y counts from the bottom of the window. The view's own
    // projection is read first, because the pick matrix has to be applied on top of it.
    SetupProjection();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    double projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // Tells DrawScene to keep the projection set here and to leave out the gadgets.
    m_picking = true;
    const std::vector<THitRecord> hits = buffer.Run(
        [&](std::uint32_t* data, int size)
        {
            // The buffer must be given before selection mode is entered. All state is set up from
            // the saved projection, so the function can be run again with another buffer.
            glSelectBuffer(size, data);
            glRenderMode(GL_SELECT);
            glInitNames();
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            gluPickMatrix(x, y, w, h, viewport);
            glMultMatrixd(projection);
            glMatrixMode(GL_MODELVIEW);
            DrawScene();
            glFlush();
            // Leaving selection mode returns the number of hits, or a negative value if the buffer
            // overflowed.
            return static_cast<int>(glRenderMode(GL_RENDER));
        });
    m_picking = false;
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(projection);
    glMatrixMode(GL_MODELVIEW);
    return hits;
}

CStlObject* C3DViewStl::PickBody(int x, int y)
{
    if (!HasContext() || !MakeCurrent())
        return nullptr;
    SetupProjection();
    const int* viewport = GetFrameViewport();
    const std::vector<THitRecord> hits =
        SelectPass(m_pickBuffer, x, viewport[3] - y, kClickRegion, kClickRegion);
    const THitRecord* chosen = nullptr;
    for (const THitRecord& hit : hits)
        if (!chosen || hit.minDepth < chosen->minDepth)
            chosen = &hit;
    if (!chosen || chosen->names.size() < 1)
        return nullptr;
    return BodyOfName(chosen->names.back());
}

void C3DViewStl::PickBodiesInRect(const CRect& rect, std::vector<CStlObject*>& bodies)
{
    if (!HasContext() || !MakeCurrent())
        return;
    SetupProjection();
    const int* viewport = GetFrameViewport();
    CRect r = rect;
    r.NormalizeRect();
    const int width = r.Width();
    const int height = r.Height();
    if (width <= 0 || height <= 0)
        return;
    // The rectangle is covered by tiles of at most kRectTile pixels a side, one selection pass
    // each. With a tile of 100, a width of 250 gives columns of 100, 100 and 50.
    for (int top = r.top; top < r.bottom; top += kRectTile)
        for (int left = r.left; left < r.right; left += kRectTile)
        {
            const int w = std::min(kRectTile, r.right - left);
            const int h = std::min(kRectTile, r.bottom - top);
            const double cx = left + w / 2.0;
            // The pick region is given by its centre, flipped as in PickBody: a viewport 600 high,
            // top 100 and h 50 give 475.
            const double cy = viewport[3] - (top + h / 2.0);
            for (const THitRecord& hit : SelectPass(m_rectBuffer, cx, cy, w, h))
            {
                if (hit.names.empty())
                    continue;
                CStlObject* body = BodyOfName(hit.names.back());
                // A body can span several tiles and must be listed once. Selection mode makes no
                // depth test, so bodies behind others are found too.
                if (body && std::ranges::find(bodies, body) == bodies.end())
                    bodies.push_back(body);
            }
        }
}

void C3DViewStl::SelectModeClick(CPoint point)
{
    // A click on empty space passes null, and the window decides what that and the Ctrl key mean
    // for the selection.
    m_window.ClickSelectBody(PickBody(point.x, point.y), ControlHeld());
    RepaintPreview();
}

void C3DViewStl::SelectModeDoubleClick(CPoint point)
{
    // Without Ctrl a double click changes nothing.
    if (!ControlHeld())
        return;
    if (CStlObject* body = PickBody(point.x, point.y))
        m_window.SetBodyShown(body, 0, true);
    RepaintPreview();
}

void C3DViewStl::OnRubberBandDone()
{
    CRect band = GetRubberBand();
    band.NormalizeRect();
    if (band.Width() <= 0 || band.Height() <= 0)
        return;
    std::vector<CStlObject*> bodies;
    PickBodiesInRect(band, bodies);
    // A band that encloses no body still passes on its empty list; a band without area has already
    // returned and leaves the selection alone.
    m_window.SelectBodies(bodies);
}
