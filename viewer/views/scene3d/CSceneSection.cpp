// CSceneSection and CSceneScalarRect: the sections' gadgets, colour surfaces, vector arrows and
// information areas in the 3-D view, their plane frames and the section drag.
#include "viewer/views/scene3d/CSceneSection.h"

#include "viewer/views/scene3d/CPlot3DViewScene.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/CObjManSection.h"

#include "viewer/scenegl/GLArrows.h"

#include "viewer/settings/CModelViewSettings.h"
#include "viewer/settings/CPaletteTable.h"
#include "viewer/settings/CSectionViewSettings.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/PaletteScale.h"

#include "common/gl/GLPrimitives.h"

#include <GL/gl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
/// The grid's spacing in scene units.
constexpr double kGridStep = 0.05;
/// How far the axis arrows reach beyond the scene box, and their heads' size.
constexpr double kArrowReach = 0.06;
constexpr double kArrowTip = 0.09;
constexpr double kArrowHalfWidth = 0.015;
/// The information area's outline lies just off the plane on both sides.
constexpr double kInfoAreaOffset = 0.005;
// Bounds the recursion of Subdivide when corner values are so far apart that halving alone would
// take very long to meet the tolerance.
constexpr int kMaxSubdivision = 20;
// Measured in palette coordinates, where the whole palette spans 0 to 1, so 0.01 is one hundredth
// of the palette.
constexpr double kDiagonalTolerance = 0.01;
/// Widths below this count as none when weighing a cell's corners.
const double kNarrowCell = std::ldexp(1.0, -52);

void Colour(COLORREF colour)
{
    glColor3ub(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

COLORREF MeanColour(COLORREF a, COLORREF b)
{
    // The BYTE channels are promoted to int before the addition, so a sum such as 255 + 255 does
    // not wrap; the halving drops the remainder.
    return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
               (GetBValue(a) + GetBValue(b)) / 2);
}

/// A model coordinate along one axis in scene coordinates (the point with only that
/// coordinate set, through the scene matrix).
double TransformCoordinate(const TMatrix4x4& scene, int axis, double value)
{
    // Leaving the other two coordinates at zero gives the right answer only while the matrix
    // scales and shifts along the axes. With a rotation or shear the result would depend on the
    // coordinates left out here.
    double point[3] = {0, 0, 0};
    point[axis] = value;
    double out[3];
    scene.TransformPoint(point, out);
    return out[axis];
}

// Draws four triangles around the centre in the current plane frame at z = 0. The corner values
// are stored row by row, but the fan walks around the edge, so index 3 comes before index 2, and
// the first corner is repeated to close the fan.
void DrawRectFan(const TSurfaceFan& fan)
{
    const double ua = fan.rect[0], va = fan.rect[1], ub = fan.rect[2], vb = fan.rect[3];
    glBegin(GL_TRIANGLE_FAN);
    glTexCoord1d(fan.centre);
    glVertex2d((ua + ub) / 2, (va + vb) / 2);
    glTexCoord1d(fan.t[0]);
    glVertex2d(ua, va);
    glTexCoord1d(fan.t[1]);
    glVertex2d(ub, va);
    glTexCoord1d(fan.t[3]);
    glVertex2d(ub, vb);
    glTexCoord1d(fan.t[2]);
    glVertex2d(ua, vb);
    glTexCoord1d(fan.t[0]);
    glVertex2d(ua, va);
    glEnd();
}

// Recursive step of SubdivideSurfaceCell. For corners 0, 1, 1, 0 the diagonal means are 0 and 1;
// each halving halves that difference, so 0.0156 after six levels is still split and 0.0078 after
// seven is not, which gives 128 fans.
void Subdivide(const TSurfaceCell& cell, const double rect[4], const double t[4], int depth,
               std::vector<TSurfaceFan>& fans)
{
    const double ua = rect[0], va = rect[1], ub = rect[2], vb = rect[3];
    // A piece with every corner at or below 0, or every corner at or above 1, lies wholly beyond
    // one end of the palette, so splitting it further would gain nothing.
    const bool above = std::any_of(t, t + 4, [](double x) { return x > 0; });
    const bool below = std::any_of(t, t + 4, [](double x) { return x < 1; });
    // Zero when the four corners lie on one plane, as with 0, 0.5, 0.5, 1, where two triangles
    // show the same colours whichever diagonal they share. It grows with the twist that triangles
    // cannot reproduce.
    const double diagonals = std::abs((t[0] + t[3]) / 2 - (t[1] + t[2]) / 2);
    if (depth < kMaxSubdivision && above && below && diagonals > kDiagonalTolerance)
    {
        if (ub - ua > vb - va)
        {
            const double um = (ua + ub) / 2;
            // Sampled from the undivided cell, not from this piece. Bilinear values are linear
            // along any line parallel to an axis, so neighbouring pieces of different sizes still
            // agree along their common edge.
            const double low = BilinearAt(cell, um, va);
            const double high = BilinearAt(cell, um, vb);
            const double left[4] = {ua, va, um, vb}, right[4] = {um, va, ub, vb};
            // Each half keeps the two corners on its outer side and takes the two new values on
            // the cut, in the order low-low, high-low, low-high, high-high.
            const double tl[4] = {t[0], low, t[2], high}, tr[4] = {low, t[1], high, t[3]};
            Subdivide(cell, left, tl, depth + 1, fans);
            Subdivide(cell, right, tr, depth + 1, fans);
        }
        else
        {
            const double vm = (va + vb) / 2;
            const double low = BilinearAt(cell, ua, vm);
            const double high = BilinearAt(cell, ub, vm);
            const double bottom[4] = {ua, va, ub, vm}, top[4] = {ua, vm, ub, vb};
            const double tb[4] = {t[0], t[1], low, high}, tt[4] = {low, high, t[2], t[3]};
            Subdivide(cell, bottom, tb, depth + 1, fans);
            Subdivide(cell, top, tt, depth + 1, fans);
        }
        // A piece that was split adds no fan of its own; otherwise it would be drawn over its
        // halves.
        return;
    }
    TSurfaceFan fan;
    std::copy(rect, rect + 4, fan.rect);
    std::copy(t, t + 4, fan.t);
    fan.centre = BilinearAt(cell, (ua + ub) / 2, (va + vb) / 2);
    fans.push_back(fan);
}

/// A cell without a centre value as the fans of its subdivision (`fans` is scratch space).
void DrawSubdividedRect(const TSurfaceCell& cell, std::vector<TSurfaceFan>& fans)
{
    // Emptied for each cell, because SubdivideSurfaceCell appends; the caller passes the same
    // vector for all cells to reuse its storage.
    fans.clear();
    SubdivideSurfaceCell(cell, fans);
    for (const TSurfaceFan& fan : fans)
        DrawRectFan(fan);
}
} // namespace

double BilinearAt(const TSurfaceCell& cell, double u, double v)
{
    const double du = cell.u1 - cell.u0;
    const double dv = cell.v1 - cell.v0;
    // Weight of the low side: for a cell from 0 to 2, u = 0.5 gives 0.75 for the low corners and
    // 0.25 for the high ones. The width test also keeps a zero width out of the division.
    const double wu = du < kNarrowCell ? 0.5 : (cell.u1 - u) / du;
    const double wv = dv < kNarrowCell ? 0.5 : (cell.v1 - v) / dv;
    return wv * (wu * cell.t[0] + (1 - wu) * cell.t[1]) +
           (1 - wv) * (wu * cell.t[2] + (1 - wu) * cell.t[3]);
}

void SubdivideSurfaceCell(const TSurfaceCell& cell, std::vector<TSurfaceFan>& fans)
{
    const double rect[4] = {cell.u0, cell.v0, cell.u1, cell.v1};
    Subdivide(cell, rect, cell.t, 0, fans);
}

// ---- CSceneSection ---------------------------------------------------------------------------

CSceneSection::~CSceneSection()
{
    m_lists.Free();
}

void CSceneSection::Init(CPlot3DViewScene& view, CObjManSection& node)
{
    // The pointers must be set before BuildGadgetLists, which reaches the section through the node
    // and the boxes through the view. The normal type and position stay at zero until Update reads
    // them from the section.
    m_view = &view;
    m_doc = &view.GetDocument();
    m_node = &node;
    m_scenePosition = m_planePosition = 0;
    m_normalType = 0;
    BuildGadgetLists();
}

CPlotSection* CSceneSection::GetSection() const
{
    return m_node ? m_node->GetSection() : nullptr;
}

bool CSceneSection::IsHidden() const
{
    // An object not yet bound to a node counts as hidden, so the drawing methods can test this
    // first.
    return !m_node || m_node->HasFlags(CObjManNode::kHidden);
}

// OpenGL applies the last call to the vertices first: the plane is turned about the origin and
// then shifted along the scene axis. With the two calls swapped, the shift would run along a
// turned axis.
void CSceneSection::ApplyPlaneTransform(int normalType, double position)
{
    switch (normalType)
    {
    // Local x stays on scene x, local y goes to scene z and local z to minus scene y.
    // BuildVectorList allows for the reversed normal.
    case 1:
        glTranslated(0, position, 0);
        glRotated(90, 1, 0, 0);
        break;
    // Local x goes to scene z, local y stays on scene y and local z goes to minus scene x, so the
    // normal is reversed here as well.
    case 2:
        glTranslated(position, 0, 0);
        glRotated(-90, 0, 1, 0);
        break;
    default:
        glTranslated(0, 0, position);
        break;
    }
}

void CSceneSection::CallList(int offset) const
{
    // With no lists allocated the count is zero and nothing is called, so callers may pass any
    // offset of EList.
    if (m_lists.count > offset)
        glCallList(static_cast<GLuint>(m_lists.first + offset));
}

void CSceneSection::Build()
{
    // Recompiles with the normal type already held. Only Update reads the section's normal and
    // position again.
    BuildGadgetLists();
    BuildSurfaceList();
    BuildVectorList();
    BuildInfoAreaList();
}

void CSceneSection::FreeLists()
{
    m_lists.Free();
}

bool CSceneSection::OwnsPickName(int name) const
{
    // Draw registers the same CSceneSection pointer with AddPickItem. The class has two bases, so
    // registering a pointer to one of them could give a different address and this comparison
    // would fail.
    return m_view && m_view->GetPickItem(name) == this;
}

void CSceneSection::BuildGadgetLists()
{
    // The lists are allocated once; later calls compile into the same numbers.
    if (m_lists.count == 0 && !m_lists.Allocate(kListCount))
        return;
    // A section implies a node, and Init sets the node together with the view, so BuildPlaneLists
    // can use m_view without a test.
    if (!GetSection())
        return;
    // All three orientations are compiled, so Draw can follow a change of normal by picking
    // another group of lists.
    for (int type = 0; type < 3; ++type)
        BuildPlaneLists(type);
}

// The frame and the grid follow the scene box, the outline and the filled rectangle the clip box;
// both boxes hold three low values, then three high ones. Everything lies at local z = 0, so a
// moved plane needs only another transform. Type 2 starts at offset 8 and ends at 11, just before
// kVectorList.
void CSceneSection::BuildPlaneLists(int normalType)
{
    const int u = CPlotSection::kAxisOrder[normalType][0];
    const int v = CPlotSection::kAxisOrder[normalType][1];
    const double* scene = m_view->GetSceneBox();
    const double* clip = m_view->GetClipBox();
    const double ua = scene[u], ub = scene[u + 3], va = scene[v], vb = scene[v + 3];
    const double a0 = clip[u], a1 = clip[u + 3], b0 = clip[v], b1 = clip[v + 3];
    const auto first = static_cast<GLuint>(m_lists.first + kListsPerType * normalType);

    glNewList(first + kFrameList, GL_COMPILE);
    glLineWidth(1.5f);
    glBegin(GL_LINES);
    // The two axis lines double as the low sides of the frame; the thinner line strip further down
    // adds the other two sides.
    glVertex3d(ua, va, 0);
    glVertex3d(ub + kArrowReach, va, 0);
    glVertex3d(ua, va, 0);
    glVertex3d(ua, vb + kArrowReach, 0);
    glEnd();
    // Each head twice, once per winding, so that it shows from either side.
    glBegin(GL_TRIANGLES);
    const double heads[2][3][2] = {
        {{ub + kArrowTip, va},
         {ub + kArrowReach, va + kArrowHalfWidth},
         {ub + kArrowReach, va - kArrowHalfWidth}},
        {{ua, vb + kArrowTip},
         {ua + kArrowHalfWidth, vb + kArrowReach},
         {ua - kArrowHalfWidth, vb + kArrowReach}},
    };
    for (const auto& head : heads)
    {
        for (int i = 0; i < 3; ++i)
            glVertex3d(head[i][0], head[i][1], 0);
        for (int i = 2; i >= 0; --i)
            glVertex3d(head[i][0], head[i][1], 0);
    }
    glEnd();
    glLineWidth(1.0f);
    glBegin(GL_LINE_STRIP);
    glVertex3d(ub, va, 0);
    glVertex3d(ub, vb, 0);
    glVertex3d(ua, vb, 0);
    glEnd();
    glEndList();

    glNewList(first + kGridList, GL_COMPILE);
    // The list switches lighting off for itself only; without the push, that would leak into
    // whatever is drawn after it.
    glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glBegin(GL_LINES);
    // Truncation gives the number of intervals, which are then stretched to fit: an extent of 0.98
    // gives 19 intervals of about 0.0516. An extent of 0.03 gives none and leaves a single line at
    // the low side, without dividing by zero.
    const int n = static_cast<int>((ub - ua) / kGridStep);
    if (n >= 0)
        for (int i = 0; i <= n; ++i)
        {
            const double x = n > 0 ? ua + i * (ub - ua) / n : ua;
            glVertex3d(x, va, 0);
            glVertex3d(x, vb, 0);
        }
    const int m = static_cast<int>((vb - va) / kGridStep);
    if (m >= 0)
        for (int j = 0; j <= m; ++j)
        {
            const double y = m > 0 ? va + j * (vb - va) / m : va;
            glVertex3d(ua, y, 0);
            glVertex3d(ub, y, 0);
        }
    glEnd();
    glPopAttrib();
    glEndList();

    glNewList(first + kOutlineList, GL_COMPILE);
    glBegin(GL_LINE_LOOP);
    glVertex3d(a0, b0, 0);
    glVertex3d(a1, b0, 0);
    glVertex3d(a1, b1, 0);
    glVertex3d(a0, b1, 0);
    glEnd();
    glEndList();

    glNewList(first + kFilledList, GL_COMPILE);
    GLDrawRectZ(a0, b0, a1, b1, 0);
    glEndList();
}

void CSceneSection::Update()
{
    const CPlotSection* section = GetSection();
    if (!section || !m_view)
        return;
    // The normal type indexes kAxisOrder and the list groups, so it is forced into range here. It
    // must be set before GetNormalAxis, which derives the axis from it.
    m_normalType = std::clamp(section->GetNormal(), 0, 2);
    const int axis = GetNormalAxis();
    m_planePosition = TransformCoordinate(m_view->GetSceneMatrix(), axis, section->GetPosition());
    // Equal positions mean that the plane has not been moved, which is what ApplyPosition tests.
    // An update therefore drops any drag that was not committed.
    m_scenePosition = m_planePosition;
    BuildSurfaceList();
    BuildVectorList();
    BuildInfoAreaList();
}

// Compiles the cells with scene positions and palette coordinates worked out now, so the list must
// be rebuilt when the scene matrix, the values or the palette range change. It binds no texture:
// the 1-D texture bound when the list is called supplies the colours.
void CSceneSection::BuildSurfaceList()
{
    if (m_lists.count == 0)
        return;
    const auto list = static_cast<GLuint>(m_lists.first + kSurfaceList);
    const CPlotSection* section = GetSection();
    const CSVarDescriptor* scalar = section ? section->GetScalarVariable() : nullptr;
    // The list is opened even when there is no scalar, so that an empty one replaces the previous
    // surface.
    glNewList(list, GL_COMPILE);
    if (scalar)
    {
        std::vector<CSectionCell> cells;
        section->CollectCells(cells);
        const TMatrix4x4& scene = m_view->GetSceneMatrix();
        const int u = section->GetAxis(0), v = section->GetAxis(1), n = section->GetAxis(2);
        const double min = scalar->m_paletteMin, max = scalar->m_paletteMax;
        glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT);
        double normal[3] = {0, 0, 0};
        normal[n] = 1;
        glNormal3dv(normal);
        // Decal mode takes the texture's colour but keeps the alpha of the incoming fragment, so
        // the texture does not set the surface's translucency.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
        glEnable(GL_TEXTURE_1D);
        // A section can be seen from both sides, so neither face may be culled.
        glDisable(GL_CULL_FACE);
        glDisable(GL_LIGHTING);
        std::vector<TSurfaceFan> fans;
        for (const CSectionCell& c : cells)
        {
            TSurfaceCell cell;
            cell.u0 = TransformCoordinate(scene, u, c.m_u0);
            cell.u1 = TransformCoordinate(scene, u, c.m_u1);
            cell.v0 = TransformCoordinate(scene, v, c.m_v0);
            cell.v1 = TransformCoordinate(scene, v, c.m_v1);
            for (int k = 0; k < 4; ++k)
                cell.t[k] = PaletteCoordinate(c.m_values[k], min, max);
            // -DBL_MAX marks a cell without a centre value. A cell that has one is drawn as a
            // single fan around it; the others are subdivided, with bilinear values standing in
            // for the centre.
            if (c.m_centre != -DBL_MAX)
            {
                TSurfaceFan fan;
                fan.rect[0] = cell.u0;
                fan.rect[1] = cell.v0;
                fan.rect[2] = cell.u1;
                fan.rect[3] = cell.v1;
                std::copy(cell.t, cell.t + 4, fan.t);
                fan.centre = PaletteCoordinate(c.m_centre, min, max);
                DrawRectFan(fan);
                continue;
            }
            DrawSubdividedRect(cell, fans);
        }
        glPopAttrib();
    }
    glEndList();
}

// Resamples the section's vectors on a regular grid and compiles one arrow per grid point in the
// plane's local frame. It relies on m_normalType, so Update sets that first.
void CSceneSection::BuildVectorList()
{
    if (m_lists.count == 0)
        return;
    const auto list = static_cast<GLuint>(m_lists.first + kVectorList);
    const CPlotSection* section = GetSection();
    const CVVarDescriptor* vector = section ? section->GetVectorVariable() : nullptr;
    glNewList(list, GL_COMPILE);
    if (vector)
    {
        const CSectionViewSettings& settings = m_view->GetSectionSettings();
        const int type = m_normalType;
        // The counts are given per axis, and the plane's two axes pick the ones that apply.
        const int counts[3] = {settings.m_vectorsAlongX, settings.m_vectorsAlongY,
                               settings.m_vectorsAlongZ};
        const int u = CPlotSection::kAxisOrder[type][0], v = CPlotSection::kAxisOrder[type][1];
        // One arrow along an axis stands at the middle; no count divides by zero.
        const int nu = std::max(1, counts[u]), nv = std::max(1, counts[v]);
        const double* box = m_view->GetSceneBox();
        const double ua = box[u], va = box[v];
        const double extentU = box[u + 3] - box[u], extentV = box[v + 3] - box[v];
        // The arrows stand on both edges: five over an extent of 1 are 0.25 apart, at 0, 0.25,
        // 0.5, 0.75 and 1 from the low side.
        const double du = nu > 1 ? extentU / (nu - 1) : extentU;
        const double dv = nv > 1 ? extentV / (nv - 1) : extentV;
        const double offsetU = nu > 1 ? 0 : extentU / 2, offsetV = nv > 1 ? 0 : extentV / 2;

        TArray3D<double> vectors;
        vectors.Allocate(nu, nv, 3);
        TArray2D<double> colours;
        const CSVarDescriptor* colour = section->GetVectorColorVariable();
        if (colour)
            colours.Resize(nv, nu);
        const bool equalSize = settings.m_bVectorsEqualSize != 0;
        const CSectionPiece* root = section->GetRootPiece();
        int resampled = 0;
        if (root)
        {
            // The box is ordered low u, low v, high u, high v. For a single arrow both ends
            // collapse to the middle, to match the half-extent offset used for its position.
            double uA = root->m_box[0], uB = root->m_box[2];
            double vA = root->m_box[1], vB = root->m_box[3];
            if (nu == 1)
                uA = uB = (uA + uB) / 2;
            if (nv == 1)
                vA = vB = (vA + vB) / 2;
            resampled = section->ResampleVectors(uA, uB, vA, vB, vectors, colours, true, equalSize);
        }
        if (resampled)
        {
            // With equal sizes the scale depends on the arrow spacing alone. Otherwise a vector of
            // the greatest magnitude gets a thirtieth of the u extent times the size setting: 0.06
            // for an extent of 0.9 and a setting of 2. A greatest magnitude of zero keeps the
            // scale at 1 and avoids the division.
            double scale = 1;
            if (equalSize)
                scale = std::min(du, dv) * settings.m_vectorSize;
            else if (vector->GetMaxMagnitude() > 0)
                scale = (extentU / 30) * settings.m_vectorSize / vector->GetMaxMagnitude();
            // For types 1 and 2 ApplyPlaneTransform turns local z against the scene axis, so the
            // normal component is negated to point the right way again.
            const double s = type == 0 ? 1.0 : -1.0;
            // Heads follow the spacing of the arrows, not the magnitude, so a denser grid gets
            // smaller heads.
            const double head = std::min(du, dv) * settings.m_arrowheadSize;
            const CModelViewSettings& looks = m_view->GetSettings();
            const TPaletteEntry* palette = m_view->GetPalette();
            const bool coloured = colour && colours.HasDimensions(nv, nu);
            glPushAttrib(GL_CURRENT_BIT);
            for (int r = 0; r < nv; ++r)
                for (int c = 0; c < nu; ++c)
                {
                    const double p[3] = {ua + offsetU + c * du, va + offsetV + r * dv, 0};
                    const double w[3] = {vectors.At(c, r, 0) * scale, vectors.At(c, r, 1) * scale,
                                         s * vectors.At(c, r, 2) * scale};
                    const double value = coloured ? colours.At(c, r) : -DBL_MAX;
                    // A point without a colour value falls back to the colours from the model view
                    // settings, as do all arrows when no colour variable is set.
                    if (value != -DBL_MAX)
                    {
                        const TPaletteEntry& e = palette[PaletteIndex(value, colour->m_paletteMin,
                                                                      colour->m_paletteMax)];
                        // The palette colour itself is compiled in, unlike the surface's texture
                        // coordinates, so a changed palette shows on the arrows only after this
                        // list is rebuilt.
                        glColor3ub(e.red, e.green, e.blue);
                        GLDrawVectorArrow(p, w, head, false, 0, 0);
                    }
                    else
                        GLDrawVectorArrow(p, w, head, true, looks.m_vectorsColor,
                                          looks.m_arrowheadsColor);
                }
            glPopAttrib();
        }
    }
    glEndList();
}

// Compiles the outline only while the area is active and requested; in other cases the list is
// left empty, which removes an earlier outline.
void CSceneSection::BuildInfoAreaList()
{
    if (m_lists.count == 0)
        return;
    const auto list = static_cast<GLuint>(m_lists.first + kInfoAreaList);
    const CPlotSection* section = GetSection();
    glNewList(list, GL_COMPILE);
    if (section && section->IsInfoAreaActive() && section->GetInfoAreaRequest())
    {
        const int u = CPlotSection::kAxisOrder[m_normalType][0];
        const int v = CPlotSection::kAxisOrder[m_normalType][1];
        double local[2][2];
        for (int i = 0; i < 2; ++i)
        {
            // Two opposite corners are enough. They go from the section's plane through world to
            // scene coordinates, of which the plane's two axes are kept. They need not be sorted,
            // since the outline is the same either way.
            const double* corner = section->GetInfoCorner(i);
            const double uv[2] = {corner[0], corner[1]};
            double world[3], scene[3];
            section->ToWorld(uv, world);
            m_view->GetSceneMatrix().TransformPoint(world, scene);
            local[i][0] = scene[u];
            local[i][1] = scene[v];
        }
        // Two closed loops, as separate segments: the software rasteriser's lists join two
        // loops in a row into one.
        const double corners[4][2] = {{local[0][0], local[0][1]},
                                      {local[1][0], local[0][1]},
                                      {local[1][0], local[1][1]},
                                      {local[0][0], local[1][1]}};
        glBegin(GL_LINES);
        for (const double z : {-kInfoAreaOffset, kInfoAreaOffset})
            for (int k = 0; k < 4; ++k)
            {
                glVertex3d(corners[k][0], corners[k][1], z);
                // The remainder leads the last corner back to the first, which closes the loop.
                glVertex3d(corners[(k + 1) % 4][0], corners[(k + 1) % 4][1], z);
            }
        glEnd();
    }
    glEndList();
}

void CSceneSection::DrawSurface() const
{
    const CPlotSection* section = GetSection();
    if (IsHidden() || !section || !section->GetScalarVariable())
        return;
    CallList(kSurfaceList);
}

// Draws the gadgets and arrows under the plane transform at the scene position, so a drag moves
// them without recompiling anything. The colour surface is not drawn here; CSceneScalarRect::Draw
// does that.
void CSceneSection::Draw(int quality)
{
    const CPlotSection* section = GetSection();
    if (IsHidden() || !section || !m_view || m_lists.count == 0)
        return;
    const CModelViewSettings& settings = m_view->GetSettings();
    glPushAttrib(GL_LIGHTING_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glPushMatrix();
    ApplyPlaneTransform(m_normalType, m_scenePosition);
    // In selection mode glLoadName needs a name already on the stack, so the caller must have
    // pushed one. The item is registered in every quality, not just when picking.
    glLoadName(static_cast<GLuint>(m_view->AddPickItem(this)));
    const int g = kListsPerType * m_normalType;
    if (quality == kQualityPick)
    {
        // The selection mode of the software rasteriser fails on display lists: the plane's
        // rectangle, which makes the whole plane pickable, is drawn as it is compiled.
        const int u = CPlotSection::kAxisOrder[m_normalType][0];
        const int v = CPlotSection::kAxisOrder[m_normalType][1];
        const double* clip = m_view->GetClipBox();
        GLDrawRectZ(clip[u], clip[v], clip[u + 3], clip[v + 3], 0);
    }
    else
    {
        if (m_current)
        {
            Colour(settings.m_sectionsColor);
            CallList(g);
            Colour(settings.m_framesColor);
            CallList(kInfoAreaList);
        }
        else
        {
            // Sections other than the current one have their frame colour blended halfway into the
            // background, so that the current one stands out.
            Colour(MeanColour(settings.m_framesColor, settings.m_backgroundColor));
            CallList(g);
        }
        if (quality == kQualityFull &&
            (section->GetScalarVariable() || section->GetVectorVariable()))
        {
            CallList(g + kOutlineList);
            Colour(settings.m_sectionsColor);
            CallList(kVectorList);
        }
    }
    // Resets the name so that hits on whatever is drawn next are not credited to this section.
    glLoadName(0);
    glPopMatrix();
    glPopAttrib();
}

void CSceneSection::SetScenePosition(double position)
{
    if (!m_view)
        return;
    const int axis = GetNormalAxis();
    const double* clip = m_view->GetClipBox();
    // Only the scene position moves; m_planePosition keeps the section's own plane for
    // ApplyPosition to compare with. The clamp needs a clip box whose low value is not above its
    // high one.
    m_scenePosition = std::clamp(position, clip[axis], clip[axis + 3]);
}

double CSceneSection::GetModelPosition() const
{
    if (!m_view)
        return 0;
    // Reverses the conversion made in Update, along the same axis.
    return TransformCoordinate(m_view->GetInverseSceneMatrix(), GetNormalAxis(), m_scenePosition);
}

void CSceneSection::ApplyPosition()
{
    CPlotSection* section = GetSection();
    // The exact comparison works because Update gives both members the same value, so a drag that
    // ends where it began records nothing.
    if (!section || !m_doc || m_scenePosition == m_planePosition)
        return;
    // The document answers with hints that rebuild this object: nothing may follow the call.
    m_doc->GetSectionPart().SetSectionPlane(section->GetNormal(), GetModelPosition(), section);
}

void CSceneSection::SetPosition(double position)
{
    // Moves the object and asks for a repaint; the document is left alone until CommitPosition, so
    // this can run for every mouse move.
    SetScenePosition(position);
    if (m_view && m_view->GetSafeHwnd())
        m_view->Invalidate();
}

void CSceneSection::CommitPosition(double /*from*/)
{
    // The document's section stayed where it was while the object moved: one change records
    // the whole drag.
    ApplyPosition();
}

void CSceneSection::StepPosition(bool upward, int step)
{
    // A step goes straight to the document and does not touch the scene position here.
    if (CPlotSection* section = GetSection(); section && m_doc)
        m_doc->GetSectionPart().StepSection(upward, step, section);
}

// ---- CSceneScalarRect ------------------------------------------------------------------------

CSceneScalarRect::CSceneScalarRect(const CPlot3DViewScene& view, const CSceneSection& section,
                                   const double rect[4])
    : m_section(section), m_normalType(section.GetNormalType()),
      m_position(section.GetScenePosition())
{
    // The normal type and position were copied from the section, so a later drag does not move
    // this piece; it has to be created anew. The section is held by reference and must outlive it.
    std::copy(rect, rect + 4, m_rect);
    const int u = CPlotSection::kAxisOrder[m_normalType][0];
    const int v = CPlotSection::kAxisOrder[m_normalType][1];
    const int n = CPlotSection::kAxisOrder[m_normalType][2];
    // The centre is stored in scene axis order, not in the plane's u, v order, so centres of
    // pieces with different normals can be compared directly.
    m_centre[n] = m_position;
    m_centre[u] = (rect[0] + rect[2]) / 2;
    m_centre[v] = (rect[1] + rect[3]) / 2;
    const double* box = view.GetSceneBox();
    // Exact equality expects the box's own values to be passed in. A rectangle that misses by a
    // rounding error still draws correctly, only by way of the stencil.
    m_whole =
        rect[0] == box[u] && rect[2] == box[u + 3] && rect[1] == box[v] && rect[3] == box[v + 3];
}

void CSceneScalarRect::Draw() const
{
    if (m_section.IsHidden())
        return;
    glPushMatrix();
    CSceneSection::ApplyPlaneTransform(m_normalType, m_position);
    if (!m_whole)
    {
        // Saves the stencil test, function, operations and clear value as well as the culling
        // switch. The stencil contents are not saved, so anything stored there before is lost.
        glPushAttrib(GL_STENCIL_BUFFER_BIT | GL_POLYGON_BIT);
        glClearStencil(0);
        glEnable(GL_STENCIL_TEST);
        // Cleared for every piece; marks left by the previous one would let this surface show
        // outside its own rectangle.
        glClear(GL_STENCIL_BUFFER_BIT);
        glDisable(GL_CULL_FACE);
        // Each fragment of the quad fails the test, so it writes neither colour nor depth, and the
        // fail operation stores the reference value 1. The rectangle becomes a mask.
        glStencilFunc(GL_NEVER, 1, 1);
        glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
        glBegin(GL_QUADS);
        glVertex2d(m_rect[0], m_rect[1]);
        glVertex2d(m_rect[0], m_rect[3]);
        glVertex2d(m_rect[2], m_rect[3]);
        glVertex2d(m_rect[2], m_rect[1]);
        glEnd();
        // From here on only pixels marked 1 pass, and KEEP leaves the mask unchanged while
        // overlapping cells are drawn. Without stencil bits in the pixel format the test would
        // pass everywhere and the whole surface would show.
        glStencilFunc(GL_EQUAL, 1, 1);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    }
    // Calls the list of the whole section each time; the mask alone cuts it down to this piece.
    // The plane transform must still be in place, as the surface is compiled in local coordinates.
    m_section.DrawSurface();
    if (!m_whole)
        glPopAttrib();
    glPopMatrix();
}
