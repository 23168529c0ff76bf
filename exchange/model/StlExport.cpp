/*
 * Cuts the components of a preprocessed model into triangles and writes them as STL, binary or
 * ASCII, to one file or several. ExportStl picks the records for a file, WriteStlComponent chooses
 * a writer by geometry kind, and the writers pass placed corners in the chosen unit down to
 * CStlOutput::AddFacet, which gathers the file in memory. Boxes, cylinders, caps and vertex solids
 * go through WriteStlTriangle, where a reference point decides which way a facet faces; planar
 * pieces and imported bodies bring their own normals. Facets must all be added before Finish,
 * which Save calls just before writing to disk.
 */
#include "exchange/model/StlExport.h"

#include "objects/parametric/CImportObj.h"

#include "check/CPreprocModelData.h"
#include "check/CPreprocObj.h"

#include "model/parametric/CParametricObj.h"
#include "model/props/CModelProps.h"
#include "model/props/IScalarProp.h"
#include "model/shapes/CCompGeom.h"
#include "model/shapes/CGeom_Baffle.h"
#include "model/shapes/CGeom_IBlock.h"
#include "model/shapes/TRefPoint.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TBox3D.h"
#include "foundation/TObjRef.h"

#include "platform/CFileReplacement.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <numbers>
#include <vector>

namespace
{
// The text must not begin with "solid", which many readers take as the mark of the ASCII form, and
// must fit in the 80 bytes before the count.
constexpr char kBinaryHeader[] = "SorvikModel solid";
constexpr unsigned int kCountOffset = 80;

void PutFloat(std::string& out, float v)
{
    // The bits are shifted out lowest byte first, so the file is little-endian whatever the
    // machine: 1.0f, 0x3F800000, becomes 00 00 80 3F.
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int b = 0; b < 4; ++b)
        out.push_back(static_cast<char>((bits >> (8 * b)) & 0xFF));
}

void PutFloats(std::string& out, const float (&v)[3])
{
    for (const float f : v)
        PutFloat(out, f);
}

void AppendLine(std::string& out, const char* word, const float (&v)[3])
{
    // With the longest word, "facet normal", and three numbers of up to 12 characters, a line
    // stays near 52 characters, well inside the buffer. %g keeps six significant digits, so
    // 1234.567 is written as 1234.57 and ASCII output is coarser than binary.
    char line[128];
    std::snprintf(line, sizeof line, "%s %g %g %g\n", word, static_cast<double>(v[0]),
                  static_cast<double>(v[1]), static_cast<double>(v[2]));
    out += line;
}

/// A point of the model in the unit, as written.
void ToUnitPoint(const TPoint3D& p, const CUnitsTable& units, int unitIndex, float (&out)[3])
{
    // Conversion runs in double and the narrowing to float comes last, so single-precision
    // rounding happens once per coordinate.
    for (int k = 0; k < 3; ++k)
        out[k] = static_cast<float>(units.ToUnit(kStlLengthQuantity, unitIndex, p[k], false));
}

} // namespace

// The geometry gives the point in the component's own frame and the record's transform places it.
// The result is still in model units; WriteSolid converts it.
TPoint3D GetVertex(const CPreprocObj& record, const CCompGeom& geometry, unsigned int index)
{
    TRefPoint ref;
    geometry.GetReferencePoint(index, ref);
    return record.m_transform.TransformPoint(ref.point);
}

// Leaves `thickness` untouched when it returns false, and the callers then write no triangles.
bool GetThicknessValue(const CCompObj& component, double& thickness)
{
    const CModelProps* props = component.GetProps();
    if (!props)
        return false;
    TObjRef<IScalarPropConst> prop;
    if (!props->GetThicknessProp(prop) || !prop)
        return false;
    thickness = prop->Get();
    return true;
}

void GetPlaneCorners(const CGeom_IBlock& block, const CTransform& placement, TPoint3D (&corners)[4])
{
    block.GetCornerPoints(corners, placement);
}

std::string GetNodePathName(const CNodeObj& node, const CNodeObj* root)
{
    return GetNodePathWithSeparator(&node, root, '-').GetString();
}

namespace
{
// Face table of the thickened rectangle and disk pieces: corners a, b, c, d and the normal.
struct TFace
{
    int a, b, c, d;
    float normal[3];
};
// Corner numbers follow BoxToCorners. Each face is split into a, b, c and c, b, d, which share the
// edge b-c, and both run counter-clockwise seen from outside. Face 0, for example, starts 0, 4, 2,
// and z cross y gives -x, its stored normal.
constexpr TFace kFaces[6] = {{0, 4, 2, 6, {-1, 0, 0}}, {1, 3, 5, 7, {1, 0, 0}},
                             {0, 1, 4, 5, {0, -1, 0}}, {2, 6, 3, 7, {0, 1, 0}},
                             {0, 2, 1, 3, {0, 0, -1}}, {4, 5, 6, 7, {0, 0, 1}}};

// Turns each flat piece into a box by growing it along its normal axis. The fixed normals of
// kFaces serve here because the pieces are aligned with the model axes.
int WritePlanar(const CPreprocObj& record, CStlOutput& out, const CUnitsTable& units,
                int unitIndex)
{
    double thickness = 0.0;
    if (!GetThicknessValue(*record.GetComponent(), thickness))
        return 0;
    const int axis = record.m_transform.GetLocalAxis(2);
    int count = 0;
    for (const TPreprocPiece& piece : record.m_pieces)
    {
        // The piece is copied because the record is const. Half the thickness goes to each side,
        // in model units before conversion: a plate at 1.0 with thickness 0.2 spans 0.9 to 1.1.
        TBox3D box = piece.box;
        box.min[axis] -= 0.5 * thickness;
        box.max[axis] += 0.5 * thickness;
        float c[8][3];
        BoxToCorners(box, units, unitIndex, c);
        for (const TFace& f : kFaces)
        {
            WriteStlFacet(out, f.normal, c[f.a], c[f.b], c[f.c]);
            WriteStlFacet(out, f.normal, c[f.c], c[f.b], c[f.d]);
        }
        count += 12;
    }
    return count;
}

int WriteBaffle(const CPreprocObj& record, const CCompGeom& geometry, CStlOutput& out,
                const CUnitsTable& units, int unitIndex)
{
    double thickness = 0.0;
    // The cast guards against a geometry code that does not match the object's class; such a
    // record gives no triangles.
    const auto* baffle = dynamic_cast<const CGeom_Baffle*>(&geometry);
    if (!baffle || !GetThicknessValue(*record.GetComponent(), thickness))
        return 0;
    TPoint3D corners[4];
    baffle->GetCornerPoints(corners, record.m_transform);
    // A baffle is thickened along the model axis of its local y, where the planar kinds use local
    // z.
    const int axis = record.m_transform.GetLocalAxis(1);
    float c[8][3];
    for (int i = 0; i < 4; ++i)
    {
        TPoint3D low = corners[i];
        TPoint3D high = corners[i];
        // The lower side fills corners 0 to 3 and the upper side 4 to 7, half the thickness each
        // way: at 2.0 with thickness 0.1 they lie at 1.95 and 2.05.
        low[axis] -= 0.5 * thickness;
        high[axis] += 0.5 * thickness;
        ToUnitPoint(low, units, unitIndex, c[i]);
        ToUnitPoint(high, units, unitIndex, c[i + 4]);
    }
    return WriteStlBox(out, c);
}

int WriteInclinedBlock(const CPreprocObj& record, const CCompGeom& geometry, CStlOutput& out,
                       const CUnitsTable& units, int unitIndex)
{
    const auto* block = dynamic_cast<const CGeom_IBlock*>(&geometry);
    if (!block)
        return 0;
    TPoint3D corners[4];
    GetPlaneCorners(*block, record.m_transform, corners);
    // The slab rises along the parent axis of local z, or falls where local z points down it.
    const TPoint3D up = record.m_transform.TransformPoint({0, 0, 1}) -
                        record.m_transform.TransformPoint({0, 0, 0});
    const int axis = record.m_transform.GetLocalAxis(2);
    // Subtracting the placed origin above removed the translation, so the sign of `up` shows
    // direction alone. With thickness 0.3 and `up` at -1 on this axis the shift is -0.3. Unlike
    // the baffle, the whole thickness lies on one side of the corners.
    const double shift = (up[axis] < 0 ? -1.0 : 1.0) * block->GetThickness();
    float c[8][3];
    for (int i = 0; i < 4; ++i)
    {
        TPoint3D moved = corners[i];
        moved[axis] += shift;
        ToUnitPoint(corners[i], units, unitIndex, c[i]);
        ToUnitPoint(moved, units, unitIndex, c[i + 4]);
    }
    return WriteStlBox(out, c);
}

/// A point of the local frame of the component, placed and converted.
void LocalPoint(const CPreprocObj& record, const TPoint3D& local, const CUnitsTable& units,
                int unitIndex, float (&out)[3])
{
    ToUnitPoint(record.m_transform.TransformPoint(local), units, unitIndex, out);
}

// Builds the cylinder in its local frame, where it fills the box from 0 to m_size with its axis
// along z. Unequal x and y sizes give an elliptical section.
int WriteCylinder(const CPreprocObj& record, CStlOutput& out, const CUnitsTable& units,
                  int unitIndex)
{
    const TPoint3D& s = record.m_size;
    constexpr int kSegments = 16;
    float bottom[3];
    float top[3];
    float centre[3];
    LocalPoint(record, {0.5 * s.x, 0.5 * s.y, 0.0}, units, unitIndex, bottom);
    LocalPoint(record, {0.5 * s.x, 0.5 * s.y, s.z}, units, unitIndex, top);
    // The middle of the body lies behind every wall facet, so as reference point it turns them all
    // outward.
    LocalPoint(record, {0.5 * s.x, 0.5 * s.y, 0.5 * s.z}, units, unitIndex, centre);
    // The first corner closes the ring: the same value, so that the surface stays closed.
    auto rim = [&](int i, double z, float (&p)[3]) {
        // Steps of 22.5 degrees: i = 0 gives (s.x, s.y / 2), i = 4 gives (s.x / 2, s.y), and i =
        // 16 wraps to 0 instead of relying on cos and sin of a full turn.
        const double a = (i % kSegments) * std::numbers::pi / 8.0;
        LocalPoint(record, {0.5 * s.x * (std::cos(a) + 1.0), 0.5 * s.y * (std::sin(a) + 1.0), z},
                   units, unitIndex, p);
    };
    for (int i = 0; i < kSegments; ++i)
    {
        float b0[3], b1[3], t0[3], t1[3];
        rim(i, 0.0, b0);
        rim(i + 1, 0.0, b1);
        rim(i, s.z, t0);
        rim(i + 1, s.z, t1);
        // The two wall triangles share the diagonal b0-t1.
        WriteStlTriangle(out, centre, b0, b1, t1);
        WriteStlTriangle(out, centre, b0, t1, t0);
        // Each end is a fan around its own middle, with the middle of the other end as reference,
        // so the bottom faces down and the top up.
        WriteStlTriangle(out, top, bottom, b0, b1);
        WriteStlTriangle(out, bottom, top, t0, t1);
    }
    // Two wall triangles and one for each end per segment: 4 * 16 = 64.
    return 4 * kSegments;
}

// Builds a half ellipsoid standing on its flat base: a fan closes the base, seven bands of quads
// climb the dome and a second fan closes the top.
int WriteCap(const CPreprocObj& record, CStlOutput& out, const CUnitsTable& units, int unitIndex)
{
    const TPoint3D& s = record.m_size;
    constexpr int kSectors = 16;
    constexpr int kRings = 8;
    float base[3];
    float inside[3];
    LocalPoint(record, {0.5 * s.x, 0.5 * s.y, 0.0}, units, unitIndex, base);
    // A quarter of the height up the axis is inside the body and off the base plane, so this one
    // reference serves both the base and the dome.
    LocalPoint(record, {0.5 * s.x, 0.5 * s.y, 0.25 * s.z}, units, unitIndex, inside);
    // Ring r at elevation r pi / 16; ring 8 is the top.
    auto point = [&](int sector, int ring, float (&p)[3]) {
        const double a = (sector % kSectors) * std::numbers::pi / 8.0;
        const double e = ring * std::numbers::pi / 16.0;
        // The ring shrinks with cos(e) while the height grows with sin(e): ring 0 is the full rim
        // at z = 0, and ring 4, at 45 degrees, lies at about 0.707 of the height.
        LocalPoint(record,
                   {0.5 * s.x * (1.0 + std::cos(a) * std::cos(e)),
                    0.5 * s.y * (1.0 + std::sin(a) * std::cos(e)), s.z * std::sin(e)},
                   units, unitIndex, p);
    };
    // Computed once, so all sectors end in the same point; separate values could differ by
    // rounding, as cos(pi / 2) is not exactly zero in floating point.
    float top[3];
    point(0, kRings, top);
    for (int i = 0; i < kSectors; ++i)
    {
        float p0[3], p1[3];
        point(i, 0, p0);
        point(i + 1, 0, p1);
        WriteStlTriangle(out, inside, base, p0, p1);
        // Stops at the band from ring 6 to ring 7. The last band shrinks to a point and needs one
        // triangle per sector, written below.
        for (int r = 0; r + 1 < kRings; ++r)
        {
            float q0[3], q1[3], u0[3], u1[3];
            point(i, r, q0);
            point(i + 1, r, q1);
            point(i, r + 1, u0);
            point(i + 1, r + 1, u1);
            WriteStlTriangle(out, inside, q0, q1, u1);
            WriteStlTriangle(out, inside, q0, u1, u0);
        }
        float u0[3], u1[3];
        point(i, kRings - 1, u0);
        point(i + 1, kRings - 1, u1);
        WriteStlTriangle(out, inside, u0, u1, top);
    }
    // Per sector one base triangle, 14 in the seven bands and one at the top: 16 * 16 = 256.
    return kSectors * (2 + 2 * (kRings - 1));
}

/// Triangles of vertices V given as (b, c, d, reference a).
struct TVertexTriangle
{
    int b, c, d, a;
};

// The order of b, c and d in the tables does not matter, since WriteStlTriangle turns each facet
// away from vertex a. Vertex a must lie off the facet's plane, or nothing decides the side.
int WriteSolid(const CPreprocObj& record, const CCompGeom& geometry, int vertexCount,
               const TVertexTriangle* triangles, int triangleCount, CStlOutput& out,
               const CUnitsTable& units, int unitIndex)
{
    // Room for six vertices, as many as the prism needs; a larger vertexCount would overrun the
    // array.
    float v[6][3];
    for (int i = 0; i < vertexCount; ++i)
        ToUnitPoint(GetVertex(record, geometry, static_cast<unsigned int>(i)), units, unitIndex,
                    v[i]);
    for (int t = 0; t < triangleCount; ++t)
    {
        const TVertexTriangle& x = triangles[t];
        WriteStlTriangle(out, v[x.a], v[x.b], v[x.c], v[x.d]);
    }
    return triangleCount;
}

// The ends are 0, 2, 4 and 1, 3, 5; the other six triangles are the three four-sided faces, split
// in two.
constexpr TVertexTriangle kPrism[8] = {{0, 2, 1, 4}, {2, 3, 1, 4}, {4, 2, 3, 0}, {4, 3, 5, 0},
                                       {4, 2, 0, 1}, {1, 3, 5, 0}, {4, 1, 0, 2}, {4, 1, 5, 2}};
constexpr TVertexTriangle kTetrahedron[4] = {{0, 1, 3, 2}, {0, 2, 3, 1}, {1, 2, 3, 0},
                                             {1, 2, 0, 3}};
// The base 0, 1, 3, 2 is split along 1-2 and vertex 4 is the apex, which also serves as reference
// for the base.
constexpr TVertexTriangle kPyramid[6] = {{0, 1, 2, 4}, {1, 2, 3, 4}, {0, 1, 4, 2},
                                         {2, 3, 4, 0}, {1, 3, 4, 0}, {0, 2, 4, 1}};

/// The file of the path with `part` inserted before the extension (the last ".").
std::string InsertBeforeExtension(const std::string& path, const std::string& part)
{
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    // A dot inside a directory name is no extension: "/out.v1/model" gets the part at its end,
    // while "/out/model.stl" with "-Fan" becomes "/out/model-Fan.stl".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + part;
    return path.substr(0, dot) + part + path.substr(dot);
}

/// Writes the finished output to `path`, replacing a file there only once all of it is
/// written; a failure adds the path to the result.
void Save(CStlOutput& out, const std::string& path, StlExportResult& result)
{
    const std::string& bytes = out.Finish();
    CFileReplacement file(path);
    // Commit is reached only if the file opened and took all the bytes; a failure at any of the
    // three steps goes to the error text below.
    if (file.IsOpen() && file.Write(bytes) && file.Commit())
    {
        ++result.files;
        result.triangles += static_cast<int>(out.GetCount());
        return;
    }
    // A failure is recorded and does not stop the export, so later files are still tried. The text
    // holds one path per line, with the cause after a colon when there is one.
    result.ok = false;
    if (!result.failedPaths.IsEmpty())
        result.failedPaths += "\n";
    result.failedPaths += path.c_str();
    if (!file.GetCause().empty())
    {
        result.failedPaths += ": ";
        result.failedPaths += file.GetCause().c_str();
    }
}

/// The node's part of a per-object file name: its path below the model's interior.
std::string NamePart(const CNodeObj* node)
{
    const CNodeObj* interior = FindAncestorOfClass(node, RUNTIME_CLASS(CInteriorObj));
    std::string part = GetNodePathName(*node, interior);
    // The dash separates the part from the file name it is joined to: "Fan" becomes "-Fan", giving
    // "model-Fan.stl".
    if (part.empty() || part.front() != '-')
        part.insert(part.begin(), '-');
    return CleanStlFileNamePart(part);
}
} // namespace

CStlOutput::CStlOutput(bool binary, const char* name) : m_binary(binary)
{
    if (binary)
    {
        m_bytes.assign(kBinaryHeader);
        // Zero bytes fill the rest of the 80-byte text and hold the place of the count until
        // Finish knows it.
        m_bytes.resize(kCountOffset + 4, '\0');
    }
    else
    {
        m_bytes = "solid ";
        m_bytes += name;
        m_bytes += "\n";
    }
}

void CStlOutput::AddFacet(const float (&normal)[3], const float (&a)[3], const float (&b)[3],
                          const float (&c)[3])
{
    // Counted in both forms, since Save reports the number even where the file does not store it.
    ++m_count;
    if (m_binary)
    {
        PutFloats(m_bytes, normal);
        PutFloats(m_bytes, a);
        PutFloats(m_bytes, b);
        PutFloats(m_bytes, c);
        // The two attribute bytes complete the record: 12 floats of 4 bytes plus 2 make 50.
        m_bytes.append(2, '\0');
        return;
    }
    AppendLine(m_bytes, "facet normal", normal);
    m_bytes += "outer loop\n";
    AppendLine(m_bytes, "vertex", a);
    AppendLine(m_bytes, "vertex", b);
    AppendLine(m_bytes, "vertex", c);
    m_bytes += "endloop\nendfacet\n";
}

const std::string& CStlOutput::Finish()
{
    // A repeated call does no harm: the binary count is overwritten in place, and the closing line
    // is added only if the text does not already end with it. The size test comes first because
    // the header line of an empty name has just 7 characters, too few for the comparison's start
    // position.
    if (m_binary)
    {
        for (int b = 0; b < 4; ++b)
            m_bytes[kCountOffset + static_cast<unsigned int>(b)] =
                static_cast<char>((m_count >> (8 * b)) & 0xFF);
    }
    else if (m_bytes.size() < 9 || m_bytes.compare(m_bytes.size() - 9, 9, "endsolid\n") != 0)
    {
        m_bytes += "endsolid\n";
    }
    return m_bytes;
}

void WriteStlFacet(CStlOutput& out, const float (&normal)[3], const float (&a)[3],
                   const float (&b)[3], const float (&c)[3])
{
    out.AddFacet(normal, a, b, c);
}

void WriteStlImportedTriangle(CStlOutput& out, const float (&normal)[3], const float (&a)[3],
                              const float (&b)[3], const float (&c)[3])
{
    // The stored normal is passed on without the reference test of WriteStlTriangle.
    out.AddFacet(normal, a, b, c);
}

void WriteStlTriangle(CStlOutput& out, const float (&a)[3], const float (&b)[3],
                      const float (&c)[3], const float (&d)[3])
{
    // Differences and cross product are taken in double from the float corners, so the normal
    // matches the coordinates that are written.
    double u[3], v[3], w[3];
    for (int k = 0; k < 3; ++k)
    {
        u[k] = static_cast<double>(c[k]) - b[k];
        v[k] = static_cast<double>(d[k]) - b[k];
        w[k] = static_cast<double>(b[k]) - a[k];
    }
    double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // A triangle without area keeps a zero normal and is still written, so the counts the writers
    // return hold.
    if (length > 0.0)
        for (double& x : n)
            x /= length;
    // A negative product means the normal points back to A. With A (0,0,-1), B (0,0,0), C (0,1,0),
    // D (1,0,0) the cross product is (0,0,-1) and w is (0,0,1); the product is -1, so the normal
    // becomes (0,0,1).
    const bool flip = w[0] * n[0] + w[1] * n[1] + w[2] * n[2] < 0.0;
    const float normal[3] = {static_cast<float>(flip ? -n[0] : n[0]),
                             static_cast<float>(flip ? -n[1] : n[1]),
                             static_cast<float>(flip ? -n[2] : n[2])};
    // C and D change places together with the sign, so that the corner order still agrees with the
    // normal by the right-hand rule.
    if (flip)
        WriteStlFacet(out, normal, b, d, c);
    else
        WriteStlFacet(out, normal, b, c, d);
}

void WriteStlQuad(CStlOutput& out, const float (&a)[3], const float (&b)[3], const float (&c)[3],
                  const float (&d)[3], const float (&e)[3])
{
    // The quad is split along B-D, so its corners must be given in order around the outline; a
    // crossed order would make the halves overlap.
    WriteStlTriangle(out, a, b, c, d);
    WriteStlTriangle(out, a, b, d, e);
}

int WriteStlBox(CStlOutput& out, const float (&c)[8][3])
{
    // Each face lists its corners around the rim, after a reference corner off that face. This
    // one, at the lowest x, takes 0, 4, 6, 2 with corner 1 behind it.
    WriteStlQuad(out, c[1], c[0], c[4], c[6], c[2]);
    WriteStlQuad(out, c[0], c[1], c[3], c[7], c[5]);
    WriteStlQuad(out, c[2], c[0], c[1], c[5], c[4]);
    WriteStlQuad(out, c[0], c[2], c[6], c[7], c[3]);
    WriteStlQuad(out, c[4], c[0], c[2], c[3], c[1]);
    WriteStlQuad(out, c[0], c[4], c[5], c[7], c[6]);
    return 12;
}

void BoxToCorners(const TBox3D& box, const CUnitsTable& units, int unitIndex,
                  float (&corners)[8][3])
{
    float lo[3];
    float hi[3];
    ToUnitPoint(box.min, units, unitIndex, lo);
    ToUnitPoint(box.max, units, unitIndex, hi);
    // Corner 5, binary 101, takes x and z from the maximum and y from the minimum.
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 3; ++k)
            corners[i][k] = (i >> k) & 1 ? hi[k] : lo[k];
}

namespace
{
/// The stored triangles of the imported body that owns the component, placed as the
/// component is; none for arbitrary bodies of other owners.
int WriteImportedBody(const CPreprocObj& record, CStlOutput& out, const CUnitsTable& units,
                      int unitIndex)
{
    const auto* owner = dynamic_cast<const CImportObj*>(record.GetComponent()->GetParent());
    const CImportObjLayout* layout = owner ? owner->GetImportLayout() : nullptr;
    if (!layout)
        return 0;
    // A normal is a direction: subtracting the placed origin removes the translation the transform
    // adds. It is not converted to the unit, as the corners are.
    const TPoint3D origin = record.m_transform.TransformPoint({0, 0, 0});
    for (const TImportTriangle& t : layout->Triangles)
    {
        float corners[3][3];
        for (int c = 0; c < 3; ++c)
            LocalPoint(record, t.points[c], units, unitIndex, corners[c]);
        const TPoint3D n = record.m_transform.TransformPoint(t.normal) - origin;
        const float normal[3] = {static_cast<float>(n.x), static_cast<float>(n.y),
                                 static_cast<float>(n.z)};
        WriteStlImportedTriangle(out, normal, corners[0], corners[1], corners[2]);
    }
    return static_cast<int>(layout->Triangles.size());
}
} // namespace

int WriteStlComponent(const CPreprocObj& record, CStlOutput& out, const CUnitsTable& units,
                      int unitIndex)
{
    const CCompObj* component = record.GetComponent();
    // The helpers dereference the component without a test of their own, so this check must stay
    // ahead of the switch.
    if (record.sideIndex >= 0 || !component || !component->GetGeometry())
        return 0;
    const CCompGeom& geometry = *component->GetGeometry();
    switch (record.m_nGeomCode)
    {
    case GEOM_RECT:
    case GEOM_DISK:
        return WritePlanar(record, out, units, unitIndex);
    case GEOM_BOX:
    {
        // The piece boxes are already in model coordinates, so no transform is applied; a box cut
        // into three pieces gives 36 triangles.
        for (const TPreprocPiece& piece : record.m_pieces)
        {
            float c[8][3];
            BoxToCorners(piece.box, units, unitIndex, c);
            WriteStlBox(out, c);
        }
        return 12 * static_cast<int>(record.m_pieces.size());
    }
    case GEOM_BAFFLE:
        return WriteBaffle(record, geometry, out, units, unitIndex);
    case GEOM_CYLINDER:
        return WriteCylinder(record, out, units, unitIndex);
    case GEOM_PRISM:
        return WriteSolid(record, geometry, 6, kPrism, 8, out, units, unitIndex);
    case GEOM_TETRAHEDRON:
        return WriteSolid(record, geometry, 4, kTetrahedron, 4, out, units, unitIndex);
    case GEOM_PYRAMID:
        return WriteSolid(record, geometry, 5, kPyramid, 6, out, units, unitIndex);
    case GEOM_CAP:
        return WriteCap(record, out, units, unitIndex);
    case GEOM_IBLOCK:
        return WriteInclinedBlock(record, geometry, out, units, unitIndex);
    case GEOM_ARBITRARY:
        return WriteImportedBody(record, out, units, unitIndex);
    default:
        // Points and cutouts have no triangles.
        return 0;
    }
}

std::string CleanStlFileNamePart(const std::string& part)
{
    std::string clean;
    for (std::size_t i = 0; i < part.size(); ++i)
    {
        // At the last character the comparison sees one character only, so a single dot is kept:
        // "a..b" becomes "a_b" and "v1.2" stays as it is.
        if (part[i] == '/' || part[i] == '\\')
            clean += '_';
        else if (part.compare(i, 2, "..") == 0)
        {
            clean += '_';
            ++i;
        }
        else
            clean += part[i];
    }
    return clean;
}

StlExportResult ExportStl(const CPreprocModelData& model, const std::string& path, bool binary,
                          const CUnitsTable& units, int unitIndex, bool singleFile)
{
    StlExportResult result;
    const auto& records = model.GetObjects();
    if (singleFile)
    {
        CStlOutput out(binary, "SorvikModel");
        for (const auto& record : records)
            WriteStlComponent(*record, out, units, unitIndex);
        // Saved whatever the count; the tests for zero triangles further down apply to the
        // separate files only.
        Save(out, path, result);
        return result;
    }
    // Components of parametric objects go to their object's file, each object once, in the
    // order of its first component.
    std::vector<const CNodeObj*> parametric;
    // The map is ordered by pointer value, which can change from run to run; the vector beside it
    // fixes the order in which files are written.
    std::map<const CNodeObj*, std::vector<const CPreprocObj*>> members;
    for (const auto& record : records)
    {
        const CCompObj* component = record->GetComponent();
        // Needed here although WriteStlComponent tests it too, because the owner search and the
        // solid's name use the component first.
        if (!component)
            continue;
        const CNodeObj* owner = FindAncestorOfClass(component, RUNTIME_CLASS(CParametricObj));
        if (owner)
        {
            auto& list = members[owner];
            // The list is empty only when the owner is met for the first time, which keeps each
            // owner in the vector once.
            if (list.empty())
                parametric.push_back(owner);
            // These are borrowed pointers, valid as long as the model keeps its records.
            list.push_back(record.Get());
            continue;
        }
        CStlOutput out(binary, component->GetName().GetString());
        if (WriteStlComponent(*record, out, units, unitIndex) > 0)
            Save(out, InsertBeforeExtension(path, NamePart(component)), result);
    }
    // Runs after the loop above has seen every record, since the components of one object need not
    // be adjacent.
    for (const CNodeObj* owner : parametric)
    {
        CStlOutput out(binary, owner->GetName().GetString());
        int count = 0;
        for (const CPreprocObj* record : members[owner])
            count += WriteStlComponent(*record, out, units, unitIndex);
        // The count is summed over all members, so one member with triangles is enough for the
        // file to be written.
        if (count > 0)
            Save(out, InsertBeforeExtension(path, NamePart(owner)), result);
    }
    return result;
}
