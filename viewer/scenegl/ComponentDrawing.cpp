// ComponentDrawing: symbols, plain shapes and variable colouring of the scene's components.
#include "viewer/scenegl/ComponentDrawing.h"

#include "viewer/scenegl/ComponentShapes.h"
#include "viewer/scenegl/FaceGrid.h"
#include "viewer/scenegl/TGLFanSymbol.h"
#include "viewer/scenegl/TGLGrilleSymbol.h"

#include "viewer/fields/CComponentMesh.h"
#include "viewer/fields/CGrid.h"
#include "viewer/fields/CPlotComponent.h"
#include "viewer/fields/CSurfaceValues.h"
#include "viewer/fields/PaletteScale.h"
#include "viewer/fields/TMatrix4x4.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

namespace
{
// Plot component types drawn as symbols, and the node kind of an inclined fan.
constexpr int kFan = 4;
constexpr int kEnclosureVent = 5;
constexpr int kPlanarResistance = 9;
constexpr int kInclinedFanKind = 59;

bool IsSpecialSolid(int type)
{
    return type >= CPlotComponent::kSolidPrism && type <= CPlotComponent::kSolidHeptahedron;
}

void DrawFan(const TShapeSource& source, const double box[6], bool solid)
{
    const TGLFanSymbol& fan = GetFanSymbol();
    if (source.symbolsImmediate)
        fan.DrawImmediate(box, solid);
    else
        fan.Draw(box, solid);
}

void DrawGrille(const TShapeSource& source, const double box[6], bool solid)
{
    const TGLGrilleSymbol& grille = GetGrilleSymbol();
    if (source.symbolsImmediate)
        grille.DrawImmediate(box, solid, source.perforated);
    else
        grille.Draw(box, solid, source.perforated);
}

double Degrees(double radians)
{
    return radians * 180 / std::numbers::pi;
}

/// A fan drawn from a surface part: the fan's plane turned about an axis of the box so that it
/// runs along the box's diagonal with the mesh's first normal.
void DrawInclinedFan(const TShapeSource& source, bool solid)
{
    const CComponentMesh* mesh = source.part->GetMesh();
    if (!mesh || mesh->GetTriangleCount() < 1)
        return;
    double box[6];
    std::copy(source.box, source.box + 6, box);
    const double dx = box[3] - box[0], dy = box[4] - box[1], dz = box[5] - box[2];
    const TPoint3D& n = mesh->GetTriangle(0)->normal;
    const auto zero = [](double v) { return std::abs(v) < 1e-6; };
    glPushMatrix();
    bool turned = true;
    if (zero(n.x))
    {
        box[4] = box[1] + std::hypot(dy, dz);
        double w = Degrees(std::atan2(dz, dy));
        if (n.z * n.y > 0)
        {
            glTranslated(0, 0, dz);
            glTranslated(box[0], box[1], box[2]);
            w = -w;
        }
        else
            glTranslated(box[0], box[1], box[2]);
        glRotated(w, 1, 0, 0);
    }
    else if (zero(n.y))
    {
        box[3] = box[0] + std::hypot(dx, dz);
        double w = Degrees(std::atan2(dz, dx));
        glTranslated(box[0], box[1], box[2]);
        if (n.z * n.x > 0)
            glTranslated(0, 0, dz);
        else
            w = -w;
        glRotated(w, 0, 1, 0);
    }
    else if (zero(n.z))
    {
        box[3] = box[0] + std::hypot(dx, dy);
        box[4] = box[1] + dz;
        double w = Degrees(std::atan2(dy, dx));
        if (n.y * n.x > 0)
            glTranslated(0, dy, 0);
        glTranslated(box[0], box[1], box[2]);
        glRotated(90, 1, 0, 0);
        if (n.y * n.x > 0)
            w = -w;
        glRotated(w, 0, 1, 0);
    }
    else
        turned = false;
    if (turned)
        glTranslated(-box[0], -box[1], -box[2]);
    box[5] = box[2] + kFanSymbolDepth;
    DrawFan(source, box, solid);
    glPopMatrix();
}

/// The one coordinate of a model point on `axis` in scene coordinates.
double SceneCoordinate(const TShapeSource& source, int axis, double value)
{
    const TPoint3D& lower = source.part->GetLowerCorner();
    double p[3] = {lower.x, lower.y, lower.z}, out[3];
    p[axis] = value;
    source.sceneMatrix->TransformPoint(p, out);
    return out[axis];
}

/// Vertex with its palette coordinate.
void PaletteVertex(const double p[3], double value, const TShapeSource& source)
{
    glTexCoord1d(PaletteCoordinate(value, source.min, source.max));
    glVertex3dv(p);
}

/// A triangle as a fan round its centroid (the mean value), corners 1, 2, 3 and 1 again.
void DrawValueTriangle(const double corners[3][3], const double values[3],
                       const TShapeSource& source)
{
    double centre[3];
    for (int a = 0; a < 3; ++a)
        centre[a] = (corners[0][a] + corners[1][a] + corners[2][a]) / 3;
    glBegin(GL_TRIANGLE_FAN);
    PaletteVertex(centre, (values[0] + values[1] + values[2]) / 3, source);
    for (int k = 0; k <= 3; ++k)
        PaletteVertex(corners[k % 3], values[k % 3], source);
    glEnd();
}

void DrawMeshValues(const TShapeSource& source)
{
    const CComponentMesh* mesh = source.part->GetMesh();
    if (!mesh)
        return;
    for (int i = 0; i < mesh->GetTriangleCount(); ++i)
    {
        double values[3];
        if (!source.values->CopyMeshValues(3 * i, 3, values))
            continue;
        const TMeshTriangle* t = mesh->GetTriangle(i);
        double corners[3][3];
        int k = 0;
        for (const TPoint3D* p : {&t->a, &t->b, &t->c})
        {
            const double in[3] = {p->x, p->y, p->z};
            source.sceneMatrix->TransformPoint(in, corners[k++]);
        }
        glNormal3d(t->normal.x, t->normal.y, t->normal.z);
        DrawValueTriangle(corners, values, source);
    }
}

/// The corner of the box that `lines` span with corner code `code`.
void LineCorner(const std::span<const double> lines[3], int code, double out[3])
{
    for (int a = 0; a < 3; ++a)
        out[a] = (code >> a) & 1 ? lines[a].back() : lines[a].front();
}

/// A triangle of corner codes, wound so that its side away from the solid (`layout`'s corners)
/// is the front, with the slanted normal of that side. Works on the cube of corner codes: the
/// box's extents are positive, so windings and normal signs there are those of the box.
void DrawSolidTriangle(const std::span<const double> lines[3], const TSolidLayout& layout,
                       const int codes[3], const double values[3], const TShapeSource& source)
{
    const auto bit = [](int code, int a) { return static_cast<double>((code >> a) & 1); };
    double e1[3], e2[3], away[3], box[6];
    for (int a = 0; a < 3; ++a)
    {
        e1[a] = bit(codes[1], a) - bit(codes[0], a);
        e2[a] = bit(codes[2], a) - bit(codes[0], a);
        double solid = 0;
        for (int k = 0; k < layout.cornerCount; ++k)
            solid += bit(layout.corners[k], a) / layout.cornerCount;
        away[a] = (bit(codes[0], a) + bit(codes[1], a) + bit(codes[2], a)) / 3 - solid;
        box[a] = lines[a].front();
        box[a + 3] = lines[a].back();
    }
    const double cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                             e1[0] * e2[1] - e1[1] * e2[0]};
    const double outward = cross[0] * away[0] + cross[1] * away[1] + cross[2] * away[2];
    const double sign = outward < 0 ? -1 : 1;
    TSignedAxes signs{};
    for (int a = 0; a < 3; ++a)
    {
        const double s = cross[a] * sign;
        signs[static_cast<std::size_t>(a)] = s > 0 ? 1 : (s < 0 ? -1 : 0);
    }
    double normal[3], corners[3][3];
    SlantedNormal(signs, box, normal);
    for (int k = 0; k < 3; ++k)
        LineCorner(lines, codes[k], corners[k]);
    glNormal3dv(normal);
    if (sign > 0)
    {
        DrawValueTriangle(corners, values, source);
        return;
    }
    // Wound the other way, so that the front stays counter-clockwise.
    double reversed[3][3];
    double reversedValues[3];
    for (int k = 0; k < 3; ++k)
    {
        std::copy(corners[2 - k], corners[2 - k] + 3, reversed[k]);
        reversedValues[k] = values[2 - k];
    }
    DrawValueTriangle(reversed, reversedValues, source);
}

/// Corner code (bit a set at the upper line of axis a) of a grid node of the part.
int NodeCorner(const CPlotComponent& part, const std::array<int, 3>& node)
{
    const int* index = part.GetIndexBox();
    int code = 0;
    for (int a = 0; a < 3; ++a)
        if (node[static_cast<std::size_t>(a)] == index[2 * a + 1])
            code |= 1 << a;
    return code;
}

void DrawGridValues(const TShapeSource& source, const double shapeBox[6])
{
    const CPlotComponent& part = *source.part;
    const CGrid* grid = part.GetGrid();
    const int type = part.GetType();
    const int* index = part.GetIndexBox();
    const std::int64_t needed = part.GetSurfaceValueCount();
    if (!grid || needed < 0 || source.values->GetCount() < needed)
        return;
    const bool special = IsSpecialSolid(type);
    const int shapeAxis = part.GetAxis();
    // A special solid has values at the two ends across, and along a prism's axis at every
    // line; other parts at every line of their box.
    std::vector<double> lineStore[3];
    std::span<const double> lines[3];
    int valueLines[3];
    for (int a = 0; a < 3; ++a)
    {
        const int lo = index[2 * a], hi = index[2 * a + 1];
        std::vector<double>& l = lineStore[a];
        const bool alongPrism = type == CPlotComponent::kSolidPrism && a == shapeAxis;
        if (hi > lo && (!special || alongPrism))
        {
            for (int line = lo; line <= hi; ++line)
                l.push_back(SceneCoordinate(source, a, grid->GetAxis(a)[line]));
            l.back() = shapeBox[a + 3];
            valueLines[a] = hi - lo + 1;
        }
        else
        {
            l.push_back(shapeBox[a]);
            if (shapeBox[a + 3] != shapeBox[a])
                l.push_back(shapeBox[a + 3]);
            valueLines[a] = special ? 2 : 1;
        }
        lines[a] = l;
    }
    const double* data = source.values->GetData();
    // Every read is checked against the record, whatever the part claims of its count.
    const std::int64_t have = source.values->GetCount();
    std::int64_t offset = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
        {
            const CPlotComponent::TFaceLayer layer = part.GetFaceLayer(i, j);
            if (!layer.present)
                continue;
            const int u = (i + 1) % 3, v = (i + 2) % 3;
            const int columns = valueLines[u], rows = valueLines[v];
            const std::int64_t taken =
                layer.skippedCorner < 0 ? static_cast<std::int64_t>(columns) * rows : 3;
            if (offset + taken > have)
                return;
            TFaceGrid face = BoxFaceGrid(lines, i, j);
            if (layer.skippedCorner < 0)
            {
                face.values = std::span<const double>(data + offset,
                                                      static_cast<std::size_t>(columns) * rows);
                face.valueColumns = columns;
                face.valueRows = rows;
                face.min = source.min;
                face.max = source.max;
                DrawFaceGridCells(face);
                offset += taken;
                continue;
            }
            // A triangle of the face: its nodes (c, r) = (0, 0), (1, 0), (0, 1), (1, 1) less
            // the missing one carry the values, in that order.
            const int missing =
                ((layer.skippedCorner >> u) & 1) + 2 * ((layer.skippedCorner >> v) & 1);
            double corners[3][3], values[3];
            int n = 0;
            for (const int k : {0, 1, 3, 2}) // the face's drawing order
            {
                if (k == missing)
                    continue;
                const int c = k & 1, r = k >> 1;
                // The value's place among the layer's three, which skip the missing node.
                const int place = k - (k > missing ? 1 : 0);
                values[n] = data[offset + place];
                int code = j << i;
                code |= c << u;
                code |= r << v;
                LineCorner(lines, code, corners[n]);
                ++n;
            }
            double normal[3] = {0, 0, 0};
            normal[i] = j ? 1 : -1;
            glNormal3dv(normal);
            // The front winds counter-clockwise: a face whose cells run clockwise about its
            // outer side is wound the other way.
            glBegin(GL_TRIANGLES);
            for (int k = 0; k < 3; ++k)
            {
                const int corner = face.counterClockwise ? k : 2 - k;
                PaletteVertex(corners[corner], values[corner], source);
            }
            glEnd();
            offset += taken;
        }
    if (type == CPlotComponent::kSolidPrism)
    {
        TSlantedFace slanted{};
        if (!GetPrismSlantedFace(shapeAxis, part.GetOrientation(), slanted))
            return;
        TFaceGrid face;
        face.alongU = slanted.alongU;
        face.alongV = slanted.alongV;
        face.normal = slanted.normal;
        face.counterClockwise = slanted.counterClockwise;
        for (int a = 0; a < 3; ++a)
        {
            face.lines[a] = lines[a];
            const std::size_t k = static_cast<std::size_t>(a);
            face.start[a] = slanted.alongU[k] + slanted.alongV[k] < 0
                                ? static_cast<int>(lines[a].size()) - 1
                                : 0;
        }
        // u runs along the prism's axis (or v does, for a prism along z); the other across.
        const bool uAlongAxis = slanted.alongU[static_cast<std::size_t>(shapeAxis)] != 0;
        const int along = valueLines[shapeAxis];
        if (offset + 2 * along > have)
            return;
        const int alongLines = static_cast<int>(lines[shapeAxis].size());
        face.valueColumns = uAlongAxis ? along : 2;
        face.valueRows = uAlongAxis ? 2 : along;
        face.columns = uAlongAxis ? alongLines : 2;
        face.rows = uAlongAxis ? 2 : alongLines;
        face.values = std::span<const double>(data + offset, static_cast<std::size_t>(2 * along));
        face.min = source.min;
        face.max = source.max;
        DrawFaceGridCells(face);
        return;
    }
    // The slanted triangles of the other special solids follow, three values each, their
    // corners in increasing code: the last nodes of the part's list.
    if (!special)
        return;
    TSolidLayout layout;
    if (!GetSolidLayout(type, shapeAxis, part.GetOrientation(), layout))
        return;
    const std::vector<std::array<int, 3>> nodes = part.GetSurfaceNodes();
    const std::size_t end = std::min(nodes.size(), static_cast<std::size_t>(needed));
    for (std::size_t first = static_cast<std::size_t>(offset); first + 3 <= end; first += 3)
    {
        int codes[3];
        double values[3];
        for (int k = 0; k < 3; ++k)
        {
            codes[k] = NodeCorner(part, nodes[first + static_cast<std::size_t>(k)]);
            values[k] = data[first + static_cast<std::size_t>(k)];
        }
        DrawSolidTriangle(lines, layout, codes, values, source);
    }
}
} // namespace

void DrawShape(const TShapeSource& source, int mode)
{
    if (!source.part || !source.sceneMatrix)
        return;
    const CPlotComponent& part = *source.part;
    const int type = part.GetType();
    const bool solid = mode != kShapeSymbol;
    if (type == CPlotComponent::kSolidSurface && source.nodeKind == kInclinedFanKind)
    {
        DrawInclinedFan(source, solid);
        return;
    }
    if (type == kFan || type == kEnclosureVent ||
        (type == kPlanarResistance && !source.floorOrCeiling))
    {
        GLInSymbolFrame(part.GetAxis(), source.box,
                        [&](double local[6])
                        {
                            if (type == kFan)
                            {
                                local[5] = local[2] + kFanSymbolDepth;
                                DrawFan(source, local, solid);
                            }
                            else
                            {
                                local[5] = local[2] + GrilleSymbolDepth(local);
                                DrawGrille(source, local, solid);
                            }
                        });
        return;
    }
    if (mode == kShapeSymbol)
        return;
    double box[6];
    GetShapeBox(part, source.box, box);
    if (mode == kShapePlain)
        GLDrawPlainShape(part, *source.sceneMatrix, box);
    else
        DrawVariableFaces(source, box);
}

void DrawVariableFaces(const TShapeSource& source, const double shapeBox[6])
{
    if (!source.part || !source.sceneMatrix || !source.values)
        return;
    BeginValueFaces();
    DrawValueFaces(source, shapeBox);
    EndValueFaces();
}

void BeginValueFaces()
{
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT | GL_POLYGON_BIT);
    glEnable(GL_TEXTURE_1D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor3ub(255, 255, 255);
    glFrontFace(GL_CCW);
}

void DrawValueFaces(const TShapeSource& source, const double shapeBox[6])
{
    if (!source.part || !source.sceneMatrix || !source.values)
        return;
    if (source.values->HasMeshValues())
        DrawMeshValues(source);
    else
        DrawGridValues(source, shapeBox);
}

void EndValueFaces()
{
    glPopAttrib();
}

void BuildSymbolLists()
{
    GetFanSymbol().Build();
    GetGrilleSymbol().Build();
}

void FreeSymbolLists()
{
    GetFanSymbol().FreeLists();
    GetGrilleSymbol().FreeLists();
}
