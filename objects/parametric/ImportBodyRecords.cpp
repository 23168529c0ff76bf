// Archive records of imported bodies and the import type names.
#include "objects/parametric/ImportBodyRecords.h"

#include "platform/CArchive.h"

namespace
{
// Moves imported triangles and edges between memory and an archive field by field, and turns an
// import type index into its display name. The readers take fields in the same order as their
// writers put them, so the two functions of a pair must change together.
constexpr const char* ImportTypeNames[16] = {
    "Detailed Geometry [Solid Blocks]",
    "Detailed Geometry [PCM Blocks]",
    "Detailed Geometry PCB",
    "Solid Block",
    "Cylinder",
    "PCM Block",
    "Porous Volume Resistance",
    "Heat Source",
    "Plate",
    "Planar Porous Resistance",
    "Contact Resistance",
    "Resistor Model",
    "LED",
    "Fan",
    "Thermoelectric Cooler",
    "Heat Pipe",
};
} // namespace

CArchive& ReadImportTriangle(CArchive& ar, TImportTriangle& triangle)
{
    std::int32_t kind = 0;
    ar >> kind;
    triangle.kind = kind;
    // Values are grouped by axis, not by point, so swapping the two loops would break existing
    // archives. The kind takes 4 bytes and 3 axes of 5 doubles take 120, which gives
    // kImportTriangleBytes.
    for (int k = 0; k < 3; ++k)
    {
        ar >> triangle.normal[k];
        for (TPoint3D& p : triangle.points)
            ar >> p[k];
    }
    return ar;
}

CArchive& WriteImportTriangle(CArchive& ar, const TImportTriangle& triangle)
{
    ar << static_cast<std::int32_t>(triangle.kind);
    for (int k = 0; k < 3; ++k)
    {
        ar << triangle.normal[k];
        for (const TPoint3D& p : triangle.points)
            ar << p[k];
    }
    return ar;
}

CArchive& ReadImportEdge(CArchive& ar, TImportEdge& edge)
{
    std::uint8_t flag = 0;
    ar >> flag;
    edge.hidden = flag != 0;
    for (TPoint3D& p : edge.points)
        ar >> p.x >> p.y >> p.z;
    return ar;
}

CArchive& WriteImportEdge(CArchive& ar, const TImportEdge& edge)
{
    ar << static_cast<std::uint8_t>(edge.hidden ? 1 : 0);
    for (const TPoint3D& p : edge.points)
        ar << p.x << p.y << p.z;
    return ar;
}

CString GetImportTypeName(int index)
{
    // The cast turns a negative index into a huge unsigned one (-1 becomes 4294967295), so one
    // comparison rejects both ends.
    if (static_cast<unsigned int>(index) > 15u)
        return {};
    return ImportTypeNames[index];
}
