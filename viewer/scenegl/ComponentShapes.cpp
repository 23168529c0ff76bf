// ComponentShapes: the special solids' tables, transcribed, and their drawing.
#include "viewer/scenegl/ComponentShapes.h"

#include "viewer/fields/CComponentMesh.h"
#include "viewer/fields/CPlotComponent.h"
#include "viewer/fields/TMatrix4x4.h"

#include "common/gl/GLPrimitives.h"

#include <GL/gl.h>

#include <algorithm>

#include <string_view>
#include <vector>

namespace
{
/// "+y+z" as (0, 1, 1).
constexpr TSignedAxes Axes(std::string_view text)
{
    // The text is read in pairs of sign and letter, and an axis that isn't named stays 0. "-x+z"
    // gives (-1, 0, 1).
    TSignedAxes out{0, 0, 0};
    // Testing i + 1 keeps text[i + 1] inside the string. The letter less 'x' is the index, so only
    // x, y and z may appear in the tables.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out[static_cast<std::size_t>(text[i + 1] - 'x')] = text[i] == '-' ? -1 : 1;
    return out;
}

// One table row for any of the special solids. Shorter solids leave the tail of both arrays as
// zeros and null pointers, so a reader must stop at the counts that GetSolidLayout hands to Fill.
struct TRow
{
    // Corner codes as Corner reads them: bit 0 picks maximum x, bit 1 maximum y, bit 2 maximum z.
    // Code 5 is therefore maximum x, minimum y, maximum z.
    int corners[7];
    // Signs per axis in the form Axes parses. They give only the side a face looks to;
    // SlantedNormal fits them to the box's proportions.
    const char* normals[7];
};

// Prism (axis, orientation): corners 1-3 the end triangle at the axis's minimum, 4-6 the same
// at its maximum; normals 1-3 the sides between end corners i and i + 1, 4 the minimum end,
// 5 the maximum end.
constexpr TRow kPrism[3][4] = {
    {{{0, 4, 2, 1, 5, 3}, {"-y", "+y+z", "-z", "-x", "+x"}},
     {{2, 0, 6, 3, 1, 7}, {"-z", "-y+z", "+y", "-x", "+x"}},
     {{4, 6, 0, 5, 7, 1}, {"+z", "+y-z", "-y", "-x", "+x"}},
     {{6, 2, 4, 7, 3, 5}, {"+y", "-y-z", "+z", "-x", "+x"}}},
    {{{0, 1, 4, 2, 3, 6}, {"-z", "+x+z", "-x", "-y", "+y"}},
     {{4, 0, 5, 6, 2, 7}, {"-x", "+x-z", "+z", "-y", "+y"}},
     {{1, 5, 0, 3, 7, 2}, {"+x", "-x+z", "-z", "-y", "+y"}},
     {{5, 4, 1, 7, 6, 3}, {"+z", "-x-z", "+x", "-y", "+y"}}},
    {{{0, 2, 1, 4, 6, 5}, {"-x", "+x+y", "-y", "-z", "+z"}},
     {{1, 0, 3, 5, 4, 7}, {"-y", "-x+y", "+x", "-z", "+z"}},
     {{2, 3, 0, 6, 7, 4}, {"+y", "+x-y", "-x", "-z", "+z"}},
     {{3, 1, 2, 7, 5, 6}, {"+x", "-x-y", "+y", "-z", "+z"}}},
};

// Tetrahedron (orientation): corners 1-3 the base, 4 the apex; normals 1-3 the faces through
// the apex and base corners i and i + 1, 4 the base.
constexpr TRow kTetrahedron[8] = {
    {{0, 2, 1, 4}, {"-x", "+x+y+z", "-y", "-z"}}, {{0, 3, 1, 5}, {"-x+y+z", "+x", "-y", "-z"}},
    {{0, 2, 3, 6}, {"-x", "+y", "+x-y+z", "-z"}}, {{1, 2, 3, 7}, {"-x-y+z", "+y", "+x", "-z"}},
    {{0, 5, 4, 6}, {"+x+y-z", "+z", "-x", "-y"}}, {{1, 5, 4, 7}, {"+x", "+z", "-x+y-z", "-y"}},
    {{2, 4, 6, 7}, {"+x-y-z", "+z", "+y", "-x"}}, {{3, 6, 7, 5}, {"-x-y-z", "+z", "+x", "+y"}},
};

// Rectangular pyramid (axis, orientation): corners 1-4 the base, 5 the apex; normals 1-4 the
// faces through the apex and base corners i and i + 1, 5 the base.
constexpr TRow kPyramid[3][8] = {
    {{{0, 4, 6, 2, 1}, {"-y", "+x+z", "+x+y", "-z", "-x"}},
     {{0, 4, 6, 2, 3}, {"+x-y", "+x+z", "+y", "-z", "-x"}},
     {{0, 4, 6, 2, 5}, {"-y", "+z", "+x+y", "+x-z", "-x"}},
     {{0, 4, 6, 2, 7}, {"+x-y", "+z", "+y", "+x-z", "-x"}},
     {{1, 3, 7, 5, 0}, {"-z", "-x+y", "-x+z", "-y", "+x"}},
     {{1, 3, 7, 5, 2}, {"-z", "+y", "-x+z", "-x-y", "+x"}},
     {{1, 3, 7, 5, 4}, {"-x-z", "-x+y", "+z", "-y", "+x"}},
     {{1, 3, 7, 5, 6}, {"-x-z", "+y", "+z", "-x-y", "+x"}}},
    {{{0, 1, 5, 4, 2}, {"-z", "+x+y", "+y+z", "-x", "-y"}},
     {{0, 1, 5, 4, 6}, {"+y-z", "+x+y", "+z", "-x", "-y"}},
     {{0, 1, 5, 4, 3}, {"-z", "+x", "+y+z", "-x+y", "-y"}},
     {{0, 1, 5, 4, 7}, {"+y-z", "+x", "+z", "-x+y", "-y"}},
     {{2, 6, 7, 3, 0}, {"-x", "-y+z", "+x-y", "-z", "+y"}},
     {{2, 6, 7, 3, 4}, {"-x", "+z", "+x-y", "-y-z", "+y"}},
     {{2, 6, 7, 3, 1}, {"-x-y", "-y+z", "+x", "-z", "+y"}},
     {{2, 6, 7, 3, 5}, {"-x-y", "+z", "+x", "-y-z", "+y"}}},
    {{{0, 2, 3, 1, 4}, {"-x", "+y+z", "+x+z", "-y", "-z"}},
     {{0, 2, 3, 1, 5}, {"-x+z", "+y+z", "+x", "-y", "-z"}},
     {{0, 2, 3, 1, 6}, {"-x", "+y", "+x+z", "-y+z", "-z"}},
     {{0, 2, 3, 1, 7}, {"-x+z", "+y", "+x", "-y+z", "-z"}},
     {{4, 5, 7, 6, 0}, {"-y", "+x-z", "+y-z", "-x", "+z"}},
     {{4, 5, 7, 6, 1}, {"-y", "+x", "+y-z", "-x-z", "+z"}},
     {{4, 5, 7, 6, 2}, {"-y-z", "+x-z", "+y", "-x", "+z"}},
     {{4, 5, 7, 6, 3}, {"-y-z", "+x", "+y", "-x-z", "+z"}}},
};

// Heptahedron (orientation): the corner opposite the cut one, then the ring r0-r5; normals 1-3
// the full box faces through the first corner, 4-6 the cut box faces, 7 the cut face.
constexpr TRow kHeptahedron[8] = {
    {{7, 3, 1, 5, 4, 6, 2}, {"+x", "+z", "+y", "-y", "-x", "-z", "-x-y-z"}},
    {{6, 2, 3, 7, 5, 4, 0}, {"+y", "+z", "-x", "+x", "-y", "-z", "+x-y-z"}},
    {{5, 1, 0, 4, 6, 7, 3}, {"-y", "+z", "+x", "-x", "+y", "-z", "-x+y-z"}},
    {{4, 0, 2, 6, 7, 5, 1}, {"-x", "+z", "-y", "+y", "+x", "-z", "+x+y-z"}},
    {{3, 1, 5, 7, 6, 2, 0}, {"+x", "+y", "-z", "+z", "-x", "-y", "-x-y+z"}},
    {{2, 0, 1, 3, 7, 6, 4}, {"-z", "+y", "-x", "+x", "+z", "-y", "+x-y+z"}},
    {{1, 0, 4, 5, 7, 3, 2}, {"-y", "+x", "-z", "+z", "+y", "-x", "-x+y+z"}},
    {{0, 1, 3, 2, 6, 4, 5}, {"-z", "-x", "-y", "+y", "+z", "+x", "+x+y+z"}},
};

// The slanted face of a prism (axis, orientation): along u, along v, normal, counter-clockwise.
struct TSlantedRow
{
    // u and v span the face as signs along the axes. One of them runs along the prism's axis, the
    // other up the slope.
    const char* u;
    const char* v;
    const char* normal;
    // True where u cross v points along the normal. For axis 0, orientation 0, (1, 0, 0) x (0, -1,
    // 1) is (0, -1, -1), against "+y+z", so it is false. Changing the sign of u, v or normal means
    // flipping this too.
    bool counterClockwise;
};
// Each normal here equals the second normal of the same row in kPrism, the side between end
// corners 2 and 3. The two tables must be changed together, or the slanted face would no longer
// match the solid.
constexpr TSlantedRow kSlanted[3][4] = {
    {{"+x", "-y+z", "+y+z", false},
     {"+x", "+y+z", "-y+z", true},
     {"+x", "+y+z", "+y-z", false},
     {"+x", "-y+z", "-y-z", true}},
    {{"+y", "-x+z", "+x+z", true},
     {"+y", "+x+z", "+x-z", true},
     {"+y", "+x+z", "-x+z", false},
     {"+y", "-x+z", "-x-z", false}},
    {{"-x+y", "+z", "+x+y", true},
     {"+x+y", "+z", "-x+y", false},
     {"+x+y", "+z", "+x-y", true},
     {"-x+y", "+z", "-x-y", false}},
};

// Copies only the leading entries that the solid uses. Going past `normals` would pass a null
// pointer to Axes, whose string_view cannot be built from one.
void Fill(const TRow& row, int corners, int normals, TSolidLayout& layout)
{
    layout.cornerCount = corners;
    layout.normalCount = normals;
    for (int i = 0; i < corners; ++i)
        layout.corners[i] = row.corners[i];
    for (int i = 0; i < normals; ++i)
        layout.normals[i] = Axes(row.normals[i]);
}

// The box holds the three minima first, then the three maxima, so each bit of the code chooses
// between entry a and entry a + 3.
TPoint3D Corner(const double box[6], int code)
{
    return TPoint3D{box[(code & 1) ? 3 : 0], box[(code & 2) ? 4 : 1], box[(code & 4) ? 5 : 2]};
}

// Gives a table normal as a point for the GL drawing calls, scaled to this box.
TPoint3D Normal(const TSignedAxes& signs, const double box[6])
{
    double n[3];
    SlantedNormal(signs, box, n);
    return TPoint3D{n[0], n[1], n[2]};
}
} // namespace

// Dividing each sign by the extent keeps the normal perpendicular to a slope whose box isn't a
// cube. With "+y+z", y extent 2 and z extent 4 it is (0, 0.5, 0.25), and the slope's edge (0, 2,
// -4) gives 1 - 1 = 0. The result is not of unit length.
void SlantedNormal(const TSignedAxes& signs, const double box[6], double out[3])
{
    for (int a = 0; a < 3; ++a)
    {
        const double extent = box[a + 3] - box[a];
        // A box flat along this axis gives a zero component instead of a division by zero.
        out[a] = extent != 0 ? signs[static_cast<std::size_t>(a)] / extent : 0;
    }
}

// Picks the table row and its counts for a special solid. It returns false, leaving `layout`
// untouched, for any other type and for an axis or orientation outside the tables, so callers also
// use it to ask whether a part is a special solid.
bool GetSolidLayout(int type, int axis, int orientation, TSolidLayout& layout)
{
    const bool axisOk = axis >= 0 && axis < 3;
    switch (type)
    {
    case CPlotComponent::kSolidPrism:
        if (!axisOk || orientation < 0 || orientation > 3)
            return false;
        Fill(kPrism[axis][orientation], 6, 5, layout);
        return true;
    case CPlotComponent::kSolidTetrahedron:
        // The tetrahedron and heptahedron tables have no axis index, so a part's axis is ignored
        // for them and need not be valid.
        if (orientation < 0 || orientation > 7)
            return false;
        Fill(kTetrahedron[orientation], 4, 4, layout);
        return true;
    case CPlotComponent::kSolidPyramid:
        if (!axisOk || orientation < 0 || orientation > 7)
            return false;
        Fill(kPyramid[axis][orientation], 5, 5, layout);
        return true;
    case CPlotComponent::kSolidHeptahedron:
        if (orientation < 0 || orientation > 7)
            return false;
        Fill(kHeptahedron[orientation], 7, 7, layout);
        return true;
    default:
        return false;
    }
}

// Gives the face as bare signs, independent of any box; the caller has to apply the box's extents.
// `face` is unchanged when the result is false.
bool GetPrismSlantedFace(int axis, int orientation, TSlantedFace& face)
{
    if (axis < 0 || axis > 2 || orientation < 0 || orientation > 3)
        return false;
    const TSlantedRow& row = kSlanted[axis][orientation];
    face = {Axes(row.u), Axes(row.v), Axes(row.normal), row.counterClockwise};
    return true;
}

// Turns the table row into points and normals of this box, then splits them into the groups each
// GL primitive expects. The splits depend on the order of entries in the tables. An invalid type,
// axis or orientation draws nothing.
void GLDrawSpecialSolid(int type, int axis, int orientation, const double box[6], bool edges)
{
    TSolidLayout layout;
    if (!GetSolidLayout(type, axis, orientation, layout))
        return;
    std::vector<TPoint3D> corners, normals;
    for (int i = 0; i < layout.cornerCount; ++i)
        corners.push_back(Corner(box, layout.corners[i]));
    for (int i = 0; i < layout.normalCount; ++i)
        normals.push_back(Normal(layout.normals[i], box));
    // The span is taken only after the last push_back, since a growing vector may move its storage
    // and leave the span dangling.
    const std::span<const TPoint3D> all(corners);
    switch (type)
    {
    case CPlotComponent::kSolidPrism:
        if (edges)
            GLDrawPrismEdges(all.subspan(0, 3), all.subspan(3, 3));
        else
            GLDrawPrism(all.subspan(0, 3), all.subspan(3, 3), std::span(normals).subspan(0, 3),
                        normals[3], normals[4]);
        break;
    case CPlotComponent::kSolidTetrahedron:
    case CPlotComponent::kSolidPyramid:
    {
        // Both solids store the apex after the base corners and the base normal after the side
        // normals, so one index finds both: 3 for the tetrahedron, 4 for the rectangular pyramid.
        const int base = layout.cornerCount - 1;
        if (edges)
            GLDrawPyramidEdges(corners[static_cast<std::size_t>(base)], all.subspan(0, base));
        else
            GLDrawPyramid(corners[static_cast<std::size_t>(base)], all.subspan(0, base),
                          std::span(normals).subspan(0, base),
                          normals[static_cast<std::size_t>(base)]);
        break;
    }
    // Only the heptahedron reaches this branch, because GetSolidLayout has already turned away
    // every other type. Corner 0 is the one opposite the cut, 1 to 6 the ring; normals 0-2 are the
    // full faces, 3-5 the cut ones, 6 the cut itself.
    default:
        if (edges)
            GLDrawHeptahedronEdges(corners[0], &corners[1]);
        else
            GLDrawHeptahedron(corners[0], &corners[1], &normals[0], &normals[3], normals[6]);
        break;
    }
}

namespace
{
constexpr int kFlowSource = 16;

void Scene(const TMatrix4x4& m, const TPoint3D& p, double out[3])
{
    const double in[3] = {p.x, p.y, p.z};
    m.TransformPoint(in, out);
}

/// The triangle's corners as vertices in scene coordinates.
void SceneTriangle(const TMatrix4x4& m, const TMeshTriangle& t)
{
    // Emits vertices only, so the caller must have called glBegin.
    for (const TPoint3D* p : {&t.a, &t.b, &t.c})
    {
        double v[3];
        Scene(m, *p, v);
        glVertex3dv(v);
    }
}

/// A cylinder's box lengthened along its axis by 0.06 of its smaller half width across.
void LengthenCylinder(int axis, double box[6])
{
    // The two axes across the cylinder. For axis 2 they are 0 and 1; with half widths 1 and 0.5
    // each end moves out by 0.06 * 0.5 = 0.03.
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    const double e = 0.06 * std::min((box[a + 3] - box[a]) / 2, (box[b + 3] - box[b]) / 2);
    box[axis] -= e;
    box[axis + 3] += e;
}
} // namespace

// Transforms just two opposite corners, so it relies on a matrix that keeps box edges parallel to
// the axes.
void GetSceneBox(const CPlotComponent& part, const TMatrix4x4& sceneMatrix, double box[6])
{
    double lo[3], hi[3];
    Scene(sceneMatrix, part.GetLowerCorner(), lo);
    Scene(sceneMatrix, part.GetUpperCorner(), hi);
    for (int a = 0; a < 3; ++a)
    {
        // A matrix that mirrors an axis swaps the two corners there. Sorting them keeps entry a no
        // greater than entry a + 3, as the corner codes and extents assume.
        box[a] = std::min(lo[a], hi[a]);
        box[a + 3] = std::max(lo[a], hi[a]);
    }
}

// Gives a flat plate or a part of type kFlowSource a thickness of 0.002 along its axis, so that
// its two faces don't coincide. Every other part gets its box back unchanged.
void GetShapeBox(const CPlotComponent& part, const double box[6], double out[6])
{
    std::copy(box, box + 6, out);
    const int type = part.GetType();
    const int axis = part.GetAxis();
    if ((type == CPlotComponent::kPlate || type == kFlowSource) && part.IsFlat() && axis >= 0 &&
        axis < 3)
    {
        out[axis] -= 0.001;
        out[axis + 3] += 0.001;
    }
}

// Works out the part's own box. The overload below takes one from the caller instead, already
// widened, since it does no widening itself.
void GLDrawPlainShape(const CPlotComponent& part, const TMatrix4x4& sceneMatrix)
{
    double box[6], shape[6];
    GetSceneBox(part, sceneMatrix, box);
    GetShapeBox(part, box, shape);
    GLDrawPlainShape(part, sceneMatrix, shape);
}

void GLDrawPlainShape(const CPlotComponent& part, const TMatrix4x4& sceneMatrix,
                      const double shapeBox[6])
{
    const int type = part.GetType();
    // A surface is drawn from its mesh alone; `shapeBox` plays no part, and without a mesh nothing
    // is drawn.
    if (type == CPlotComponent::kSolidSurface)
    {
        const CComponentMesh* mesh = part.GetMesh();
        if (!mesh)
            return;
        glBegin(GL_TRIANGLES);
        for (int i = 0; i < mesh->GetTriangleCount(); ++i)
        {
            const TMeshTriangle* t = mesh->GetTriangle(i);
            // The normal must precede the vertices, as GL attaches the current normal to each one.
            // One normal for all three shades the triangle flat.
            glNormal3d(t->normal.x, t->normal.y, t->normal.z);
            SceneTriangle(sceneMatrix, *t);
        }
        glEnd();
        return;
    }
    double box[6];
    std::copy(shapeBox, shapeBox + 6, box);
    const int axis = part.GetAxis();
    TSolidLayout layout;
    // The layout is looked up only as a test, as GLDrawSpecialSolid fetches its own. A special
    // solid whose axis or orientation is out of range fails it and ends up as a plain box below,
    // as does a cylinder with a bad axis.
    if (GetSolidLayout(type, axis, part.GetOrientation(), layout))
    {
        GLDrawSpecialSolid(type, axis, part.GetOrientation(), box, false);
        return;
    }
    if (type == CPlotComponent::kSolidCylinder && axis >= 0 && axis < 3)
    {
        LengthenCylinder(axis, box);
        GLDrawAxisSolid(box[0], box[1], box[2], box[3], box[4], box[5], axis, 0);
        return;
    }
    GLDrawPaintedBox(box[0], box[1], box[2], box[3], box[4], box[5], nullptr);
}

// Takes the same choices in the same order as GLDrawPlainShape, so outline and solid agree in
// kind. The box is used as given: flat parts are not widened here.
void GLDrawShapeEdges(const CPlotComponent& part, const TMatrix4x4& sceneMatrix,
                      const double sceneBox[6])
{
    const int type = part.GetType();
    const int axis = part.GetAxis();
    double box[6];
    std::copy(sceneBox, sceneBox + 6, box);
    if (type == CPlotComponent::kSolidSurface)
    {
        // Our meshes carry no edge list: each triangle as a closed loop.
        const CComponentMesh* mesh = part.GetMesh();
        for (int i = 0; mesh && i < mesh->GetTriangleCount(); ++i)
        {
            const TMeshTriangle* t = mesh->GetTriangle(i);
            // Each triangle needs its own glBegin and glEnd, because a line loop closes only at
            // glEnd.
            glBegin(GL_LINE_LOOP);
            SceneTriangle(sceneMatrix, *t);
            glEnd();
        }
        return;
    }
    TSolidLayout layout;
    if (GetSolidLayout(type, axis, part.GetOrientation(), layout))
        GLDrawSpecialSolid(type, axis, part.GetOrientation(), box, true);
    else if (type == CPlotComponent::kSolidCylinder && axis >= 0 && axis < 3)
    {
        // The same lengthening as in the solid drawing, so that the outline meets the ends of the
        // solid cylinder.
        LengthenCylinder(axis, box);
        GLDrawCylinderEdges(box[0], box[1], box[2], box[3], box[4], box[5], axis, 0);
    }
    else
        GLDrawBoxWireframe(box[0], box[1], box[2], box[3], box[4], box[5]);
}

// Lets a symbol be drawn once, with its normal along local z, for any of the three axes. `draw`
// gets the box in local coordinates and must leave the matrix stack balanced. An axis outside 0 to
// 2 draws nothing.
void GLInSymbolFrame(int normalAxis, const double box[6],
                     const std::function<void(double localBox[6])>& draw)
{
    if (normalAxis < 0 || normalAxis > 2)
        return;
    // Local axis k is scene axis (a + 1 + k) mod 3.
    double local[6];
    for (int k = 0; k < 3; ++k)
    {
        // For normal axis 0, local x, y and z are scene y, z and x. At k = 2 the sum is normalAxis
        // + 3, so local z is always the normal.
        const int axis = (normalAxis + 1 + k) % 3;
        local[k] = box[axis];
        local[k + 3] = box[axis + 3];
    }
    glPushMatrix();
    // A turn of 120 degrees about (1, 1, 1) carries x to y, y to z and z to x, the same cycle as
    // the loop above. Being a rotation and not a mirroring, it keeps the winding of faces. Normal
    // axis 2 turns by 360 degrees and changes nothing.
    glRotated((normalAxis + 1) * 120.0, 1, 1, 1);
    draw(local);
    glPopMatrix();
}

// Expects the local box from GLInSymbolFrame, where x and y lie across the opening. The depth is a
// fifth of the smaller side but at most 0.02: a 1 by 0.05 grille gets 0.01, and from 0.1 upward
// both ways the limit holds.
double GrilleSymbolDepth(const double localBox[6])
{
    return std::min({0.2 * (localBox[3] - localBox[0]), 0.2 * (localBox[4] - localBox[1]), 0.02});
}
