// The shape base: default answers, size parameters, the helpers the kinds share for archives,
// boxes, snap points and solids, the factory by geometry code and the kind names.
#include "model/shapes/CCompGeom.h"

#include "model/ActiveDocument.h"
#include "model/shapes/CGeom_Arbitrary.h"
#include "model/shapes/CGeom_Baffle.h"
#include "model/shapes/CGeom_Box.h"
#include "model/shapes/CGeom_Cap.h"
#include "model/shapes/CGeom_Cylinder.h"
#include "model/shapes/CGeom_Disk.h"
#include "model/shapes/CGeom_IBlock.h"
#include "model/shapes/CGeom_Point.h"
#include "model/shapes/CGeom_Prism.h"
#include "model/shapes/CGeom_Pyramid.h"
#include "model/shapes/CGeom_Rect.h"
#include "model/shapes/CGeom_Tetrahedron.h"

#include "foundation/ArchiveSchema.h"
#include "foundation/ArchiveValues.h"
#include "foundation/CShapeMesh.h"
#include "foundation/CTransform.h"
#include "foundation/TBox3D.h"

#include "platform/CArchive.h"
#include "platform/CStringTable.h"

#include <algorithm>
#include <array>

// Supplies the defaults a shape kind inherits and the shared steps it builds its own overrides
// from. Parameter access runs through the virtual GetSize and SetSize, so a kind that stores a
// size gets it by overriding those two and the parameter count. Solids are made in a fixed order:
// NewMesh lays down the vertices, AddMeshFace refers to them by position, and PlaceMesh transforms
// the result and gives it away. Loading goes schema first, then base tag, then values. The factory
// and the name lookup at the end both work from the geometry code.
IMPLEMENT_SERIAL(CCompGeom, CObjBase, VERSIONABLE_SCHEMA | 1)

namespace
{
/// String ids of the kind names, by geometry code.
constexpr std::array<unsigned int, kGeomCodeCount> kKindNameIds = {
    591, 586, 585, 588, 586, 589, 592, 590, 587, 946, 1451, 1522, 1604};
} // namespace

void CCompGeom::Serialize(CArchive& /*ar*/)
{
}

CCompGeom* CCompGeom::Clone() const
{
    // Makes a plain CCompGeom whatever the dynamic type, so a kind that did not override this
    // would lose its size and code in the copy.
    return new CCompGeom(*this);
}

TBox3D& CCompGeom::GetBoundingBox(TBox3D& box, const CTransform& /*placement*/) const
{
    return box;
}

bool CCompGeom::GetVertices(std::unique_ptr<CShapeMesh>& /*mesh*/,
                            const CTransform& /*placement*/) const
{
    return false;
}

bool CCompGeom::IsSizeValid(const TPoint3D& /*size*/) const
{
    return true;
}

void CCompGeom::SetSize(const TPoint3D& /*size*/)
{
}

void CCompGeom::GetSize(TPoint3D& size) const
{
    size = TPoint3D();
}

bool CCompGeom::GetReferencePoint(unsigned int /*index*/, TRefPoint& /*ref*/) const
{
    return false;
}

bool CCompGeom::IsParamSupported(int type) const
{
    // The count cuts the range from the top: with a count of 2, types 3 and 4 pass and 5 (z) is
    // refused; with the base's 0 nothing passes.
    return type >= PARAM_SIZE_X && type < PARAM_SIZE_X + GetSizeParamCount();
}

bool CCompGeom::GetParamValue(int type, double& value) const
{
    if (!IsParamSupported(type))
        return false;
    TPoint3D size;
    GetSize(size);
    value = size[type - PARAM_SIZE_X];
    return true;
}

bool CCompGeom::SetParamValue(int type, double value)
{
    if (!IsParamSupported(type))
        return false;
    // SetSize replaces all three components, so the current size is fetched first and one entry
    // changed; otherwise setting y would wipe x and z.
    TPoint3D size;
    GetSize(size);
    size[type - PARAM_SIZE_X] =
        KeepsSizeParamsAboveMin() ? std::max(value, GetMinObjectSize()) : value;
    SetSize(size);
    return true;
}

unsigned int CCompGeom::LoadSchema(CArchive& ar, unsigned int current)
{
    // Unsigned comparison puts the all-ones value above any real schema, so a direct Serialize
    // call ends up reading the current form.
    const unsigned int schema = CheckArchiveSchema(ar, current);
    // Only "no schema known" (all ones) passes the check from above.
    return schema > current ? current : schema;
}

void CCompGeom::SerializeBaseTag(CArchive& ar)
{
    // The qualified call in both lambdas bypasses virtual dispatch; a plain Serialize(ar) would
    // re-enter the derived kind's method, which calls this one again.
    if (ar.IsStoring())
        StoreBasePart(ar, RUNTIME_CLASS(CCompGeom), [&] { CCompGeom::Serialize(ar); });
    else
        LoadBasePart(ar, RUNTIME_CLASS(CCompGeom), [&] { CCompGeom::Serialize(ar); });
}

void CCompGeom::SerializeSizeOnly(CArchive& ar, TPoint3D& size, unsigned int currentSchema,
                                  unsigned int firstTaggedSchema)
{
    if (ar.IsStoring())
    {
        SerializeBaseTag(ar);
        WritePoint3D(ar, size);
        return;
    }
    // The schema decides whether a tag is in the stream at all. With firstTaggedSchema 1, a schema
    // 0 object starts directly with its sizes, and reading a tag there would consume them.
    if (LoadSchema(ar, currentSchema) >= firstTaggedSchema)
        SerializeBaseTag(ar);
    TPoint3D read;
    ReadPoint3D(ar, read);
    size = read;
}

TBox3D& CCompGeom::GetPlacedBox(TBox3D& box, const CTransform& placement, const TPoint3D& lo,
                                const TPoint3D& hi)
{
    // Two opposite corners suffice because placements turn axes onto axes; under an oblique turn
    // the other six corners could lie outside this box.
    box.SetCorners(placement.TransformPoint(lo), placement.TransformPoint(hi));
    return box;
}

bool CCompGeom::PickReferencePoint(std::span<const TPoint3D> points, unsigned int index,
                                   TRefPoint& ref)
{
    if (index >= points.size())
        return false;
    ref.point = points[index];
    ref.index = static_cast<int>(index);
    return true;
}

std::unique_ptr<CShapeMesh> CCompGeom::NewMesh(std::span<const TPoint3D> points)
{
    auto mesh = std::make_unique<CShapeMesh>();
    mesh->ReserveVertices(static_cast<int>(points.size()));
    for (const TPoint3D& p : points)
        mesh->AddPoint(p.x, p.y, p.z);
    return mesh;
}

void CCompGeom::AddMeshFace(CShapeMesh& mesh, std::span<const int> loop)
{
    // Needs at least three entries in the loop, each a valid vertex index. Corners (0,0,0),
    // (2,0,0), (2,0,0), as on the side of a box without height, give parallel edges and a zero
    // cross product, so the face is dropped.
    const TPoint3D& p0 = mesh.GetPoint(loop[0]);
    if (CrossProduct(mesh.GetPoint(loop[1]) - p0, mesh.GetPoint(loop[2]) - p0).IsZero())
        return;
    mesh.AddFace(loop.data(), static_cast<int>(loop.size()));
}

bool CCompGeom::PlaceMesh(std::unique_ptr<CShapeMesh> built, const CTransform& placement,
                          std::unique_ptr<CShapeMesh>& mesh)
{
    // Transforms while still owning the mesh; the move then frees whatever `mesh` held before.
    built->Transform(placement);
    mesh = std::move(built);
    return true;
}

CCompGeom* CreateCompGeom(int code)
{
    // The caller owns the returned object. The base's own code, -1, also lands in the default
    // branch, so a plain CCompGeom cannot be remade from its code.
    switch (code)
    {
    case GEOM_RECT:
        return new CGeom_Rect;
    case GEOM_BOX:
    case GEOM_CUTOUT_BOX:
        return new CGeom_Box(code);
    case GEOM_BAFFLE:
        return new CGeom_Baffle;
    case GEOM_CYLINDER:
        return new CGeom_Cylinder;
    case GEOM_PRISM:
        return new CGeom_Prism;
    case GEOM_TETRAHEDRON:
        return new CGeom_Tetrahedron;
    case GEOM_PYRAMID:
        return new CGeom_Pyramid;
    case GEOM_CAP:
        return new CGeom_Cap;
    case GEOM_POINT:
        return new CGeom_Point;
    case GEOM_DISK:
        return new CGeom_Disk;
    case GEOM_IBLOCK:
        return new CGeom_IBlock;
    case GEOM_ARBITRARY:
        return new CGeom_Arbitrary;
    default:
        return nullptr;
    }
}

CString LoadGeomKindName(int code)
{
    if (code < 0 || code >= kGeomCodeCount)
        return CString();
    // The range check above must come first, since the cast would turn a negative code into a huge
    // index. Codes 1 and 4 share id 586, so a box and a cut-out box show the same name.
    return LoadResString(kKindNameIds[static_cast<std::size_t>(code)]);
}
