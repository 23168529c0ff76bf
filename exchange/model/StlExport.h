// The STL export of a model: every component of the preprocessed model cut into triangles by
// its geometry kind, written binary or ASCII, into one file or one file per component and per
// parametric object, in a chosen length unit.
#pragma once

#include "platform/CString.h"

#include <string>

class CCompGeom;
class CCompObj;
class CGeom_IBlock;
class CNodeObj;
class CPreprocModelData;
class CPreprocObj;
class CTransform;
class CUnitsTable;
class TBox3D;
struct TPoint3D;

/// The index of the length quantity in the units table.
inline constexpr int kStlLengthQuantity = 9;

/// The triangles of one file as they are written: the binary records after the 84-byte header
/// (the count filled in by Finish), or the ASCII facet lines.
class CStlOutput
{
public:
    /// The header of the binary form, or the line "solid " + `name` of the ASCII form.
    CStlOutput(bool binary, const char* name);

    bool IsBinary() const { return m_binary; }
    unsigned int GetCount() const { return m_count; }
    /// One triangle with the given normal.
    void AddFacet(const float (&normal)[3], const float (&a)[3], const float (&b)[3],
                  const float (&c)[3]);
    /// The whole file: the count patched into the binary header, or the "endsolid" line.
    const std::string& Finish();

private:
    bool m_binary;
    unsigned int m_count = 0;
    std::string m_bytes;
};

/// Writes one facet with the normal it is given.
void WriteStlFacet(CStlOutput& out, const float (&normal)[3], const float (&a)[3],
                   const float (&b)[3], const float (&c)[3]);
/// Writes the triangle B, C, D with the normal (C - B) x (D - B) made to point away from the
/// reference point A (C and D exchanged when it pointed towards it).
void WriteStlTriangle(CStlOutput& out, const float (&a)[3], const float (&b)[3],
                      const float (&c)[3], const float (&d)[3]);
/// The triangles (B, C, D) and (B, D, E) with reference A.
void WriteStlQuad(CStlOutput& out, const float (&a)[3], const float (&b)[3], const float (&c)[3],
                  const float (&d)[3], const float (&e)[3]);
/// The six faces of a hexahedron of eight corners (ordered as BoxToCorners orders them), each
/// facing away from the opposite corner; returns 12.
int WriteStlBox(CStlOutput& out, const float (&corners)[8][3]);
/// Writes one stored triangle of an imported body with its own normal.
void WriteStlImportedTriangle(CStlOutput& out, const float (&normal)[3], const float (&a)[3],
                              const float (&b)[3], const float (&c)[3]);
/// The box's corners in the unit: corner i takes x from the maximum when bit 0 of i is set, y
/// when bit 1 is, z when bit 2 is, otherwise from the minimum.
void BoxToCorners(const TBox3D& box, const CUnitsTable& units, int unitIndex,
                  float (&corners)[8][3]);

/// Reference point `index` of the component's geometry, placed in the model.
TPoint3D GetVertex(const CPreprocObj& record, const CCompGeom& geometry, unsigned int index);
/// The plate thickness the component's props set offers; false when it has none.
bool GetThicknessValue(const CCompObj& component, double& thickness);
/// The four corners of an inclined block's inclined plane, in cyclic order, placed.
void GetPlaneCorners(const CGeom_IBlock& block, const CTransform& placement,
                     TPoint3D (&corners)[4]);
/// The node's path below `root` with "-" between the levels, as exported objects are named.
std::string GetNodePathName(const CNodeObj& node, const CNodeObj* root);

/// Writes the triangles of one component and returns their number: none for the components of
/// an enclosure, for planar kinds without a thickness and for geometry kinds without a
/// triangulation.
int WriteStlComponent(const CPreprocObj& record, CStlOutput& out, const CUnitsTable& units,
                      int unitIndex);

/// The result of an export: false with the path of every file that could not be written.
struct StlExportResult
{
    bool ok = true;
    CString failedPaths;
    int files = 0;
    int triangles = 0;
};

/// Writes the model to `path`, or with `singleFile` false, one file per component outside
/// parametric objects and one per parametric object, named by inserting the node's path below
/// the model's interior ("-" between levels) before the extension. Each file replaces an
/// existing one only once it is complete; a file of no triangle is not written.
StlExportResult ExportStl(const CPreprocModelData& model, const std::string& path, bool binary,
                          const CUnitsTable& units, int unitIndex, bool singleFile);

/// A node path made safe as part of a file name: "/" and "\" become "_", ".." becomes "_".
std::string CleanStlFileNamePart(const std::string& part);
